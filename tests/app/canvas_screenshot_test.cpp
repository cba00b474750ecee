// On a real display (run by app_smoke_screenshot under a virtual X server): a photo opened through
// File > Open, a brush stroke painted with the mouse, a crop rectangle dragged and its handles
// moved, then the stroke undone; the screen shows each step.
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

#include "app/app_fixture.h"
#include "app/canvas_view.h"
#include "app/handle_manager.h"
#include "engine/tavrix_ozm.h"

namespace tvx::test {
namespace {

TEST_F(MainWindowTest, ScreenshotCanvasPaintCropAndUndo) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a display (run by app_smoke_screenshot)";
  QImage photo(600, 400, QImage::Format_RGB32);
  photo.fill(0xFFFFFFFF);
  const std::string path = folder.Path() + "white.png";
  ASSERT_TRUE(photo.save(QString::fromStdString(path), "PNG"));
  window->show();
  window->timerTimerTimer();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  files = {path};
  window->mnuFileLoadClick(nullptr);
  ASSERT_EQ(window->GetDocumentName(), path);
  window->mnuZoom100Click();
  QTest::qWait(200);

  // A red stroke along a row of the photo.
  uint8_t red[4] = {0, 0, 255, 255};
  window->ExecuteCommand(167, red);
  window->SetToolMode(111, 0);
  const QPoint origin(-window->GetViewRect().x0, -window->GetViewRect().y0);  // image (0, 0) on the canvas
  const QPoint from = origin + QPoint(100, 200), to = origin + QPoint(300, 200);
  DragAlongRow(window.get(), from, to);
  const QPoint middle = origin + QPoint(200, 200);
  EXPECT_GT(qRed(SeenOnScreen(window.get(), middle)), 200);
  EXPECT_LT(qGreen(SeenOnScreen(window.get(), middle)), 60);

  // A crop rectangle dragged out, then handed to its handles; the right edge's handle drags it wider.
  window->SetToolMode(3, 0);
  const QPoint a = origin + QPoint(50, 50), b = origin + QPoint(250, 150);
  QTest::mousePress(window->imgMain, Qt::LeftButton, Qt::NoModifier, a);
  QMouseEvent drag(QEvent::MouseMove, QPointF(b), window->imgMain->mapToGlobal(QPointF(b)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window->imgMain, &drag);
  QTest::mouseRelease(window->imgMain, Qt::LeftButton, Qt::NoModifier, b);
  EXPECT_EQ(window->GetToolMode(), 703);
  EXPECT_EQ(window->tools.crop, (s_HandleRect{50, 50, 250, 150, 0, 0}));
  window->RefreshView(0, 0, 0);
  QTest::qWait(200);
  const QPoint edge = origin + QPoint(250, 100);
  QTest::mousePress(window->imgMain, Qt::LeftButton, Qt::NoModifier, edge);
  const QPoint wider = edge + QPoint(100, 0);
  QMouseEvent pull(QEvent::MouseMove, QPointF(wider), window->imgMain->mapToGlobal(QPointF(wider)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window->imgMain, &pull);
  QTest::mouseRelease(window->imgMain, Qt::LeftButton, Qt::NoModifier, wider);
  EXPECT_EQ(window->tools.crop, (s_HandleRect{50, 50, 350, 150, 300, 100}));
  QTest::qWait(200);
  // The handles' grey XOR outline shows over the white photo.
  const QRgb outline = SeenOnScreen(window.get(), origin + QPoint(150, 50));
  EXPECT_LT(qRed(outline), 160) << std::hex << outline;

  // Undo takes the stroke away.
  window->SetToolMode(0, 0);
  window->mnuModifyUndoClick();
  QTest::qWait(200);
  EXPECT_GT(qGreen(SeenOnScreen(window.get(), middle)), 200);
}

}  // namespace
}  // namespace tvx::test
