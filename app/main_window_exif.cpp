// The EXIF workspace: a panel over the work area holding the open photo's camera and GPS values
// beside their keys.
#include <QLayout>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/exif_table.h"
#include "app/main_window.h"
#include "engine/tavrix_ozm.h"
#include "platform/vcl/colors.h"

namespace {
constexpr TColor kPanelExifColor = 0x3E3E3E;
}  // namespace

void TfrmMain::CreateExifPanel() {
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
}

void TfrmMain::FillExifTable() { ::FillExifTable(valueEditor, gEngine); }
