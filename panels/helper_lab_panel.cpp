/*
 * Connects the helper lab's tree, option controls and canvas to the engine, sending numbered
 * commands through the main window. The tree reports clicks, drags and edits through callbacks,
 * while the controller selects spots, fills the controls and sends changed values back. Spots and
 * option blocks are borrowed pointers that can go stale, so the option handlers run OptionsCurrent
 * first and tree nodes are mostly checked against the lab's own list before use. Selecting a spot
 * must come before changing its options, because the value commands name no spot and act on the
 * engine's current one.
 */
#include "panels/helper_lab_panel.h"

#include <QComboBox>
#include <QCursor>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "app/filter_options.h"
#include "app/frames.h"
#include "app/main_window.h"
#include "controls/my_color_layer.h"
#include "controls/my_static_text.h"
#include "controls/my_track_bar_mac.h"
#include "engine/helper_lab.h"
#include "engine/tavrix_ozm.h"
#include "filters/presets.h"
#include "language/language.h"
#include "language/text_ids.h"
#include "panels/option_values.h"
#include "platform/vcl/events.h"

CTavrixInterface_HelperLab* gHelperLabInterface = nullptr;

namespace {

// These codes select the action in ExecuteCommand, which takes differing arguments and returns an
// untyped pointer. Each caller must therefore pass and cast exactly what its code expects: a spot
// for kCmdGetItem, a spot list for kCmdGetList, a value block for kCmdGetReg.
constexpr int32_t kCmdInit = 77;
constexpr int32_t kCmdInvert = 78;
constexpr int32_t kCmdDelete = 80;
constexpr int32_t kCmdGetItem = 81;
constexpr int32_t kCmdGetList = 83;
constexpr int32_t kCmdHardness = 86;
constexpr int32_t kCmdMoveItem = 87;
constexpr int32_t kCmdOpacity = 88;
constexpr int32_t kCmdSetItem = 89;
constexpr int32_t kCmdSetName = 90;
constexpr int32_t kCmdGetReg = 91;
constexpr int32_t kCmdSetReg = 92;
constexpr int32_t kCmdPreview = 93;
constexpr int32_t kCmdClear = 94;
constexpr int32_t kCmdApply = 95;
constexpr TToolMode kToolModeAddSpot = 680;
constexpr int32_t kChoiceKind = 7;

struct s_ChoiceRow {
  FilterId filterId;
  int32_t captionId;
};
// The row order is the combo order, and an index from the combo is used directly as a row number:
// index 2 gives filter 30. Adding a row also means raising kChoiceCount.
constexpr std::array<s_ChoiceRow, CTavrixInterface_HelperLab::kChoiceCount> kChoices = {{
    {27, LANG_FILTERNAME_GAMMA},
    {28, LANG_FILTERNAME_BRIGHTNESSCONTRAST},
    {30, LANG_FILTERNAME_HUESATURATION},
    {25, LANG_FILTERNAME_RGB},
    {26, LANG_FILTERNAME_IMPROVECOLOR},
    {46, LANG_FILTERNAME_GRAYSCALELEVEL},
    {107, LANG_FILTERNAME_CHINA},
}};

// Truncates toward zero, so a slider standing at 12.9 is stored as 12 and one at -12.9 as -12.
int32_t SliderValue(const TMyTrackBarMac* slider) { return static_cast<int32_t>(std::trunc(slider->Position())); }

}  // namespace

// --- the layer tree --------------------------------------------------------------------------------

const char* const THelperLabTree::kMimeType = "application/x-tavrix-helperlab-spot";

// Automatic edit triggers are off, so a rename starts only through an explicit editItem call.
// itemChanged also fires when code sets a node's text, so the handler stays quiet while `filling`
// is set; otherwise building or relabelling the tree would be reported as renames by the user.
THelperLabTree::THelperLabTree(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setRootIsDecorated(false);
  setColumnCount(1);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* node, int) {
    if (!filling && OnEdited) OnEdited(this, node, node->text(0));
  });
}

