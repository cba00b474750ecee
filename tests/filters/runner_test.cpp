#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

#include "filters/colour_models.h"
#include "filters/filter_runner.h"
#include "filters/filtri.h"
#include "filters/nessuno.h"
#include "filters/stage_runner.h"
#include "filter_test_support.h"
#include "support/recording_ui.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"

namespace {

using tvx::test::Bytes;
using tvx::test::PatternSurface;

// Restores the global worker count after a test.
struct WorkerCount {
  explicit WorkerCount(int n) : saved(GlobalParam.WorkerThreadCount) { GlobalParam.WorkerThreadCount = uint8_t(n); }
  ~WorkerCount() { GlobalParam.WorkerThreadCount = saved; }
  uint8_t saved;
};

// A point filter: an HSV round trip and a Lab lookup per pixel, so that shared state between
// workers would show in the bytes.
class PointFilter : public CFilterTemplate32 {
 public:
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override {
    auto* helper = ColorHelperFor(threadIndex);
    ForEachRow(*progress, *region, [&](int y) {
      const uint8_t* s = (*Source)->GetPixelPtr(region->Left, y);
      uint8_t* d = (*Destination)->GetPixelPtr(region->Left, y);
      for (int x = region->Left; x < region->Right; ++x, s += 4, d += 4) {
        s_Pixel32 p = HsvToRgb(RgbToHsv(s_Pixel32::From(s)));
        uint8_t L, a, b;
        helper->RgbToLab8(s, L, a, b);
        p.A = static_cast<uint8_t>(L ^ a ^ b);
        p.To(d);
      }
    });
  }
};

TEST(Runner, OneAndEightWorkersGiveTheSameBytes) {
  std::unique_ptr<CSurfaceData> src(PatternSurface(37, 29, 4));
  for (int mode : {kPartitionGrid, kPartitionRows, kPartitionColumns}) {
    PointFilter f;
    f.PartitionMode = static_cast<uint8_t>(mode);
    std::vector<uint8_t> results[2];
    for (int k = 0; k < 2; ++k) {
      CSurfaceData* s = src.get();
      CSurfaceData* d = new CSurfaceData(s);
      s_FilterRegion whole{0, 0, 37, 29, 37, 29};
      CFilterProgress progress;
      RunFilterThreaded(nullptr, k == 0 ? 1 : 8, &f, s, d, &whole, nullptr, &progress);
      EXPECT_EQ(progress.Get(), 100.0f);
      results[k] = Bytes(*d);
      delete d;
    }
    EXPECT_EQ(results[0], results[1]) << "mode " << mode;
  }
}

TEST(Runner, EveryWorkerGetsItsPartAndEndsAt100) {
  std::unique_ptr<CSurfaceData> src(PatternSurface(9, 5, 4)), dst(new CSurfaceData(9, 5, 4, CMemManager::ModeRam));
  for (int n : {1, 2, 3, 5, 7, 8}) {
    tvx::test::CoverageFilter f;
    tvx::test::SetAll(*dst, 0, 0, 0, 0);
    s_FilterRegion whole{0, 0, 9, 5, 9, 5};
    CFilterProgress progress;
    RunFilterThreaded(nullptr, n, &f, src.get(), dst.get(), &whole, nullptr, &progress);
    EXPECT_EQ(f.applies, n);
    for (int i = 0; i < n; ++i) EXPECT_EQ(f.finalProgress[i], 100.0f) << n << " workers, worker " << i;
    if (n == 3) {
      EXPECT_TRUE(f.regions[2].IsEmpty());  // the grid has two columns: the third part is empty
    }
    if (n == 1) {
      EXPECT_EQ(f.regions[0].Right * f.regions[0].Bottom, 45);
    }
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 9; ++x) ASSERT_EQ(dst->GetPixelPtr(x, y)[0], 1) << n << " workers at " << x << "," << y;
  }
}

