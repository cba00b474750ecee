// The paper raster (a 512 x 512 texture tiled over the 6000x4000 photo, opacity 70, one new pixel
// state) beside a memcpy of the same bytes, and the helper lab's Apply of ten spots of radius 300 with
// the pass-through filter (each spot one filter run over the whole photo) beside ten memcpys.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/helper_lab.h"
#include "engine/paper.h"
#include "engine/project.h"
#include "engine/surface.h"
#include "engine/tavrix_ozm.h"
#include "platform/os/program_folder.h"
#include "surface/surface_data.h"
#include "surface/surface_undo_redo.h"

namespace {

using tvx::bench::kH;
using tvx::bench::kW;
using tvx::bench::SetRate;

// An engine on a program folder of its own, holding the photo as its project.
CTavrixOzm& Engine() {
  static std::unique_ptr<CTavrixOzm> engine = [] {
    char folder[] = "/tmp/tvx-bench-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    tvx::os::SetProgramFolder(std::string(folder) + "/");
    auto e = std::make_unique<CTavrixOzm>(s_TavrixFont{"Sans", 12, 0});
    e->ApplyEngineOptions();
    const CSurfaceData& photo = *tvx::bench::Photo();
    std::vector<uint8_t> block(size_t(kW) * kH * 4);
    for (int y = 0; y < kH; ++y) std::memcpy(&block[size_t(y) * kW * 4], photo.GetRowPtr(y), size_t(kW) * 4);
    const s_PixelBlock pixels{block.data(), kW, kH};
    if (e->NewProjectFromFile(nullptr, &pixels) != 1) std::abort();
    return e;
  }();
  return *engine;
}

// Runs `op` (which pushes one state) and steps back outside the timing, as editing does: the next
// push drops the undone state. Two untimed rounds first.
template <class Op>
void TimePushes(benchmark::State& state, Op op) {
  CSurfaceUndoRedo* history = Engine().GetProject().imageLayer->imageSurface->GetHistory();
  for (int i = 0; i < 2; ++i) {
    op();
    history->Undo();
  }
  for (auto _ : state) {
    op();
    benchmark::ClobberMemory();
    state.PauseTiming();
    history->Undo();
    state.ResumeTiming();
  }
  SetRate(state);
}

void BM_PaperRaster(benchmark::State& state) {
  CTavrix_Paper& paper = *Engine().GetPaper();
  paper.SetTexture(tvx::bench::SmoothPhoto(512, 512).release());
  paper.SetOpacity(70);
  TimePushes(state, [&] { paper.Raster(); });
}

void BM_TenMemcpys(benchmark::State& state) {
  const size_t bytes = size_t(CSurfaceData::ComputeStride(kW)) * 4 * kH;
  std::vector<uint8_t> a(bytes, 1), b(bytes);
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) std::memcpy(b.data(), a.data(), bytes);
    benchmark::ClobberMemory();
  }
  SetRate(state);
}

void BM_HelperLabApply(benchmark::State& state) {
  CTavrix_HelperLab& lab = *Engine().GetHelperLab();
  lab.Clear();
  for (int i = 0; i < 10; ++i) {
    lab.Add(400 + i * 560, 500 + (i % 3) * 1400, 0, 0, "spot");
    lab.SetRange(300);
    lab.SetHardness(50);
  }
  TimePushes(state, [&] { lab.Apply(); });
  lab.Clear();
}

BENCHMARK(tvx::bench::BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaperRaster)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TenMemcpys)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HelperLabApply)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