// The pointer is stored as an integer in the node's user data; a node without that data yields 0
// and so null. The result may name a spot that has since been deleted, so check it with InLab
// before reading its fields.
CTavrix_HelperLabItem* THelperLabTree::ItemOf(const QTreeWidgetItem* node) {
  if (!node) return nullptr;
  return reinterpret_cast<CTavrix_HelperLabItem*>(node->data(0, Qt::UserRole).value<quintptr>());
}

QStringList THelperLabTree::mimeTypes() const { return {QString::fromLatin1(kMimeType)}; }

// The data names the tree and the spot as numbers: they are only compared with live ones, never
// followed as they stand.
QMimeData* THelperLabTree::mimeData(const QList<QTreeWidgetItem*>& items) const {
  // Qt starts no drag when the data is null.
  if (items.isEmpty()) return nullptr;
  auto* data = new QMimeData;
  const QString text = QString("%1 %2")
                           .arg(reinterpret_cast<quintptr>(this))
                           .arg(reinterpret_cast<quintptr>(ItemOf(items.front())));
  data->setData(QString::fromLatin1(kMimeType), text.toLatin1());
  return data;
}

// Expects exactly two decimal numbers parted by one space, as mimeData writes them. Both are
// parsed before either output is set, so on false the caller's `tree` and `item` keep their
// earlier values.
bool THelperLabTree::ReadDrag(const QMimeData* data, const QTreeWidget*& tree, CTavrix_HelperLabItem*& item) {
  if (!data || !data->hasFormat(QString::fromLatin1(kMimeType))) return false;
  const QList<QByteArray> parts = data->data(QString::fromLatin1(kMimeType)).split(' ');
  if (parts.size() != 2) return false;
  bool treeOk = false, itemOk = false;
  const quintptr treeValue = parts[0].toULongLong(&treeOk);
  const quintptr itemValue = parts[1].toULongLong(&itemOk);
  if (!treeOk || !itemOk) return false;
  tree = reinterpret_cast<const QTreeWidget*>(treeValue);
  item = reinterpret_cast<CTavrix_HelperLabItem*>(itemValue);
  return true;
}

void THelperLabTree::mousePressEvent(QMouseEvent* event) {
  lastMousePos_ = event->position().toPoint();
  QTreeWidget::mousePressEvent(event);
}

// The base class handles the release first, so the selection is settled by the time OnClick looks
// at it.
void THelperLabTree::mouseReleaseEvent(QMouseEvent* event) {
  QTreeWidget::mouseReleaseEvent(event);
  if (OnClick) OnClick(this);
}

// The base handler is not called, so Qt's own double-click signals and actions do not occur here.
// The position is stored before the callback because EditItemName finds its node through
// LastMousePos.
void THelperLabTree::mouseDoubleClickEvent(QMouseEvent* event) {
  lastMousePos_ = event->position().toPoint();
  if (OnDblClick) OnDblClick(this);
}

