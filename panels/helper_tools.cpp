// The helper-mask tool panel (whole-mask operations and the selection tools the canvas carries out)
// and the helper colour: the colour and opacity in which the current helper mask is shown.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <cmath>
#include <cstring>
#include <iterator>

#include "app/filter_options.h"
#include "app/form_texts.h"
#include "app/frames.h"
#include "app/main_window.h"
#include "controls/my_button.h"
#include "controls/my_group_box.h"
#include "controls/my_track_bar_mac.h"
#include "platform/vcl/colors.h"

namespace {

constexpr int32_t kCmdMaskInvert = 51;
constexpr int32_t kCmdMaskColor = 55;
constexpr int32_t kCmdMaskGetColor = 56;
// TframeMainLeft::treeviewLeftClick sends the same command as a bare 65, so a change of this
// number has to be made there too.
constexpr int32_t kCmdMaskUpdate = 65;
constexpr int32_t kCmdMaskAll = 67;
constexpr int32_t kCmdMaskClear = 68;
constexpr int32_t kCmdMaskBlur = 69;

constexpr TToolMode kModeMagicWand = 162;
constexpr TToolMode kModeMagicWandColour = 163;
constexpr TToolMode kModeLasso = 164;

// The tag is what toolbutHelper_Click switches on; the position in the table picks the icon in
// imglistHelper and the slot in toolbutHelper. The two are not interchangeable: the last entry
// sits at position 13 but carries tag 0, like the first.
struct s_HelperTool {
  const char* name;
  int32_t tag;
  bool shown;
};
constexpr s_HelperTool kHelperTools[14] = {
    {"toolbutHelper_All", 0, true},          {"toolbutHelper_Clear", 1, true},
    {"toolbutHelper_Invert", 2, true},       {"toolbutHelper_Blur", 3, true},
    {"toolbutHelper_Expand", 4, false},      {"toolbutHelper_Contract", 5, false},
    {"toolbutHelper_MagicWand", 6, true},    {"toolbutHelper_MagicWandColor", 7, true},
    {"toolbutHelper_Lazo", 8, true},         {"toolbutHelper_LazoMagnetic", 9, false},
    {"toolbutHelper_Line", 10, false},       {"toolbutHelper_Rect", 11, false},
    {"toolbutHelper_Circle", 12, false},     {"toolbutHelper_Fill", 0, false},
};
// A position in kHelperTools. Only this button is made checkable, because a second click on it has
// to switch the lasso off again.
constexpr int kLassoTool = 8;

// TColor keeps red in the low byte and blue in the third, so Red is 0x0000FF and Blue is 0xFF0000.
struct s_NamedColour {
  const char* name;
  TColor colour;
};
// The standard colours, then the default entry; the custom entry follows them in the list.
constexpr s_NamedColour kHelperColours[17] = {
    {"Black", 0x000000},  {"Maroon", 0x000080}, {"Green", 0x008000},  {"Olive", 0x008080},   {"Navy", 0x800000},
    {"Purple", 0x800080}, {"Teal", 0x808000},   {"Gray", 0x808080},   {"Silver", 0xC0C0C0},  {"Red", 0x0000FF},
    {"Lime", 0x00FF00},   {"Yellow", 0x00FFFF}, {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},
    {"White", 0xFFFFFF},  {"Default", 0x000000},
};
// Must equal the number of entries in kHelperColours, since the custom entry is added right after
// them. A longer table also needs a new search limit in SetHelperColorSelected.
constexpr int kCustomEntry = 17;

}  // namespace

