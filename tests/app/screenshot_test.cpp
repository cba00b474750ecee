// On a real display (the screenshot smoke test runs this under a virtual X server): a fixture photo
// opened through File > Open is shown fitted, and the screen shows its four coloured quarters.
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

#include "app/app_fixture.h"
#include "app/canvas_view.h"
#include "engine/command_manager.h"
#include "engine/tavrix_ozm.h"

namespace tvx::test {
namespace {

constexpr QRgb kQuarters[4] = {0xFFD03020, 0xFF20B040, 0xFF2040D0, 0xFFE0D020};

bool Near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= 40 && std::abs(qGreen(a) - qGreen(b)) <= 40 &&
         std::abs(qBlue(a) - qBlue(b)) <= 40;
}

TEST_F(MainWindowTest, ScreenshotShowsTheOpenedPhotoFitted) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a display (run by app_smoke_screenshot)";
  if (!gEngine->GetCommandManager()->GetCommand(14)) GTEST_SKIP() << "the engine renders no view on this build";
  QImage photo(1200, 900, QImage::Format_RGB32);
  for (int y = 0; y < photo.height(); ++y) {
    for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, kQuarters[(y >= 450) * 2 + (x >= 600)]);
  }
  const std::string path = folder.Path() + "quarters.png";
  ASSERT_TRUE(photo.save(QString::fromStdString(path), "PNG"));

  window->show();
  window->timerTimerTimer();  // through the splash
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  files = {path};
  window->mnuFileLoadClick(nullptr);
  ASSERT_EQ(window->GetDocumentName(), path);
  QTest::qWait(300);
  EXPECT_LT(window->GetZoom(), 1.0);

  const QImage screen = window->screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
  const s_ViewRect& shown = window->GetViewRect();  // the photo on the canvas, offset by the scroll
  const QPoint origin = window->imgMain->mapToGlobal(QPoint(-shown.x0, -shown.y0));
  const qreal ratio = screen.devicePixelRatio();
  for (int q = 0; q < 4; ++q) {
    const QPoint centre = origin + QPoint(shown.w * (1 + 2 * (q % 2)) / 4, shown.h * (1 + 2 * (q / 2)) / 4);
    const QRgb seen = screen.pixel(static_cast<int>(centre.x() * ratio), static_cast<int>(centre.y() * ratio));
    EXPECT_TRUE(Near(seen, kQuarters[q])) << "quarter " << q << ": " << std::hex << seen;
  }
}

}  // namespace
}  // namespace tvx::test