void THelperLabTree::dragEnterEvent(QDragEnterEvent* event) {
  if (OnDragOver && OnDragOver(this, event->mimeData())) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void THelperLabTree::dragMoveEvent(QDragMoveEvent* event) {
  if (OnDragOver && OnDragOver(this, event->mimeData())) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

// The tree never moves its own nodes: the lab moves the spot and the tree is rebuilt from it.
void THelperLabTree::dropEvent(QDropEvent* event) {
  // Acceptance is asked again at the drop itself, so OnDragDrop runs only for data that OnDragOver
  // approves at that moment.
  if (!OnDragOver || !OnDragOver(this, event->mimeData())) {
    event->ignore();
    return;
  }
  // With a move action, Qt's item view would remove the dragged node from the source tree once the
  // drag ends. Reporting a copy leaves the nodes alone.
  event->setDropAction(Qt::CopyAction);
  event->accept();
  if (OnDragDrop) OnDragDrop(this, event->mimeData(), event->position().toPoint());
}

// --- the controller --------------------------------------------------------------------------------

CTavrixInterface_HelperLab::CTavrixInterface_HelperLab(TfrmMain* mainWindow, CTavrixOzm* engine)
    : mainWindow_(mainWindow), engine_(engine) {}

CTavrixInterface_HelperLab::~CTavrixInterface_HelperLab() {
  // The global is cleared only if it still points here, so destroying one controller does not
  // unhook another that has taken its place.
  if (gHelperLabInterface == this) gHelperLabInterface = nullptr;
}

// The choices are filled even without a combo, so the index lookups work on their own. Only the
// first seven entries of filtri_ are written; the others keep caption id 0, by which ApplyLanguage
// knows to skip them.
void CTavrixInterface_HelperLab::FillPresetCombo(QComboBox* combo) {
  CLanguage* language = engine_ ? engine_->GetLanguage() : nullptr;
  for (size_t i = 0; i < kChoices.size(); ++i) {
    s_Filtri& choice = filtri_[i];
    choice.kind = kChoiceKind;
    choice.filterId = kChoices[i].filterId;
    choice.captionId = kChoices[i].captionId;
    choice.name = language ? language->GetText(static_cast<int16_t>(choice.captionId)) : "";
    choice.itemIndex = -1;
  }
  if (!combo) return;
  combo->clear();
  for (size_t i = 0; i < kChoices.size(); ++i) {
    combo->addItem(QString::fromStdString(filtri_[i].name));
    // Recorded after the add, so count() - 1 is the entry just appended. ApplyLanguage relabels
    // that entry later.
    filtri_[i].itemIndex = combo->count() - 1;
  }
  combo->setCurrentIndex(0);
}

// The bound is the whole array and not just the filled choices: index 20 gives an entry with
// filter 0 and an empty name, while -1 or 100 gives null. The three getters turn both cases into
// the same 0 or empty answer.
const CTavrixInterface_HelperLab::s_Filtri* CTavrixInterface_HelperLab::Choice(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(filtri_.size())) return nullptr;
  return &filtri_[static_cast<size_t>(index)];
}

FilterId CTavrixInterface_HelperLab::GetFilterId(int32_t index) const {
  const s_Filtri* choice = Choice(index);
  return choice ? choice->filterId : 0;
}

int32_t CTavrixInterface_HelperLab::GetCaptionId(int32_t index) const {
  const s_Filtri* choice = Choice(index);
  return choice ? choice->captionId : 0;
}

// The returned text belongs to the choice's string, so it must not be kept across FillPresetCombo
// or ApplyLanguage, which assign the name anew.
const char* CTavrixInterface_HelperLab::GetFilterName(int32_t index) const {
  const s_Filtri* choice = Choice(index);
  return choice ? choice->name.c_str() : "";
}

CTavrix_HelperLabItem* CTavrixInterface_HelperLab::CurrentEngineItem() {
  if (!mainWindow_) return nullptr;
  return static_cast<CTavrix_HelperLabItem*>(mainWindow_->ExecuteCommand(kCmdGetItem));
}

// Offsets of two int32 coordinates need 33 bits and their squares up to 65: the centre test stops
// early beyond 7 pixels on an axis, the rim test sums the squares in extended precision.
bool CTavrixInterface_HelperLab::HitItemCentre(int32_t x, int32_t y, TPoint& centre) {
  const CTavrix_HelperLabItem* item = CurrentEngineItem();
  if (!item) return false;
  // `centre` is written as soon as there is a current spot, even if the point then misses.
  centre = TPoint(item->x, item->y);
  const int64_t dx = int64_t{item->x} - x;
  const int64_t dy = int64_t{item->y} - y;
  // The box rejects nothing the circle would accept, since 8 pixels on one axis already gives 64,
  // above the limit of 50. Offsets (5, 5) and (7, 1) both give 50 and hit; (7, 2) gives 53 and
  // misses.
  if (dx < -7 || dx > 7 || dy < -7 || dy > 7) return false;
  return dx * dx + dy * dy <= kCentreHitSquare;
}

bool CTavrixInterface_HelperLab::HitItemRadius(int32_t x, int32_t y) {
  const CTavrix_HelperLabItem* item = CurrentEngineItem();
  if (!item) return false;
  const auto dx = static_cast<long double>(int64_t{item->x} - x);
  const auto dy = static_cast<long double>(int64_t{item->y} - y);
  // Truncation makes the band slightly wider outside than inside. For radius 100, a distance of
  // 107.9 becomes 107 and hits, while 92.9 becomes 92, which is 8 off, and misses.
  const auto distance = static_cast<int64_t>(std::sqrt(dx * dx + dy * dy));
  const int64_t off = distance - item->radius;
  return off >= -kRimHitDistance && off <= kRimHitDistance;
}

void CTavrixInterface_HelperLab::BindControls(const std::array<TMyTrackBarMac*, 6>& sliders, QWidget* toolbarChannel,
                                              QToolButton* red, QToolButton* green, QToolButton* blue,
                                              QToolButton* all, TFilterSwatch* colour, TFilterSwatch* colour2,
                                              TMyStaticText* presetTitle, TComboBox* presets) {
  // A slider's place in the array is its slot number, and TakeOption finds the slot again through
  // the slider's tag, so the tag must equal that index. Binding also drops any descriptor the slot
  // held.
  for (size_t i = 0; i < sliders.size(); ++i) slots_[i] = {nullptr, sliders[i]};
  toolbarChannel_ = toolbarChannel;
  channelRed_ = red;
  channelGreen_ = green;
  channelBlue_ = blue;
  channelAll_ = all;
  colour_ = colour;
  colour2_ = colour2;
  presetTitle_ = presetTitle;
  presets_ = presets;
}

void CTavrixInterface_HelperLab::PreviewStep() {
  if (!mainWindow_) return;
  // The visible part and zoom are read afresh for each preview, so it fits the view as it is now
  // scrolled and scaled. They sit in locals because the command takes their addresses.
  s_ViewRect part = mainWindow_->GetVisiblePart();
  double zoom = mainWindow_->GetZoom();
  mainWindow_->ExecuteCommand(kCmdPreview, &part, &zoom);
  mainWindow_->RefreshView(0, 1);
}

// Walks the lab's list comparing addresses only, so `item` may be a dangling pointer: it is not
// followed here. Callers use this as the test that must pass before they read a spot's fields.
bool CTavrixInterface_HelperLab::InLab(const CTavrix_HelperLabItem* item) {
  if (!item || !mainWindow_) return false;
  auto* list = static_cast<CTavrix_HelperLab::ItemList*>(mainWindow_->ExecuteCommand(kCmdGetList));
  if (!list) return false;
  for (auto* e = list->GetHead(); e; e = e->next) {
    if (e->item == item) return true;
  }
  return false;
}

void CTavrixInterface_HelperLab::ApplyLanguage(QComboBox* combo, QTreeWidget* tree) {
  CLanguage* language = engine_ ? engine_->GetLanguage() : nullptr;
  if (!language) return;
  for (s_Filtri& choice : filtri_) {
    if (choice.captionId == 0) continue;  // not filled yet
    choice.name = language->GetText(static_cast<int16_t>(choice.captionId));
    // The index is checked against the combo's present size, since the combo given here may hold
    // fewer entries than the one that was filled.
    if (combo && choice.itemIndex >= 0 && choice.itemIndex < combo->count()) {
      combo->setItemText(choice.itemIndex, QString::fromStdString(choice.name));
    }
  }
  if (!tree) return;
  // Relabelling is not an edit of the spot's name.
  auto* helperTree = dynamic_cast<THelperLabTree*>(tree);
  if (helperTree) helperTree->filling = true;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* node = tree->topLevelItem(i);
    const CTavrix_HelperLabItem* item = THelperLabTree::ItemOf(node);
    if (!item || !InLab(item)) continue;
    node->setText(0, QString::fromUtf8(language->GetText(static_cast<int16_t>(item->captionId))));
  }
  if (helperTree) helperTree->filling = false;
}

