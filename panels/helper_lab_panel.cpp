#include "panels/helper_lab_panel.h"

#include <QComboBox>
#include <cmath>

#include "app/main_window.h"
#include "engine/helper_lab.h"
#include "engine/tavrix_ozm.h"
#include "language/language.h"
#include "language/text_ids.h"

CTavrixInterface_HelperLab* gHelperLabInterface = nullptr;

namespace {

constexpr int32_t kCmdGetItem = 81;
constexpr int32_t kChoiceKind = 7;

struct s_ChoiceRow {
  FilterId filterId;
  int32_t captionId;
};
constexpr std::array<s_ChoiceRow, CTavrixInterface_HelperLab::kChoiceCount> kChoices = {{
    {27, LANG_FILTERNAME_GAMMA},
    {28, LANG_FILTERNAME_BRIGHTNESSCONTRAST},
    {30, LANG_FILTERNAME_HUESATURATION},
    {25, LANG_FILTERNAME_RGB},
    {26, LANG_FILTERNAME_IMPROVECOLOR},
    {46, LANG_FILTERNAME_GRAYSCALELEVEL},
    {107, LANG_FILTERNAME_CHINA},
}};

}  // namespace

CTavrixInterface_HelperLab::CTavrixInterface_HelperLab(TfrmMain* mainWindow, CTavrixOzm* engine)
    : mainWindow_(mainWindow), engine_(engine) {}

CTavrixInterface_HelperLab::~CTavrixInterface_HelperLab() {
  if (gHelperLabInterface == this) gHelperLabInterface = nullptr;
}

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
    filtri_[i].itemIndex = combo->count() - 1;
  }
  combo->setCurrentIndex(0);
}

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
  centre = TPoint(item->x, item->y);
  const int64_t dx = int64_t{item->x} - x;
  const int64_t dy = int64_t{item->y} - y;
  if (dx < -7 || dx > 7 || dy < -7 || dy > 7) return false;
  return dx * dx + dy * dy <= kCentreHitSquare;
}

bool CTavrixInterface_HelperLab::HitItemRadius(int32_t x, int32_t y) {
  const CTavrix_HelperLabItem* item = CurrentEngineItem();
  if (!item) return false;
  const auto dx = static_cast<long double>(int64_t{item->x} - x);
  const auto dy = static_cast<long double>(int64_t{item->y} - y);
  const auto distance = static_cast<int64_t>(std::sqrt(dx * dx + dy * dy));
  const int64_t off = distance - item->radius;
  return off >= -kRimHitDistance && off <= kRimHitDistance;
}
