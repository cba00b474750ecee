// The batch workspace: a folder of ten photos in the user's Pictures folder, each conversion and
// change run once into a second folder, the report read and closed, and a run stopped by Esc.
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/dialogs.h"
#include "journeys/journey.h"

namespace tvx::journey {
namespace {

namespace fs = std::filesystem;

// The system's Pictures folder is the scratch folder's "pictures" (the XDG user folders' file says so).
class BatchJourney : public Journey {
 protected:
  void SetUp() override {
    pictures = scratch.Path() + "pictures/";
    fs::create_directories(pictures + "in");
    fs::create_directories(pictures + "out");
    const QImage photo = MakePhoto(64, 48);
    for (int i = 0; i < 10; ++i)
      ASSERT_TRUE(photo.save(QString::fromStdString(pictures + "in/p" + std::to_string(i) + ".jpg"), "JPEG", 95));
    fs::create_directories(scratch.Path() + "config");
    std::ofstream(scratch.Path() + "config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"" << pictures << "\"\n";
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldConfig_ = old, hadConfig_ = true;
    setenv("XDG_CONFIG_HOME", (scratch.Path() + "config").c_str(), 1);
    windowSize = QSize(1600, 1000);
    Journey::SetUp();
  }
  void TearDown() override {
    Journey::TearDown();
    if (hadConfig_) setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
  }

  // Clicks the tree's nodes along `path` (captions), each one opening the next.
  void ClickNodes(QTreeWidget* tree, const QStringList& path) {
    QTreeWidgetItem* node = nullptr;
    for (const QString& caption : path) {
      QTreeWidgetItem* next = nullptr;
      const int count = node ? node->childCount() : tree->topLevelItemCount();
      for (int i = 0; i < count && !next; ++i) {
        QTreeWidgetItem* child = node ? node->child(i) : tree->topLevelItem(i);
        if (child->text(0) == caption) next = child;
      }
      ASSERT_NE(next, nullptr) << "the tree shows no " << caption.toStdString();
      for (int i = 0; i < 50 && !tree->viewport()->rect().contains(tree->visualItemRect(next)); ++i)
        Wheel(tree->viewport(), {}, tree->visualItemRect(next).top() < 0 ? 1 : -1);
      const QRect row = tree->visualItemRect(next);
      Click(tree->viewport(), QPoint(row.left() + 20, row.center().y()));
      ASSERT_TRUE(WaitFor([&] { return tree->currentItem() == next; }));
      node = next;
    }
  }

  void ChooseEntry(int tab, const QString& entry) {
    auto* pages = qobject_cast<QTabWidget*>(Find("pageBatch"));
    ASSERT_NE(pages, nullptr);
    Click(pages->tabBar(), pages->tabBar()->tabRect(tab).center());
    ClickWidget(entry);
  }

  // Execute; the report window is read and closed by Esc. With `stopAt`, Esc is pressed when the
  // progress bar reaches it.
  QString Run(int stopAt = -1) {
    QString report;
    QTimer watch;
    bool stopped = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      QWidget* bar = FindVisible("pbMain");
      if (stopAt >= 0 && !stopped && bar && bar->property("Position").toInt() >= stopAt) {
        stopped = true;
        Key(Qt::Key_Escape);
      }
      if (frmReport && frmReport->isVisible() && frmReport->windowHandle()->isExposed() && report.isEmpty()) {
        report = frmReport->memoReport->toPlainText();
        SaveShot("report");
        // A click into the report gives it the keyboard; Esc closes it.
        Click(frmReport->memoReport->viewport(), QPoint(40, 40));
        Key(Qt::Key_Escape);
      }
    });
    watch.start(0);
    ClickWidget("butBatchExecute");
    EXPECT_TRUE(WaitFor([] { return !frmReport || !frmReport->isVisible(); }));
    return report;
  }

  QImage Out(const std::string& name) { return QImage(QString::fromStdString(pictures + "out/" + name)); }

  std::string pictures;

 private:
  std::string oldConfig_;
  bool hadConfig_ = false;
};

// The mean colour of a band of rows of an image.
QRgb MeanOfRows(const QImage& image, int top, int bottom) {
  long r = 0, g = 0, b = 0, n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < image.width(); ++x, ++n) {
      const QRgb p = image.pixel(x, y);
      r += qRed(p), g += qGreen(p), b += qBlue(p);
    }
  return n ? qRgb(int(r / n), int(g / n), int(b / n)) : 0;
}

// Red pixels (the house) in the left half of the image.
int RedOnTheLeft(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width() / 2; ++x) count += qRed(image.pixel(x, y)) > qGreen(image.pixel(x, y)) + 80;
  return count;
}

