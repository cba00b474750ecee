// The stroke sketches, the toon and the grey watercolour through the registry, on a 1000x1000 and a
// 6000x4000 photo, with all 8 workers and with 1, each beside a memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "filters/filtri.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"

namespace {

using tvx::bench::SetRate;

// A photo-like picture: smooth shading, hard-edged shapes and a little grain, the same every run.
std::unique_ptr<CSurfaceData> MakePhoto(int w, int h) {
  auto s = std::make_unique<CSurfaceData>(w, h, 4, CMemManager::ModeRam);
  for (int y = 0; y < h; ++y) {
    uint8_t* p = s->GetRowPtr(y);
    for (int x = 0; x < w; ++x, p += 4) {
      const double u = double(x) / w, v = double(y) / h;
      double g = 128 + 90 * std::sin(u * 9.0) * std::cos(v * 7.0);
      if ((x / (w / 8 + 1) + y / (h / 6 + 1)) % 3 == 0) g *= 0.45;  // blocks with hard edges
      const double dx = u - 0.6, dy = v - 0.4;
      if (dx * dx + dy * dy < 0.04) g = 235;
      const int grain = static_cast<int>((uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u) >> 28) - 8;
      const int base = static_cast<int>(g) + grain;
      auto clamp = [](int c) { return static_cast<uint8_t>(c < 0 ? 0 : c > 255 ? 255 : c); };
      p[0] = clamp(base - 20), p[1] = clamp(base), p[2] = clamp(base + 25), p[3] = 255;
    }
  }
  return s;
}

void BM_Filter(benchmark::State& state, FilterId id, int w, int h) {
  auto src = MakePhoto(w, h);
  auto dst = std::make_unique<CSurfaceData>(w, h, 4, CMemManager::ModeRam);
  GlobalParam.WorkerThreadCount = static_cast<uint8_t>(state.range(0));
  SetFilterRunSeed(1);
  CFiltri registry;
  s_FiltriValues values = registry.SelectFilter32(id)->Values;
  CSurfaceData* s = src.get();
  CSurfaceData* d = dst.get();
  for (auto _ : state) {
    registry.Apply(id, &s, &d, &values, 0);
    benchmark::ClobberMemory();
  }
  SetFilterRunSeed(-1);
  SetRate(state, double(w) * h);
}

// A memcpy of the stored bytes of a w x h 4-byte buffer.
void BM_Memcpy(benchmark::State& state, int w, int h) {
  const size_t bytes = size_t(CSurfaceData::ComputeStride(w)) * 4 * h;
  std::vector<uint8_t> a(bytes, 1), b(bytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::ClobberMemory();
  }
  SetRate(state, double(w) * h);
}

// The floor under the toon's preview: each window tap of each channel needs at least four double
// operations whose values the filter fixes (the product value x weight, the addition of the weight, the
// truncation and the addition of the truncated product), so no rewrite can beat the machine's peak rate
// of independent double multiplications and additions. This measures that peak on one core (vectors of
// 4 and 8 doubles, half multiplications, half additions, no fused operations) and reports the time of
// the 1224x816 preview's taps at that rate on one core and on 8 threads at once.
// Enough independent chains of each kind that the latency of one never limits the rate.
template <int N, typename V>
inline void PeakStep(V* mul, V* add, V m, V c) {
  for (int k = 0; k < N; ++k) mul[k] = mul[k] * m, add[k] = add[k] + c;
}

__attribute__((target("avx2"))) double PeakAvx2(long rounds) {
  using V = double __attribute__((vector_size(32)));
  V mul[7], add[7], m = V{} + 0.99999999, c = V{} + 1e-9;
  for (int k = 0; k < 7; ++k) mul[k] = V{} + (1.0 + k), add[k] = V{} + double(k);
  for (long i = 0; i < rounds; ++i) {
    PeakStep<7>(mul, add, m, c);
    asm volatile("" : "+x"(m), "+x"(c));
  }
  double sum = 0;
  for (int k = 0; k < 7; ++k) sum += mul[k][0] + add[k][3];
  benchmark::DoNotOptimize(sum);
  return 56.0 * double(rounds);
}

__attribute__((target("avx512f"))) double PeakAvx512(long rounds) {
  using V = double __attribute__((vector_size(64)));
  V mul[14], add[14], m = V{} + 0.99999999, c = V{} + 1e-9;
  for (int k = 0; k < 14; ++k) mul[k] = V{} + (1.0 + k), add[k] = V{} + double(k);
  for (long i = 0; i < rounds; ++i) {
    PeakStep<14>(mul, add, m, c);
    asm volatile("" : "+v"(m), "+v"(c));
  }
  double sum = 0;
  for (int k = 0; k < 14; ++k) sum += mul[k][0] + add[k][7];
  benchmark::DoNotOptimize(sum);
  return 224.0 * double(rounds);
}

// Window taps of the toon's preview at its default values (radius 5, 2 passes) on 8 bands of rows.
double ToonPreviewTaps() {
  const int w = 1224, h = 816, bands = 8, r = 5, passes = 2;
  auto span = [r](int at, int lo, int hi) { return std::min(at + r, hi) - std::max(at - r, lo); };
  double cols = 0, taps = 0;
  for (int x = 0; x < w; ++x) cols += span(x, 0, w);
  for (int b = 0; b < bands; ++b)
    for (int y = h * b / bands; y < h * (b + 1) / bands; ++y) taps += cols * span(y, h * b / bands, h * (b + 1) / bands);
  return taps * passes;
}

void BM_ToonFloor(benchmark::State& state, bool wide) {
  if (!(wide ? __builtin_cpu_supports("avx512f") : __builtin_cpu_supports("avx2"))) return state.SkipWithError("vector unit absent");
  double ops = 0, seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    ops += wide ? PeakAvx512(4000000) : PeakAvx2(4000000);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // With several threads each one reports its own rate; the floor shares the preview's taps among them.
  const double perNs = ops / seconds * 1e-9, need = ToonPreviewTaps() * 3 * 4, all = perNs * state.threads();
  using C = benchmark::Counter;
  state.counters["double_ops_per_ns_all"] = C(all, C::kAvgThreads);
  state.counters["preview_floor_ms"] = C(need / all * 1e-6, C::kAvgThreads);
}

void Register() {
  struct Entry {
    const char* name;
    FilterId id;
  } filters[] = {{"china", 133},
                 {"gesso", 131},
                 {"carboncino", 170},
                 {"schizzo", 127},
                 {"matita", 129},
                 {"matita_col", 130},
                 {"cera", 132},
                 {"marker_black", 134},
                 {"marker_col", 135},
                 {"toon", 144},
                 {"acquarello_grigio", 140}};
  for (bool wide : {false, true})
    benchmark::RegisterBenchmark(wide ? "toon_floor/avx512" : "toon_floor/avx2", BM_ToonFloor, wide)
        ->Threads(1)
        ->Threads(8)
        ->Unit(benchmark::kMillisecond);
  const std::pair<int, int> sizes[] = {{1000, 1000}, {tvx::bench::kW, tvx::bench::kH}};
  for (auto [w, h] : sizes) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    benchmark::RegisterBenchmark(("memcpy/" + size).c_str(), BM_Memcpy, w, h)->Unit(benchmark::kMillisecond);
    for (const Entry& f : filters)
      benchmark::RegisterBenchmark((std::string(f.name) + "/" + size).c_str(), BM_Filter, f.id, w, h)
          ->Arg(8)
          ->Arg(1)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
  }
}

const int registered = (Register(), 0);

}  // namespace
