// What the benchmarks share: the 6000x4000 photo size, the Mpixel/s counter and the memcpy yardstick
// that every benchmark of pixel work is read against.
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "surface/surface_data.h"

namespace tvx::bench {

constexpr int kW = 6000, kH = 4000;

// Reports `pixels` per iteration as Mpixel/s (the whole photo unless told otherwise).
inline void SetRate(benchmark::State& state, double pixels = double(kW) * kH) {
  state.counters["Mpixel/s"] = benchmark::Counter(pixels * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}

// A smooth photo-like w x h picture with some fine detail, opaque, the same on every run.
inline std::unique_ptr<CSurfaceData> SmoothPhoto(int w, int h) {
  auto s = std::make_unique<CSurfaceData>(w, h, 4, CMemManager::ModeRam);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = s->GetRowPtr(y);
    for (int x = 0; x < w; ++x) {
      const double u = x / double(w), v = y / double(h);
      row[4 * x] = uint8_t(127.5 + 127.5 * std::sin(9 * u + 4 * v));
      row[4 * x + 1] = uint8_t(127.5 + 127.5 * std::sin(5 * v - 3 * u * u));
      row[4 * x + 2] = uint8_t((x * 7 + y * 13) % 256 / 4 + 160 * u);
      row[4 * x + 3] = 255;
    }
  }
  return s;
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

// The 6000x4000 smooth photo, made once.
inline CSurfaceData* Photo() {
  static std::unique_ptr<CSurfaceData> photo = SmoothPhoto(kW, kH);
  return photo.get();
}

}  // namespace tvx::bench
