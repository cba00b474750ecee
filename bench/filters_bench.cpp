// The runner's fixed cost per run, and the filter runner on a 6000x4000 photo with 1, 2, 4 and 8 workers: the pass-through copy and an
// HSV round trip per pixel and through the row converters (point filters, beside a memcpy of the same bytes) and a 3x3 kernel.
// Then every registered 4-byte filter with its default values: the 6000x4000 photo and a 1224x816 preview, each on
// all workers and on one, each reported as the median of several runs and as a ratio to the median of a
// memcpy of the same bytes timed just before it (counter x_memcpy).
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "filters/colour_models.h"
#include "filters/filter_runner.h"
#include "filters/filtri.h"
#include "filters/kernel.h"
#include "platform/os/workers.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"

namespace {

using tvx::bench::kH;
using tvx::bench::kW;
using tvx::bench::SetRate;

struct Photo {
  Photo() : src(new CSurfaceData(kW, kH, 4, CMemManager::ModeRam)), dst(new CSurfaceData(kW, kH, 4, CMemManager::ModeRam)) {
    for (int y = 0; y < kH; ++y) {
      uint8_t* row = src->GetRowPtr(y);
      for (int i = 0; i < kW * 4; ++i) row[i] = static_cast<uint8_t>(i * 7 + y * 3);
    }
  }
  std::unique_ptr<CSurfaceData> src, dst;
};

class HsvRoundTrip : public CFilterTemplate32 {
 public:
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int) override {
    ForEachRow(*progress, *region, [&](int y) {
      const uint8_t* s = (*Source)->GetPixelPtr(region->Left, y);
      uint8_t* d = (*Destination)->GetPixelPtr(region->Left, y);
      for (int x = region->Left; x < region->Right; ++x, s += 4, d += 4)
        HsvToRgb(RgbToHsv(s_Pixel32::From(s))).To(d);
    });
  }
};

// The least an HSV filter does: each row through the row converters to HSV records and straight back,
// nothing changed in between. Beside a memcpy of the same bytes, the floor of the HSV family's ratio.
class HsvRowRoundTrip : public CFilterTemplate32 {
 public:
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override {
    std::vector<uint8_t>& hsv = ThreadBuffer[threadIndex];
    const size_t n = static_cast<size_t>(region->Right - region->Left);
    if (hsv.size() < 4 * n) hsv.resize(4 * n);
    ForEachRow(*progress, *region, [&](int y) {
      RgbToHsvRow((*Source)->GetPixelPtr(region->Left, y), hsv.data(), n);
      HsvToRgbRow(hsv.data(), (*Destination)->GetPixelPtr(region->Left, y), n);
    });
  }
};

void BM_PassThrough(benchmark::State& state) {
  Photo photo;
  GlobalParam.WorkerThreadCount = static_cast<uint8_t>(state.range(0));
  CFiltri registry;
  CSurfaceData* s = photo.src.get();
  CSurfaceData* d = photo.dst.get();
  s_FiltriValues values;
  for (auto _ : state) {
    registry.Apply(0, &s, &d, &values, 0);
    benchmark::ClobberMemory();
  }
  SetRate(state);
}

// `filter` over the whole photo on state.range(0) workers, once per iteration.
void RunOverPhoto(benchmark::State& state, CFilterTemplate32& filter) {
  Photo photo;
  s_FilterRegion whole{0, 0, kW, kH, kW, kH};
  for (auto _ : state) {
    RunFilterThreaded(nullptr, static_cast<int>(state.range(0)), &filter, photo.src.get(), photo.dst.get(), &whole,
                      nullptr, nullptr);
    benchmark::ClobberMemory();
  }
  SetRate(state);
}

void BM_HsvRoundTrip(benchmark::State& state) {
  HsvRoundTrip filter;
  RunOverPhoto(state, filter);
}

void BM_HsvRowRoundTrip(benchmark::State& state) {
  HsvRowRoundTrip filter;
  RunOverPhoto(state, filter);
}

void BM_Kernel3x3(benchmark::State& state) {
  CFilter_Kernel32 kernel;
  kernel.SetKernel({1, 2, 1, 2, 4, 2, 1, 2, 1}, 3, 16, 0);
  RunOverPhoto(state, kernel);
}

// The fixed cost of one run: a filter that does nothing on a side x side picture. On 1x1 the parts
// run on the calling thread; 64x64 is past that size, so it shows what handing the parts to one
// pool thread and waiting for it costs; 512x512 is large enough to wake a pool thread per part.
class DoNothing : public CFilterTemplate32 {
 public:
  void Apply(CFilterProgress*, s_FilterRegion*, int) override {}
};

