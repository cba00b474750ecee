// The retouch tool panels that are not catalogue filters: the cut-out to transparency (shown over
// white) and to a helper mask, inpaint under the cut-out painting, the fusion overlay that the user
// places with handles, and the clearing of the EXIF data. The state lives in the engine.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>
#include <cmath>

#include "app/file_dialog.h"
#include "app/frames.h"
#include "app/main_window.h"
#include "controls/my_button.h"
#include "controls/my_group_box.h"
#include "controls/my_track_bar_mac.h"
#include "engine/tavrix_ozm.h"
#include "filters/filter_values.h"

namespace {

// Command numbers for ExecuteCommand. What comes back depends on the command, so each caller casts
// it: a mask surface for the two cut-out surface commands, a pointer to an int32_t for
// kCmdTransformExists, a plain success test for kCmdFilterProject.
constexpr int32_t kCmdSetViewProjectFlags = 11;
constexpr int32_t kCmdFilterProject = 15;
constexpr int32_t kCmdFilterPrjPreview = 17;
constexpr int32_t kCmdClearExif = 21;
constexpr int32_t kCmdMaskNewFromAlpha = 49;
constexpr int32_t kCmdCutoutSurface = 120;
constexpr int32_t kCmdCutoutSurfacePreview = 121;
constexpr int32_t kCmdTransformLoad = 125;
constexpr int32_t kCmdTransformRaster = 126;
constexpr int32_t kCmdTransformRepeat = 127;
constexpr int32_t kCmdTransformReset = 128;
constexpr int32_t kCmdTransformExists = 130;

// These numbers serve twice: cast to FilterId they fetch the option record, and passed by address
// they tell the filter commands which filter to run.
constexpr int32_t kFilterCutout = 950;
constexpr int32_t kFilterInpaint = 980;
constexpr int32_t kViewFlagOverWhite = 16;
constexpr TToolMode kModeTransform = 704;
constexpr uint32_t kOpenPictureFlags = 0x881804;

// Drops the fraction rather than rounding, so a slider at 40.9 gives 40.
int32_t Truncated(const TMyTrackBarMac* slider) { return static_cast<int32_t>(std::trunc(slider->Position())); }

// The cut-out sliders into the option record of filter 950.
void TakeCutoutValues(s_FiltriOption* option, const TMyTrackBarMac* tolerance, const TMyTrackBarMac* smooth) {
  // The slot order is fixed: tolerance (0 to 255) goes in slot 0 and smoothing (0 to 100) in slot
  // 1. Preview and apply both fill their record through here, so they read the sliders alike.
  option->Values.Value[0] = Truncated(tolerance);
  option->Values.Value[1] = Truncated(smooth);
}

}  // namespace