TEST_F(BatchJourney, EveryCommandOnAFolder) {
  ClickWidget("toolbutBatch");
  auto* source = qobject_cast<QTreeWidget*>(Find("treeviewSorg"));
  auto* destination = qobject_cast<QTreeWidget*>(Find("treeviewDest"));
  ASSERT_TRUE(source && destination);
  ClickNodes(source, {"Pictures", "in"});
  ClickNodes(destination, {"Pictures", "out"});
  const QImage photo(QString::fromStdString(pictures + "in/p0.jpg"));

  // The report: a line per photo, then the end.
  const auto complete = [](const QString& report, const QString& wrote) {
    const QStringList lines = report.split('\n');
    EXPECT_EQ(lines.size(), 11) << report.toStdString();
    EXPECT_EQ(lines.value(0).toStdString(), "Load ( p0.jpg ) -> OK | Save ( " + wrote.toStdString() + " ) -> OK") << report.toStdString();
    EXPECT_EQ(lines.value(10).toStdString(), "Batch completed.");
  };
  const auto size = [this](const std::string& name) { return fs::file_size(pictures + "out/" + name); };

  ChooseEntry(0, "stBatchConvert_JPG");
  complete(Run(), "p0.jpg");
  EXPECT_EQ(Out("p9.jpg").size(), QSize(64, 48));
  const auto quality90 = size("p0.jpg");
  ChooseEntry(0, "stBatchConvert_JPGOptimize");
  complete(Run(), "p0.jpg");
  EXPECT_LT(size("p0.jpg"), quality90);
  ChooseEntry(0, "stBatchConvert_BMP");
  complete(Run(), "p0.bmp");
  EXPECT_EQ(Out("p9.bmp").size(), QSize(64, 48));

  // Flip: the fields come to the top; mirror: the house to the right.
  ChooseEntry(1, "stBatchModify_Flip");
  complete(Run(), "p0.jpg");
  EXPECT_GT(qGreen(MeanOfRows(Out("p0.jpg"), 0, 8)), qBlue(MeanOfRows(Out("p0.jpg"), 0, 8)));
  EXPECT_GT(qBlue(MeanOfRows(photo, 0, 8)), qGreen(MeanOfRows(photo, 0, 8)));
  ChooseEntry(1, "stBatchModify_Mirror");
  complete(Run(), "p0.jpg");
  EXPECT_GT(RedOnTheLeft(photo), 20);
  EXPECT_EQ(RedOnTheLeft(Out("p0.jpg")), 0);

  // Rotate by a right angle: the sides swap.
  ChooseEntry(1, "stBatchModify_Rotate");
  QWidget* width = Find("editBatchModify_Width");
  SaveShot("rotate");
  EXPECT_EQ(FindVisible("editBatchModify_Height"), nullptr);
  Click(width);
  Key(Qt::Key_A, Qt::ControlModifier);
  Type("90");
  complete(Run(), "p0.jpg");
  EXPECT_EQ(Out("p0.jpg").size(), QSize(48, 64));

  // Cut to half each way: the proportional box copies 50% into the height.
  ChooseEntry(1, "stBatchModify_Cut");
  SaveShot("cut");
  QWidget* height = Find("editBatchModify_Height");
  ASSERT_NE(height, nullptr);
  Click(width);
  Key(Qt::Key_A, Qt::ControlModifier);
  Type("50%");
  EXPECT_EQ(qobject_cast<QLineEdit*>(height)->text().toStdString(), "50%");
  complete(Run(), "p0.jpg");
  EXPECT_EQ(Out("p0.jpg").size(), QSize(32, 24));

  // Resize to 100 x 30 with the boxes independent.
  ChooseEntry(1, "stBatchModify_Scale");
  // On its square, where a person ticks a check box.
  ClickWidget("cbeditBatchModify_Proporzioni", QPoint(8, 10));
  Click(width);
  Key(Qt::Key_A, Qt::ControlModifier);
  Type("100");
  Click(height);
  Key(Qt::Key_A, Qt::ControlModifier);
  Type("30");
  EXPECT_EQ(qobject_cast<QLineEdit*>(width)->text().toStdString(), "100");
  complete(Run(), "p0.jpg");
  EXPECT_EQ(Out("p0.jpg").size(), QSize(100, 30));

  // Esc while the fourth photo is on its way: three are done, the report says the run was stopped.
  fs::remove_all(pictures + "out");
  fs::create_directories(pictures + "out");
  ChooseEntry(0, "stBatchConvert_BMP");
  const QStringList lines = Run(3).split('\n');
  EXPECT_EQ(lines.size(), 4) << lines.join('\n').toStdString();
  EXPECT_EQ(lines.value(lines.size() - 1).toStdString(), "Batch interrupted by the user.");
  EXPECT_TRUE(fs::exists(pictures + "out/p2.bmp"));
  EXPECT_FALSE(fs::exists(pictures + "out/p3.bmp"));
}

}  // namespace
}  // namespace tvx::journey
