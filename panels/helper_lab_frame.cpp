// The helper-lab panels of the right frame: their controls and the handlers that pass each event to
// the helper lab's controller.
#include <QToolButton>
#include <cmath>

#include "app/frames.h"
#include "app/main_window.h"
#include "controls/my_button.h"
#include "controls/my_color_layer.h"
#include "controls/my_group_box.h"
#include "controls/my_static_text.h"
#include "controls/my_track_bar_mac.h"
#include "engine/tavrix_ozm.h"
#include "filters/presets.h"
#include "panels/helper_lab_panel.h"
#include "platform/vcl/events.h"

namespace {

// Builds the helper lab's controls and turns their events into calls on the controller that Lab()
// returns, which holds the items while this code holds the widgets. Handlers that may change the
// list of items call the controller first and then have it rebuild the layer tree. Selecting an
// item also switches the tool mode and brings up the filter options box, whose sliders feed values
// back to the controller. The main window binds those option controls to the lab and asks it to
// draw its overlay. Frame handlers do nothing while there is no controller.
constexpr TToolMode kToolModeEditSpot = 681;

CTavrixInterface_HelperLab* Lab() { return gHelperLabInterface; }

}  // namespace

void TframeMainRight::BuildHelperLabPanel() {
  TMyGroupBox* panel = Panel("gbHelperLab");
  TMyGroupBox* layers = Panel("gbHelperLabLayer");
  // Both boxes are needed: if either is missing, no control is made in the other.
  if (!panel || !layers) return;
  auto button = [this](QWidget* parent, const char* name, QRect geometry, void (TframeMainRight::*handler)()) {
    return NewPanelButton(parent, name, geometry, handler);
  };
  stHelperLab_Filter = new TMyStaticText(panel);
  stHelperLab_Filter->setObjectName("stHelperLab_Filter");
  stHelperLab_Filter->setGeometry(4, 24, 305, 19);
  cbHelperLab_Filter = new TComboBox(panel);
  cbHelperLab_Filter->setObjectName("cbHelperLab_Filter");
  cbHelperLab_Filter->setGeometry(4, 46, 305, 21);
  butHelperLab_Add = button(panel, "butHelperLab_Add", {4, 80, 150, 30}, &TframeMainRight::butHelperLab_AddClick);
  butHelperLab_Clear =
      button(panel, "butHelperLab_Clear", {164, 80, 150, 30}, &TframeMainRight::butHelperLab_ClearClick);
  butHelperLab_Apply =
      button(panel, "butHelperLab_Apply", {4, 120, 310, 30}, &TframeMainRight::butHelperLab_ApplyClick);

  tvHelperLabLayer = new THelperLabTree(layers);
  tvHelperLabLayer->setObjectName("tvHelperLabLayer");
  tvHelperLabLayer->setGeometry(4, 24, 310, 200);
  tvHelperLabLayer->OnClick = [this](THelperLabTree*) { tvHelperLabLayerClick(); };
  tvHelperLabLayer->OnDblClick = [this](THelperLabTree*) { tvHelperLabLayerDblClick(); };
  // The returned bool tells the tree whether the dragged data may be dropped there.
  tvHelperLabLayer->OnDragOver = [this](THelperLabTree* tree, const QMimeData* data) {
    return tvHelperLabLayerDragOver(tree, data);
  };
  tvHelperLabLayer->OnDragDrop = [this](THelperLabTree*, const QMimeData* data, QPoint position) {
    tvHelperLabLayerDragDrop(data, position);
  };
  tvHelperLabLayer->OnEdited = [this](THelperLabTree*, QTreeWidgetItem* node, const QString& text) {
    tvHelperLabLayerEdited(node, text);
  };
  auto slider = [this, layers](const char* name, int top, int min) {
    auto* s = new TMyTrackBarMac(layers);
    s->setObjectName(name);
    s->setGeometry(4, top, 310, 31);
    s->SetMin(min);
    s->SetMax(100);
    s->SetFrequency(1);
    s->SetPosition(100);
    // Attached last on purpose: the handler reads both sliders, and while the hardness slider is
    // being set up the opacity slider does not exist yet.
    s->OnChange = [this](QObject*) { tbHelperLab_HardnessChange(); };
    return s;
  };
  // Hardness starts at 1 and opacity at 0, so a spot can be fully transparent but its hardness
  // never reaches zero here.
  tbHelperLab_Hardness = slider("tbHelperLab_Hardness", 230, 1);
  tbHelperLab_Opacity = slider("tbHelperLab_Opacity", 264, 0);
  butHelperLab_Delete =
      button(layers, "butHelperLab_Delete", {4, 304, 150, 30}, &TframeMainRight::butHelperLab_DeleteClick);
  butHelperLab_Invert =
      button(layers, "butHelperLab_Invert", {164, 304, 150, 30}, &TframeMainRight::butHelperLab_InvertClick);
}

void TframeMainRight::HelperLabOptionChange(QObject* slider) {
  if (Lab()) Lab()->TakeOption(dynamic_cast<TMyTrackBarMac*>(slider));
}

