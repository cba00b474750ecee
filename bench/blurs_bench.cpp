// The blur and retouch filters on a 6000x4000 photo at their default values, on 1 and 8 workers,
// beside a memcpy of the same bytes, and the vips yardsticks measured in the same run: gaussblur at
// the Gaussian's sigma, convsep with 2r + 1 ones for the running box mean, conv with the 3x3 and
// 5x5 kernels. A vips time is that of the operation between .v files minus a `vips copy` of the same
// file (program start and file traffic). Needs libvips-tools; skipped when `vips` is not on the PATH.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "vips_yardstick.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "filters/filtri.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"

namespace {

using tvx::bench::kH;
using tvx::bench::kW;
using tvx::bench::SetRate;

// A smooth photo with fine detail, made once.
CSurfaceData* Photo(int bpp = 4) {
  auto make = [](int bytes) {
    auto s = std::make_unique<CSurfaceData>(kW, kH, bytes, CMemManager::ModeRam);
    for (int y = 0; y < kH; ++y) {
      uint8_t* row = s->GetRowPtr(y);
      for (int x = 0; x < kW; ++x) {
        const double u = x / double(kW), v = y / double(kH);
        uint8_t* p = row + size_t(x) * bytes;
        p[0] = uint8_t(127.5 + 127.5 * std::sin(9 * u + 4 * v));
        if (bytes == 4) {
          p[1] = uint8_t(127.5 + 127.5 * std::sin(5 * v - 3 * u * u));
          p[2] = uint8_t((x * 7 + y * 13) % 256 / 4 + 160 * u);
          p[3] = 255;
        }
      }
    }
    return s;
  };
  static std::unique_ptr<CSurfaceData> photo32 = make(4), photo8 = make(1);
  return bpp == 4 ? photo32.get() : photo8.get();
}

// args: FilterId, workers, radius (-1: the filter's default)
void BM_Filter(benchmark::State& state) {
  const auto id = static_cast<FilterId>(state.range(0));
  GlobalParam.WorkerThreadCount = static_cast<uint8_t>(state.range(1));
  const int bpp = state.range(3) ? 1 : 4;
  CSurfaceData* src = Photo(bpp);
  std::unique_ptr<CSurfaceData> dst(new CSurfaceData(kW, kH, bpp, CMemManager::ModeRam));
  dst->CopyPixels(*src);  // the pages exist before the clock runs
  CFiltri registry;
  s_FiltriValues values = bpp == 4 ? registry.GetFilter32(id)->option.Values : registry.GetFilter8(id)->option.Values;
  if (state.range(2) >= 0) values.Value[0] = static_cast<int>(state.range(2));
  CSurfaceData* s = src;
  CSurfaceData* d = dst.get();
  for (auto _ : state) {
    registry.Apply(id, &s, &d, &values, 0);
    benchmark::ClobberMemory();
  }
  GlobalParam.WorkerThreadCount = 1;
  SetRate(state);
}

void FilterArgs(benchmark::internal::Benchmark* b) {
  // Split filters and the Gaussian pair first, then the one-worker filters and the pipelines.
  for (int id : {614, 600, 607, 611, 603, 604, 605, 615, 616, 300, 301, 705, 601, 612, 613, 710, 750, 751, 706, 754,
                 752, 703, 730})
    for (int workers : {1, 8}) b->Args({id, workers, -1, 0});
  for (int workers : {1, 8}) {
    b->Args({614, workers, 100, 0});
    b->Args({614, workers, -1, 1});  // the mask blur
  }
}

void BM_Memcpy(benchmark::State& state) { tvx::bench::BM_Memcpy(state); }

// ---- vips yardsticks ----

struct VipsRun {
  const char* label;
  std::vector<std::string> args;  // after "vips", with IN and OUT as placeholders
  std::string mask;               // the text of a matrix file, if the operation needs one
};

const VipsRun kVips[] = {
    {"gaussblur sigma 0.75 (615 at 10)", {"gaussblur", "IN", "OUT", "0.75"}, ""},
    {"convsep 21 ones (614 at 10)", {"convsep", "IN", "OUT", "MASK", "--precision", "integer"}, "21"},
    {"convsep 201 ones (614 at 100)", {"convsep", "IN", "OUT", "MASK", "--precision", "integer"}, "201"},
    {"conv 3x3 binomial (603)", {"conv", "IN", "OUT", "MASK", "--precision", "integer"},
     "3 3 16 0\n1 2 1\n2 4 2\n1 2 1\n"},
    {"conv 5x5 sum 52 (604)", {"conv", "IN", "OUT", "MASK", "--precision", "integer"},
     "5 5 52 0\n0 1 2 1 0\n1 3 4 3 1\n2 4 8 4 2\n1 3 4 3 1\n0 1 2 1 0\n"},
};

std::string MaskText(const std::string& mask) {
  if (mask.find(' ') != std::string::npos) return mask;
  const int n = std::stoi(mask);  // a row of n ones, divided by n
  std::string text = std::to_string(n) + " 1 " + std::to_string(n) + " 0\n";
  for (int i = 0; i < n; ++i) text += i ? " 1" : "1";
  return text + "\n";
}

double Seconds(const std::vector<std::string>& args) {
  const auto t0 = std::chrono::steady_clock::now();
  const bool ok = tvx::bench::RunProgram(args);
  const auto t1 = std::chrono::steady_clock::now();
  return ok ? std::chrono::duration<double>(t1 - t0).count() : -1.0;
}

// The photo as a vips image, made once; null (the benchmark skipped) when vips is missing or fails.
const tvx::bench::VipsImage* VipsInput(benchmark::State& state) {
  if (!tvx::bench::FindOnPath("vips")) {
    std::fprintf(stderr, "blurs bench: vips is not installed; its yardsticks are left out\n");
    state.SkipWithError("vips not found: install libvips-tools for the yardstick");
    return nullptr;
  }
  static tvx::bench::VipsImage input(*Photo());
  if (input.image.empty()) {
    state.SkipWithError("could not prepare the vips input image");
    return nullptr;
  }
  return &input;
}

// arg: index into kVips
void BM_Vips(benchmark::State& state) {
  const tvx::bench::VipsImage* image = VipsInput(state);
  if (!image) return;
  const tvx::bench::VipsImage& input = *image;
  const VipsRun& run = kVips[state.range(0)];
  const std::string out = input.folder + "/out.v", mask = input.folder + "/mask.mat";
  if (!run.mask.empty()) {
    FILE* f = std::fopen(mask.c_str(), "w");
    const std::string text = MaskText(run.mask);
    if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0) {
      state.SkipWithError("could not write the mask");
      return;
    }
  }
  std::vector<std::string> args{"vips"};
  for (const std::string& a : run.args) args.push_back(a == "IN" ? input.image : a == "OUT" ? out : a == "MASK" ? mask : a);
  for (auto _ : state) {
    const double copy = Seconds({"vips", "copy", input.image, out});
    const double op = Seconds(args);
    if (copy < 0 || op < 0) {
      state.SkipWithError("vips failed");
      break;
    }
    state.SetIterationTime(std::max(op - copy, 1e-6));
  }
  std::filesystem::remove(out);
  state.SetLabel(run.label);
  SetRate(state);
}

