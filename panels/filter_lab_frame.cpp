// The Filter Lab panels of the right frame: the script list and the options of one chain step's
// filter (or of an album object's filter).
#include <QComboBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "app/filter_options.h"
#include "app/frames.h"
#include "app/main_window.h"
#include "controls/my_button.h"
#include "controls/my_group_box.h"
#include "controls/my_static_text.h"
#include "controls/my_track_bar_mac.h"
#include "engine/filter_lab.h"
#include "engine/filter_lab_records.h"
#include "engine/tavrix_ozm.h"
#include "language/dir_file_list.h"
#include "language/text_ids.h"
#include "panels/filter_lab_editor.h"
#include "panels/option_values.h"
#include "platform/os/program_folder.h"
#include "platform/vcl/events.h"

namespace {

constexpr int32_t kCmdReset = 208;
constexpr int32_t kCmdGetList = 217;
// Load and preview report through a four-byte status fetched with CopyCommandResult; the callers
// here accept the file only when it is 1.
constexpr int32_t kCmdLoad = 220;
constexpr int32_t kCmdLoadPreview = 221;
constexpr int32_t kCmdAlbumObjectGet = 254;
constexpr int32_t kCmdAlbumSetFilter = 269;
constexpr int32_t kCmdAlbumGetFilter = 270;
constexpr int32_t kCmdAlbumGetFilterOptions = 271;
constexpr TToolMode kToolModePan = 206;
// The tops are 34 pixels apart for sliders 31 high, so rows keep a gap of 3; the last one ends at
// 230 + 31 = 261, above the channel buttons at 272.
constexpr int kLabSliderTops[6] = {60, 94, 128, 162, 196, 230};

// The regular files (links to one count) named *.script in any case, in the folder and its
// sub-folders: each folder's entries in name order, a sub-folder's scripts where the sub-folder stands.
std::vector<std::string> ScriptFiles(const std::string& folder) {
  std::vector<std::string> listed, paths;
  CDirFileList().ListFiles(folder, listed, false);
  for (const std::string& path : listed) {
    // With an error code passed in, the check does not throw; an entry that cannot be examined is
    // skipped and the rest of the list still goes through.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) || error) continue;
    if (IsScriptFileName(std::filesystem::path(path).filename().string())) paths.push_back(path);
  }
  return paths;
}

}  // namespace

