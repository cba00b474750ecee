/*
 * Wraps work as a filter so that RunFilterThreaded can spread it over workers, and keeps a small
 * store of work surfaces. A pipeline takes a surface with TakeStageSurface and fills it with
 * RunStage or CopySurfaceThreaded; when its pointer goes, StageSurfaceReturn stores or frees it.
 * The store is shared by the whole process, so its list is touched only under its mutex. The run
 * helpers return false after a stop, when the destination may be only partly written.
 */
#include "filters/stage_runner.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "surface/global_param.h"
#include "surface/surface_data.h"

namespace {

// Hands each worker's part to a function.
class PartFilter : public CFilterTemplate32 {
 public:
  PartFilter(uint8_t mode, const PartWork& work) : work_(work) { PartitionMode = mode; }
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override {
    work_(*region, *progress, threadIndex);
    progress->Finish();
  }

 private:
  // Held by reference: the filter is a local of RunPartsThreaded and so never outlives that call's
  // argument.
  const PartWork& work_;
};

// The store of given-back work surfaces: RAM surfaces of at most 2^21 pixels (8 MB), the latest two.
constexpr int64_t kKeptStagePixels = int64_t(1) << 21;
constexpr size_t kKeptStages = 2;

struct KeptStages {
  std::mutex mutex;
  std::vector<std::unique_ptr<CSurfaceData>> surfaces;  // oldest first
};

// Never destroyed, so a surface given back during static destruction at exit still finds a valid
// store and mutex.
KeptStages& Kept() {
  static KeptStages* kept = new KeptStages();  // lives as long as the process
  return *kept;
}

// The product is taken in 64 bits so large sizes cannot overflow; 2048 x 1024 is exactly the limit
// and is still kept.
bool Keepable(const CSurfaceData& s) {
  return s.GetStorageMode() == CMemManager::ModeRam && !s.IsCancelled() &&
         int64_t(s.GetWidth()) * s.GetHeight() <= kKeptStagePixels;
}

}  // namespace

int GlobalWorkerCount() { return std::clamp<int>(GlobalParam.WorkerThreadCount, 1, kMaxFilterWorkers); }

int PipelineStageThreads(bool splitFree) { return splitFree ? std::max(2, GlobalWorkerCount()) : 2; }

bool RunPartsThreaded(int count, uint8_t mode, const s_FilterRegion& whole, CFilterProgress* progress,
                      const PartWork& work) {
  PartFilter filter(mode, work);
  s_FilterRegion region = whole;
  // No source or destination is passed: the work reaches its surfaces through its own captures.
  RunFilterThreaded(nullptr, count, &filter, nullptr, nullptr, &region, nullptr, progress);
  return !(progress && progress->Stopped());
}

bool RunStage(CFilterTemplate32* owner, int count, CFilterTemplate32* filter, CSurfaceData* source,
              CSurfaceData* destination, const s_FiltriValues& values, CFilterProgress* progress) {
  s_FilterRegion whole{0, 0, source->GetWidth(), source->GetHeight(), source->GetWidth(), source->GetHeight()};
  s_FiltriValues stageValues = values;
  RunFilterThreaded(owner, count, filter, source, destination, &whole, &stageValues, progress);
  return !(progress && progress->Stopped());
}

std::unique_ptr<CSurfaceData> NewStageSurface(CSurfaceData* like) {
  try {
    return std::make_unique<CSurfaceData>(like);  // new buffers start zeroed
  } catch (int) {
    return nullptr;
  }
}

ReusedStageSurface TakeStageSurface(CSurfaceData* like) {
  if (like) {
    KeptStages& kept = Kept();
    std::lock_guard<std::mutex> lock(kept.mutex);
    // Searches from the newest surface back.
    for (auto it = kept.surfaces.end(); it != kept.surfaces.begin();) {
      --it;
      CSurfaceData& s = **it;
      if (s.GetWidth() == like->GetWidth() && s.GetHeight() == like->GetHeight() &&
          s.GetBytesPerPixel() == like->GetBytesPerPixel() && s.GetStorageMode() == like->GetStorageMode()) {
        // Released before the erase, so the erase destroys an empty pointer and not the surface.
        ReusedStageSurface taken(it->release());
        kept.surfaces.erase(it);
        return taken;
      }
    }
  }
  // Reached after the lock's scope has ended, so making and zeroing a surface does not hold up
  // other threads.
  return ReusedStageSurface(NewStageSurface(like).release());
}

void StageSurfaceReturn::operator()(CSurfaceData* surface) const {
  // Owned from the start, so the early return below frees a surface that is not kept.
  std::unique_ptr<CSurfaceData> owned(surface);
  if (!owned || !Keepable(*owned)) return;
  // Locals are destroyed in reverse order, so declaring this before the lock makes the free happen
  // after the unlock.
  std::unique_ptr<CSurfaceData> dropped;  // freed outside the lock
  KeptStages& kept = Kept();
  std::lock_guard<std::mutex> lock(kept.mutex);
  if (kept.surfaces.size() >= kKeptStages) {
    dropped = std::move(kept.surfaces.front());
    kept.surfaces.erase(kept.surfaces.begin());
  }
  kept.surfaces.push_back(std::move(owned));
}

bool CopySurfaceThreaded(int count, const CSurfaceData& source, CSurfaceData& destination,
                         CFilterProgress* progress) {
  const int w = source.GetWidth(), h = source.GetHeight();
  // Copies full rows whatever the part's left and right, which is why the run below is cut by
  // rows.
  const size_t bytes = static_cast<size_t>(w) * source.GetBytesPerPixel();
  return RunPartsThreaded(count, kPartitionRows, {0, 0, w, h, w, h}, progress,
                          [&](const s_FilterRegion& part, CFilterProgress& p, int) {
                            ForEachRow(p, part, [&](int y) {
                              std::memcpy(destination.GetRowPtr(y), source.GetRowPtr(y), bytes);
                            });
                          });
}
