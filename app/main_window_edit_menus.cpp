// The Modify, Eraser and Helper menus and the View menu's pan item: their items, separators and
// shortcuts, and the switches that enable the eraser and helper items after their commands.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <cctype>

#include "app/file_dialog.h"
#include "app/frames.h"
#include "app/main_window.h"
#include "app/message_boxes.h"
#include "app/version.h"
#include "controls/my_group_box.h"
#include "engine/eraser_manager.h"
#include "engine/mask_manager.h"
#include "engine/tavrix_ozm.h"
#include "language/text_ids.h"

namespace {

// A menu of the menu bar placed before `before`, its title by text id.
QMenu* InsertMenu(QMenuBar* bar, QMenu* before, const char* name) {
  auto* menu = new QMenu(bar);
  menu->setObjectName(name);
  // Given a null action, Qt appends the menu at the end of the bar.
  bar->insertMenu(before ? before->menuAction() : nullptr, menu);
  return menu;
}

}  // namespace

// Needs mnuView and mnuFilter to exist already: new menus are placed in front of them, and mnuView
// also receives the pan item. It must run before ConnectEditMenus, which uses the actions created
// here.
void TfrmMain::BuildEditMenus() {
  mnuModify = InsertMenu(menuBar(), mnuView, "mnuModify");
  texts_.push_back({mnuModify, LANG_MENU_MODIFY});
  mnuModifyUndo = AddItem(mnuModify, "mnuModifyUndo", LANG_MNUMODIFY_UNDO);
  mnuModifyRedo = AddItem(mnuModify, "mnuModifyRedo", LANG_MNUMODIFY_REDO);
  mnuModify->addSeparator();
  mnuModifyFlip = AddItem(mnuModify, "mnuModifyFlip", LANG_MNUMODIFY_FLIP);
  mnuModifyMirror = AddItem(mnuModify, "mnuModifyMirror", LANG_MNUMODIFY_MIRROR);
  mnuModifyCut = AddItem(mnuModify, "mnuModifyCut", LANG_MNUMODIFY_CUT);
  mnuModifyRotate = AddItem(mnuModify, "mnuModifyRotate", LANG_MNUMODIFY_ROTATE);
  mnuModifyResize = AddItem(mnuModify, "mnuModifyResize", LANG_MNUMODIFY_RESIZE);
  mnuModifySize = AddItem(mnuModify, "mnuModifySize", LANG_MNUMODIFY_SIZE);
  mnuModifySize->setVisible(false);
  mnuModify->addSeparator();
  mnuModifyFreeMem = AddItem(mnuModify, "mnuModifyFreeMem", LANG_MNUMODIFY_FREEMEM);
  mnuModifyUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  mnuModifyRedo->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z));

  mnuView->addSeparator();
  mnuPan = AddItem(mnuView, "mnuPan", LANG_MNUVIEW_PAN);

  mnuEraser = InsertMenu(menuBar(), mnuFilter, "mnuEraser");
  texts_.push_back({mnuEraser, LANG_MENU_ERASER});
  mnuEraser_New = AddItem(mnuEraser, "mnuEraser_New", LANG_MNUERASER_NEW);
  mnuEraser_Load = AddItem(mnuEraser, "mnuEraser_Load", LANG_MNUERASER_LOAD);
  mnuEraser_Save = AddItem(mnuEraser, "mnuEraser_Save", LANG_MNUERASER_SAVE);
  mnuEraser->addSeparator();
  mnuEraser_Delete = AddItem(mnuEraser, "mnuEraser_Delete", LANG_MNUERASER_DELETE);

  // Inserted before the same menu as the eraser, but later, so the order in the bar is Eraser,
  // Helper, Filter.
  mnuHelper = InsertMenu(menuBar(), mnuFilter, "mnuHelper");
  texts_.push_back({mnuHelper, LANG_MENU_HELPER});
  mnuMask_Enabled = AddItem(mnuHelper, "mnuMask_Enabled", LANG_MNUHELPER_ENABLED);
  mnuMask_Disabled = AddItem(mnuHelper, "mnuMask_Disabled", LANG_MNUHELPER_DISABLED);
  mnuHelper->addSeparator();
  mnuMask_New = AddItem(mnuHelper, "mnuMask_New", LANG_MNUHELPER_NEW);
  mnuMask_Load = AddItem(mnuHelper, "mnuMask_Load", LANG_MNUHELPER_LOAD);
  mnuMask_Save = AddItem(mnuHelper, "mnuMask_Save", LANG_MNUHELPER_SAVE);
  mnuHelper->addSeparator();
  mnuMask_Import = AddItem(mnuHelper, "mnuMask_Import", LANG_MNUHELPER_IMPORT);
  mnuMask_Export = AddItem(mnuHelper, "mnuMask_Export", LANG_MNUHELPER_EXPORT);
  mnuHelper->addSeparator();
  mnuMask_Clone = AddItem(mnuHelper, "mnuMask_Clone", LANG_MNUHELPER_CLONE);
  mnuMask_Delete = AddItem(mnuHelper, "mnuMask_Delete", LANG_MNUHELPER_DELETE);
  mnuMask_Invert = AddItem(mnuHelper, "mnuMask_Invert", LANG_MNUHELPER_INVERT);
}

