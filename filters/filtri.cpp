/*
 * Keeps one filter object per id for each pixel depth and runs a chosen filter over a rectangle or
 * a whole surface. The tables are filled from the registry list, either by an Init call or at the
 * first lookup while a fill is still owed; a mutex and one atomic flag per table control this.
 * ApplyRect picks the table by the source's pixel size, then takes the filter through Setup, the
 * workers and Cleanup while the progress bar listens for a cancel. Rejected surfaces and cancels
 * are reported through the destination's cancelled mark, not a return value.
 */
#include "filters/filtri.h"

#include <algorithm>

#include "filters/filter_runner.h"
#include "surface/global_param.h"
#include "surface/progress_bar.h"
#include "surface/surface_data.h"

// The factories of the registered classes (each defined by TVX_DEFINE_FILTER in its filter's .cpp).
#define TVX_FILTER32(cls) CFilterTemplateBase* TvxNewFilter_##cls();
// The list is included three times, with these macros redefined each time: for declarations here,
// then for one table of factory addresses per depth.
#define TVX_FILTER8(cls) CFilterTemplateBase* TvxNewFilter_##cls();
#include "filters/filter_table.inc"
#undef TVX_FILTER32
#undef TVX_FILTER8

namespace {

// Ids 0 and 4000 are both valid, hence 4001 slots.
constexpr size_t kTableSize = kMaxFilterId + 1;

}  // namespace

const std::vector<CFiltri::Factory>& CFiltri::Table32() {
  static const std::vector<Factory> table = {
#define TVX_FILTER32(cls) &TvxNewFilter_##cls,
#define TVX_FILTER8(cls)
#include "filters/filter_table.inc"
#undef TVX_FILTER32
#undef TVX_FILTER8
  };
  return table;
}

const std::vector<CFiltri::Factory>& CFiltri::Table8() {
  static const std::vector<Factory> table = {
#define TVX_FILTER32(cls)
#define TVX_FILTER8(cls) &TvxNewFilter_##cls,
#include "filters/filter_table.inc"
#undef TVX_FILTER32
#undef TVX_FILTER8
  };
  return table;
}

CFiltri::CFiltri() : progress_(std::make_unique<CProgressBarFilter>()) {}

CFiltri::~CFiltri() {
  progress_.reset();
  FreeFilters8();
  FreeFilters32();
}

template <class T>
void CFiltri::Fill(std::vector<std::unique_ptr<T>>& table, const std::vector<Factory>& factories) {
  // Destroys the objects of an earlier fill, so pointers taken from the table before must not be
  // used again.
  table.clear();
  table.resize(kTableSize);
  for (Factory make : factories) {
    std::unique_ptr<CFilterTemplateBase> made(make());
    // A class of the other depth, an id outside the table or a second class on one id is a mistake
    // in the table; the first class of an id keeps its slot (the registry test names the culprit).
    T* filter = dynamic_cast<T*>(made.get());
    if (!filter || !InFilterTable(filter->option.FilterId) || table[filter->option.FilterId]) continue;
    // Until this point the temporary owner deletes a rejected object at the end of the loop pass.
    made.release();
    table[filter->option.FilterId].reset(filter);
  }
}

void CFiltri::InitFilters32() {
  std::lock_guard<std::mutex> lock(fillMutex_);
  Fill(table32_, Table32());
  // The release store pairs with the acquire load in EnsureTable32: a thread that sees false also
  // sees the filled table.
  table32Owed_.store(false, std::memory_order_release);
}

void CFiltri::InitFilters8() {
  {
    std::lock_guard<std::mutex> lock(fillMutex_);
    Fill(table8_, Table8());
    table8Owed_.store(false, std::memory_order_release);
  }
  // The object it pointed to was destroyed by the refill.
  current8_ = nullptr;
}

