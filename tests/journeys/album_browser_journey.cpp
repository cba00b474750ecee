// The album, the thumbnail browser and the outward windows as a person uses them. The browser: a folder of 200 photos with a broken JPEG, an empty
// file, a FIFO and a JPEG that declares 16000 x 16000 pixels, reached through the folder tree.
#include <sys/stat.h>

#include <QAction>
#include <QBuffer>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "app/net/net_client.h"
#include "app/outward/update_window.h"
#include "journeys/journey.h"
#include "journeys/journey_home.h"

namespace tvx::journey {
namespace {

namespace fs = std::filesystem;

// A field of /proc/self/status in bytes, or -1.
int64_t StatusBytes(const std::string& name) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, name.size() + 1, name + ":") == 0) return std::atoll(line.c_str() + name.size() + 1) * 1024;
  return -1;
}

// The JPEG of `image` with the frame header's size set to width x height.
QByteArray JpegDeclaring(const QImage& image, int width, int height) {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 100);
  }
  for (qsizetype i = 2; i + 8 < bytes.size(); ++i) {
    const auto marker = static_cast<uint8_t>(bytes[i + 1]);
    if (static_cast<uint8_t>(bytes[i]) == 0xFF && (marker == 0xC0 || marker == 0xC1 || marker == 0xC2)) {
      bytes[i + 5] = char(height >> 8), bytes[i + 6] = char(height & 0xFF);
      bytes[i + 7] = char(width >> 8), bytes[i + 8] = char(width & 0xFF);
      break;
    }
  }
  return bytes;
}

// The user's folders point into a home of the journey's own, whose Pictures holds the test folder.
class BrowserJourney : public Journey {
 protected:
  void SetUp() override {
    folder = home.Path() + "Pictures/journey/";
    fs::create_directories(folder);
    const std::string first = folder + "photo000.jpg";
    ASSERT_TRUE(MakePhoto(3000, 2000).save(QString::fromStdString(first), "JPEG", 90));
    for (int i = 1; i < 200; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "photo%03d.jpg", i);
      fs::copy_file(first, folder + name);
    }
    std::ofstream(folder + "broken.jpg") << "this is no JPEG at all, only text with the name of one";
    std::ofstream(folder + "empty.jpg");
    ASSERT_EQ(mkfifo((folder + "pipe.jpg").c_str(), 0600), 0);
    QImage busy(512, 512, QImage::Format_RGB32);
    for (int y = 0; y < 512; ++y)
      for (int x = 0; x < 512; ++x) busy.setPixel(x, y, qRgb((x * 37 + y * 11) & 255, (x * y) & 255, (x ^ y) & 255));
    const QByteArray huge = JpegDeclaring(busy, 16000, 16000);
    ASSERT_GT(huge.size(), 64 * 1024);
    std::ofstream(folder + "huge.jpg", std::ios::binary).write(huge.constData(), huge.size());
    Journey::SetUp();
  }

  QTreeWidget* Tree() { return qobject_cast<QTreeWidget*>(Find("treeviewDrive")); }
  QListWidget* Thumbnails() { return qobject_cast<QListWidget*>(Find("listviewIcon")); }
  // The tree's node with `text` below `parent` (the top level when null).
  QTreeWidgetItem* Node(QTreeWidgetItem* parent, const QString& text) {
    QTreeWidget* tree = Tree();
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
      QTreeWidgetItem* node = parent ? parent->child(i) : tree->topLevelItem(i);
      if (node->text(0) == text) return node;
    }
    return nullptr;
  }
  QPoint At(QTreeWidgetItem* node) { return Tree()->visualItemRect(node).center(); }
  std::set<QString> Captions() {
    std::set<QString> captions;
    QListWidget* list = Thumbnails();
    for (int i = 0; list && i < list->count(); ++i) captions.insert(list->item(i)->text());
    return captions;
  }

  JourneyHome home;
  std::string folder;
};

