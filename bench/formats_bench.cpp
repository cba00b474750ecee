// Load and save of a 6000x4000 photo as JPEG (quality 90) and PNG, and the load of the same photo as
// our TIFF, beside the vips command line doing the same (jpegsave / pngsave of the same file) in the
// same run. Without `vips` on the path its yardsticks are left out.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "formats/file_format.h"
#include "platform/os/random.h"
#include "surface/surface_data.h"

namespace {

using tvx::bench::kH;
using tvx::bench::kW;
using tvx::bench::SetRate;

// A folder for the files of this run, removed at exit.
const std::string& Folder() {
  static const std::string folder = [] {
    const auto p = std::filesystem::temp_directory_path() / ("tvx_formats_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    std::atexit([] { std::error_code ec; std::filesystem::remove_all(Folder(), ec); });
    return p.string() + "/";
  }();
  return folder;
}

// A photo-like picture: smooth gradients with a little noise, so both codecs have real work.
std::unique_ptr<CSurfaceData> Photo() {
  auto s = std::make_unique<CSurfaceData>(kW, kH, 4, CMemManager::ModeRam);
  tvx::os::RandomStream noise(7);
  for (int y = 0; y < kH; ++y) {
    uint8_t* p = s->GetRowPtr(y);
    for (int x = 0; x < kW; ++x, p += 4) {
      const int n = noise.Next() & 15;
      p[0] = static_cast<uint8_t>((x * 255 / kW + n) & 0xFF);
      p[1] = static_cast<uint8_t>((y * 255 / kH + n) & 0xFF);
      p[2] = static_cast<uint8_t>(((x + y) / 40 + n) & 0xFF);
      p[3] = 255;
    }
  }
  return s;
}

// The input files, written once with our own writers.
const std::string& Input(const char* extension) {
  static std::string jpg, png, tif;
  std::string& path = extension[1] == 'j' ? jpg : extension[1] == 'p' ? png : tif;
  if (path.empty()) {
    auto photo = Photo();
    CSurfaceData* p = photo.get();
    CFileFormat f;
    f.SetJpegQuality(90);
    path = Folder() + "input" + extension;
    if (f.Save(p, path.c_str()) != 1) std::fprintf(stderr, "could not write %s\n", path.c_str());
  }
  return path;
}

void LoadSave(benchmark::State& state, const char* extension, bool load, bool save) {
  const std::string in = Input(extension);
  const std::string out = Folder() + "out" + extension;
  CFileFormat f;
  f.SetJpegQuality(90);
  std::unique_ptr<CSurfaceData> kept;
  if (!load) {
    CSurfaceData* s = nullptr;
    f.Load(s, in.c_str());
    kept.reset(s);
  }
  for (auto _ : state) {
    CSurfaceData* s = kept.get();
    if (load && f.Load(s, in.c_str()) != 1) state.SkipWithError("load failed");
    if (save && f.Save(s, out.c_str()) != 1) state.SkipWithError("save failed");
    if (load) delete s;
  }
  SetRate(state);
}

void BM_JpegLoad(benchmark::State& state) { LoadSave(state, ".jpg", true, false); }
void BM_JpegSave(benchmark::State& state) { LoadSave(state, ".jpg", false, true); }
void BM_JpegLoadSave(benchmark::State& state) { LoadSave(state, ".jpg", true, true); }
void BM_PngLoad(benchmark::State& state) { LoadSave(state, ".png", true, false); }
void BM_PngSave(benchmark::State& state) { LoadSave(state, ".png", false, true); }
void BM_PngLoadSave(benchmark::State& state) { LoadSave(state, ".png", true, true); }
void BM_TiffLoad(benchmark::State& state) { LoadSave(state, ".tif", true, false); }

BENCHMARK(BM_JpegLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JpegSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JpegLoadSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PngLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PngSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PngLoadSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TiffLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// vips loads the same file and saves it again: the yardstick for our load + save.
void Vips(benchmark::State& state, const char* extension, const std::string& operation) {
  const std::string in = Input(extension);
  const std::string command = "vips " + operation + " '" + in + "' '" + Folder() + "vips" + extension + "'" +
                              (extension[1] == 'j' ? " --Q 90" : "") + " >/dev/null 2>&1";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("vips failed");
  SetRate(state);
}

const bool kVipsRegistered = [] {
  if (std::system("command -v vips >/dev/null 2>&1") != 0) {
    std::fprintf(stderr, "formats bench: vips is not installed; its yardsticks are left out\n");
    return false;
  }
  benchmark::RegisterBenchmark("BM_VipsJpegsave", [](benchmark::State& s) { Vips(s, ".jpg", "jpegsave"); })
      ->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("BM_VipsPngsave", [](benchmark::State& s) { Vips(s, ".png", "pngsave"); })
      ->Unit(benchmark::kMillisecond)->UseRealTime();
  return true;
}();

}  // namespace
