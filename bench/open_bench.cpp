// Opening a 6000x4000 real photograph (the generated one, a 4:4:4 JPEG of quality 92) in the main
// window offscreen, to the painted view, beside the decode of the same file alone (its yardstick):
//   BM_DecodeReal          the decode alone, repeated in this process
//   BM_OpenRealRepeat      File > Open to the painted view, repeated in one window
//   BM_FirstOpenOfSession  a fresh process per iteration (this program with --child): the window is
//                          made and shown, then the first open of the session is timed, then a
//                          decode alone and a second open in the same process. Counters in ms and
//                          the ratios first / decode and repeat / decode (the goal: 1.25 at most).
#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/canvas_view.h"
#include "app/main_window.h"
#include "bench_qt.h"
#include "bench_support.h"
#include "bench_window.h"
#include "child_process.h"
#include "formats/format_codes.h"
#include "formats/jpg.h"

namespace tvx::bench {
namespace {

double Ms(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double DecodeMs(const std::string& path) {
  const auto t0 = std::chrono::steady_clock::now();
  CSurfaceData* surface = nullptr;
  if (CFormat_JPG().Load(surface, path.c_str()) != FMT_OK) return -1;
  const double ms = Ms(t0);
  delete surface;
  return ms;
}

double OpenMs(TfrmMain& window, const std::string& path) {
  const auto t0 = std::chrono::steady_clock::now();
  window.OpenImageFile(path, 0);
  benchmark::DoNotOptimize(window.imgMain->grab());
  return Ms(t0);
}

void BM_DecodeReal(benchmark::State& state) {
  const std::string& path = RealPhotoJpeg();
  for (auto _ : state)
    if (DecodeMs(path) < 0) state.SkipWithError("decode failed");
  SetRate(state);
}
BENCHMARK(BM_DecodeReal)->Unit(benchmark::kMillisecond);

void BM_OpenRealRepeat(benchmark::State& state) {
  const std::string& path = RealPhotoJpeg();
  App();
  auto window = std::make_unique<TfrmMain>();
  SetFullHdCanvas(*window);
  for (auto _ : state) OpenMs(*window, path);
  SetRate(state);
}
BENCHMARK(BM_OpenRealRepeat)->Unit(benchmark::kMillisecond);

// The child: prints "<first open> <decode> <second open>" in ms.
int RunChild(const std::string& path) {
  App();
  TfrmMain window;
  SetFullHdCanvas(window);
  window.show();
  benchmark::DoNotOptimize(window.grab());
  const double first = OpenMs(window, path);
  const double decode = DecodeMs(path);
  const double second = OpenMs(window, path);
  window.timerTimer->stop();
  std::printf("%.3f %.3f %.3f\n", first, decode, second);
  return 0;
}

void BM_FirstOpenOfSession(benchmark::State& state) {
  const std::string& path = RealPhotoJpeg();
  double first = 0, decode = 0, second = 0;
  for (auto _ : state) {
    std::string out;
    const bool ran = RunForOutput({"/proc/self/exe", "--child", path}, out);
    double f = 0, d = 0, s = 0;
    if (!ran || std::sscanf(out.c_str(), "%lf %lf %lf", &f, &d, &s) != 3) {
      state.SkipWithError("the child failed");
      return;
    }
    first += f, decode += d, second += s;
    state.SetIterationTime(f / 1e3);
  }
  const double n = double(state.iterations());
  state.counters["first_ms"] = first / n;
  state.counters["decode_ms"] = decode / n;
  state.counters["second_ms"] = second / n;
  state.counters["first/decode"] = first / decode;
  state.counters["second/decode"] = second / decode;
}
BENCHMARK(BM_FirstOpenOfSession)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
}  // namespace tvx::bench

int main(int argc, char** argv) {
  if (argc >= 3 && std::string_view(argv[1]) == "--child") return tvx::bench::RunChild(argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
