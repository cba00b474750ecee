// The distortions, rain drops, textures and light effects through the registry on a 1000x1000 and a
// 6000x4000 photo with every worker, the filters that split the picture among workers also on one,
// beside a memcpy of the same bytes. The whole-image passes (rain, sparkles, water drops, bubbles,
// glow) are one part whatever the setting: they are timed only; rain, sparkles and bubbles paint on
// the workers inside that part, so they are timed on one worker too.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "filter_bench.h"

#include <algorithm>
#include <vector>

#include "filters/colour_models.h"

#include "platform/os/system_info.h"
#include "surface/global_param.h"

namespace {

int AllWorkers() { return std::min(tvx::os::ProcessorCount(), kMaxWorkerThreads); }

int Height(int side) { return side == 6000 ? 4000 : side; }

// arg: side (6000 means 6000x4000, else side x side).
void BM_Memcpy(benchmark::State& state) {
  const int w = int(state.range(0));
  tvx::bench::TimeMemcpy(state, w, Height(w));
}

// args: filter id, side, workers. Default slider values, the same random stream every run.
void BM_Light(benchmark::State& state) {
  const int w = int(state.range(1));
  auto src = tvx::bench::SmoothPhoto(w, Height(w));
  tvx::bench::TimeFilter(state, static_cast<FilterId>(state.range(0)), *src, int(state.range(2)));
}

// Wave, bath, fish-eye, caricature, cylinder, circular wave, canvas, mosaic, halftone, star dust,
// super nova: split among the workers.
const int kSplit[] = {200, 201, 202, 203, 204, 208, 500, 501, 502, 904, 908};
// Rain drops, sparkles, water drops, bubbles, glow: one pass over the whole picture.
const int kWhole[] = {210, 900, 901, 906, 902};

void LightArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"id", "side", "workers"});
  for (int side : {1000, 6000}) {
    for (int id : kSplit) b->Args({id, side, AllWorkers()});
    for (int id : kWhole) b->Args({id, side, AllWorkers()});
  }
  for (int side : {1000, 6000})
    for (int id : kSplit) b->Args({id, side, 1});
  // Rain drops, sparkles and bubbles paint on the workers inside their one pass: on one too.
  for (int side : {1000, 6000})
    for (int id : {210, 900, 906}) b->Args({id, side, 1});
}

// The least work of a sparkles preview (1000x1000, default values) on one worker: every star's
// square (11 x 11 at size 5) through RgbToHsvRow and HsvToRgbRow, 50 stars per 1000 pixels, the
// squares taken in turn from the photo. Divided by the workers, the floor of the painting.
void BM_SparklesRoundTrips(benchmark::State& state) {
  auto src = tvx::bench::SmoothPhoto(1000, 1000);
  constexpr int kSide = 11;
  const int stars = 1000 * 1000 / 1000 * 50;
  std::vector<uint8_t> square(4 * kSide * kSide), hsv(square.size());
  for (auto _ : state) {
    for (int i = 0; i < stars; ++i) {
      const int x = (i * 37) % (1000 - kSide), y = (i * 11) % (1000 - kSide);
      for (int p = 0; p < kSide; ++p)
        std::copy_n(src->GetPixelPtr(x, y + p), 4 * kSide, &square[4 * kSide * p]);
      RgbToHsvRow(square.data(), hsv.data(), kSide * kSide);
      HsvToRgbRow(hsv.data(), square.data(), kSide * kSide);
    }
    benchmark::DoNotOptimize(square.data());
  }
}

}  // namespace

BENCHMARK(BM_SparklesRoundTrips)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Memcpy)->ArgName("side")->Arg(1000)->Arg(6000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Light)->Apply(LightArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
