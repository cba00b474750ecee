// The album workspace's menu bar: each handler's commands and refreshes, the new-album sizes, the
// save questions, file names, render items, pages, objects, containers, libraries and recent albums.
// First: the library header names a member like a Qt keyword macro.
#include "album/album_library.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "album/photo_album.h"
#include "app/album_paths.h"
#include "app/app_fixture.h"
#include "app/dialogs.h"
#include <QTreeWidget>
#include "app/frames.h"
#include "classi/loadsave/recent_files.h"
#include "controls/my_progress_bar.h"
#include "engine/tavrix_ozm.h"
#include "formats/file_format.h"
#include "language/language.h"
#include "language/text_ids.h"
#include "surface/surface_data.h"
#include "tools/album_pack/pack_writer.h"

namespace tvx::test {
namespace {

// The ids the view and the left list send on every refresh; the tables leave them out.
bool IsRefreshId(int32_t id) {
  return id == 1 || id == 12 || id == 161 || id == 223 || id == 224 || id == 225 || id == 250 || id == 270 ||
         id == 0x1000000;
}

struct SentCommand {
  int32_t id;
  std::vector<int32_t> ints;  // the int32 behind p1..p5, a, b (0 for null)
  std::string text;           // p1 or p3 read as a path
};

class AlbumMenuTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    window->commandSpy = [this](int32_t id, const s_CommandParams& p) {
      SentCommand sent{id, {}, {}};
      if (id == 226) {
        for (void* v : {p.p1, p.p2, p.p3, p.p4, p.p5, p.a, p.b}) sent.ints.push_back(v ? *static_cast<int32_t*>(v) : 0);
      } else if (id == 235 && p.p1) {
        sent.ints.push_back(*static_cast<int32_t*>(p.p1));
      } else if (id == 11 && p.p1) {
        sent.ints.push_back(*static_cast<int16_t*>(p.p1));
      }
      if (id == 227 || id == 228 || id == 229) sent.text = static_cast<const char*>(p.p1);
      if (id >= 230 && id <= 234) sent.text = static_cast<const char*>(p.p3);
      sent_.push_back(sent);
    };
  }
  // A two-spread album in the album workspace, nothing to save.
  void MakeAlbum() {
    int32_t v[7] = {200, 100, 4, 4, 0, 100, 2};
    window->ExecuteCommand(226, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
    ASSERT_EQ(gEngine->IsAlbumOpen(), 1);
    window->toolbutCategorieClick(window->WorkspaceButton(wsPhotoAlbum));
    sent_.clear();
  }
  void Click(const char* name) {
    QAction* item = window->MenuItem(name);
    ASSERT_NE(item, nullptr) << name;
    item->trigger();
  }
  // The album commands sent since the last call, refreshes left out.
  std::vector<int32_t> Sent() {
    std::vector<int32_t> ids;
    for (const SentCommand& s : sent_)
      if (!IsRefreshId(s.id)) ids.push_back(s.id);
    sent_.clear();
    return ids;
  }
  const SentCommand* Last(int32_t id) const {
    for (auto it = sent_.rbegin(); it != sent_.rend(); ++it)
      if (it->id == id) return &*it;
    return nullptr;
  }
  // The spreads not deleted, the cover included.
  int32_t Pages() {
    const s_TavrixPhotoAlbumProject& project = gEngine->GetAlbumProject();
    int32_t live = 0;
    for (int32_t i = 1; i <= project.pages->Count(); ++i) live += (*project.pages->GetAt(i))->deleted == 0 ? 1 : 0;
    return live;
  }
  s_TavrixPhotoAlbumObject* Selected() { return gEngine->GetAlbumProject().selectedObject; }
  // A w x h picture file of one colour in the test folder.
  std::string PictureFile(const std::string& name, int w, int h) {
    CSurfaceData* s = new CSurfaceData(w, h, 4, 0);
    s->Fill(10, 20, 30, 255);
    const std::string path = folder.Path() + name;
    CFileFormat format;
    format.Save(s, path.c_str());
    delete s;
    return path;
  }
  std::string Text(int16_t id) const { return window->GetLangText(id); }

  std::vector<SentCommand> sent_;
};

// Every mechanical item: the album commands it sends (refreshes left out) and the tool mode after it.
TEST_F(AlbumMenuTest, ItemsSendTheirCommands) {
  MakeAlbum();
  const struct {
    const char* item;
    std::vector<int32_t> ids;
    int16_t mode;
  } cases[] = {
      {"mnuPAPages_Add", {241}, 0},
      {"mnuPAPages_Insert", {242}, 0},
      {"mnuPAPages_Clone", {243}, 0},
      // The object items end in the tool mode of the element buttons (All is down: 707).
      {"mnuPAObject_Add", {256}, 707},
      {"mnuPAObject_Copy", {260}, 707},
      {"mnuPAObject_Paste", {261}, 707},
      {"mnuPAObject_PasteAsSamePosition", {262}, 707},
      {"mnuPAObject_Clone", {259}, 707},
      {"mnuPAObject_FitPropToContent", {267}, 707},
      {"mnuPAObject_Cut", {258}, 707},
      {"mnuPAObject_Delete", {257}, 707},
      {"mnuPAModify_Undo", {37}, 0},
      {"mnuPAModify_Redo", {38}, 0},
      {"mnuPACover_View", {11, 239}, 5},
      {"mnuPAObject_Selector", {}, 300},
  };
  for (const auto& c : cases) {
    window->SetToolMode(5, 0);
    Click(c.item);
    EXPECT_EQ(Sent(), c.ids) << c.item;
    EXPECT_EQ(window->GetToolMode(), c.mode) << c.item;
  }
  // The cover view replaces every view flag with the cover's.
  int16_t other = 0x3;
  window->ExecuteCommand(11, &other);
  Click("mnuPACover_View");
  ASSERT_NE(Last(11), nullptr);
  EXPECT_EQ(Last(11)->ints[0], 0x100);
}

// The element buttons choose the album tool mode; the last one down wins; none down: mode 0.
TEST_F(AlbumMenuTest, SelectTakesTheModeOfTheElementButtons) {
  MakeAlbum();
  const char* names[] = {"toolbutPhotoAlbumElement_All", "toolbutPhotoAlbumElement_Frame",
                         "toolbutPhotoAlbumElement_Mask", "toolbutPhotoAlbumElement_Photo"};
  std::vector<QToolButton*> buttons;
  for (const char* name : names) {
    auto* button = window->frameMainRight->findChild<QToolButton*>(name);
    if (!button) {
      button = new QToolButton(window->frameMainRight);
      button->setObjectName(name);
      button->setCheckable(true);
    }
    buttons.push_back(button);
  }
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) buttons[j]->setChecked(i == j);
    Click("mnuPAObject_Select");
    EXPECT_EQ(window->GetToolMode(), 707 + i);
  }
  if (QButtonGroup* group = buttons[0]->group()) group->setExclusive(false);
  for (QToolButton* b : buttons) b->setChecked(false);
  Click("mnuPAObject_Select");
  EXPECT_EQ(window->GetToolMode(), 0);
}