void TframeMainRight::BuildHelperToolsPanel() {
  TMyGroupBox* panel = Panel("gbAssistenteTools");
  TMyGroupBox* brush = Panel("gbBrushAssistente");
  if (!panel || !brush) return;
  toolbarHelperTools = new QWidget(panel);
  toolbarHelperTools->setObjectName("toolbarHelperTools");
  toolbarHelperTools->setGeometry(0, 26, 129, 233);
  int shown = 0;
  for (size_t i = 0; i < std::size(kHelperTools); ++i) {
    auto* button = new QToolButton(toolbarHelperTools);
    button->setObjectName(kHelperTools[i].name);
    SetTag(button, kHelperTools[i].tag);
    if (i < imglistHelper.size()) button->setIcon(QIcon(QPixmap::fromImage(imglistHelper[i])));
    button->setCheckable(static_cast<int>(i) == kLassoTool);
    // Three columns of 39 x 38 cells, counted over the visible buttons so that hidden tools leave
    // no gap. The magic wand is entry 6 but the fifth visible one: shown is 4, which gives x = 1 *
    // 39 + 4 = 43 and y = 1 * 38 = 38.
    button->setGeometry((shown % 3) * 39 + 4, (shown / 3) * 38, 39, 38);
    button->setVisible(kHelperTools[i].shown);
    if (kHelperTools[i].shown) ++shown;
    connect(button, &QToolButton::clicked, this, [this, button] { toolbutHelper_Click(button); });
    toolbutHelper[i] = button;
  }
  lblHelperTools = new QLabel(panel);
  lblHelperTools->setObjectName("lblHelperTools");
  lblHelperTools->setAlignment(Qt::AlignCenter);
  lblHelperTools->setGeometry(136, 40, 177, 20);
  lblHelperTools->hide();
  editHelperTools = new QLineEdit(panel);
  editHelperTools->setObjectName("editHelperTools");
  editHelperTools->setGeometry(136, 64, 177, 21);
  editHelperTools->hide();
  // The wand tolerance and the combine buttons, with their form settings.
  EnsureCanvasToolControls();
  butHelperTools = new TMyButton(panel);
  butHelperTools->setObjectName("butHelperTools");
  butHelperTools->setGeometry(136, 224, 177, 34);
  butHelperTools->hide();
  butHelperTools->OnClick = [this](QObject* sender) { butHelperToolsClick(sender); };

  cbHelperColor = new QComboBox(brush);
  cbHelperColor->setObjectName("cbHelperColor");
  cbHelperColor->setGeometry(136, 124, 177, 22);
  for (const s_NamedColour& entry : kHelperColours) {
    QPixmap swatch(12, 12);
    swatch.fill(ToQColor(entry.colour));
    cbHelperColor->addItem(QIcon(swatch), entry.name, static_cast<int>(entry.colour));
  }
  cbHelperColor->addItem("Custom...", static_cast<int>(customHelperColour_));
  // Connected after the entries are in: the first addItem on an empty combo box moves the current
  // index to 0, and a handler connected earlier would reach SendHelperColor before
  // tbHelperColorOpacity exists.
  connect(cbHelperColor, &QComboBox::currentIndexChanged, this, [this] { cbHelperColorChange(); });
  tbHelperColorOpacity = new TMyTrackBarMac(brush);
  tbHelperColorOpacity->setObjectName("tbHelperColorOpacity");
  tbHelperColorOpacity->setGeometry(136, 152, 177, 12);
  tbHelperColorOpacity->SetMin(0);
  tbHelperColorOpacity->SetMax(100);
  tbHelperColorOpacity->SetPosition(50);
  tbHelperColorOpacity->SetShowLabels(false);
  tbHelperColorOpacity->SetShowPosition(false);
  tbHelperColorOpacity->OnChange = [this](QObject*) { tbHelperColorOpacityChange(); };
}

void TframeMainRight::ApplyHelperColourNames(bool italian) {
  if (!cbHelperColor) return;
  // Only the texts change. Colour data, swatches and the chosen index stay, so no colour is sent.
  // The name in the table, not the text on show, is the key for FormText, so the language can be
  // switched back and forth.
  for (int i = 0; i < cbHelperColor->count() && i < static_cast<int>(std::size(kHelperColours)); ++i)
    cbHelperColor->setItemText(i, FormText(kHelperColours[static_cast<size_t>(i)].name, italian));
  if (cbHelperColor->count() > kCustomEntry) cbHelperColor->setItemText(kCustomEntry, FormText("Custom...", italian));
}

void TframeMainRight::toolbutHelper_Click(QObject* sender) {
  if (!sender || !frmMain) return;
  QWidget* operation = findChild<QWidget*>("toolbarHelperOperation");
  for (QWidget* control : {static_cast<QWidget*>(butHelperTools), static_cast<QWidget*>(lblHelperTools),
                           static_cast<QWidget*>(editHelperTools), static_cast<QWidget*>(tbHelperTools_Tollerance),
                           operation})
    if (control) control->hide();
  // The previous tool is taken down completely, controls and mode, before the branches below set
  // up the clicked one. A tag without a branch, such as 4 or 9, therefore ends with no controls
  // and mode 0.
  frmMain->SetToolMode(0, 0);
  switch (GetTag(sender)) {
    case 0:
    case 1:
    case 2: {
      // The work layer holds the strokes since the last update: store them before the whole-mask
      // operation reloads the work layer from the mask.
      if (sender == toolbutHelper[13]) break;  // the fill button carries Tag 0 but does nothing
      static constexpr int32_t kCommands[3] = {kCmdMaskAll, kCmdMaskClear, kCmdMaskInvert};
      frmMain->ExecuteCommand(kCmdMaskUpdate);
      frmMain->ExecuteCommand(kCommands[GetTag(sender)]);
      break;
    }
    case 3:
      butHelperTools->show();
      tbHelperTools_Tollerance->SetMin(0);
      tbHelperTools_Tollerance->SetMax(100);
      tbHelperTools_Tollerance->show();
      // Nothing is blurred yet: butHelperToolsClick reads this tag when the button is pressed and
      // then sends the slider value with the command.
      SetTag(butHelperTools, 3);
      break;
    case 6:
    case 7:
      // Blur and the wands share one slider, so each has to set its own range: 0 to 100 for blur,
      // 0 to 255 here.
      tbHelperTools_Tollerance->SetMin(0);
      tbHelperTools_Tollerance->SetMax(255);
      tbHelperTools_Tollerance->show();
      if (operation) operation->show();
      frmMain->SetToolMode(GetTag(sender) == 6 ? kModeMagicWand : kModeMagicWandColour, 0);
      break;
    case 8: {
      const auto* button = qobject_cast<QToolButton*>(sender);
      // Qt flips the checked state before it emits clicked, so isChecked is already the new state:
      // the first click starts the lasso, the next one returns to mode 0.
      frmMain->SetToolMode(button && button->isChecked() ? kModeLasso : 0, 0);
      if (operation) operation->show();
      break;
    }
    default:
      break;
  }
  frmMain->RefreshView(1, 0);
}