// New and Load are left out on purpose of this switch: they are how the first eraser comes into
// being, so they must work while there is none.
void TfrmMain::EnableEraserItems(int32_t on) {
  mnuEraser_Save->setEnabled(on != 0);
  mnuEraser_Delete->setEnabled(on != 0);
  update();
}

// Covers the items that need a mask to work on. New, Load and Import are not in the list, since
// they can create the first one.
void TfrmMain::EnableMaskItems(int32_t on) {
  for (QAction* item : {mnuMask_Enabled, mnuMask_Disabled, mnuMask_Save, mnuMask_Export, mnuMask_Clone,
                        mnuMask_Delete, mnuMask_Invert})
    item->setEnabled(on != 0);
  for (const char* name : {"gbBrushAssistente", "gbAssistenteTools", "gbHelperToolsAdvanced"})
    frameMainRight->SetPanelEnabled(frameMainRight->Panel(name), on);
  update();
  // The panels are laid out again once all three have their new state.
  frameMainRight->RelayoutPanels();
}

// --- The handlers ----------------------------------------------------------------------------------

namespace {

constexpr int32_t kCmdUndo = 35;
constexpr int32_t kCmdHelperLabInit = 77;
constexpr int32_t kCmdRedo = 36;
constexpr int32_t kCmdMaskEnabled = 47;
constexpr int32_t kCmdMaskNew = 48;
constexpr int32_t kCmdMaskInvert = 51;
constexpr int32_t kCmdMaskInvertCurrent = 52;
constexpr int32_t kCmdMaskDelete = 53;
constexpr int32_t kCmdMaskClone = 54;
constexpr int32_t kCmdMaskLoad = 60;
constexpr int32_t kCmdMaskSave = 62;
constexpr int32_t kCmdMaskImport = 63;
constexpr int32_t kCmdMaskExport = 64;
constexpr int32_t kCmdMaskUpdate = 65;
constexpr int32_t kCmdEraserNew = 96;
constexpr int32_t kCmdEraserDelete = 97;
constexpr int32_t kCmdEraserLoad = 103;
constexpr int32_t kCmdEraserSave = 104;
constexpr int32_t kCmdFilterLabInit = 207;
// The limits are the highest counts allowed: with 10 erasers or 20 masks present, creating or
// loading another shows a message and does nothing more.
constexpr int32_t kEraserLimit = 10;
constexpr int32_t kMaskLimit = 20;

// A missing result reads as 0. The save handlers accept only 1 as success, so no answer is
// reported as an error too.
int32_t Status(CommandResult result) { return result ? *static_cast<const int32_t*>(result) : 0; }

// Gives 0 without an engine or manager, so callers need no null checks of their own; MaskCount
// does the same.
int32_t EraserCount() {
  return gEngine && gEngine->GetEraserManager() ? gEngine->GetEraserManager()->GetEraserCount() : 0;
}

int32_t MaskCount() { return gEngine && gEngine->GetMaskManager() ? gEngine->GetMaskManager()->GetMaskCount() : 0; }

// The mask export's own list.
const TFileFilterList& MaskExportFilters() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const TFileFilterList list = {{"All files supported ( *.bmp;*.jpg;*.jpeg)", "*.bmp;*.jpg;*.jpeg;"},
                                       {"Bitmap files (*.bmp)", "*.bmp"},
                                       {"JPEG files(*.jpg;*.jpeg)", "*.jpg;*.jpeg"}};
  return list;
}

}  // namespace