// 210 mm at 200 dpi is 1654 pixels, 2 mm 16; 50 pages become 35; the resolution item is checked. A
// cancelled dialog sends nothing and still refreshes.
TEST_F(AlbumMenuTest, NewAlbumConvertsMillimetresAndCapsThePages) {
  int shown = 0;
  bool confirm = true;
  window->runAlbumNewDialog = [&](TfrmAlbumNew& d) {
    ++shown;
    d.pageWidth = 210;
    d.pageHeight = 297;
    d.bleed = 2;
    d.safety = 5;
    d.quality = 2;
    d.pages = 50;
    return confirm ? 1 : 0;
  };
  Click("mnuPAFile_New");
  ASSERT_NE(Last(226), nullptr);
  EXPECT_EQ(Last(226)->ints, (std::vector<int32_t>{1654, 2339, 16, 39, 0, 200, 35}));
  EXPECT_EQ(gEngine->IsAlbumOpen(), 1);
  EXPECT_TRUE(window->MenuItem("mnuPA_ProjectChangeDPI_200")->isChecked());
  EXPECT_FALSE(window->MenuItem("mnuPA_ProjectChangeDPI_100")->isChecked());
  EXPECT_TRUE(window->MenuItem("mnuPAPages_Add")->isEnabled());
  EXPECT_EQ(gEngine->IsAlbumModified(), 0u);
  sent_.clear();
  confirm = false;
  Click("mnuPAFile_New");
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(Last(226), nullptr);
}

