// The print preview and the batch workspace in the work area, beside the canvas and the browser, and
// what the left frame asks of the window.
#include <QLayout>

#include "app/frames.h"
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

  frameMainLeft->refreshLeftPanel = [this](int32_t refreshOnly) { RefreshLeftPanel(refreshOnly); };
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
