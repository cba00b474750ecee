#include "filters/stage_runner.h"

#include <algorithm>
#include <cstring>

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
  const PartWork& work_;
};

}  // namespace

int GlobalWorkerCount() { return std::clamp<int>(GlobalParam.WorkerThreadCount, 1, kMaxFilterWorkers); }

int PipelineStageThreads(bool splitFree) { return splitFree ? std::max(2, GlobalWorkerCount()) : 2; }

bool RunPartsThreaded(int count, uint8_t mode, const s_FilterRegion& whole, CFilterProgress* progress,
                      const PartWork& work) {
  PartFilter filter(mode, work);
  s_FilterRegion region = whole;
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

bool CopySurfaceThreaded(int count, const CSurfaceData& source, CSurfaceData& destination,
                         CFilterProgress* progress) {
  const int w = source.GetWidth(), h = source.GetHeight();
  const size_t bytes = static_cast<size_t>(w) * source.GetBytesPerPixel();
  return RunPartsThreaded(count, kPartitionRows, {0, 0, w, h, w, h}, progress,
                          [&](const s_FilterRegion& part, CFilterProgress& p, int) {
                            ForEachRow(p, part, [&](int y) {
                              std::memcpy(destination.GetRowPtr(y), source.GetRowPtr(y), bytes);
                            });
                          });
}