// Records the part each Apply gets and the thread it runs on.
class PartProbe : public CFilterTemplate32 {
 public:
  struct Call {
    int index;
    s_FilterRegion region;
    std::thread::id thread;
  };
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override {
    std::lock_guard<std::mutex> lock(mutex);
    calls.push_back({threadIndex, *region, std::this_thread::get_id()});
    progress->Finish();
  }
  int PartsFor(int workers) const override { return parts != 0 ? parts : workers; }
  std::mutex mutex;
  std::vector<Call> calls;
  int parts = 0;  // the parts the filter asks for; 0 keeps the workers' count
};

// Tiny runs (a thumbnail, the empty run) skip the pool: the same parts, one after another on the
// calling thread; larger ones go to the pool with the same parts, small ones waking one or a few
// pool threads for all of them.
TEST(Runner, TinyRunsKeepTheirPartsOnTheCallingThread) {
  for (auto [w, h, inlined] : {std::tuple{1, 1, true}, {32, 32, true}, {20, 3, true}, {33, 32, false}, {64, 64, false},
                               {300, 100, false}, {640, 480, false}}) {
    std::unique_ptr<CSurfaceData> src(PatternSurface(w, h, 4)), dst(new CSurfaceData(w, h, 4, CMemManager::ModeRam));
    PartProbe f;
    s_FilterRegion whole{0, 0, w, h, w, h};
    CFilterProgress progress;
    RunFilterThreaded(nullptr, 8, &f, src.get(), dst.get(), &whole, nullptr, &progress);
    EXPECT_EQ(progress.Get(), 100.0f);
    ASSERT_EQ(f.calls.size(), 8u) << w << "x" << h;
    std::sort(f.calls.begin(), f.calls.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
    for (int i = 0; i < 8; ++i) {
      s_FilterRegion want, all = whole;
      SplitRegionGrid(8, all, i, want);
      EXPECT_EQ(f.calls[i].index, i);
      EXPECT_EQ(std::tie(f.calls[i].region.Left, f.calls[i].region.Top, f.calls[i].region.Right, f.calls[i].region.Bottom),
                std::tie(want.Left, want.Top, want.Right, want.Bottom)) << w << "x" << h << " part " << i;
      if (inlined) {
        EXPECT_EQ(f.calls[i].thread, std::this_thread::get_id()) << w << "x" << h;
      }
    }
  }
}

// A run of one part up to a 1 MP preview works on the calling thread, a larger one on the pool; a
// filter that asks for fewer parts gets them, split as for that many workers.
TEST(Runner, OnePartPreviewsRunOnTheCallingThreadAndPartsFollowTheFilter) {
  const struct { int w, h, workers, parts, calls; bool inlined; } cases[] = {
      {1024, 1024, 1, 0, 1, true}, {1025, 1024, 1, 0, 1, false}, {640, 480, 8, 1, 1, true},
      {640, 480, 8, 3, 3, false},  {640, 480, 3, 8, 3, false},   {640, 480, 8, -2, 1, true}};
  for (const auto& c : cases) {
    std::unique_ptr<CSurfaceData> src(PatternSurface(c.w, c.h, 4)),
        dst(new CSurfaceData(c.w, c.h, 4, CMemManager::ModeRam));
    PartProbe f;
    f.parts = c.parts;
    s_FilterRegion whole{0, 0, c.w, c.h, c.w, c.h};
    CFilterProgress progress;
    RunFilterThreaded(nullptr, c.workers, &f, src.get(), dst.get(), &whole, nullptr, &progress);
    EXPECT_EQ(progress.Get(), 100.0f);
    ASSERT_EQ(f.calls.size(), size_t(c.calls)) << c.w << "x" << c.h << " parts " << c.parts;
    std::sort(f.calls.begin(), f.calls.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
    for (int i = 0; i < c.calls; ++i) {
      s_FilterRegion want, all = whole;
      SplitRegionGrid(c.calls, all, i, want);
      EXPECT_EQ(std::tie(f.calls[i].region.Left, f.calls[i].region.Top, f.calls[i].region.Right, f.calls[i].region.Bottom),
                std::tie(want.Left, want.Top, want.Right, want.Bottom)) << c.w << "x" << c.h << " part " << i;
      if (c.inlined) {
        EXPECT_EQ(f.calls[i].thread, std::this_thread::get_id()) << c.w << "x" << c.h;
      }
    }
    if (!c.inlined) {
      const bool anyOther = std::any_of(f.calls.begin(), f.calls.end(),
                                        [](const auto& call) { return call.thread != std::this_thread::get_id(); });
      EXPECT_TRUE(anyOther) << c.w << "x" << c.h;
    }
  }
}

// The pass-through copy of a preview-sized source is one part (on the calling thread); larger sources
// split. Either way the destination is the source.
TEST(Runner, PassThroughCopiesAPreviewInOnePart) {
  const struct { int w, h, parts; } cases[] = {{1, 1, 1}, {1024, 1024, 1}, {1025, 1024, 8}, {1224, 816, 1}};
  for (const auto& c : cases) {
    std::unique_ptr<CSurfaceData> src(PatternSurface(c.w, c.h, 4)),
        dst(new CSurfaceData(c.w, c.h, 4, CMemManager::ModeRam));
    CSurfaceData *s = src.get(), *d = dst.get();
    CFilter_Nessuno32 f;
    f.Setup(&s, &d, nullptr);
    EXPECT_EQ(f.PartsFor(8), c.parts) << c.w << "x" << c.h;
    s_FilterRegion whole{0, 0, c.w, c.h, c.w, c.h};
    CFilterProgress progress;
    RunFilterThreaded(nullptr, 8, &f, s, d, &whole, nullptr, &progress);
    EXPECT_EQ(Bytes(*dst), Bytes(*src)) << c.w << "x" << c.h;
  }
}

TEST(Runner, NullFilterLeavesTheProgressAlone) {
  CFilterProgress progress;
  progress.Set(42.0f);
  s_FilterRegion whole{0, 0, 1, 1, 1, 1};
  RunFilterThreaded(nullptr, 4, nullptr, nullptr, nullptr, &whole, nullptr, &progress);
  EXPECT_EQ(progress.Get(), 42.0f);
}

TEST(Runner, ZeroHeightRegionWritesNothingAndReaches100) {
  std::unique_ptr<CSurfaceData> src(PatternSurface(4, 4, 4)), dst(new CSurfaceData(4, 4, 4, CMemManager::ModeRam));
  tvx::test::CoverageFilter f;
  s_FilterRegion whole{0, 2, 4, 2, 4, 4};
  CFilterProgress progress;
  RunFilterThreaded(nullptr, 4, &f, src.get(), dst.get(), &whole, nullptr, &progress);
  EXPECT_EQ(progress.Get(), 100.0f);
  EXPECT_EQ(Bytes(*dst), std::vector<uint8_t>(64, 0));
}

TEST(Runner, ColourHelperOfAWorkerIsKeptBetweenRuns) {
  std::unique_ptr<CSurfaceData> src(PatternSurface(8, 8, 4)), dst(new CSurfaceData(8, 8, 4, CMemManager::ModeRam));
  PointFilter f;
  s_FilterRegion whole{0, 0, 8, 8, 8, 8};
  RunFilterThreaded(nullptr, 4, &f, src.get(), dst.get(), &whole, nullptr, nullptr);
  auto* helper3 = f.ColorHelper[3].get();
  ASSERT_NE(helper3, nullptr);
  EXPECT_EQ(f.ColorHelper[4], nullptr);
  RunFilterThreaded(nullptr, 4, &f, src.get(), dst.get(), &whole, nullptr, nullptr);
  EXPECT_EQ(f.ColorHelper[3].get(), helper3);
}

// Given-back preview work surfaces are handed out again for the same geometry, the latest two kept;
// large ones and other geometries get surfaces of their own. (Surfaces compared by address are
// alive while compared, so a new one cannot take an old one's place.)
TEST(Runner, StageSurfacesOfPreviewsAreReused) {
  auto like = std::make_unique<CSurfaceData>(64, 48, 4, CMemManager::ModeRam);
  auto other = std::make_unique<CSurfaceData>(48, 64, 4, CMemManager::ModeRam);
  auto big = std::make_unique<CSurfaceData>(2049, 1024, 4, CMemManager::ModeRam);
  CSurfaceData* a;
  CSurfaceData* b;
  {
    auto first = TakeStageSurface(like.get()), second = TakeStageSurface(like.get());
    ASSERT_TRUE(first && second);
    a = first.get(), b = second.get();
    EXPECT_NE(a, b);
    EXPECT_EQ(first->GetWidth(), 64);
    EXPECT_EQ(first->GetHeight(), 48);
  }
  auto again = TakeStageSurface(like.get()), twice = TakeStageSurface(like.get());
  EXPECT_TRUE((again.get() == a && twice.get() == b) || (again.get() == b && twice.get() == a));
  CSurfaceData* turnedAt;
  {
    auto turned = TakeStageSurface(other.get());
    EXPECT_EQ(turned->GetWidth(), 48);
    EXPECT_NE(turned.get(), a);
    EXPECT_NE(turned.get(), b);
    turnedAt = turned.get();
  }
  {
    auto large = TakeStageSurface(big.get());
    EXPECT_EQ(large->GetWidth(), 2049);
  }
  // The large one was not kept, so one more given back leaves the other geometry's surface there.
  again.reset();
  auto turnedAgain = TakeStageSurface(other.get());
  EXPECT_EQ(turnedAgain.get(), turnedAt);
  // The latest two given back are kept.
  twice.reset();
  auto third = TakeStageSurface(like.get()), fourth = TakeStageSurface(like.get());
  EXPECT_TRUE((third.get() == a && fourth.get() == b) || (third.get() == b && fourth.get() == a));
}

TEST(Registry, WorkerCountFollowsTheGlobalCountAndTheMultithreadFlag) {
  std::unique_ptr<CSurfaceData> src(PatternSurface(16, 16, 4));
  const struct { int global, multithread, workers; } cases[] = {{8, 1, 8}, {8, 0, 1}, {1, 1, 1}, {3, 1, 3}};
  for (auto c : cases) {
    WorkerCount workers(c.global);
    CFiltri registry;
    auto filter = std::make_unique<tvx::test::CoverageFilter>();
    filter->option.FilterId = 7;
    filter->Multithread = c.multithread;
    auto* f = filter.get();
    registry.ReplaceFilter32(std::move(filter));
    std::unique_ptr<CSurfaceData> dst(new CSurfaceData(16, 16, 4, CMemManager::ModeRam));
    CSurfaceData* s = src.get();
    CSurfaceData* d = dst.get();
    registry.Apply(7, &s, &d, nullptr, 0);
    EXPECT_EQ(f->applies, c.workers) << c.global << " " << c.multithread;
    if (c.workers == 1) {
      EXPECT_EQ(f->regions[0].Right * f->regions[0].Bottom, 256);  // one worker: the whole region
    }
    CSurfaceData once(16, 16, 4, CMemManager::ModeRam);  // every pixel written exactly once
    tvx::test::SetAll(once, 1, 0, 0, 0);
    EXPECT_EQ(Bytes(*dst), Bytes(once));
  }
}

// Runs a stage on four workers through the nested runner, as composite filters do.
class CompositeFilter : public CFilterTemplate32 {
 public:
  CompositeFilter() {
    SetIdentity(6, "03.00.00");
    Multithread = 0;
  }
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int) override {
    RunFilterThreaded(this, 4, &stage, *Source, *Destination, region, &Work, progress);
    progress->Finish();
  }
  tvx::test::SpinFilter stage;
};

TEST(Registry, EscStopsEveryWorkerAndMarksTheDestination) {
  WorkerCount workers(8);
  std::unique_ptr<CSurfaceData> src(PatternSurface(64, 64, 4));
  s_FiltriValues v;
  for (int escAt : {1, 3}) {
    tvx::test::RecordingUi ui;
    ui.escAtPump = escAt;
    CFiltri registry;
    auto spin = std::make_unique<tvx::test::SpinFilter>();
    spin->option.FilterId = 5;
    auto* spinFilter = spin.get();
    registry.ReplaceFilter32(std::move(spin));
    auto composite = std::make_unique<CompositeFilter>();
    auto* compositeFilter = composite.get();
    registry.ReplaceFilter32(std::move(composite));

    for (FilterId id : {0, 5, 6}) {
      // The pass-through ends on its own; an Esc in the last pass still cancels it.
      if (id == 0 && escAt != 1) continue;
      std::unique_ptr<CSurfaceData> dst(new CSurfaceData(64, 64, 4, CMemManager::ModeRam));
      CSurfaceData* s = src.get();
      CSurfaceData* d = dst.get();
      ui.pumps = 0;
      registry.Apply(id, &s, &d, &v, 1);
      EXPECT_TRUE(dst->IsCancelled()) << "id " << id << " esc at " << escAt;
      EXPECT_FALSE(ui.bar.visible);
      EXPECT_EQ(ui.GetCursor(), tvx::os::kCursorDefault);
      ui.escAtPump = escAt;  // the next run counts its pumps from 1 again
    }
    // Every worker, nested ones included, has left Apply by the time the registry returns.
    EXPECT_EQ(spinFilter->entered, 8);
    EXPECT_EQ(spinFilter->left, 8);
    EXPECT_EQ(spinFilter->cleanups, 1);
    EXPECT_EQ(compositeFilter->stage.entered, 4);
    EXPECT_EQ(compositeFilter->stage.left, 4);
    EXPECT_EQ(compositeFilter->stage.cleanups, 1);
  }
}

// A filter that works in one part for a long time: 1000 steps of 5 ms on the fake counter below, each
// reported as progress, until it is stopped.
class LongSerialFilter : public CFilterTemplate32 {
 public:
  LongSerialFilter() {
    option.FilterId = 9;
    Multithread = 0;
  }
  void Apply(CFilterProgress* progress, s_FilterRegion*, int) override {
    for (steps = 0; steps < 1000 && !progress->Stopped(); ++steps) progress->Set(steps / 10.0f);
    progress->Finish();
  }
  int steps = 0;
};

// The pump's clock, moving 5 ms at every reading.
struct SteppingClock {
  SteppingClock() {
    now = 0;
    previous = SetFilterPumpClock([] { return now += 5; });
  }
  ~SteppingClock() { SetFilterPumpClock(previous); }
  static inline int64_t now = 0;
  FilterPumpClock previous;
};

TEST(Registry, RunsOnTheCallingThreadPumpAsTheyGoAndStopOnEsc) {
  WorkerCount workers(8);
  std::unique_ptr<CSurfaceData> src(PatternSurface(16, 16, 4));
  for (int escAt : {0, 3}) {
    SteppingClock clock;
    tvx::test::RecordingUi ui;
    ui.escAtPump = escAt;
    CFiltri registry;
    auto filter = std::make_unique<LongSerialFilter>();
    auto* f = filter.get();
    registry.ReplaceFilter32(std::move(filter));
    std::unique_ptr<CSurfaceData> dst(new CSurfaceData(16, 16, 4, CMemManager::ModeRam));
    CSurfaceData* s = src.get();
    CSurfaceData* d = dst.get();
    registry.Apply(9, &s, &d, nullptr, 1);
    if (escAt == 0) {
      // 5 s on the counter: a pump at least every 50 ms of it.
      EXPECT_EQ(f->steps, 1000);
      EXPECT_GE(ui.pumps, 5000 / 50);
      EXPECT_FALSE(dst->IsCancelled());
    } else {
      EXPECT_LE(ui.pumps, 4);  // the Esc, and the last look after the run
      EXPECT_LT(f->steps, 100);
      EXPECT_TRUE(dst->IsCancelled());
    }
  }
}

}  // namespace