// A preset sets the shown sliders from the slots their descriptors name, then all go to the spot.
void TframeMainRight::HelperLabPresetChosen() {
  // OptionsCurrent is asked first because the option list is used below without a null check.
  if (!Lab() || !gEngine || !Lab()->OptionsCurrent()) return;
  CTavrixPresettingFilter* presets = gEngine->GetPresets();
  const s_FiltriValues* values =
      presets ? presets->GetPreset(Lab()->GetCurrentFilterId(), cbPresetting->currentIndex()) : nullptr;
  if (!values) return;
  // The flag marks the position changes below as a fill rather than user input. It is cleared
  // before TakeAllOptions, which passes the finished set on in one go.
  fillingOptions_ = true;
  s_FiltriOption* option = Lab()->CurrentOptions();
  int index = 0;
  // The index counts every control, not just sliders, because it also picks the matching
  // tbOpzione. If the first control is of another kind and the second is a slider, the second
  // still sets tbOpzione[1]. The limit of 6 bounds that index.
  for (cFilterControl* control = option->Head; control && index < option->Count && index < 6;
       control = control->Next, ++index) {
    if (control->Kind != kControlSlider) continue;
    const auto* descriptor = static_cast<const s_FiltroSlider*>(control);
    // A slot of 8 or more is skipped before it can index the preset's values.
    if (descriptor->Slot >= 8) continue;
    // Type decides which array the slot refers to: slot 3 reads Value[3] for type 0 and ValueF[3]
    // for any other type.
    tbOpzione[static_cast<size_t>(index)]->SetPosition(descriptor->Type == 0 ? values->Value[descriptor->Slot]
                                                                             : values->ValueF[descriptor->Slot]);
  }
  fillingOptions_ = false;
  Lab()->TakeAllOptions();
}

void TframeMainRight::butHelperLab_AddClick() {
  if (Lab()) Lab()->BeginAdd();
}

void TframeMainRight::butHelperLab_ClearClick() {
  if (!Lab()) return;
  Lab()->ClearItems();
  Lab()->RebuildLayerTree(tvHelperLabLayer);
}

void TframeMainRight::tbHelperLab_HardnessChange() {
  if (!Lab()) return;
  // Moving either slider sends both values. Fractions are cut off, not rounded, so 49.9 is sent as
  // 49.
  Lab()->SetHardnessOpacity(static_cast<int32_t>(std::trunc(tbHelperLab_Hardness->Position())),
                            static_cast<int32_t>(std::trunc(tbHelperLab_Opacity->Position())));
}

void TframeMainRight::tvHelperLabLayerClick() {
  if (!Lab() || !frmMain) return;
  // When nothing gets selected, the tool mode and the options box stay as they were.
  const bool selected = Lab()->SelectItem(tvHelperLabLayer, tbHelperLab_Hardness, tbHelperLab_Opacity);
  if (!selected) return;
  frmMain->SetToolMode(kToolModeEditSpot, 0);
  // The hardness slider sits inside another box, so its top is converted to this frame's
  // coordinates. That matches what move expects when the options box is a direct child of the
  // frame.
  gbFiltriOptions->move(1, tbHelperLab_Hardness->mapTo(this, QPoint(0, 0)).y());
  butFilterAll->hide();
  butFilterBrush->hide();
  gbFiltriOptions->show();
  gbFiltriOptions->setEnabled(true);
  // Raising puts the box above its siblings, so it covers the layer controls from the hardness
  // slider down.
  gbFiltriOptions->raise();
}

bool TframeMainRight::tvHelperLabLayerDragOver(QObject* sender, const QMimeData* data) {
  // Without a controller every drag is refused.
  return Lab() && Lab()->AcceptDrag(sender, data);
}

void TframeMainRight::tvHelperLabLayerDragDrop(const QMimeData* data, QPoint position) {
  if (!Lab()) return;
  // The drop is handled before the rebuild, since its position refers to the tree as the user sees
  // it.
  Lab()->DropItem(tvHelperLabLayer, data, position.x(), position.y());
  Lab()->RebuildLayerTree(tvHelperLabLayer);
}

void TframeMainRight::butHelperLab_DeleteClick() {
  if (!Lab()) return;
  Lab()->DeleteItem();
  Lab()->RebuildLayerTree(tvHelperLabLayer);
}

void TframeMainRight::butHelperLab_InvertClick() {
  if (Lab()) Lab()->InvertItem();
}

void TframeMainRight::butHelperLab_ApplyClick() {
  if (!Lab()) return;
  Lab()->ApplyItems();
  Lab()->RebuildLayerTree(tvHelperLabLayer);
}

void TframeMainRight::tvHelperLabLayerDblClick() {
  // This only starts the edit; the changed text arrives separately through OnEdited and goes to
  // RenameItem.
  if (Lab()) Lab()->EditItemName(tvHelperLabLayer);
}

void TframeMainRight::tvHelperLabLayerEdited(QTreeWidgetItem* node, const QString& text) {
  if (Lab()) Lab()->RenameItem(node, text);
}

void TfrmMain::BindHelperLabPanel() {
  // The frame and the helper lab must both exist by now, as neither pointer is tested.
  TframeMainRight* frame = frameMainRight;
  helperLabInterface->BindControls(frame->tbOpzione, frame->toolbarChannel, frame->toolbutChannel_Red,
                                   frame->toolbutChannel_Green, frame->toolbutChannel_Blu,
                                   frame->toolbutChannel_All, frame->shapeFilterOptionsColor,
                                   frame->shapeFilterOptionsColor2, frame->stPresettingTitle, frame->cbPresetting);
  // The callback keeps the frame pointer, so the frame must outlive it. The options box is looked
  // up at each call, not when binding.
  helperLabInterface->OnOptionsClosed = [frame] {
    if (frame->gbFiltriOptions) frame->gbFiltriOptions->hide();
  };
}

void TfrmMain::DrawHelperLabOverlay(TCanvas* canvas) {
  // Nothing is drawn outside the helper lab workspace. The scroll offsets and zoom go along so the
  // overlay can follow the image as it is shown.
  if (!IsWorkspaceDown(wsHelperLab) || !helperLabInterface) return;
  helperLabInterface->DrawItemOverlay(canvas, scrollOffsetX_, scrollOffsetY_, zoom_);
}
