// Whole-buffer operations on a 6000x4000 photo, beside a plain memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <cstring>
#include <memory>
#include <vector>

#include "surface/surface_data.h"

namespace {

using tvx::bench::kH;
using tvx::bench::kW;
using tvx::bench::SetRate;

// The surface is made before the timed loop, so allocating it is not measured and each pass writes
// the same memory.
void BM_Fill(benchmark::State& state) {
  CSurfaceData s(kW, kH, 4, CMemManager::ModeRam);
  for (auto _ : state) {
    s.Fill(10, 20, 30, 255);
    // Counts as a read of memory the compiler cannot see, so the pixel writes cannot be dropped as
    // unused.
    benchmark::ClobberMemory();
  }
  SetRate(state);
}

// Only the alpha differs from BM_Fill, 128 against 255, so a gap between the two times is what
// that value costs inside Fill.
void BM_FillTranslucent(benchmark::State& state) {
  CSurfaceData s(kW, kH, 4, CMemManager::ModeRam);
  for (auto _ : state) {
    s.Fill(10, 20, 30, 128);
    benchmark::ClobberMemory();
  }
  SetRate(state);
}

void BM_CopyPixels(benchmark::State& state) {
  CSurfaceData a(kW, kH, 4, CMemManager::ModeRam), b(kW, kH, 4, CMemManager::ModeRam);
  a.Fill(1, 2, 3, 255);
  for (auto _ : state) {
    b.CopyPixels(a);
    benchmark::ClobberMemory();
  }
  SetRate(state);
}

// Four channels in and one out: 24 million pixels, so about 96 MB read and 24 MB written per pass.
void BM_ConvertFromColourToGrey(benchmark::State& state) {
  CSurfaceData a(kW, kH, 4, CMemManager::ModeRam), b(kW, kH, 1, CMemManager::ModeRam);
  a.Fill(100, 150, 200, 255);
  for (auto _ : state) {
    b.ConvertFrom(a);
    benchmark::ClobberMemory();
  }
  SetRate(state);
}

void BM_ConvertFromGreyToColour(benchmark::State& state) {
  CSurfaceData a(kW, kH, 1, CMemManager::ModeRam), b(kW, kH, 4, CMemManager::ModeRam);
  a.Fill(100, 0, 0, 255);
  for (auto _ : state) {
    b.ConvertFrom(a);
    benchmark::ClobberMemory();
  }
  SetRate(state);
}

// Without UseRealTime the library goes by the calling thread's CPU time, which leaves out work
// done on other threads.
BENCHMARK(tvx::bench::BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillTranslucent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyPixels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertFromColourToGrey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertFromGreyToColour)->Unit(benchmark::kMillisecond);

}  // namespace
