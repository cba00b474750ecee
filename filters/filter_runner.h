// Runs a filter's Apply on worker threads, one part of the region each.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "filters/filter_progress.h"
#include "filters/filter_region.h"
#include "filters/filter_template.h"

class CSurfaceData;

// The block of one worker.
// One cache line each: a worker writes its progress row by row (some filters far more often), and
// workers sharing a line would take it from each other's cores.
struct alignas(64) s_FilterWorker {
  CFilterTemplateBase* Filter = nullptr;
  CFilterProgress Progress;
  s_FilterRegion Region;
  int ThreadIndex = 0;
};

// Runs Apply of an already set-up filter on `count` workers (clamped to 1..8) of the shared pool, each
// with its part of `whole` by the filter's partition mode. Every worker sees `stop` through its progress. Source,
// destination and mask surfaces are mapped first. `poll(worker0Progress)` is called on the calling
// thread now and then while the workers run, and once more after they have all finished; when it
// returns true the stop flag is raised. Returns once every worker has ended; an exception thrown by a
// part is rethrown here.
void RunFilterWorkers(CFilterTemplateBase* filter, int count, const s_FilterRegion& whole,
                      std::atomic<bool>& stop, const std::function<bool(float)>& poll);

// The clock (milliseconds) by which runs on the calling thread pump the window from their progress
// updates; null restores the steady clock. Returns the clock that was in force.
using FilterPumpClock = int64_t (*)();
FilterPumpClock SetFilterPumpClock(FilterPumpClock clock);

// Whether the filter's source is no larger than a preview, whose one-part runs work on the calling
// thread: a pass bound by memory gains nothing from more parts there, only the hand-off.
bool SourceFitsOnePart(const CFilterTemplateBase& filter);

// `region` limited to the surface's columns and rows.
s_FilterRegion ClipRegionToSurface(const s_FilterRegion& region, const CSurfaceData& surface);

// The runner of composite filters: Setup, `count` workers, Cleanup, without cancel of its own and
// without the user interface. Worker 0's progress is copied into `progress` while it runs and the
// sub-run honours the stop request that `progress` carries, so the caller's Esc reaches nested
// stages. `owner` is not read. Source and destination may be the same surface for filters that
// change each pixel on its own. Nothing happens for a null filter.
void RunFilterThreaded(CFilterTemplate32* owner, int count, CFilterTemplate32* filter, CSurfaceData* source,
                       CSurfaceData* destination, s_FilterRegion* region, s_FiltriValues* values,
                       CFilterProgress* progress);
