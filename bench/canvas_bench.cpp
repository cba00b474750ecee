// The canvas tools offscreen on a 6000x4000 photo in a 1920x1080 canvas, at fit and at 100 %: one
// routed stroke move of the colour brush (50 and 400 pixels) and of the filter brush to the
// repainted view, and one handle drag step of a 2000x2000 fusion layer, beside a plain RefreshView
// of the same view and a memcpy of the view's bytes.
#include <QApplication>
#include <QImage>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/canvas_view.h"
#include "app/handle_manager.h"
#include "app/main_window.h"
#include "bench_qt.h"
#include "bench_window.h"
#include "bench_support.h"
#include "controls/my_scroll_bar.h"
#include "engine/brush_settings.h"
#include "engine/tavrix_ozm.h"

namespace tvx::bench {
namespace {

// A window with a 1920 x 1080 canvas showing a 6000 x 4000 image at fit (0) or 100 % (1).
std::unique_ptr<TfrmMain> MakeWindow(int hundred) {
  App();
  auto window = std::make_unique<TfrmMain>();
  SetFullHdCanvas(*window);
  int32_t w = kW, h = kH;
  window->ExecuteCommand(3, &w, &h);
  if (hundred) {
    window->mnuZoom100Click();
  } else {
    window->mnuZoomFitClick();
  }
  return window;
}

// The filter brush needs its filtered source: made once by command 16 with a filter of the program.
void PrepareFilterBrush(TfrmMain& window) {
  int16_t filter = 19;  // the negative: cheap, so the step measures the brush
  window.ExecuteCommand(16, &filter);
}

// One stroke move per iteration, back and forth along a row, then the canvas painted.
void BM_StrokeStep(benchmark::State& state) {
  const int hundred = static_cast<int>(state.range(0));
  const int size = static_cast<int>(state.range(1));
  const TToolMode mode = state.range(2) ? 130 : 111;
  auto window = MakeWindow(hundred);
  s_BrushSettings settings;
  settings.kind = 1;
  settings.size = size;
  settings.slot = 0;
  gEngine->SetBrush(&settings, nullptr);
  if (mode == 130) PrepareFilterBrush(*window);
  window->SetToolMode(mode, 0);
  window->imgMainOldMouseDown(window->imgMain, mbLeft, ssLeft, 400, 500);
  int x = 400, step = 7;
  for (auto _ : state) {
    x += step;
    if (x > 1500 || x < 400) step = -step;
    window->imgMainOldMouseMove(window->imgMain, ssLeft, x, 500);
    window->imgMain->repaint();
  }
  window->imgMainOldMouseUp(window->imgMain, mbLeft, TShiftState(), x, 500);
}
BENCHMARK(BM_StrokeStep)
    ->ArgNames({"hundred", "size", "filter"})
    ->Args({0, 50, 0})
    ->Args({1, 50, 0})
    ->Args({0, 400, 0})
    ->Args({1, 400, 0})
    ->Args({0, 50, 1})
    ->Args({1, 50, 1})
    ->Unit(benchmark::kMillisecond);

// One drag step of the centre handle of a 2000 x 2000 fusion layer.
void BM_HandleDragStep(benchmark::State& state) {
  static const std::string layer = [] {
    const std::string file = (std::filesystem::temp_directory_path() / "tvx_bench_canvas_layer.png").string();
    QImage image(2000, 2000, QImage::Format_ARGB32);
    image.fill(0xFF3060A0);
    if (!image.save(QString::fromStdString(file), "PNG")) std::abort();
    return file;
  }();
  auto window = MakeWindow(static_cast<int>(state.range(0)));
  window->ExecuteCommand(125, const_cast<char*>(layer.c_str()));
  int32_t on = 1;
  window->ExecuteCommand(135, &on);
  window->SetToolMode(704, 0);
  window->RefreshView(1, 0, 0);
  const s_GestHandles* centre = gHandleManager->Handles()[8].get();
  const int cx = (centre->left + centre->right) / 2, cy = (centre->top + centre->bottom) / 2;
  window->imgMainOldMouseDown(window->imgMain, mbLeft, ssLeft, cx, cy);
  if (!gHandleManager->grabbed) state.SkipWithError("no handle under the pointer");
  int dx = 0, step = 5;
  for (auto _ : state) {
    dx += step;
    if (dx > 300 || dx < 0) step = -step;
    window->imgMainOldMouseMove(window->imgMain, ssLeft, cx + dx, cy);
    window->imgMain->repaint();
  }
  window->imgMainOldMouseUp(window->imgMain, mbLeft, TShiftState(), cx + dx, cy);
}
BENCHMARK(BM_HandleDragStep)->ArgName("hundred")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Yardstick: a plain refresh of the same view, painted.
void BM_RefreshView(benchmark::State& state) {
  auto window = MakeWindow(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    window->RefreshView(0, 0, 0);
    window->imgMain->repaint();
  }
}
BENCHMARK(BM_RefreshView)->ArgName("hundred")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Yardstick: a memcpy of the view's bytes.
void BM_ViewMemcpy(benchmark::State& state) {
  const size_t bytes = size_t(1920) * 1080 * 4;
  std::vector<uint8_t> a(bytes, 1), b(bytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::DoNotOptimize(b.data());
  }
}
BENCHMARK(BM_ViewMemcpy)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tvx::bench