TEST_F(BrowserJourney, AFolderOfPhotosBrowsesWithinItsMemoryAndOpensTheClickedOne) {
  ClickWidget("toolbutBrowser");
  QTreeWidget* tree = Tree();
  ASSERT_NE(tree, nullptr);
  QTreeWidgetItem* pictures = Node(nullptr, "Pictures");
  ASSERT_NE(pictures, nullptr);
  // A click selects the folder, the right arrow key opens it.
  Click(tree->viewport(), At(pictures));
  if (!pictures->isExpanded()) Key(Qt::Key_Right);
  ASSERT_TRUE(WaitFor([&] { return pictures->isExpanded() && Node(pictures, "journey") != nullptr; }))
      << "Pictures did not open";
  Settle(100);
  QTreeWidgetItem* journey = Node(pictures, "journey");

  // The fill of 201 thumbnails: the peak resident memory of the whole program stays under 500 MB.
  { std::ofstream("/proc/self/clear_refs") << "5"; }
  Click(tree->viewport(), At(journey));
  ASSERT_TRUE(WaitFor([&] { return Captions().size() == 201; }, 120000)) << Captions().size() << " thumbnails";
  Settle(200);
  SaveShot("folder");
  const int64_t peak = StatusBytes("VmHWM");
  EXPECT_GT(peak, 0);
  EXPECT_LT(peak, int64_t(500) << 20);
  const std::set<QString> captions = Captions();
  EXPECT_EQ(captions.count("huge.jpg"), 1u);  // its thumbnail shows
  for (const char* left : {"broken.jpg", "empty.jpg", "pipe.jpg"}) EXPECT_EQ(captions.count(left), 0u) << left;
  EXPECT_EQ(Captions().size(), 201u);

  // Esc during a new fill (another folder, then this one again) stops it with what was made so far.
  Click(tree->viewport(), At(pictures));
  Click(tree->viewport(), At(journey));
  Key(Qt::Key_Escape);
  const size_t stopped = Captions().size();
  Settle(800);
  EXPECT_LT(stopped, 201u);
  EXPECT_EQ(Captions().size(), stopped);

  // The folder chosen again fills whole; a click on a thumbnail opens its photo.
  Click(tree->viewport(), At(pictures));
  Click(tree->viewport(), At(journey));
  ASSERT_TRUE(WaitFor([&] { return Captions().size() == 201; }, 120000)) << Captions().size() << " thumbnails";
  QListWidget* list = Thumbnails();
  ASSERT_GT(list->count(), 0);
  QListWidgetItem* item = list->item(0);
  const QString name = item->text();
  Click(list->viewport(), list->visualItemRect(item).center());
  EXPECT_TRUE(WaitFor([&] { return Title().contains(name); }, 10000)) << Title().toStdString();
  SaveShot("opened");
}

}  // namespace
}  // namespace tvx::journey

namespace tvx::journey {
namespace {

class AlbumJourney : public Journey {
 protected:
  // The album workspace and a new album from its dialog, answered by a click on its OK picture as
  // soon as it shows; waits until the spread is on the canvas.
  void NewAlbum() {
    const QImage before = GrabCanvas();
    bool confirmed = false;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* dialog = FindVisible("frmAlbumNew");
      if (!dialog || confirmed) return;
      confirmed = true;
      poll.stop();
      SaveShot("new-album");
      Click(dialog->findChild<QWidget*>("shapeOk"));
    });
    poll.start();
    ClickWidget("toolbutPhotoAlbum");
    if (!confirmed) ClickMenu("mnuPA_File", "mnuPAFile_New");
    ASSERT_TRUE(WaitFor([&] { return confirmed && FindVisible("frmAlbumNew") == nullptr; }, 10000));
    ASSERT_TRUE(WaitFor([&] { return CountDiffering(before, GrabCanvas(), before.rect(), 8) > 1000; }, 10000))
        << "no album page on the canvas";
    Settle(100);
  }
  // Whether the canvas at `at` shows something other than `page` there.
  bool Covered(const QImage& page, QPoint at) {
    const QImage now = GrabCanvas();
    return CountDiffering(page, now, QRect(at - QPoint(3, 3), QSize(7, 7)), 24) > 40;
  }
};