// The Gaussian (615) at sigma 2, 5 and 20 (radius values 35, 95 and 395) on 8 workers against
// `vips gaussblur` at the same sigma, taken in turn in every iteration so that both see the same
// load: counters ours and vips in ms (vips: its run less a `vips copy` of the same file) and their
// ratio. arg: sigma.
void BM_LensAgainstVips(benchmark::State& state) {
  const tvx::bench::VipsImage* image = VipsInput(state);
  if (!image) return;
  const tvx::bench::VipsImage& input = *image;
  const int sigma = int(state.range(0));
  const int radius = (2 * sigma - 1) * 10;  // sigma = radius / 20 + 0.25
  const std::string out = input.folder + "/out.v";
  CSurfaceData* src = Photo();
  std::unique_ptr<CSurfaceData> dst(new CSurfaceData(kW, kH, 4, CMemManager::ModeRam));
  dst->CopyPixels(*src);
  CFiltri registry;
  s_FiltriValues values = registry.GetFilter32(static_cast<FilterId>(615))->option.Values;
  values.Value[0] = radius;
  CSurfaceData* s = src;
  CSurfaceData* d = dst.get();
  GlobalParam.WorkerThreadCount = 8;
  double ours = 0, vips = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    registry.Apply(static_cast<FilterId>(615), &s, &d, &values, 0);
    const double mine = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double copy = Seconds({"vips", "copy", input.image, out});
    const double op = Seconds({"vips", "gaussblur", input.image, out, std::to_string(sigma)});
    if (copy < 0 || op < 0) {
      state.SkipWithError("vips failed");
      break;
    }
    ours += mine;
    vips += std::max(op - copy, 1e-6);
    state.SetIterationTime(mine);
  }
  GlobalParam.WorkerThreadCount = 1;
  std::filesystem::remove(out);
  const double n = double(std::max<int64_t>(state.iterations(), 1));
  state.counters["ours_ms"] = 1e3 * ours / n;
  state.counters["vips_ms"] = 1e3 * vips / n;
  state.counters["ratio"] = ours / std::max(vips, 1e-9);
  state.SetLabel("615 at sigma " + std::to_string(sigma) + " against vips gaussblur");
  SetRate(state);
}

}  // namespace

BENCHMARK(BM_LensAgainstVips)->Arg(2)->Arg(5)->Arg(20)->ArgName("sigma")->Unit(benchmark::kMillisecond)
    ->UseManualTime()->Iterations(7);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Filter)->Apply(FilterArgs)->ArgNames({"id", "workers", "radius", "mask"})->Unit(benchmark::kMillisecond)
    ->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_Vips)->DenseRange(0, 4)->ArgName("vips")->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(0.5);
