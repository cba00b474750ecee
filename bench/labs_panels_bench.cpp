// The lab panels offscreen on a 6000x4000 photo fitted into a 1920x1080 canvas: a Filter Lab slider
// change (three-step chain) to the repainted view beside command 210 alone, and a helper-lab slider
// change (five spots) to the repainted view beside command 93 alone.
#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/canvas_view.h"
#include "app/frames.h"
#include "app/main_window.h"
#include "bench_qt.h"
#include "bench_window.h"
#include "bench_support.h"
#include "controls/my_scroll_bar.h"
#include "controls/my_track_bar_mac.h"
#include "engine/tavrix_ozm.h"
#include "formats/format_codes.h"
#include "formats/jpg.h"
#include "language/text_ids.h"
#include "panels/helper_lab_panel.h"

namespace tvx::bench {
namespace {

// The shown window with the photo fitted into a 1920 x 1080 canvas, in `workspace`.
std::unique_ptr<TfrmMain> MakeWindow(TWorkspace workspace) {
  App();
  auto window = std::make_unique<TfrmMain>();
  window->show();
  window->timerTimer->stop();
  SetFullHdCanvas(*window);
  window->OpenImageFile(PhotoJpeg(), 0);
  window->WorkspaceButton(workspace)->setChecked(true);
  window->mnuZoomFitClick();
  return window;
}

// Brightness and contrast, a mask, a composite; the first step's options shown.
std::unique_ptr<TfrmMain> FilterLabWindow() {
  auto window = MakeWindow(wsFilterLab);
  for (uint8_t kind : {1, 2, 4}) window->ExecuteCommand(212, &kind);
  window->RebuildFilterLabSlots();
  auto* filters = static_cast<QComboBox*>(window->FilterLabControls[kFilterLabStepControlPlace]);
  filters->setCurrentIndex(window->FindLabFilterPosition(28));
  window->cbFilterLab_OzmChange(filters);
  window->ExecuteCommand(207);
  window->butFilterLab_OptionClick(window->FilterLabControls[kFilterLabStepControlPlace + 10]);
  return window;
}

void BM_FilterLabPreviewCommand(benchmark::State& state) {
  auto window = FilterLabWindow();
  for (auto _ : state) window->ExecuteCommand(210);
  SetRate(state, 1920.0 * 1080);
}
BENCHMARK(BM_FilterLabPreviewCommand)->Unit(benchmark::kMillisecond);

// How a step ends on screen. `Screen`: the paint the screen gets, forced at once: `repaint()` paints
// every pending dirty region of the window (the canvas after the present, the moved slider) into the
// window's backing store and flushes it, which is what the event loop does after the handler returns.
// `Grab`: the earlier stand-in, `QWidget::grab`, which also walks the widget tree for pending move and
// resize events, paints the canvas into a new 8 MB pixmap and leaves the screen paint pending (it runs
// when the next command pumps messages).
enum class Finish { Screen, Grab };

void FinishStep(TfrmMain& window, Finish finish) {
  if (finish == Finish::Screen) window.imgMain->repaint();
  else benchmark::DoNotOptimize(window.imgMain->grab());
}

void BM_FilterLabSliderToView(benchmark::State& state, Finish finish) {
  auto window = FilterLabWindow();
  TMyTrackBarMac* slider = window->frameMainRight->tbFilterLabOption[0];
  int value = 10;
  for (auto _ : state) {
    slider->SetPosition(value);
    value = -value;
    window->frameMainRight->tbFilterLabOption_Change(slider);
    FinishStep(*window, finish);
  }
  SetRate(state, 1920.0 * 1080);
}
BENCHMARK_CAPTURE(BM_FilterLabSliderToView, Screen, Finish::Screen)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterLabSliderToView, Grab, Finish::Grab)->Unit(benchmark::kMillisecond);

// The repaint alone that follows every change: the view from the lab preview surface, then the paint.
void BM_FilterLabRepaintOnly(benchmark::State& state, Finish finish) {
  auto window = FilterLabWindow();
  window->ExecuteCommand(210);
  for (auto _ : state) {
    window->RefreshView(0, 1, 0);
    FinishStep(*window, finish);
  }
  SetRate(state, 1920.0 * 1080);
}
BENCHMARK_CAPTURE(BM_FilterLabRepaintOnly, Screen, Finish::Screen)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterLabRepaintOnly, Grab, Finish::Grab)->Unit(benchmark::kMillisecond);

