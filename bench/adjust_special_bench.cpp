// Pop-art, white balance, selective lightness and saturation and inpainting on a 6000x4000 photo with
// every worker (8), beside a memcpy of the same bytes. Inpainting fills a 12x12 hole, so its figure
// is dominated by the search of the whole image for the best patch.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <cstring>
#include <memory>
#include <vector>

#include "filter_bench.h"
#include "filters/filtri.h"
#include "filters/white_balance.h"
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
      for (int i = 0; i < kW * 4; ++i) row[i] = static_cast<uint8_t>(i * 7 + y * 3 + (i >> 6));
    }
  }
  std::unique_ptr<CSurfaceData> src, dst;
};

void BM_Filter(benchmark::State& state) {
  const auto id = static_cast<FilterId>(state.range(0));
  Photo photo;
  GlobalParam.WorkerThreadCount = 8;
  CFiltri registry;
  s_FiltriValues values = registry.SelectFilter32(id)->Values;
  values.Color[0] = {90, 140, 200, 255};
  values.Value[1] = 60;
  if (id == 48 || id == 56 || id == 57) values.Value[0] = 40;
  for (int i = 0; i < 256; ++i) values.Curve[i] = static_cast<int16_t>(i / 2 + 40);
  std::unique_ptr<CSurfaceData> mask;
  if (id == 980) {
    mask = std::make_unique<CSurfaceData>(kW, kH, 1, CMemManager::ModeRam);
    values.Mask = mask.get();
  }
  CSurfaceData* s = photo.src.get();
  CSurfaceData* d = photo.dst.get();
  for (auto _ : state) {
    if (mask) {  // a complete run clears the mask
      state.PauseTiming();
      for (int y = kH / 2; y < kH / 2 + 12; ++y) std::memset(mask->GetPixelPtr8(kW / 2, y), 255, 12);
      state.ResumeTiming();
    }
    registry.Apply(id, &s, &d, &values, 0);
    benchmark::ClobberMemory();
  }
  SetRate(state);
}

// Automatic white balance (37) on the generated real photograph with 8 workers at each vector loop
// level (0 plain, 1 AVX2, 2 AVX-512), beside the memcpy of the same bytes. arg: level.
void BM_WhiteBalanceLevel(benchmark::State& state) {
  static const std::unique_ptr<CSurfaceData> photo = tvx::bench::RealPhoto(kW, kH);
  const int best = WhiteBalanceVectorLevel(), level = static_cast<int>(state.range(0));
  if (level > best) return state.SkipWithError("the processor lacks this loop");
  WhiteBalanceVectorLevel() = level;
  tvx::bench::TimeFilter(state, 37, *photo, 8);
  WhiteBalanceVectorLevel() = best;
}

}  // namespace

BENCHMARK(BM_WhiteBalanceLevel)->ArgName("level")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(tvx::bench::BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();
// 32 pop-art, 40 pop-art tiles, 37 automatic and 50 selective white balance, 48 / 56 / 57 selective
// and curve lightness, 49 / 53 selective and curve saturation, 980 inpainting.
BENCHMARK(BM_Filter)
    ->ArgName("id")
    ->Arg(32)->Arg(40)->Arg(37)->Arg(50)->Arg(48)->Arg(56)->Arg(57)->Arg(49)->Arg(53)->Arg(980)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
