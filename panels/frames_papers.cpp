// The frames panel (retouch workspace) and the papers panel (art workspace). Each shows one
// category of its catalogue at a time as picture buttons chosen by category labels; a frame click
// loads the frame as an overlay moved with the handle tool, a paper click lays the paper over the
// image. The engine keeps the loaded frame and paper and reads their files.
#include <QToolButton>

#include "app/frames.h"
#include "app/label_looks.h"
#include "app/main_window.h"
#include "controls/my_button.h"
#include "controls/my_group_box.h"
#include "controls/my_static_text.h"
#include "controls/my_track_bar_mac.h"

namespace {

// Two picture pickers run on the same template helpers, one for frames and one for papers. A click
// on a category label writes the category number into the Tag of the panel's toolbar and fills its
// six buttons from the catalogue. A click on a button pairs that Tag with the button's own Tag to
// find the item, joins its path and sends it to the engine. The catalogue must therefore be filled
// before a category is shown. Handlers finish by refreshing the view or the labels, and all engine
// calls go through frmMain and do nothing while it is null.
constexpr int32_t kCmdPaperLoad = 138;
constexpr int32_t kCmdPaperRaster = 139;
constexpr int32_t kCmdSetPaperRatio = 144;
constexpr int32_t kCmdFrameFit = 148;
constexpr int32_t kCmdFrameLoad = 149;
constexpr int32_t kCmdFrameRaster = 150;
constexpr int32_t kCmdFrameReset = 152;
constexpr TToolMode kModeFrameHandles = 705;

// The labels fill a column from x 4 to 122, left of the toolbar at 144. The eighth frame label,
// Tag 7, starts at 32 + 7 * 32 = 256 and ends at 278, just above the first button row at 290. The
// seventh paper label ends at 246, above the slider at 256.
constexpr int kLabelLeft = 4;
constexpr int kLabelWidth = 118;
constexpr int kLabelHeight = 22;
constexpr int kFirstLabelTop = 32;
constexpr int kLabelStep = 32;
constexpr int kToolbarLeft = 144;
constexpr int kButtonWidth = 86;
constexpr int kButtonHeight = 70;
constexpr int kPictureSide = 64;

// A name's place in the list is its label's Tag and so its category number. Reordering names moves
// them to other categories, and the list must be at least as long as stFrameCat, whose size bounds
// the loop that reads it.
constexpr const char* kFrameLabels[] = {"stFrameCat_Amore",     "stFrameCat_ArtNouveau", "stFrameCat_Carte",
                                        "stFrameCat_Friends",   "stFrameCat_Occasioni",  "stFrameCat_Semplici",
                                        "stFrameCat_Sfumate",   "stFrameCat_Varie"};
constexpr const char* kPaperLabels[] = {"stPaper_None", "stPaper_Papers", "stPaper_Wood",   "stPaper_Child",
                                        "stPaper_Wall", "stPaper_Canvas", "stPaper_Various"};

template <size_t N>
bool ValidItem(const std::array<int32_t, N>& counts, intptr_t category, intptr_t position) {
  // The category is checked before it indexes counts, so a bad one is never used for reading. With
  // 4 items in category 2, positions 0 to 3 pass and 4 fails; an empty category refuses every
  // position.
  return category >= 0 && category < static_cast<intptr_t>(N) && position >= 0 &&
         position < counts[static_cast<size_t>(category)];
}

// The item at the category's next position; a full or unknown category keeps nothing.
template <class Items, class Counts>
void AddItem(Items& items, Counts& counts, int32_t category, TframeMainRight::s_gestFrames item) {
  // Papers also arrive here as s_gestFrames, so the paper and frame records have to stay
  // interchangeable.
  if (category < 0 || category >= static_cast<int32_t>(counts.size())) return;
  int32_t& count = counts[static_cast<size_t>(category)];
  if (count < 0 || count >= static_cast<int32_t>(items[0].size())) return;
  // The count goes up after it has served as the index: with 2 items held, the new one lands in
  // position 2 and the count becomes 3. The capacity test above keeps that index inside the row.
  items[static_cast<size_t>(category)][static_cast<size_t>(count++)] = std::move(item);
}

// Every button hidden, then one per item of the category with its picture, enabled flag and hint.
template <class Items, class Counts, size_t N>
void ShowCategory(const Items& items, const Counts& counts, const std::vector<QIcon>& pictures,
                  const std::array<QToolButton*, N>& buttons, int32_t category) {
  // Hiding everything first keeps buttons of a longer category from staying behind when a shorter
  // one follows. It also means an unknown category leaves the toolbar empty.
  for (QToolButton* button : buttons)
    if (button) button->hide();
  if (category < 0 || category >= static_cast<int32_t>(counts.size())) return;
  const int32_t count = counts[static_cast<size_t>(category)];
  // Button i shows item i, which is what lets a click use the button's Tag as the item position.
  // Items beyond the number of buttons stay in the catalogue without being shown.
  for (int32_t i = 0; i < count && i < static_cast<int32_t>(N); ++i) {
    QToolButton* button = buttons[static_cast<size_t>(i)];
    if (!button) continue;
    const TframeMainRight::s_gestFrames& item = items[static_cast<size_t>(category)][static_cast<size_t>(i)];
    // An item whose picture is absent gets an empty icon, which also clears the picture left by
    // the previous category. The button is still shown and can still be clicked if enabled.
    const bool hasPicture = item.imageIndex >= 0 && static_cast<size_t>(item.imageIndex) < pictures.size();
    button->setIcon(hasPicture ? pictures[static_cast<size_t>(item.imageIndex)] : QIcon());
    button->setVisible(true);
    button->setEnabled(item.enabled != 0);
    // Only the low 16 bits of the text number are used, to fit the int16_t parameter: 65541
    // becomes 5.
    if (frmMain) button->setToolTip(frmMain->GetLangText(static_cast<int16_t>(item.textId & 0xFFFF)));
  }
}

// Every label but the chosen one in the plain look.
template <size_t N>
void PlainOthers(const std::array<TMyStaticText*, N>& labels, const TMyStaticText* chosen) {
  for (TMyStaticText* label : labels)
    if (label && label != chosen) SetPlainLook(label, kLabelWidth, kLabelHeight);
}

void RefreshView() {
  if (frmMain) frmMain->RefreshView(1, 0, 0);
}

// Callers pass addresses of their own local variables in p1, valid only until they return, so a
// command must not keep the pointer. Called without p1, the command receives null, which the load
// commands use to take the frame or paper away.
void Send(int32_t command, void* p1 = nullptr) {
  if (frmMain) frmMain->ExecuteCommand(command, p1);
}

void ToolMode(TToolMode mode) {
  if (frmMain) frmMain->SetToolMode(mode, 0);
}

}  // namespace

