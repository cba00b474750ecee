// The accordion of option panels in the right frame: one group of panels per workspace, stacked
// under the zoom strip, one non-pinned panel open at a time.
#include <cstring>

#include "app/frames.h"
#include "app/main_window.h"
#include "controls/my_group_box.h"

namespace {

// The starting state of one panel. BuildPanelAccordion copies the rows into PanelSlots in table
// order, which is also the order of the panels from top to bottom.
struct s_PanelRow {
  const char* name;
  int32_t key;
  bool expanded;
  // A pinned panel is drawn open whatever its expanded flag says.
  bool pinned;
  // Folded on every workspace switch, and while folded hidden altogether instead of shown as a
  // bare header.
  bool collapseOnSwitch;
  bool highlighted;
  int32_t height;
  int32_t toolMode;  // -1: none
};

// Keys: the workspace less one for retouch .. printer, 11 album, 12 helper lab; 20, 21, 50 and 100
// are never selected (floating or unused panels).
constexpr s_PanelRow kPanelRows[] = {
    {"gbBrushPhoto", 0, true, true, false, false, 295, -1},
    {"gbModify", 0, false, false, false, false, 82, -1},
    {"gbFiltri", 0, false, false, false, false, 338, -1},
    {"gbFrame", 0, false, false, false, false, 360, -1},
    {"gbDivineProportion", 0, false, false, false, false, 210, -1},
    {"gbBrushArt", 1, true, true, false, false, 256, -1},
    {"gbFiltriArt", 1, false, false, false, false, 336, -1},
    {"gbFiltriArtPRO", 1, false, false, false, false, 336, 0},
    {"gbPaper", 1, false, false, false, false, 335, -1},
    {"gbColor", 1, true, false, false, false, 200, -1},
    {"gbBrushAssistente", 2, true, true, false, false, 336, -1},
    {"gbAssistenteTools", 2, true, true, false, false, 260, -1},
    {"gbFusionSimple", 3, true, false, false, false, 240, -1},
    {"gbFusionPath", 3, false, false, false, false, 100, -1},
    {"gbBrushScontorno", 4, true, true, false, false, 265, -1},
    {"gbScontornoSimple", 4, false, false, false, false, 144, -1},
    {"gbInpaintSimple", 4, false, false, false, false, 100, -1},
    {"gbPhotoOzm", 5, true, true, false, false, 342, 0},
    {"gbFilterCurvesAlpha", 5, false, false, true, true, 385, 0},
    {"gbColorOzm", 6, true, true, false, false, 290, 0},
    {"gbColorOzmPro", 6, true, false, false, false, 145, 0},
    {"gbFilterCurves", 6, false, false, true, true, 385, 0},
    {"gbFilterLab", 7, true, true, false, false, 290, 0},
    {"gbExif", 8, true, false, false, false, 144, 0},
    {"gbPrinter", 9, true, false, false, false, 429, 0},
    {"gbPrinterPro", 9, true, true, false, false, 150, 0},
    {"gbAlbumProject", 11, true, false, false, false, 200, -1},
    {"gbAlbumElement", 11, false, false, false, false, 295, -1},
    {"gbAlbumCover", 11, false, false, false, false, 215, -1},
    {"gbAlbumBrowser", 11, true, false, false, false, 280, -1},
    {"gbHelperLab", 12, true, true, false, false, 208, -1},
    {"gbHelperLabLayer", 12, true, true, false, false, 400, -1},
    {"gbFiltriOptions", 20, false, false, false, true, 265, -1},
    {"gbFilterLabOptions", 21, false, false, false, true, 316, 0},
    {"gbText", 100, false, false, false, false, 200, -1},
    {"gbHelperToolsAdvanced", 100, false, false, false, false, 60, 0},
    {"gbPrinterAdvance", 100, false, false, false, false, 400, -1},
    {"gbStory", 50, false, false, false, false, 210, -1},
};

struct s_HeaderStyle {
  TColor caption, caption2, hi, shadow, disabled;
};

constexpr s_HeaderStyle kStyledHeader{0x626262, 0x4D4D4D, 0x7F7F7F, 0x404040, 0x101010};
constexpr s_HeaderStyle kHighlightedHeader{0x32A2A2, 0x208F8F, 0x00FFFF, 0x406060, 0x101010};
constexpr s_HeaderStyle kExpandedHeader{0xB7804D, 0xAC6D3F, 0xC79C60, 0xAB6C3E, 0x902020};
constexpr s_HeaderStyle kCollapsedHeader{0x626262, 0x4D4D4D, 0x7F7F7F, 0x404040, 0x303030};
constexpr TColor kExpandedText = 0xFFFFFF;
constexpr TColor kCollapsedText = 0xE6E6E6;  // light enough to read over the grey hatching
constexpr int kPanelWidth = 318;

// The header colours are properties 10 to 14 of the box, in the order of the struct's fields.
void ApplyHeaderStyle(TMyGroupBox* box, const s_HeaderStyle& style) {
  box->SetCProperty(10, style.caption);
  box->SetCProperty(11, style.caption2);
  box->SetCProperty(12, style.hi);
  box->SetCProperty(13, style.shadow);
  box->SetCProperty(14, style.disabled);
}

void SetTextColour(TMyGroupBox* box, TColor colour) {
  TFont font = box->Font();
  font.Color = colour;
  box->SetFont(font);
}

}  // namespace

