// On a real display (run by the screenshot smoke test under a virtual X server): a filter chosen
// from the Filters menu opens its options panel, a slider change previews on the canvas, Apply
// changes the photo and undo brings it back, each seen on the screen.
#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QScreen>
#include <QTest>

#include "app/app_fixture.h"
#include "app/canvas_view.h"
#include "app/frames.h"
#include "controls/my_button.h"
#include "controls/my_group_box.h"
#include "controls/my_track_bar_mac.h"
#include "engine/command_manager.h"
#include "engine/tavrix_ozm.h"

namespace tvx::test {
namespace {

QAction* FilterItem(QMenu* menu, int captionId) {
  for (QAction* item : menu->actions()) {
    if (item->menu()) {
      if (QAction* found = FilterItem(item->menu(), captionId)) return found;
    } else if (GetTag(item) == captionId) {
      return item;
    }
  }
  return nullptr;
}

TEST_F(MainWindowTest, ScreenshotFilterPanelPreviewApplyAndUndo) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a display (run by app_smoke_screenshot)";
  if (!gEngine->GetCommandManager()->GetCommand(14)) GTEST_SKIP() << "the engine renders no view on this build";
  QImage photo(800, 600, QImage::Format_RGB32);
  photo.fill(qRgb(96, 96, 96));
  const std::string path = folder.Path() + "grey.png";
  ASSERT_TRUE(photo.save(QString::fromStdString(path), "PNG"));
  window->show();
  window->timerTimerTimer();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  files = {path};
  window->mnuFileLoadClick(nullptr);
  ASSERT_EQ(window->GetDocumentName(), path);

  // The middle of the photo on the screen.
  auto seen = [this] {
    QTest::qWait(200);
    const QImage screen = window->screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    const s_ViewRect& shown = window->GetViewRect();
    const QPoint centre = window->imgMain->mapToGlobal(QPoint(-shown.x0 + shown.w / 2, -shown.y0 + shown.h / 2));
    const qreal ratio = screen.devicePixelRatio();
    return qRed(screen.pixel(static_cast<int>(centre.x() * ratio), static_cast<int>(centre.y() * ratio)));
  };
  const int before = seen();
  EXPECT_NEAR(before, 96, 8);

  QAction* item = FilterItem(window->mnuFilter, 177);  // brightness and contrast
  ASSERT_NE(item, nullptr);
  item->trigger();
  TframeMainRight* frame = window->frameMainRight;
  ASSERT_TRUE(frame->gbFiltriOptions->isVisible());
  TMyTrackBarMac* brightness = frame->tbOpzione[0];
  brightness->SetPosition(brightness->Max());
  brightness->OnChange(brightness);
  const int previewed = seen();
  EXPECT_GT(previewed, before + 20);

  QTest::mouseClick(frame->butFilterAll, Qt::LeftButton);
  const int applied = seen();
  EXPECT_NEAR(applied, previewed, 8);
  window->ExecuteCommand(35);  // undo
  window->RefreshView(1, 0, 0);
  EXPECT_NEAR(seen(), before, 8);
}

// The filter preview on the canvas survives a resize of the window: the canvas is laid out again
// for its new size and shows the preview, not the plain photo.
TEST_F(MainWindowTest, FilterPreviewStaysThroughAWindowResize) {
  if (!gEngine->GetCommandManager()->GetCommand(14)) GTEST_SKIP() << "the engine renders no view on this build";
  QImage photo(400, 300, QImage::Format_RGB32);
  photo.fill(qRgb(96, 96, 96));
  const std::string path = folder.Path() + "grey.png";
  ASSERT_TRUE(photo.save(QString::fromStdString(path), "PNG"));
  window->resize(1280, 800);
  window->show();
  window->timerTimerTimer();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  files = {path};
  window->mnuFileLoadClick(nullptr);
  auto centre = [this] {
    QTest::qWait(100);
    const QImage canvas = window->imgMain->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const s_ViewRect& shown = window->GetViewRect();
    return qRed(canvas.pixel(-shown.x0 + shown.w / 2, -shown.y0 + shown.h / 2));
  };
  ASSERT_NEAR(centre(), 96, 8);
  QAction* item = FilterItem(window->mnuFilter, 177);  // brightness and contrast
  ASSERT_NE(item, nullptr);
  item->trigger();
  TMyTrackBarMac* brightness = window->frameMainRight->tbOpzione[0];
  brightness->SetPosition(brightness->Max());
  brightness->OnChange(brightness);
  const int previewed = centre();
  ASSERT_GT(previewed, 96 + 20);
  for (const QSize size : {QSize(1100, 700), QSize(1300, 850)}) {
    window->resize(size);
    QTest::qWait(200);
    EXPECT_NEAR(centre(), previewed, 8) << size.width();
  }
}

}  // namespace
}  // namespace tvx::test
