// What a layer's history holds after 5 and 30 whole-image edits of the 6000x4000 generated photo
// (each edit a new state, as a filter run pushes one), each count in a child process of its own
// (this program with --child=<edits>) with its own program folder, so that the row files it makes
// are its own. Counters: the child's resident size (rss_MB) and peak (peak_MB), the bytes of the
// row files in its tmp/ folder (files_MB), the states held in RAM and in files, and the system
// memory load (percent) at the end: above 75 % a new buffer goes to a row file. The figures depend
// on the machine's memory and its load, not on its processor load.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "bench_support.h"
#include "child_process.h"
#include "engine/surface.h"
#include "filters/filter_values.h"
#include "platform/os/program_folder.h"
#include "platform/os/system_info.h"
#include "surface/surface_data.h"
#include "surface/surface_undo_redo.h"

namespace {

using tvx::bench::kH;
using tvx::bench::kW;

long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t n = std::string_view(field).size();
  while (std::getline(status, line))
    if (line.compare(0, n, field) == 0) return std::stol(line.substr(n + 1));
  return -1;
}

// The child: prints "<rss kB> <peak kB> <file bytes> <states in RAM> <states in files> <load %>".
int RunChild(int edits) {
  char folder[] = "/tmp/tvx-history-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  tvx::os::SetProgramFolder(std::string(folder) + "/");
  {
    CSurface layer(4);
    std::unique_ptr<CSurfaceData> photo = tvx::bench::RealPhoto(kW, kH);
    CSurfaceData* p = photo.get();
    layer.LoadData(&p);
    photo.reset();
    s_FiltriValues values;
    for (int i = 0; i < edits; ++i) layer.ApplyFilter(0, &values, 0, 0);
    int inRam = 0, inFiles = 0;
    for (auto* e = layer.GetHistory()->GetStates().GetHead(); e; e = e->next) {
      const CSurfaceData* s = e->item->surface;
      if (!s) continue;
      (s->GetStorageMode() & (CMemManager::ModeFile | CMemManager::ModeFileForced) ? inFiles : inRam) += 1;
    }
    uintmax_t fileBytes = 0;
    std::error_code ec;
    for (const auto& f : std::filesystem::recursive_directory_iterator(folder, ec))
      if (f.is_regular_file(ec)) fileBytes += f.file_size(ec);
    std::printf("%ld %ld %ju %d %d %d\n", StatusKb("VmRSS:"), StatusKb("VmHWM:"), fileBytes, inRam, inFiles,
                tvx::os::MemoryLoadPercent());
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return 0;
}

void BM_HistoryMemory(benchmark::State& state) {
  const int edits = int(state.range(0));
  for (auto _ : state) {
    std::string out;
    const bool ran = tvx::bench::RunForOutput({"/proc/self/exe", "--child=" + std::to_string(edits)}, out);
    long rss = 0, peak = 0;
    unsigned long long files = 0;
    int ram = 0, inFiles = 0, load = 0;
    if (!ran || std::sscanf(out.c_str(), "%ld %ld %llu %d %d %d", &rss, &peak, &files, &ram, &inFiles, &load) != 6) {
      state.SkipWithError("the child failed");
      return;
    }
    state.counters["rss_MB"] = rss / 1024.0;
    state.counters["peak_MB"] = peak / 1024.0;
    state.counters["files_MB"] = double(files) / (1024.0 * 1024.0);
    state.counters["ram_states"] = ram;
    state.counters["file_states"] = inFiles;
    state.counters["load_pct"] = load;
  }
  state.SetLabel(std::to_string(edits) + " whole-image edits");
}
BENCHMARK(BM_HistoryMemory)->Arg(5)->Arg(30)->ArgName("edits")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string_view(argv[1]).substr(0, 8) == "--child=") return RunChild(std::atoi(argv[1] + 8));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