// New, Open, a recent album, Close and the window's close ask before a modified album goes: Cancel
// stops, No goes on, Yes goes on only after a successful Save As.
TEST_F(AlbumMenuTest, ModifiedAlbumIsAskedForEverywhere) {
  int shown = 0;
  window->runAlbumNewDialog = [&](TfrmAlbumNew&) { return ++shown, 0; };
  const std::string saved = folder.Path() + "kept.tmva";
  for (const char* item : {"mnuPAFile_New", "mnuPAFile_Open", "mnuPAFile_Close"}) {
    MakeAlbum();
    Click("mnuPAPages_Add");
    ASSERT_EQ(gEngine->IsAlbumModified(), 1u);
    asked.clear();
    dialogs.clear();
    shown = 0;
    // Cancel, then Yes with a cancelled Save As: nothing happens.
    answers = {mrCancel, mrYes};
    Click(item);
    Click(item);
    ASSERT_EQ(asked.size(), 2u) << item;
    EXPECT_EQ(asked[0].text, Text(LANG_ERROR_PHOTOALBUMMODIFY));
    EXPECT_EQ(asked[0].buttons, mbYesNoCancel);
    EXPECT_EQ(dialogs.size(), 1u) << item;  // the Save As only
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(gEngine->IsAlbumOpen(), 1) << item;
    // Yes and a successful Save As: the file is written, then the item goes on.
    std::filesystem::remove(saved);
    answers = {mrYes};
    files = {saved};
    Click(item);
    EXPECT_TRUE(std::filesystem::exists(saved)) << item;
    EXPECT_EQ(gEngine->IsAlbumModified(), 0u);
  }
  EXPECT_EQ(gEngine->IsAlbumOpen(), 0);  // the last one was Close
  // The window's close: Cancel keeps it open; No lets the exit question come.
  MakeAlbum();
  Click("mnuPAPages_Add");
  window->show();
  asked.clear();
  answers = {mrCancel};
  window->close();
  EXPECT_TRUE(window->isVisible());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, Text(LANG_ERROR_PHOTOALBUMMODIFY));
  answers = {mrNo, mrNo};
  asked.clear();
  window->close();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].text, Text(LANG_ERROR_YOUARESURETOEXIT));
}

// Save As appends ".tmva" unless the file name ends in it in any case; Save writes the album's own
// file, the Save As proposal is it; a failed save shows its error and keeps the old file.
TEST_F(AlbumMenuTest, SaveAsNamesAndSaveTargets) {
  MakeAlbum();
  const std::string f = folder.Path();
  const struct {
    std::string chosen, written;
  } cases[] = {{f + "a", f + "a.tmva"},
               {f + "b.TMVA", f + "b.TMVA"},
               {f + "c.tmva.old", f + "c.tmva.old.tmva"},
               {f + "my.album/d", f + "my.album/d.tmva"}};
  std::filesystem::create_directories(f + "my.album");
  for (const auto& c : cases) {
    files = {c.chosen};
    Click("mnuPAFile_SaveAs");
    ASSERT_NE(Last(228), nullptr);
    EXPECT_EQ(Last(228)->text, c.written);
    EXPECT_TRUE(std::filesystem::exists(c.written)) << c.written;
  }
  // The proposal is the album's file; Save writes it without a dialog.
  dialogs.clear();
  files.clear();
  Click("mnuPAFile_SaveAs");
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].initialFolder, f + "my.album/");
  EXPECT_EQ(dialogs[0].proposedName, "d.tmva");
  sent_.clear();
  Click("mnuPAFile_Save");
  EXPECT_EQ(dialogs.size(), 1u);
  ASSERT_NE(Last(228), nullptr);
  EXPECT_EQ(Last(228)->text, f + "my.album/d.tmva");
  // A folder that does not exist: the error box, and the album keeps its file.
  asked.clear();
  files = {f + "missing/e"};
  Click("mnuPAFile_SaveAs");
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back().caption, "commandPhotoAlbum_Save");
  EXPECT_EQ(window->GetAlbumPath(), f + "my.album/d.tmva");
  // The recent list leads with the last saved file; its item opens it.
  QMenu* recent = window->Menu("mnuPAFile_Recent");
  ASSERT_FALSE(recent->actions().isEmpty());
  EXPECT_EQ(recent->actions()[0]->text().toStdString(), f + "my.album/d.tmva");
  const int32_t saved = Pages();
  Click("mnuPAPages_Add");
  answers = {mrNo};
  sent_.clear();
  recent->actions()[0]->trigger();
  ASSERT_NE(Last(227), nullptr);
  EXPECT_EQ(Last(227)->text, f + "my.album/d.tmva");
  EXPECT_EQ(Pages(), saved);
}

