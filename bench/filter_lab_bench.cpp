// The filter lab's blending steps on a 6000x4000 photo: each composite engine (source alpha varying
// over the picture) and each mask shape, on 1 and on 8 workers, beside a memcpy of the same bytes.
#include <memory>

#include "bench_support.h"
#include "engine/filter_lab_composite.h"
#include "engine/filter_lab_masks.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"

namespace {

using namespace tvx::bench;

// A copy of the photo whose alpha runs through every value, so that no engine sees only 0 or 255.
CSurfaceData* BlendSource() {
  static std::unique_ptr<CSurfaceData> source = [] {
    auto s = std::make_unique<CSurfaceData>(kW, kH, 4, CMemManager::ModeRam);
    s->CopyPixels(*Photo());
    for (int y = 0; y < kH; ++y) {
      uint8_t* row = s->GetRowPtr(y);
      for (int x = 0; x < kW; ++x) row[4 * x + 3] = uint8_t(x + y);
    }
    return s;
  }();
  return source.get();
}

void BM_Composite(benchmark::State& state) {
  auto destination = std::make_unique<CSurfaceData>(kW, kH, 4, CMemManager::ModeRam);
  destination->CopyPixels(*Photo());
  auto engine = MakeFilterLabCompositeEngine(int(state.range(0)));
  SetWorkerThreadCount(int(state.range(1)));
  for (auto _ : state) {
    engine->Compose(BlendSource(), destination.get());
    benchmark::ClobberMemory();
  }
  SetRate(state);
}

void BM_MaskShape(benchmark::State& state) {
  auto target = std::make_unique<CSurfaceData>(kW, kH, 4, CMemManager::ModeRam);
  target->CopyPixels(*Photo());
  CSurfaceData mask(kW, kH, 1, CMemManager::ModeRam);
  SetWorkerThreadCount(int(state.range(1)));
  for (auto _ : state) {
    ApplyFilterLabMaskShape(int(state.range(0)), 60, target.get(), &mask);
    benchmark::ClobberMemory();
  }
  SetRate(state);
}

}  // namespace

BENCHMARK(tvx::bench::BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Composite)
    ->ArgNames({"mode", "workers"})
    ->ArgsProduct({{0, 1, 2, 9, 11, 20, 21}, {1, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_MaskShape)
    ->ArgNames({"shape", "workers"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, 9, 1), {1, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
