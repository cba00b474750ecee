/*
 * Shows one filter's settings as sliders, channel buttons, colour swatches and a preset list, and
 * turns the user's changes there into preview and apply commands. ShowFilterOptions fills the
 * widgets from the engine's record for CurrentFilterId and keeps pointers into that record. A
 * change is stored back into the record and previewed, while the two apply buttons fill a separate
 * record from GetApplyFilterParams. The kept pointers can go out of date, so the code that stores
 * values first calls FilterOptionsCurrent. BuildFilterOptionsPanel has to run before the rest,
 * which use its widgets unchecked.
 */
#include "app/filter_options.h"

#include <QColorDialog>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/frames.h"
#include "app/main_window.h"
#include "controls/my_button.h"
#include "controls/my_color_layer.h"
#include "controls/my_group_box.h"
#include "controls/my_static_text.h"
#include "engine/tavrix_ozm.h"
#include "filters/presets.h"
#include "language/text_ids.h"

// --- swatch and colour chooser ---------------------------------------------------------------------

TFilterSwatch::TFilterSwatch(QWidget* parent) : QWidget(parent) {}

void TFilterSwatch::SetBrushColor(TColor color) {
  brushColor_ = color;
  update();
}

void TFilterSwatch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(brushColor_));
  painter.setPen(Qt::black);
  // A one-pixel outline is drawn one pixel wider and higher than its rectangle, so without the
  // shrink its right and bottom edges would fall outside the widget.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TFilterSwatch::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  if (OnMouseUp) OnMouseUp(this);
}

namespace {

// Created on first use and empty until SetColorChooserFunction fills it; ChooseColor takes an
// empty one to mean the dialog.
TColorChooser& ColorChooser() {
  static TColorChooser chooser;
  return chooser;
}

}  // namespace

TColorChooser SetColorChooserFunction(TColorChooser chooser) {
  // The move leaves the stored chooser in an unspecified state, so the assignment below must
  // follow.
  TColorChooser previous = std::move(ColorChooser());
  ColorChooser() = std::move(chooser);
  return previous;
}