// The page list's thumbnails: a spread not drawn yet shows white, as a new spread is; after Save,
// Close and Open every spread shows as drawn, its background photo included.
TEST_F(AlbumMenuTest, PageThumbnailsShowTheSpreadsBeforeAndAfterReopening) {
  MakeAlbum();
  QTreeWidget* tree = window->frameMainLeft->treeviewLeft;
  // The thumbnail row through the middle of item i's cell (the spread is wider than high).
  auto middleRow = [&](int i) {
    const QImage cell = tree->topLevelItem(i)->icon(0).pixmap(48, 48).toImage().convertToFormat(QImage::Format_RGB32);
    std::vector<QRgb> row;
    for (int x = 0; x < 48; ++x) row.push_back(cell.pixel(x, 24));
    return row;
  };
  const std::vector<QRgb> white(48, qRgb(255, 255, 255));
  window->RefreshLeftPanel(0);
  ASSERT_EQ(tree->topLevelItemCount(), 3);
  EXPECT_EQ(middleRow(1), white);  // the second spread, never drawn
  EXPECT_EQ(middleRow(2), white);  // the cover

  s_TavrixPhotoAlbumProject& project = gEngine->GetAlbumProject();
  const std::string photo = PictureFile("photo.png", 60, 40);
  ASSERT_EQ(LoadContainerImage((*project.pages->GetAt(2))->background->image, photo.c_str()), 1);
  const std::string path = folder.Path() + "thumbs.tmva";
  files = {path};
  Click("mnuPAFile_SaveAs");
  Click("mnuPAFile_Close");
  files = {path};
  Click("mnuPAFile_Open");
  ASSERT_EQ(gEngine->IsAlbumOpen(), 1);
  ASSERT_EQ(tree->topLevelItemCount(), 3);
  // The second spread is the last: its left half shows the photo, its right half is washed.
  const std::vector<QRgb> second = middleRow(1);
  for (int x = 0; x < 24; ++x) EXPECT_EQ(second[x], qRgb(10, 20, 30)) << x;
  for (int x = 24; x < 48; ++x) EXPECT_EQ(second[x], qRgb(10 + 245 * 128 / 255, 20 + 235 * 128 / 255, 30 + 225 * 128 / 255)) << x;
  EXPECT_EQ(middleRow(2), white);
}

// Open: the load, the first page, the resolution mark; a file that cannot be read says so.
TEST_F(AlbumMenuTest, OpenLoadsOrReportsTheFailure) {
  MakeAlbum();
  int32_t dpi = 250;
  window->ExecuteCommand(235, &dpi);
  window->RefreshLeftPanel(0);
  {
    QTreeWidget* tree = window->frameMainLeft->treeviewLeft;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
      tree->topLevelItem(i)->icon(0).pixmap(48, 48).toImage().save(QString("/tmp/ad_before_icon%1.png").arg(i));
  }
  const std::string path = folder.Path() + "x.tmva";
  files = {path};
  Click("mnuPAFile_SaveAs");
  window->ExecuteCommand(236);
  sent_.clear();
  files = {path};
  Click("mnuPAFile_Open");
  EXPECT_EQ(Sent(), (std::vector<int32_t>{227, 249}));
  EXPECT_EQ(gEngine->IsAlbumOpen(), 1);
  EXPECT_TRUE(window->MenuItem("mnuPA_ProjectChangeDPI_250")->isChecked());
  EXPECT_TRUE(asked.empty());
  std::ofstream(folder.Path() + "bad.tmva") << "not an album";
  files = {folder.Path() + "bad.tmva"};
  Click("mnuPAFile_Open");
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back().caption, "commandPhotoAlbum_Load");
  EXPECT_EQ(gEngine->IsAlbumOpen(), 0);
  EXPECT_FALSE(window->Menu("mnuPA_Pages")->menuAction()->isEnabled());
}

