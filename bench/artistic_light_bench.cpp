// The distortions, rain drops, textures and light effects through the registry on a 1000x1000 and a
// 6000x4000 photo with every worker, the filters that split the picture among workers also on one,
// beside a memcpy of the same bytes. The whole-image passes (rain, sparkles, water drops, bubbles,
// glow) are one part whatever the setting: they are timed only; rain, sparkles and bubbles paint on
// the workers inside that part, so they are timed on one worker too.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "filter_bench.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "filters/colour_models.h"
#include "filters/filter_progress.h"
#include "filters/stage_runner.h"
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

// The machine's own 8-vs-1 yardsticks for the split filters, through the same runner and pool.
// args: side, workers. A copy of the picture's bytes split by rows: memory-bound work of the same bytes.
void BM_SplitCopy(benchmark::State& state) {
  const int w = int(state.range(0)), h = Height(w), workers = int(state.range(1));
  auto src = tvx::bench::SmoothPhoto(w, h);
  CSurfaceData dst(w, h, 4, CMemManager::ModeRam);
  for (int y = 0; y < h; ++y) std::memset(dst.GetRowPtr(y), 0, 4 * size_t(w));
  for (auto _ : state) {
    CopySurfaceThreaded(workers, *src, dst, nullptr);
    benchmark::ClobberMemory();
  }
  tvx::bench::SetRate(state, double(w) * h);
}

// args: side, steps, workers. The picture split as the filters split it (grid), each part running
// `steps` chained integer steps per pixel and touching no memory but its own sum: evenly split pure
// compute of a chosen length per part. Steps 0: the parts do nothing, which leaves the cost of
// handing out the parts and waking the workers.
void BM_SplitCompute(benchmark::State& state) {
  const int w = int(state.range(0)), h = Height(w), steps = int(state.range(1)), workers = int(state.range(2));
  struct alignas(64) Sum {
    uint32_t value = 0;
  };
  Sum sums[kMaxFilterWorkers];
  const s_FilterRegion whole{0, 0, w, h, w, h};
  for (auto _ : state) {
    RunPartsThreaded(workers, kPartitionGrid, whole, nullptr,
                     [&](const s_FilterRegion& part, CFilterProgress& progress, int threadIndex) {
                       if (steps == 0) return;
                       uint32_t sum = 0;
                       ForEachRow(progress, part, [&](int y) {
                         for (int x = part.Left; x < part.Right; ++x) {
                           uint32_t v = uint32_t(x) * 2654435761u ^ uint32_t(y);
                           for (int i = 0; i < steps; ++i) v = v * 1664525u + 1013904223u;
                           sum ^= v;
                         }
                       });
                       sums[threadIndex].value ^= sum;
                     });
    benchmark::DoNotOptimize(sums);
  }
  tvx::bench::SetRate(state, double(w) * h);
}

// args: side, workers. The picture split as the filters split it, each part sending six times its
// pixels through RgbToHsvRow and HsvToRgbRow in rows of 128 held in the cache: star dust's own
// conversions (a star's square of 121 pixels padded to 128, about six conversions per pixel of the
// picture at the default size) without its memory traffic or its draws.
void BM_SplitConverters(benchmark::State& state) {
  const int w = int(state.range(0)), h = Height(w), workers = int(state.range(1));
  const s_FilterRegion whole{0, 0, w, h, w, h};
  constexpr size_t kRow = 128;
  for (auto _ : state) {
    RunPartsThreaded(workers, kPartitionGrid, whole, nullptr,
                     [&](const s_FilterRegion& part, CFilterProgress& progress, int) {
                       std::vector<uint8_t> pixels(4 * kRow), hsv(4 * kRow);
                       for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 37 + 11);
                       const int64_t rows = int64_t(part.Width()) * part.Height() * 6 / int64_t(kRow);
                       for (int64_t r = 0; r < rows; ++r) {
                         RgbToHsvRow(pixels.data(), hsv.data(), kRow);
                         HsvToRgbRow(hsv.data(), pixels.data(), kRow);
                       }
                       benchmark::DoNotOptimize(pixels.data());
                       progress.Finish();
                     });
  }
  tvx::bench::SetRate(state, double(w) * h);
}

void SplitArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"side", "workers"});
  for (int workers : {1, AllWorkers()}) b->Args({1000, workers});
}

void ComputeArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"side", "steps", "workers"});
  for (int steps : {0, 2, 4, 16})
    for (int workers : {1, AllWorkers()}) b->Args({1000, steps, workers});
}

}  // namespace

BENCHMARK(BM_SparklesRoundTrips)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Memcpy)->ArgName("side")->Arg(1000)->Arg(6000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Light)->Apply(LightArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SplitCopy)->Apply(SplitArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SplitCompute)->Apply(ComputeArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SplitConverters)->Apply(SplitArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
