// The colour-look, vivid and pastel, selective, curve and grey filters on a 6000x4000 photo with
// all workers, through the registry as the program runs them, beside a memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "filters/filtri.h"
#include "platform/os/system_info.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"

namespace {

using tvx::bench::kH;
using tvx::bench::kW;
using tvx::bench::SetRate;

void BM_Filter(benchmark::State& state) {
  const auto id = static_cast<FilterId>(state.range(0));
  auto src = std::make_unique<CSurfaceData>(kW, kH, 4, CMemManager::ModeRam);
  auto dst = std::make_unique<CSurfaceData>(kW, kH, 4, CMemManager::ModeRam);
  for (int y = 0; y < kH; ++y) {
    uint8_t* row = src->GetRowPtr(y);
    for (int i = 0; i < kW * 4; ++i) row[i] = static_cast<uint8_t>(i * 7 + y * 3);
  }
  SetWorkerThreadCount(std::min(tvx::os::ProcessorCount(), kMaxWorkerThreads));
  CFiltri registry;
  s_FiltriValues values = registry.GetFilter32(id)->option.Values;
  values.Color[0] = {40, 90, 160, 255};
  if (id == 51) values.Value[3] = 60;  // the selective hue change selects part of the photo
  state.SetLabel(std::to_string(GlobalParam.WorkerThreadCount) + " workers");
  CSurfaceData* s = src.get();
  CSurfaceData* d = dst.get();
  for (auto _ : state) {
    registry.Apply(id, &s, &d, &values, 0);
    benchmark::ClobberMemory();
  }
  SetRate(state);
}

BENCHMARK(tvx::bench::BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();
// Grey noise, night, three psychedelic fields, red eye, sepia, solarize, strange, temperature, tone;
// vivid, pastel, felt pen and their quick tables; selective hue, gamma curve, selective gamma, grey
// curve, perceptual grey, perceptual grey curve, grey levels.
BENCHMARK(BM_Filter)
    ->ArgName("id")
    ->Args({38})->Args({10})->Args({11})->Args({21})->Args({22})->Args({17})->Args({31})->Args({20})->Args({15})
    ->Args({61})->Args({33})->Args({26})->Args({23})->Args({24})->Args({59})->Args({60})->Args({51})->Args({54})
    ->Args({47})->Args({52})->Args({55})->Args({58})->Args({46})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