// Render items: the command, the default extension for a file name without one (a dot in a folder
// does not count), the proposal from the document name (none without one), the error box.
TEST_F(AlbumMenuTest, RenderItemsNameTheirFiles) {
  MakeAlbum();
  const std::string f = folder.Path();
  std::filesystem::create_directories(f + "out.dir");
  const struct {
    const char* item;
    int32_t command;
    const char* chosen;
    const char* written;
  } cases[] = {
      {"mnuPAFile_RenderBozze", 230, "out.dir/a", "out.dir/a.jpg"},
      {"mnuPAFile_RenderBozzePDF", 231, "out.dir/b", "out.dir/b.pdf"},
      {"mnuPAFile_Render", 232, "out.dir/c.jpeg", "out.dir/c.jpeg"},
      {"mnuPAFile_RenderCurrentPage", 234, "out.dir/d", "out.dir/d.jpg"},
      {"mnuPAFile_RenderBMP", 232, "out.dir/e", "out.dir/e.bmp"},
      {"mnuPAFile_RenderPDF", 233, "out.dir/g", "out.dir/g.pdf"},
  };
  for (const auto& c : cases) {
    files = {f + c.chosen};
    dialogs.clear();
    Click(c.item);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_TRUE(dialogs[0].proposedName.empty()) << c.item;
    ASSERT_NE(Last(c.command), nullptr) << c.item;
    EXPECT_EQ(Last(c.command)->text, f + c.written) << c.item;
  }
  EXPECT_TRUE(std::filesystem::exists(f + "out.dir/g.pdf"));
  EXPECT_TRUE(std::filesystem::exists(f + "out.dir/d.jpg"));
  // The current page shows its time in the hint line.
  EXPECT_TRUE(window->lblCommento->text().endsWith(" ms"));
  EXPECT_TRUE(asked.empty());
  files = {f + "missing/h.pdf"};
  Click("mnuPAFile_RenderPDF");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].caption, "commandPhotoAlbum_MakePDF");
  // With a document the dialog opens in its folder with its name and the item's extension.
  const std::string photo = PictureFile("holiday.png", 8, 6);
  window->OpenImageFile(photo, 0);
  ASSERT_EQ(window->GetDocumentName(), photo);
  for (const auto& [item, name] : {std::pair{"mnuPAFile_RenderBMP", "holiday.bmp"}, {"mnuPAFile_RenderPDF", "holiday.pdf"},
                                   {"mnuPAFile_RenderBozze", "holiday.jpg"}}) {
    dialogs.clear();
    files.clear();
    Click(item);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].initialFolder, f);
    EXPECT_EQ(dialogs[0].proposedName, name);
  }
}

// Counts the showings and hidings of a progress bar.
class TBarWatcher : public QObject {
 public:
  explicit TBarWatcher(QWidget* bar) { bar->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ShowToParent) ++shown;
    if (event->type() == QEvent::HideToParent) ++hidden;
    return QObject::eventFilter(watched, event);
  }
  int shown = 0, hidden = 0;
};

