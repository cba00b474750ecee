// The distortions, rain drops, textures and light effects through the registry on a 1000x1000 and a
// 6000x4000 photo with every worker, the filters that split the picture among workers also on one,
// beside a memcpy of the same bytes. The whole-image passes (rain, sparkles, water drops, bubbles,
// glow) are one part whatever the setting: they are timed only; rain, sparkles and bubbles paint on
// the workers inside that part, so they are timed on one worker too.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "filter_bench.h"

#include <algorithm>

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

}  // namespace

BENCHMARK(BM_Memcpy)->ArgName("side")->Arg(1000)->Arg(6000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Light)->Apply(LightArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
