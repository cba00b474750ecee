// Lessons of the Basics category, followed step by step in the real window: cropping and resizing,
// merging two pictures, converting a folder in the batch workspace.
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "journeys/lesson_pictures.h"

namespace tvx::journey {
namespace {

class BasicsLessons : public LessonPictures {
 protected:
  // The modify panel's buttons lie below the open brush panel: a small window hides them.
  BasicsLessons() { windowSize = QSize(1440, 900); }

  // Text typed into a visible edit box, replacing what it held.
  void TypeInto(const QString& name, const QString& text) {
    ClickWidget(name);
    Key(Qt::Key_End);
    for (int i = 0; i < 12; ++i) Key(Qt::Key_Backspace);
    Type(text);
    Settle(50);
  }
  // The photo's shape as the canvas shows it after View > Zoom to Fit.
  double FittedAspect() {
    EXPECT_TRUE(ClickMenu("mnuView", "mnuZoomFit"));
    Settle(200);
    const QRect shown = PhotoRect(GrabCanvas());
    return shown.isEmpty() ? 0.0 : double(shown.width()) / shown.height();
  }
  QWidget* RightFrame() { return Find("frameMainRight"); }

  // The folder trees start at the user's folders: a home of the journey's own, whose Pictures holds
  // three holiday photos.
  void BeforeStart() override {
    LessonPictures::BeforeStart();
    const char* value = std::getenv("HOME");
    savedHome_ = value ? std::optional<std::string>(value) : std::nullopt;
    setenv("HOME", home.Path().c_str(), 1);
    for (const char* folder : {"web", "small"}) std::filesystem::create_directories(home.Path() + "Pictures/" + folder);
    std::filesystem::create_directories(home.Path() + "Pictures/holiday");
    for (const char* name : {"beach.jpg", "hills.jpg", "town.jpg"})
      std::filesystem::copy_file(WritePhoto(name, 1200, 800), home.Path() + "Pictures/holiday/" + name);
  }
  void TearDown() override {
    LessonPictures::TearDown();
    if (savedHome_) setenv("HOME", savedHome_->c_str(), 1);
    else unsetenv("HOME");
  }
  // A folder below Pictures chosen in a folder tree: Pictures clicked and opened, then the folder clicked.
  void ChooseFolder(const QString& treeName, const QString& folder) {
    auto* tree = qobject_cast<QTreeWidget*>(Find(treeName));
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem* pictures = nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
      if (tree->topLevelItem(i)->text(0) == "Pictures") pictures = tree->topLevelItem(i);
    ASSERT_NE(pictures, nullptr) << "no Pictures in " << treeName.toStdString();
    Click(tree->viewport(), tree->visualItemRect(pictures).center());
    if (!pictures->isExpanded()) Key(Qt::Key_Right);
    QTreeWidgetItem* node = nullptr;
    ASSERT_TRUE(WaitFor([&] {
      for (int i = 0; i < pictures->childCount(); ++i)
        if (pictures->child(i)->text(0) == folder) node = pictures->child(i);
      return pictures->isExpanded() && node;
    })) << folder.toStdString() << " not under Pictures";
    Click(tree->viewport(), tree->visualItemRect(node).center());
    EXPECT_TRUE(WaitFor([&] { return tree->currentItem() == node; }));
  }
  // A batch tab and its entry clicked, Start clicked; the report that opens is read and closed by Esc.
  // A page of the batch workspace turned to by a click on its tab.
  void BatchTab(const QString& tab) {
    auto* pages = qobject_cast<QTabWidget*>(Find("pageBatch"));
    ASSERT_NE(pages, nullptr);
    const int index = pages->indexOf(pages->findChild<QWidget*>(tab));
    ASSERT_GE(index, 0) << tab.toStdString();
    Click(pages->tabBar(), pages->tabBar()->tabRect(index).center());
    EXPECT_TRUE(WaitFor([&] { return pages->currentIndex() == index; }));
  }
  QString RunBatch(const char* lesson, int step, const QString& tab, const QString& entry) {
    BatchTab(tab);
    ClickWidget(entry, QPoint(20, 8));
    Settle(100);
    LessonPicture(lesson, step, Find("panelBatch"));
    QString report;
    WhenModal([&](QWidget* dialog) {
      if (auto* memo = dialog->findChild<QPlainTextEdit*>()) report = memo->toPlainText();
      Key(Qt::Key_Escape);
      WaitFor([dialog] { return !dialog->isVisible(); });
    }, 60000);
    ClickWidget("butBatchExecute");
    Settle(100);
    return report;
  }

