// The painting and drawing filters on a 6000x4000 and a 1000x1000 photo with every worker (8), the
// neighbourhood filters also on one worker at 1000x1000, beside a memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <cstring>
#include <memory>
#include <vector>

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

}  // namespace

BENCHMARK(BM_Memcpy)->ArgName("side")->Arg(1000)->Arg(6000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Paint)->Apply(PaintArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
