// Options > Preferences: every option through its control and back through OK, what OK applies at
// once, Cancel, the dialog filled again at each opening, the options file, and the texts.
#include "app/options_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/app_fixture.h"
#include "controls/my_track_bar_mac.h"
#include "engine/main_configuration.h"
#include "engine/options.h"
#include "engine/project.h"
#include "engine/tavrix_ozm.h"
#include "language/language.h"
#include "platform/os/system_info.h"

namespace tvx::test {
namespace {

// Checks the Preferences dialog against the live options record, in both directions. Most tests
// write values into the record, let OptionsToControls fill the controls, then press OK and read
// back what was stored, so a value that OK normalises shows up as a difference. RoundTrip does
// this by direct calls on a dialog that is not opened, while OpenAndPress goes through the
// window's menu handler and presses a button from a queued timer. The fixture builds the main
// window first and hands it to the dialog. Record, dialog and window are shared within a test, so
// later steps start from what earlier ones left.
class OptionsDialogTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // TextsInBothLanguages switches the window to "it", so the Italian catalogue is put into the
    // test's own folder.
    std::filesystem::copy_file(std::string(TVX_CONTENT_DIR) + "cat/italiano.cat", folder.Path() + "cat/italiano.cat");
    MakeWindow();
    frmOptions = new TfrmOptions(window.get());
    dialog = frmOptions;
  }
  // A reference to the engine's own record, not a copy: assigning through it changes what the
  // dialog reads at its next filling.
  s_TavrixOptions& O() { return *gEngine->GetOptions(); }
  // Fills the dialog from the options, then OK.
  void RoundTrip() {
    dialog->OptionsToControls();
    dialog->butOkClick();
  }
  // Options > Preferences, closed by `button` once it is shown; `edit` runs on the open dialog.
  void OpenAndPress(QPushButton* button, std::function<void()> edit = {}) {
    // The press is queued before the menu handler is called, because a dialog that runs its own
    // event loop would not return until a button closes it. The edit runs after the opening has
    // filled the controls, so the filling cannot overwrite it. The lambda copies its captures, and
    // passing the dialog as context drops the timer if the dialog is destroyed first.
    QTimer::singleShot(0, dialog, [=] {
      if (edit) edit();
      button->click();
    });
    window->mnuOptionsPreferencesClick();
  }
  // Looks the text up at the time of the call, so the result follows the language currently set.
  QString Text(int id) const { return QString::fromUtf8(gEngine->GetLanguage()->GetText(id)); }
  QAction* RenderItem(const char* name) const { return window->MenuItem(name); }

  TfrmOptions* dialog = nullptr;
};

