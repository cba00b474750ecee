// The runner's fixed cost per run, and the filter runner on a 6000x4000 photo with 1, 2, 4 and 8 workers: the pass-through copy and an
// HSV round trip per pixel (point filters, beside a memcpy of the same bytes) and a 3x3 kernel.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <cstring>
#include <memory>
#include <vector>

#include "filters/colour_models.h"
#include "filters/filter_runner.h"
#include "filters/filtri.h"
#include "filters/kernel.h"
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

void BM_HsvRoundTrip(benchmark::State& state) {
  Photo photo;
  HsvRoundTrip filter;
  s_FilterRegion whole{0, 0, kW, kH, kW, kH};
  for (auto _ : state) {
    RunFilterThreaded(nullptr, static_cast<int>(state.range(0)), &filter, photo.src.get(), photo.dst.get(), &whole,
                      nullptr, nullptr);
    benchmark::ClobberMemory();
  }
  SetRate(state);
}

void BM_Kernel3x3(benchmark::State& state) {
  Photo photo;
  CFilter_Kernel32 kernel;
  kernel.SetKernel({1, 2, 1, 2, 4, 2, 1, 2, 1}, 3, 16, 0);
  s_FilterRegion whole{0, 0, kW, kH, kW, kH};
  for (auto _ : state) {
    RunFilterThreaded(nullptr, static_cast<int>(state.range(0)), &kernel, photo.src.get(), photo.dst.get(), &whole,
                      nullptr, nullptr);
    benchmark::ClobberMemory();
  }
  SetRate(state);
}

// The fixed cost of one run: a filter that does nothing on a 1x1 region, handed to the pool and
// waited for.
class DoNothing : public CFilterTemplate32 {
 public:
  void Apply(CFilterProgress*, s_FilterRegion*, int) override {}
};

void BM_EmptyRun(benchmark::State& state) {
  CSurfaceData one(1, 1, 4, CMemManager::ModeRam);
  DoNothing filter;
  s_FilterRegion whole{0, 0, 1, 1, 1, 1};
  for (auto _ : state)
    RunFilterThreaded(nullptr, static_cast<int>(state.range(0)), &filter, &one, &one, &whole, nullptr, nullptr);
}

BENCHMARK(BM_EmptyRun)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(tvx::bench::BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PassThrough)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HsvRoundTrip)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Kernel3x3)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