void TfrmMain::ConnectEditMenus() {
  // A disabled menu keeps its items' shortcuts silent.
  auto on = [this](QMenu* menu, QAction* item, void (TfrmMain::*handler)()) {
    // The menu and the handler are captured by value because they are parameters of the outer
    // lambda and are gone when the action fires. The menu's state is read at that moment, not at
    // connection time.
    connect(item, &QAction::triggered, this, [this, menu, handler] {
      if (menu->menuAction()->isEnabled()) (this->*handler)();
    });
  };
  on(mnuModify, mnuModifyUndo, &TfrmMain::mnuModifyUndoClick);
  on(mnuModify, mnuModifyRedo, &TfrmMain::mnuModifyRedoClick);
  on(mnuModify, mnuModifyFlip, &TfrmMain::mnuModifyFlipClick);
  on(mnuModify, mnuModifyMirror, &TfrmMain::mnuModifyMirrorClick);
  on(mnuModify, mnuModifyCut, &TfrmMain::mnuModifyCutClick);
  on(mnuModify, mnuModifyRotate, &TfrmMain::mnuModifyRotateClick);
  on(mnuModify, mnuModifyResize, &TfrmMain::mnuModifyResizeClick);
  on(mnuView, mnuPan, &TfrmMain::mnuPanClick);
  on(mnuEraser, mnuEraser_New, &TfrmMain::mnuEraser_NewClick);
  on(mnuEraser, mnuEraser_Load, &TfrmMain::mnuEraser_LoadClick);
  on(mnuEraser, mnuEraser_Save, &TfrmMain::mnuEraser_SaveClick);
  on(mnuEraser, mnuEraser_Delete, &TfrmMain::mnuEraser_DeleteClick);
  on(mnuHelper, mnuMask_Enabled, &TfrmMain::mnuMask_EnabledClick);
  on(mnuHelper, mnuMask_Disabled, &TfrmMain::mnuMask_DisabledClick);
  on(mnuHelper, mnuMask_New, &TfrmMain::mnuMask_NewClick);
  on(mnuHelper, mnuMask_Load, &TfrmMain::mnuMask_LoadClick);
  on(mnuHelper, mnuMask_Save, &TfrmMain::mnuMask_SaveClick);
  on(mnuHelper, mnuMask_Import, &TfrmMain::mnuMask_ImportClick);
  on(mnuHelper, mnuMask_Export, &TfrmMain::mnuMask_ExportClick);
  on(mnuHelper, mnuMask_Clone, &TfrmMain::mnuMask_CloneClick);
  on(mnuHelper, mnuMask_Delete, &TfrmMain::mnuMask_DeleteClick);
  on(mnuHelper, mnuMask_Invert, &TfrmMain::mnuMask_InvertClick);
}

// An item counts as enabled only if its menu is enabled too. If the parent is not a menu, the cast
// gives null and the item's own state decides. Handlers that ask this keep their guard even when
// called without the menu.
bool TfrmMain::ItemEnabled(QAction* item) const {
  const auto* menu = qobject_cast<const QMenu*>(item->parent());
  return item->isEnabled() && (!menu || menu->menuAction()->isEnabled());
}

void TfrmMain::ShowLimitMessage(int16_t textId) { AskUser(GetLangText(textId), GetProgramTitle(), mbOK); }

// --- Modify and View ---------------------------------------------------------------------------------

