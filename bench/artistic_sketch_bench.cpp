// The stroke sketches, the toon and the grey watercolour through the registry, on a 1000x1000 and a
// 6000x4000 photo, with all 8 workers and with 1, each beside a memcpy of the same bytes.
#include <benchmark/benchmark.h>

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
