// The painting and drawing filters on a 6000x4000 and a 1000x1000 photo with every worker (8), the
// neighbourhood filters also on one worker at 1000x1000, beside a memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <cstring>
#include <memory>
#include <vector>

#include "filter_bench.h"
#include "filters/artistic/cartoon_erode.h"
#include "filters/artistic/toon.h"
#include "filters/filtri.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"

namespace {

using tvx::bench::SetRate;

// A photo-like picture: smooth areas with edges and some noise.
std::unique_ptr<CSurfaceData> Photo(int w, int h) {
  auto s = std::make_unique<CSurfaceData>(w, h, 4, CMemManager::ModeRam);
  uint32_t state = 1;
  for (int y = 0; y < h; ++y) {
    uint8_t* p = s->GetRowPtr(y);
    for (int x = 0; x < w; ++x, p += 4) {
      state = state * 1103515245u + 12345u;
      const int noise = (state >> 16) & 15;
      p[0] = static_cast<uint8_t>(((x / 37) * 53 + y / 5) + noise);
      p[1] = static_cast<uint8_t>(((x + y) / 23) * 29 + noise);
      p[2] = static_cast<uint8_t>(((y / 41) * 71 + x / 7) + noise);
      p[3] = 255;
    }
  }
  return s;
}

// args: side (6000 means 6000x4000, else side x side), the memcpy yardstick of the same bytes.
void BM_Memcpy(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = w == 6000 ? 4000 : w;
  const size_t bytes = size_t(CSurfaceData::ComputeStride(w)) * 4 * h;
  std::vector<uint8_t> a(bytes, 1), b(bytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::ClobberMemory();
  }
  SetRate(state, double(w) * h);
}

// args: filter id, side, workers.
void BM_Paint(benchmark::State& state) {
  const auto id = static_cast<FilterId>(state.range(0));
  const int w = static_cast<int>(state.range(1)), h = w == 6000 ? 4000 : w;
  auto src = Photo(w, h);
  CSurfaceData dst(w, h, 4, CMemManager::ModeRam);
  // The destination's pages are touched once before timing, as an editor's reused buffer would be.
  for (int y = 0; y < h; ++y) std::memset(dst.GetRowPtr(y), 0, 4 * size_t(w));
  GlobalParam.WorkerThreadCount = static_cast<uint8_t>(state.range(2));
  CFiltri registry;
  s_FiltriValues values = registry.SelectFilter32(id)->Values;
  CSurfaceData* s = src.get();
  CSurfaceData* d = &dst;
  for (auto _ : state) {
    registry.Apply(id, &s, &d, &values, 0);
    benchmark::ClobberMemory();
  }
  SetRate(state, double(w) * h);
}

// Filters whose pixels come from a neighbourhood of the source; the rest paint strokes or drops,
// or work on single pixels.
const int kNeighbourhood[] = {121, 109, 110, 102, 117, 112, 118, 122, 120, 119, 138, 103, 107, 114, 108, 104, 113, 137, 105};
const int kOther[] = {123, 124, 125, 101, 116, 106};

void PaintArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"id", "side", "workers"});
  for (int side : {1000, 6000}) {
    for (int id : kNeighbourhood) b->Args({id, side, 8});
    for (int id : kOther) b->Args({id, side, 8});
  }
  for (int id : kNeighbourhood) b->Args({id, 1000, 1});
}

// The generated real photograph (texture, hard edges, noise on every channel), made once.
CSurfaceData& RealPhoto6000() {
  static const std::unique_ptr<CSurfaceData> photo = tvx::bench::RealPhoto(6000, 4000);
  return *photo;
}

// The slow artistic filters on the real photograph, each vector loop level beside the plain one (level
// 0) and the memcpy below. args: filter id, level, workers.
void BM_Levels(benchmark::State& state) {
  const auto id = static_cast<FilterId>(state.range(0));
  const int level = static_cast<int>(state.range(1));
  int& chosen = id == 137 ? CFilter_Cartoon32::VectorLevel() : CFilter_Toon32::VectorLevel();
  const int best = chosen;
  if (id != 116 && level > best) return state.SkipWithError("the processor lacks this loop");
  if (id != 116) chosen = level;
  tvx::bench::TimeFilter(state, id, RealPhoto6000(), static_cast<int>(state.range(2)));
  chosen = best;
}

void BM_RealMemcpy(benchmark::State& state) { tvx::bench::TimeMemcpy(state, 6000, 4000); }

}  // namespace

BENCHMARK(BM_RealMemcpy)->Unit(benchmark::kMillisecond)->UseRealTime();
// 137 cartoon at levels 0 (plain), 1 (AVX2), 2 (AVX-512); 144 toon at 0 (plain) .. 4 (eight-row bands
// with permuted weights); 116 felt pen (no levels) on 8 workers and on one.
BENCHMARK(BM_Levels)
    ->ArgNames({"id", "level", "workers"})
    ->Args({137, 0, 8})->Args({137, 1, 8})->Args({137, 2, 8})
    ->Args({144, 0, 8})->Args({144, 1, 8})->Args({144, 2, 8})->Args({144, 3, 8})->Args({144, 4, 8})
    ->Args({116, 0, 8})->Args({116, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Memcpy)->ArgName("side")->Arg(1000)->Arg(6000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Paint)->Apply(PaintArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
