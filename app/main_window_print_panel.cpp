// The print preview and the batch workspace in the work area, beside the canvas and the browser, and
// what the left frame asks of the window.
#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QSplitter>
#include <string>
#include <string_view>

#include "app/frames.h"
#include "app/interface_pictures.h"
#include "app/main_window.h"
#include "app/browser/folder_trees.h"
#include "language/text_ids.h"
#include "panels/batch_panel.h"
#include "panels/print_preview.h"

void TfrmMain::CreatePrintAndBatchPanels() {
  panelPrint = new TPrintPreview(panelMain);
  panelMain->layout()->addWidget(panelPrint);
  panelPrint->hide();
  panelPrint->setAutoFillBackground(true);
  panelPrint->OnResize = [this] { panelPrintResize(); };
  panelPrint->OnPointer = [this](int x, int y, bool leftDown) { shapeFrontMouseMove(x, y, leftDown); };
  frameMainRight->PrintPreview = panelPrint;

  panelBatch = new TBatchPanel(panelMain, folderTrees->treeviewSorg, folderTrees->treeviewDest, gThumbBatchSource,
                               gThumbBatchDest);
  panelMain->layout()->addWidget(panelBatch);
  panelBatch->hide();
  panelBatch->InitBatchPanel();
  connect(panelBatch->splitterBatch, &QSplitter::splitterMoved, this, [this] { splitterLeftCanResize(); });

  frameMainLeft->refreshLeftPanel = [this](int32_t refreshOnly) { RefreshLeftPanel(refreshOnly); };
  // File > Print hands the saved image to the preview.
  initPrintPreview = [this] {
    panelPrint->imgStampa->SetPicture(LoadInterfacePicture("share/print.bmp"));
    return frameMainRight->InitPrintPreview();
  };
  // The frames' buttons run the window's menu items by their handlers' names.
  frameMainTop->menuHandler = [this](const char* name) { RunMenuHandler(name); };
  frameMainLeft->menuHandler = [this](const char* name) { RunMenuHandler(name); };
  // The frames' hints go to the window's hint line.
  frameMainTop->showHint = [this](QWidget* control) {
    if (lblCommento && control) lblCommento->setText(control->statusTip());
  };
  frameMainTop->clearHint = [this] { NoCommentoMouseMove(); };
  frameMainLeft->showHint = [this](const QString& text) {
    if (lblCommento) lblCommento->setText(text);
  };
  frameMainLeft->LoadTabPictures();
  frameMainTop->LoadStrips();
}

void TfrmMain::ApplyWorkspacePanelTexts() {
  frameMainRight->ApplyPrintTexts();
  panelBatch->ApplyLanguage();
  frameMainLeft->lblAssistente->setText(GetLangText(LANG_LEFTFRAME_TABHELPER));
  frameMainLeft->lblEraser->setText(GetLangText(LANG_LEFTFRAME_TABERASER));
}

void TfrmMain::panelPrintResize() { frameMainRight->LayoutPrintPreview(); }

void TfrmMain::shapeFrontMouseMove(int x, int y, bool leftDown) {
  frameMainRight->DragPrintImage(x, y, leftDown ? 1 : 0);
}

void TfrmMain::imgStampaMouseMove(int x, int y, bool leftDown) { shapeFrontMouseMove(x, y, leftDown); }

// A handler's name is its item's name and "Click": the item is triggered, so a disabled item (or one in a
// disabled menu) does nothing, as from the menu bar. The Filter Lab preview is a button of the window.
void TfrmMain::RunMenuHandler(const char* name) {
  const std::string handler(name ? name : "");
  constexpr std::string_view kSuffix = "Click";
  if (handler == "butFilterLab_PreviewClick") {
    butFilterLab_PreviewClick();
    return;
  }
  if (handler.size() <= kSuffix.size() || handler.compare(handler.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) {
    return;
  }
  if (QAction* item = MenuItem(handler.substr(0, handler.size() - kSuffix.size()).c_str())) item->trigger();
}
