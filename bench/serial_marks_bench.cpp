// The one-part looks whose marks or passes run on the workers (613 LensBaby, 700 and 721 sepia
// scratches, 702 burns, 900 sparkles that paint in bands the same way, 601 and 612 diffusion blurs)
// at preview size (1224x816, default values, seed 1), on one and on all workers, beside a memcpy of
// the same stored bytes.
// Each also reports the process CPU time per run (cpu_ms): on a busy machine the wall time is noise,
// while cpu_ms still shows the work, and cpu_ms / wall on all workers how much of it ran at once.
//
// Beside them the measures the looks' bounds rest on:
// - BM_PoolScaling: a fixed integer workload per row over the same 816 rows in pool bands, on one
//   and on all workers: the machine's own 8-worker scaling for band work of this size;
// - BM_LensBabyOnePass: one LensBaby pass on one worker. The passes run at once, each a few rows
//   behind the one before, so a run takes at least ceil(passes / workers) such passes;
// - BM_RoundTripScaling, BM_ScatterScaling: the scaling of the marks' own kinds of work (below);
// - BM_DiffusionOnePass: one pass of 601 or 612 on one worker (ms per megapixel-pass): a run of the
//   default 10 passes is 10 such passes of work spread over the workers.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "filters/colour_models.h"
#include "filters/filter_template.h"
#include "filters/filtri.h"
#include "platform/os/workers.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"

namespace {

constexpr int kPreviewW = 1224, kPreviewH = 816;

CSurfaceData* Preview() {
  static std::unique_ptr<CSurfaceData> preview = tvx::bench::SmoothPhoto(kPreviewW, kPreviewH);
  return preview.get();
}

int AllWorkers() { return tvx::os::PoolThreadCount() < 8 ? tvx::os::PoolThreadCount() : 8; }

double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// The run's CPU time per iteration, in ms.
class CpuCounter {
 public:
  explicit CpuCounter(benchmark::State& state) : state_(state), start_(ProcessCpuSeconds()) {}
  ~CpuCounter() {
    if (state_.iterations() > 0)
      state_.counters["cpu_ms"] = (ProcessCpuSeconds() - start_) * 1e3 / double(state_.iterations());
  }

 private:
  benchmark::State& state_;
  double start_;
};

// The memcpy of the preview's stored bytes: the yardstick.
void BM_Memcpy1MP(benchmark::State& state) {
  const size_t bytes = size_t(CSurfaceData::ComputeStride(kPreviewW)) * 4 * kPreviewH;
  std::vector<uint8_t> a(bytes, 1), b(bytes, 2);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::ClobberMemory();
  }
}

void RunLook(benchmark::State& state, FilterId id, int workers, int firstValue) {
  CSurfaceData dest(kPreviewW, kPreviewH, 4, CMemManager::ModeRam);
  CFiltri registry;
  s_FiltriValues values = registry.SelectFilter32(id)->Values;
  if (firstValue >= 0) values.Value[0] = firstValue;
  SetFilterRunSeed(1);
  GlobalParam.WorkerThreadCount = static_cast<uint8_t>(workers);
  CSurfaceData* s = Preview();
  CSurfaceData* d = &dest;
  registry.Apply(id, &s, &d, &values, 0);  // untimed: first touches
  {
    const CpuCounter cpu(state);
    for (auto _ : state) {
      registry.Apply(id, &s, &d, &values, 0);
      benchmark::ClobberMemory();
    }
  }
  SetFilterRunSeed(-1);
  GlobalParam.WorkerThreadCount = 1;
}

// args: FilterId, workers (0: all).
void BM_SerialLook(benchmark::State& state) {
  const int workers = state.range(1) == 0 ? AllWorkers() : static_cast<int>(state.range(1));
  RunLook(state, static_cast<FilterId>(state.range(0)), workers, -1);
}

void BM_LensBabyOnePass(benchmark::State& state) { RunLook(state, 613, 1, 1); }

void BM_DiffusionOnePass(benchmark::State& state) { RunLook(state, static_cast<FilterId>(state.range(0)), 1, 1); }