// Each panel is built only if Panel finds its group box; otherwise its control pointers are left
// alone, which is why the click handlers test them.
void TframeMainRight::BuildFramesPapersPanels() {
  auto label = [](QWidget* parent, const char* name, int32_t tag, std::function<void(QObject*)> click) {
    auto* l = new TMyStaticText(parent);
    l->setObjectName(name);
    SetTag(l, tag);
    l->setGeometry(kLabelLeft, kFirstLabelTop + tag * kLabelStep, kLabelWidth, kLabelHeight);
    l->Layout = tlCenter;
    TFont font = l->Font();
    font.Name = QStringLiteral("Liberation Sans");  // metric twin of Arial
    font.Height = 13;
    l->SetFont(font);
    l->OnClick = std::move(click);
    return l;
  };
  auto toolbar = [](QWidget* parent, const char* name, const char* buttonPrefix, std::array<QToolButton*, 6>& buttons,
                    std::function<void(QObject*)> click) {
    auto* bar = new QWidget(parent);
    bar->setObjectName(name);
    // The toolbar's Tag holds the shown category. It starts at 0 and is overwritten by the
    // category label handlers.
    SetTag(bar, 0);
    bar->setGeometry(kToolbarLeft, kFirstLabelTop, 2 * kButtonWidth, 3 * kButtonHeight);
    for (int i = 0; i < 6; ++i) {
      auto* b = new QToolButton(bar);
      b->setObjectName(QString("%1%2").arg(buttonPrefix).arg(i + 1));
      SetTag(b, i);
      // Buttons run left to right in two columns and three rows: i = 3 gives column 1, row 1, so x
      // 86 and y 70 within the bar.
      b->setGeometry((i % 2) * kButtonWidth, (i / 2) * kButtonHeight, kButtonWidth, kButtonHeight);
      b->setIconSize(QSize(kPictureSide, kPictureSide));
      b->setAutoRaise(true);
      // Each connection holds its own copy of click and its own button pointer. With bar as the
      // context object, Qt drops the connection when the bar is destroyed.
      QObject::connect(b, &QToolButton::clicked, bar, [click, b] { click(b); });
      buttons[static_cast<size_t>(i)] = b;
    }
    return bar;
  };
  auto button = [this](QWidget* parent, const char* name, QRect geometry, void (TframeMainRight::*handler)()) {
    return NewPanelButton(parent, name, geometry, handler);
  };

  if (TMyGroupBox* frame = Panel("gbFrame")) {
    for (int32_t c = 0; c < static_cast<int32_t>(stFrameCat.size()); ++c)
      stFrameCat[static_cast<size_t>(c)] =
          label(frame, kFrameLabels[c], c, [this](QObject* sender) { stFrameCat_Click(sender); });
    toolbarFrames = toolbar(frame, "toolbarFrames", "toolbutFrame", toolbutFrame,
                            [this](QObject* sender) { toolbutFrame_Click(sender); });
    butFrameLoad = button(frame, "butFrameLoad", {8, 290, 150, 28}, &TframeMainRight::butFrameLoadClick);
    butFrameLoad->setEnabled(false);
    butFrameReset = button(frame, "butFrameReset", {164, 290, 150, 28}, &TframeMainRight::butFrameResetClick);
    butFrameClear = button(frame, "butFrameClear", {8, 324, 150, 28}, &TframeMainRight::butFrameClearClick);
    butFrameApply = button(frame, "butFrameApply", {164, 324, 150, 28}, &TframeMainRight::butFrameApplyClick);
    // Opening the panel shows the first category again.
    s_PanelSlot& slot = PanelSlots[static_cast<size_t>(GetTag(frame))];
    // Opening runs the ordinary label handler with the first label as sender, so the Tag, the
    // buttons and the label looks are set just as by a click. The box's Tag must be a valid index
    // into PanelSlots.
    slot.onOpen = [this](QObject* sender) { stFrameCat_Click(sender); };
    slot.openArgument = stFrameCat[0];
  }
  if (TMyGroupBox* paper = Panel("gbPaper")) {
    // Label 0 removes the paper instead of showing a category, so the loop below starts at 1 and
    // opening the panel picks label 1.
    stPaper[0] = label(paper, kPaperLabels[0], 0, [this](QObject*) { stPaper_NoneClick(); });
    for (int32_t c = 1; c < static_cast<int32_t>(stPaper.size()); ++c)
      stPaper[static_cast<size_t>(c)] =
          label(paper, kPaperLabels[c], c, [this](QObject* sender) { stPaper_Click(sender); });
    toolbarPapers = toolbar(paper, "toolbarPapers", "toolbutPaper_", toolbutPaper,
                            [this](QObject* sender) { toolbutPaper_Click(sender); });
    tbPapers_Ratio = new TMyTrackBarMac(paper);
    tbPapers_Ratio->setObjectName("tbPapers_Ratio");
    tbPapers_Ratio->setGeometry(8, 256, 306, 31);
    tbPapers_Ratio->SetIsOnlyInteger(false);
    tbPapers_Ratio->SetMin(0.1);
    tbPapers_Ratio->SetMax(5);
    tbPapers_Ratio->SetFrequency(0.1);
    tbPapers_Ratio->SetPosition(1);
    // The handler is attached after the range and position are set, so setting up the slider
    // cannot send a ratio to the engine.
    tbPapers_Ratio->OnChange = [this](QObject*) { tbPapers_RatioChange(); };
    butPapers_Apply = button(paper, "butPapers_Apply", {8, 296, 306, 30}, &TframeMainRight::butPapers_ApplyClick);
    s_PanelSlot& slot = PanelSlots[static_cast<size_t>(GetTag(paper))];
    slot.onOpen = [this](QObject* sender) { stPaper_Click(sender); };
    slot.openArgument = stPaper[1];
  }
  // The buttons and labels made here join the frame's styling.
  StyleControlLists();
}

