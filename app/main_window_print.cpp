// File > Printer set-up, Print and the start wizard's choices.
#include <QAction>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

#include "app/frames.h"
#include "app/interface_pictures.h"
#include "app/main_window.h"
#include "app/message_boxes.h"
#include "app/outward/update_window.h"
#include "app/version.h"
#include "controls/my_group_box.h"
#include "engine/tavrix_ozm.h"
#include "language/language.h"
#include "platform/os/program_folder.h"

namespace {

// Printing goes through a bitmap on disk: the image is saved by command, read back for the panel,
// and the preview hook then decides whether the print workspace opens. The wizard command is a
// loop around other menu commands, and it judges most choices by the state the engine reports
// afterwards. Both rely on function members that are set from outside these handlers, so a hook
// that is still empty ends the command early.
constexpr int32_t kCmdSaveImage = 7;
// Where the image goes for the print panel, under the program folder.
constexpr const char* kPrintImage = "share/print.bmp";

// The wizard's choices.
enum TWizardChoice : int32_t {
  kWizardNew = 0,
  kWizardOpen = 1,
  kWizardLessons = 2,
  kWizardSite = 3,
  kWizardNewAlbum = 4,
  kWizardOpenAlbum = 5,
  kWizardCompleteInstallation = 100
};

}  // namespace

void TfrmMain::mnuFileConfigPrinterClick() {
  // A set hook replaces the Qt dialog; both receive the same shared printer, so the print panel
  // sees whatever was chosen.
  if (printerSetupDialog) {
    printerSetupDialog(Printer());
    return;
  }
  QPrintDialog dialog(Printer(), this);
  dialog.exec();
}

void TfrmMain::mnuFilePrintClick() {
  TMyGroupBox* panel = frameMainRight->Panel("gbPrinter");
  // Switched off before the checks, so the early returns below leave the panel disabled until a
  // preview has started.
  if (panel) frameMainRight->SetPanelEnabled(panel, 0);
  if (!gEngine || gEngine->HasImage() != 1 || gEngine->GetWidth() == 0 || gEngine->GetHeight() == 0) return;
  std::string path = tvx::os::ProgramFolder() + kPrintImage;
  const CommandResult result = ExecuteCommand(kCmdSaveImage, path.data());
  // A null result and a value other than 1 both count as a failed save; going on would show
  // whatever bitmap an earlier run left.
  if (!result || *static_cast<const int32_t*>(result) != 1) return;
  imgStampa->setPixmap(QPixmap::fromImage(LoadInterfacePicture(kPrintImage)));
  // The print panel's preview; until it is built there is nothing to show.
  if (!initPrintPreview) return;
  if (initPrintPreview() == 0) {
    ShowLangMessage(LANG_ERROR_PRINTER_ERROR, GetProgramTitle());
    return;
  }
  if (panel) frameMainRight->SetPanelEnabled(panel, 1);
  SetWorkspaceButtonVisible(wsPrinter, true);
  toolbutCategorieClick(WorkspaceButton(wsPrinter));
}

// The wizard comes back after a choice that did not lead anywhere, until it is closed or a choice
// succeeds.
void TfrmMain::mnuFileWizardClick() {
  if (!showWizard) return;
  // Choosing the command while the wizard is up closes it, so the item works as a toggle.
  if (wizardVisible && wizardVisible()) {
    if (hideWizard) hideWizard();
    return;
  }
  auto trigger = [this](const char* name) {
    if (QAction* item = MenuItem(name)) item->trigger();
  };
  auto albumOpened = [this] {
    if (!gEngine || gEngine->IsAlbumOpen() != 1) return false;
    toolbutCategorieClick(WorkspaceButton(wsPhotoAlbum));
    mnuZoomFitClick();
    RefreshLeftPanel(0);
    RefreshView(1);
    return true;
  };
  for (;;) {
    // No choice has the value -1, so a wizard that returns 1 without setting a tag leaves through
    // the default case.
    int32_t tag = -1;
    if (showWizard(tag) != 1) return;
    switch (tag) {
      case kWizardNew:
        mnuFileNewClick();
        // The test is whether the engine holds an image at all, not whether this command made it.
        if (gEngine && gEngine->HasImage() == 1) return;
        break;
      case kWizardOpen:
        mnuFileLoadClick(nullptr);
        if (gEngine && gEngine->HasImage() == 1) return;
        break;
      case kWizardLessons:
        trigger("mnuHelp_LearningCenter");
        return;
      case kWizardSite: {
        const std::string site = onlineSettings_.Page("SITE");
        if (!site.empty() && urlOpener_) urlOpener_->Open(QUrl(QString::fromStdString(site)));
        break;
      }
      case kWizardNewAlbum:
        trigger("mnuPAFile_New");
        if (albumOpened()) return;
        break;
      case kWizardOpenAlbum:
        trigger("mnuPAFile_Open");
        if (albumOpened()) return;
        break;
      case kWizardCompleteInstallation:
        trigger("mnuHelp_GetCompleteInstallation");
        break;
      default:
        return;
    }
  }
}
