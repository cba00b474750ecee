// Saving and reopening a photo project of 6000x4000 with each payload kind (RAW, PNG, JPEG at quality
// 80), beside the vips command line writing and reading the same picture in the same run: rawsave /
// rawload, pngsave / pngload, jpegsave --Q 80 / jpegload, and `vips copy` of its own format for the
// part of every vips time that is program start and file traffic. Needs libvips-tools; the
// yardsticks are skipped when `vips` is not on the PATH.
//
// layers 1: the project holds the photo only (the bytes vips writes); layers 2: the photo and the
// first eraser layer every new photo gets, as a project is saved from the editor.
#include <benchmark/benchmark.h>

#include "bench_engine.h"
#include "bench_support.h"
#include "vips_yardstick.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/eraser_manager.h"
#include "engine/options.h"

namespace {

using tvx::bench::kH;
using tvx::bench::kW;
using tvx::bench::SetRate;

const char* const kKinds[] = {"RAW", "PNG", "JPEG"};

// The engine with a fresh project of the photo, its payload kind chosen and, for layers 1, without
// eraser layers.
bool Prepare(tvx::bench::BenchEngine& e, benchmark::State& state) {
  if (!e.OpenPhoto()) {
    state.SkipWithError("could not make the project");
    return false;
  }
  e.engine->GetOptions()->projectCompression = int32_t(state.range(0));
  if (state.range(1) == 1) e.engine->GetEraserManager()->DeleteAllErasers();
  state.SetLabel(std::string(kKinds[state.range(0)]) + (state.range(1) == 1 ? ", photo only" : ", photo + eraser layer"));
  return true;
}

// args: payload kind (0 RAW, 1 PNG, 2 JPEG), layers (1 or 2).
void BM_SaveProject(benchmark::State& state) {
  tvx::bench::BenchEngine e;
  if (!Prepare(e, state)) return;
  const std::string path = e.folder + "photo.tmvz";
  for (auto _ : state)
    if (e.engine->SaveProject(path.c_str()) != 1) state.SkipWithError("save failed");
  SetRate(state);
}

// args as above. Each load closes the project read by the one before.
void BM_LoadProject(benchmark::State& state) {
  tvx::bench::BenchEngine e;
  if (!Prepare(e, state)) return;
  const std::string path = e.folder + "photo.tmvz";
  if (e.engine->SaveProject(path.c_str()) != 1) {
    state.SkipWithError("save failed");
    return;
  }
  for (auto _ : state)
    if (e.engine->LoadProject(path.c_str()) != 1) state.SkipWithError("load failed");
  SetRate(state);
}

void ProjectArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"kind", "layers"});
  for (int layers : {1, 2})
    for (int kind : {0, 1, 2}) b->Args({kind, layers});
}

// ---- vips yardsticks ----

struct VipsRun {
  const char* label;
  // After "vips": IN is the photo in vips' own format, FILE the photo written by `prepare` beforehand,
  // OUT a file written by a save, OUTV a picture in vips' own format.
  std::vector<std::string> args;
  std::vector<std::string> prepare;
};

const VipsRun kVips[] = {
    {"copy (start + own format)", {"copy", "IN", "OUTV"}, {}},
    {"rawsave", {"rawsave", "IN", "OUT"}, {}},
    {"pngsave", {"pngsave", "IN", "OUT"}, {}},
    {"jpegsave Q=80", {"jpegsave", "IN", "OUT", "--Q", "80"}, {}},
    {"rawload", {"rawload", "FILE", "OUTV", std::to_string(kW), std::to_string(kH), "4"}, {"rawsave", "IN", "FILE"}},
    {"pngload", {"pngload", "FILE", "OUTV"}, {"pngsave", "IN", "FILE"}},
    {"jpegload", {"jpegload", "FILE", "OUTV"}, {"jpegsave", "IN", "FILE", "--Q", "80"}},
};

double ChildCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// arg: index into kVips; manual time of the whole command. The counter cpu_ms is the command's own
// processor time (user + system) per run, to be read beside the process CPU time of our benchmarks
// when the machine is busy.
void BM_Vips(benchmark::State& state) {
  if (!tvx::bench::FindOnPath("vips")) {
    std::fprintf(stderr, "record files bench: vips is not installed; its yardsticks are left out\n");
    state.SkipWithError("vips not found: install libvips-tools for the yardstick");
    return;
  }
  static tvx::bench::VipsImage input(*tvx::bench::Photo());
  if (input.image.empty()) {
    state.SkipWithError("could not prepare the vips input image");
    return;
  }
  const VipsRun& run = kVips[state.range(0)];
  const std::string file = input.folder + "/photo.file", out = input.folder + "/out.file",
                    outv = input.folder + "/out.v";
  auto command = [&](const std::vector<std::string>& words) {
    std::vector<std::string> args{"vips"};
    for (const std::string& a : words) args.push_back(a == "IN" ? input.image : a == "FILE" ? file : a == "OUT" ? out : a == "OUTV" ? outv : a);
    return args;
  };
  if (!run.prepare.empty() && !tvx::bench::RunProgram(command(run.prepare))) {
    state.SkipWithError("vips could not write the file to load");
    return;
  }
  const std::vector<std::string> args = command(run.args);
  double cpu = 0;
  for (auto _ : state) {
    const double c0 = ChildCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = tvx::bench::RunProgram(args);
    const auto t1 = std::chrono::steady_clock::now();
    cpu += ChildCpuSeconds() - c0;
    if (!ok) {
      state.SkipWithError("vips failed");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  std::error_code ec;
  std::filesystem::remove(file, ec);
  std::filesystem::remove(out, ec);
  std::filesystem::remove(outv, ec);
  state.SetLabel(run.label);
  state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3 / double(std::max<int64_t>(state.iterations(), 1)));
  SetRate(state);
}

}  // namespace

BENCHMARK(BM_SaveProject)->Apply(ProjectArgs)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_LoadProject)->Apply(ProjectArgs)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_Vips)->DenseRange(0, 6)->ArgName("vips")->Unit(benchmark::kMillisecond)->UseManualTime();
