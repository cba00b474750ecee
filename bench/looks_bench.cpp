// The photo looks and the cut-out on a 6000x4000 photo with 1 and 8 workers beside a memcpy, the sepia
// tint and the cut-out beside their vips counterparts (recomb with a 3x3 sepia matrix, bandjoin of
// colour and trimap; each timed between .v files minus a `vips copy` of the same input), and the batch
// conversion of 20 JPEGs of 3000x2000 at quality 75 beside a loop of `vips copy x.jpg y.jpg[Q=75]`.
// The vips yardsticks are skipped when `vips` is not on the PATH.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "vips_yardstick.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "filters/batch.h"
#include "filters/filter_runner.h"
#include "filters/filtri.h"
#include "filters/old_photo_looks.h"
#include "formats/file_format.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"

namespace {

using tvx::bench::FindOnPath;
using tvx::bench::kH;
using tvx::bench::kW;
using tvx::bench::RunProgram;
using tvx::bench::SetRate;

// The photo, and a trimap of background, foreground and an undecided ring.
struct Photo {
  Photo() : src(tvx::bench::SmoothPhoto(kW, kH)), dst(new CSurfaceData(kW, kH, 4, CMemManager::ModeRam)),
            trimap(new CSurfaceData(kW, kH, 1, CMemManager::ModeRam)) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const double r = std::hypot(x - kW / 2.0, y - kH / 2.0) / kH;
        *trimap->GetPixelPtr8(x, y) = r < 0.3 ? 255 : r < 0.35 ? 128 : 0;
      }
  }
  std::unique_ptr<CSurfaceData> src, dst, trimap;
};

Photo& ThePhoto() {
  static Photo photo;
  return photo;
}

// args: FilterId, workers.
void BM_Look(benchmark::State& state) {
  Photo& photo = ThePhoto();
  GlobalParam.WorkerThreadCount = static_cast<uint8_t>(state.range(1));
  CFiltri registry;
  const FilterId id = static_cast<FilterId>(state.range(0));
  s_FiltriValues values = registry.GetFilter32(id)->option.Values;
  values.Mask = photo.trimap.get();
  CSurfaceData* s = photo.src.get();
  CSurfaceData* d = photo.dst.get();
  for (auto _ : state) {
    registry.Apply(id, &s, &d, &values, 0);
    benchmark::ClobberMemory();
  }
  SetRate(state);
}

void LookArgs(benchmark::internal::Benchmark* b) {
  for (int id : {700, 721, 701, 702, 711, 755, 753, 770, 950})
    for (int workers : {1, 8}) b->Args({id, workers});
}

// The sepia tint alone, as the two sepia looks run it before their scratches. args: workers.
void BM_SepiaTint(benchmark::State& state) {
  Photo& photo = ThePhoto();
  CFilter_SepiaTintStage tint;
  tint.SetColour(10);
  s_FilterRegion whole{0, 0, kW, kH, kW, kH};
  for (auto _ : state) {
    RunFilterThreaded(nullptr, static_cast<int>(state.range(0)), &tint, photo.src.get(), photo.dst.get(), &whole,
                      nullptr, nullptr);
    benchmark::ClobberMemory();
  }
  SetRate(state);
}

// ---- vips yardsticks ----

// A private temporary folder, removed at exit.
struct Scratch {
  std::string folder;
  Scratch() {
    char templ[] = "/tmp/tvx-looks-bench-XXXXXX";
    if (mkdtemp(templ)) folder = templ;
  }
  ~Scratch() {
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  }
};

Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

// The photo's colour as a 3-band .v, its trimap as a 1-band .v and the sepia matrix; empty on failure.
struct VipsInputs {
  std::string colour, trimap, matrix;
  VipsInputs() {
    const std::string folder = TheScratch().folder;
    if (folder.empty()) return;
    const Photo& photo = ThePhoto();
    const std::string ppm = folder + "/colour.ppm", pgm = folder + "/trimap.pgm";
    FILE* f = std::fopen(ppm.c_str(), "wb");
    FILE* g = std::fopen(pgm.c_str(), "wb");
    bool ok = f && g;
    if (ok) {
      std::fprintf(f, "P6\n%d %d\n255\n", kW, kH);
      std::fprintf(g, "P5\n%d %d\n255\n", kW, kH);
      std::vector<uint8_t> line(size_t(kW) * 3);
      for (int y = 0; y < kH && ok; ++y) {
        const uint8_t* row = photo.src->GetRowPtr(y);
        for (int x = 0; x < kW; ++x) line[3 * x] = row[4 * x + 2], line[3 * x + 1] = row[4 * x + 1], line[3 * x + 2] = row[4 * x];
        ok = std::fwrite(line.data(), 1, line.size(), f) == line.size() &&
             std::fwrite(photo.trimap->GetRowPtr(y), 1, kW, g) == size_t(kW);
      }
    }
    if (f) ok = std::fclose(f) == 0 && ok;
    if (g) ok = std::fclose(g) == 0 && ok;
    const std::string mat = folder + "/sepia.mat";
    FILE* m = std::fopen(mat.c_str(), "w");
    ok = ok && m && std::fputs("3 3\n0.393 0.769 0.189\n0.349 0.686 0.168\n0.272 0.534 0.131\n", m) >= 0;
    if (m) ok = std::fclose(m) == 0 && ok;
    if (ok && RunProgram({"vips", "copy", ppm, folder + "/colour.v"}) && RunProgram({"vips", "copy", pgm, folder + "/trimap.v"})) {
      colour = folder + "/colour.v", trimap = folder + "/trimap.v", matrix = mat;
    }
    std::filesystem::remove(ppm);
    std::filesystem::remove(pgm);
  }
};

