// The textured quad renderer: a 2000x2000 texture drawn 1:1 as a square turned by 30 degrees into
// the middle of a 6000x4000 image, in normal and in multiply mode. Mpixel/s of the quad's area.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "surface/surface_data.h"
#include "surface/surface_transform2d.h"

namespace {

constexpr int kW = 6000, kH = 4000, kTexture = 2000;

void BM_RenderQuad(benchmark::State& state) {
  CSurfaceData* target = new CSurfaceData(kW, kH, 4, CMemManager::ModeRam);
  CSurfaceData* texture = new CSurfaceData(kTexture, kTexture, 4, CMemManager::ModeRam);
  for (int y = 0; y < kTexture; ++y) {
    uint8_t* p = texture->GetRowPtr(y);
    for (int x = 0; x < kTexture; ++x, p += 4) {
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = static_cast<uint8_t>(x ^ y);
      p[3] = 255;
    }
  }
  target->Fill(90, 120, 150, 255);
  const double a = 30 * 3.141592653589793 / 180, c = std::cos(a), s = std::sin(a), h = kTexture / 2.0;
  s_Point corners[4];
  const double dx[4] = {-h, h, h, -h}, dy[4] = {-h, -h, h, h};
  for (int i = 0; i < 4; ++i) {
    corners[i].x = static_cast<int32_t>(kW / 2 + dx[i] * c - dy[i] * s);
    corners[i].y = static_cast<int32_t>(kH / 2 + dx[i] * s + dy[i] * c);
  }
  CSurfaceTransform2D renderer;
  const int8_t mode = static_cast<int8_t>(state.range(0));
  for (auto _ : state) {
    renderer.RenderQuad(&texture, corners, nullptr, 0, 0, mode, 100, &target, 1.0);
    benchmark::ClobberMemory();
  }
  state.counters["Mpixel/s"] =
      benchmark::Counter(double(kTexture) * kTexture * state.iterations() / 1e6, benchmark::Counter::kIsRate);
  delete texture;
  delete target;
}

BENCHMARK(BM_RenderQuad)->Arg(0)->Arg(2)->ArgName("mode")->Unit(benchmark::kMillisecond);

}  // namespace
