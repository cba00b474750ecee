// Named parameter sets per filter, filled once at start with the built-in presets and read after.
#pragma once

#include <memory>
#include <string>

#include "filters/filter_values.h"
#include "surface/clist.h"

struct s_PresettingFilter {
  s_PresettingFilter(const std::string& name, int number, const s_FiltriValues& values)
      : Name(name), Number(number), Values(values) {}
  std::string Name;
  int Reserved = 0;
  int Number;
  s_FiltriValues Values;
};

class CTavrixPresettingFilter {
 public:
  CTavrixPresettingFilter();
  ~CTavrixPresettingFilter();
  CTavrixPresettingFilter(const CTavrixPresettingFilter&) = delete;
  CTavrixPresettingFilter& operator=(const CTavrixPresettingFilter&) = delete;

  // Appends a copy of `values` under `name`; an id outside 0..4000 or null values add nothing.
  void Add(FilterId id, const std::string& name, int number, const s_FiltriValues* values);
  // 1 when the id is in 0..4000 and has a list, else 0.
  int HasPresets(FilterId id) const;
  // The id's list in the order added, null when there is none (also for an id out of range).
  cList<s_PresettingFilter*>* GetPresetList(FilterId id) const;
  // The values of the n-th preset (1-based) of the id, null when there is no such preset.
  s_FiltriValues* GetPreset(FilterId id, int n) const;

 private:
  std::unique_ptr<cList<s_PresettingFilter*>> lists_[kMaxFilterId + 1];
};