// Nothing is created unless both group boxes exist, so a set cbFilterLabScript also tells the
// later methods that both panels were found.
void TframeMainRight::BuildFilterLabPanels() {
  TMyGroupBox* scripts = Panel("gbFilterLab");
  TMyGroupBox* options = Panel("gbFilterLabOptions");
  if (!scripts || !options) return;
  cbFilterLabScript = new QComboBox(scripts);
  cbFilterLabScript->setObjectName("cbFilterLabScript");
  cbFilterLabScript->setGeometry(4, 24, 305, 22);
  // The activated signal comes from a choice by the user, not from items added in code, so filling
  // the list does not run the handler.
  connect(cbFilterLabScript, &QComboBox::activated, this, [this] { cbFilterLabScriptChange(); });
  memoFilterLab_Desc = new QPlainTextEdit(scripts);
  memoFilterLab_Desc->setObjectName("memoFilterLab_Desc");
  memoFilterLab_Desc->setReadOnly(true);
  memoFilterLab_Desc->setGeometry(4, 50, 305, 150);
  stFilterLab_Auth = new TMyStaticText(scripts);
  stFilterLab_Auth->setObjectName("stFilterLab_Auth");
  stFilterLab_Auth->setGeometry(4, 204, 305, 19);
  butFilterLab_Load = new TMyButton(scripts);
  butFilterLab_Load->setObjectName("butFilterLab_Load");
  butFilterLab_Load->setGeometry(4, 230, 150, 30);
  butFilterLab_Load->OnClick = [this](QObject*) { butFilterLab_LoadClick(); };
  butFilterLab_Reset = new TMyButton(scripts);
  butFilterLab_Reset->setObjectName("butFilterLab_Reset");
  butFilterLab_Reset->setGeometry(164, 230, 150, 30);
  butFilterLab_Reset->OnClick = [this](QObject*) { butFilterLab_ResetClick(); };

  stFilterLab_Name = new TMyStaticText(options);
  stFilterLab_Name->setObjectName("stFilterLab_Name");
  stFilterLab_Name->setGeometry(4, 22, 305, 19);
  for (int i = 0; i < 6; ++i) {
    auto* slider = new TMyTrackBarMac(options);
    slider->setObjectName(QString("tbFilterLabOption_%1").arg(i + 1));
    // The tag is the slider's index in LabOptionSliders, counted from 0 while the object names
    // count from 1; TakeLabOption finds the descriptor through it.
    SetTag(slider, i);
    slider->setGeometry(4, kLabSliderTops[i], 310, 31);
    slider->SetFrequency(1);
    slider->SetEditBox(true);
    slider->hide();
    slider->OnChange = [this](QObject* sender) { tbFilterLabOption_Change(sender); };
    tbFilterLabOption[static_cast<size_t>(i)] = slider;
    LabOptionSliders[static_cast<size_t>(i)].slider = slider;
  }
  toolbarFilterLabChannel = new QWidget(options);
  toolbarFilterLabChannel->setObjectName("toolbarFilterLabChannel");
  toolbarFilterLabChannel->setGeometry(4, 272, 4 * 26, 24);
  // The toolbar's own tag holds the channel mask that SendLabOptions stores; the checked state of
  // the buttons is only its display. Change both together.
  SetTag(toolbarFilterLabChannel, kChannelAll);
  auto* row = new QHBoxLayout(toolbarFilterLabChannel);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  const int tags[4] = {kChannelAll, kChannelRed, kChannelGreen, kChannelBlue};
  for (size_t i = 0; i < 4; ++i) {
    auto* button = new QToolButton(toolbarFilterLabChannel);
    button->setObjectName(QString("toolbutFilterLabChannel%1").arg(tags[i]));
    button->setCheckable(true);
    SetTag(button, tags[i]);
    connect(button, &QToolButton::clicked, this, [this, button] { toolbarFilterLabChannel_Click(button); });
    row->addWidget(button);
    toolbutFilterLabChannel[i] = button;
  }
  toolbutFilterLabChannel[0]->setChecked(true);
}

void TframeMainRight::ApplyFilterLabTexts() {
  if (!frmMain || !cbFilterLabScript) return;
  Panel("gbFilterLab")->SetCaption(frmMain->GetLangText(LANG_RIGHTFRAME_FILTERLAB_CAPTION));
  Panel("gbFilterLabOptions")->SetCaption(frmMain->GetLangText(LANG_RIGHTFRAME_FILTERLABOPTIONS_CAPTION));
  cbFilterLabScript->setToolTip(frmMain->GetLangText(LANG_RIGHTFRAME_FILTERLAB_SELECTSCRIPT));
  butFilterLab_Load->SetCaption(frmMain->GetLangText(LANG_RIGHTFRAME_FILTERLAB_LOAD));
  butFilterLab_Reset->SetCaption(frmMain->GetLangText(LANG_RIGHTFRAME_FILTERLAB_RESET));
}

// --- scripts ---------------------------------------------------------------------------------------

void TframeMainRight::LoadFilterLabScripts() {
  if (!cbFilterLabScript) return;
  // Records and list entries are cleared together because each record is matched to its entry by
  // position.
  FilterLabScripts.clear();
  cbFilterLabScript->clear();
  const std::string root = tvx::os::ProgramFolder() + "resource/filterlab/";
  AddFilterLabScripts(ScriptFiles(root + "standard/"));
  AddFilterLabScripts(ScriptFiles(root + "user/"));
  // Counted after the headers were read, so folders holding only unreadable scripts also disable
  // the controls. The reset button is left out, as resetting needs no script.
  const bool any = cbFilterLabScript->count() > 0;
  cbFilterLabScript->setEnabled(any);
  memoFilterLab_Desc->setEnabled(any);
  butFilterLab_Load->setEnabled(any);
}