// Undo and redo: the history step, the refreshes, and the Filter Lab started again on its preview.
void TfrmMain::StepHistory(int32_t command) {
  // The step has to come first, since the panels, the view and both labs below are renewed from
  // the picture it leaves behind.
  ExecuteCommand(command);
  RefreshLeftPanel(1);
  RefreshView(1, 0, 0);
  // The lab is initialised before its preview runs, so the preview works on the stepped picture
  // and not on the earlier one.
  if (IsWorkspaceDown(wsFilterLab)) {
    ExecuteCommand(kCmdFilterLabInit);
    RunFilterLabPreview();
  }
  // The helper lab's spots are previewed on a copy of the view: taken again from the stepped picture.
  if (IsWorkspaceDown(wsHelperLab)) ExecuteCommand(kCmdHelperLabInit);
}

void TfrmMain::mnuModifyUndoClick() { StepHistory(kCmdUndo); }
void TfrmMain::mnuModifyRedoClick() { StepHistory(kCmdRedo); }

// Flip and mirror run the right panel's own button handlers, so menu and panel behave alike.
// Unlike cut, rotate and resize, they do not open the panel first.
void TfrmMain::mnuModifyFlipClick() { frameMainRight->toolbutModify_FlipClick(); }
void TfrmMain::mnuModifyMirrorClick() { frameMainRight->toolbutModify_MirrorClick(); }

void TfrmMain::OpenModifyPanel() {
  // The workspace is switched only when another one is active, which spares a second click on a
  // category button that is already down.
  if (!IsWorkspaceDown(wsRetouch)) toolbutCategorieClick(WorkspaceButton(wsRetouch));
  if (TMyGroupBox* panel = frameMainRight->Panel("gbModify")) frameMainRight->OpenClick(panel);
}

void TfrmMain::mnuModifyCutClick() {
  // The panel is opened before its button handler runs, so the retouch workspace is already in
  // place when the handler starts.
  OpenModifyPanel();
  frameMainRight->toolbutModify_CutClick();
}

void TfrmMain::mnuModifyRotateClick() {
  OpenModifyPanel();
  frameMainRight->toolbutModify_RotateClick();
}

void TfrmMain::mnuModifyResizeClick() {
  OpenModifyPanel();
  frameMainRight->toolbutModify_ResizeClick();
}

void TfrmMain::mnuPanClick() {
  SetToolMode(206, 0);
  // The calls are tried in order, and 0 means that the preview did not take over the repaint. The
  // helper lab is asked only after the first gives 0, and the full refresh runs only if both do.
  if (RefreshPreview() == 0 && RefreshHelperLabPreview() == 0) RefreshView(1, 0, 0);
}

// --- Eraser ------------------------------------------------------------------------------------------

void TfrmMain::AfterEraserChange() {
  RefreshLeftPanel(0);
  RefreshView(1, 0, 0);
  // This only ever switches the items on. The count is checked because a cancelled or failed load
  // arrives here as well; switching off is left to mnuEraser_DeleteClick.
  if (EraserCount() > 0) EnableEraserItems(1);
}

void TfrmMain::mnuEraser_NewClick() {
  if (!ItemEnabled(mnuEraser_New)) return;
  // Reaching the limit is answered with a message before any command is sent, so the engine is
  // never asked for an eleventh eraser from here.
  if (EraserCount() >= kEraserLimit) {
    ShowLimitMessage(LANG_ERROR_TOOMANY_ERASER);
    return;
  }
  ExecuteCommand(kCmdEraserNew);
  AfterEraserChange();
}

// Eraser and mask loads: the limit, the busy check, the dialog, then the command with the path.
void TfrmMain::LoadLayerImage(int32_t command, int32_t limit, int16_t limitText, bool eraser) {
  CFileDialog dialog;
  // The limit and the busy check both come before the dialog, so the user does not choose a file
  // that could not be loaded anyway.
  if ((eraser ? EraserCount() : MaskCount()) >= limit) {
    ShowLimitMessage(limitText);
    return;
  }
  if (!EngineIsFree()) return;
  int filterIndex = 1;
  // The path is used while the dialog object is still alive. The command takes plain pointers
  // without const, hence the cast.
  if (const char* path = dialog.OpenFile(this, nullptr, kFileDialogFlags, ImageFileFilters(), &filterIndex))
    ExecuteCommand(command, const_cast<char*>(path));
  // The refresh runs after a cancelled dialog too. Since the items are enabled by count, a cancel
  // with no layers leaves them disabled.
  if (eraser) {
    AfterEraserChange();
  } else {
    AfterMaskChange();
  }
}

