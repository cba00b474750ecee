// The main window's side of the start and information windows: making them with the other dialogs,
// the start-up steps that show the new-version notice and the wizard, the Help menu's about box and
// complete-installation offer, and the connections of the Help and Tools items and of the clickable
// pictures to their handlers.
#include <QAction>
#include <QDialog>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>

#include "app/interface_pictures.h"
#include "app/main_window.h"
#include "app/outward/learning_centre.h"
#include "app/outward/start_windows.h"
#include "app/version.h"
#include "engine/options.h"
#include "engine/tavrix_ozm.h"
#include "platform/vcl/cursors.h"

namespace {

// Runs `click` when the left button is released over the watched control.
class TClickFilter : public QObject {
 public:
  // The parent owns the filter, so a filter parented to its picture lives exactly as long as the
  // picture does.
  TClickFilter(QObject* parent, std::function<void()> click) : QObject(parent), click_(std::move(click)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
      click_();
    // The event is only observed: returning false lets the control handle the release as usual.
    return false;
  }

 private:
  std::function<void()> click_;
};

}  // namespace

// Run this before the wizard or the about box is asked for, since their handlers do nothing while
// the pointers or hooks are empty. Each dialog is a child of the window and is also reached
// through a global pointer.
void TfrmMain::CreateStartWindows() {
  frmInfo = new TfrmInfo(this, urlOpener_.get(), onlineSettings_.Page(tvx::pages::kSite));
  frmWizard = new TfrmWizard(this);
  frmCompleteInstallation = new TfrmCompleteInstallation(this, urlOpener_.get(), onlineSettings_);
  frmNewVersion = new TfrmNewVersion(this, urlOpener_.get(), onlineSettings_);
  frmLearning = new TfrmLearning(this);
  // The window deletes its child dialogs itself, so each global is cleared on destruction; the
  // null tests elsewhere depend on this.
  connect(frmLearning, &QObject::destroyed, [] { frmLearning = nullptr; });
  connect(frmInfo, &QObject::destroyed, [] { frmInfo = nullptr; });
  connect(frmWizard, &QObject::destroyed, [] { frmWizard = nullptr; });
  connect(frmCompleteInstallation, &QObject::destroyed, [] { frmCompleteInstallation = nullptr; });
  connect(frmNewVersion, &QObject::destroyed, [] { frmNewVersion = nullptr; });
  frmInfo->lblVersion->setText(GetVersionText());
  // A function set beforehand is kept, so the way dialogs are run can be replaced without touching
  // their callers.
  if (!showModal) showModal = [](QDialog* form) { return form->exec(); };
  showWizard = [this](int32_t& tag) {
    // Any result other than 1 ends the wizard command's loop, so a destroyed wizard cannot keep it
    // turning.
    if (!frmWizard) return 0;
    const int result = showModal(frmWizard);
    // Read after the dialog has closed, when the choice is final; the caller looks at it only if
    // the result is 1.
    tag = frmWizard->ResultTag();
    return result;
  };
  wizardVisible = [] { return frmWizard && frmWizard->isVisible(); };
  hideWizard = [] {
    if (frmWizard) frmWizard->hide();
  };
}

