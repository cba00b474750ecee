#include "filters/filter_runner.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <thread>

#include "platform/os/workers.h"
#include "surface/surface_data.h"

namespace {

// How often the calling thread looks at the progress (and Esc) while the parts run; the wait ends at
// once when the last part ends.
constexpr auto kPollInterval = std::chrono::milliseconds(20);

// Runs over at most this many pixels (of the region and of the source) are over before pool threads
// could wake up for them: their parts run on the calling thread, one after another.
constexpr int64_t kInlinePixels = 1024;

// A run of one part over at most this many pixels (a preview, or a filter that works in one part
// whatever the workers) works on the calling thread: handing it to a pool thread only adds the
// hand-off. Such a run can last seconds (inpainting a large hole); its progress updates pump the
// caller's window at the poll interval (see InlinePump), and the waits of a composite's stages too
// (see InlineRun).
constexpr int64_t kInlineOnePartPixels = int64_t(1) << 20;

// Pool threads a run wakes: one per this many pixels of work, at least one, at most one per part. A
// thread woken for less work costs more than it saves, and small runs are common (previews, brushes).
constexpr int64_t kPixelsPerHelper = 8192;

int64_t Pixels(const CSurfaceData& surface) { return int64_t(surface.GetWidth()) * surface.GetHeight(); }

// Some filters visit the whole source in every part, so the larger of region and source counts.
int HelpersFor(const CFilterTemplateBase& filter, const s_FilterRegion& whole, int count) {
  const int64_t region = int64_t(std::max(whole.Width(), 0)) * std::max(whole.Height(), 0);
  const int64_t source = filter.Source && *filter.Source ? Pixels(**filter.Source) : 0;
  return static_cast<int>(std::clamp<int64_t>(std::max(region, source) / kPixelsPerHelper, 1, count));
}

bool RunsInline(const CFilterTemplateBase& filter, const s_FilterRegion& whole, int count) {
  const int64_t limit = count == 1 ? kInlineOnePartPixels : kInlinePixels;
  const int64_t region = int64_t(std::max(whole.Width(), 0)) * std::max(whole.Height(), 0);
  const bool smallSource = !filter.Source || !*filter.Source || Pixels(**filter.Source) <= limit;
  return region <= limit && smallSource;
}

// A run working on the calling thread; runs nested in its parts (the stages of a composite) call its
// poll while they wait, so the caller's window keeps pumping and its Esc reaches them.
struct InlineRun {
  const std::function<bool(float)>* poll;
  const CFilterProgress* progress;
  std::atomic<bool>* stop;
  const InlineRun* outer;
};
thread_local const InlineRun* t_inlineRun = nullptr;

void PollInlineRuns() {
  for (const InlineRun* run = t_inlineRun; run; run = run->outer)
    if ((*run->poll)(run->progress->Get())) run->stop->store(true, std::memory_order_relaxed);
}

int64_t SteadyMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::atomic<FilterPumpClock> g_pumpClock{&SteadyMilliseconds};

// The poll of a run on the calling thread, from its parts' progress updates once the poll interval
// has passed. Only updates made on that thread count: a part that hands bands of its own to the pool
// may report from there.
class InlinePump final : public CFilterPump {
 public:
  InlinePump(const std::function<bool(float)>& poll, const CFilterProgress& progress, std::atomic<bool>& stop)
      : poll_(poll), progress_(progress), stop_(stop), clock_(g_pumpClock.load()),
        due_(clock_() + kPollInterval.count()) {}
  void Progressed() override {
    if (std::this_thread::get_id() != owner_) return;
    const int64_t now = clock_();
    if (now < due_ || busy_) return;
    due_ = now + kPollInterval.count();
    busy_ = true;  // a pump that itself reports progress does not pump again
    if (poll_(progress_.Get())) stop_.store(true, std::memory_order_relaxed);
    busy_ = false;
  }

 private:
  const std::function<bool(float)>& poll_;
  const CFilterProgress& progress_;
  std::atomic<bool>& stop_;
  const std::thread::id owner_ = std::this_thread::get_id();
  const FilterPumpClock clock_;
  int64_t due_;
  bool busy_ = false;
};

void MapForWorkers(const CFilterTemplateBase& filter) {
  // Row files map lazily on first access; mapping here keeps the workers from racing to do it.
  if (filter.Source && *filter.Source) (*filter.Source)->MapPixels();
  if (filter.Destination && *filter.Destination) (*filter.Destination)->MapPixels();
  if (filter.Work.Mask) filter.Work.Mask->MapPixels();
}

}  // namespace

FilterPumpClock SetFilterPumpClock(FilterPumpClock clock) {
  return g_pumpClock.exchange(clock ? clock : &SteadyMilliseconds);
}

bool SourceFitsOnePart(const CFilterTemplateBase& filter) {
  return filter.Source && *filter.Source && Pixels(**filter.Source) <= kInlineOnePartPixels;
}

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
  count = std::clamp(filter->PartsFor(count), 1, count);
  MapForWorkers(*filter);

  s_FilterWorker workers[kMaxFilterWorkers];
  s_FilterRegion region = whole;
  for (int i = 0; i < count; ++i) {
    s_FilterWorker& w = workers[i];
    w.Filter = filter;
    w.Progress.SetStopFlag(&stop);
    w.ThreadIndex = i;
    filter->SplitRegionByMode(count, &region, i, &w.Region);
  }

  // The same parts with the same indices as on the pool, so the same bytes; the first exception a
  // part throws is rethrown once every part has ended, as from the pool.
  auto apply = [&workers](int i) {
    workers[i].Filter->Apply(&workers[i].Progress, &workers[i].Region, workers[i].ThreadIndex);
  };
  if (RunsInline(*filter, whole, count)) {
    const InlineRun run{&poll, &workers[0].Progress, &stop, t_inlineRun};
    t_inlineRun = &run;
    InlinePump pump(poll, workers[0].Progress, stop);
    for (int i = 0; i < count; ++i) workers[i].Progress.SetPump(&pump);
    std::exception_ptr error;
    for (int i = 0; i < count; ++i) {
      try {
        apply(i);
      } catch (...) {
        if (!error) error = std::current_exception();
      }
    }
    t_inlineRun = run.outer;
    if (poll(workers[0].Progress.Get())) stop.store(true, std::memory_order_relaxed);
    if (error) std::rethrow_exception(error);
    return;
  }

  // Progress is for display only; the run is over when every part has ended.
  tvx::os::WorkBatch batch(count, apply, HelpersFor(*filter, whole, count));
  for (;;) {
    const bool done = batch.WaitFor(kPollInterval);
    PollInlineRuns();
    if (poll(workers[0].Progress.Get())) stop.store(true, std::memory_order_relaxed);
    if (done) break;
  }
  batch.RethrowIfFailed();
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
  // The stages watch the caller's own stop flag when it has one, so Esc reaches them at once, also
  // while this thread runs one of their parts itself and cannot look at the progress.
  std::atomic<bool> own{progress && progress->Stopped()};
  std::atomic<bool>& stop =
      progress && progress->StopFlag() ? const_cast<std::atomic<bool>&>(*progress->StopFlag()) : own;
  RunFilterWorkers(filter, count, whole, stop, [&](float p) {
    if (progress) progress->Set(p);
    return progress && progress->Stopped();  // the caller's stop request reaches this run's workers
  });
  if (progress) progress->Finish();
  filter->Cleanup();
}
