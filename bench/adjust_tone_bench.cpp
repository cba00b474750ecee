// The sharpen, colour-look, hue/saturation and tone filters on a 6000x4000 photo with all workers
// (8), in Mpixel/s, beside a memcpy of the same bytes: the point filters should stay within a small
// factor of memory speed.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <cstring>
#include <memory>
#include <typeinfo>
#include <vector>

#include "filters/edge_sobel.h"
#include "filters/filter_runner.h"
#include "filters/filtri.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"

namespace {

using tvx::bench::kH;
using tvx::bench::kW;
using tvx::bench::SetRate;
constexpr int kWorkers = 8;

struct Photo {
  Photo() : src(new CSurfaceData(kW, kH, 4, CMemManager::ModeRam)), dst(new CSurfaceData(kW, kH, 4, CMemManager::ModeRam)) {
    for (int y = 0; y < kH; ++y) {
      uint8_t* row = src->GetRowPtr(y);
      for (int i = 0; i < kW * 4; ++i) row[i] = static_cast<uint8_t>(i * 7 + y * 3 + (i >> 5));
    }
  }
  std::unique_ptr<CSurfaceData> src, dst;
};

Photo& SharedPhoto() {
  static Photo photo;
  return photo;
}

// One registered filter with its default values (brightness/contrast and gamma moved off the
// identity so that they do their work).
void BM_Filter(benchmark::State& state) {
  const auto id = static_cast<FilterId>(state.range(0));
  Photo& photo = SharedPhoto();
  SetWorkerThreadCount(kWorkers);
  CFiltri registry;
  s_FiltriValues values = registry.GetFilter32(id)->option.Values;
  values.Value[0] = values.Value[0] == 0 ? 20 : values.Value[0];
  values.Value[1] = values.Value[1] == 0 ? 30 : values.Value[1];
  CSurfaceData* s = photo.src.get();
  CSurfaceData* d = photo.dst.get();
  for (auto _ : state) {
    registry.Apply(id, &s, &d, &values, 0);
    benchmark::ClobberMemory();
  }
  state.SetLabel(typeid(*registry.GetFilter32(id)).name());
  SetRate(state);
}

void BM_EdgeSobel(benchmark::State& state) {
  Photo& photo = SharedPhoto();
  CFilter_EdgeSobel32 sobel;
  s_FiltriValues values = sobel.option.Values;
  values.Value[1] = static_cast<int>(state.range(0));
  s_FilterRegion whole{0, 0, kW, kH, kW, kH};
  for (auto _ : state) {
    RunFilterThreaded(nullptr, kWorkers, &sobel, photo.src.get(), photo.dst.get(), &whole, &values, nullptr);
    benchmark::ClobberMemory();
  }
  SetRate(state);
}

BENCHMARK(tvx::bench::BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();
// Sharpen, colour looks and noise, hue/saturation, tone and levels.
BENCHMARK(BM_Filter)
    ->ArgName("id")
    ->Args({400})->Args({401})
    ->Args({13})->Args({14})->Args({12})->Args({34})->Args({39})
    ->Args({42})->Args({36})->Args({30})
    ->Args({25})->Args({29})->Args({27})->Args({28})->Args({18})->Args({19})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_EdgeSobel)->ArgName("direction")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
