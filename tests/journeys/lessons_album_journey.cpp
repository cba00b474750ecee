// The Photo Album category's lesson followed step by step in the real window: a new album, an object
// with a photo in it placed on the page, the album saved, the page rendered as JPEG, the album closed.
#include <QImage>
#include <QImageReader>
#include <QTimer>
#include <QWidget>
#include <filesystem>

#include "journeys/lesson_pictures.h"

namespace tvx::journey {
namespace {

namespace fs = std::filesystem;

class AlbumLessons : public LessonPictures {
 protected:
  AlbumLessons() { windowSize = QSize(1440, 900); }
};

}  // namespace

TEST_F(AlbumLessons, Lesson048) {
  const std::string photo = WritePhoto("lake.jpg", 1200, 800);
  const QImage empty = GrabCanvas();

  // 1-2: the album workspace asks for the new album's pages; OK draws its first spread.
  bool confirmed = false;
  QTimer poll;
  poll.setInterval(50);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* dialog = FindVisible("frmAlbumNew");
    if (!dialog || confirmed) return;
    confirmed = true;
    poll.stop();
    Settle(100);
    LessonPicture("048", 1, dialog);
    Click(dialog->findChild<QWidget*>("shapeOk"));
  });
  poll.start();
  ClickWidget("toolbutPhotoAlbum");
  if (!confirmed) ASSERT_TRUE(ClickMenu("mnuPA_File", "mnuPAFile_New"));
  ASSERT_TRUE(WaitFor([&] { return confirmed && FindVisible("frmAlbumNew") == nullptr; }, 10000));
  ASSERT_TRUE(WaitFor([&] { return CountDiffering(empty, GrabCanvas(), empty.rect(), 8) > 1000; }, 10000))
      << "no album page on the canvas";
  Settle(100);
  const QImage page = GrabCanvas();
  LessonPicture("048", 2, Canvas());

  // 3: Objects > Add Object puts a box on the page.
  MenuPicture("048", 3, "mnuPA_Object", "mnuPAObject_Add");
  ASSERT_TRUE(ClickMenu("mnuPA_Object", "mnuPAObject_Add"));
  Settle(100);
  const QRect added = DifferingBox(page, GrabCanvas(), page.rect(), 24);
  ASSERT_GT(added.width(), 20);

  // 4: Elements > Photo > Load Photo fills the box with the photo.
  const QImage boxed = GrabCanvas();
  MenuPicture("048", 4, "mnuPA_Element", "mnuPAElement_Photo/mnuPAElement_PhotoLoad");
  files = {photo};
  ASSERT_TRUE(ClickMenu("mnuPA_Element", "mnuPAElement_Photo/mnuPAElement_PhotoLoad"));
  ASSERT_TRUE(WaitFor([&] { return CountDiffering(boxed, GrabCanvas(), added, 24) > added.width() * added.height() / 4; }, 10000))
      << "the photo did not appear in the object";

  // 5: dragged by its middle to the right-hand page.
  const QPoint from = added.center(), to = QPoint(page.width() * 3 / 4, page.height() / 2);
  Drag(Canvas(), from, to);
  Settle(200);
  const QRect placed = DifferingBox(page, GrabCanvas(), page.rect(), 24);
  EXPECT_NEAR(placed.center().x(), to.x(), 12);
  LessonPicture("048", 5, Canvas());

  // 6: a page added at the end.
  MenuPicture("048", 6, "mnuPA_Pages", "mnuPAPages_Add");
  ASSERT_TRUE(ClickMenu("mnuPA_Pages", "mnuPAPages_Add"));
  Settle(100);

  // 7: saved under a name.
  const std::string album = scratch.Path() + "holiday.tmva";
  MenuPicture("048", 7, "mnuPA_File", "mnuPAFile_SaveAs");
  files = {album};
  ASSERT_TRUE(ClickMenu("mnuPA_File", "mnuPAFile_SaveAs"));
  ASSERT_TRUE(WaitFor([&] { return fs::exists(album); }, 10000)) << album;

  // 8: the current spread rendered as a JPEG, at the spread's proportions.
  const std::string jpeg = scratch.Path() + "spread.jpg";
  MenuPicture("048", 8, "mnuPA_File", "mnuPAFile_RenderCurrentPage");
  files = {jpeg};
  ASSERT_TRUE(ClickMenu("mnuPA_File", "mnuPAFile_RenderCurrentPage"));
  ASSERT_TRUE(WaitFor([&] { return fs::exists(jpeg) && fs::file_size(jpeg) > 0; }, 60000)) << jpeg;
  const QSize spread = QImageReader(QString::fromStdString(jpeg)).size();
  EXPECT_GT(spread.width(), spread.height());

  // 9: closed; the canvas is empty again.
  MenuPicture("048", 9, "mnuPA_File", "mnuPAFile_Close");
  ASSERT_TRUE(ClickMenu("mnuPA_File", "mnuPAFile_Close"));
  Settle(100);
  const QImage closed = GrabCanvas();
  QImage blank(closed.size(), closed.format());
  blank.fill(closed.pixel(0, 0));
  EXPECT_EQ(CountDiffering(blank, closed, closed.rect()), 0) << "the closed album is still drawn";
}

}  // namespace tvx::journey