// Each file's header is read into a record of its own, so a script without an author never shows
// the previous one's; a file whose header does not read is left out.
void TframeMainRight::AddFilterLabScripts(const std::vector<std::string>& paths) {
  if (!frmMain || !cbFilterLabScript) return;
  for (const std::string& path : paths) {
    s_TavrixOptions_FilterLab record;
    int32_t status = 0;
    if (!frmMain->ExecuteCommand(kCmdLoadPreview, const_cast<char*>(path.c_str()), &record) ||
        !frmMain->CopyCommandResult(&status, 4) || status != 1) {
      continue;
    }
    auto item = std::make_unique<s_FilterLabScriptItem>();
    item->path = path;
    item->name = record.name;
    item->author = record.author;
    item->note = record.note;
    cbFilterLabScript->addItem(QString::fromUtf8(item->name.c_str()));
    // The position is taken after adding, so it stays in step with the list when files are
    // skipped: if the second of three files is rejected, the third gets position 1.
    item->position = cbFilterLabScript->count() - 1;
    FilterLabScripts.push_back(std::move(item));
  }
}

// The record stays owned by FilterLabScripts, so the pointer is good only until the list is loaded
// again. An empty list has current index -1, which matches no record and gives null.
TframeMainRight::s_FilterLabScriptItem* TframeMainRight::FindScriptItem(int32_t position) const {
  for (const auto& item : FilterLabScripts) {
    if (item->position == position) return item.get();
  }
  return nullptr;
}

void TframeMainRight::cbFilterLabScriptChange() {
  const s_FilterLabScriptItem* item = FindScriptItem(cbFilterLabScript->currentIndex());
  if (!item) return;
  memoFilterLab_Desc->setPlainText(QString::fromUtf8(item->note.c_str()));
  stFilterLab_Auth->SetCaption(QString::fromUtf8(item->author.c_str()));
}

// A loaded step keeps its own values: it is marked as not fresh, so its options open at them.
void TframeMainRight::butFilterLab_LoadClick() {
  if (!frmMain) return;
  const s_FilterLabScriptItem* item = FindScriptItem(cbFilterLabScript->currentIndex());
  if (!item) return;
  // Drops the pointers to the shown step before the chain changes, so that a later slider move
  // cannot write to a step that is gone.
  HideLabFilterOptions();
  const std::string path = item->path;
  int32_t status = 0;
  if (frmMain->ExecuteCommand(kCmdLoad, const_cast<char*>(path.c_str())) && frmMain->CopyCommandResult(&status, 4) &&
      status == 1) {
    auto* chain = static_cast<cFilterLabChain*>(frmMain->ExecuteCommand(kCmdGetList));
    for (auto* e = chain ? chain->GetHead() : nullptr; e; e = e->next) e->item->enabled = 0;
  }
  // Runs after a failed load too, so the strip and the preview follow whatever the chain holds
  // now.
  frmMain->RebuildFilterLabSlots();
  frmMain->butFilterLab_PreviewClick();
}

void TframeMainRight::butFilterLab_ResetClick() {
  if (!frmMain) return;
  HideLabFilterOptions();
  frmMain->ExecuteCommand(kCmdReset);
  frmMain->butFilterLab_PreviewClick();
  frmMain->RebuildFilterLabSlots();
}

// --- options of one step or album object -----------------------------------------------------------

void TframeMainRight::ShowLabOptionsPanel() {
  TMyGroupBox* options = Panel("gbFilterLabOptions");
  TMyGroupBox* scripts = Panel("gbFilterLab");
  if (!options || !scripts) return;
  stFilterLab_Name->SetCaption(QString());
  // Puts the options directly below the script list: with the list at y 100 and 270 high, they
  // start at 370.
  options->move(options->x(), scripts->y() + scripts->height());
  options->show();
  options->setEnabled(true);
  options->raise();
}

// Besides hiding the panel this forgets the target. With LabOption null LabTargetCurrent answers
// false, and without descriptors TakeLabOption returns early, so late slider events change
// nothing.
void TframeMainRight::HideLabFilterOptions() {
  if (TMyGroupBox* options = Panel("gbFilterLabOptions")) options->hide();
  LabCommand = nullptr;
  LabOption = nullptr;
  LabAlbumObject = nullptr;
  for (s_OptionSlider& place : LabOptionSliders) place.descriptor = nullptr;
}