void CTavrixInterface_HelperLab::RebuildLayerTree(QTreeWidget* tree) {
  if (!tree || !mainWindow_) return;
  auto* helperTree = dynamic_cast<THelperLabTree*>(tree);
  if (helperTree) helperTree->filling = true;
  // Clearing deletes the nodes, so node pointers taken before a rebuild must not be used after it.
  tree->clear();
  auto* list = static_cast<CTavrix_HelperLab::ItemList*>(mainWindow_->ExecuteCommand(kCmdGetList));
  CLanguage* language = engine_ ? engine_->GetLanguage() : nullptr;
  for (auto* e = list ? list->GetHead() : nullptr; e; e = e->next) {
    auto* node = new QTreeWidgetItem(tree);
    const char* caption = language ? language->GetText(static_cast<int16_t>(e->item->captionId)) : "";
    node->setText(0, QString::fromUtf8(caption));
    node->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(e->item)));
    // The editable flag is needed as well as the editItem call: Qt opens no editor on a node
    // without it.
    node->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
                   Qt::ItemIsDropEnabled);
  }
  if (helperTree) helperTree->filling = false;
}

// The spot becomes the engine's current one before its values are read, so the options show this
// spot's values and a later change goes to it.
bool CTavrixInterface_HelperLab::SelectItem(QTreeWidget* tree, TMyTrackBarMac* hardness, TMyTrackBarMac* opacity) {
  if (!tree || !mainWindow_) return false;
  QTreeWidgetItem* node = tree->currentItem();
  // A node can stay current after its selection is cleared, so being current is not enough to
  // count as chosen.
  if (!node || !node->isSelected()) return false;
  CTavrix_HelperLabItem* item = THelperLabTree::ItemOf(node);
  if (!item || !InLab(item)) return false;
  currentItem_ = item;
  mainWindow_->ExecuteCommand(kCmdSetItem, item);
  ShowItemOptions(item);
  PreviewStep();
  if (hardness) hardness->SetPosition(item->hardness);
  if (opacity) opacity->SetPosition(item->opacity);
  return true;
}

