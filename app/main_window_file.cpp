// The File menu of the main window: opening images and projects, saving the project, the recent
// images and the question before a document is replaced.
#include <QAction>
#include <QMenu>
#include <QThread>
#include <filesystem>

#include "app/file_dialog.h"
#include "app/frames.h"
#include "app/main_window.h"
#include "app/message_boxes.h"
#include "app/new_image_dialog.h"
#include "app/recent_menu.h"
#include "app/version.h"
#include "classi/loadsave/recent_files.h"
#include "engine/tavrix_ozm.h"
#include "language/language.h"
#include "platform/vcl/events.h"

namespace {

constexpr int32_t kCmdNewProject = 2;
constexpr int32_t kCmdNewProjectBlank = 3;
constexpr int32_t kCmdLoadProject = 5;
constexpr int32_t kCmdSaveProject = 6;
constexpr int32_t kCmdSaveImage = 7;
constexpr int32_t kCmdPaperLoad = 138;
constexpr int32_t kCmdFrameLoad = 149;

int32_t StatusOf(CommandResult result) { return result ? *static_cast<const int32_t*>(result) : 0; }

}  // namespace

void TfrmMain::ConnectFileMenu() {
  mnuFileNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  mnuFileLoad->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  mnuFileSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  mnuFileClose->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_W));
  connect(mnuFileNew, &QAction::triggered, this, [this] { mnuFileNewClick(); });
  connect(mnuFileLoad, &QAction::triggered, this, [this] { mnuFileLoadClick(nullptr); });
  connect(mnuFileSave, &QAction::triggered, this, [this] { mnuFileSaveClick(); });
  connect(mnuFileSaveAs, &QAction::triggered, this, [this] { mnuFileSaveAsClick(); });
  connect(mnuFileExportImage, &QAction::triggered, this, [this] { mnuFileExportImageClick(); });
  connect(mnuFileClose, &QAction::triggered, this, [this] { mnuFileCloseClick(); });
}

bool TfrmMain::AskToSaveChanges() {
  if (!gEngine || gEngine->IsProjectModified() != 1) return true;
  const int answer = AskUser(GetLangText(LANG_ERROR_PROJECTMODIFY), GetProgramTitle(), mbYesNoCancel);
  if (closePauseMs > 0) QThread::msleep(static_cast<unsigned long>(closePauseMs));
  if (answer == mrCancel) return false;
  // Yes goes on only once the document is saved: a cancelled or failed Save As stops like Cancel.
  if (answer == mrYes && gEngine->HasImage() == 1 && !mnuFileSaveAsClick()) return false;
  return true;
}

bool TfrmMain::EngineIsFree() {
  ExecuteCommand(kBusyQueryId);
  int32_t busy = 0;
  return CopyCommandResult(&busy, 4) == 1 && busy != 1;
}

void TfrmMain::mnuFileNewClick() {
  if (!AskToSaveChanges()) return;
  if (!frmNuovo) frmNuovo = new TfrmNuovo(this);
  frmNuovo->ApplyLanguage(gEngine ? gEngine->GetLanguage() : nullptr);
  frmNuovo->LoadPresets();
  if (frmNuovo->exec() != 1) return;
  zoom_ = 1.0;
  SetToolMode(0, 0);
  mnuMask_DisabledClick();
  toolbutCategorieClick(WorkspaceButton(wsRetouch));
  int32_t width = frmNuovo->ChosenWidth(), height = frmNuovo->ChosenHeight();
  // The blank image is no file: File > Save then asks where, rather than writing beside the
  // document shown before.
  if (StatusOf(ExecuteCommand(kCmdNewProjectBlank, &width, &height)) == 1) {
    documentName_.clear();
    projectPath_.clear();
  }
  EnableDocumentMenus(true);
  mnuZoomFitClick();
  toolbutCategorieClick(WorkspaceButton(wsRetouch));
  RefreshLeftPanel(1);
  CollapseAllPanels();
  FormResize();
}

void TfrmMain::mnuFileLoadClick(QObject* sender) {
  if (!AskToSaveChanges()) return;
  if (!EngineIsFree()) return;
  QWidget* owner = this;
  if (sender && sender->objectName() == "frmWizard" && sender->isWidgetType()) owner = static_cast<QWidget*>(sender);
  CFileDialog dialog;
  int filterIndex = 1;
  const char* path = dialog.OpenFile(owner, nullptr, kFileDialogFlags, OpenFileFilters(), &filterIndex);
  if (path) OpenImageFile(path, 0);
}

void TfrmMain::OpenImageFile(const std::string& path, int32_t flag) {
  SetToolMode(0, 0);
  mnuMask_DisabledClick();
  toolbutCategorieClick(WorkspaceButton(wsRetouch));
  // The frame and paper overlays of the document shown so far go before the file is read: a project
  // brings its own paper, and an opened project is not changed by their removal.
  ExecuteCommand(kCmdFrameLoad);
  ExecuteCommand(kCmdPaperLoad);
  const bool opened = LoadImageFile(path, flag) == 1;
  if (opened && gEngine && gEngine->GetRecentPhotos()) gEngine->GetRecentPhotos()->AddRecent(path.c_str());
  // Opening a document is no change to it: the first edit marks it, so leaving an opened photo
  // untouched asks nothing.
  if (opened && gEngine) gEngine->SetProjectModified(0);
  CollapseAllPanels();
  RebuildRecentImages();
}

