#include "filters/filter_runner.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "surface/surface_data.h"

namespace {

// How often the calling thread looks at the progress while the workers run.
constexpr auto kPollInterval = std::chrono::milliseconds(10);

void MapForWorkers(const CFilterTemplateBase& filter) {
  // Row files map lazily on first access; mapping here keeps the workers from racing to do it.
  if (filter.Source && *filter.Source) (*filter.Source)->MapPixels();
  if (filter.Destination && *filter.Destination) (*filter.Destination)->MapPixels();
  if (filter.Work.Mask) filter.Work.Mask->MapPixels();
}

}  // namespace

s_FilterRegion ClipRegionToSurface(const s_FilterRegion& region, const CSurfaceData& surface) {
  s_FilterRegion r = region;
  const int w = surface.GetWidth(), h = surface.GetHeight();
  r.Left = std::clamp(r.Left, 0, w);
  r.Right = std::clamp(r.Right, r.Left, w);
  r.Top = std::clamp(r.Top, 0, h);
  r.Bottom = std::clamp(r.Bottom, r.Top, h);
  return r;
}

void RunFilterWorkers(CFilterTemplateBase* filter, int count, const s_FilterRegion& whole,
                      std::atomic<bool>& stop, const std::function<bool(float)>& poll) {
  if (count < 1) count = 1;
  if (count > kMaxFilterWorkers) count = kMaxFilterWorkers;
  MapForWorkers(*filter);

  s_FilterWorker workers[kMaxFilterWorkers];
  std::thread threads[kMaxFilterWorkers];
  std::mutex mutex;
  std::condition_variable finished;
  int running = 0;

  s_FilterRegion region = whole;
  auto work = [&](int i) {
    workers[i].Filter->Apply(&workers[i].Progress, &workers[i].Region, workers[i].ThreadIndex);
  };
  for (int i = 0; i < count; ++i) {
    s_FilterWorker& w = workers[i];
    w.Filter = filter;
    w.Progress.SetStopFlag(&stop);
    w.ThreadIndex = i;
    filter->SplitRegionByMode(count, &region, i, &w.Region);
  }
  for (int i = 0; i < count; ++i) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      ++running;
    }
    try {
      threads[i] = std::thread([&, i] {
        work(i);
        std::lock_guard<std::mutex> lock(mutex);
        if (--running == 0) finished.notify_all();
      });
    } catch (const std::system_error&) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        --running;
      }
      work(i);  // no thread to be had: this part runs here
    }
  }

  // Progress is for display only; the run is over when every worker has ended.
  for (;;) {
    bool done;
    {
      std::unique_lock<std::mutex> lock(mutex);
      done = finished.wait_for(lock, kPollInterval, [&] { return running == 0; });
    }
    if (poll(workers[0].Progress.Get())) stop.store(true, std::memory_order_relaxed);
    if (done) break;
  }
  for (auto& t : threads)
    if (t.joinable()) t.join();
}

void RunFilterThreaded(CFilterTemplate32* /*owner*/, int count, CFilterTemplate32* filter, CSurfaceData* source,
                       CSurfaceData* destination, s_FilterRegion* region, s_FiltriValues* values,
                       CFilterProgress* progress) {
  if (!filter || !region) return;
  // The filter keeps the addresses of these locals until Cleanup, which runs before we return.
  CSurfaceData* src = source;
  CSurfaceData* dst = destination;
  filter->Setup(&src, &dst, values);
  const s_FilterRegion whole = src ? ClipRegionToSurface(*region, *src) : *region;
  std::atomic<bool> stop{progress && progress->Stopped()};
  RunFilterWorkers(filter, count, whole, stop, [&](float p) {
    if (progress) progress->Set(p);
    return progress && progress->Stopped();  // the caller's stop request reaches this run's workers
  });
  if (progress) progress->Finish();
  filter->Cleanup();
}
