// The golden-ratio guides panel of the retouch workspace: four grouped buttons choose the guides
// drawn over the image (thirds, golden section, golden triangles in both orientations), a slider
// their line width, Reset puts them back over the whole image and Apply crops the image to their
// rectangle. The guides' state lives in the engine; the view draws them in tool mode 701.
#include <QButtonGroup>
#include <QToolButton>
#include <cmath>

#include "app/frames.h"
#include "app/main_window.h"
#include "controls/my_button.h"
#include "controls/my_group_box.h"
#include "controls/my_track_bar_mac.h"

namespace {

constexpr int32_t kCmdCut = 42;
constexpr int32_t kCmdDivineProportionInit = 105;
constexpr int32_t kCmdDivineProportionSetDim = 109;
constexpr int32_t kCmdDivineProportionGetRect = 111;
constexpr int32_t kCmdDivineProportionSetType = 113;

// The engine's guide type of each button, by the button's Tag.
constexpr int32_t kGuideTypes[4] = {115, 116, 117, 118};
constexpr int kButtonWidth = 55, kButtonHeight = 54;

}  // namespace

void TframeMainRight::BuildDivineProportionPanel() {
  TMyGroupBox* panel = Panel("gbDivineProportion");
  if (!panel) return;
  toolbarDivineProportion = new QWidget(panel);
  toolbarDivineProportion->setObjectName("toolbarDivineProportion");
  toolbarDivineProportion->setGeometry(8, 28, 4 * kButtonWidth, kButtonHeight);
  auto* group = new QButtonGroup(toolbarDivineProportion);
  group->setExclusive(true);
  const std::pair<const char*, QToolButton**> buttons[] = {{"toolbutDP_Terzi", &toolbutDP_Terzi},
                                                           {"toolbutDP_SezioneAurea", &toolbutDP_SezioneAurea},
                                                           {"toolbutDP_TriangoliAurei", &toolbutDP_TriangoliAurei},
                                                           {"toolbutDP_TriangoliAureiInv", &toolbutDP_TriangoliAureiInv}};
  for (int i = 0; i < 4; ++i) {
    auto* button = new QToolButton(toolbarDivineProportion);
    button->setObjectName(buttons[i].first);
    button->setGeometry(i * kButtonWidth, 0, kButtonWidth, kButtonHeight);
    button->setCheckable(true);
    button->setAutoRaise(true);
    SetTag(button, i);
    group->addButton(button);
    connect(button, &QToolButton::clicked, this, [this, button] { toolbutDP_TypeClick(button); });
    *buttons[i].second = button;
  }
  toolbutDP_Terzi->setChecked(true);

  tbDivineProportion_Dim = new TMyTrackBarMac(panel);
  tbDivineProportion_Dim->setObjectName("tbDivineProportion_Dim");
  tbDivineProportion_Dim->setGeometry(8, 90, 306, 31);
  tbDivineProportion_Dim->SetMin(1);
  tbDivineProportion_Dim->SetMax(10);
  tbDivineProportion_Dim->SetFrequency(1);
  tbDivineProportion_Dim->SetPosition(1);
  tbDivineProportion_Dim->OnChange = [this](QObject*) { tbDivineProportion_DimChange(); };
  butDivineProportion_Reset = NewPanelButton(panel, "butDivineProportion_Reset", {8, 130, 306, 30},
                                             &TframeMainRight::butDivineProportion_ResetClick);
  butDivineProportion_Apply = NewPanelButton(panel, "butDivineProportion_Apply", {8, 168, 306, 30},
                                             &TframeMainRight::butDivineProportion_ApplyClick);
}

void TframeMainRight::ShowDivineProportionPictures() {
  QToolButton* const buttons[] = {toolbutDP_Terzi, toolbutDP_SezioneAurea, toolbutDP_TriangoliAurei,
                                  toolbutDP_TriangoliAureiInv};
  for (size_t i = 0; i < 4 && i < imglistDivineProportion.size(); ++i) {
    QToolButton* button = buttons[i];
    if (!button) continue;
    button->setIcon(QIcon(QPixmap::fromImage(imglistDivineProportion[i])));
    button->setIconSize(imglistDivineProportion[i].size());
  }
}

void TframeMainRight::toolbutDP_TypeClick(QObject* sender) {
  if (!frmMain) return;
  const intptr_t tag = GetTag(sender);
  if (tag < 0 || tag > 3) return;
  int32_t type = kGuideTypes[tag];
  frmMain->ExecuteCommand(kCmdDivineProportionSetType, &type);
  frmMain->RefreshView(1, 0, 0);
}

void TframeMainRight::tbDivineProportion_DimChange() {
  if (!frmMain) return;
  int32_t width = static_cast<int32_t>(std::trunc(tbDivineProportion_Dim->Position()));
  frmMain->ExecuteCommand(kCmdDivineProportionSetDim, &width);
  frmMain->RefreshView(1, 0, 0);
}

void TframeMainRight::butDivineProportion_ResetClick() {
  if (!frmMain) return;
  // The width slider keeps its place: the lines are 1 pixel wide until it moves again.
  frmMain->ExecuteCommand(kCmdDivineProportionInit);
  frmMain->RefreshView(1, 0, 0);
}

void TframeMainRight::butDivineProportion_ApplyClick() {
  if (!frmMain) return;
  if (const auto* guides = static_cast<const int32_t*>(frmMain->ExecuteCommand(kCmdDivineProportionGetRect))) {
    // The rectangle is the engine's own: the crop reads it before the guides are reset.
    int32_t rect[4] = {guides[0], guides[1], guides[2], guides[3]};
    frmMain->ExecuteCommand(kCmdCut, rect);
    frmMain->ExecuteCommand(kCmdDivineProportionInit);
  }
  frmMain->RefreshView(1, 0, 0);
}
