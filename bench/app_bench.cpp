// The main window offscreen: start to the first painted window, File > Open of a 6000x4000 JPEG to
// the painted view, one zoom step and one scroll step on a 1920x1080 canvas, beside the JPEG decode
// alone (the yardstick of the open).
#include <QApplication>
#include <QImage>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/canvas_view.h"
#include "app/main_window.h"
#include "bench_qt.h"
#include "bench_window.h"
#include "bench_support.h"
#include "controls/my_scroll_bar.h"
#include "formats/format_codes.h"
#include "formats/jpg.h"

namespace tvx::bench {
namespace {

// A window with a 1920 x 1080 canvas.
std::unique_ptr<TfrmMain> MakeWindow() {
  App();
  auto window = std::make_unique<TfrmMain>();
  SetFullHdCanvas(*window);
  return window;
}

void BM_DecodeJpeg(benchmark::State& state) {
  const std::string& path = PhotoJpeg();
  for (auto _ : state) {
    CSurfaceData* surface = nullptr;
    if (CFormat_JPG().Load(surface, path.c_str()) != FMT_OK) state.SkipWithError("decode failed");
    delete surface;
  }
  SetRate(state);
}
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond);

void BM_StartToFirstPaint(benchmark::State& state) {
  App();
  for (auto _ : state) {
    TfrmMain window;
    window.show();
    benchmark::DoNotOptimize(window.grab());
    window.timerTimer->stop();
  }
}
BENCHMARK(BM_StartToFirstPaint)->Unit(benchmark::kMillisecond);

void BM_OpenToPaintedView(benchmark::State& state) {
  const std::string& path = PhotoJpeg();
  auto window = MakeWindow();
  for (auto _ : state) {
    window->OpenImageFile(path, 0);
    benchmark::DoNotOptimize(window->imgMain->grab());
  }
  SetRate(state);
}
BENCHMARK(BM_OpenToPaintedView)->Unit(benchmark::kMillisecond);

void BM_ZoomStep(benchmark::State& state) {
  auto window = MakeWindow();
  window->OpenImageFile(PhotoJpeg(), 0);
  window->mnuZoom100Click();
  bool in = true;
  for (auto _ : state) {
    if (in) window->mnuZoomInClick(); else window->mnuZoomOutClick();
    in = !in;
    benchmark::DoNotOptimize(window->imgMain->grab());
  }
  SetRate(state, 1920.0 * 1080);
}
BENCHMARK(BM_ZoomStep)->Unit(benchmark::kMillisecond);

void BM_ScrollStep(benchmark::State& state) {
  auto window = MakeWindow();
  window->OpenImageFile(PhotoJpeg(), 0);
  window->mnuZoom100Click();
  int step = 100;
  for (auto _ : state) {
    window->scrollbarMainH->SetPosition(window->scrollbarMainH->Position() + step);
    step = -step;
    benchmark::DoNotOptimize(window->imgMain->grab());
  }
  SetRate(state, 1920.0 * 1080);
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tvx::bench
