// Helpers of the filters that run their own work in stages: a piece of work spread over parts of a
// region on several workers, and the stage step of the retouch pipelines.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "filters/filter_runner.h"

class CSurfaceData;

// The worker count of the process parameters limited to 1..8, as the registry gives a split filter.
int GlobalWorkerCount();

// The work of one part: writes only inside `part`, runs its rows through ForEachRow(progress, ...).
using PartWork = std::function<void(const s_FilterRegion& part, CFilterProgress& progress, int threadIndex)>;

// Runs `work` on `count` workers, each with its part of `whole` cut by `mode` (kPartition...).
// Worker 0's progress is copied into `progress`, whose stop request reaches every worker. Returns
// false when the run was stopped.
bool RunPartsThreaded(int count, uint8_t mode, const s_FilterRegion& whole, CFilterProgress* progress,
                      const PartWork& work);

// One stage of a composite filter: `filter` from `source` into `destination` over the whole source
// on `count` workers. Returns false when the run was stopped.
bool RunStage(CFilterTemplate32* owner, int count, CFilterTemplate32* filter, CSurfaceData* source,
              CSurfaceData* destination, const s_FiltriValues& values, CFilterProgress* progress);

// The threads of a retouch pipeline's stage: 2, or the process's worker count when more than 2 where
// the split cannot change a byte of the stage's result.
int PipelineStageThreads(bool splitFree);

// A zeroed work surface of the geometry of `like`; null when it cannot be made.
std::unique_ptr<CSurfaceData> NewStageSurface(CSurfaceData* like);

// A work surface of the geometry of `like` that the caller writes in full before reading it: its
// bytes are whatever an earlier run left there. Small ones (previews) are taken from and given back
// to a process-wide store of two, so that a preview after a preview writes pages already in memory
// instead of zeroing and faulting in new ones. Null when it cannot be made.
struct StageSurfaceReturn {
  void operator()(CSurfaceData* surface) const;
};
using ReusedStageSurface = std::unique_ptr<CSurfaceData, StageSurfaceReturn>;
ReusedStageSurface TakeStageSurface(CSurfaceData* like);

// Copies every pixel of `source` into `destination` (same geometry) on `count` workers.
bool CopySurfaceThreaded(int count, const CSurfaceData& source, CSurfaceData& destination,
                         CFilterProgress* progress);