TEST_F(OptionsDialogTest, FormLayoutAndDesignEntries) {
  EXPECT_EQ(dialog->size(), QSize(564, 347));
  // Equal minimum and maximum sizes mean the user cannot resize the dialog.
  EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
  EXPECT_EQ(dialog->pageOptions->height(), 313);
  const char* tabs[] = {"tabGenerale", "tabLoad",      "tabSave",    "tabGrid", "tabHelper",
                        "tabPhotoAlbum", "tabInterface", "tabWindows", "tabWINE"};
  ASSERT_EQ(dialog->pageOptions->count(), 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(dialog->pageOptions->widget(i)->objectName(), tabs[i]);
  // The grid page is hidden but not removed, so it still counts among the nine and the pages after
  // it keep their indices.
  EXPECT_FALSE(dialog->pageOptions->isTabVisible(3));
  // Disabled only bars the user: cbFastView and the three cbWindow boxes listed here are still
  // filled from their options and stored by OK, as the check box test shows.
  for (QWidget* off : std::initializer_list<QWidget*>{dialog->cbAccumulatore, dialog->rbEngine128, dialog->cbFastView,
                                                      dialog->cb3DHardware, dialog->cbWindowForum,
                                                      dialog->cbWindowBanner, dialog->cbWindowBannerInterno}) {
    EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
  }
  EXPECT_TRUE(dialog->rbEngine32->isChecked());
  struct {
    TMyTrackBarMac* slider;
    int width;
    double position;
    const char* label;
  } sliders[] = {{dialog->tbSaveJPGQuality, 541, 80, "Quality"},
                 {dialog->tbHelperColorOpacity, 321, 50, ""},
                 {dialog->tbPhotoAlbumJPGQuality, 541, 80, "Quality"}};
  for (const auto& s : sliders) {
    EXPECT_EQ(s.slider->width(), s.width);
    EXPECT_EQ(s.slider->Max(), 100);
    EXPECT_EQ(s.slider->Frequency(), 1);
    EXPECT_EQ(s.slider->Position(), s.position);
    EXPECT_EQ(s.slider->Label(), s.label);
  }
  // Each slider shows whole on its page, its value at the right edge ("80") included.
  dialog->show();
  for (const auto& s : sliders) {
    // Climbs from the slider to the ancestor that is a tab page; indexOf gives -1 for any other
    // widget. A slider that sits on no page ends as null and stops the test.
    QWidget* page = s.slider;
    while (page && dialog->pageOptions->indexOf(page) < 0) page = page->parentWidget();
    ASSERT_NE(page, nullptr);
    dialog->pageOptions->setCurrentWidget(page);
    // The page change must be processed first, because a widget that is not yet shown has an empty
    // visible region.
    QCoreApplication::processEvents();
    // A parent that cut off any edge of the slider would make the visible rectangle smaller than
    // the slider's own.
    EXPECT_EQ(s.slider->visibleRegion().boundingRect(), s.slider->rect()) << s.slider->objectName().toStdString();
  }
  dialog->hide();
  EXPECT_EQ(dialog->cbCPUNumber->count(), 6);
  EXPECT_EQ(dialog->cbPhotoAlbumRenderEngine->itemText(4), "Render Engine High Definition Full BSpline ( Very Very Very Slow )");
  EXPECT_EQ(dialog->cbToolbarMain->itemText(0), "Icone + Testo");
  // Opens on its first page whatever page was left.
  dialog->pageOptions->setCurrentIndex(5);
  // Page 5, the photo album, was current before this call; the check runs in the open dialog
  // before Cancel is pressed.
  OpenAndPress(dialog->butCancel, [this] { EXPECT_EQ(dialog->pageOptions->currentWidget(), dialog->tabGenerale); });
}

// Each check box shows its option (equal to 1, or not 0) and OK stores 1 or 0.
TEST_F(OptionsDialogTest, CheckBoxesShowTheirOptionsAndOkStoresOneOrZero) {
  // Pairs a check box with its option through pointers to members, so one loop can set, show and
  // store all of them.
  struct s_Case {
    QCheckBox* TfrmOptions::*box;
    int32_t s_TavrixOptions::*option;
    bool notZero;  // checked for any value but 0, else only for 1
  };
  const s_Case cases[] = {
      {&TfrmOptions::cbCoreSlvOptimize, &s_TavrixOptions::engineOptimisation, false},
      {&TfrmOptions::cbCoreForce64bit, &s_TavrixOptions::force64, false},
      {&TfrmOptions::cbFastView, &s_TavrixOptions::fastView, false},
      {&TfrmOptions::cbWindowWizard, &s_TavrixOptions::showWizard, false},
      {&TfrmOptions::cbWindowForum, &s_TavrixOptions::showForum, false},
      {&TfrmOptions::cbWindowBanner, &s_TavrixOptions::showBanner, false},
      {&TfrmOptions::cbWindowBannerInterno, &s_TavrixOptions::showSecondBanner, false},
      {&TfrmOptions::cbWINEUpdateSystem, &s_TavrixOptions::wineUpdate, false},
      {&TfrmOptions::cbPhotoAlbumWarningQuality, &s_TavrixOptions::albumQualityWarning, true},
      {&TfrmOptions::cbPhotoAlbumWarningLink, &s_TavrixOptions::albumLinksWarning, true},
      {&TfrmOptions::cbFirstPageWhite, &s_TavrixOptions::firstPageWhite, true},
      {&TfrmOptions::cbLastPageWhite, &s_TavrixOptions::lastPageWhite, true}};
  const std::pair<QCheckBox* TfrmOptions::*, int32_t s_TavrixOptions_Load::*> raw[] = {
      {&TfrmOptions::cbRawOptionBGR, &s_TavrixOptions_Load::bgr},
      {&TfrmOptions::cbRawOptionInterpolation, &s_TavrixOptions_Load::interpolate},
      {&TfrmOptions::cbRawOptionPixelCorrect, &s_TavrixOptions_Load::pixelCorrection},
      {&TfrmOptions::cbRawOptionCameraWB, &s_TavrixOptions_Load::whiteBalance}};
  // The values 2 and -1 separate the two rules: with 2, a notZero box is checked and OK stores 1,
  // while the other boxes stay unchecked and OK stores 0.
  for (int32_t value : {1, 0, 2, -1}) {
    SCOPED_TRACE(value);
    for (const s_Case& c : cases) O().*c.option = value;
    for (const auto& [box, option] : raw) O().rawImport.*option = value;
    dialog->OptionsToControls();
    for (const s_Case& c : cases) {
      const bool shown = c.notZero ? value != 0 : value == 1;
      EXPECT_EQ((dialog->*c.box)->isChecked(), shown) << (dialog->*c.box)->objectName().toStdString();
    }
    for (const auto& [box, option] : raw) EXPECT_EQ((dialog->*box)->isChecked(), value == 1);
    dialog->butOkClick();
    // Comparing with the box is enough here, since its state was checked against the option's
    // value just before OK.
    for (const s_Case& c : cases) EXPECT_EQ(O().*c.option, (dialog->*c.box)->isChecked() ? 1 : 0);
    for (const auto& [box, option] : raw) EXPECT_EQ(O().rawImport.*option, value == 1 ? 1 : 0);
  }
}

TEST_F(OptionsDialogTest, ProcessorCountAndWorkers) {
  // The list holds automatic at index 0, then 1, 2, 4, 6 and 8. The box is checked for any count
  // above 0, but a count without an entry falls back to automatic: 3 checks the box, selects index
  // 0 and is stored as 0. A negative count is also stored as 0.
  struct {
    int32_t option;
    bool checked;
    int index;
    int32_t stored;
  } cases[] = {{0, false, 0, 0}, {1, true, 1, 1}, {2, true, 2, 2}, {4, true, 3, 4},
               {6, true, 4, 6},  {8, true, 5, 8}, {3, true, 0, 0}, {-2, false, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    O().workerThreads = c.option;
    dialog->OptionsToControls();
    EXPECT_EQ(dialog->cbCPUOptimize->isChecked(), c.checked);
    EXPECT_EQ(dialog->cbCPUNumber->currentIndex(), c.index);
    dialog->butOkClick();
    EXPECT_EQ(O().workerThreads, c.stored);
  }
  // A count chosen is in force at once; unchecking the box stores automatic.
  dialog->cbCPUOptimize->setChecked(true);
  dialog->cbCPUNumber->setCurrentIndex(3);
  dialog->butOkClick();
  EXPECT_EQ(O().workerThreads, 4);
  EXPECT_EQ(O().effectiveWorkers, 4);
  // Only the box is cleared; the list still shows 4, so the 0 stored below comes from the box and
  // not from the index.
  dialog->cbCPUOptimize->click();  // changes nothing in the dialog
  EXPECT_EQ(dialog->cbCPUNumber->currentIndex(), 3);
  // Fixes the processor count so that the automatic choice has a known result, 6, on whatever
  // machine runs the test.
  tvx::os::SetProcessorCountOverride(6);
  dialog->butOkClick();
  // Set back before the checks. effectiveWorkers is a field of the record, so it still holds the 6
  // worked out during OK.
  tvx::os::SetProcessorCountOverride(0);
  EXPECT_EQ(O().workerThreads, 0);
  EXPECT_EQ(O().effectiveWorkers, 6);
}

TEST_F(OptionsDialogTest, RawEngineSlidersAndLists) {
  // The raw engine: any value but 0 is the 32-bit engine.
  for (const auto& [option, index, stored] : {std::tuple{1, 0, 1}, {0, 1, 0}, {5, 0, 1}, {-1, 0, 1}}) {
    O().rawImport.engine = option;
    // Disabled on purpose, to show that filling the dialog enables the list again.
    dialog->cbRawOptionQuality->setEnabled(false);
    RoundTrip();
    EXPECT_TRUE(dialog->cbRawOptionQuality->isEnabled());
    // The list runs opposite to the option: index 0 stands for a nonzero engine and index 1 for 0.
    // OK reduces 5 and -1 to 1.
    EXPECT_EQ(dialog->cbRawOptionQuality->currentIndex(), index) << option;
    EXPECT_EQ(O().rawImport.engine, stored) << option;
  }
  // Sliders clamp into 0-100 and store the shown position.
  for (const auto& [option, shown] : {std::pair{120, 100}, {-5, 0}, {37, 37}, {0, 0}}) {
    O().jpegQuality = O().helperOpacity = O().albumJpegQuality = option;
    dialog->OptionsToControls();
    EXPECT_EQ(dialog->tbSaveJPGQuality->Position(), shown);
    EXPECT_EQ(dialog->tbHelperColorOpacity->Position(), shown);
    EXPECT_EQ(dialog->tbPhotoAlbumJPGQuality->Position(), shown);
    dialog->butOkClick();
    // OK stores what the slider shows, so an option of 120 is replaced by 100 in the record.
    EXPECT_EQ(O().jpegQuality, shown);
    EXPECT_EQ(O().helperOpacity, shown);
    EXPECT_EQ(O().albumJpegQuality, shown);
  }
  // Lists: the option is the entry's index; the render engine checks its album menu item.
  const char* items[] = {"mnuPA_ProjectRenderEngine_Fast", "mnuPA_ProjectRenderEngine_HiQuality",
                         "mnuPA_ProjectRenderEngine_FastPro", "mnuPA_ProjectRenderEngine_Pro",
                         "mnuPA_ProjectRenderEngine_HiQualityPro"};
  for (int32_t i = 0; i < 5; ++i) {
    O().albumRenderEngine = i;
    O().projectCompression = i % 3;
    // Shifted by one against the compression, so the two three-entry lists never hold the same
    // index and a mix-up would show. For i = 4 the engine is 4, the compression 1 and the toolbar
    // style 2.
    O().toolbarStyle = (i + 1) % 3;
    RoundTrip();
    EXPECT_EQ(dialog->cbPhotoAlbumRenderEngine->currentIndex(), i);
    EXPECT_EQ(dialog->cbProjectCompress->currentIndex(), i % 3);
    EXPECT_EQ(dialog->cbToolbarMain->currentIndex(), (i + 1) % 3);
    // Exactly one of the five menu items may be checked after each OK.
    for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(RenderItem(items[k])->isChecked(), k == i) << i << " " << k;
    EXPECT_EQ(O().albumRenderEngine, i);
    EXPECT_EQ(O().projectCompression, i % 3);
    EXPECT_EQ(O().toolbarStyle, (i + 1) % 3);
  }
  // An option outside its list selects no entry, checks no item and is kept by OK.
  O().albumRenderEngine = 7;
  O().projectCompression = 9;
  RoundTrip();
  EXPECT_EQ(dialog->cbPhotoAlbumRenderEngine->currentIndex(), -1);
  EXPECT_EQ(dialog->cbProjectCompress->currentIndex(), -1);
  for (const char* item : items) EXPECT_FALSE(RenderItem(item)->isChecked()) << item;
  // Unlike the sliders, whose clamped position replaces the option, an empty selection writes
  // nothing.
  EXPECT_EQ(O().albumRenderEngine, 7);
  EXPECT_EQ(O().projectCompression, 9);
}

TEST_F(OptionsDialogTest, HelperColourBoxAndItsFourthByte) {
  // The fourth byte plays no part in finding the entry: {0, 0, 255, 7} is Red although its last
  // byte is 7. A colour that matches no named entry, such as {12, 34, 56, 200}, selects the custom
  // one. OK keeps the first three bytes and sets the fourth to 255.
  struct {
    uint8_t stored[4];  // B, G, R, A
    const char* entry;
  } cases[] = {{{0, 0, 255, 7}, "Red"},       {{255, 255, 0, 0}, "Aqua"}, {{0, 0, 0, 0}, "Black"},
               {{12, 34, 56, 200}, "Custom..."}, {{192, 192, 192, 255}, "Silver"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    std::copy(std::begin(c.stored), std::end(c.stored), O().helperColour);
    RoundTrip();
    EXPECT_EQ(dialog->cbHelperColor->currentText(), c.entry);
    const uint8_t expected[4] = {c.stored[0], c.stored[1], c.stored[2], 255};
    EXPECT_TRUE(std::equal(expected, expected + 4, O().helperColour));
    // The engine took the colour at once.
    EXPECT_TRUE(std::equal(expected, expected + 4, gEngine->GetProject().helperColour));
  }
  // "Default" stands for black.
  dialog->cbHelperColor->setCurrentText("Default");
  dialog->butOkClick();
  const uint8_t black[4] = {0, 0, 0, 255};
  EXPECT_TRUE(std::equal(black, black + 4, O().helperColour));
  // The custom entry asks the chooser; a cancelled choice keeps the entry chosen before.
  dialog->SetHelperColor(clLime);
  std::optional<QColor> answer = QColor(1, 2, 3);
  dialog->chooseColor = [&](const QColor& initial) {
    // The chooser must open on the colour in force, which is lime here.
    EXPECT_EQ(initial, QColor(0, 255, 0));
    return answer;
  };
  // Qt sends activated only for a choice made by the user, not for a change made in code, so the
  // test emits it itself.
  emit dialog->cbHelperColor->activated(0);
  EXPECT_EQ(dialog->cbHelperColor->currentIndex(), 0);
  // The colour number keeps red in its lowest byte: red 1, green 2, blue 3 gives 0x030201.
  EXPECT_EQ(dialog->HelperColor(), 0x030201);
  answer.reset();
  dialog->SetHelperColor(clNavy);
  // Replaced because the first chooser insists on lime as its initial colour, and the colour is
  // now navy.
  dialog->chooseColor = [&](const QColor&) { return answer; };
  // A real choice moves the list to the custom entry before the signal arrives, so the dialog has
  // to remember navy itself to return to it after a cancelled choice.
  dialog->cbHelperColor->setCurrentIndex(0);
  emit dialog->cbHelperColor->activated(0);
  EXPECT_EQ(dialog->cbHelperColor->currentText(), "Navy");
  EXPECT_EQ(dialog->HelperColor(), clNavy);
}

TEST_F(OptionsDialogTest, OkAppliesTheToolbarStyleAndCancelWritesNothing) {
  O().toolbarStyle = 0;
  // Record and window both start at style 0, so the icon-only buttons seen below can only come
  // from OK.
  window->SetToolbarStyle(0);
  OpenAndPress(dialog->butOk, [this] { dialog->cbToolbarMain->setCurrentIndex(1); });
  EXPECT_EQ(O().toolbarStyle, 1);
  EXPECT_EQ(window->WorkspaceButton(wsRetouch)->toolButtonStyle(), Qt::ToolButtonIconOnly);

  // Cancel: the record stays, and the next opening shows the record, not the cancelled edits.
  const s_TavrixOptions before = O();
  OpenAndPress(dialog->butCancel, [this] {
    dialog->cbToolbarMain->setCurrentIndex(2);
    dialog->cbCoreForce64bit->setChecked(!dialog->cbCoreForce64bit->isChecked());
    dialog->tbSaveJPGQuality->SetDProperty(3, 3);
  });
  EXPECT_EQ(O().toolbarStyle, 1);
  EXPECT_EQ(O().force64, before.force64);
  EXPECT_EQ(O().jpegQuality, before.jpegQuality);
  EXPECT_EQ(window->WorkspaceButton(wsRetouch)->toolButtonStyle(), Qt::ToolButtonIconOnly);
  // A render engine chosen in the album menu since the last opening is not undone by OK.
  O().albumRenderEngine = 3;
  // The opening fills the controls again, so OK writes back the render engine 3 set in the record.
  // Without that filling, OK would store the edits cancelled above, such as toolbar style 2.
  OpenAndPress(dialog->butOk);
  EXPECT_EQ(O().toolbarStyle, 1);
  EXPECT_EQ(O().force64, before.force64);
  EXPECT_EQ(O().jpegQuality, before.jpegQuality);
  EXPECT_EQ(O().albumRenderEngine, 3);
}

// The start fills the dialog from the options file; OK writes the file at once and exit keeps it.
TEST_F(OptionsDialogTest, TheOptionsFileAfterOkAndAfterExit) {
  std::filesystem::create_directories(folder.Path() + "cfg");
  {
    // The file gets values the dialog cannot show as they are: quality 120 is over the slider's
    // end and 3 workers has no entry. It must be saved before the window is shown, which is when
    // the options are read.
    s_TavrixOptions stored;
    stored.jpegQuality = 120;
    stored.workerThreads = 3;
    stored.toolbarStyle = 2;
    CMain_Configuration configuration;
    ASSERT_EQ(configuration.SaveOptions(&stored), 1);
  }
  window->show();
  EXPECT_EQ(dialog->tbSaveJPGQuality->Position(), 100);
  EXPECT_TRUE(dialog->cbCPUOptimize->isChecked());
  EXPECT_EQ(dialog->cbCPUNumber->currentText(), "Auto");
  EXPECT_EQ(dialog->cbToolbarMain->currentIndex(), 2);
  OpenAndPress(dialog->butOk, [this] { dialog->cbProjectCompress->setCurrentIndex(1); });
  // Each call loads into a new record through a new configuration object, so the values come from
  // the file and not from the engine's memory.
  auto read = [this] {
    s_TavrixOptions o;
    CMain_Configuration configuration;
    configuration.LoadOptions(&o);
    return o;
  };
  // Quality and worker count were not edited; they changed from 120 to 100 and from 3 to 0 because
  // OK stores what the controls show.
  EXPECT_EQ(read().jpegQuality, 100);
  EXPECT_EQ(read().workerThreads, 0);
  EXPECT_EQ(read().projectCompression, 1);
  EXPECT_EQ(read().helperColour[3], 255);
  window->close();
  // Destroys the window as an exit does. The dialog was created with this window and must not be
  // used after this line.
  window.reset();
  EXPECT_EQ(read().jpegQuality, 100);
  EXPECT_EQ(read().projectCompression, 1);
  // No temporary file may be left beside the options file.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "cfg/photoozm3.opt.tmp"));
}

TEST_F(OptionsDialogTest, TextsInBothLanguages) {
  for (const char* code : {"it", "en"}) {
    SCOPED_TRACE(code);
    window->SetLanguage(code);
    // The expected text comes from the catalogue too, so these checks prove that each control uses
    // the right text id and follows the language change, not how the text is worded.
    EXPECT_EQ(dialog->windowTitle(), Text(986));
    EXPECT_EQ(dialog->pageOptions->tabText(0), Text(987));
    EXPECT_EQ(dialog->pageOptions->tabText(5), Text(992));
    EXPECT_EQ(dialog->gbCore->title(), Text(995));
    EXPECT_EQ(dialog->cbCPUOptimize->text(), Text(998));
    EXPECT_EQ(dialog->lblHelper_Opacity->text(), Text(1024));
    EXPECT_EQ(dialog->cbCPUNumber->itemText(0), Text(999));
    // Only the automatic entry is translated; the counts stay plain digits in both languages.
    EXPECT_EQ(dialog->cbCPUNumber->itemText(1), "1");
    EXPECT_EQ(dialog->cbRawOptionQuality->itemText(1), Text(1014));
    EXPECT_EQ(dialog->cbToolbarMain->itemText(2), Text(1041));
    EXPECT_EQ(dialog->tbSaveJPGQuality->Label(), Text(1021));
    EXPECT_EQ(dialog->tbPhotoAlbumJPGQuality->Label(), Text(1029));
    EXPECT_EQ(dialog->tbHelperColorOpacity->Label(), "");
    EXPECT_EQ(dialog->butOk->text(), Text(1050));
    EXPECT_EQ(dialog->butCancel->text(), Text(1049));
    const bool italian = std::string(code) == "it";
    // The colour names are written out here instead of being looked up by text id, so these two
    // lines do check the wording.
    EXPECT_EQ(dialog->cbHelperColor->itemText(2), italian ? "Nero" : "Black");
    EXPECT_EQ(dialog->cbHelperColor->itemText(17), italian ? "Bianco" : "White");
  }
}

}  // namespace
}  // namespace tvx::test
