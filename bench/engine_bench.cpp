// The layer surface's whole-image work on a 6000x4000 photo: Flip and Mirror (each a new pixel
// state), LoadData (a new history holding a copy) and ApplyFilter with the pass-through filter
// (plain, keeping alpha, through a bound mask), beside a memcpy of the same bytes and `vips flip`
// in both directions (needs libvips-tools; skipped when `vips` is not on the PATH). The vips time
// includes starting the program and reading and writing its own uncompressed format.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "vips_yardstick.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/surface.h"
#include "filters/filter_values.h"
#include "platform/os/system_info.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"
#include "surface/surface_undo_redo.h"

namespace {

using tvx::bench::kH;
using tvx::bench::kW;
using tvx::bench::Photo;
using tvx::bench::SetRate;

// A layer holding the photo.
std::unique_ptr<CSurface> PhotoLayer() {
  auto s = std::make_unique<CSurface>(4);
  CSurfaceData* photo = Photo();
  s->LoadData(&photo);
  return s;
}

// Runs `op` (which pushes one state) and steps back outside the timing, so the history stays at two
// states: the next push then drops the undone one, as editing does.
// Two untimed rounds first: the steady state of editing, where the block a push drops is the next
// one made.
template <class Op>
void TimePushes(benchmark::State& state, CSurface& layer, Op op) {
  for (int i = 0; i < 2; ++i) {
    op();
    layer.GetHistory()->Undo();
  }
  for (auto _ : state) {
    op();
    benchmark::ClobberMemory();
    state.PauseTiming();
    layer.GetHistory()->Undo();
    state.ResumeTiming();
  }
  SetRate(state);
}

void BM_SurfaceFlip(benchmark::State& state) {
  auto layer = PhotoLayer();
  TimePushes(state, *layer, [&] { layer->Flip(); });
}

void BM_SurfaceMirror(benchmark::State& state) {
  auto layer = PhotoLayer();
  TimePushes(state, *layer, [&] { layer->Mirror(); });
}

void BM_SurfaceLoadData(benchmark::State& state) {
  CSurface layer(4);
  CSurfaceData* photo = Photo();
  for (auto _ : state) {
    layer.LoadData(&photo);
    benchmark::ClobberMemory();
  }
  SetRate(state);
}

int AllWorkers() { return std::min(tvx::os::ProcessorCount(), kMaxWorkerThreads); }

// args: 0 plain, 1 keep alpha, 2 through a bound mask; workers.
void BM_SurfaceApplyFilter(benchmark::State& state) {
  SetWorkerThreadCount(int(state.range(1)));
  auto layer = PhotoLayer();
  CSurface mask(1);
  if (state.range(0) == 2) {
    CSurfaceData* m = new CSurfaceData(kW, kH, 1, CMemManager::ModeRam);
    m->Fill(128, 0, 0, 255);
    *mask.NewHistory() = m;
    layer->SetMask(&mask);
  }
  s_FiltriValues values;
  const int keepAlpha = state.range(0) == 1 ? 1 : 0;
  TimePushes(state, *layer, [&] { layer->ApplyFilter(0, &values, 0, keepAlpha); });
  const char* labels[] = {"pass-through", "pass-through, keep alpha", "pass-through, mask"};
  state.SetLabel(labels[state.range(0)]);
}

// args: 0 horizontal, 1 vertical.
void BM_VipsFlip(benchmark::State& state) {
  const std::string direction = state.range(0) ? "vertical" : "horizontal";
  tvx::bench::TimeVips(state, "flip", {direction});
  state.SetLabel("yardstick flip " + direction);
}

BENCHMARK(tvx::bench::BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SurfaceFlip)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SurfaceMirror)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SurfaceLoadData)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SurfaceApplyFilter)
    ->ArgsProduct({{0, 1, 2}, {1, AllWorkers()}})
    ->ArgNames({"variant", "workers"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VipsFlip)->Arg(0)->Arg(1)->ArgName("vertical")->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