void TframeMainRight::butHelperToolsClick(QObject* sender) {
  if (!sender || !frmMain) return;
  int32_t value = static_cast<int32_t>(std::trunc(tbHelperTools_Tollerance->Position()));
  if (GetTag(sender) == 3) frmMain->ExecuteCommand(kCmdMaskBlur, &value);
  frmMain->RefreshView(1, 0);
}

TColor TframeMainRight::HelperColorSelected() const {
  const int index = cbHelperColor ? cbHelperColor->currentIndex() : -1;
  // The custom entry has no row in kHelperColours. Without a combo box or a selection the index is
  // -1 and the result is black.
  if (index == kCustomEntry) return customHelperColour_;
  return index >= 0 && index < kCustomEntry ? kHelperColours[index].colour : clBlack;
}

void TframeMainRight::SetHelperColorSelected(TColor colour) {
  if (!cbHelperColor) return;
  int index = kCustomEntry;
  // The search ends before entry 16, Default, whose value equals Black: 0x000000 selects entry 0.
  // A colour that is not in the list, such as 0x123456, becomes the custom colour.
  for (int i = 0; i < 16; ++i)
    if (kHelperColours[i].colour == colour) {
      index = i;
      break;
    }
  if (index == kCustomEntry) {
    customHelperColour_ = colour;
    cbHelperColor->setItemData(kCustomEntry, static_cast<int>(colour));
  }
  // Without the blocker the new index would run cbHelperColorChange, which sends the colour back
  // and, for the custom entry, opens the colour dialog.
  const QSignalBlocker quiet(cbHelperColor);
  cbHelperColor->setCurrentIndex(index);
  helperColourIndex_ = index;
}

void TframeMainRight::SendHelperColor() {
  if (!frmMain) return;
  const s_FilterColor bgra = ColorToBgra(HelperColorSelected());
  // Blue, green, red, alpha, the order in which ShowHelperColor reads the bytes back. Alpha is
  // fixed at 255 because the opacity travels as its own argument, 0 to 100.
  uint8_t bytes[4] = {bgra.B, bgra.G, bgra.R, 255};
  int32_t opacity = static_cast<int32_t>(std::trunc(tbHelperColorOpacity->Position()));
  frmMain->ExecuteCommand(kCmdMaskColor, bytes, &opacity);
  frmMain->RefreshView(1, 0);
}

void TframeMainRight::cbHelperColorChange() {
  if (cbHelperColor->currentIndex() == kCustomEntry) {
    const std::optional<TColor> chosen = ChooseColor(customHelperColour_, window());
    if (!chosen) {
      // Cancelled: the previous entry stays chosen and nothing is sent.
      const QSignalBlocker quiet(cbHelperColor);
      cbHelperColor->setCurrentIndex(helperColourIndex_);
      return;
    }
    customHelperColour_ = *chosen;
    cbHelperColor->setItemData(kCustomEntry, static_cast<int>(*chosen));
  }
  // The last accepted entry, to which a cancelled dialog returns; it may be updated only once the
  // dialog has given a colour.
  helperColourIndex_ = cbHelperColor->currentIndex();
  SendHelperColor();
}

void TframeMainRight::tbHelperColorOpacityChange() { SendHelperColor(); }

void TframeMainRight::ShowHelperColor() {
  if (!frmMain) return;
  uint8_t bytes[4] = {};
  int32_t opacity = 0;
  frmMain->ExecuteCommand(kCmdMaskGetColor, bytes, &opacity);
  SetHelperColorSelected(BgraToColor(s_FilterColor{bytes[0], bytes[1], bytes[2], bytes[3]}));
  // The slider reports only the user's changes: setting it here sends nothing back.
  tbHelperColorOpacity->SetPosition(opacity);
}
