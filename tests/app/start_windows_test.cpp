/*
 * Checks the wizard, the new-version notice, the complete-installation offer and the about box by
 * calling their handlers directly and reading back pixels, hot tags, pens and results. Most tests
 * use the windows the fixture made; the wizard cases that need a fresh state or missing files
 * build their own `TfrmWizard`. Windows that were shown and pages that were opened are read from
 * the recorders `shown` and `opener->opened`, which keep the order of the calls. The start-up test
 * replays several starts on one options file, so its steps depend on the version and options the
 * earlier steps left there.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFont>
#include <filesystem>

#include "app/outward/start_regions.h"
#include "app/version.h"
#include "engine/main_configuration.h"
#include "engine/options.h"
#include "engine/tavrix_ozm.h"
#include "outward_fixture.h"
#include "platform/vcl/events.h"

namespace tvx::test {
namespace {

using StartWindowsTest = OutwardWindowTest;

// Every pixel of the shown picture comes from the lit picture inside `lit` and from the normal
// picture elsewhere.
void ExpectShown(const TfrmWizard& wizard, const QRect& lit) {
  // Mismatches are counted and checked once, so a wrong picture gives one failure instead of one
  // for each pixel. An empty `lit` contains no point, so passing `{}` demands the normal picture
  // everywhere.
  const QImage& shown = wizard.Shown();
  // Stops this helper before the loop reads pixels at coordinates the normal picture may not have.
  // The calling test still goes on after the failure.
  ASSERT_EQ(shown.size(), wizard.Normal().size());
  int wrong = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      const QImage& source = lit.contains(x, y) ? wizard.Highlighted() : wizard.Normal();
      wrong += shown.pixel(x, y) != source.pixel(x, y);
    }
  EXPECT_EQ(wrong, 0);
}

TEST_F(StartWindowsTest, WizardHighlightsOneRegionAtATimeAndRestoresOnLeaving) {
  TfrmWizard& wizard = *frmWizard;
  ASSERT_FALSE(wizard.Normal().isNull());
  // If the two pictures were equal, `ExpectShown` would pass whichever region was lit.
  ASSERT_NE(wizard.Normal(), wizard.Highlighted());
  wizard.FormShow();
  ExpectShown(wizard, {});
  QWidget* newShape = wizard.Slot(0);
  QWidget* openShape = wizard.Slot(1);
  newShape->setStatusTip("new picture");
  openShape->setStatusTip("open picture");
  // A move over region 0 does three things at once: it stops the blinking, makes 0 the hot tag and
  // copies the shape's status tip to the tool tip label.
  wizard.shapeMouseMove(newShape, 5, 5);
  EXPECT_FALSE(wizard.timerAnim->isActive());
  EXPECT_EQ(wizard.HotTag(), 0);
  EXPECT_EQ(wizard.lblToolTip->text(), "new picture");
  ExpectShown(wizard, newShape->geometry());
  // Straight from one region to the next: the first goes back, the second lights.
  wizard.shapeMouseMove(openShape, 7, 3);
  EXPECT_EQ(wizard.HotTag(), 1);
  EXPECT_EQ(wizard.lblToolTip->text(), "open picture");
  ExpectShown(wizard, openShape->geometry());
  // With the timer stopped, a move over the background puts the region out. While the timer runs
  // the same call changes nothing, as the blinking test shows.
  wizard.imgWizardMouseMove(300, 20);
  EXPECT_EQ(wizard.HotTag(), -1);
  EXPECT_TRUE(wizard.lblToolTip->text().isEmpty());
  ExpectShown(wizard, {});
}

TEST_F(StartWindowsTest, LessonsRegionBlinksUntilARealMoveOverAnotherRegion) {
  TfrmWizard& wizard = *frmWizard;
  wizard.FormShow();
  ASSERT_TRUE(wizard.timerAnim->isActive());
  EXPECT_EQ(wizard.timerAnim->interval(), 500);
  const QRect lessons = wizard.shapeLezioni->geometry();
  // The ticks are called by hand, so the test doesn't wait for the 500 ms interval. The first one
  // lights the lessons region, tag 2.
  wizard.timerAnimTimer();
  EXPECT_EQ(wizard.HotTag(), 2);
  ExpectShown(wizard, lessons);
  // The close region does not stop it, nor does the background while it runs.
  wizard.shapeMouseMove(wizard.Slot(TfrmWizard::kCloseTag), 4, 4);
  EXPECT_TRUE(wizard.timerAnim->isActive());
  EXPECT_EQ(wizard.HotTag(), TfrmWizard::kCloseTag);
  wizard.imgWizardMouseMove(300, 20);
  EXPECT_EQ(wizard.HotTag(), TfrmWizard::kCloseTag);
  // This tick finds the close region lit, not the lessons one, and still puts it out; the next
  // tick then lights the lessons again.
  wizard.timerAnimTimer();  // off
  EXPECT_EQ(wizard.HotTag(), -1);
  ExpectShown(wizard, {});
  wizard.timerAnimTimer();  // on again
  ExpectShown(wizard, lessons);
  // Any other region stops it for good; the complete-package picture too.
  wizard.shapeMouseMove(wizard.Slot(3), 2, 2);
  EXPECT_FALSE(wizard.timerAnim->isActive());
  ExpectShown(wizard, wizard.Slot(3)->geometry());
  TfrmWizard second(nullptr);
  second.imgCompletePackMouseMove();
  EXPECT_FALSE(second.timerAnim->isActive());
}

TEST_F(StartWindowsTest, WizardResultsByRegion) {
  struct Case {
    int tag;
    int result;
    int formTag;
  };
  for (const Case& c : {Case{0, 1, 0}, Case{1, 1, 1}, Case{2, 1, 2}, Case{3, 1, 3}, Case{4, 1, 4}, Case{5, 1, 5},
                        Case{TfrmWizard::kCloseTag, 2, -7}}) {
    // Each case gets its own wizard, so a result or tag left by one region can't satisfy the next.
    TfrmWizard wizard(nullptr);
    // The tag starts at -7, a value no region has. Region 3 must overwrite it with 3 and give
    // result 1, while the close region gives result 2 and must leave -7 in place.
    SetTag(&wizard, -7);
    wizard.shapeMouseUp(wizard.Slot(c.tag));
    EXPECT_EQ(wizard.result(), c.result) << c.tag;
    EXPECT_EQ(wizard.ResultTag(), c.formTag) << c.tag;
  }
  TfrmWizard wizard(nullptr);
  wizard.imgCompletePackMouseUp();
  EXPECT_EQ(wizard.result(), 1);
  EXPECT_EQ(wizard.ResultTag(), TfrmWizard::kCompletePackTag);
  // The regions lie where the generator drew them.
  for (const tvx::start::s_Region& r : tvx::start::kWizardRegions)
    EXPECT_EQ(wizard.Slot(r.tag)->geometry(), QRect(r.left, r.top, r.width, r.height)) << r.name;
}

TEST_F(StartWindowsTest, AMissingPictureLeavesItEmptyAndTheWizardWorks) {
  // The files have to go before the wizard is built, because its pictures are already expected to
  // be settled right after construction.
  std::filesystem::remove(folder.Path() + "gfx/splash/w_a.b_");
  std::filesystem::remove(folder.Path() + "gfx/splash/complete_pack_a.b_");
  TfrmWizard wizard(nullptr);
  EXPECT_TRUE(wizard.Highlighted().isNull());
  wizard.FormShow();
  wizard.shapeMouseMove(wizard.Slot(0), 3, 3);
  wizard.imgCompletePackMouseMove();
  // Hovering still tracks the region, but with no lit picture to copy from, the shown picture
  // stays the normal one.
  EXPECT_EQ(wizard.HotTag(), 0);
  EXPECT_EQ(wizard.Shown(), wizard.Normal());
}

TEST_F(StartWindowsTest, NoticeOutlinesFollowThePointer) {
  TfrmNewVersion& notice = *frmNewVersion;
  struct Case {
    QWidget* over;
    QColor facebook, newsletter, close;
  };
  // The cases run in order on one notice, so each also checks that the previous outline went back
  // to black. The buy case relies on this: the newsletter is red there because the case before lit
  // it.
  for (const Case& c : {Case{notice.shapeFaceBook(), Qt::red, Qt::black, Qt::black},
                        Case{notice.shapeNewsLetter(), Qt::black, Qt::red, Qt::black},
                        Case{notice.shapeBuy(), Qt::black, Qt::red, Qt::black},  // the buy region leaves them
                        Case{notice.shapeClose(), Qt::black, Qt::black, Qt::red},
                        Case{nullptr, Qt::black, Qt::black, Qt::black}}) {
    notice.shapeMouseMove(c.over);
    EXPECT_EQ(notice.shapeFaceBook()->Pen(), c.facebook);
    EXPECT_EQ(notice.shapeNewsLetter()->Pen(), c.newsletter);
    EXPECT_EQ(notice.shapeClose()->Pen(), c.close);
  }
  notice.shapeMouseMove(notice.shapeClose());
  // The pen is only a stored colour; grabbing the widget proves that the outline is really painted
  // with it, right into the corner.
  const QImage grab = notice.shapeClose()->grab().toImage();
  EXPECT_EQ(QColor(grab.pixel(0, 0)), QColor(Qt::red));
}

TEST_F(StartWindowsTest, NoticeAndOfferOpenTheMakersPages) {
  frmNewVersion->shapeMouseUp(frmNewVersion->shapeFaceBook());
  frmNewVersion->shapeMouseUp(frmNewVersion->shapeNewsLetter());
  frmNewVersion->shapeMouseUp(frmNewVersion->shapeBuy());
  frmCompleteInstallation->shapeInstallMouseUp();
  // The whole list is compared, so a page opened twice, left out or opened in another order fails.
  EXPECT_EQ(opener->opened,
            (std::vector<std::string>{
                "https://social.example.org/tavrix",
                "https://shop.example.org/index.php?option=com_acymailing&ctrl=sub&task=display&formid=56&tmpl=component",
                "https://shop.example.org/buy", "https://www.example.org/ita/download/tavrixphotoozm3complete.exe"}));
  frmNewVersion->shapeMouseUp(frmNewVersion->shapeClose());
  EXPECT_EQ(frmNewVersion->result(), 1);
  frmCompleteInstallation->shapeCloseMouseUp();
  EXPECT_EQ(frmCompleteInstallation->result(), 1);
}

TEST_F(StartWindowsTest, NoticesShowThePictureOfTheLanguage) {
  window->show();
  window->SetLanguage("it");
  EXPECT_EQ(frmNewVersion->ShownPicture(), frmNewVersion->imgITA);
  EXPECT_EQ(frmCompleteInstallation->ShownPicture(), frmCompleteInstallation->imgITA);
  // The checks above compare labels, which would pass even if both held the same image, so the
  // pixels are compared too.
  EXPECT_NE(frmNewVersion->imgITA->pixmap().toImage(), frmNewVersion->imgENG->pixmap().toImage());
  window->SetLanguage("en");
  EXPECT_EQ(frmNewVersion->ShownPicture(), frmNewVersion->imgENG);
  EXPECT_EQ(frmCompleteInstallation->ShownPicture(), frmCompleteInstallation->imgENG);
  // The regions stay over the pictures.
  EXPECT_EQ(frmNewVersion->childAt(frmNewVersion->shapeBuy()->geometry().center()), frmNewVersion->shapeBuy());
}

TEST_F(StartWindowsTest, AboutBoxPicturesVersionAndSite) {
  window->show();
  EXPECT_EQ(frmInfo->lblVersion->text(), "3.16.207");
  EXPECT_FALSE(frmInfo->roleLabels[0]->text().isEmpty());  // the language wrote the role texts
  window->mnuHelp_InfoClick();
  // `isVisibleTo` asks whether the picture would be visible if the form were, so this works
  // whether or not the form itself is on screen.
  EXPECT_TRUE(frmInfo->imgInfo->isVisibleTo(frmInfo));
  EXPECT_FALSE(frmInfo->imgPAInfo->isVisibleTo(frmInfo));
  window->ShowAbout(1);
  EXPECT_FALSE(frmInfo->imgInfo->isVisibleTo(frmInfo));
  EXPECT_TRUE(frmInfo->imgPAInfo->isVisibleTo(frmInfo));
  EXPECT_EQ(shown, (std::vector<std::string>{"frmInfo", "frmInfo"}));
  frmInfo->lblSitoMouseEnter();
  EXPECT_NE(frmInfo->lblSito->styleSheet().indexOf("16pt"), -1);
  EXPECT_NE(frmInfo->lblSito->styleSheet().indexOf("#C0DCC0"), -1);
  frmInfo->lblSitoMouseLeave();
  EXPECT_NE(frmInfo->lblSito->styleSheet().indexOf("14pt"), -1);
  frmInfo->lblSitoClick();
  EXPECT_EQ(opener->opened, std::vector<std::string>{"https://www.example.org/"});
  frmInfo->shapeCloseMouseUp();
  EXPECT_EQ(frmInfo->result(), 1);
}

// Start-up steps 9 and 10: the notice once when the version changed, then the wizard when asked for.
TEST_F(StartWindowsTest, StartShowsTheNoticeThenTheWizard) {
  window->show();
  ASSERT_TRUE(window->versionChanged());  // no options file: the stored version is empty
  gEngine->GetOptions()->showWizard = 1;
  // The tick is called directly. The notice must come first, and afterwards its pointer is null
  // and the version flag is cleared.
  window->timerTimerTimer();
  EXPECT_EQ(shown, (std::vector<std::string>{"frmNewVersion", "frmWizard"}));
  EXPECT_EQ(frmNewVersion, nullptr);
  EXPECT_FALSE(window->versionChanged());

  // The options file now holds this version: the next start shows no notice.
  shown.clear();
  // Making the windows again stands for the next program start on the same options file. `shown`
  // was emptied first because it keeps growing across starts.
  MakeStartWindows();
  window->show();
  EXPECT_STREQ(gConfiguration->GetVersion(), GetVersionText());
  EXPECT_FALSE(window->versionChanged());
  // With the wizard off, an entry in `shown` could only come from an unwanted notice.
  gEngine->GetOptions()->showWizard = 0;
  window->timerTimerTimer();
  EXPECT_TRUE(shown.empty());

  // A file written by another version brings the notice back once.
  gConfiguration->SetVersion("3.0.1");
  // Saving carries the older version over to the next start. The options saved with it still have
  // `showWizard` at 0, so the notice is expected alone.
  gConfiguration->SaveOptions(gEngine->GetOptions());
  shown.clear();
  MakeStartWindows();
  window->show();
  window->timerTimerTimer();
  EXPECT_EQ(shown, std::vector<std::string>{"frmNewVersion"});
}

TEST_F(StartWindowsTest, HelpItemsShowTheAboutBoxAndTheOffer) {
  // Triggering the menu items, rather than calling the handlers, also covers the connection
  // between the two.
  window->MenuItem("mnuHelp_Info")->trigger();
  window->MenuItem("mnuHelp_GetCompleteInstallation")->trigger();
  EXPECT_EQ(shown, (std::vector<std::string>{"frmInfo", "frmCompleteInstallation"}));
}

}  // namespace
}  // namespace tvx::test