// Fills each group box that Panel finds; a box that is not found is skipped and its member
// pointers are not assigned here.
void TframeMainRight::BuildRetouchToolPanels() {
  auto button = [this](QWidget* parent, const char* name, QRect geometry, void (TframeMainRight::*handler)()) {
    return NewPanelButton(parent, name, geometry, handler);
  };
  auto slider = [](QWidget* parent, const char* name, int top, double max, double position) {
    auto* s = new TMyTrackBarMac(parent);
    s->setObjectName(name);
    s->setGeometry(8, top, 306, 31);
    s->SetMin(0);
    s->SetMax(max);
    s->SetFrequency(1);
    s->SetPosition(position);
    return s;
  };
  if (TMyGroupBox* cutout = Panel("gbScontornoSimple")) {
    tbScontornoSimple = slider(cutout, "tbScontornoSimple", 30, 255, 40);
    tbScontornoSimple_Smooth = slider(cutout, "tbScontornoSimple_Smooth", 64, 100, 50);
    // The handler is attached only after both sliders exist and have their start positions. It
    // reads both of them, and setting the start values must not trigger a preview while the panel
    // is being built.
    for (TMyTrackBarMac* s : {tbScontornoSimple, tbScontornoSimple_Smooth})
      s->OnChange = [this](QObject*) { tbScontornoSimpleChange(); };
    butScontornoSimple_Apply = button(cutout, "butScontornoSimple_Apply", {8, 102, 306, 30},
                                      &TframeMainRight::butScontornoSimple_ApplyClick);
  }
  if (TMyGroupBox* inpaint = Panel("gbInpaintSimple"))
    butInpaintSimpleApply =
        button(inpaint, "butInpaintSimpleApply", {8, 40, 306, 30}, &TframeMainRight::butInpaintSimpleApplyClick);
  if (TMyGroupBox* fusion = Panel("gbFusionSimple")) {
    butFusionSimpleSelect =
        button(fusion, "butFusionSimpleSelect", {8, 30, 306, 30}, &TframeMainRight::butFusionSimpleSelectClick);
    butFusionSimpleReset =
        button(fusion, "butFusionSimpleReset", {8, 70, 306, 30}, &TframeMainRight::butFusionSimpleResetClick);
    butFusionSimpleRepeat =
        button(fusion, "butFusionSimpleRepeat", {8, 110, 306, 30}, &TframeMainRight::butFusionSimpleRepeatClick);
    butFusionSimpleApply =
        button(fusion, "butFusionSimpleApply", {8, 150, 306, 30}, &TframeMainRight::butFusionSimpleApplyClick);
    butFusionSimpleClear =
        button(fusion, "butFusionSimpleClear", {8, 190, 306, 30}, &TframeMainRight::butFusionSimpleClearClick);
    // There is nothing to repeat yet; butFusionSimpleApplyClick enables this button after an
    // overlay has been applied.
    butFusionSimpleRepeat->setEnabled(false);
    lblCompositeEngine = new QLabel(fusion);
    lblCompositeEngine->setObjectName("lblCompositeEngine");
    lblCompositeEngine->hide();
    cbCompositeEngine = new QComboBox(fusion);
    cbCompositeEngine->setObjectName("cbCompositeEngine");
    cbCompositeEngine->hide();
  }
  if (TMyGroupBox* exif = Panel("gbExif")) {
    cbExifSaveData = new QCheckBox(exif);
    cbExifSaveData->setObjectName("cbExifSaveData");
    cbExifSaveData->setGeometry(8, 30, 306, 21);
    cbExifSaveData->setEnabled(false);
    butSaveExifData = button(exif, "butSaveExifData", {8, 58, 306, 30}, nullptr);
    butSaveExifData->setEnabled(false);
    butClearExifData = button(exif, "butClearExifData", {8, 96, 306, 30}, &TframeMainRight::butClearExifDataClick);
  }
  // The buttons made here join the frame's button styling.
  StyleControlLists();
}

// Live preview, run on each change of either slider. The settings travel through the option
// record, while the command itself receives just the filter number, so the record must be complete
// before the preview command runs.
void TframeMainRight::tbScontornoSimpleChange() {
  if (!gEngine || !frmMain) return;
  s_FiltriOption* option = gEngine->GetFilterParams(static_cast<FilterId>(kFilterCutout));
  if (!option) return;
  TakeCutoutValues(option, tbScontornoSimple, tbScontornoSimple_Smooth);
  // The mask pointer of an earlier run is dropped first, so the record does not carry it while the
  // tool mode changes and the new surface is fetched.
  option->Values.Mask = nullptr;
  frmMain->SetToolMode(0, 0);
  // The surface is fetched after the tool mode has been reset and is only borrowed here: nothing
  // in this method frees it.
  option->Values.Mask = static_cast<CSurfaceData*>(frmMain->ExecuteCommand(kCmdCutoutSurfacePreview));
  int32_t filter = kFilterCutout;
  frmMain->ExecuteCommand(kCmdFilterPrjPreview, &filter);
  // The preview is shown over white: transparent pixels show white.
  int32_t flags = kViewFlagOverWhite;
  frmMain->ExecuteCommand(kCmdSetViewProjectFlags, &flags);
  frmMain->RefreshView(0, 1, 0);
}

// Runs the cut-out on the project. The sliders are copied again because the apply record is
// obtained separately from the preview's, then the filter runs and a helper mask is made from the
// resulting alpha.
void TframeMainRight::butScontornoSimple_ApplyClick() {
  if (!gEngine || !frmMain) return;
  s_FiltriOption* option = gEngine->GetApplyFilterParams(static_cast<FilterId>(kFilterCutout));
  if (!option) return;
  TakeCutoutValues(option, tbScontornoSimple, tbScontornoSimple_Smooth);
  option->Values.Mask = static_cast<CSurfaceData*>(frmMain->ExecuteCommand(kCmdCutoutSurface));
  int32_t filter = kFilterCutout;
  const CommandResult applied = frmMain->ExecuteCommand(kCmdFilterProject, &filter);
  // The view is refreshed before the result is tested, so it is also brought up to date after a
  // run that did not go through.
  frmMain->RefreshView(1, 0, 0);
  // A run that was cancelled or refused changed nothing: no mask is made from it.
  if (!applied) return;
  // This has to follow the filter, since the mask is taken from the transparency that the run
  // produced.
  frmMain->ExecuteCommand(kCmdMaskNewFromAlpha);
  frmMain->RefreshLeftPanel(1);
}