// A new album from the album workspace's dialog is drawn on the canvas; File > Close takes it off
// again, leaving the empty canvas.
TEST_F(AlbumJourney, ANewAlbumIsDrawnAndCloseLeavesTheEmptyCanvas) {
  const QRgb emptyColour = GrabCanvas().pixel(0, 0);
  NewAlbum();
  if (HasFatalFailure()) return;
  SaveShot("album");
  // Every line of the File and Pages menus, as they open, has its text.
  for (const char* name : {"mnuPA_File", "mnuPA_Pages"}) {
    QMenu* menu = OpenMenu(name);
    if (!menu) continue;
    SaveShot(std::string(name) + "-menu");
    for (QAction* item : menu->actions())
      if (item->isVisible() && !item->isSeparator())
        EXPECT_FALSE(item->text().isEmpty()) << item->objectName().toStdString();
    CloseMenus();
  }
  EXPECT_TRUE(MenuItemEnabled("mnuPA_File", "mnuPAFile_Close"));
  ASSERT_TRUE(ClickMenu("mnuPA_File", "mnuPAFile_Close"));
  Settle(100);
  SaveShot("closed");
  const QImage closed = GrabCanvas();
  int other = 0;
  for (int y = 0; y < closed.height(); ++y)
    for (int x = 0; x < closed.width(); ++x) other += closed.pixel(x, y) != emptyColour;
  EXPECT_EQ(other, 0) << "pixels of the closed album still drawn";
  EXPECT_FALSE(MenuItemEnabled("mnuPA_File", "mnuPAFile_Close"));
}

// An album with an object moved aside is saved, closed (the canvas empties) and opened again: the
// object is back where it was, in its colour.
TEST_F(AlbumJourney, SavedClosedAndReopenedTheObjectIsBack) {
  NewAlbum();
  if (HasFatalFailure()) return;
  const QImage page = GrabCanvas();
  ASSERT_TRUE(ClickMenu("mnuPA_Object", "mnuPAObject_Add"));
  Settle(100);
  const QRect first = DifferingBox(page, GrabCanvas(), page.rect(), 24);
  ASSERT_GT(first.width(), 20);
  const QPoint start = first.center(), moved = start + QPoint(first.width() + 40, first.height() / 3);
  Drag(Canvas(), start, moved);
  Settle(100);
  ASSERT_TRUE(Covered(page, moved));
  const QRgb colour = GrabCanvas().pixel(moved);
  const std::string album = scratch.Path() + "holiday.tmva";
  files.push_back(album);
  ASSERT_TRUE(ClickMenu("mnuPA_File", "mnuPAFile_SaveAs"));
  ASSERT_TRUE(WaitFor([&] { return fs::exists(album); }, 10000)) << album;
  ASSERT_TRUE(ClickMenu("mnuPA_File", "mnuPAFile_Close"));
  Settle(100);
  const QImage closed = GrabCanvas();
  QImage empty(closed.size(), closed.format());
  empty.fill(closed.pixel(0, 0));
  EXPECT_EQ(CountDiffering(empty, closed, closed.rect()), 0) << "the closed album is still drawn";
  files.push_back(album);
  ASSERT_TRUE(ClickMenu("mnuPA_File", "mnuPAFile_Open"));
  ASSERT_TRUE(WaitFor([&] { return Covered(page, moved); }, 10000)) << "the object did not come back";
  Settle(100);
  SaveShot("reopened");
  const QRgb back = GrabCanvas().pixel(moved);
  EXPECT_NEAR(qRed(back), qRed(colour), 2);
  EXPECT_NEAR(qGreen(back), qGreen(colour), 2);
  EXPECT_NEAR(qBlue(back), qBlue(colour), 2);
  EXPECT_FALSE(Covered(page, start));
}