// Only the counts are reset. Old records stay in the array but cannot be reached, since every read
// is bounded by the count, and new items overwrite them from position 0.
void TframeMainRight::ClearFrameCatalogue() { FrameItemCount.fill(0); }
void TframeMainRight::ClearPaperCatalogue() { PaperItemCount.fill(0); }

void TframeMainRight::AddFrameItem(int32_t category, int32_t textId, int32_t previewNumber, int32_t imageIndex,
                                   const std::string& folder, const std::string& fileName, int32_t enabled) {
  // The record takes enabled before the two strings, unlike the parameter list, so the order in
  // the braces matters.
  AddItem(FrameItems, FrameItemCount, category, {textId, previewNumber, imageIndex, enabled, folder, fileName});
}

void TframeMainRight::AddPaperItem(int32_t category, int32_t textId, int32_t previewNumber, int32_t imageIndex,
                                   const std::string& folder, const std::string& fileName, int32_t enabled) {
  AddItem(PaperItems, PaperItemCount, category, {textId, previewNumber, imageIndex, enabled, folder, fileName});
}

void TframeMainRight::ShowFrameCategory(int32_t category, QWidget* toolbar) {
  // A toolbar other than the frames one is ignored, so frame items never land on the paper
  // buttons.
  if (toolbar == toolbarFrames) ShowCategory(FrameItems, FrameItemCount, imglistFrame, toolbutFrame, category);
}

