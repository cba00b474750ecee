// Peak resident memory of resizing and rotating the 6000x4000 generated photograph, each operation in
// a child process of its own (this program started again with --child=<operation>), beside the peak
// of `vips` doing the same operation on the same picture (needs libvips-tools; skipped without it).
//
// The child makes the photo, clears its peak (/proc/self/clear_refs), runs the operation and reports
// its peak (VmHWM) with its resident size before the operation. Counters, in MB:
//   peak       the child's peak resident size (vips: the peak of the whole vips run)
//   in+out     the bytes of the input and of the output buffers
//   over_inout (peak - the process's own resident size without the input) / in+out: 1.10 is the
//              input, the output and 10 % more. For vips the peak of `vips --version` stands for
//              its own size. vips is started from a fresh small process of this program
//              (--measure), whose peak count it inherits instead of this one's.
// Peak memory does not depend on the load of the machine, unlike the time of the same runs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.h"
#include "child_process.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"
#include "surface/surface_resize.h"
#include "surface/surface_rotate.h"
#include "vips_yardstick.h"

namespace {

using tvx::bench::kH;
using tvx::bench::kW;

constexpr int kBicubic = 3;  // the method of the program's resize command
constexpr double kMB = 1024.0 * 1024.0;

// The operations a child can run: name, what the label says, and the vips command that does the same.
struct Operation {
  const char* name;
  const char* label;
  std::vector<std::string> vips;  // arguments after the input and output images
  const char* vipsOperation;
};

const Operation kOperations[] = {
    {"resize200", "bicubic resize to 200 %", {"2", "--kernel", "cubic"}, "resize"},
    {"resize25", "bicubic resize to 25 %", {"0.25", "--kernel", "cubic"}, "resize"},
    {"rotate30", "quality rotation by 30 degrees", {"30"}, "rotate"},
};

long StatusField(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(field);
  while (std::getline(status, line))
    if (line.compare(0, n, field) == 0) return std::stol(line.substr(n + 1));  // kB
  return -1;
}

size_t BufferBytes(const CSurfaceData& s) { return size_t(s.GetRowBytes()) * size_t(s.GetHeight()); }

// The child: prints "<peak kB> <resident kB before> <input bytes> <output bytes>".
int RunChild(std::string_view name) {
  GlobalParam.WorkerThreadCount = 8;
  std::unique_ptr<CSurfaceData> photo = tvx::bench::RealPhoto(kW, kH);
  CSurfaceData* src = photo.get();
  {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";  // the peak starts again from the current resident size
  }
  const long before = StatusField("VmRSS:");
  std::unique_ptr<CSurfaceData> out;
  if (name == "resize200") out.reset(CSurfaceResize(0).ResizeSurface(kBicubic, src, 2 * kW, 2 * kH));
  else if (name == "resize25") out.reset(CSurfaceResize(0).ResizeSurface(kBicubic, src, kW / 4, kH / 4));
  else if (name == "rotate30") out.reset(CSurfaceRotate().RotateSurface(1, src, 30));
  if (!out) return 1;
  const long peak = StatusField("VmHWM:");
  std::printf("%ld %ld %zu %zu\n", peak, before, BufferBytes(*photo), BufferBytes(*out));
  return 0;
}

// --measure <program> <arguments...>: runs the program and prints its peak resident size in kB.
// A child spawned from this (large) benchmark process starts its peak count at our own size, so the
// yardstick is started from this small fresh process instead.
int RunMeasured(char** argv) {
  const pid_t pid = fork();
  if (pid < 0) return 1;
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 1);
    execvp(argv[0], argv);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return 1;
  std::printf("%ld\n", usage.ru_maxrss);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}

void BM_PeakMemory(benchmark::State& state) {
  const Operation& op = kOperations[state.range(0)];
  double peak = 0, inout = 0, own = 0;
  for (auto _ : state) {
    std::string output;
    if (!tvx::bench::RunForOutput({"/proc/self/exe", std::string("--child=") + op.name}, output)) {
      state.SkipWithError("the child failed");
      return;
    }
    long peakKb = 0, beforeKb = 0;
    size_t in = 0, out = 0;
    if (std::sscanf(output.c_str(), "%ld %ld %zu %zu", &peakKb, &beforeKb, &in, &out) != 4) {
      state.SkipWithError("the child reported nothing");
      return;
    }
    peak = peakKb * 1024.0;
    inout = double(in + out);
    own = beforeKb * 1024.0 - double(in);
  }
  state.counters["peak"] = peak / kMB;
  state.counters["in+out"] = inout / kMB;
  state.counters["over_inout"] = (peak - own) / inout;
  state.SetLabel(op.label);
}

void BM_VipsPeakMemory(benchmark::State& state) {
  const Operation& op = kOperations[state.range(0)];
  if (!tvx::bench::FindOnPath("vips")) {
    state.SkipWithError("vips not found: install libvips-tools for the yardstick");
    return;
  }
  static std::unique_ptr<CSurfaceData> photo = tvx::bench::RealPhoto(kW, kH);
  static tvx::bench::VipsImage input(*photo);
  if (input.image.empty()) {
    state.SkipWithError("could not prepare the vips input image");
    return;
  }
  const std::string out = input.folder + "/out.v";
  double peak = 0, own = 0;
  for (auto _ : state) {
    std::string output, version;
    std::vector<std::string> command = {"/proc/self/exe", "--measure", "vips", op.vipsOperation, input.image, out};
    command.insert(command.end(), op.vips.begin(), op.vips.end());
    if (!tvx::bench::RunForOutput(command, output) ||
        !tvx::bench::RunForOutput({"/proc/self/exe", "--measure", "vips", "--version"}, version)) {
      state.SkipWithError("vips failed");
      return;
    }
    peak = std::atol(output.c_str()) * 1024.0;
    own = std::atol(version.c_str()) * 1024.0;
  }
  // The same buffer sizes as ours: 4 bytes a pixel, the input 6000x4000 and the output as vips made it.
  std::string header;
  int w = 0, h = 0;
  if (tvx::bench::RunForOutput({"vipsheader", "-f", "width", out}, header)) w = std::atoi(header.c_str());
  header.clear();
  if (tvx::bench::RunForOutput({"vipsheader", "-f", "height", out}, header)) h = std::atoi(header.c_str());
  std::filesystem::remove(out);
  const double inout = 4.0 * kW * kH + 4.0 * w * h;
  state.counters["peak"] = peak / kMB;
  state.counters["in+out"] = inout / kMB;
  state.counters["over_inout"] = (peak - own) / inout;
  state.SetLabel(std::string("yardstick vips ") + op.vipsOperation + " " + op.vips.front());
}

BENCHMARK(BM_PeakMemory)->DenseRange(0, 2)->ArgName("op")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VipsPeakMemory)->DenseRange(0, 2)->ArgName("op")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string_view(argv[1]).substr(0, 8) == "--child=") return RunChild(argv[1] + 8);
  if (argc >= 3 && std::string_view(argv[1]) == "--measure") return RunMeasured(argv + 2);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
