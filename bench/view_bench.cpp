// The composed view and the transform overlay on a 6000x4000 photo. View rebuild: the visible part
// 6000x3375 scaled into a 1920x1080 view, plain and with the mask overlay and the paper, after a write
// of the photo and with nothing written, beside a memcpy of the view's bytes. Transform raster: a
// 2000x2000 overlay at 30 degrees written into the photo (one new pixel state), beside
// `vips similarity --angle 30` of that overlay (needs libvips-tools; skipped when `vips` is not on
// the PATH; its time includes starting the program and reading and writing its own uncompressed
// format).
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "vips_yardstick.h"

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/mask_manager.h"
#include "engine/surface.h"
#include "engine/tavrix_ozm.h"
#include "engine/transform.h"
#include "platform/os/program_folder.h"
#include "surface/surface_data.h"
#include "surface/surface_undo_redo.h"

namespace {

using tvx::bench::kH;
using tvx::bench::kW;

constexpr int kViewW = 1920, kViewH = 1080;
constexpr int kOverlaySide = 2000;

// An engine on a private program folder holding the 6000x4000 photo.
struct BenchEngine {
  std::string folder;
  std::unique_ptr<CTavrixOzm> engine;
  explicit BenchEngine(int workers = 0) {
    char templ[] = "/tmp/tvx-bench-view-XXXXXX";
    if (mkdtemp(templ)) folder = templ;
    std::filesystem::create_directories(folder + "/cfg");
    tvx::os::SetProgramFolder(folder + "/");
    engine = std::make_unique<CTavrixOzm>(s_TavrixFont{"Sans", 12, 0});
    engine->GetOptions()->workerThreads = workers;  // 0: one per processor, as the program runs
    engine->ApplyEngineOptions();
    const CSurfaceData& photo = *tvx::bench::Photo();
    std::vector<uint8_t> block(size_t(kW) * kH * 4);
    for (int y = 0; y < kH; ++y) std::memcpy(&block[size_t(y) * kW * 4], photo.GetRowPtr(y), size_t(kW) * 4);
    s_PixelBlock b{block.data(), kW, kH};
    engine->NewProjectFromFile(nullptr, &b);
  }
  ~BenchEngine() {
    engine.reset();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  }
};

const s_ViewRect kView = s_ViewRect::FromSize(0, 0, kViewW, kViewH);
const s_ViewRect kVisible = s_ViewRect::FromSize(0, 0, kW, kW * kViewH / kViewW);

void BM_ViewMemcpy(benchmark::State& state) {
  const size_t bytes = size_t(kViewW) * kViewH * 4;
  std::vector<uint8_t> a(bytes, 1), b(bytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::ClobberMemory();
  }
  tvx::bench::SetRate(state, double(kViewW) * kViewH);
}

// Rebuilds the view (ZoomPrj then the compose); with mask_paper 1 the mask overlay and the paper too;
// workers 1 on the calling thread alone, 0 one worker per processor; written 1 marks the photo written
// before each rebuild (as after an edit: the photo is sampled again), 0 leaves it (the scaled image is
// reused, as for a zoom command that changes nothing or an overlay handle dragged).
void BM_ViewRebuild(benchmark::State& state) {
  BenchEngine b(static_cast<int>(state.range(1)));
  CTavrixOzm& e = *b.engine;
  const bool overlays = state.range(0) == 1;
  const bool written = state.range(2) == 1;
  std::unique_ptr<CSurfaceData> texture;
  if (overlays) {
    e.GetMaskManager()->NewMask(nullptr, nullptr);
    e.GetMaskManager()->SetEnabled(1);
    e.GetMaskManager()->SetOverlay(1);
    texture = tvx::bench::SmoothPhoto(512, 512);
  }
  CSurfaceData* bitmap = nullptr;
  for (auto _ : state) {
    if (written) e.MarkImageWritten();
    e.ZoomProject(0, double(kViewW) / kW);
    e.RenderProjectView(bitmap, kView, kVisible, kView, 0, 1);
    if (overlays) e.DrawPaper(*texture, kViewW, kViewH, *e.GetComposedView(), 60, 1.0f);
    benchmark::ClobberMemory();
  }
  delete bitmap;
  tvx::bench::SetRate(state, double(kViewW) * kViewH);
}

// Writes the overlay into the photo; the new state is undone outside the timing.
void BM_TransformRaster(benchmark::State& state) {
  BenchEngine b;
  CTavrix_Transform& t = *b.engine->GetTransform();
  t.SetImage(tvx::bench::SmoothPhoto(kOverlaySide, kOverlaySide).release());
  t.scaleX = t.scaleY = 1.0;
  t.positionX = 1500;
  t.positionY = 800;
  t.GetPoints();
  double angle = 0;
  DragOverlayHandle(&t, 2500 + 1000, 1800 - 1732, &angle, 9, 0, 0);  // 30 degrees right of up
  DragOverlayHandle(&t, 0, 0, &angle, -1, 0, 0);
  CSurfaceUndoRedo* history = b.engine->GetProject().imageLayer->imageSurface->GetHistory();
  for (auto _ : state) {
    t.Repeat();
    if (!t.Rasterise()) {
      state.SkipWithError("the overlay was not written");
      break;
    }
    state.PauseTiming();
    history->Undo();
    state.ResumeTiming();
  }
  state.counters["angle"] = angle;
  tvx::bench::SetRate(state, double(kOverlaySide) * kOverlaySide);
}

void BM_VipsSimilarity(benchmark::State& state) {
  if (!tvx::bench::FindOnPath("vips")) {
    state.SkipWithError("vips not found: install libvips-tools for the yardstick");
    return;
  }
  static tvx::bench::VipsImage input(*tvx::bench::SmoothPhoto(kOverlaySide, kOverlaySide));
  if (input.image.empty()) {
    state.SkipWithError("could not prepare the vips input image");
    return;
  }
  const std::string out = input.folder + "/out.v";
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = tvx::bench::RunProgram({"vips", "similarity", input.image, out, "--angle", "30"});
    const auto t1 = std::chrono::steady_clock::now();
    if (!ok) {
      state.SkipWithError("vips similarity failed");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  std::filesystem::remove(out);
  tvx::bench::SetRate(state, double(kOverlaySide) * kOverlaySide);
}

}  // namespace

BENCHMARK(BM_ViewMemcpy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ViewRebuild)
    ->ArgNames({"mask_paper", "workers", "written"})
    ->Args({0, 1, 1})
    ->Args({0, 1, 0})
    ->Args({0, 0, 1})
    ->Args({0, 0, 0})
    ->Args({1, 1, 1})
    ->Args({1, 1, 0})
    ->Args({1, 0, 1})
    ->Args({1, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_TransformRaster)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VipsSimilarity)->Unit(benchmark::kMillisecond)->UseManualTime();

