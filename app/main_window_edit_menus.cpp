// The Modify, Eraser and Helper menus and the View menu's pan item: their items, separators and
// shortcuts, and the switches that enable the eraser and helper items after their commands.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/frames.h"
#include "app/main_window.h"
#include "language/text_ids.h"

namespace {

// A menu of the menu bar placed before `before`, its title by text id.
QMenu* InsertMenu(QMenuBar* bar, QMenu* before, const char* name) {
  auto* menu = new QMenu(bar);
  menu->setObjectName(name);
  bar->insertMenu(before ? before->menuAction() : nullptr, menu);
  return menu;
}

}  // namespace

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

void TfrmMain::EnableEraserItems(int32_t on) {
  mnuEraser_Save->setEnabled(on != 0);
  mnuEraser_Delete->setEnabled(on != 0);
  update();
}

void TfrmMain::EnableMaskItems(int32_t on) {
  for (QAction* item : {mnuMask_Enabled, mnuMask_Disabled, mnuMask_Save, mnuMask_Export, mnuMask_Clone,
                        mnuMask_Delete, mnuMask_Invert})
    item->setEnabled(on != 0);
  for (const char* name : {"gbBrushAssistente", "gbAssistenteTools", "gbHelperToolsAdvanced"})
    frameMainRight->SetPanelEnabled(frameMainRight->Panel(name), on);
  update();
  frameMainRight->RelayoutPanels();
}