void CTavrixInterface_HelperLab::ShowItemOptions(CTavrix_HelperLabItem* item) {
  if (!item || !engine_ || !mainWindow_) return;
  currentFilterId_ = item->filterId;
  // Both the filter id and the options pointer are remembered, since OptionsCurrent later compares
  // them with the engine's answer. A filter without parameters leaves the pointer null, and later
  // option changes then do nothing.
  currentOptions_ = engine_->GetFilterParams(item->filterId);
  auto* stored = static_cast<s_FiltriValues*>(mainWindow_->ExecuteCommand(kCmdGetReg));
  if (!currentOptions_) return;
  s_FiltriOption& options = *currentOptions_;
  // The spot's stored values are copied over those in the engine's option block for this filter.
  // From here on the block is the working copy that the controls edit and SendValues sends back.
  if (stored) options.Values = *stored;
  ShowChannels(options);
  // Slots start hidden and without a descriptor, so a slider left over from the previous filter
  // cannot write into this one's values.
  for (s_Slot& slot : slots_) {
    if (slot.slider) slot.slider->hide();
    slot.descriptor = nullptr;
  }
  int y = 0;
  int index = 0;
  // The index counts controls of every kind, so one that is not a slider still uses up a slot
  // number: slider, other, slider fills slots 0 and 2. Controls past the sixth are not shown.
  for (cFilterControl* control = options.Head; control && index < options.Count && index < 6;
       control = control->Next, ++index) {
    if (control->Kind != kControlSlider) continue;
    s_Slot& slot = slots_[static_cast<size_t>(index)];
    if (!slot.slider) continue;
    auto* descriptor = static_cast<s_FiltroSlider*>(control);
    slot.slider->SetLabel(descriptor->CaptionId >= 0
                              ? mainWindow_->GetLangText(static_cast<int16_t>(descriptor->CaptionId))
                              : mainWindow_->GetParamCaption(descriptor->Caption));
    slot.slider->SetMin(descriptor->Min);
    slot.slider->SetMax(descriptor->Max);
    slot.slider->SetPosition(tvx::panels::SliderSlotValue(options.Values, *descriptor));
    slot.slider->show();
    slot.descriptor = descriptor;
    // Ends just below the last slider shown, plus a gap of 4 pixels, and stays 0 if none was
    // shown. The colours and presets are laid out from here.
    y = slot.slider->y() + slot.slider->height() + 4;
  }
  ShowColours(options, y);
  ShowPresets(*item, y);
}