// Exports show the top panel's bar, move it spread by spread and put it away afterwards, also when
// the export fails part way; one that cannot start leaves it hidden.
TEST_F(AlbumMenuTest, ExportsShowTheTopBarWhileTheyRun) {
  MakeAlbum();
  const int32_t pages = gEngine->GetAlbumProject().pages->Count();
  const std::string f = folder.Path();
  TMyProgressBar* bar = window->pbTop;
  TBarWatcher top(bar);
  const struct {
    const char* item;
    const char* chosen;  // null: the dialog is cancelled
    int max, position;   // the bar's range and last position; 0, 0: never shown
    const char* error;   // the error box's caption, or null
  } cases[] = {
      {"mnuPAFile_RenderBozze", "a", pages, pages, nullptr},
      {"mnuPAFile_RenderPDF", "b", pages + 1, pages, nullptr},
      {"mnuPAFile_Render", "missing/c", pages, 1, "commandPhotoAlbum_Make"},
      {"mnuPAFile_RenderBozzePDF", "missing/d", 0, 0, "commandPhotoAlbum_MakeBozzePDF"},
      {"mnuPAFile_RenderBMP", nullptr, 0, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    top.shown = 0;
    bar->SetMin(0);
    bar->SetMax(0);
    bar->SetPosition(0);
    asked.clear();
    files.clear();
    if (c.chosen) files.push_back(f + c.chosen);
    Click(c.item);
    EXPECT_EQ(top.shown, c.max ? 1 : 0);
    EXPECT_EQ(bar->Max(), c.max);
    EXPECT_EQ(bar->Position(), c.position);
    EXPECT_TRUE(bar->isHidden());
    ASSERT_EQ(asked.size(), c.error ? 1u : 0u);
    if (c.error) {
      EXPECT_EQ(asked[0].caption, c.error);
    }
  }
  EXPECT_GE(top.hidden, 3);
}

TEST_F(AlbumMenuTest, FileNameRules) {
  EXPECT_EQ(WithAlbumExtension("/a/b", ".tmvp"), "/a/b.tmvp");
  EXPECT_EQ(WithAlbumExtension("/a/b.TmVp", ".tmvp"), "/a/b.TmVp");
  EXPECT_EQ(WithAlbumExtension("/a.tmvp/b", ".tmvp"), "/a.tmvp/b.tmvp");
  EXPECT_EQ(WithRenderExtension("/a.b/c", ".pdf"), "/a.b/c.pdf");
  EXPECT_EQ(WithRenderExtension("/a/c.x", ".pdf"), "/a/c.x");
}

// Deleting the cover asks (No keeps it); any other page goes unasked.
TEST_F(AlbumMenuTest, DeletingTheCoverAsksFirst) {
  MakeAlbum();
  s_TavrixPhotoAlbumProject& project = gEngine->GetAlbumProject();
  const int32_t before = Pages();
  Click("mnuPAPages_Delete");
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(Pages(), before - 1);
  window->ExecuteCommand(249, project.cover.page);
  ASSERT_EQ(project.currentPage, project.cover.page);
  answers = {mrNo};
  Click("mnuPAPages_Delete");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, Text(LANG_ERROR_PHOTOALBUMDELETECOVER));
  EXPECT_EQ(asked[0].buttons, mbYesNo);
  EXPECT_EQ(Pages(), before - 1);
  answers = {mrYes};
  Click("mnuPAPages_Delete");
  EXPECT_EQ(Pages(), before - 2);
}

// Closing the album leaves the empty canvas: nothing of the closed spread stays drawn.
TEST_F(AlbumMenuTest, CloseClearsTheCanvas) {
  window->show();
  MakeAlbum();
  window->RefreshView(1, 0, 0);
  auto emptyPixels = [this] {
    const QImage& picture = window->imgMain->Picture();
    int64_t empty = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) empty += picture.pixel(x, y) == 0xFF515151u;
    return std::pair<int64_t, int64_t>(empty, int64_t(picture.width()) * picture.height());
  };
  const auto open = emptyPixels();
  ASSERT_GT(open.second, 0);
  ASSERT_LT(open.first, open.second);  // the spread is drawn
  Click("mnuPAFile_Close");
  ASSERT_EQ(gEngine->IsAlbumOpen(), 0);
  QCoreApplication::processEvents();
  const auto closed = emptyPixels();
  EXPECT_GT(closed.second, 0);
  EXPECT_EQ(closed.first, closed.second);
}

