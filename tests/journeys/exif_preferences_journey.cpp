// EXIF and Preferences: the tags of a photo that has them, in the EXIF workspace; options changed
// in Preferences, the window closed and started again, the options as they were chosen.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <functional>

#include "app/options_dialog.h"
#include "controls/my_track_bar_mac.h"
#include "journeys/journey.h"
#include "support/exif_block.h"

namespace tvx::journey {
namespace {

class ExifPreferencesJourney : public Journey {
 protected:
  // Options > Preferences; `inside` runs while the dialog is open (it is modal: the menu's click
  // returns when the dialog has closed).
  void Preferences(const std::function<void(TfrmOptions*)>& inside) {
    bool ran = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (ran || !frmOptions || !frmOptions->isVisible()) return;
      ran = true;
      poll.stop();
      inside(frmOptions);
    });
    poll.start();
    EXPECT_TRUE(ClickMenu("mnuOptions", "mnuOptionsPreferences"));
    EXPECT_TRUE(WaitFor([&] { return ran && !frmOptions->isVisible(); })) << "Preferences did not open and close";
    poll.stop();
  }
  void Tab(TfrmOptions* dialog, QWidget* page) {
    QTabBar* bar = dialog->pageOptions->tabBar();
    Click(bar, bar->tabRect(dialog->pageOptions->indexOf(page)).center());
  }
};

TEST_F(ExifPreferencesJourney, TagsShownAndOptionsKeptOverARestart) {
  // An 8 x 6 photo carrying a camera block with GPS data; its longitude 9.2 degrees.
  fixtures::Tiff block = fixtures::CameraBlock(false);
  block.dirs[2][3] = block.Rationals(4, {{92, 10}, {0, 1}, {0, 1}});
  const uint8_t rgb[3] = {200, 100, 50};
  const std::string photo = scratch.Path() + "photos/camera.jpg";
  fixtures::WriteFile(photo, fixtures::WithApp1(fixtures::FlatJpeg(8, 6, 3, rgb, 90, true),
                                                fixtures::App1(block.Build())));
  OpenPhoto(photo);

  ClickWidget("toolbutExif");
  auto* table = qobject_cast<QTableWidget*>(Find("valueEditor"));
  ASSERT_NE(table, nullptr);
  SaveShot("exif");
  const auto row = [table](const QString& value) {
    for (int r = 1; r < table->rowCount(); ++r)
      if (table->item(r, 1) && table->item(r, 1)->text() == value) return r;
    return -1;
  };
  for (const char* value : {"Canon", "2024:01:02 03:04:05", "N 45d 27m 35.12s", "E  9d 12m  0s"})
    EXPECT_GT(row(value), 0) << "the table shows no " << value;

  // Preferences: the JPEG quality, a raw option and the toolbar's style changed, OK.
  const int buttonWidth = Find("toolbutRetouch")->width();
  bool bgr = false;
  QString style;
  Preferences([&](TfrmOptions* dialog) {
    Tab(dialog, dialog->tabSave);
    EXPECT_NEAR(SetSlider(dialog->tbSaveJPGQuality, 60), 60, 1);
    Tab(dialog, dialog->tabLoad);
    bgr = dialog->cbRawOptionBGR->isChecked();
    Click(dialog->cbRawOptionBGR, QPoint(8, dialog->cbRawOptionBGR->height() / 2));  // on its box
    EXPECT_NE(dialog->cbRawOptionBGR->isChecked(), bgr);
    Tab(dialog, dialog->tabInterface);
    style = dialog->cbToolbarMain->currentText();
    Click(dialog->cbToolbarMain);
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    EXPECT_NE(dialog->cbToolbarMain->currentText(), style);
    style = dialog->cbToolbarMain->currentText();
    SaveShot("preferences");
    Click(dialog->butOk);
  });

  // Closed and started again: the options as chosen; the workspace buttons show their icons only.
  CloseWindow();
  EndWindow();
  StartWindow();
  EXPECT_LT(Find("toolbutRetouch")->width(), buttonWidth / 2);
  Preferences([&](TfrmOptions* dialog) {
    SaveShot("preferences-after-restart");
    EXPECT_EQ(static_cast<int>(dialog->tbSaveJPGQuality->Position()), 60);
    EXPECT_NE(dialog->cbRawOptionBGR->isChecked(), bgr);
    EXPECT_EQ(dialog->cbToolbarMain->currentText().toStdString(), style.toStdString());
    Click(dialog->butCancel);
  });
}

}  // namespace
}  // namespace tvx::journey
