// The costly paints of the colour controls, each to be read against one 60 Hz frame (16.7 ms):
// one drag step of the colour-cube picker at its largest size (the cube is rendered again on every
// move) and one paint of the colour picker with edit boxes at the program's size (the field is
// computed again on every paint).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <memory>

#include "bench_qt.h"
#include "controls/my_color_box.h"
#include "controls/my_color_box_edited.h"

namespace {

using tvx::bench::App;

void BM_ColorBoxDragStep560(benchmark::State& state) {
  App();
  TForm form;
  form.resize(700, 700);
  auto* box = new TMyColorBox(&form);
  box->resize(560, 560);
  form.show();
  QApplication::processEvents();
  int red = 0;
  for (auto _ : state) {
    box->SetCProperty(21, (red++ & 0xFF) | 0x4000);  // what a step of the red bar marker does
    box->Repaint();
  }
  state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ColorBoxDragStep560)->Unit(benchmark::kMillisecond);

void BM_ColorBoxEditedPaint305x161(benchmark::State& state) {
  App();
  TForm form;
  form.resize(400, 300);
  auto* picker = new TMyColorBoxEdited(&form);
  picker->setGeometry(8, 32, 305, 161);
  form.show();
  QApplication::processEvents();
  for (auto _ : state) picker->Repaint();
  state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ColorBoxEditedPaint305x161)->Unit(benchmark::kMillisecond);

}  // namespace