std::optional<TColor> ChooseColor(TColor initial, QWidget* owner) {
  if (ColorChooser()) return ColorChooser()(initial, owner);
  const QColor chosen = QColorDialog::getColor(ToQColor(initial), owner);
  if (!chosen.isValid()) return std::nullopt;
  // Red goes in the lowest byte: red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023
  // (0x80FF).
  return static_cast<TColor>(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
}

// --- the panel -------------------------------------------------------------------------------------

namespace {

constexpr int32_t kCmdFilterProject = 15;
constexpr int32_t kCmdFilterBrush = 16;
constexpr int32_t kCmdFilterPreview = 17;
// The answer is a 4-byte flag fetched with CopyCommandResult; ShowFilterOptions goes on only when
// it is 0.
constexpr int32_t kBusyQuery = 0x1000000;
constexpr TToolMode kToolModeNone = 0;
constexpr TToolMode kToolModePan = 206;
constexpr TToolMode kToolModeFilterBrush = 130;
// Tops are 34 apart, leaving 3 pixels between sliders of height 31. The last ends at 190 + 31 =
// 221, just above the buttons at 226.
constexpr int kSliderTops[6] = {20, 54, 88, 122, 156, 190};
constexpr int kSliderHeight = 31;
constexpr int kSwatchHeight = 30;
constexpr int kPanelWidth = 318;

// A slider's value into the record: an integer slider's slot of Value, a float slider's of ValueF.
void StoreSliderValue(s_FiltriValues& values, const s_FiltroSlider& descriptor, int32_t value) {
  // A slot past the eight usable ones is dropped silently, which keeps the write inside the
  // arrays.
  if (descriptor.Slot >= 8) return;
  if (descriptor.Type == 0) {
    values.Value[descriptor.Slot] = value;
  } else {
    values.ValueF[descriptor.Slot] = static_cast<float>(value);
  }
}

// Cuts towards zero, so 2.9 gives 2 and -2.9 gives -2; float sliders therefore store whole numbers
// too.
int32_t SliderValue(const TMyTrackBarMac* slider) { return static_cast<int32_t>(std::trunc(slider->Position())); }

bool ButtonDown(TWorkspace workspace) {
  QToolButton* button = frmMain ? frmMain->WorkspaceButton(workspace) : nullptr;
  return button && button->isChecked();
}

}  // namespace

// Turns a swatch colour into the engine's byte order with full alpha: 0x00FF8040 becomes B 255, G
// 128, R 64, A 255.
s_FilterColor TframeMainRight::ColorToBgra(TColor color) {
  const uint32_t rgb = ColorToRGB(color);
  return s_FilterColor{static_cast<uint8_t>((rgb >> 16) & 0xFF), static_cast<uint8_t>((rgb >> 8) & 0xFF),
                       static_cast<uint8_t>(rgb & 0xFF), 255};
}

// The reverse of ColorToBgra, except that alpha is lost: a colour that passes through a swatch
// comes back with alpha 255.
TColor TframeMainRight::BgraToColor(s_FilterColor color) {
  return static_cast<TColor>(color.R | (color.G << 8) | (color.B << 16));
}

// Creates every widget once, as children of gbFiltriOptions, which Qt deletes with it. Sliders,
// swatches and the preset list start hidden; ShowFilterOptions decides which of them a filter
// needs and how far down they sit.
void TframeMainRight::BuildFilterOptionsPanel() {
  gbFiltriOptions = new TMyGroupBox(this);
  gbFiltriOptions->setObjectName("gbFiltriOptions");
  gbFiltriOptions->SetCaptionHeight(18);
  gbFiltriOptions->setFixedSize(kPanelWidth, 340);
  gbFiltriOptions->hide();
  for (int i = 0; i < 6; ++i) {
    auto* slider = new TMyTrackBarMac(gbFiltriOptions);
    slider->setObjectName(QString("tbOpzione%1").arg(i + 1));
    // The tag is the slider's index in OptionSliders; PreviewOptionChange uses it to find the
    // descriptor.
    SetTag(slider, i);
    slider->setGeometry(4, kSliderTops[i], 310, kSliderHeight);
    slider->SetFrequency(1);
    slider->SetEditBox(true);
    slider->hide();
    slider->OnChange = [this](QObject* sender) { tbOpzioneChange(sender); };
    tbOpzione[static_cast<size_t>(i)] = slider;
    OptionSliders[static_cast<size_t>(i)].slider = slider;
  }
  butFilterAll = new TMyButton(gbFiltriOptions);
  butFilterAll->setObjectName("butFilterAll");
  butFilterAll->setGeometry(4, 226, 150, 30);
  butFilterAll->OnClick = [this](QObject*) { butFilterAllClick(); };
  butFilterBrush = new TMyButton(gbFiltriOptions);
  butFilterBrush->setObjectName("butFilterBrush");
  butFilterBrush->setGeometry(164, 226, 150, 30);
  butFilterBrush->OnClick = [this](QObject*) { butFilterBrushClick(); };

  toolbarChannel = new QWidget(gbFiltriOptions);
  toolbarChannel->setObjectName("toolbarChannel");
  toolbarChannel->setGeometry(4, 264, 4 * 26, 24);
  // The toolbar's tag holds the channel mask in force and is what gets stored into the record; the
  // buttons only display it.
  SetTag(toolbarChannel, kChannelAll);
  auto* row = new QHBoxLayout(toolbarChannel);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  auto channelButton = [&](const char* name, int tag) {
    auto* button = new QToolButton(toolbarChannel);
    button->setObjectName(name);
    button->setCheckable(true);
    SetTag(button, tag);
    // The button is captured by value because the connection outlives this lambda's locals.
    connect(button, &QToolButton::clicked, this, [this, button] { toolbutChannel_Click(button); });
    row->addWidget(button);
    return button;
  };
  toolbutChannel_All = channelButton("toolbutChannel_All", kChannelAll);
  toolbutChannel_Red = channelButton("toolbutChannel_Red", kChannelRed);
  toolbutChannel_Green = channelButton("toolbutChannel_Green", kChannelGreen);
  toolbutChannel_Blu = channelButton("toolbutChannel_Blu", kChannelBlue);
  toolbutChannel_All->setChecked(true);

  auto swatch = [&](const char* name) {
    auto* shape = new TFilterSwatch(gbFiltriOptions);
    shape->setObjectName(name);
    shape->setGeometry(4, 0, 305, kSwatchHeight);
    shape->hide();
    shape->OnMouseUp = [this, shape](QObject*) { shapeFilterOptionsColorMouseUp(shape); };
    return shape;
  };
  shapeFilterOptionsColor = swatch("shapeFilterOptionsColor");
  shapeFilterOptionsColor2 = swatch("shapeFilterOptionsColor2");

  stPresettingTitle = new TMyStaticText(gbFiltriOptions);
  stPresettingTitle->setObjectName("stPresettingTitle");
  stPresettingTitle->setGeometry(4, 0, 305, 19);
  stPresettingTitle->hide();
  cbPresetting = new TComboBox(gbFiltriOptions);
  cbPresetting->setObjectName("cbPresetting");
  cbPresetting->setGeometry(4, 21, 305, 21);
  cbPresetting->hide();
  cbPresetting->OnCloseUp = [this](QObject*) { cbPresettingCloseUp(); };
}

// Sets the texts that don't depend on the filter; slider labels and the first preset entry are
// fetched in ShowFilterOptions.
void TframeMainRight::ApplyFilterOptionsTexts() {
  if (!frmMain) return;
  gbFiltriOptions->SetCaption(frmMain->GetLangText(LANG_RIGHTFRAME_FILTEROPTIONS_CAPTION));
  butFilterAll->SetCaption(frmMain->GetLangText(LANG_RIGHTFRAME_FILTEROPTIONS_APPLYALL));
  butFilterBrush->SetCaption(frmMain->GetLangText(LANG_RIGHTFRAME_FILTEROPTIONS_APPLYBRUSH));
  toolbutChannel_All->setToolTip(frmMain->GetLangText(LANG_RIGHTFRAME_FILTEROPTIONS_ALLCHANNEL));
  toolbutChannel_Red->setToolTip(frmMain->GetLangText(LANG_RIGHTFRAME_FILTEROPTIONS_ONLYREDCHANNEL));
  toolbutChannel_Green->setToolTip(frmMain->GetLangText(LANG_RIGHTFRAME_FILTEROPTIONS_ONLYGREENCHANNEL));
  toolbutChannel_Blu->setToolTip(frmMain->GetLangText(LANG_RIGHTFRAME_FILTEROPTIONS_ONLYBLUECHANNEL));
  stPresettingTitle->SetCaption(frmMain->GetLangText(LANG_RIGHTFRAME_FILTEROPTIONS_PRESETTING));
}

// Makes filterId the current filter, lays out its controls from the top down and previews it at
// once. It does nothing while the engine is busy, and stops early for a filter without a record.
void TframeMainRight::ShowFilterOptions(int32_t filterId) {
  if (!frmMain || !gEngine) return;
  int32_t busy = 1;
  if (!frmMain->ExecuteCommand(kBusyQuery) || !frmMain->CopyCommandResult(&busy, 4) || busy != 0) return;
  CurrentFilterId = filterId;
  CurrentFilterOption = gEngine->GetFilterParams(static_cast<FilterId>(filterId));
  if (!CurrentFilterOption) return;
  s_FiltriOption& option = *CurrentFilterOption;
  // While this is set, tbOpzioneChange ignores slider changes, so a half-filled panel can't
  // trigger previews.
  fillingOptions_ = true;

  if (option.ShowChannels) {
    toolbarChannel->show();
    for (QToolButton* button : {toolbutChannel_All, toolbutChannel_Red, toolbutChannel_Green, toolbutChannel_Blu}) {
      button->setChecked(false);
    }
    const int32_t mask = option.Values.ChannelMask;
    // The full mask lights only the All button; otherwise each set bit lights its own, so red plus
    // green lights two.
    if (mask == kChannelAll) {
      toolbutChannel_All->setChecked(true);
    } else {
      toolbutChannel_Red->setChecked((mask & kChannelRed) != 0);
      toolbutChannel_Green->setChecked((mask & kChannelGreen) != 0);
      toolbutChannel_Blu->setChecked((mask & kChannelBlue) != 0);
    }
    SetTag(toolbarChannel, mask);
  } else {
    toolbarChannel->hide();
  }

  for (s_OptionSlider& place : OptionSliders) {
    place.slider->hide();
    // These pointers lead into the former filter's record and must not outlive its display.
    place.descriptor = nullptr;
  }
  int y = 0;
  int index = 0;
  // Every descriptor counts a place, so a colour before a slider leaves its place empty; a filter
  // never has more than six places.
  for (cFilterControl* control = option.Head; control && index < option.Count && index < 6;
       control = control->Next, ++index) {
    if (control->Kind != kControlSlider) continue;
    auto* descriptor = static_cast<s_FiltroSlider*>(control);
    s_OptionSlider& place = OptionSliders[static_cast<size_t>(index)];
    TMyTrackBarMac* slider = place.slider;
    // A negative CaptionId means the label comes from the descriptor's own Caption instead of the
    // language texts.
    slider->SetLabel(descriptor->CaptionId >= 0 ? frmMain->GetLangText(static_cast<int16_t>(descriptor->CaptionId))
                                                : frmMain->GetParamCaption(descriptor->Caption));
    slider->SetMin(descriptor->Min);
    slider->SetMax(descriptor->Max);
    // Default doubles as the last chosen value, since PreviewOptionChange writes the slider back
    // into it. Storing it into Values as well keeps the record equal to what is shown.
    slider->SetPosition(descriptor->Default);
    StoreSliderValue(option.Values, *descriptor, descriptor->Default);
    slider->show();
    place.descriptor = descriptor;
    // The next free line lies under the last slider shown: a single slider at 20 gives 20 + 31 + 4
    // = 55.
    y = slider->y() + kSliderHeight + 4;
  }

  // A shown swatch takes the free line and moves it down by 30 + 4, so from 55 the next control
  // starts at 89; a hidden one takes no room.
  auto placeSwatch = [&y](TFilterSwatch* swatch, bool shown, s_FilterColor color) {
    if (!shown) {
      swatch->hide();
      return;
    }
    swatch->move(swatch->x(), y);
    y += swatch->height() + 4;
    swatch->SetBrushColor(BgraToColor(color));
    swatch->show();
  };
  placeSwatch(shapeFilterOptionsColor, option.ShowColor1 != 0, option.Values.Color[0]);
  placeSwatch(shapeFilterOptionsColor2, option.ShowColor2 != 0, option.Values.Color[1]);

  CTavrixPresettingFilter* presets = gEngine->GetPresets();
  if (presets && presets->HasPresets(static_cast<FilterId>(filterId))) {
    cbPresetting->clear();
    // This entry takes index 0, so the filter's own presets start at index 1.
    cbPresetting->addItem(frmMain->GetLangText(LANG_PRESETTING_NONE));
    if (cList<s_PresettingFilter*>* list = presets->GetPresetList(static_cast<FilterId>(filterId))) {
      for (cList<s_PresettingFilter*>::cListElement* e = list->GetHead(); e; e = e->next) {
        cbPresetting->addItem(QString::fromStdString(e->item->Name));
      }
    }
    cbPresetting->setCurrentIndex(0);
    stPresettingTitle->move(stPresettingTitle->x(), y);
    cbPresetting->move(cbPresetting->x(), y + 21);
    stPresettingTitle->show();
    cbPresetting->show();
  } else {
    stPresettingTitle->hide();
    cbPresetting->hide();
  }
  fillingOptions_ = false;

  frmMain->ExecuteCommand(kCmdFilterPreview, &CurrentFilterId);
  frmMain->RefreshView(0, 1, 0);
}

// Tells whether the panel still matches the engine's record. If not, it drops the old pointers,
// fills the panel again when a record exists, and returns false so that the caller abandons its
// change. After false, CurrentFilterOption may be null.
bool TframeMainRight::FilterOptionsCurrent() {
  if (!CurrentFilterOption || !gEngine) return false;
  s_FiltriOption* option = gEngine->GetFilterParams(static_cast<FilterId>(CurrentFilterId));
  bool same = option == CurrentFilterOption;
  if (same) {
    // The record may sit where the old one was: the places must name this record's descriptors.
    cFilterControl* control = option->Head;
    for (size_t i = 0; i < OptionSliders.size(); ++i) {
      const bool slider = control && static_cast<int>(i) < option->Count && control->Kind == kControlSlider;
      // Old descriptors are compared only as addresses and never read. For a colour followed by a
      // slider, place 0 must be null and place 1 must be that slider.
      if (OptionSliders[i].descriptor != (slider ? static_cast<s_FiltroSlider*>(control) : nullptr)) same = false;
      if (control) control = control->Next;
    }
  }
  if (same) return true;
  CurrentFilterOption = nullptr;
  for (s_OptionSlider& place : OptionSliders) place.descriptor = nullptr;
  if (option) ShowFilterOptions(CurrentFilterId);
  return false;
}

// Copies the whole panel into the given record, which may be the preview's or the apply's; the
// slots come from the current filter's descriptors.
void TframeMainRight::TakeOptionValues(s_FiltriOption* option) const {
  for (const s_OptionSlider& place : OptionSliders) {
    // Asks about visibility relative to the panel, so the values are also taken while the panel
    // itself is hidden.
    if (place.descriptor && place.slider->isVisibleTo(gbFiltriOptions)) {
      StoreSliderValue(option->Values, *place.descriptor, SliderValue(place.slider));
    }
  }
  TakeChannelsAndColours(option);
}

void TframeMainRight::TakeChannelsAndColours(s_FiltriOption* option) const {
  if (option->ShowChannels) option->Values.ChannelMask = static_cast<int32_t>(GetTag(toolbarChannel));
  if (option->ShowColor1) {
    option->Values.Color[0] = ColorToBgra(shapeFilterOptionsColor->BrushColor());
    option->Values.Color[1] = ColorToBgra(shapeFilterOptionsColor2->BrushColor());
  }
}

// Expects the record to be filled already and frmMain to be checked by the caller.
void TframeMainRight::PreviewCurrentFilter() {
  frmMain->ExecuteCommand(kCmdFilterPreview, &CurrentFilterId);
  frmMain->RefreshView(0, 1, 0);
}

// Stores one changed slider and previews. A null sender means a change that is not a slider's, so
// only channels and colours are taken.
void TframeMainRight::PreviewOptionChange(QObject* sender) {
  if (!frmMain || !FilterOptionsCurrent()) return;
  TWaitCursor wait;
  s_FiltriOption& option = *CurrentFilterOption;
  if (sender) {
    const auto index = static_cast<size_t>(GetTag(sender));
    if (index < OptionSliders.size() && OptionSliders[index].descriptor) {
      s_FiltroSlider& descriptor = *OptionSliders[index].descriptor;
      // Remembered here so that ShowFilterOptions starts from this position the next time it shows
      // the same record.
      descriptor.Default = SliderValue(OptionSliders[index].slider);
      StoreSliderValue(option.Values, descriptor, descriptor.Default);
    }
  }
  TakeChannelsAndColours(&option);
  PreviewCurrentFilter();
}

// Used when several values may have changed at once; unlike PreviewOptionChange it leaves each
// descriptor's Default alone.
void TframeMainRight::PreviewAllOptions() {
  if (!frmMain || !FilterOptionsCurrent()) return;
  TWaitCursor wait;
  TakeOptionValues(CurrentFilterOption);
  PreviewCurrentFilter();
}

void TframeMainRight::tbOpzioneChange(QObject* sender) {
  if (fillingOptions_ || !frmMain) return;
  const TToolMode mode = frmMain->GetToolMode();
  // Moving a slider ends an active tool, such as the filter brush; panning may continue.
  if (mode != kToolModeNone && mode != kToolModePan) frmMain->SetToolMode(0, 0);
  PassOptionChange(sender);
}

// While the helper lab's workspace button is down, the change goes to the lab instead of the
// normal preview.
void TframeMainRight::PassOptionChange(QObject* slider) {
  if (ButtonDown(wsHelperLab)) {
    HelperLabOptionChange(slider);
  } else {
    PreviewOptionChange(slider);
  }
}

void TframeMainRight::toolbutChannel_Click(QToolButton* sender) {
  if (!sender) return;
  for (QToolButton* button : {toolbutChannel_All, toolbutChannel_Red, toolbutChannel_Green, toolbutChannel_Blu}) {
    // Makes the buttons exclusive and re-checks one that was clicked while already down.
    // setChecked doesn't emit clicked, so this handler isn't entered again.
    button->setChecked(button == sender);
  }
  SetTag(toolbarChannel, GetTag(sender));
  PassOptionChange(nullptr);
}

void TframeMainRight::shapeFilterOptionsColorMouseUp(TFilterSwatch* sender) {
  if (!sender) return;
  const std::optional<TColor> chosen = ChooseColor(sender->BrushColor(), window());
  if (!chosen) return;
  sender->SetBrushColor(*chosen);
  PreviewAllOptions();
}

// Moves the sliders to the chosen preset's values and previews them together. For filter 30, ROSES
// puts -22, 68 and 16 on integer sliders with slots 0, 1 and 2.
void TframeMainRight::cbPresettingCloseUp() {
  if (!gEngine) return;
  if (ButtonDown(wsHelperLab)) {
    HelperLabPresetChosen();
    return;
  }
  CTavrixPresettingFilter* presets = gEngine->GetPresets();
  const s_FiltriValues* values =
      presets ? presets->GetPreset(static_cast<FilterId>(CurrentFilterId), cbPresetting->currentIndex()) : nullptr;
  // An entry without values ends here, before FilterOptionsCurrent could refill the panel.
  if (!values || !FilterOptionsCurrent()) return;
  // Each slider reads the slot its descriptor names, as the preview and the apply write it.
  for (const s_OptionSlider& place : OptionSliders) {
    if (!place.descriptor || place.descriptor->Slot >= 8) continue;
    const s_FiltroSlider& descriptor = *place.descriptor;
    place.slider->SetPosition(descriptor.Type == 0 ? values->Value[descriptor.Slot]
                                                   : values->ValueF[descriptor.Slot]);
  }
  PreviewAllOptions();
}

// Runs an apply command with the panel's present values. False means the command wasn't issued;
// true says nothing about its result.
bool TframeMainRight::RunOnImage(int32_t command) {
  if (!frmMain || !FilterOptionsCurrent()) return false;
  // The apply has its own parameters, so they are filled from the widgets here and don't depend on
  // an earlier preview.
  s_FiltriOption* option = gEngine->GetApplyFilterParams(static_cast<FilterId>(CurrentFilterId));
  if (!option) return false;
  TakeOptionValues(option);
  frmMain->ExecuteCommand(command, &CurrentFilterId);
  frmMain->RefreshView(1, 0, 0);
  return true;
}

void TframeMainRight::butFilterAllClick() { RunOnImage(kCmdFilterProject); }

// Applies the filter for brushing, then puts the panel away and selects a brush. The art workspace
// keeps its own brush; from elsewhere the retouch workspace is opened first.
void TframeMainRight::butFilterBrushClick() {
  if (!RunOnImage(kCmdFilterBrush)) return;
  gbFiltriOptions->hide();
  // ShowFilterPanel enables the panel again when it next opens.
  gbFiltriOptions->setEnabled(false);
  if (ButtonDown(wsArt)) {
    SetArtBrush(RememberedArtBrush);
  } else {
    if (!ButtonDown(wsRetouch)) frmMain->toolbutCategorieClick(frmMain->WorkspaceButton(wsRetouch));
    SetPhotoBrush(RememberedPhotoBrush);
  }
  // Comes last so that the filter brush is the mode left standing, whatever the steps above
  // selected.
  frmMain->SetToolMode(kToolModeFilterBrush, 0);
}

void TframeMainRight::shapePhotoColorMouseUp(TFilterSwatch* sender) {
  if (!sender) return;
  const std::optional<TColor> chosen = ChooseColor(sender->BrushColor(), window());
  if (!chosen) return;
  sender->SetBrushColor(*chosen);
  // Selects the remembered brush again after the colour change; a cancelled dialog leaves both as
  // they were.
  SetPhotoBrush(RememberedPhotoBrush);
}
