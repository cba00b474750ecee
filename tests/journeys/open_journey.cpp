// Opening a photo: File > Open, the photo's name in the title, the photo on the canvas.
#include <QWidget>

#include "journeys/journey.h"

namespace tvx::journey {
namespace {

TEST_F(Journey, OpenPhotoShowsItOnTheCanvas) {
  const QImage empty = GrabCanvas();
  EXPECT_FALSE(MenuItemEnabled("mnuFile", "mnuFileSave"));
  const std::string photo = WritePhoto("field.jpg", 3000, 2000);
  OpenPhoto(photo);
  SaveShot("opened");
  EXPECT_TRUE(MenuItemEnabled("mnuFile", "mnuFileSave"));
  // The canvas shows the photo whole (fitted), in its colours: blue sky above, green fields below.
  const QImage seen = GrabCanvas();
  const QRect shown = PhotoRect(seen);
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_NEAR(double(shown.width()) / shown.height(), 1.5, 0.02);
  const QRgb sky = seen.pixel(shown.left() + shown.width() / 10, shown.top() + shown.height() / 20);
  EXPECT_GT(qBlue(sky), qRed(sky) + 60);
  const QRgb field = seen.pixel(shown.center().x(), shown.top() + shown.height() * 9 / 10);
  EXPECT_GT(qGreen(field), qBlue(field) + 30);
  EXPECT_GT(CountDiffering(empty, seen, seen.rect(), 8), shown.width() * shown.height() / 2);
}

}  // namespace
}  // namespace tvx::journey
