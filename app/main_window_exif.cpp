// The EXIF workspace: a panel over the work area holding the open photo's camera and GPS values
// beside their keys; and Options > Preferences.
#include <QAction>
#include <QLayout>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/exif_table.h"
#include "app/browser/folder_trees.h"
#include "app/main_window.h"
#include "app/options_dialog.h"
#include "engine/tavrix_ozm.h"
#include "platform/vcl/colors.h"

namespace {
constexpr TColor kPanelExifColor = 0x3E3E3E;
// The album's render-engine items, by the option's value.
constexpr const char* kRenderEngineItems[] = {"mnuPA_ProjectRenderEngine_Fast", "mnuPA_ProjectRenderEngine_HiQuality",
                                              "mnuPA_ProjectRenderEngine_FastPro", "mnuPA_ProjectRenderEngine_Pro",
                                              "mnuPA_ProjectRenderEngine_HiQualityPro"};
}  // namespace

void TfrmMain::BuildExifAndPreferences() {
  panelExif = new QWidget(panelMain);
  panelExif->setObjectName("panelExif");
  QPalette palette = panelExif->palette();
  palette.setColor(QPalette::Window, ToQColor(kPanelExifColor));
  palette.setColor(QPalette::Base, ToQColor(kPanelExifColor));
  panelExif->setPalette(palette);
  panelExif->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(panelExif);
  layout->setContentsMargins(0, 0, 0, 0);
  // The table fills the panel; its cells are drawn by the table's own delegate.
  valueEditor = CreateExifValueEditor(panelExif);
  layout->addWidget(valueEditor);
  panelMain->layout()->addWidget(panelExif);
  panelExif->hide();
  // The item is found under either of its names (the menu table renames it).
  for (const char* name : {"mnuOptionsPreferences", "mnuPreferences"}) {
    if (QAction* item = MenuItem(name)) {
      connect(item, &QAction::triggered, this, [this] { mnuOptionsPreferencesClick(); });
      break;
    }
  }
}

void TfrmMain::FillExifTable() { ::FillExifTable(valueEditor, gEngine); }

void TfrmMain::mnuOptionsPreferencesClick() {
  if (!frmOptions) return;
  // Filled each time it opens: a render engine chosen in the album menu since, or edits a Cancel
  // dropped, are not brought back by the next OK.
  frmOptions->OptionsToControls();
  frmOptions->exec();
}

void TfrmMain::CheckRenderEngineItem(int32_t renderEngine) {
  for (int32_t i = 0; i < int32_t(std::size(kRenderEngineItems)); ++i) {
    if (QAction* item = MenuItem(kRenderEngineItems[i])) {
      item->setCheckable(true);
      item->setChecked(i == renderEngine);
    }
  }
}

void TfrmMain::PreferencesApplied() {
  if (folderTrees) folderTrees->SetWorkerCount(gEngine->GetOptions()->effectiveWorkers);
  // Never over a file that was not read (a start that stopped early).
  if (optionsLoaded_) SaveOptions();
}