void TfrmMain::mnuEraser_LoadClick() { LoadLayerImage(kCmdEraserLoad, kEraserLimit, LANG_ERROR_TOOMANY_ERASER, true); }

// Eraser and mask saves: the proposed image name, the completed chosen name, the command.
void TfrmMain::SaveLayerImage(int32_t command, const char* operation) {
  // Without an image there is nothing to save, and no dialog appears.
  if (!gEngine || gEngine->HasImage() != 1) return;
  CFileDialog dialog;
  std::string folder, name;
  // A folder or name left empty is passed to the dialog as null below.
  ProposeImageName(documentName_, folder, name);
  int filterIndex = 1;
  if (const char* chosen = dialog.SaveFile(this, folder.empty() ? nullptr : folder.c_str(),
                                           name.empty() ? nullptr : name.c_str(), kFileDialogFlags,
                                           ImageFileFilters(), &filterIndex)) {
    // The completed name is held in a local string because the command receives a pointer into it,
    // which must stay valid until the call returns.
    const std::string path = CompleteImageName(chosen, filterIndex, ImageFileFilters());
    const CommandResult result = ExecuteCommand(command, const_cast<char*>(path.c_str()));
    if (Status(result) != 1) ShowCommandError(Status(result), operation);
  }
  // Runs after a cancel as well as after a save.
  FormResize();
}

void TfrmMain::mnuEraser_SaveClick() { SaveLayerImage(kCmdEraserSave, "commandEraserSave"); }

void TfrmMain::mnuEraser_DeleteClick() {
  if (!ItemEnabled(mnuEraser_Delete)) return;
  ExecuteCommand(kCmdEraserDelete);
  RefreshLeftPanel(0);
  RefreshView(1, 0, 0);
  // The count is read after the delete: taking away the last eraser disables Save and Delete,
  // while with others left they stay enabled.
  if (EraserCount() == 0) EnableEraserItems(0);
}

// --- Helper ------------------------------------------------------------------------------------------

void TfrmMain::AfterMaskChange() {
  RefreshLeftPanel(0);
  RefreshView(1, 0, 0);
  // Enables the items by the real count, so an import or load that brought no mask does not switch
  // them on.
  if (MaskCount() > 0) EnableMaskItems(1);
}

// Helper > Enable and Disable: the edited mask stored, then the masks switched on or off.
void TfrmMain::SwitchMasks(QAction* item, int32_t on) {
  if (!ItemEnabled(item)) return;
  ExecuteCommand(kCmdMaskUpdate);
  ExecuteCommand(kCmdMaskEnabled, &on);
  RefreshLeftPanel(0);
  RefreshView(1, 0, 0);
}

void TfrmMain::mnuMask_EnabledClick() { SwitchMasks(mnuMask_Enabled, 1); }
void TfrmMain::mnuMask_DisabledClick() { SwitchMasks(mnuMask_Disabled, 0); }

void TfrmMain::mnuMask_NewClick() {
  if (!ItemEnabled(mnuMask_New)) return;
  if (MaskCount() >= kMaskLimit) {
    ShowLimitMessage(LANG_ERROR_TOOMANY_HELPER);
    return;
  }
  // The edited mask is stored before the new one is created, so that its latest changes are kept
  // when another mask takes its place.
  ExecuteCommand(kCmdMaskUpdate);
  ExecuteCommand(kCmdMaskNew);
  RefreshLeftPanel(0);
  if (!IsWorkspaceDown(wsHelper)) toolbutCategorieClick(WorkspaceButton(wsHelper));
  RefreshView(1, 0, 0);
  // Checked after the command, so the items come on only if a mask really exists now.
  if (MaskCount() > 0) EnableMaskItems(1);
}

