// The album panels of the right frame: library entries and their marks, the side list's kinds, the
// 16 album filters, cover measurements, the browser's layout and the folder tree's guards.
#include "album/album_library.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "album/photo_album.h"
#include "app/app_fixture.h"
#include "app/browser/folder_trees.h"
#include "app/frames.h"
#include "controls/my_group_box.h"
#include "controls/my_static_text.h"
#include "engine/tavrix_ozm.h"
#include "formats/file_format.h"
#include "language/language.h"
#include "language/text_ids.h"
#include "panels/album_filter_list.h"
#include "panels/album_panels.h"
#include "platform/vcl/events.h"
#include "surface/surface_data.h"
#include "tools/album_pack/pack_writer.h"

namespace tvx::test {
namespace {

class AlbumPanelsTest : public MainWindowTest {
 protected:
  TframeMainRight* Right() { return window->frameMainRight; }
  QListWidget* List() { return window->folderTrees->listviewPhotoAlbum; }
  TMyStaticText* Entry(int tag) {
    for (TMyStaticText* e : Right()->stAlbumElement)
      if (GetTag(e) == tag) return e;
    return nullptr;
  }
  std::vector<int> Marked() {
    std::vector<int> tags;
    for (TMyStaticText* e : Right()->stAlbumElement)
      if (e->Selected()) tags.push_back(static_cast<int>(GetTag(e)));
    return tags;
  }
  // A library pack of `frames` frames (each with its preview copy and the frame strip) installed.
  void InstallPack(const std::string& name, const std::string& id, int frames) {
    const std::string work = folder.Path() + "work/";
    std::filesystem::create_directories(work);
    std::filesystem::create_directories(folder.Path() + "album");
    auto bytes = [&](int w, int h, const char* file = "x.png") {
      CSurfaceData* s = new CSurfaceData(w, h, 4, 0);
      s->Fill(1, 2, 3, 200);
      CFileFormat format;
      const std::string path = work + file;
      format.Save(s, path.c_str());
      delete s;
      std::ifstream in(path, std::ios::binary);
      return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    tools::s_Pack pack;
    pack.libraryId = id;
    const int32_t counts[6] = {0, 0, frames, 0, 0, 0};
    pack.header = tools::PackHeader(name, id, "1.0", "me", "free", false, counts);
    for (int i = 1; i <= frames; ++i) {
      char n[32];
      std::snprintf(n, sizeof n, "\\frame\\%03d", i);
      pack.items.push_back({std::string(n) + ".png", bytes(20, 10)});
      pack.items.push_back({std::string(n) + "_i.png", bytes(10, 5)});
    }
    pack.items.push_back({"\\frame.jpg", bytes(64 * frames, 64, "x.jpg")});
    const std::string path = work + name + ".dat";
    ASSERT_TRUE(tools::WritePack(pack, path));
    ASSERT_EQ(gEngine->GetAlbumLibrary()->InstallLibrary(path.c_str()), 1);
  }
};

// Each library entry leaves only its own mark; the filters entry keeps the marks and lists the 16
// filters in the current language with the list's kind 10.
TEST_F(AlbumPanelsTest, EntryMarksAndListKinds) {
  ASSERT_EQ(GetTag(List()), 100);
  Right()->stAlbumElement_Click(Entry(3));
  EXPECT_EQ(Marked(), std::vector<int>{3});
  EXPECT_EQ(GetTag(List()), 3);
  Right()->stAlbumElement_Click(Entry(6));
  EXPECT_EQ(Marked(), std::vector<int>{6});
  Right()->stAlbumElement_Click(Entry(3));
  EXPECT_EQ(Marked(), std::vector<int>{3});
  Right()->stAlbumElement_FiltersClick();
  EXPECT_EQ(Marked(), std::vector<int>{3});
  EXPECT_EQ(GetTag(List()), 10);
  ASSERT_EQ(List()->count(), 16);
  const CLanguage* language = gEngine->GetLanguage();
  EXPECT_EQ(List()->item(0)->text().toStdString(), language->GetText(LANG_FILTERNAME_NONE));
  EXPECT_EQ(List()->item(15)->text().toStdString(), language->GetText(LANG_FILTERNAME_GLOW));
  // Each item carries its entry's filter.
  const auto* filter = reinterpret_cast<const int32_t*>(List()->item(12)->data(classAlbumFiltri::kFilterRole).value<quintptr>());
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(*filter, 19);
  EXPECT_TRUE(window->panelLearning->isVisibleTo(window.get()));
}

TEST_F(AlbumPanelsTest, TheSixteenAlbumFilters) {
  const classAlbumFiltri& list = *Right()->AlbumFiltri;
  ASSERT_EQ(list.Count(), 16);
  const int32_t expected[16][3] = {{174, 0, 90},   {175, 27, 0},   {177, 28, 1},   {176, 29, 2},
                                   {181, 61, 91},  {178, 30, 3},   {179, 25, 4},   {180, 26, 5},
                                   {186, 703, 10}, {190, 605, 14}, {191, 730, 15}, {192, 700, 16},
                                   {196, 19, 19},  {235, 300, 58}, {236, 301, 59}, {237, 902, 60}};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(list.Entry(i).key, expected[i][0]) << i;
    EXPECT_EQ(list.Entry(i).filter, expected[i][1]) << i;
    EXPECT_EQ(list.Entry(i).icon, expected[i][2]) << i;
    EXPECT_EQ(list.Entry(i).enabled, 1);
  }
  // The list holds 50 entries and refuses the 51st.
  classAlbumFiltri full;
  for (int i = 0; i < 50; ++i) EXPECT_TRUE(full.Add(i, i, i, 1));
  EXPECT_FALSE(full.Add(99, 99, 99, 1));
  EXPECT_EQ(full.Count(), 50);
  EXPECT_EQ(full.Entry(49).key, 49);
}

// The cover edits are read up to their first non-digit ("25.4" is 25 mm; no digit, 0 mm) and sent as
// pixels at the album's resolution: 25 mm at 200 dpi is 197 pixels.
TEST_F(AlbumPanelsTest, CoverMeasurementsInPixels) {
  EXPECT_EQ(tvx::panels::ReadLeadingDigits("25.4"), 25);
  EXPECT_EQ(tvx::panels::ReadLeadingDigits("x5"), 0);
  EXPECT_EQ(tvx::panels::ReadLeadingDigits(""), 0);
  EXPECT_EQ(tvx::panels::ReadLeadingDigits("99999999999"), 2147483647);
  std::vector<int32_t> sent;
  window->commandSpy = [&](int32_t id, const s_CommandParams& p) {
    if (id != 238) return;
    for (void* v : {p.p1, p.p2, p.p3, p.p4, p.p5}) sent.push_back(*static_cast<int32_t*>(v));
  };
  Right()->butAlbumCoverApplyClick();
  EXPECT_TRUE(sent.empty());  // no album
  int32_t v[7] = {1000, 500, 0, 0, 0, 200, 2};
  window->ExecuteCommand(226, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
  Right()->editSpine->setText("abc");
  Right()->butAlbumCoverApplyClick();
  EXPECT_EQ(sent, (std::vector<int32_t>{39, 39, 0, 197, 197}));
  int32_t sizes[5];
  gEngine->GetAlbum()->GetCoverSizes(sizes[0], sizes[1], sizes[2], sizes[3], sizes[4]);
  EXPECT_EQ(sizes[3], 197);
}

TEST_F(AlbumPanelsTest, BrowserLayout) {
  TMyGroupBox* box = Right()->Panel("gbAlbumBrowser");
  box->resize(318, 280);
  Right()->gbAlbumBrowserResize();
  QTreeWidget* tree = window->folderTrees->treeviewAlbum;
  const int bar = Right()->toolbarAlbumBrowser->height();
  EXPECT_EQ(Right()->toolbarAlbumBrowser->y(), 32);
  EXPECT_EQ(tree->geometry(), QRect(4, 32 + bar, 310, 280 - bar - 34));
  EXPECT_TRUE(Right()->toolbutAlbumBrowserNew->isChecked());
  EXPECT_TRUE(Right()->toolbutPhotoAlbumElement_All->isChecked());
}

// The tool buttons, the folder panel's two mode buttons and the side list's close picture take
// their icons from the generated strips, each its own.
TEST_F(AlbumPanelsTest, ButtonsShowTheGeneratedIcons) {
  const std::string built = QCoreApplication::applicationDirPath().toStdString() + "/gfx/right/";
  std::filesystem::create_directories(folder.Path() + "gfx/right");
  for (const char* name : {"albumcommand.b_", "albumbrowser.b_", "albumclose.b_"})
    std::filesystem::copy_file(built + name, folder.Path() + "gfx/right/" + name);
  TframeMainRight* right = Right();
  right->LoadAlbumIcons(window->gbAlbum);
  ASSERT_EQ(right->imglistAlbumCommand.size(), 12u);
  ASSERT_EQ(right->imglistAlbumBrowser.size(), 2u);
  const std::pair<QToolButton*, size_t> buttons[] = {
      {right->toolbutPhotoAlbumElement_All, 0},   {right->toolbutPhotoAlbumElement_Frame, 1},
      {right->toolbutPhotoAlbumElement_Mask, 2},  {right->toolbutPhotoAlbumElement_Photo, 3},
      {right->toolbutAlbumObject_Add, 4},         {right->toolbutAlbumObject_Delete, 5},
      {right->toolbutAlbumObject_Cut, 6},         {right->toolbutAlbumObject_Copy, 7},
      {right->toolbutAlbumObject_Paste, 8},       {right->toolbutPhotoAlbumElement_Filter, 11},
      {right->toolbutAlbumBrowserNew, 100},       {right->toolbutAlbumBrowserChange, 101}};
  std::vector<QImage> seen;
  for (const auto& [button, index] : buttons) {
    SCOPED_TRACE(button->objectName().toStdString());
    ASSERT_FALSE(button->icon().isNull());
    EXPECT_EQ(button->iconSize(), QSize(48, 48));
    const QImage icon = button->icon().pixmap(48, 48).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage& drawn = index >= 100 ? right->imglistAlbumBrowser[index - 100] : right->imglistAlbumCommand[index];
    EXPECT_EQ(icon, drawn.convertToFormat(QImage::Format_RGB32));
    for (const QImage& other : seen) EXPECT_NE(icon, other);
    seen.push_back(icon);
  }
  QLabel* closer = window->gbAlbum->findChild<QLabel*>("imgAlbumClose");
  ASSERT_NE(closer, nullptr);
  EXPECT_EQ(closer->pixmap().size(), QSize(16, 16));
}

// Back to the folder's photos after library items: the image list and the thumbnails go to 64
// pixels; a second click leaves them. A click while one runs is ignored.
TEST_F(AlbumPanelsTest, FolderTreeResetsTheThumbnailsAndGuardsReentry) {
  TImageList& images = window->folderTrees->imglistPhotoAlbum;
  Right()->stAlbumElement_Click(Entry(4));
  images.SetSize(100, 100);
  Right()->treeviewAlbumClick();
  EXPECT_EQ(GetTag(List()), 100);
  EXPECT_EQ(images.Width(), 64);
  EXPECT_EQ(images.Height(), 64);
  images.SetSize(70, 70);
  Right()->treeviewAlbumClick();
  EXPECT_EQ(images.Width(), 70);
  Right()->stAlbumElement_Click(Entry(4));
  SetTag(window->folderTrees->treeviewAlbum, 1);
  Right()->treeviewAlbumClick();
  EXPECT_EQ(GetTag(List()), 4);
  SetTag(window->folderTrees->treeviewAlbum, 0);
}

// Library items fill the side list with three-digit captions; the list follows the library chosen
// in the combo box or the menu, with one mark in the menu.
TEST_F(AlbumPanelsTest, LibraryChoiceRefillsTheSideList) {
  InstallPack("alpha", "ALPHA001", 2);
  InstallPack("beta", "BETA0001", 3);
  gEngine->GetAlbumLibrary()->GetLibraryNames(&window->albumLibraryNames);
  window->RebuildAlbumLibraryLists();
  ASSERT_EQ(Right()->cbPhotoAlbumLibraries->count(), 2);
  QMenu* menu = window->Menu("mnuPA_InstalledLibraries");
  menu->actions()[0]->trigger();
  Right()->stAlbumElement_Click(Entry(3));
  ASSERT_EQ(List()->count(), 2);
  EXPECT_EQ(List()->item(0)->text(), "001");
  Right()->cbPhotoAlbumLibraries->setCurrentIndex(1);
  Right()->cbPhotoAlbumLibrariesClick();
  EXPECT_EQ(List()->count(), 3);
  EXPECT_FALSE(menu->actions()[0]->isChecked());
  EXPECT_TRUE(menu->actions()[1]->isChecked());
  menu->actions()[0]->trigger();
  EXPECT_EQ(List()->count(), 2);
  EXPECT_EQ(Right()->cbPhotoAlbumLibraries->currentIndex(), 0);
}

}  // namespace
}  // namespace tvx::test
