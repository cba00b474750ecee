// The right frame's filter panels on the real window offscreen, a 6000x4000 photo at fit on a
// 1920x1080 canvas: a slider change of the options panel to the repainted view (the preview runs
// on the view-sized copy) for the point filters of the retouch and colour panels, and one drag step
// of the curve editor. The yardstick beside each is the same filter alone on a view-sized buffer,
// so the difference is what the panel, the preview command and the repaint add. Target: one
// display frame (16 ms).
#include <QCoreApplication>
#include <QImage>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/canvas_view.h"
#include "app/curve_editor.h"
#include "app/frames.h"
#include "app/main_window.h"
#include "bench_qt.h"
#include "bench_window.h"
#include "bench_support.h"
#include "controls/my_group_box.h"
#include "controls/my_scroll_bar.h"
#include "controls/my_static_text.h"
#include "controls/my_track_bar_mac.h"
#include "engine/tavrix_ozm.h"
#include "panels/brush_panels.h"
#include "filters/filtri.h"
#include "formats/format_codes.h"
#include "formats/jpg.h"
#include "formats/pcx.h"
#include "formats/png.h"
#include "platform/os/program_folder.h"
#include "surface/global_param.h"
#include "surface/surface_brush_stroke.h"
#include "surface/surface_histogram.h"
#include "surface/surface_transform2d.h"

