#include "surface/surface_bands.h"

#include <algorithm>

#include "platform/os/workers.h"
#include "surface/global_param.h"
#include "surface/progress_bar.h"

namespace {
// Lines each worker takes per band: enough to keep thread start-up small against the work, few
// enough that Esc is seen quickly.
constexpr int kLinesPerWorker = 16;
}  // namespace

int SurfaceWorkerCount() { return std::clamp(static_cast<int>(GlobalParam.WorkerThreadCount), 1, kMaxWorkerThreads); }

int DefaultBand(int workers) { return workers <= 1 ? 1 : workers * kLinesPerWorker; }

int RunLineBands(int lines, int workers, CProgressBar* progress, int offset, int total, int band, int unit,
                 const std::function<void(int, int)>& body) {
  workers = std::clamp(workers, 1, kMaxWorkerThreads);
  // Without a bar nothing is shown or pumped, so there is nothing to do between bands.
  if (!progress || !progress->GetBar()) {
    tvx::os::ParallelRows(0, lines, workers, body);
    return 1;
  }
  band = std::max(band, 1);
  for (int first = 0; first < lines; first += band) {
    if (progress->StepAndPump(offset + first * unit, total) == 1) return 0;
    tvx::os::ParallelRows(first, std::min(lines, first + band), workers, body);
  }
  return 1;
}
