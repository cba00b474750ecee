// What the benchmarks share: the 6000x4000 photo size, the Mpixel/s counter and the memcpy yardstick
// that every benchmark of pixel work is read against.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "surface/surface_data.h"

namespace tvx::bench {

constexpr int kW = 6000, kH = 4000;

// Reports `pixels` per iteration as Mpixel/s (the whole photo unless told otherwise).
inline void SetRate(benchmark::State& state, double pixels = double(kW) * kH) {
  state.counters["Mpixel/s"] = benchmark::Counter(pixels * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}

// A plain memcpy of the stored bytes of a 6000x4000 4-byte buffer.
inline void BM_Memcpy(benchmark::State& state) {
  const size_t bytes = size_t(CSurfaceData::ComputeStride(kW)) * 4 * kH;
  std::vector<uint8_t> a(bytes, 1), b(bytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::ClobberMemory();
  }
  SetRate(state);
}

}  // namespace tvx::bench