void CTavrixInterface_HelperLab::ShowChannels(const s_FiltriOption& options) {
  if (!toolbarChannel_) return;
  if (!options.ShowChannels) {
    toolbarChannel_->hide();
    return;
  }
  toolbarChannel_->show();
  for (QToolButton* button : {channelAll_, channelRed_, channelGreen_, channelBlue_}) {
    if (button) button->setChecked(false);
  }
  const int32_t mask = options.Values.ChannelMask;
  if (mask == kChannelAll) {
    if (channelAll_) channelAll_->setChecked(true);
  } else {
    if (channelRed_) channelRed_->setChecked((mask & kChannelRed) != 0);
    if (channelGreen_) channelGreen_->setChecked((mask & kChannelGreen) != 0);
    if (channelBlue_) channelBlue_->setChecked((mask & kChannelBlue) != 0);
  }
  // SendValues reads the mask from this tag and not from the buttons, so the tag must follow every
  // change of the channel choice.
  SetTag(toolbarChannel_, mask);
}

// A hidden first swatch takes no room, so the second moves up into its place. With y at 100 and a
// first swatch 20 high, the second lands at 124 if the first is shown and at 100 if not.
void CTavrixInterface_HelperLab::ShowColours(const s_FiltriOption& options, int& y) {
  auto place = [&y](TFilterSwatch* swatch, bool shown, s_FilterColor colour, bool grow) {
    if (!swatch) return;
    if (!shown) {
      swatch->hide();
      return;
    }
    swatch->move(swatch->x(), y);
    if (grow) y += swatch->height() + 4;
    swatch->SetBrushColor(TframeMainRight::BgraToColor(colour));
    swatch->show();
  };
  place(colour_, options.ShowColor1 != 0, options.Values.Color[0], true);
  place(colour2_, options.ShowColor2 != 0, options.Values.Color[1], false);
}

void CTavrixInterface_HelperLab::ShowPresets(const CTavrix_HelperLabItem& item, int y) {
  if (!presets_ || !presetTitle_ || !engine_ || !mainWindow_) return;
  CTavrixPresettingFilter* store = engine_->GetPresets();
  if (!store || !store->HasPresets(item.filterId)) {
    presetTitle_->hide();
    presets_->hide();
    return;
  }
  presets_->clear();
  // Entry 0 stands for no preset, so the first stored preset is entry 1.
  presets_->addItem(QString::fromUtf8(mainWindow_->GetLangText(LANG_PRESETTING_NONE)));
  if (cList<s_PresettingFilter*>* list = store->GetPresetList(item.filterId)) {
    for (auto* e = list->GetHead(); e; e = e->next) presets_->addItem(QString::fromStdString(e->item->Name));
  }
  presets_->setCurrentIndex(0);
  presetTitle_->move(presetTitle_->x(), y);
  presets_->move(presets_->x(), y + 21);
  presetTitle_->show();
  presets_->show();
}

// The fields are reset before the callback runs, so a handler that calls OptionsCurrent gets a
// plain false instead of closing the options a second time.
void CTavrixInterface_HelperLab::CloseOptions() {
  currentItem_ = nullptr;
  currentOptions_ = nullptr;
  currentFilterId_ = 0;
  for (s_Slot& slot : slots_) slot.descriptor = nullptr;
  if (OnOptionsClosed) OnOptionsClosed();
}

// A spot deleted or cleared, another spot made current (the canvas adds spots), or a new image
// (which replaces the filter set the options live in) all leave the shown options without a spot.
bool CTavrixInterface_HelperLab::OptionsCurrent() {
  if (!currentItem_ || !currentOptions_) return false;
  // The order of the tests matters: InLab proves the spot still exists before its filter id is
  // read. The last test notices a replaced filter set, where the same id leads to a different
  // option block.
  const bool current = mainWindow_ && engine_ && InLab(currentItem_) &&
                       mainWindow_->ExecuteCommand(kCmdGetItem) == currentItem_ &&
                       currentItem_->filterId == currentFilterId_ &&
                       engine_->GetFilterParams(currentFilterId_) == currentOptions_;
  if (!current) CloseOptions();
  return current;
}