// Resolution and render-engine items: one mark, the command or the option.
TEST_F(AlbumMenuTest, ResolutionAndRenderEngineMarks) {
  MakeAlbum();
  Click("mnuPA_ProjectChangeDPI_150");
  ASSERT_NE(Last(235), nullptr);
  EXPECT_EQ(Last(235)->ints[0], 150);
  EXPECT_EQ(gEngine->GetAlbumProject().dpi, 150);
  for (int dpi : {100, 150, 200, 250}) {
    const std::string name = "mnuPA_ProjectChangeDPI_" + std::to_string(dpi);
    EXPECT_EQ(window->MenuItem(name.c_str())->isChecked(), dpi == 150);
  }
  Click("mnuPA_ProjectRenderEngine_Pro");
  EXPECT_EQ(gEngine->GetOptions()->albumRenderEngine, 3);
  Click("mnuPA_ProjectRenderEngine_Fast");
  EXPECT_EQ(gEngine->GetOptions()->albumRenderEngine, 0);
  EXPECT_TRUE(window->MenuItem("mnuPA_ProjectRenderEngine_Fast")->isChecked());
  EXPECT_FALSE(window->MenuItem("mnuPA_ProjectRenderEngine_Pro")->isChecked());
  // The table's fixed items.
  EXPECT_EQ(window->MenuItem("mnuPAFile_Save")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  EXPECT_EQ(window->MenuItem("mnuPAFile_Exit")->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_W));
  EXPECT_EQ(window->MenuItem("mnuPAModify_Redo")->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z));
  EXPECT_EQ(window->MenuItem("mnuPAObject_Select")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
  // Every item of the menus is in its menu; those without a function stay disabled with an album.
  // The package item, which has no text, is not shown.
  for (const char* name : {"mnuPAFile_SaveAsPackage", "mnuPAFile_SavePage", "mnuPAPages_Cut", "mnuPAPages_Copy",
                           "mnuPAPages_Paste"}) {
    QAction* item = window->MenuItem(name);
    ASSERT_NE(item, nullptr) << name;
    EXPECT_TRUE(qobject_cast<QMenu*>(item->parent())->actions().contains(item)) << name;
    EXPECT_EQ(item->isVisible(), std::string(name) != "mnuPAFile_SaveAsPackage") << name;
    EXPECT_EQ(item->isEnabled(), std::string(name) == "mnuPAFile_SavePage") << name;
  }
  EXPECT_FALSE(window->MenuItem("mnuPAElement_PhotoOpenRetouch")->isEnabled());
}

// A photo loaded into the selected object: linked, the object in the photo's proportions, the
// album marked. Invert twice, clear, and the filter removal after a clear (no pictures) are safe.
TEST_F(AlbumMenuTest, ElementLoadsFitsInvertsAndClears) {
  MakeAlbum();
  Click("mnuPAObject_Add");
  s_TavrixPhotoAlbumObject* object = Selected();
  ASSERT_NE(object, nullptr);
  object->frame->ResetToRect(10, 10, 60, 30);
  gEngine->SetAlbumModified(0);
  const std::string photo = PictureFile("wide.png", 40, 20);
  files = {photo};
  Click("mnuPAElement_PhotoLoad");
  EXPECT_EQ(object->image->link, photo);
  EXPECT_EQ(object->image->linked, 1);
  EXPECT_EQ(object->image->linkNew, 0);
  EXPECT_EQ(object->frame->width, 60);
  EXPECT_EQ(object->frame->height, 30);
  EXPECT_EQ(gEngine->IsAlbumModified(), 1u);
  // A mask: invert twice restores it.
  files = {PictureFile("mask.png", 4, 4)};
  Click("mnuPAElement_MaskLoad");
  ASSERT_NE(object->mask->previewSurface, nullptr);
  const uint8_t first = object->mask->previewSurface->GetRowPtr(0)[0];
  gEngine->SetAlbumModified(0);
  Click("mnuPAElement_MaskInvert");
  EXPECT_EQ(object->mask->invert, 1);
  EXPECT_EQ(gEngine->IsAlbumModified(), 1u);
  Click("mnuPAElement_MaskInvert");
  EXPECT_EQ(object->mask->invert, 0);
  EXPECT_EQ(object->mask->previewSurface->GetRowPtr(0)[0], first);
  // Clear, then invert and filter removal on the emptied photo.
  gEngine->SetAlbumModified(0);
  Click("mnuPAElement_PhotoClear");
  EXPECT_EQ(object->image->previewSurface, nullptr);
  EXPECT_TRUE(object->image->link.empty());
  EXPECT_EQ(gEngine->IsAlbumModified(), 1u);
  sent_.clear();
  window->mnuPAElement_PhotoDeleteFilterClick();  // the item is enabled only for a photo with a filter
  EXPECT_EQ(Sent(), (std::vector<int32_t>{274, 269}));
  Click("mnuPAElement_FrameInvert");
  EXPECT_EQ(object->image->previewSurface, nullptr);
  // Without a selected object: nothing but the refresh.
  gEngine->GetAlbumProject().selectedObject = nullptr;
  files = {photo};
  Click("mnuPAElement_FrameLoad");
  EXPECT_TRUE(object->frame->link.empty());
}