// The current spread rendered to a JPEG and the album to a PDF, each through its file dialog; the
// JPEG decodes at the spread's proportions and poppler reads the PDF's pages.
TEST_F(AlbumJourney, TheCurrentSpreadToJpegAndTheAlbumToPdf) {
  NewAlbum();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(ClickMenu("mnuPA_Object", "mnuPAObject_Add"));
  // Over the spread's left half the hint line says why what lies there will not be exported.
  Move(Canvas(), QPoint(Canvas()->width() / 4, Canvas()->height() / 2));
  Settle(50);
  auto* hint = qobject_cast<QLabel*>(Find("lblCommento"));
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->text().contains("inside of the cover")) << hint->text().toStdString();
  Move(Canvas(), QPoint(Canvas()->width() * 3 / 4, Canvas()->height() / 2));
  Settle(50);
  EXPECT_FALSE(hint->text().contains("inside of the cover")) << hint->text().toStdString();
  const std::string jpeg = scratch.Path() + "spread.jpg", pdf = scratch.Path() + "album.pdf";
  files.push_back(jpeg);
  ASSERT_TRUE(ClickMenu("mnuPA_File", "mnuPAFile_RenderCurrentPage"));
  ASSERT_TRUE(WaitFor([&] { return fs::exists(jpeg) && fs::file_size(jpeg) > 0; }, 60000)) << jpeg;
  const QImage spread(QString::fromStdString(jpeg));
  ASSERT_FALSE(spread.isNull());
  EXPECT_GT(spread.width(), spread.height());  // a spread of two pages
  // The first spread's left half is the inside of the cover: the final render paints it white, so
  // the object placed there is not in the file.
  int dark = 0;
  for (int y = 0; y < spread.height(); y += 4)
    for (int x = 0; x < spread.width() / 2 - 4; x += 4) dark += qGray(spread.pixel(x, y)) < 240;
  EXPECT_EQ(dark, 0);
  files.push_back(pdf);
  ASSERT_TRUE(ClickMenu("mnuPA_File", "mnuPAFile_RenderPDF"));
  ASSERT_TRUE(WaitFor([&] { return fs::exists(pdf) && fs::file_size(pdf) > 0; }, 120000)) << pdf;
  Settle(200);
  const std::string info = scratch.Path() + "pdfinfo.txt";
  ASSERT_EQ(std::system(("pdfinfo '" + pdf + "' > '" + info + "'").c_str()), 0);
  std::ifstream in(info);
  std::string line, pages, size;
  while (std::getline(in, line)) {
    if (line.rfind("Pages:", 0) == 0) pages = line;
    if (line.rfind("Page size:", 0) == 0) size = line;
  }
  // Ten spreads (the new album's page count; the cover is not one of them), each at the spread's
  // size at the album's 100 dpi.
  EXPECT_EQ(pages.substr(pages.find_last_of(' ') + 1), "10") << pages;
  double w = 0, h = 0;
  ASSERT_EQ(std::sscanf(size.c_str(), "Page size: %lf x %lf", &w, &h), 2) << size;
  EXPECT_NEAR(w, spread.width() * 72.0 / 100.0, 0.5) << size;
  EXPECT_NEAR(h, spread.height() * 72.0 / 100.0, 0.5) << size;
}