// A fresh step (made by the editor) takes its filter's defaults; any other step and an album object
// show their own values.
void TframeMainRight::ShowLabFilterOptions(cFilterLabCommandFilter* command) {
  if (!command || !gEngine || !gEngine->GetFilterLab()) return;
  LabCommand = command;
  LabFilterId = command->filter;
  LabOption = gEngine->GetFilterLab()->GetFilterParams(command);
  LabAlbumObject = nullptr;
  if (!LabOption) return;
  // Nonzero marks a fresh step. BuildLabOptions ends in SendLabOptions, which sets the mark to 0
  // for a step in the chain, so the defaults are taken once and reopening the step goes through
  // the other branch.
  if (command->enabled != 0) {
    command->values = LabOption->Values;
  } else {
    // The sliders are filled from the filter's record, not from the step, so the step's values
    // must be in the record before BuildLabOptions reads it.
    LabOption->Values = command->values;
  }
  BuildLabOptions(LabOption);
  frmMain->butFilterLab_PreviewClick();
}

void TframeMainRight::ShowAlbumFilterOptions(void* albumObject) {
  if (!frmMain) return;
  // Kept for comparison with the current album object in LabTargetCurrent. LabCommand must be null
  // here, since SendLabOptions would otherwise write to the step instead of the album object.
  LabAlbumObject = albumObject;
  LabCommand = nullptr;
  int32_t filterId = 0;
  LabFilterId = frmMain->ExecuteCommand(kCmdAlbumGetFilter) && frmMain->CopyCommandResult(&filterId, 4) ? filterId : 0;
  LabOption = static_cast<s_FiltriOption*>(frmMain->ExecuteCommand(kCmdAlbumGetFilterOptions));
  BuildLabOptions(LabOption);
}

void TframeMainRight::BuildLabOptions(s_FiltriOption* option) {
  if (!option || !frmMain) return;
  // Setting ranges and positions can raise change events; the flag makes tbFilterLabOption_Change
  // ignore them, so a half-filled panel is not written back.
  fillingLabOptions_ = true;
  if (option->ShowChannels) {
    toolbarFilterLabChannel->show();
    const int32_t mask = option->Values.ChannelMask;
    for (QToolButton* button : toolbutFilterLabChannel) {
      const auto tag = static_cast<int32_t>(GetTag(button));
      // The full mask checks only the button for all channels. A mask combining red and green
      // checks those two and leaves the other two unchecked.
      button->setChecked(mask == kChannelAll ? tag == kChannelAll : tag != kChannelAll && (mask & tag) != 0);
    }
    // Keeps the whole mask, so a combination that no single button stands for survives until a
    // button is clicked.
    SetTag(toolbarFilterLabChannel, mask);
  } else {
    toolbarFilterLabChannel->hide();
  }
  // Old descriptors go first, so a row the new filter does not use cannot store a value through
  // the previous filter's descriptor.
  for (s_OptionSlider& place : LabOptionSliders) {
    place.slider->hide();
    place.descriptor = nullptr;
  }
  int index = 0;
  // The index counts controls of every kind, so a slider keeps the row of its place in the list:
  // slider, other control, slider fills rows 0 and 2, at tops 60 and 128, and row 1 stays hidden.
  for (cFilterControl* control = option->Head; control && index < option->Count && index < 6;
       control = control->Next, ++index) {
    if (control->Kind != kControlSlider) continue;
    auto* descriptor = static_cast<s_FiltroSlider*>(control);
    s_OptionSlider& place = LabOptionSliders[static_cast<size_t>(index)];
    // A negative caption id means the text comes from the descriptor's own caption instead of the
    // language table.
    place.slider->SetLabel(descriptor->CaptionId >= 0
                               ? frmMain->GetLangText(static_cast<int16_t>(descriptor->CaptionId))
                               : frmMain->GetParamCaption(descriptor->Caption));
    // The range is set before the position, so the value meets this filter's limits and not those
    // left by the previous one.
    place.slider->SetMin(descriptor->Min);
    place.slider->SetMax(descriptor->Max);
    place.slider->SetPosition(tvx::panels::SliderSlotValue(option->Values, *descriptor));
    place.slider->show();
    place.descriptor = descriptor;
  }
  fillingLabOptions_ = false;
  TakeAllLabOptions();
}