// The least a slider step's view can cost the window: the lab's preview pixels (view size, after
// command 210) written once, opaque, into the canvas picture where the view sits, and the screen's
// paint of that picture. The real step adds the composed view, the view bitmap (which command 13
// presents again) and the present between the two.
class ViewFloor {
 public:
  explicit ViewFloor(TfrmMain& window) : window_(window) {
    window.RefreshView(0, 1, 0);
    window.imgMain->repaint();
    window.imgMain->OnPaint = nullptr;  // paint the picture as it is, without asking the engine
  }

  void Step() {
    const CSurfaceData* preview = gEngine->GetProject().imageLayer->viewSource;
    QImage& picture = window_.imgMain->Surface();
    const int32_t w = std::min(preview->GetWidth(), picture.width());
    const int32_t h = std::min(preview->GetHeight(), picture.height());
    const int32_t ox = (picture.width() - w) / 2, oy = (picture.height() - h) / 2;
    for (int32_t y = 0; y < h; ++y) {
      const uint8_t* from = preview->GetRowPtr(y);
      auto* to = reinterpret_cast<uint32_t*>(picture.scanLine(y + oy)) + ox;
      for (int32_t x = 0; x < w; ++x) {
        uint32_t pixel;
        std::memcpy(&pixel, from + static_cast<ptrdiff_t>(x) * 4, 4);
        to[x] = pixel | 0xFF000000u;
      }
    }
    window_.imgMain->repaint();
  }

 private:
  TfrmMain& window_;
};

void BM_FilterLabViewFloor(benchmark::State& state) {
  auto window = FilterLabWindow();
  window->ExecuteCommand(210);
  ViewFloor floor(*window);
  for (auto _ : state) floor.Step();
  SetRate(state, 1920.0 * 1080);
}
BENCHMARK(BM_FilterLabViewFloor)->Unit(benchmark::kMillisecond);

// The moved slider's own paint, which every step owes the screen wherever it runs (in the command's
// message pump or in the window's paint after the handler).
void BM_FilterLabSliderPaint(benchmark::State& state) {
  auto window = FilterLabWindow();
  TMyTrackBarMac* slider = window->frameMainRight->tbFilterLabOption[0];
  int value = 10;
  for (auto _ : state) {
    slider->SetPosition(value);
    value = -value;
    slider->repaint();
  }
}
BENCHMARK(BM_FilterLabSliderPaint)->Unit(benchmark::kMillisecond);

// Five spots of brightness and contrast spread over the photo; the first one's options shown.
std::unique_ptr<TfrmMain> HelperLabWindow() {
  auto window = MakeWindow(wsHelperLab);
  window->ExecuteCommand(77);
  for (int i = 0; i < 5; ++i) {
    int32_t point[2] = {600 + 1100 * i, 800 + 600 * i};
    FilterId filter = 28;
    int32_t caption = LANG_FILTERNAME_BRIGHTNESSCONTRAST;
    int32_t radius = 400;
    window->ExecuteCommand(79, point, &filter, &caption, const_cast<char*>(""));
    window->ExecuteCommand(84, &radius);
  }
  TframeMainRight* frame = window->frameMainRight;
  window->helperLabInterface->RebuildLayerTree(frame->tvHelperLabLayer);
  frame->tvHelperLabLayer->setCurrentItem(frame->tvHelperLabLayer->topLevelItem(0));
  frame->tvHelperLabLayerClick();
  return window;
}

void BM_HelperLabPreviewCommand(benchmark::State& state) {
  auto window = HelperLabWindow();
  s_ViewRect part = window->GetVisiblePart();
  double zoom = window->GetZoom();
  for (auto _ : state) window->ExecuteCommand(93, &part, &zoom);
  SetRate(state, 1920.0 * 1080);
}
BENCHMARK(BM_HelperLabPreviewCommand)->Unit(benchmark::kMillisecond);

