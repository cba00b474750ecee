/*
 * Keeps parameter sets in lists indexed by filter id, each list created by the first add for its
 * id and freed with its entries by the destructor.
 */
#include "filters/presets.h"

CTavrixPresettingFilter::CTavrixPresettingFilter() = default;

CTavrixPresettingFilter::~CTavrixPresettingFilter() {
  for (auto& list : lists_) {
    if (!list) continue;
    // The entries go first, while the nodes that point to them still exist.
    for (auto* e = list->GetHead(); e; e = e->next) delete e->item;
    list.reset();
  }
}

void CTavrixPresettingFilter::Add(FilterId id, const std::string& name, int number, const s_FiltriValues* values) {
  if (!InFilterTable(id) || !values) return;
  auto& list = lists_[id];
  if (!list) list = std::make_unique<cList<s_PresettingFilter*>>();
  list->Add(new s_PresettingFilter(name, number, *values));
}

int CTavrixPresettingFilter::HasPresets(FilterId id) const { return InFilterTable(id) && lists_[id] ? 1 : 0; }

cList<s_PresettingFilter*>* CTavrixPresettingFilter::GetPresetList(FilterId id) const {
  return InFilterTable(id) ? lists_[id].get() : nullptr;
}

// The result points into the stored preset, so writing through it changes the preset; with three
// presets, n = 0 or 4 gives null.
s_FiltriValues* CTavrixPresettingFilter::GetPreset(FilterId id, int n) const {
  const auto* list = GetPresetList(id);
  if (!list || n <= 0 || n > list->Count()) return nullptr;
  return &(*list->GetAt(n))->Values;
}
