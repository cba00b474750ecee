// On a real display (run by app_smoke_screenshot under a virtual X server): a photo opened through
// File > Open, a tip of the photo-brush panel clicked with the mouse, a stroke painted in the
// swatch's colour, a flip from the modify panel, then both undone; a frame of the frames panel
// laid over the photo, applied and undone; the screen shows each step.
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "app/app_fixture.h"
#include "app/canvas_view.h"
#include "app/filter_options.h"
#include "app/frames.h"
#include "controls/my_button.h"
#include "controls/my_group_box.h"
#include "engine/tavrix_ozm.h"
#include "panels/brush_panels.h"

namespace tvx::test {
namespace {

TEST_F(MainWindowTest, ScreenshotRetouchTipStrokeFlipAndUndo) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a display (run by app_smoke_screenshot)";
  QImage photo(600, 400, QImage::Format_RGB32);
  photo.fill(0xFFFFFFFF);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 600; ++x) photo.setPixel(x, y, 0xFF0000FF);  // a blue top band
  const std::string path = folder.Path() + "band.png";
  ASSERT_TRUE(photo.save(QString::fromStdString(path), "PNG"));
  window->show();
  window->timerTimerTimer();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  files = {path};
  window->mnuFileLoadClick(nullptr);
  ASSERT_EQ(window->GetDocumentName(), path);
  window->mnuZoom100Click();
  QTest::qWait(200);

  // A red swatch, then the first tip clicked with the mouse: the colour brush is on.
  TframeMainRight* right = window->frameMainRight;
  right->shapePhotoColor->SetBrushColor(0x0000FF);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), right->shapeBrushPhoto[0]->mapToGlobal(QPointF(4, 4)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(right->shapeBrushPhoto[0], &press);
  ASSERT_EQ(window->GetToolMode(), 111);

  const QPoint origin(-window->GetViewRect().x0, -window->GetViewRect().y0);
  const QPoint from = origin + QPoint(100, 300), to = origin + QPoint(300, 300);
  DragAlongRow(window.get(), from, to);
  const QPoint middle = origin + QPoint(200, 300);
  EXPECT_GT(qRed(SeenOnScreen(window.get(), middle)), 200);
  EXPECT_LT(qGreen(SeenOnScreen(window.get(), middle)), 60);

  // Flip from the modify panel: the blue band moves to the bottom.
  right->toolbutModify_Flip->click();
  QTest::qWait(200);
  EXPECT_GT(qBlue(SeenOnScreen(window.get(), origin + QPoint(300, 350))), 200);
  EXPECT_LT(qRed(SeenOnScreen(window.get(), origin + QPoint(300, 350))), 60);

  // Undo twice: the band is back on top and the stroke is gone.
  window->SetToolMode(0, 0);
  window->mnuModifyUndoClick();
  window->mnuModifyUndoClick();
  QTest::qWait(200);
  EXPECT_GT(qBlue(SeenOnScreen(window.get(), origin + QPoint(300, 50))), 200);
  EXPECT_GT(qGreen(SeenOnScreen(window.get(), middle)), 200);

  // A frame of the generated catalogue clicked with the mouse lies over the white bottom edge;
  // Apply merges it, undo takes it away again.
  const std::string built = QCoreApplication::applicationDirPath().toStdString() + "/resource/frames";
  std::filesystem::create_directories(folder.Path() + "resource");
  std::filesystem::copy(built, folder.Path() + "resource/frames", std::filesystem::copy_options::recursive);
  window->LoadFrameCatalogue();
  right->OpenClick(right->Panel("gbFrame"));
  QTest::qWait(100);
  ASSERT_TRUE(right->toolbutFrame[0]->isVisible());
  ASSERT_TRUE(right->toolbutFrame[0]->isEnabled());
  QTest::mouseClick(right->toolbutFrame[0], Qt::LeftButton);
  EXPECT_EQ(window->GetToolMode(), 705);
  QTest::qWait(200);
  const QPoint edge = origin + QPoint(300, 392);
  EXPECT_LT(qGreen(SeenOnScreen(window.get(), edge)), 220);
  EXPECT_GT(qRed(SeenOnScreen(window.get(), edge)), 120);
  right->butFrameApply->OnClick(right->butFrameApply);
  QTest::qWait(200);
  EXPECT_EQ(window->GetToolMode(), 0);
  EXPECT_LT(qGreen(SeenOnScreen(window.get(), edge)), 220);
  window->mnuModifyUndoClick();
  QTest::qWait(200);
  EXPECT_GT(qGreen(SeenOnScreen(window.get(), edge)), 240);
}

}  // namespace
}  // namespace tvx::test