void BM_HelperLabSliderToView(benchmark::State& state, Finish finish) {
  auto window = HelperLabWindow();
  TframeMainRight* frame = window->frameMainRight;
  TMyTrackBarMac* slider = frame->tbOpzione[0];
  int value = 10;
  for (auto _ : state) {
    slider->SetPosition(value);
    value = -value;
    frame->tbOpzioneChange(slider);
    FinishStep(*window, finish);
  }
  SetRate(state, 1920.0 * 1080);
}
BENCHMARK_CAPTURE(BM_HelperLabSliderToView, Screen, Finish::Screen)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HelperLabSliderToView, Grab, Finish::Grab)->Unit(benchmark::kMillisecond);

// Where a slider step's time goes beyond the command alone and the repaint alone. Repeated on their
// own, the command and the view each find their buffers still in the processor's caches; in a step each
// meets caches that the other has just filled with its own buffers. Each case times one half of a step
// with the other half run untimed before it, as the previous step leaves things: the command after the
// view (or after the floor's one pass and paint), the view (or the floor) after the command. A step is
// then about command-after-view + view-after-command + the moved slider's paint; the least any design
// can do is command-after-floor + floor-after-command + the slider's paint.
enum class Lab { Filter, Helper };
enum class Part { CommandAfterView, CommandAfterFloor, ViewAfterCommand, FloorAfterCommand };

void BM_StepPart(benchmark::State& state, Lab lab, Part part) {
  auto window = lab == Lab::Filter ? FilterLabWindow() : HelperLabWindow();
  s_ViewRect visible = window->GetVisiblePart();
  double zoom = window->GetZoom();
  const auto command = [&] {
    if (lab == Lab::Filter) window->ExecuteCommand(210);
    else window->ExecuteCommand(93, &visible, &zoom);
  };
  command();
  std::unique_ptr<ViewFloor> floor;
  if (part == Part::CommandAfterFloor || part == Part::FloorAfterCommand) floor = std::make_unique<ViewFloor>(*window);
  const auto view = [&] {
    if (floor) {
      floor->Step();
    } else {
      window->RefreshView(0, 1, 0);
      window->imgMain->repaint();
    }
  };
  const bool commandTimed = part == Part::CommandAfterView || part == Part::CommandAfterFloor;
  for (auto _ : state) {
    state.PauseTiming();
    if (commandTimed) view();
    else command();
    state.ResumeTiming();
    if (commandTimed) command();
    else view();
  }
  SetRate(state, 1920.0 * 1080);
}
BENCHMARK_CAPTURE(BM_StepPart, FilterLabCommandAfterView, Lab::Filter, Part::CommandAfterView)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StepPart, FilterLabCommandAfterFloor, Lab::Filter, Part::CommandAfterFloor)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StepPart, FilterLabViewAfterCommand, Lab::Filter, Part::ViewAfterCommand)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StepPart, FilterLabFloorAfterCommand, Lab::Filter, Part::FloorAfterCommand)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StepPart, HelperLabCommandAfterView, Lab::Helper, Part::CommandAfterView)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StepPart, HelperLabCommandAfterFloor, Lab::Helper, Part::CommandAfterFloor)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StepPart, HelperLabViewAfterCommand, Lab::Helper, Part::ViewAfterCommand)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StepPart, HelperLabFloorAfterCommand, Lab::Helper, Part::FloorAfterCommand)
    ->Unit(benchmark::kMillisecond);

// The repaint alone that follows every helper-lab change: the view with the spots' overlay, the paint.
void BM_HelperLabRepaintOnly(benchmark::State& state) {
  auto window = HelperLabWindow();
  s_ViewRect visible = window->GetVisiblePart();
  double zoom = window->GetZoom();
  window->ExecuteCommand(93, &visible, &zoom);
  for (auto _ : state) {
    window->RefreshView(0, 1, 0);
    window->imgMain->repaint();
  }
  SetRate(state, 1920.0 * 1080);
}
BENCHMARK(BM_HelperLabRepaintOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tvx::bench