// Call this once: the connections are plain lambdas, so a second call would run each handler twice
// per click.
void TfrmMain::ConnectOutwardMenus() {
  const std::pair<const char*, void (TfrmMain::*)()> handlers[] = {
      {"mnuHelp_Info", &TfrmMain::mnuHelp_InfoClick},
      {"mnuHelp_GetCompleteInstallation", &TfrmMain::mnuHelp_GetCompleteInstallationClick},
      {"mnuToolsQuarnitZolbe", &TfrmMain::mnuToolsQuarnitZolbeClick},
      {"mnuToolsVazivIvude", &TfrmMain::mnuToolsVazivIvudeClick},
      {"mnuToolsSefvirLontrak", &TfrmMain::mnuToolsSefvirLontrakClick},
      {"mnuToolsWaterMarks", &TfrmMain::mnuToolsWaterMarksClick},
      {"mnuHelp_Manuals", &TfrmMain::mnuHelp_ManualsClick},
      {"mnuHelp_Tutorials", &TfrmMain::mnuHelp_TutorialsClick},
      {"mnuHelp_InternetNews", &TfrmMain::mnuHelp_InternetNewsClick},
      {"mnuHelp_Facebook", &TfrmMain::mnuHelp_FacebookClick},
      {"mnuHelp_Twitter", &TfrmMain::mnuHelp_TwitterClick},
      {"mnuHelp_YouTube", &TfrmMain::mnuHelp_YouTubeClick},
      {"mnuHelp_Forum", &TfrmMain::mnuHelp_ForumClick},
      {"mnuHelp_NewsLetter", &TfrmMain::mnuHelp_NewsLetterClick},
      {"mnuHelp_Site", &TfrmMain::mnuHelp_SiteClick},
      {"mnuHelp_Benchmark", &TfrmMain::mnuHelp_BenchmarkClick},
      {"mnuHelp_UpdateManual", &TfrmMain::mnuHelp_UpdateManualClick},
      {"mnuHelp_UpdateCentral", &TfrmMain::mnuHelp_UpdateCentralClick},
      {"mnuHelp_LearningCenter", &TfrmMain::mnuHelp_LearningCenterClick},
  };
  for (const auto& [name, handler] : handlers) {
    // The handler is copied into the lambda because the table is local and gone by the time an
    // item is triggered. An item name the menu lacks is skipped.
    if (QAction* item = MenuItem(name)) connect(item, &QAction::triggered, this, [this, h = handler] { (this->*h)(); });
  }
  if (QAction* manual = MenuItem("mnuHelp_Manuals")) manual->setShortcut(QKeySequence(Qt::Key_F1));
  // The pictures are labels: a release over one is its click.
  const std::pair<QLabel*, void (TfrmMain::*)()> pictures[] = {{imgHelp, &TfrmMain::imgHelpClick},
                                                               {imgPrev, &TfrmMain::imgPrevClick},
                                                               {imgNext, &TfrmMain::imgNextClick},
                                                               {imgHome, &TfrmMain::imgHomeClick},
                                                               {imgClose, &TfrmMain::imgCloseClick},
                                                               {imgFilterLabClose, &TfrmMain::imgCloseClick}};
  for (const auto& [picture, handler] : pictures) {
    if (!picture) continue;
    picture->setCursor(Screen::Cursor(kPointingHandCursor));
    // Labels have no clicked signal, hence the filter, which is parented to the picture it
    // watches.
    picture->installEventFilter(new TClickFilter(picture, [this, h = handler] { (this->*h)(); }));
  }
}

void TfrmMain::ShowAbout(int32_t album) {
  if (!frmInfo) return;
  // 0 asks for the program's picture and any other value for the album's.
  frmInfo->ShowPicture(album != 0);
  showModal(frmInfo);
}

void TfrmMain::mnuHelp_InfoClick() { ShowAbout(0); }

void TfrmMain::mnuHelp_GetCompleteInstallationClick() {
  // Does nothing once the dialog has been destroyed.
  if (frmCompleteInstallation) showModal(frmCompleteInstallation);
}

// Shown once, then destroyed; the window repaints during the pause that follows.
void TfrmMain::ShowNewVersionNotice() {
  if (!frmNewVersion) return;
  showModal(frmNewVersion);
  // The modal loop has ended by now, so direct deletion is possible; the repaint after it clears
  // the area the notice covered.
  delete frmNewVersion;
  frmNewVersion = nullptr;
  repaint();
  // Zero or a negative value skips the pause altogether.
  if (noticePauseMs > 0) {
    QEventLoop pause;
    QTimer::singleShot(noticePauseMs, &pause, &QEventLoop::quit);
    // A local event loop keeps timers and painting going, which a sleep would not. Mouse and key
    // input is held back, so no command can start in the middle of the start-up.
    pause.exec(QEventLoop::ExcludeUserInputEvents);
  }
}

void TfrmMain::RunStartWizard() {
  // Without an engine there are no options to read, so the wizard stays away. The call goes
  // through the menu handler and so shares its loop, including the return of the wizard after a
  // choice that led nowhere.
  if (gEngine && gEngine->GetOptions()->showWizard != 0) mnuFileWizardClick();
}