  tvx::test::TempFolder home{"lesson-home"};
  std::optional<std::string> savedHome_;
  // A panel of the right frame opened by a click on its caption.
  void OpenPanel(const QString& name) {
    QWidget* panel = Find(name);
    ASSERT_NE(panel, nullptr);
    Click(panel, QPoint(panel->width() / 2, 8));
    Settle(200);
  }
  // A second picture to merge: a yellow disc on purple, unlike anything in the fixture photo.
  std::string WriteSecondPicture() {
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(qRgb(120, 40, 160));
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x)
        if ((x - 200) * (x - 200) + (y - 150) * (y - 150) < 110 * 110) picture.setPixel(x, y, qRgb(250, 220, 40));
    const std::string path = scratch.Path() + "photos/second.png";
    EXPECT_TRUE(picture.save(QString::fromStdString(path)));
    return path;
  }
  // Pixels of the canvas that show the second picture's purple or yellow.
  int SecondPictureShown() {
    const QImage seen = GrabCanvas();
    int count = 0;
    for (int y = 0; y < seen.height(); y += 2)
      for (int x = 0; x < seen.width(); x += 2) {
        const QRgb p = seen.pixel(x, y);
        count += (qRed(p) > 90 && qBlue(p) > 120 && qGreen(p) < 80) || (qRed(p) > 230 && qGreen(p) > 190 && qBlue(p) < 90);
      }
    return count;
  }
};

}  // namespace

// Cropping and resizing: File > Open, Edit > Crop, a rectangle drawn and applied, Edit > Resize to
// half, File > Export Image; the exported file has the cropped photo's half size.
TEST_F(BasicsLessons, Lesson004) {
  const std::string photo = WritePhoto("lake.jpg", 1200, 800);
  MenuPicture("004", 1, "mnuFile", "mnuFileLoad");
  OpenPhoto(photo);
  EXPECT_NEAR(FittedAspect(), 1.5, 0.02);

  ASSERT_TRUE(ClickMenu("mnuModify", "mnuModifyCut"));
  ASSERT_TRUE(WaitFor([this] { return FindVisible("butModifyOk") != nullptr; }));
  LessonPicture("004", 2, Find("gbModify"));

  // The middle of the photo, half its width and height.
  const QRect shown = PhotoRect(GrabCanvas());
  const QPoint from = shown.topLeft() + QPoint(shown.width() / 4, shown.height() / 4);
  const QPoint to = shown.topLeft() + QPoint(shown.width() * 3 / 4, shown.height() * 3 / 4);
  Drag(Canvas(), from, to);
  Settle(100);
  LessonPicture("004", 3, Canvas());
  ClickWidget("butModifyOk");
  Settle(300);
  EXPECT_NEAR(FittedAspect(), 1.5, 0.05);
  LessonPicture("004", 4, Canvas());

  ASSERT_TRUE(ClickMenu("mnuModify", "mnuModifyResize"));
  ASSERT_TRUE(WaitFor([this] { return FindVisible("editRModifyNewWidth") != nullptr; }));
  // The box, not the empty end of its row.
  QWidget* keep = Find("cbProporzioni");
  Click(keep, QPoint(8, keep->height() / 2));
  TypeInto("editRModifyNewWidth", "50%");
  // The height follows the width.
  EXPECT_TRUE(WaitFor([this] { return qobject_cast<QLineEdit*>(Find("editRModifyNewHeight"))->text() == "50 %"; }));
  LessonPicture("004", 5, Find("gbModify"));
  ClickWidget("butModifyOk");
  Settle(300);

  const std::string exported = scratch.Path() + "photos/lake-small.jpg";
  MenuPicture("004", 6, "mnuFile", "mnuFileExportImage");
  files = {exported};
  ASSERT_TRUE(ClickMenu("mnuFile", "mnuFileExportImage"));
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(exported); }));
  const QSize size = QImageReader(QString::fromStdString(exported)).size();
  EXPECT_NEAR(size.width(), 300, 8);
  EXPECT_NEAR(size.height(), 200, 8);
}