int32_t TfrmMain::LoadImageFile(const std::string& path, int32_t flag) {
  CommandResult result;
  if (IsProjectPath(path)) {
    result = ExecuteCommand(kCmdLoadProject, const_cast<char*>(path.c_str()));
  } else {
    result = ExecuteCommand(kCmdNewProject, const_cast<char*>(path.c_str()),
                            reinterpret_cast<void*>(static_cast<intptr_t>(flag)));
  }
  // A refused command (no engine, busy) leaves the document and its name as they were.
  if (!result) return 0;
  const int32_t status = StatusOf(result);
  if (status != 1) {
    documentName_.clear();
    projectPath_.clear();
    ShowCommandError(status, "LoadImage");
    return 0;
  }
  documentName_ = path;
  // Save writes the project that was opened; an opened image has none yet.
  projectPath_ = IsProjectPath(path) ? path : std::string();
  zoom_ = 1.0;
  SetToolMode(0, 0);
  mnuZoomFitClick();
  RefreshLeftPanel(1);
  EnableDocumentMenus(true);
  toolbutCategorieClick(WorkspaceButton(wsRetouch));
  FormResize();
  return 1;
}

// Save writes the project this document was opened from or last saved as. Without one it takes the
// name beside the document, unless a file has that name already: that may be another project, so
// Save As proposes it and its dialog asks before replacing it.
void TfrmMain::mnuFileSaveClick() {
  if (!gEngine || gEngine->HasImage() != 1) return;
  std::string path = projectPath_;
  if (path.empty()) {
    std::string folder, name;
    ProposeProjectName(documentName_, folder, name);
    path = folder + name;
    std::error_code error;
    if (path.size() < 4 || std::filesystem::exists(path, error)) {
      mnuFileSaveAsClick();
      return;
    }
  }
  SaveProjectTo(path);
  RebuildRecentImages();
  FormResize();
}

bool TfrmMain::mnuFileSaveAsClick() {
  if (!gEngine || gEngine->HasImage() != 1) return false;
  std::string folder, name;
  ProposeProjectName(documentName_, folder, name);
  CFileDialog dialog;
  int filterIndex = 1;
  const char* chosen = dialog.SaveFile(this, folder.empty() ? nullptr : folder.c_str(),
                                       name.empty() ? nullptr : name.c_str(), kFileDialogFlags,
                                       ProjectFileFilters(), &filterIndex);
  bool saved = false;
  if (chosen) {
    std::string path = chosen;
    if (!IsProjectPath(path)) path += ".tmvz";
    saved = SaveProjectTo(path);
  }
  RebuildRecentImages();
  FormResize();
  return saved;
}

bool TfrmMain::SaveProjectTo(const std::string& path) {
  const CommandResult result = ExecuteCommand(kCmdSaveProject, const_cast<char*>(path.c_str()));
  if (!result) return false;
  const int32_t status = StatusOf(result);
  if (status != 1) ShowCommandError(status, "commandSavePrj");
  if (status == 1) projectPath_ = path;
  return status == 1;
}

void TfrmMain::mnuFileExportImageClick() {
  if (!gEngine || gEngine->HasImage() != 1) return;
  std::string folder, name;
  ProposeImageName(documentName_, folder, name);
  CFileDialog dialog;
  int filterIndex = 1;
  const char* chosen = dialog.SaveFile(this, folder.empty() ? nullptr : folder.c_str(),
                                       name.empty() ? nullptr : name.c_str(), kFileDialogFlags, ExportFileFilters(),
                                       &filterIndex);
  if (chosen) {
    const std::string path = CompleteImageName(chosen, filterIndex, ExportFileFilters());
    const CommandResult result = ExecuteCommand(kCmdSaveImage, const_cast<char*>(path.c_str()));
    if (result && StatusOf(result) != 1) ShowCommandError(StatusOf(result), "commandSaveImage");
  }
  RebuildRecentImages();
  FormResize();
}

void TfrmMain::mnuFileCloseClick() { close(); }

void TfrmMain::RebuildRecentImages() {
  BuildRecentMenu(gEngine ? gEngine->GetRecentPhotos() : nullptr, mnuFilesRecenti,
                  [this](QAction* item) { RecentImageClick(item); });
}

void TfrmMain::RecentImageClick(QAction* item) {
  if (!item || !gEngine || !gEngine->GetRecentPhotos()) return;
  const char* path = gEngine->GetRecentPhotos()->GetItem(static_cast<int>(GetTag(item)));
  if (path) OpenImageFile(path, 0);
}

QToolButton* TfrmMain::WorkspaceButton(TWorkspace workspace) const {
  for (QToolButton* button : workspaceButtons) {
    if (button && GetTag(button) == workspace) return button;
  }
  return nullptr;
}