// args: workers, side.
void BM_EmptyRun(benchmark::State& state) {
  const int side = static_cast<int>(state.range(1));
  CSurfaceData picture(side, side, 4, CMemManager::ModeRam);
  DoNothing filter;
  s_FilterRegion whole{0, 0, side, side, side, side};
  for (auto _ : state)
    RunFilterThreaded(nullptr, static_cast<int>(state.range(0)), &filter, &picture, &picture, &whole, nullptr, nullptr);
}

BENCHMARK(BM_EmptyRun)
    ->ArgNames({"workers", "side"})
    ->Args({1, 1})
    ->Args({8, 1})
    ->Args({1, 64})
    ->Args({8, 64})
    ->Args({8, 512})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(tvx::bench::BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PassThrough)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HsvRoundTrip)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HsvRowRoundTrip)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Kernel3x3)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// --- Every registered filter -------------------------------------------------------------------------

// The class names and factories of the registry table, in table order.
#define TVX_FILTER32(cls) CFilterTemplateBase* TvxNewFilter_##cls();
#define TVX_FILTER8(cls)
#include "filters/filter_table.inc"
#undef TVX_FILTER32
#undef TVX_FILTER8

namespace {

struct TableEntry {
  const char* name;
  CFilterTemplateBase* (*make)();
};
const TableEntry kTable[] = {
#define TVX_FILTER32(cls) {#cls, &TvxNewFilter_##cls},
#define TVX_FILTER8(cls)
#include "filters/filter_table.inc"
#undef TVX_FILTER32
#undef TVX_FILTER8
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

template <class F>
double Seconds(F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The median time of `runs` memcpys of a w x h buffer's stored bytes.
double MemcpyMedian(int w, int h, int runs) {
  const size_t bytes = size_t(CSurfaceData::ComputeStride(w)) * 4 * h;
  std::vector<uint8_t> a(bytes, 1), b(bytes, 2);
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) t.push_back(Seconds([&] {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::DoNotOptimize(b.data());
  }));
  return Median(t);
}

CSurfaceData* Preview() {
  static std::unique_ptr<CSurfaceData> preview = tvx::bench::SmoothPhoto(1224, 816);
  return preview.get();
}

// Filter `id` over `source` on `workers` workers: one untimed run, then one timed run per iteration.
void BM_Filter(benchmark::State& state, FilterId id, CSurfaceData* source, int workers) {
  const int w = source->GetWidth(), h = source->GetHeight();
  const double copy = MemcpyMedian(w, h, 7);
  CSurfaceData dest(w, h, 4, CMemManager::ModeRam);
  CFiltri registry;
  s_FiltriValues values = registry.SelectFilter32(id)->Values;
  SetFilterRunSeed(1);
  GlobalParam.WorkerThreadCount = static_cast<uint8_t>(workers);
  CSurfaceData* s = source;
  CSurfaceData* d = &dest;
  registry.Apply(id, &s, &d, &values, 0);
  std::vector<double> times;
  for (auto _ : state) {
    const double t = Seconds([&] { registry.Apply(id, &s, &d, &values, 0); });
    state.SetIterationTime(t);
    times.push_back(t);
  }
  SetFilterRunSeed(-1);
  const double median = Median(times);
  state.counters["median_ms"] = median * 1e3;
  state.counters["memcpy_ms"] = copy * 1e3;
  state.counters["x_memcpy"] = median / copy;
}

void RegisterEveryFilter() {
  const int all = tvx::os::PoolThreadCount() < 8 ? tvx::os::PoolThreadCount() : 8;
  for (const TableEntry& entry : kTable) {
    std::unique_ptr<CFilterTemplateBase> probe(entry.make());
    const FilterId id = probe->option.FilterId;
    const std::string name = "BM_Filter/" + std::to_string(id) + "/" + entry.name;
    struct Case {
      const char* suffix;
      CSurfaceData* (*source)();
      int workers;
      int runs;
    };
    const Case cases[] = {{"/24MP/all", &tvx::bench::Photo, all, 3},
                          {"/24MP/one", &tvx::bench::Photo, 1, 3},
                          {"/1MP/all", &Preview, all, 9},
                          {"/1MP/one", &Preview, 1, 9}};
    for (const Case& c : cases)
      benchmark::RegisterBenchmark((name + c.suffix).c_str(),
                                   [id, c](benchmark::State& state) { BM_Filter(state, id, c.source(), c.workers); })
          ->Iterations(c.runs)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterEveryFilter();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