// Dereferences the option block and main window unchecked, so call it only right after
// OptionsCurrent has returned true.
void CTavrixInterface_HelperLab::SendValues() {
  s_FiltriOption& options = *currentOptions_;
  if (options.ShowChannels && toolbarChannel_) options.Values.ChannelMask = static_cast<int32_t>(GetTag(toolbarChannel_));
  // Either shown colour causes both to be written, so the hidden swatch's brush colour is sent
  // too.
  if ((options.ShowColor1 || options.ShowColor2) && colour_ && colour2_) {
    options.Values.Color[0] = TframeMainRight::ColorToBgra(colour_->BrushColor());
    options.Values.Color[1] = TframeMainRight::ColorToBgra(colour2_->BrushColor());
  }
  mainWindow_->ExecuteCommand(kCmdSetReg, &options.Values);
  PreviewStep();
}

void CTavrixInterface_HelperLab::TakeOption(TMyTrackBarMac* slider) {
  if (!OptionsCurrent()) return;
  tvx::panels::TWaitCursor wait;
  if (slider) {
    // A negative tag becomes a huge unsigned number, so the single upper bound rejects it as well.
    const auto index = static_cast<size_t>(GetTag(slider));
    if (index < 6 && slots_[index].descriptor) {
      s_FiltroSlider& descriptor = *slots_[index].descriptor;
      // The value is kept in the descriptor as well as in the option values; TakeAllOptions
      // updates only the latter.
      descriptor.Default = SliderValue(slider);
      tvx::panels::StoreSliderSlotValue(currentOptions_->Values, descriptor, descriptor.Default);
    }
  }
  SendValues();
}

// Each shown slider goes to the slot its descriptor names, as a single change does.
void CTavrixInterface_HelperLab::TakeAllOptions() {
  if (!OptionsCurrent()) return;
  tvx::panels::TWaitCursor wait;
  for (size_t i = 0; i < 6; ++i) {
    const s_Slot& slot = slots_[i];
    // isHidden is true only for a slider that was hidden itself, so sliders still count when
    // merely their parent panel is not on screen.
    if (slot.descriptor && slot.slider && !slot.slider->isHidden()) {
      tvx::panels::StoreSliderSlotValue(currentOptions_->Values, *slot.descriptor, SliderValue(slot.slider));
    }
  }
  SendValues();
}

FilterId CTavrixInterface_HelperLab::GetCurrentFilterId() {
  const CTavrix_HelperLabItem* item = CurrentEngineItem();
  return item ? item->filterId : 0;
}

void CTavrixInterface_HelperLab::SetHardnessOpacity(int32_t hardness, int32_t opacity) {
  if (!mainWindow_) return;
  mainWindow_->ExecuteCommand(kCmdHardness, &hardness);
  mainWindow_->ExecuteCommand(kCmdOpacity, &opacity);
  PreviewStep();
}

void CTavrixInterface_HelperLab::BeginAdd() {
  if (mainWindow_) mainWindow_->SetToolMode(kToolModeAddSpot, 0);
}

void CTavrixInterface_HelperLab::ClearItems() {
  if (!mainWindow_) return;
  mainWindow_->ExecuteCommand(kCmdClear);
  CloseOptions();
  PreviewStep();
}

// The command names no spot: the engine's current one goes. The options close before the preview,
// so the panel no longer holds the deleted spot's pointer when the view is redrawn.
void CTavrixInterface_HelperLab::DeleteItem() {
  if (!mainWindow_) return;
  mainWindow_->ExecuteCommand(kCmdDelete);
  CloseOptions();
  PreviewStep();
}

void CTavrixInterface_HelperLab::InvertItem() {
  if (!mainWindow_) return;
  mainWindow_->ExecuteCommand(kCmdInvert);
  PreviewStep();
}

void CTavrixInterface_HelperLab::ApplyItems() {
  if (!mainWindow_) return;
  mainWindow_->ExecuteCommand(kCmdApply);
  // The view is drawn again from the changed picture, and the lab's work copy taken from it: the
  // copy of the view before the apply would otherwise show the old picture at the next preview.
  mainWindow_->RefreshView(1, 0);
  mainWindow_->ExecuteCommand(kCmdInit);
  // The spots' effect is now part of the picture, so they are removed; left in place, the next
  // preview would lay them over it again.
  ClearItems();
}