// Checks that the shown target still exists before anything is written to it. On false the target
// has been cleared and LabOption is null, so callers must return at once.
bool TframeMainRight::LabTargetCurrent() {
  if (!frmMain || !LabOption) return false;
  bool current = false;
  if (LabCommand) {
    auto* chain = static_cast<cFilterLabChain*>(frmMain->ExecuteCommand(kCmdGetList));
    // Only addresses are compared here; LabCommand is not dereferenced until it has been found in
    // the chain, because it may point to a freed step. A missing chain counts as not found.
    for (auto* e = chain ? chain->GetHead() : nullptr; e && !current; e = e->next) {
      current = e->item == LabCommand;
    }
    // A step made where a freed one was must still run the filter whose record is shown.
    current = current && LabCommand->filter == LabFilterId && gEngine && gEngine->GetFilterLab() &&
              gEngine->GetFilterLab()->GetFilterParams(LabCommand) == LabOption;
  } else if (LabAlbumObject) {
    current = frmMain->ExecuteCommand(kCmdAlbumObjectGet) == LabAlbumObject;
  }
  if (!current) HideLabFilterOptions();
  return current;
}

// Call only after LabTargetCurrent answered true, since LabOption is used without a null test.
void TframeMainRight::SendLabOptions() {
  // Channel mask and color are read from their controls only if the filter shows them; otherwise
  // the record keeps its own values.
  if (LabOption->ShowChannels) LabOption->Values.ChannelMask = static_cast<int32_t>(GetTag(toolbarFilterLabChannel));
  if (LabOption->ShowColor1) LabOption->Values.Color[0] = ColorToBgra(shapeFilterOptionsColor->BrushColor());
  if (LabCommand) {
    // Marks the step as having its own values, so opening its options again does not put the
    // defaults back.
    LabCommand->enabled = 0;
    LabCommand->values = LabOption->Values;
    frmMain->butFilterLab_PreviewClick();
  } else {
    frmMain->ExecuteCommand(kCmdAlbumSetFilter);
    frmMain->RefreshView(1, 0, 0);
  }
}

// Every shown slider goes to the slot its descriptor names, as a single change does.
void TframeMainRight::TakeAllLabOptions() {
  if (!LabTargetCurrent()) return;
  for (const s_OptionSlider& place : LabOptionSliders) {
    // isHidden tells whether the slider itself was hidden, so sliders in use still count while the
    // panel around them is not on screen.
    if (place.descriptor && !place.slider->isHidden()) {
      tvx::panels::StoreSliderSlotValue(LabOption->Values, *place.descriptor,
                    static_cast<int32_t>(std::trunc(place.slider->Position())));
    }
  }
  SendLabOptions();
}

void TframeMainRight::TakeLabOption(QObject* slider) {
  // A null slider stands for a channel click, which sends the values without storing a slider. A
  // negative tag becomes a huge index and fails the range test.
  const auto index = slider ? static_cast<size_t>(GetTag(slider)) : 0;
  if (slider && (index >= LabOptionSliders.size() || !LabOptionSliders[index].descriptor)) return;
  // Must come before the descriptor is used, because a stale target clears all descriptors.
  if (!LabTargetCurrent()) return;
  if (slider) {
    s_FiltroSlider& descriptor = *LabOptionSliders[index].descriptor;
    // Truncation goes toward zero: 12.9 is stored as 12 and -3.7 as -3. A single change also
    // updates the descriptor's default, which TakeAllLabOptions leaves alone.
    descriptor.Default = static_cast<int32_t>(std::trunc(LabOptionSliders[index].slider->Position()));
    tvx::panels::StoreSliderSlotValue(LabOption->Values, descriptor, descriptor.Default);
  }
  SendLabOptions();
}

void TframeMainRight::tbFilterLabOption_Change(QObject* sender) {
  if (fillingLabOptions_ || !frmMain) return;
  const TToolMode mode = frmMain->GetToolMode();
  // Mode 0 and the pan mode stay as they are; any other mode is switched to 0 before the new value
  // is sent.
  if (mode != 0 && mode != kToolModePan) frmMain->SetToolMode(0, 0);
  TakeLabOption(sender);
}

void TframeMainRight::toolbarFilterLabChannel_Click(QToolButton* sender) {
  if (!sender) return;
  // Leaves exactly the clicked button checked, replacing a combined mask. It also checks the
  // button again when the click had just unchecked it.
  for (QToolButton* button : toolbutFilterLabChannel) button->setChecked(button == sender);
  // The tag must be set before the call below, since SendLabOptions reads the mask from it.
  SetTag(toolbarFilterLabChannel, GetTag(sender));
  TakeLabOption(nullptr);
}
