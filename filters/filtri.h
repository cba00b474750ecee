// The registry of filters: one object of every registered filter class per pixel depth, looked up
// by FilterId, and the runner that applies one of them over a buffer on worker threads with
// progress and Esc cancel. The registered classes are listed in filters/filter_table.inc.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "filters/filter_region.h"
#include "filters/filter_template.h"
#include "filters/filter_values.h"

class CProgressBarFilter;
class CSurfaceData;

class CFiltri {
 public:
  CFiltri();
  ~CFiltri();
  CFiltri(const CFiltri&) = delete;
  CFiltri& operator=(const CFiltri&) = delete;

  void InitFilters32();
  void InitFilters8();
  void FreeFilters32();
  void FreeFilters8();

  // The filter of `id`, or the pass-through of id 0 when the slot is empty or the id is outside
  // 0..4000; null only when the table holds no pass-through either.
  CFilterTemplate32* GetFilter32(FilterId id) const;
  CFilterTemplate8* GetFilter8(FilterId id) const;

  // Makes GetFilter32(id) the current 32-bit filter and returns its description (null without one).
  s_FiltriOption* SelectFilter32(FilterId id);
  CFilterTemplate32* GetCurrentFilter32() const { return current32_; }
  CFilterTemplate8* GetCurrentFilter8() const { return current8_; }

  // Runs filter `id` of the source's depth over `region` of the source into the destination, which
  // the caller made with the source's size and depth. On the global worker count when the filter
  // allows several, else on one. Esc (through the filter progress bar's pump) stops the workers
  // and marks the destination cancelled. A destination that does not fit the source is not written
  // and comes back marked cancelled.
  void ApplyRect(FilterId id, CSurfaceData** source, CSurfaceData** destination, s_FiltriValues* values,
                 s_FilterRegion* region, int showProgress);
  // ApplyRect over the whole source.
  void Apply(FilterId id, CSurfaceData** source, CSurfaceData** destination, s_FiltriValues* values,
             int showProgress);
  void Apply(FilterId id, CSurfaceData** source, CSurfaceData** destination, s_FiltriValues* values,
             int showProgress, int unused);

  // Puts `filter` in the slot of its FilterId in place of what was there (for private filter objects
  // and tests); an id outside 0..4000 is refused.
  void ReplaceFilter32(std::unique_ptr<CFilterTemplate32> filter);

  // The classes of the registry table, for checks that every entry lands in its own slot.
  using Factory = CFilterTemplateBase* (*)();
  static const std::vector<Factory>& Table32();
  static const std::vector<Factory>& Table8();

 private:
  template <class T>
  void Fill(std::vector<std::unique_ptr<T>>& table, const std::vector<Factory>& factories);
  // A new registry makes its filter objects when one is first asked for: every surface owns a
  // registry and most never run a filter. The objects are the same as if they had been made at once.
  void EnsureTable32() const;
  void EnsureTable8() const;

  CFilterTemplate8* current8_ = nullptr;
  CFilterTemplate32* current32_ = nullptr;
  std::unique_ptr<CProgressBarFilter> progress_;
  mutable std::mutex fillMutex_;
  mutable std::atomic<bool> table8Owed_{true};
  mutable std::atomic<bool> table32Owed_{true};
  mutable std::vector<std::unique_ptr<CFilterTemplate8>> table8_;
  mutable std::vector<std::unique_ptr<CFilterTemplate32>> table32_;
};