// The menu and the library list carry the names; a menu item selects its library, keeps one mark,
// shows its name in the list and refills the side list.
TEST_F(AlbumMenuTest, InstalledLibrariesMenu) {
  auto* combo = window->frameMainRight->findChild<QComboBox*>("cbPhotoAlbumLibraries");
  if (!combo) {
    combo = new QComboBox(window->frameMainRight);
    combo->setObjectName("cbPhotoAlbumLibraries");
  }
  int refills = 0;
  window->refillAlbumSideList = [&] { ++refills; };
  window->FillAlbumLibraryMenu({"First", "Second", "Third"});
  QMenu* menu = window->Menu("mnuPA_InstalledLibraries");
  ASSERT_EQ(menu->actions().size(), 3);
  ASSERT_EQ(combo->count(), 3);
  menu->actions()[0]->trigger();
  menu->actions()[2]->trigger();
  EXPECT_FALSE(menu->actions()[0]->isChecked());
  EXPECT_TRUE(menu->actions()[2]->isChecked());
  EXPECT_EQ(combo->currentText(), "Third");
  EXPECT_EQ(refills, 2);
  window->FillAlbumLibraryMenu({"Only"});
  EXPECT_EQ(menu->actions().size(), 1);
  EXPECT_EQ(combo->count(), 1);
}

// Installing: a pack whose id is installed shows both versions, then installs; a file that is no
// pack is ignored.
TEST_F(AlbumMenuTest, InstallNewLibrary) {
  const std::string work = folder.Path() + "work/";
  std::filesystem::create_directories(work);
  std::filesystem::create_directories(folder.Path() + "album");
  auto pack = [&](const char* version, const std::string& path) {
    tools::s_Pack p;
    p.libraryId = "LIBID777";
    const int32_t counts[6] = {0, 0, 0, 0, 0, 0};
    p.header = tools::PackHeader("Autumn", "LIBID777", version, "me", "free", false, counts);
    ASSERT_TRUE(tools::WritePack(p, path));
  };
  pack("1.0", work + "autumn.dat");
  files = {work + "autumn.dat"};
  Click("mnuPAHelp_InstallNewLibrary");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, Text(LANG_ERROR_PHOTOALBUMLIBRARYRESTART));
  EXPECT_EQ(asked[0].caption, Text(LANG_ERROR_PHOTOALBUMLIBRARYRESTART));
  asked.clear();
  pack("2.0", work + "autumn2.dat");
  files = {work + "autumn2.dat"};
  Click("mnuPAHelp_InstallNewLibrary");
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].caption, Text(LANG_ERROR_PHOTOALBUMLIBRARYALREADYEXISTS));
  EXPECT_EQ(asked[0].text, Text(LANG_ERROR_PHOTOALBUMLIBRARYOVERWRITES) + Text(LANG_ERROR_PHOTOALBUMLIBRARYOLDVERSION) +
                               " 1.0 " + Text(LANG_ERROR_PHOTOALBUMLIBRARYNEWVERSION) + " 2.0 ");
  EXPECT_EQ(asked[0].buttons, mbOK);
  asked.clear();
  std::ofstream(work + "junk.dat") << "junk";
  files = {work + "junk.dat"};
  Click("mnuPAHelp_InstallNewLibrary");
  EXPECT_TRUE(asked.empty());
}

// Album undo and redo run with no photo open.
TEST_F(AlbumMenuTest, UndoAndRedoWithoutAPhoto) {
  MakeAlbum();
  ASSERT_EQ(gEngine->HasImage(), 0);
  const int32_t before = Pages();
  Click("mnuPAPages_Add");
  EXPECT_EQ(Pages(), before + 1);
  Click("mnuPAModify_Undo");
  EXPECT_EQ(Pages(), before);
  Click("mnuPAModify_Redo");
  EXPECT_EQ(Pages(), before + 1);
}

// The about item runs the about window's hook; the cover item opens the cover panel when it exists.
TEST_F(AlbumMenuTest, HelpInfoUsesTheAboutHook) {
  MakeAlbum();
  int about = 0;
  Click("mnuPAHelp_Info");
  window->showAlbumAbout = [&] { ++about; };
  Click("mnuPAHelp_Info");
  EXPECT_EQ(about, 1);
  Click("mnuPACover_Setting");
}

}  // namespace
}  // namespace tvx::test
