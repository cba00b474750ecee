// The right frame's filter panels on the real window offscreen, a 6000x4000 photo at fit on a
// 1920x1080 canvas: a slider change of the options panel to the repainted view (the preview runs
// on the view-sized copy) for the point filters of the retouch and colour panels, and one drag step
// of the curve editor. The yardstick beside each is the same filter alone on a view-sized buffer,
// so the difference is what the panel, the preview command and the repaint add. Target: one
// display frame (16 ms).
#include <QImage>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/canvas_view.h"
#include "app/curve_editor.h"
#include "app/frames.h"
#include "app/main_window.h"
#include "bench_qt.h"
#include "bench_support.h"
#include "controls/my_group_box.h"
#include "controls/my_scroll_bar.h"
#include "controls/my_track_bar_mac.h"
#include "filters/filtri.h"
#include "formats/format_codes.h"
#include "formats/jpg.h"

namespace tvx::bench {
namespace {

// The shown window with a 1920 x 1080 canvas and the photo open at fit.
std::unique_ptr<TfrmMain> OpenWindow() {
  App();
  auto window = std::make_unique<TfrmMain>();
  window->show();
  window->timerTimer->stop();
  const int thicknessH = window->scrollbarMainH->sizeHint().height();
  const int thicknessV = window->scrollbarMainV->sizeHint().width();
  window->scrollboxMain->resize(1920 + thicknessV, 1080 + thicknessH);
  window->scrollboxMainResize();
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

}  // namespace
}  // namespace tvx::bench