// Makes a box for each row except gbFiltriOptions, which exists already as a member, and fills one
// slot per row. StylePanels has to come before LayoutPanels, because it sets FirstPanelTop, where
// the stack begins.
void TframeMainRight::BuildPanelAccordion() {
  PanelSlotCount = 0;
  for (const s_PanelRow& row : kPanelRows) {
    TMyGroupBox* box = std::strcmp(row.name, "gbFiltriOptions") == 0 ? gbFiltriOptions : new TMyGroupBox(this);
    if (box != gbFiltriOptions) {
      box->setObjectName(row.name);
      box->resize(kPanelWidth, row.height);
    }
    // The floating panels are not opened by a click: a click on their body would fold them away.
    if (row.key != 20 && row.key != 21) box->OnClick = [this](QObject* sender) { OpenClick(sender); };
    s_PanelSlot& slot = PanelSlots[static_cast<size_t>(PanelSlotCount++)];
    slot.groupBox = box;
    slot.workspaceKey = row.key;
    slot.expanded = row.expanded ? 1 : 0;
    slot.pinned = row.pinned ? 1 : 0;
    slot.collapseOnSwitch = row.collapseOnSwitch ? 1 : 0;
    slot.highlighted = row.highlighted ? 1 : 0;
    slot.expandedHeight = row.height;
    slot.toolMode = row.toolMode;
    // Opening this panel by a click also runs the handler of its enabling box, through the slot's
    // onOpen.
    if (std::strcmp(row.name, "gbDivineProportion") == 0) {
      slot.onOpen = [this](QObject* sender) { cbDivineProportion_EnabledClick(sender); };
    }
  }
  StylePanels();
  LayoutPanels(0, false);
}

// Searches the slots by object name and returns null for a name that no box bears, so callers have
// to check the result.
TMyGroupBox* TframeMainRight::Panel(const char* name) const {
  for (int32_t i = 0; i < PanelSlotCount; ++i) {
    TMyGroupBox* box = PanelSlots[static_cast<size_t>(i)].groupBox;
    if (box && box->objectName() == name) return box;
  }
  return nullptr;
}

void TframeMainRight::StylePanels() {
  const TFont font = PanelSlots[0].groupBox ? PanelSlots[0].groupBox->Font() : DefaultFont();
  for (int32_t i = 0; i < PanelSlotCount; ++i) {
    s_PanelSlot& slot = PanelSlots[static_cast<size_t>(i)];
    // Keeps the table's state before any click changes it; OpenInitialPanels goes back to it.
    slot.initiallyExpanded = slot.expanded;
    TMyGroupBox* box = slot.groupBox;
    if (!box) continue;
    box->SetFont(font);
    ApplyHeaderStyle(box, kStyledHeader);
    box->SetCProperty(15, 0x3E3E3E);
    box->SetCProperty(16, 0x3E3E3E);
    box->SetCProperty(17, 0xB7804D);
    box->SetCProperty(18, 0xB7804D);
    box->SetCProperty(19, 0x202020);
    box->move(1, box->y());
    // The tag is the slot's index, by which OpenClick gets from the clicked box to its slot.
    SetTag(box, i);
    // LayoutPanels replaces these colours as soon as it draws the panel open or folded, so they
    // last only on a panel whose key is not selected.
    if (slot.highlighted) ApplyHeaderStyle(box, kHighlightedHeader);
  }
  FirstPanelTop = 68;
}

// Stacks the panels of one workspace downwards and hides all others. The two drawn flags record
// the look a box already has, so only a changed panel is restyled; repaintAll clears them to force
// it. For key 0 with the top at 68, the pinned gbBrushPhoto is 295 high, so gbModify starts at 68
// + 295 + 2 = 365; if folded, it puts gbFiltri at 365 + CollapsedHeaderStep.
void TframeMainRight::LayoutPanels(int32_t key, bool repaintAll) {
  int32_t y = FirstPanelTop;
  for (int32_t i = 0; i < PanelSlotCount; ++i) {
    s_PanelSlot& slot = PanelSlots[static_cast<size_t>(i)];
    TMyGroupBox* box = slot.groupBox;
    if (repaintAll) slot.drawnExpanded = slot.drawnCollapsed = 0;
    if (!box) continue;
    if (slot.workspaceKey != key) {
      box->hide();
      box->setEnabled(false);
      // With both flags cleared the panel is styled afresh when its workspace comes back.
      slot.drawnExpanded = slot.drawnCollapsed = 0;
      continue;
    }
    box->move(box->x(), y);
    if (slot.expanded || slot.pinned) {
      if (!slot.drawnExpanded) {
        box->SetOnlyCaption(false);
        box->resize(box->width(), slot.expandedHeight);
        ApplyHeaderStyle(box, kExpandedHeader);
        SetTextColour(box, kExpandedText);
        slot.drawnExpanded = 1;
        slot.drawnCollapsed = 0;
      }
      y += slot.expandedHeight + 2;
    } else {
      if (!slot.drawnCollapsed) {
        box->SetOnlyCaption(true);
        ApplyHeaderStyle(box, kCollapsedHeader);
        SetTextColour(box, kCollapsedText);
        slot.drawnCollapsed = 1;
        slot.drawnExpanded = 0;
      }
      // A hidden collapseOnSwitch panel takes this step too. In the table such panels come last in
      // their workspace, so no gap shows; a row placed after one would leave a hole.
      y += CollapsedHeaderStep;
    }
    box->setEnabled(slot.enabled != 0);
    box->setVisible(!(slot.collapseOnSwitch && !slot.expanded));
  }
}

