// What the benchmarks of registered filters share: a memcpy of a w x h 4-byte buffer's stored bytes
// (the yardstick) and a run of one filter through the registry with its default values.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench_support.h"
#include "filters/filtri.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"

namespace tvx::bench {

inline void TimeMemcpy(benchmark::State& state, int w, int h) {
  const size_t bytes = size_t(CSurfaceData::ComputeStride(w)) * 4 * h;
  std::vector<uint8_t> a(bytes, 1), b(bytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::ClobberMemory();
  }
  SetRate(state, double(w) * h);
}

// Filter `id` with its default values from `source` into a buffer of its size on `workers` workers,
// with the same random stream every run. The destination's pages are touched once before timing, as
// an editor's reused buffer would be.
inline void TimeFilter(benchmark::State& state, FilterId id, CSurfaceData& source, int workers) {
  const int w = source.GetWidth(), h = source.GetHeight();
  CSurfaceData dst(w, h, 4, CMemManager::ModeRam);
  for (int y = 0; y < h; ++y) std::memset(dst.GetRowPtr(y), 0, 4 * size_t(w));
  GlobalParam.WorkerThreadCount = static_cast<uint8_t>(workers);
  SetFilterRunSeed(1);
  CFiltri registry;
  s_FiltriValues values = registry.SelectFilter32(id)->Values;
  CSurfaceData* s = &source;
  CSurfaceData* d = &dst;
  for (auto _ : state) {
    registry.Apply(id, &s, &d, &values, 0);
    benchmark::ClobberMemory();
  }
  SetFilterRunSeed(-1);
  SetRate(state, double(w) * h);
}

}  // namespace tvx::bench