// Times `operation` and a `vips copy` of the colour image, both between .v files, and reports the
// difference: the operation's own work without starting vips and moving the files.
void VipsMinusCopy(benchmark::State& state, const std::vector<std::string>& operation, const char* label) {
  if (!FindOnPath("vips")) {
    state.SkipWithError("vips not found: install libvips-tools for the yardstick");
    return;
  }
  static VipsInputs inputs;
  if (inputs.colour.empty()) {
    state.SkipWithError("could not prepare the vips input images");
    return;
  }
  const std::string out = TheScratch().folder + "/out.v";
  // $colour, $trimap, $matrix and $out in the arguments name the files.
  std::vector<std::string> op = operation;
  for (std::string& a : op)
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"$colour", inputs.colour},
                                     {"$trimap", inputs.trimap}, {"$matrix", inputs.matrix}, {"$out", out}})
      for (size_t at; (at = a.find(key)) != std::string::npos;) a.replace(at, key.size(), value);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const bool copied = RunProgram({"vips", "copy", inputs.colour, out});
    const auto t1 = std::chrono::steady_clock::now();
    const bool done = RunProgram(op);
    const auto t2 = std::chrono::steady_clock::now();
    if (!copied || !done) {
      state.SkipWithError("vips failed");
      break;
    }
    const double seconds = std::chrono::duration<double>((t2 - t1) - (t1 - t0)).count();
    state.SetIterationTime(std::max(seconds, 1e-6));
  }
  std::filesystem::remove(out);
  state.SetLabel(label);
  SetRate(state);
}

void BM_VipsRecombSepia(benchmark::State& state) {
  VipsMinusCopy(state, {"vips", "recomb", "$colour", "$out", "$matrix"}, "yardstick: recomb minus copy");
}

void BM_VipsBandjoinTrimap(benchmark::State& state) {
  VipsMinusCopy(state, {"vips", "bandjoin", "$colour $trimap", "$out"}, "yardstick: bandjoin minus copy");
}

// ---- batch: 20 JPEGs of 3000x2000 to quality 75 ----

constexpr int kBatchFiles = 20, kBatchW = 3000, kBatchH = 2000;

// The source folder with its JPEGs (quality 90, saved by our own formats); empty on failure.
const std::string& BatchFolder() {
  static const std::string folder = [] {
    const std::string dir = TheScratch().folder.empty() ? std::string() : TheScratch().folder + "/jpegs/";
    if (dir.empty() || !std::filesystem::create_directory(dir)) return std::string();
    auto picture = tvx::bench::SmoothPhoto(kBatchW, kBatchH);
    CFileFormat formats;
    formats.SetJpegQuality(90);
    CSurfaceData* p = picture.get();
    for (int i = 0; i < kBatchFiles; ++i)
      if (formats.Save(p, (dir + "photo" + std::to_string(i) + ".jpg").c_str()) != FMT_OK) return std::string();
    return dir;
  }();
  return folder;
}

void BM_BatchJpeg75(benchmark::State& state) {
  const std::string& from = BatchFolder();
  if (from.empty()) {
    state.SkipWithError("could not prepare the JPEGs");
    return;
  }
  const std::string to = TheScratch().folder + "/ours/";
  std::filesystem::create_directory(to);
  CTavrixBatch batch(nullptr);
  for (auto _ : state) {
    std::filesystem::remove_all(to);
    std::filesystem::create_directory(to);
    std::vector<std::string> log;
    s_BatchOptions options;
    options.Code = 2;
    batch.Execute(from.c_str(), to.c_str(), &options, &log);
  }
  SetRate(state, double(kBatchW) * kBatchH * kBatchFiles);
}

void BM_VipsJpeg75Loop(benchmark::State& state) {
  if (!FindOnPath("vips")) {
    state.SkipWithError("vips not found: install libvips-tools for the yardstick");
    return;
  }
  const std::string& from = BatchFolder();
  if (from.empty()) {
    state.SkipWithError("could not prepare the JPEGs");
    return;
  }
  const std::string to = TheScratch().folder + "/vips/";
  std::filesystem::create_directory(to);
  for (auto _ : state) {
    for (int i = 0; i < kBatchFiles; ++i) {
      const std::string name = "photo" + std::to_string(i) + ".jpg";
      if (!RunProgram({"vips", "copy", from + name, to + name + "[Q=75]"})) {
        state.SkipWithError("vips copy failed");
        return;
      }
    }
  }
  state.SetLabel("yardstick: vips copy loop");
  SetRate(state, double(kBatchW) * kBatchH * kBatchFiles);
}

BENCHMARK(tvx::bench::BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Look)->Apply(LookArgs)->ArgNames({"id", "workers"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SepiaTint)->Arg(1)->Arg(8)->ArgName("workers")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VipsRecombSepia)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_VipsBandjoinTrimap)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_BatchJpeg75)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VipsJpeg75Loop)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