// About 20 ms of integer work on one core, spread over the preview's rows in pool bands.
void BM_PoolScaling(benchmark::State& state) {
  const int workers = state.range(0) == 0 ? AllWorkers() : static_cast<int>(state.range(0));
  std::vector<uint32_t> sums(kPreviewH);
  const CpuCounter cpu(state);
  for (auto _ : state) {
    tvx::os::ParallelRows(0, kPreviewH, workers, [&](int first, int last) {
      for (int y = first; y < last; ++y) {
        uint32_t h = static_cast<uint32_t>(y);
        for (int i = 0; i < kPreviewW * 40; ++i) h = h * 214013u + 2531011u + (h >> 7);
        sums[static_cast<size_t>(y)] = h;
      }
    });
    benchmark::DoNotOptimize(sums.data());
  }
}

// The machine's 8-worker scaling for the work of the marks themselves, in the same pool bands:
// - round trips (sparkles): every row of the preview through RgbToHsvRow and HsvToRgbRow six times
//   (the 1 MP sparkles preview converts ~6 M pixels each way), in a row buffer of each band's own;
// - scattered updates (scratches): 2.1 M read-modify-writes of pixels at random places of each band's
//   own rows through a 256-entry table, the number a 1 MP scratch preview makes.
void BM_RoundTripScaling(benchmark::State& state) {
  const int workers = state.range(0) == 0 ? AllWorkers() : static_cast<int>(state.range(0));
  const CSurfaceData& picture = *Preview();
  const CpuCounter cpu(state);
  for (auto _ : state) {
    tvx::os::ParallelRows(0, kPreviewH, workers, [&](int first, int last) {
      std::vector<uint8_t> row(4 * size_t(kPreviewW)), hsv(row.size());
      for (int y = first; y < last; ++y) {
        std::memcpy(row.data(), picture.GetRowPtr(y), row.size());
        for (int k = 0; k < 6; ++k) {
          RgbToHsvRow(row.data(), hsv.data(), kPreviewW);
          HsvToRgbRow(hsv.data(), row.data(), kPreviewW);
        }
        benchmark::DoNotOptimize(row.data());
      }
    });
  }
}

void BM_ScatterScaling(benchmark::State& state) {
  const int workers = state.range(0) == 0 ? AllWorkers() : static_cast<int>(state.range(0));
  CSurfaceData dest(kPreviewW, kPreviewH, 4, CMemManager::ModeRam);
  for (int y = 0; y < kPreviewH; ++y) std::memcpy(dest.GetRowPtr(y), Preview()->GetRowPtr(y), 4 * size_t(kPreviewW));
  uint8_t table[256];
  for (int v = 0; v < 256; ++v) table[v] = static_cast<uint8_t>(255 - v);
  constexpr int64_t kUpdates = 2100000;
  const CpuCounter cpu(state);
  for (auto _ : state) {
    tvx::os::ParallelRows(0, kPreviewH, workers, [&](int first, int last) {
      uint32_t h = static_cast<uint32_t>(first) * 2654435761u + 1;
      const int64_t updates = kUpdates * (last - first) / kPreviewH;
      for (int64_t k = 0; k < updates; ++k) {
        h = h * 1664525u + 1013904223u;
        const int y = first + static_cast<int>((uint64_t(h >> 8) * uint64_t(last - first)) >> 24);
        h = h * 1664525u + 1013904223u;
        const int x = static_cast<int>((uint64_t(h >> 8) * kPreviewW) >> 24);
        uint8_t* p = dest.GetRowPtr(y) + 4 * x;
        for (int c = 0; c < 3; ++c) p[c] = table[p[c]];
      }
    });
    benchmark::ClobberMemory();
  }
}

void LookArgs(benchmark::internal::Benchmark* b) {
  for (int id : {613, 700, 721, 702, 900, 601, 612})
    for (int workers : {0, 1}) b->Args({id, workers});
}

}  // namespace

BENCHMARK(BM_Memcpy1MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_SerialLook)->Apply(LookArgs)->ArgNames({"id", "workers"})->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_LensBabyOnePass)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_DiffusionOnePass)->Arg(601)->Arg(612)->ArgName("id")->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_PoolScaling)->Arg(0)->Arg(1)->ArgName("workers")->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_RoundTripScaling)->Arg(0)->Arg(1)->ArgName("workers")->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_ScatterScaling)->Arg(0)->Arg(1)->ArgName("workers")->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Repetitions(5)->ReportAggregatesOnly();