// Opens the clicked panel, folds the others of its workspace and then switches the tool. A click
// on a panel that is already open leaves it open, since nothing here toggles the flag.
void TframeMainRight::OpenClick(QObject* sender) {
  if (!sender) return;
  const intptr_t index = GetTag(sender);
  if (index < 0 || index >= PanelSlotCount) return;
  s_PanelSlot& slot = PanelSlots[static_cast<size_t>(index)];
  slot.expanded = 1;
  CollapseSiblings(static_cast<int32_t>(index));
  LayoutPanels(CurrentPanelKey, false);
  if (!frmMain) return;
  // Mode 0 is set first, so a panel whose toolMode is -1 ends in mode 0 instead of keeping the
  // previous tool.
  frmMain->SetToolMode(0, 0);
  frmMain->RefreshView(1, 0, 0);
  if (slot.toolMode != -1) frmMain->SetToolMode(static_cast<TToolMode>(slot.toolMode), 0);
  // The callback gets openArgument when one is set, otherwise the panel itself.
  if (slot.onOpen) slot.onOpen(slot.openArgument ? slot.openArgument : slot.groupBox);
}

// Changes flags only, so the caller has to lay out afterwards. Pinned siblings lose the flag as
// well but stay open, because LayoutPanels tests pinned too: opening gbFiltri folds gbModify,
// gbFrame and gbDivineProportion, while gbBrushPhoto remains.
void TframeMainRight::CollapseSiblings(int32_t index) {
  if (index < 0 || index >= PanelSlotCount) return;
  const int32_t key = PanelSlots[static_cast<size_t>(index)].workspaceKey;
  for (int32_t i = 0; i < PanelSlotCount; ++i) {
    s_PanelSlot& slot = PanelSlots[static_cast<size_t>(i)];
    if (i != index && slot.workspaceKey == key) slot.expanded = 0;
  }
}

// Stores the key for later clicks and relayouts, which use CurrentPanelKey. Panels without
// collapseOnSwitch keep their flag, so a workspace comes back as it was left.
void TframeMainRight::SelectWorkspacePanels(int32_t key) {
  CurrentPanelKey = key;
  for (int32_t i = 0; i < PanelSlotCount; ++i) {
    s_PanelSlot& slot = PanelSlots[static_cast<size_t>(i)];
    if (slot.collapseOnSwitch) slot.expanded = 0;
  }
  LayoutPanels(key, false);
  if (frmMain) frmMain->RefreshView(1, 0, 0);
}

// Restores the starting state of a workspace only when none of its non-pinned panels is open, so a
// panel the user opened stays. With key 3 and both panels folded, gbFusionSimple opens again; with
// key 0 nothing changes, as its only open row is pinned. A layout has to follow before this shows.
void TframeMainRight::OpenInitialPanels(int32_t key) {
  const auto ofKey = [this, key](auto&& visit) {
    for (int32_t i = 0; i < PanelSlotCount; ++i) {
      s_PanelSlot& slot = PanelSlots[static_cast<size_t>(i)];
      if (slot.groupBox && slot.workspaceKey == key && !slot.pinned) visit(slot);
    }
  };
  bool open = false;
  ofKey([&](const s_PanelSlot& slot) { open = open || slot.expanded; });
  if (!open) ofKey([](s_PanelSlot& slot) { slot.expanded = slot.initiallyExpanded; });
}

// Only stores the value; the box itself is enabled or disabled by the next LayoutPanels.
void TframeMainRight::SetPanelEnabled(TMyGroupBox* groupBox, int32_t value) {
  for (int32_t i = 0; i < PanelSlotCount; ++i) {
    s_PanelSlot& slot = PanelSlots[static_cast<size_t>(i)];
    if (slot.groupBox == groupBox) slot.enabled = value;
  }
}

void TframeMainRight::RelayoutPanels() { LayoutPanels(CurrentPanelKey, true); }

// Clears the flags without a layout, so the screen stays as it is until the next one, and pinned
// panels are still drawn open then. Afterwards OpenInitialPanels finds nothing open and brings
// back the starting state.
void TframeMainRight::CollapseAllPanels() {
  for (int32_t i = 0; i < PanelSlotCount; ++i) PanelSlots[static_cast<size_t>(i)].expanded = 0;
}

// File > New and opening an image fold every panel of the right frame.
void TfrmMain::CollapseAllPanels() { frameMainRight->CollapseAllPanels(); }