bool CTavrixInterface_HelperLab::AcceptDrag(const QObject* sender, const QMimeData* data) const {
  if (!mainWindow_ || !mainWindow_->IsWorkspaceDown(wsHelperLab)) return false;
  const QTreeWidget* source = nullptr;
  CTavrix_HelperLabItem* item = nullptr;
  // The source address from the drag is only compared with the sender, which limits drops to the
  // tree the drag began in.
  return dynamic_cast<const QTreeWidget*>(sender) && THelperLabTree::ReadDrag(data, source, item) && source == sender;
}

// The dragged spot moves to the target node's place (the dragged one, whichever spot is current).
void CTavrixInterface_HelperLab::DropItem(QTreeWidget* tree, const QMimeData* data, int32_t x, int32_t y) {
  if (!tree || !mainWindow_) return;
  QTreeWidgetItem* node = tree->itemAt(x, y);
  // A drop beside the nodes has no target, so nothing moves.
  if (!node) return;
  const QTreeWidget* source = nullptr;
  CTavrix_HelperLabItem* dragged = nullptr;
  if (!THelperLabTree::ReadDrag(data, source, dragged) || source != tree || !InLab(dragged)) return;
  CTavrix_HelperLabItem* target = THelperLabTree::ItemOf(node);
  if (!InLab(target)) return;
  // This changes the lab's order only; the nodes keep their old places until RebuildLayerTree
  // runs.
  mainWindow_->ExecuteCommand(kCmdMoveItem, dragged, target);
  PreviewStep();
}

void CTavrixInterface_HelperLab::EditItemName(THelperLabTree* tree) {
  if (!tree) return;
  // Uses the last press or double click, so call it from a mouse handler. When the edit is
  // committed, itemChanged passes the new text to OnEdited.
  QTreeWidgetItem* node = tree->itemAt(tree->LastMousePos());
  if (!node) return;
  tree->setCurrentItem(node);
  tree->editItem(node, 0);
}

void CTavrixInterface_HelperLab::RenameItem(QTreeWidgetItem* node, const QString& text) {
  if (!node || !mainWindow_) return;
  CTavrix_HelperLabItem* item = THelperLabTree::ItemOf(node);
  // Held in a local because the command gets a bare pointer into these bytes, which must live
  // until the call returns.
  const QByteArray name = text.toUtf8();
  mainWindow_->ExecuteCommand(kCmdSetName, &item, const_cast<char*>(name.constData()));
}

void CTavrixInterface_HelperLab::DrawItemOverlay(TCanvas* canvas, int32_t ox, int32_t oy, double zoom) {
  if (!canvas) return;
  // Brush and pen are set before the spot is looked up, so the canvas comes back changed even when
  // nothing is drawn.
  canvas->Brush.Style = bsClear;
  canvas->Pen.Color = clBlack;
  canvas->Pen.Style = psDot;
  canvas->Pen.Mode = pmCopy;
  const CTavrix_HelperLabItem* item = CurrentEngineItem();
  if (!item) return;
  // Scales first, then subtracts the offset, so (ox, oy) are in zoomed pixels. With x 100, zoom 2
  // and ox 50 the centre is at 150, and a radius of 20 spans 110 to 190.
  const double cx = item->x * zoom - ox;
  const double cy = item->y * zoom - oy;
  const double r = item->radius * zoom;
  // Converting a double outside int's range is undefined in C++, so far-off coordinates are
  // limited to a thousand million first.
  auto pixel = [](double v) { return static_cast<int>(std::trunc(std::clamp(v, -1e9, 1e9))); };
  // The centre mark stays 10 pixels wide at any zoom, while the circle grows with the picture.
  canvas->Rectangle(pixel(cx - 5), pixel(cy - 5), pixel(cx + 5), pixel(cy + 5));
  canvas->Ellipse(pixel(cx - r), pixel(cy - r), pixel(cx + r), pixel(cy + r));
}