namespace tvx::bench {
namespace {

// The shown window with a 1920 x 1080 canvas and the photo open at fit.
std::unique_ptr<TfrmMain> OpenWindow() {
  App();
  auto window = std::make_unique<TfrmMain>();
  window->show();
  window->timerTimer->stop();
  SetFullHdCanvas(*window);
  window->OpenImageFile(PhotoJpeg(), 0);
  window->mnuZoomFitClick();
  return window;
}

// Point filters of the retouch and colour panels with a first slider: gamma, brightness and
// contrast, hue and saturation, RGB, colour boost, temperature, grey levels.
constexpr int kPointFilters[] = {27, 28, 30, 25, 26, 61, 46};

void BM_SliderToRepaintedView(benchmark::State& state) {
  const auto filterId = static_cast<int32_t>(state.range(0));
  auto window = OpenWindow();
  TframeMainRight* frame = window->frameMainRight;
  frame->ShowFilterPanel(filterId, filterId == 46 ? 3 : 0, "bench");
  TMyTrackBarMac* slider = frame->tbOpzione[0];
  if (!slider->isVisibleTo(frame->gbFiltriOptions)) {
    state.SkipWithError("the filter shows no first slider");
    return;
  }
  const double low = slider->Min() + (slider->Max() - slider->Min()) / 4.0;
  const double high = slider->Min() + 3 * (slider->Max() - slider->Min()) / 4.0;
  bool up = true;
  for (auto _ : state) {
    slider->SetPosition(up ? high : low);
    up = !up;
    slider->OnChange(slider);
    benchmark::DoNotOptimize(window->imgMain->grab());
  }
  SetRate(state, double(window->ViewWidth()) * window->ViewHeight());
}

// The yardstick: the filter alone with its default values on a buffer of the view's size at fit.
void BM_FilterOnViewSizedCopy(benchmark::State& state) {
  const auto filterId = static_cast<FilterId>(state.range(0));
  const int w = 1620, h = 1080;  // 6000x4000 at fit in 1920x1080
  std::unique_ptr<CSurfaceData> source = SmoothPhoto(w, h);
  CSurfaceData output(w, h, 4, CMemManager::ModeRam);
  CFiltri registry;
  s_FiltriValues values = registry.SelectFilter32(filterId)->Values;
  for (auto _ : state) {
    CSurfaceData* s = source.get();
    CSurfaceData* d = &output;
    registry.Apply(filterId, &s, &d, &values, 0);
    benchmark::ClobberMemory();
  }
  SetRate(state, double(w) * h);
}

void PointFilterArgs(benchmark::internal::Benchmark* b) {
  for (int id : kPointFilters) b->Arg(id);
}
BENCHMARK(BM_SliderToRepaintedView)->Apply(PointFilterArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FilterOnViewSizedCopy)->Apply(PointFilterArgs)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CurveDragStep(benchmark::State& state) {
  auto window = OpenWindow();
  TframeMainRight* frame = window->frameMainRight;
  window->toolbutCategorieClick(window->WorkspaceButton(wsColor));
  frame->ShowFilterPanel(52, 3, "bench");
  frame->imgBezierMouseDown(frame->imgBezier, mbLeft, {}, 128, 127);
  int y = 100;
  for (auto _ : state) {
    y = y == 100 ? 150 : 100;
    frame->imgBezierMouseMove(frame->imgBezier, {}, 128, y);
    benchmark::DoNotOptimize(window->imgMain->grab());
  }
  frame->imgBezierMouseUp(frame->imgBezier, mbLeft, {}, 128, y);
  SetRate(state, double(window->ViewWidth()) * window->ViewHeight());
}
BENCHMARK(BM_CurveDragStep)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- Retouch, frame and paper panels --------------------------------------------------------------
// A cut-out slider step previewed over white and a photo-brush size step at 1024, each to the
// repainted view, against a plain refresh of the view; a frame click against the frame's PNG
// decode plus the refresh; a paper click against the paper's PCX decode plus the refresh; both
// catalogues against the JPEG decodes of their pictures. The frames and papers are the generated
// ones beside the program (bin/resource). Targets: slider steps within 16 ms and 2x the refresh, a
// frame click within 1.5x decode plus refresh, catalogues within 1.25x their decodes.

// The generated resource tree, or empty when the program folder has none.
std::string BuiltProgramFolder() {
  App();  // the program's folder is known once the application exists
  const std::string folder = QCoreApplication::applicationDirPath().toStdString() + "/../bin/";
  return std::filesystem::exists(folder + "resource/frames/preview/000.jpg") ? folder : std::string();
}

// The window opened on the program folder that holds the generated frames and papers.
std::unique_ptr<TfrmMain> OpenWindowWithResources(benchmark::State& state) {
  App();
  const std::string folder = BuiltProgramFolder();
  if (folder.empty()) {
    state.SkipWithError("no generated resource tree beside the program (build the program first)");
    return nullptr;
  }
  tvx::os::SetProgramFolder(folder);
  auto window = OpenWindow();
  window->LoadFrameCatalogue();
  window->LoadPaperCatalogue();
  return window;
}

void BM_PlainViewRefresh(benchmark::State& state) {
  auto window = OpenWindow();
  for (auto _ : state) {
    window->RefreshView(1, 0, 0);
    benchmark::DoNotOptimize(window->imgMain->grab());
  }
  SetRate(state, double(window->ViewWidth()) * window->ViewHeight());
}
BENCHMARK(BM_PlainViewRefresh)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CutoutSliderStepOverWhite(benchmark::State& state) {
  auto window = OpenWindow();
  window->toolbutCategorieClick(window->WorkspaceButton(wsCutout));
  TMyTrackBarMac* slider = window->frameMainRight->tbScontornoSimple;
  bool up = true;
  for (auto _ : state) {
    slider->SetPosition(up ? 80 : 40);
    up = !up;
    slider->OnChange(slider);
    benchmark::DoNotOptimize(window->imgMain->grab());
  }
  SetRate(state, double(window->ViewWidth()) * window->ViewHeight());
}
BENCHMARK(BM_CutoutSliderStepOverWhite)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the cut-out step must do beyond a refresh, on buffers of the view's size (1620 x 1080): the
// filter over the view copy into the preview (a trimap with clear, undecided and kept thirds), the
// preview's histogram, and the preview copied and composed over white into the view; on one worker
// (arg 1) and on eight (arg 8). Beside it the plainest pass over the view, one copy on one thread.
void BM_CutoutStepPasses(benchmark::State& state) {
  const int w = 1620, h = 1080;
  const int workers = static_cast<int>(state.range(0));
  const uint8_t saved = GlobalParam.WorkerThreadCount;
  GlobalParam.WorkerThreadCount = static_cast<uint8_t>(workers);
  std::unique_ptr<CSurfaceData> source = SmoothPhoto(w, h);
  CSurfaceData trimap(w, h, 1, CMemManager::ModeRam), preview(w, h, 4, CMemManager::ModeRam),
      view(w, h, 4, CMemManager::ModeRam);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) *trimap.GetPixelPtr8(x, y) = x < w / 3 ? 0 : x < 2 * w / 3 ? 128 : 255;
  CFiltri registry;
  s_FiltriValues values = registry.SelectFilter32(950)->Values;
  values.Value[0] = 80;
  values.Mask = &trimap;
  CSurfaceHistogram histogram;
  for (auto _ : state) {
    CSurfaceData* s = source.get();
    CSurfaceData* d = &preview;
    registry.Apply(950, &s, &d, &values, 0);
    benchmark::DoNotOptimize(histogram.Compute(d, workers));
    CTavrixOzm::ComposeOverColour(view, 0xFFFFFF, workers, &preview);
    benchmark::ClobberMemory();
  }
  GlobalParam.WorkerThreadCount = saved;
  SetRate(state, double(w) * h);
}
BENCHMARK(BM_CutoutStepPasses)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ViewSizedCopy(benchmark::State& state) {
  const int w = 1620, h = 1080;
  CSurfaceData from(w, h, 4, CMemManager::ModeRam), to(w, h, 4, CMemManager::ModeRam);
  from.Fill(1, 2, 3, 4);
  to.Fill(5, 6, 7, 8);
  for (auto _ : state) {
    for (int y = 0; y < h; ++y) std::memcpy(to.GetRowPtr(y), from.GetRowPtr(y), size_t(w) * 4);
    benchmark::ClobberMemory();
  }
  SetRate(state, double(w) * h);
}
BENCHMARK(BM_ViewSizedCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BrushSizeStepAt1024(benchmark::State& state) {
  auto window = OpenWindow();
  TframeMainRight* frame = window->frameMainRight;
  window->toolbutCategorieClick(window->WorkspaceButton(wsRetouch));
  frame->shapeBrushPhotoMouseDown(frame->shapeBrushPhoto[0]);
  TMyTrackBarMac* slider = frame->tbBrushPhoto_Dim;
  bool up = true;
  for (auto _ : state) {
    slider->SetPosition(up ? 1024 : 1023);
    up = !up;
    slider->OnChange(slider);
    benchmark::DoNotOptimize(window->imgMain->grab());
  }
  SetRate(state, double(window->ViewWidth()) * window->ViewHeight());
}
BENCHMARK(BM_BrushSizeStepAt1024)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the brush size step must do beyond a refresh: the photo brush's 2048 x 2048 tip built again
// (sizes 1024 and 1023 in turn) on one worker (arg 1) and on the engine's eight (arg 8).
void BM_PhotoBrushTipAt1024(benchmark::State& state) {
  const uint8_t saved = GlobalParam.WorkerThreadCount;
  GlobalParam.WorkerThreadCount = static_cast<uint8_t>(state.range(0));
  CSurfaceBrushPhotoClass brush;
  bool up = true;
  for (auto _ : state) {
    brush.SetTip(0, up ? 1024 : 1023, 255, 50);
    up = !up;
    benchmark::ClobberMemory();
  }
  GlobalParam.WorkerThreadCount = saved;
}
BENCHMARK(BM_PhotoBrushTipAt1024)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameClick(benchmark::State& state) {
  auto window = OpenWindowWithResources(state);
  if (!window) return;
  TframeMainRight* frame = window->frameMainRight;
  window->toolbutCategorieClick(window->WorkspaceButton(wsRetouch));
  frame->stFrameCat_Click(frame->stFrameCat[0]);
  int button = 0;
  for (auto _ : state) {
    frame->toolbutFrame_Click(frame->toolbutFrame[static_cast<size_t>(button)]);
    button ^= 1;
    benchmark::DoNotOptimize(window->imgMain->grab());
  }
  tvx::os::SetProgramFolder("");
}
BENCHMARK(BM_FrameClick)->Unit(benchmark::kMillisecond)->UseRealTime();

// Yardstick of the frame click: one of its two frames decoded.
void BM_FramePngDecode(benchmark::State& state) {
  const std::string folder = BuiltProgramFolder();
  if (folder.empty()) {
    state.SkipWithError("no generated resource tree beside the program");
    return;
  }
  const std::string path = folder + "resource/frames/amore/001.pnx";
  for (auto _ : state) {
    CSurfaceData* frame = nullptr;
    if (CFormat_PNG().Load(frame, path.c_str()) != FMT_OK) state.SkipWithError("unreadable frame");
    delete frame;
  }
}
BENCHMARK(BM_FramePngDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the frame click must do beyond the decode and a plain refresh: the frame (640 x 480, a clear
// centre) drawn as a quad over the whole view (1620 x 1080) on eight workers.
void BM_FrameQuadOverView(benchmark::State& state) {
  const std::string folder = BuiltProgramFolder();
  if (folder.empty()) {
    state.SkipWithError("no generated resource tree beside the program");
    return;
  }
  CSurfaceData* frame = nullptr;
  if (CFormat_PNG().Load(frame, (folder + "resource/frames/amore/001.pnx").c_str()) != FMT_OK) {
    state.SkipWithError("unreadable frame");
    return;
  }
  const int w = 1620, h = 1080;
  std::unique_ptr<CSurfaceData> view = SmoothPhoto(w, h);
  CSurfaceData* target = view.get();
  const s_Point corners[4] = {{0, 0}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1}};
  CSurfaceTransform2D renderer;
  renderer.SetWorkers(8);
  for (auto _ : state) {
    renderer.RenderQuad(&frame, corners, nullptr, 0, 0, 0, 100, &target, 1.0);
    benchmark::ClobberMemory();
  }
  delete frame;
  SetRate(state, double(w) * h);
}
BENCHMARK(BM_FrameQuadOverView)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PaperClick(benchmark::State& state) {
  auto window = OpenWindowWithResources(state);
  if (!window) return;
  TframeMainRight* frame = window->frameMainRight;
  window->toolbutCategorieClick(window->WorkspaceButton(wsArt));
  frame->stPaper_Click(frame->stPaper[1]);
  int button = 0;
  for (auto _ : state) {
    frame->toolbutPaper_Click(frame->toolbutPaper[static_cast<size_t>(button)]);
    button ^= 1;
    benchmark::DoNotOptimize(window->imgMain->grab());
  }
  tvx::os::SetProgramFolder("");
}
BENCHMARK(BM_PaperClick)->Unit(benchmark::kMillisecond)->UseRealTime();

// Yardstick of the paper click: one of its papers decoded.
void BM_PaperPcxDecode(benchmark::State& state) {
  const std::string folder = BuiltProgramFolder();
  if (folder.empty()) {
    state.SkipWithError("no generated resource tree beside the program");
    return;
  }
  const std::string path = folder + "resource/papers/001.xtp";
  for (auto _ : state) {
    CSurfaceData* paper = nullptr;
    if (CFormat_PCX().Load(paper, path.c_str()) != FMT_OK) state.SkipWithError("unreadable paper");
    delete paper;
  }
}
BENCHMARK(BM_PaperPcxDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both catalogues built again (arg 0 frames, 1 papers), against their pictures' JPEG decodes.
void BM_Catalogue(benchmark::State& state) {
  auto window = OpenWindowWithResources(state);
  if (!window) return;
  for (auto _ : state) {
    if (state.range(0) == 0) window->LoadFrameCatalogue();
    else window->LoadPaperCatalogue();
  }
  tvx::os::SetProgramFolder("");
}
BENCHMARK(BM_Catalogue)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CatalogueJpegDecodes(benchmark::State& state) {
  const std::string folder = BuiltProgramFolder();
  if (folder.empty()) {
    state.SkipWithError("no generated resource tree beside the program");
    return;
  }
  const bool frames = state.range(0) == 0;
  for (auto _ : state) {
    for (int n = frames ? 0 : 1; n <= (frames ? 33 : 35); ++n) {
      char name[64];
      std::snprintf(name, sizeof name, frames ? "resource/frames/preview/%03d.jpg" : "resource/papers/icone/%03d.jpg",
                    n);
      CSurfaceData* picture = nullptr;
      CFormat_JPG().Load(picture, (folder + name).c_str());
      delete picture;
    }
  }
}
BENCHMARK(BM_CatalogueJpegDecodes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tvx::bench