// Merging two pictures: the Fusion workspace, its panel's Choose Image, the picture moved on the
// canvas, Apply.
TEST_F(BasicsLessons, Lesson003) {
  OpenPhoto(WritePhoto("lake.jpg", 1200, 800));
  const std::string second = WriteSecondPicture();
  ClickWidget("toolbutFusion");
  OpenPanel("gbFusionSimple");
  ASSERT_TRUE(WaitFor([this] { return FindVisible("butFusionSimpleSelect") != nullptr; }));
  LessonPicture("003", 1, RightFrame(), QRect(0, 0, RightFrame()->width(), 330));

  const QImage photo = GrabCanvas();
  EXPECT_EQ(SecondPictureShown(), 0);
  files = {second};
  ClickWidget("butFusionSimpleSelect");
  ASSERT_TRUE(WaitFor([this] { return SecondPictureShown() > 1000; })) << "the second picture is not on the canvas";
  Settle(100);
  LessonPicture("003", 2, Canvas());

  // Dragged by its middle a fifth of the photo to the right and down.
  const QRect placed = DifferingBox(photo, GrabCanvas(), photo.rect(), 40);
  const QRect shown = PhotoRect(photo);
  const QPoint by(shown.width() / 5, shown.height() / 5);
  Drag(Canvas(), placed.center(), placed.center() + by);
  Settle(200);
  const QRect moved = DifferingBox(photo, GrabCanvas(), photo.rect(), 40);
  EXPECT_NEAR(moved.center().x(), placed.center().x() + by.x(), 12);
  EXPECT_NEAR(moved.center().y(), placed.center().y() + by.y(), 12);
  LessonPicture("003", 3, Canvas());

  ClickWidget("butFusionSimpleApply");
  EXPECT_TRUE(WaitFor([this] { return Find("butFusionSimpleRepeat")->isEnabled(); }));
  Settle(200);
  // Merged into the photo where it was placed.
  EXPECT_GT(SecondPictureShown(), 1000);
  EXPECT_LE(CountDifferingOutside(photo, GrabCanvas(), moved.adjusted(-4, -4, 4, 4), 40), 50);
  LessonPicture("003", 4, Canvas());
}

// Converting a folder: the Batch workspace, the source and destination folders chosen in their trees,
// Convert to JPEG, Start; every photo is in the destination and the report names it.
TEST_F(BasicsLessons, Lesson041) {
  ClickWidget("toolbutBatch");
  ChooseFolder("treeviewSorg", "holiday");
  ChooseFolder("treeviewDest", "web");
  LessonPicture("041", 1, Find("splitterBatch"), QRect(0, 0, 400, 300));
  const QString report = RunBatch("041", 2, "tabConvert", "stBatchConvert_JPG");
  for (const char* name : {"beach.jpg", "hills.jpg", "town.jpg"}) {
    EXPECT_TRUE(std::filesystem::exists(home.Path() + "Pictures/web/" + name)) << name;
    EXPECT_TRUE(report.contains(name)) << report.toStdString();
  }
}

// Preparing a folder for the Web: the photos resized to half their sides into one folder, then that
// folder converted to light JPEG files.
TEST_F(BasicsLessons, Lesson042) {
  ClickWidget("toolbutBatch");
  ChooseFolder("treeviewSorg", "holiday");
  ChooseFolder("treeviewDest", "small");
  BatchTab("tabModifica");
  ClickWidget("stBatchModify_Scale", QPoint(20, 8));
  ASSERT_TRUE(WaitFor([this] { return FindVisible("editBatchModify_Width") != nullptr; }));
  ClickWidget("editBatchModify_Width");
  Key(Qt::Key_End);
  for (int i = 0; i < 6; ++i) Key(Qt::Key_Backspace);
  Type("50%");
  // Kept in proportion: the height takes the same share.
  EXPECT_TRUE(WaitFor([this] { return qobject_cast<QLineEdit*>(Find("editBatchModify_Height"))->text() == "50%"; }));
  Settle(100);
  RunBatch("042", 1, "tabModifica", "stBatchModify_Scale");
  const QSize small = QImageReader(QString::fromStdString(home.Path() + "Pictures/small/beach.jpg")).size();
  EXPECT_EQ(small, QSize(600, 400));

  ChooseFolder("treeviewSorg", "small");
  ChooseFolder("treeviewDest", "web");
  RunBatch("042", 2, "tabConvert", "stBatchConvert_JPGOptimize");
  for (const char* name : {"beach.jpg", "hills.jpg", "town.jpg"}) {
    const std::string web = home.Path() + "Pictures/web/" + name;
    EXPECT_EQ(QImageReader(QString::fromStdString(web)).size(), QSize(600, 400)) << name;
  }
}

}  // namespace tvx::journey