// Two objects: the first dragged aside by its middle, the second added where new objects go. A click
// on the first selects it, so Delete takes the first away; Undo brings it back.
TEST_F(AlbumJourney, AClickSelectsAnotherObjectThatTheMenusThenAct) {
  NewAlbum();
  if (HasFatalFailure()) return;
  const QImage page = GrabCanvas();
  ASSERT_TRUE(ClickMenu("mnuPA_Object", "mnuPAObject_Add"));
  Settle(100);
  const QRect first = DifferingBox(page, GrabCanvas(), page.rect(), 24);
  ASSERT_GT(first.width(), 20);
  const QPoint start = first.center(), moved = start + QPoint(first.width() + 40, 0);
  ASSERT_TRUE(Canvas()->rect().contains(moved));
  Drag(Canvas(), start, moved);
  Settle(100);
  SaveShot("first-moved");
  EXPECT_TRUE(Covered(page, moved));
  EXPECT_FALSE(Covered(page, start));
  ASSERT_TRUE(ClickMenu("mnuPA_Object", "mnuPAObject_Add"));
  Settle(100);
  EXPECT_TRUE(Covered(page, start));  // the second object, selected
  Click(Canvas(), moved);             // the first one
  Settle(100);
  ASSERT_TRUE(ClickMenu("mnuPA_Object", "mnuPAObject_Delete"));
  Settle(100);
  SaveShot("first-deleted");
  EXPECT_FALSE(Covered(page, moved)) << "the click did not select the first object";
  EXPECT_TRUE(Covered(page, start));
  ASSERT_TRUE(ClickMenu("mnuPA_Modify", "mnuPAModify_Undo"));
  Settle(100);
  EXPECT_TRUE(Covered(page, moved));
  EXPECT_TRUE(Covered(page, start));
}

}  // namespace
}  // namespace tvx::journey

namespace tvx::journey {
namespace {

// A network client and a browser opener that only count what they are asked.
struct s_OutwardCounts {
  int requests = 0, opened = 0;
};
s_OutwardCounts gOutward;

class CountingClient : public INetClient {
 public:
  void Get(const QUrl&, qint64, std::function<void(const Result&)> done) override {
    ++gOutward.requests;
    done(Result{});
  }
  bool Head(const QUrl&) override {
    ++gOutward.requests;
    return false;
  }
};

class CountingOpener : public IUrlOpener {
 public:
  bool Open(const QUrl&) override {
    ++gOutward.opened;
    return false;
  }
};

// The program as it starts with its shipped settings (no server), its start windows made as the
// program makes them.
class OutwardJourney : public Journey {
 protected:
  void SetUp() override {
    gOutward = {};
    TfrmMain::netClientFactory = [](int) { return std::unique_ptr<INetClient>(new CountingClient); };
    TfrmMain::urlOpenerFactory = [] { return std::unique_ptr<IUrlOpener>(new CountingOpener); };
    Journey::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    window->CreateUpdateWindow();
    window->CreateStartWindows();
  }
  void TearDown() override {
    Journey::TearDown();
    TfrmMain::netClientFactory = nullptr;
    TfrmMain::urlOpenerFactory = nullptr;
  }
  // The menu item opens the window named `form`; Esc closes it again. True when it showed and went.
  bool OpensAndCloses(const QString& menu, const QString& item, const QString& form) {
    bool shown = false;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* open = FindVisible(form);
      if (!open || shown) return;
      shown = true;
      SaveShot(form.toStdString());
      QTest::keyClick(open->windowHandle(), Qt::Key_Escape);
    });
    poll.start();
    ClickMenu(menu, item);
    const bool gone = WaitFor([&] { return shown && FindVisible(form) == nullptr; }, 5000);
    poll.stop();
    EXPECT_TRUE(shown) << form.toStdString() << " did not show";
    EXPECT_TRUE(gone) << form.toStdString() << " did not close";
    return shown && gone;
  }
};

TEST_F(OutwardJourney, TheOutwardWindowsOpenAndCloseOfflineWithoutConnecting) {
  OpensAndCloses("mnuFile", "mnuFileWizard", "frmWizard");
  OpensAndCloses("mnuHelp", "mnuHelp_Info", "frmInfo");
  OpensAndCloses("mnuHelp", "mnuHelp_LearningCenter", "frmLearning");
  OpensAndCloses("mnuHelp", "mnuHelp_UpdateCentral", "frmUpdate");
  // The news need the server: offline the panel stays away.
  ClickMenu("mnuHelp", "mnuHelp_InternetNews");
  Settle(100);
  EXPECT_EQ(FindVisible("panelInternetNews"), nullptr);
  SaveShot("after");
  EXPECT_EQ(gOutward.requests, 0);
  EXPECT_EQ(gOutward.opened, 0);
}

}  // namespace
}  // namespace tvx::journey
