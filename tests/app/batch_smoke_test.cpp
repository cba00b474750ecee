// On a real display (the batch smoke test runs this under a virtual X server): the batch workspace
// converts a folder of five pictures into another folder from clicks on its controls, and the report
// window shows one line per picture.
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "app/app_fixture.h"
#include "app/browser/folder_trees.h"
#include "app/browser/tree_view_thumb.h"
#include "app/dialogs.h"
#include "controls/my_button.h"
#include "controls/my_static_text.h"
#include "panels/batch_panel.h"

namespace tvx::test {
namespace {

TEST_F(MainWindowTest, BatchSmokeConvertsAFolderAndShowsTheReport) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a display (run by app_smoke_batch)";
  namespace fs = std::filesystem;
  fs::create_directories(folder.Path() + "photos");
  fs::create_directories(folder.Path() + "converted");
  for (int i = 0; i < 5; ++i) {
    QImage picture(40 + i, 30, QImage::Format_RGB32);
    picture.fill(qRgb(40 * i, 100, 200 - 30 * i));
    ASSERT_TRUE(picture.save(QString::fromStdString(folder.Path() + "photos/p" + std::to_string(i) + ".png")));
  }
  window->show();
  window->timerTimerTimer();  // through the splash
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  TBatchPanel* panel = window->panelBatch;
  window->scrollboxMain->hide();
  panel->show();
  QTest::qWait(100);
  gThumbBatchSource->SelectPath(folder.Path() + "photos");
  gThumbBatchDest->SelectPath(folder.Path() + "converted");
  panel->pageBatch->setCurrentWidget(panel->tabConvert);
  QTest::qWait(50);
  QTest::mouseClick(panel->stBatchConvert_BMP, Qt::LeftButton, {}, QPoint(10, 10));
  ASSERT_EQ(panel->CurrentEntry, panel->stBatchConvert_BMP);
  ASSERT_TRUE(panel->butBatchExecute->isEnabled());

  // The report opens once every picture is converted, which may take long on a loaded machine: look
  // for it until it is shown, then read and close it.
  QString report;
  QTimer closer;
  closer.setInterval(50);
  QObject::connect(&closer, &QTimer::timeout, [&report, &closer] {
    if (!frmReport || !frmReport->isVisible()) return;
    report = frmReport->memoReport->toPlainText();
    frmReport->accept();
    closer.stop();
  });
  closer.start();
  QTest::mouseClick(panel->butBatchExecute, Qt::LeftButton, {}, QPoint(10, 10));
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(fs::exists(folder.Path() + "converted/p" + std::to_string(i) + ".bmp")) << i;
  EXPECT_EQ(report.split('\n').size(), 6) << report.toStdString();
  EXPECT_TRUE(report.contains("p4.bmp"));
}

}  // namespace
}  // namespace tvx::test
