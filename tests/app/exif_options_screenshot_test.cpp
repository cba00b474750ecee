// On a real display (run by the screenshot smoke test under a virtual X server): a photo with camera
// data shown in the EXIF workspace, then Options > Preferences with the toolbar set to icons only and
// OK; the window and the dialog grabbed after each step.
#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <string>

#include "app/app_fixture.h"
#include "app/options_dialog.h"
#include "engine/options.h"
#include "engine/tavrix_ozm.h"
#include "support/exif_block.h"

namespace tvx::test {
namespace {

TEST_F(MainWindowTest, ScreenshotsOfTheExifWorkspaceAndPreferences) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a display (run by app_smoke_screenshot)";
  frmOptions = new TfrmOptions(window.get());
  window->resize(1400, 900);
  window->show();
  window->timerTimerTimer();  // through the splash
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  const std::string path = folder.Path() + "camera.jpg";
  fixtures::WriteFile(path, fixtures::CameraJpeg(true));
  ASSERT_EQ(gEngine->NewProjectFromFile(path.c_str(), nullptr), 1);
  window->EnableDocumentMenus(true);

  QTest::mouseClick(window->WorkspaceButton(wsExif), Qt::LeftButton);
  QTest::qWait(30);
  ASSERT_TRUE(window->panelExif->isVisible());
  EXPECT_EQ(window->valueEditor->item(2, 1)->text(), "Canon");
  QImage shot = window->grab().toImage();
  ASSERT_FALSE(shot.isNull());
  // The title row in its orange, the value cells in their grey.
  auto pixelOf = [&](int row, int column) {
    const QRect cell = window->valueEditor->visualItemRect(window->valueEditor->item(row, column));
    const QPoint at = window->valueEditor->viewport()->mapTo(window.get(), cell.bottomRight() - QPoint(3, 3));
    return shot.pixel(at * shot.devicePixelRatio());
  };
  EXPECT_EQ(pixelOf(0, 1), qRgb(0xFF, 0xBB, 0x44));
  EXPECT_EQ(pixelOf(5, 0), qRgb(0x32, 0x32, 0x32));
  EXPECT_EQ(pixelOf(20, 1), qRgb(0x48, 0x48, 0x48));

  QAction* preferences = window->MenuItem("mnuOptionsPreferences");
  ASSERT_NE(preferences, nullptr);
  QImage dialogShot;
  QTimer::singleShot(50, frmOptions, [&] {
    dialogShot = frmOptions->grab().toImage();
    frmOptions->cbToolbarMain->setCurrentIndex(1);
    QTest::mouseClick(frmOptions->butOk, Qt::LeftButton);
  });
  preferences->trigger();
  ASSERT_FALSE(dialogShot.isNull());
  EXPECT_EQ(dialogShot.size() / dialogShot.devicePixelRatio(), QSize(564, 347));
  // The form's own grey below the pages, left of the buttons.
  EXPECT_EQ(dialogShot.pixel(QPoint(10, 330) * dialogShot.devicePixelRatio()), qRgb(0xA0, 0xA0, 0xA4));
  EXPECT_EQ(gEngine->GetOptions()->toolbarStyle, 1);
  QTest::qWait(30);
  shot = window->grab().toImage();
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(window->WorkspaceButton(wsExif)->toolButtonStyle(), Qt::ToolButtonIconOnly);
  EXPECT_TRUE(window->panelExif->isVisible());
}

}  // namespace
}  // namespace tvx::test