void TfrmMain::mnuMask_LoadClick() { LoadLayerImage(kCmdMaskLoad, kMaskLimit, LANG_ERROR_TOOMANY_HELPER, false); }
void TfrmMain::mnuMask_ImportClick() { LoadLayerImage(kCmdMaskImport, kMaskLimit, LANG_ERROR_TOOMANY_HELPER, false); }
void TfrmMain::mnuMask_SaveClick() { SaveLayerImage(kCmdMaskSave, "commandAssistenteSave"); }

void TfrmMain::mnuMask_ExportClick() {
  if (!gEngine || gEngine->HasImage() != 1) return;
  CFileDialog dialog;
  std::string folder, name;
  // A document name of three characters or fewer proposes nothing, and the dialog opens without
  // folder or name.
  if (documentName_.size() > 3) {
    const size_t slash = documentName_.find_last_of('/');
    // The folder keeps its closing slash, so its length is also where the file name starts:
    // "/home/a/pic.JPG" splits into "/home/a/" and "pic.JPG".
    folder = slash == std::string::npos ? std::string() : documentName_.substr(0, slash + 1);
    name = documentName_.substr(folder.size());
    const size_t dot = name.find_last_of('.');
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    // Only the copy used for comparing is lowered, so "pic.PNG" keeps its spelling. The cast to
    // unsigned char is needed because tolower is undefined for negative values.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Another extension is replaced, so "pic.JPG" becomes "pic.png". Without a dot, substr gets
    // npos, keeps the whole name, and "pic" becomes "pic.png".
    if (extension != ".png") name = name.substr(0, dot) + ".png";
  }
  int filterIndex = 1;
  if (const char* chosen = dialog.SaveFile(this, folder.empty() ? nullptr : folder.c_str(),
                                           name.empty() ? nullptr : name.c_str(), kFileDialogFlags,
                                           MaskExportFilters(), &filterIndex)) {
    std::string path = chosen;
    // Only the file name decides: a dot in a folder name does not stop the extension.
    if (!FileNameHasDot(path) && filterIndex == 1) path += ".png";
    const CommandResult result = ExecuteCommand(kCmdMaskExport, const_cast<char*>(path.c_str()));
    if (Status(result) != 1) ShowCommandError(Status(result), "commandAssistenteExport");
  }
  FormResize();
}

void TfrmMain::mnuMask_CloneClick() {
  if (!ItemEnabled(mnuMask_Clone)) return;
  // The update goes first so that the clone is made from the mask as edited, not from its last
  // stored state.
  ExecuteCommand(kCmdMaskUpdate);
  ExecuteCommand(kCmdMaskClone);
  RefreshLeftPanel(0);
  RefreshView(1, 0, 0);
}

void TfrmMain::mnuMask_DeleteClick() {
  if (!ItemEnabled(mnuMask_Delete)) return;
  ExecuteCommand(kCmdMaskDelete);
  // When the last mask is gone, the items are disabled and the masks are also switched off in the
  // engine, with the same command the Disable item uses.
  if (MaskCount() == 0) {
    EnableMaskItems(0);
    int32_t off = 0;
    ExecuteCommand(kCmdMaskEnabled, &off);
  }
  // The refreshes wait until after the switch-off, so that panel and view show the final state.
  RefreshLeftPanel(1);
  RefreshView(1, 0, 0);
}

void TfrmMain::mnuMask_InvertClick() {
  // In the helper workspace the current mask is inverted directly. Elsewhere the edited mask is
  // stored first and the general invert command follows, so the inversion includes the latest
  // edits.
  if (IsWorkspaceDown(wsHelper)) {
    ExecuteCommand(kCmdMaskInvertCurrent);
  } else {
    ExecuteCommand(kCmdMaskUpdate);
    ExecuteCommand(kCmdMaskInvert);
  }
  RefreshLeftPanel(0);
  RefreshView(1, 0, 0);
}