// Takes the same surface command as the cut-out apply for its mask, but has no sliders: the
// painted area is the only input set here. The old mask is cleared before the tool mode is reset,
// and the new one is stored before the filter starts.
void TframeMainRight::butInpaintSimpleApplyClick() {
  if (!gEngine || !frmMain) return;
  s_FiltriOption* option = gEngine->GetApplyFilterParams(static_cast<FilterId>(kFilterInpaint));
  if (!option) return;
  option->Values.Mask = nullptr;
  frmMain->SetToolMode(0, 0);
  option->Values.Mask = static_cast<CSurfaceData*>(frmMain->ExecuteCommand(kCmdCutoutSurface));
  int32_t filter = kFilterInpaint;
  frmMain->ExecuteCommand(kCmdFilterProject, &filter);
  frmMain->RefreshView(1, 0, 0);
}

void TframeMainRight::butFusionSimpleSelectClick() {
  if (!frmMain) return;
  CFileDialog dialog;
  int filterIndex = 1;
  const char* path = dialog.OpenFile(window(), nullptr, kOpenPictureFlags, ImageFileFilters(), &filterIndex);
  // A null path means that no file was chosen; the current overlay and tool mode then stay as they
  // are.
  if (!path) return;
  // The overlay is loaded before the transform mode is switched on, so the mode starts with the
  // new picture. The cast only fits the path to the command's argument type.
  frmMain->ExecuteCommand(kCmdTransformLoad, const_cast<char*>(path));
  frmMain->SetToolMode(kModeTransform, 0);
  frmMain->RefreshView(1, 0, 0);
}

void TframeMainRight::butFusionSimpleResetClick() {
  if (!frmMain) return;
  frmMain->ExecuteCommand(kCmdTransformReset);
  frmMain->RefreshView(1, 0, 0);
}

// Brings back the last overlay for another placement, provided that the engine reports one.
void TframeMainRight::butFusionSimpleRepeatClick() {
  if (!frmMain) return;
  const auto* exists = static_cast<const int32_t*>(frmMain->ExecuteCommand(kCmdTransformExists));
  // Both a null result and a stored 0 mean that there is nothing to repeat; the tool mode is then
  // left alone.
  if (!exists || *exists == 0) return;
  frmMain->ExecuteCommand(kCmdTransformRepeat);
  frmMain->SetToolMode(kModeTransform, 0);
  frmMain->RefreshView(1, 0, 0);
}

void TframeMainRight::butFusionSimpleApplyClick() {
  if (!frmMain) return;
  // The overlay is rastered while the transform mode is still on; only afterwards is the mode left
  // and Repeat made available.
  frmMain->ExecuteCommand(kCmdTransformRaster);
  frmMain->SetToolMode(0, 0);
  frmMain->RefreshView(1, 0, 0);
  butFusionSimpleRepeat->setEnabled(true);
}

void TframeMainRight::butFusionSimpleClearClick() {
  if (!frmMain) return;
  // The load command with a null path removes the overlay instead of loading one.
  frmMain->ExecuteCommand(kCmdTransformLoad, nullptr);
  frmMain->RefreshView(1, 0, 0);
}

void TframeMainRight::butClearExifDataClick() {
  if (!frmMain) return;
  // Row 0 is the table's title row; every row below it is a tag whose value is emptied, keys stay.
  if (QTableWidget* table = frmMain->valueEditor) {
    // With a rowCount of 5 this visits rows 1 to 4. Column 1 holds the values, and item() returns
    // null for a cell that was never filled, hence the check.
    for (int row = 1; row < table->rowCount(); ++row) {
      if (QTableWidgetItem* value = table->item(row, 1)) value->setText(QString());
    }
  }
  // This runs even when there is no table, because the table only displays the data and the
  // command clears it in the engine.
  frmMain->ExecuteCommand(kCmdClearExif);
}