void TframeMainRight::ShowPaperCategory(int32_t category, QWidget* toolbar) {
  if (toolbar == toolbarPapers) ShowCategory(PaperItems, PaperItemCount, imglistPapers, toolbutPaper, category);
}

void TframeMainRight::stFrameCat_Click(QObject* sender) {
  auto* chosen = qobject_cast<TMyStaticText*>(sender);
  if (!chosen || !toolbarFrames) return;
  const auto category = static_cast<int32_t>(GetTag(chosen));
  PlainOthers(stFrameCat, chosen);
  // The Tag must change together with the buttons: toolbutFrame_Click reads it to know which
  // category a position belongs to.
  SetTag(toolbarFrames, category);
  RefreshView();
  ShowFrameCategory(category, toolbarFrames);
  SetChosenLook(chosen);
}

void TframeMainRight::toolbutFrame_Click(QObject* sender) {
  if (!sender || !toolbarFrames) return;
  const intptr_t category = GetTag(toolbarFrames), position = GetTag(sender);
  if (!ValidItem(FrameItemCount, category, position)) return;
  const s_gestFrames& item = FrameItems[static_cast<size_t>(category)][static_cast<size_t>(position)];
  // No separator is added between the parts, so the folder has to end with its own.
  std::string path = item.folder + item.fileName;
  Send(kCmdFrameLoad, path.data());
  // The fit command follows the load so that it acts on the new frame; the handle mode then lets
  // the user move it.
  Send(kCmdFrameFit);
  ToolMode(kModeFrameHandles);
  RefreshView();
}

void TframeMainRight::butFrameLoadClick() {}

void TframeMainRight::butFrameResetClick() {
  Send(kCmdFrameReset);
  RefreshView();
}

void TframeMainRight::butFrameClearClick() {
  Send(kCmdFrameLoad);
  RefreshView();
}

void TframeMainRight::butFrameApplyClick() {
  // The handle mode is left before the frame is rasterised, while the paper handlers reset the
  // mode after their commands.
  ToolMode(0);
  Send(kCmdFrameRaster);
  RefreshView();
}

void TframeMainRight::stPaper_NoneClick() {
  // Loading without a path takes the paper away; the catalogue and the toolbar's category are left
  // as they are.
  Send(kCmdPaperLoad);
  ToolMode(0);
  RefreshView();
}

void TframeMainRight::stPaper_Click(QObject* sender) {
  auto* chosen = qobject_cast<TMyStaticText*>(sender);
  if (!chosen || !toolbarPapers) return;
  const auto category = static_cast<int32_t>(GetTag(chosen));
  PlainOthers(stPaper, chosen);
  SetTag(toolbarPapers, category);
  RefreshView();
  ShowPaperCategory(category, toolbarPapers);
  SetChosenLook(chosen);
}

void TframeMainRight::toolbutPaper_Click(QObject* sender) {
  if (!sender || !toolbarPapers) return;
  const intptr_t category = GetTag(toolbarPapers), position = GetTag(sender);
  // The catalogue may have been cleared since the buttons were filled; the check then turns the
  // click into a no-op.
  if (!ValidItem(PaperItemCount, category, position)) return;
  const s_gestPapers& item = PaperItems[static_cast<size_t>(category)][static_cast<size_t>(position)];
  std::string path = item.folder + item.fileName;
  Send(kCmdPaperLoad, path.data());
  ToolMode(0);
  RefreshView();
}

void TframeMainRight::tbPapers_RatioChange() {
  if (!tbPapers_Ratio) return;
  // The engine gets the address of a float, so the slider's position is narrowed first. The
  // slider's limits keep it between 0.1 and 5.
  auto ratio = static_cast<float>(tbPapers_Ratio->Position());
  Send(kCmdSetPaperRatio, &ratio);
  ToolMode(0);
  RefreshView();
}

void TframeMainRight::butPapers_ApplyClick() {
  // The order matters: the paper must still be loaded when it is rasterised, and only then does
  // the load without a path remove it.
  Send(kCmdPaperRaster);
  Send(kCmdPaperLoad);
  ToolMode(0);
  RefreshView();
}