void CFiltri::EnsureTable32() const {
  if (!table32Owed_.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> lock(fillMutex_);
  // Checked again under the lock, because another thread may have filled the table while this one
  // waited. A second fill would destroy filters already handed out. Relaxed order is enough since
  // the mutex orders the access.
  if (!table32Owed_.load(std::memory_order_relaxed)) return;
  const_cast<CFiltri*>(this)->Fill(table32_, Table32());
  table32Owed_.store(false, std::memory_order_release);
}

void CFiltri::EnsureTable8() const {
  if (!table8Owed_.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> lock(fillMutex_);
  if (!table8Owed_.load(std::memory_order_relaxed)) return;
  const_cast<CFiltri*>(this)->Fill(table8_, Table8());
  table8Owed_.store(false, std::memory_order_release);
}

void CFiltri::ReplaceFilter32(std::unique_ptr<CFilterTemplate32> filter) {
  if (!filter || !InFilterTable(filter->option.FilterId)) return;
  // The owed fill must happen first, or a later one would clear the table and discard the
  // replacement.
  EnsureTable32();
  if (table32_.empty()) table32_.resize(kTableSize);
  auto& slot = table32_[filter->option.FilterId];
  // Must precede the move below, which destroys the old object.
  if (current32_ == slot.get()) current32_ = nullptr;
  slot = std::move(filter);
}

void CFiltri::FreeFilters32() {
  table32Owed_.store(false, std::memory_order_release);  // freed before made: nothing is made later
  // The slots are emptied but the table keeps its length, so a later lookup returns null from slot
  // 0.
  for (auto& f : table32_) f.reset();  // ascending ids
  current32_ = nullptr;
}

void CFiltri::FreeFilters8() {
  table8Owed_.store(false, std::memory_order_release);
  for (auto& f : table8_) f.reset();
  current8_ = nullptr;
}

CFilterTemplate32* CFiltri::GetFilter32(FilterId id) const {
  EnsureTable32();
  if (table32_.empty()) return nullptr;
  if (InFilterTable(id) && table32_[id]) return table32_[id].get();
  // An unknown or unfilled id falls back to filter 0, which may itself be null.
  return table32_[0].get();
}

CFilterTemplate8* CFiltri::GetFilter8(FilterId id) const {
  EnsureTable8();
  if (table8_.empty()) return nullptr;
  if (InFilterTable(id) && table8_[id]) return table8_[id].get();
  return table8_[0].get();
}

s_FiltriOption* CFiltri::SelectFilter32(FilterId id) {
  current32_ = GetFilter32(id);
  return current32_ ? &current32_->option : nullptr;
}

void CFiltri::ApplyRect(FilterId id, CSurfaceData** source, CSurfaceData** destination, s_FiltriValues* values,
                        s_FilterRegion* region, int showProgress) {
  CSurfaceData* src = source ? *source : nullptr;
  CSurfaceData* dst = destination ? *destination : nullptr;
  if (!src || !dst) {
    if (dst) dst->SetCancelled();
    return;
  }
  // A destination of another size or depth would be written out of bounds.
  if (dst->GetWidth() != src->GetWidth() || dst->GetHeight() != src->GetHeight() ||
      dst->GetBytesPerPixel() != src->GetBytesPerPixel()) {
    dst->SetCancelled();
    return;
  }
  if (showProgress == 1) progress_->Begin();

  CFilterTemplateBase* filter;
  // A run also changes the current filter of its depth, just as selecting one does.
  if (src->GetBytesPerPixel() == 4) filter = current32_ = GetFilter32(id);
  else filter = current8_ = GetFilter8(id);

  if (!filter) {
    // With no filter to run, the destination still receives the source pixels.
    dst->CopyPixels(*src);
  } else {
    // Only the part of the region that lies on the buffer is worked on.
    const s_FilterRegion whole = ClipRegionToSurface(
        region ? *region : s_FilterRegion{0, 0, src->GetWidth(), src->GetHeight(), src->GetWidth(), src->GetHeight()},
        *src);

    filter->Setup(source, destination, values);
    // A Multithread value other than 1 means a single worker. Otherwise the setting is clamped, so
    // 0 gives 1 worker and 32 gives 8.
    const int count = filter->Multithread == 1 ? std::clamp<int>(GlobalParam.WorkerThreadCount, 1, kMaxFilterWorkers) : 1;
    std::atomic<bool> stop{false};
    bool cancelled = false;
    // The callback runs on this thread, so a plain bool suffices. Once set it stays set, and later
    // polls keep asking for the stop.
    RunFilterWorkers(filter, count, whole, stop, [&](float p) {
      // Every pass pumps, the last one too, so an Esc that comes as the run ends still cancels it.
      if (progress_->StepAndPump(static_cast<int>(p), 100) == 1) cancelled = true;
      return cancelled;
    });
    if (cancelled) dst->SetCancelled();
    // Runs after a cancel too, so Temp is released either way.
    filter->Cleanup();
  }
  if (showProgress == 1) progress_->End();
}

void CFiltri::Apply(FilterId id, CSurfaceData** source, CSurfaceData** destination, s_FiltriValues* values,
                    int showProgress) {
  CSurfaceData* src = source ? *source : nullptr;
  if (!src) {
    // Passed on so that the null check there marks the destination as cancelled.
    ApplyRect(id, source, destination, values, nullptr, showProgress);
    return;
  }
  s_FilterRegion whole{0, 0, src->GetWidth(), src->GetHeight(), src->GetWidth(), src->GetHeight()};
  ApplyRect(id, source, destination, values, &whole, showProgress);
}

// The last argument is ignored.
void CFiltri::Apply(FilterId id, CSurfaceData** source, CSurfaceData** destination, s_FiltriValues* values,
                    int showProgress, int) {
  Apply(id, source, destination, values, showProgress);
}
