// Resize by each of the nine methods and rotation by 30 degrees on a 6000x4000 photo, on one worker
// and on all of them, beside `vips resize` with the lanczos3 kernel on the same image as the
// yardstick (needs the libvips-tools package; skipped when `vips` is not on the PATH).
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "vips_yardstick.h"


#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/system_info.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"
#include "surface/surface_resize.h"
#include "surface/surface_rotate.h"

namespace {

using tvx::bench::kH;
using tvx::bench::kW;
using tvx::bench::Photo;
using tvx::bench::SetRate;

int AllWorkers() { return std::clamp(tvx::os::ProcessorCount(), 1, kMaxWorkerThreads); }

const char* const kMethods[] = {"fast", "mipmap", "box", "bicubic", "bilinear", "bspline", "catmullrom", "lanczos3",
                                "blackman"};

// args: method, target (0: 1500x1000, 1: 12000x8000), workers
void BM_Resize(benchmark::State& state) {
  const int type = int(state.range(0));
  const bool up = state.range(1) == 1;
  GlobalParam.WorkerThreadCount = uint8_t(state.range(2));
  CSurfaceData* src = Photo();
  CSurfaceResize resize(0);
  for (auto _ : state) {
    std::unique_ptr<CSurfaceData> out(resize.ResizeSurface(uint8_t(type), src, up ? 2 * kW : kW / 4, up ? 2 * kH : kH / 4));
    benchmark::DoNotOptimize(out.get());
  }
  state.SetLabel(std::string(kMethods[type]) + (up ? " -> 12000x8000" : " -> 1500x1000"));
  SetRate(state);
}

// args: engine (0 fast, 1 quality), workers
void BM_Rotate30(benchmark::State& state) {
  GlobalParam.WorkerThreadCount = uint8_t(state.range(1));
  CSurfaceData* src = Photo();
  CSurfaceRotate rotate;
  for (auto _ : state) {
    std::unique_ptr<CSurfaceData> out(rotate.RotateSurface(uint8_t(state.range(0)), src, 30));
    benchmark::DoNotOptimize(out.get());
  }
  state.SetLabel(state.range(0) ? "quality" : "fast");
  SetRate(state);
}

// What making (and freeing) a result buffer costs by itself: the pixel-buffer allocator clears
// every row on the calling thread, so this part of each resize or rotation does not split over
// the workers. args: 0: 1500x1000, 1: 12000x8000.
void BM_NewBuffer(benchmark::State& state) {
  const bool up = state.range(0) == 1;
  for (auto _ : state) {
    std::unique_ptr<CSurfaceData> out(new CSurfaceData(up ? 2 * kW : kW / 4, up ? 2 * kH : kH / 4, 4));
    benchmark::DoNotOptimize(out.get());
  }
  state.SetLabel(up ? "12000x8000" : "1500x1000");
  SetRate(state);
}

void ResizeArgs(benchmark::internal::Benchmark* b) {
  for (int type = 0; type <= 8; ++type)
    for (int up : {0, 1})
      for (int workers : {1, AllWorkers()}) b->Args({type, up, workers});
}

void RotateArgs(benchmark::internal::Benchmark* b) {
  for (int engine : {0, 1})
    for (int workers : {1, AllWorkers()}) b->Args({engine, workers});
}

BENCHMARK(BM_Resize)->Apply(ResizeArgs)->ArgNames({"method", "up", "workers"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NewBuffer)->Arg(0)->Arg(1)->ArgName("up")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Rotate30)->Apply(RotateArgs)->ArgNames({"quality", "workers"})->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- yardstick: vips resize --kernel lanczos3 ----

// args: target (0: 1500x1000, 1: 12000x8000). vips uses all its threads; the time includes
// starting the program and reading and writing its own uncompressed format.
void BM_VipsResizeLanczos3(benchmark::State& state) {
  tvx::bench::TimeVips(state, "resize", {state.range(0) ? "2" : "0.25", "--kernel", "lanczos3"});
  state.SetLabel(state.range(0) ? "yardstick lanczos3 -> 12000x8000" : "yardstick lanczos3 -> 1500x1000");
}

BENCHMARK(BM_VipsResizeLanczos3)->Arg(0)->Arg(1)->ArgName("up")->Unit(benchmark::kMillisecond)->UseManualTime();

// What the yardstick pays besides the operation: starting vips and reading and writing the photo
// between .v files. A resize's operation time is its time minus this.
void BM_VipsCopy(benchmark::State& state) {
  tvx::bench::TimeVips(state, "copy", {});
  state.SetLabel("yardstick fixed cost");
}

BENCHMARK(BM_VipsCopy)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
