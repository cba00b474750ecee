// How the painting filters' 1 MP previews (1224x816) share their work among 8 parts: every part of an
// 8-part run is run alone, in turn, on this thread, and its thread CPU time taken (the least of several
// runs, so other programs on the machine weigh little). The heaviest part bounds what 8 workers can do
// however fast the pool hands the parts out: a run cannot end before its heaviest part has.
//
// Counters: one_ms (the whole preview as one part), max_part_ms and heaviest (its part index), sum_ms
// (the 8 parts in turn), balance (sum / max: 8 is an even split), share (heaviest / sum), and the memcpy
// of the same bytes beside them (memcpy_ms, median) with max_x_memcpy = max_part_ms / memcpy_ms.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "filters/filter_progress.h"
#include "filters/filter_region.h"
#include "filters/filter_template.h"
#include "filters/filtri.h"
#include "surface/surface_data.h"

namespace {

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

CSurfaceData* Preview() {
  static std::unique_ptr<CSurfaceData> preview = tvx::bench::SmoothPhoto(1224, 816);
  return preview.get();
}

double MemcpyMedian(const CSurfaceData& s, int runs) {
  const size_t bytes = size_t(CSurfaceData::ComputeStride(s.GetWidth())) * 4 * s.GetHeight();
  std::vector<uint8_t> a(bytes, 1), b(bytes, 2);
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::DoNotOptimize(b.data());
    t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

// Thread CPU seconds of each of `count` parts of one run, the parts run in turn on this thread.
std::vector<double> PartTimes(CFiltri& registry, FilterId id, CSurfaceData* source, CSurfaceData* dest, int count) {
  CFilterTemplate32* filter = registry.GetFilter32(id);
  s_FiltriValues values = registry.SelectFilter32(id)->Values;
  CSurfaceData* s = source;
  CSurfaceData* d = dest;
  filter->Setup(&s, &d, &values);
  const int w = source->GetWidth(), h = source->GetHeight();
  s_FilterRegion whole{0, 0, w, h, w, h};
  // As the registry runs it: a filter that is not split runs as one part. Such a filter may hand work of
  // its own to the workers (the colour drops' row bands), which this thread's CPU would not see: it is
  // timed by the wall clock.
  const bool unsplit = filter->Multithread != 1;
  if (unsplit) count = 1;
  count = std::clamp(filter->PartsFor(count), 1, count);
  std::vector<double> times;
  for (int i = 0; i < count; ++i) {
    s_FilterRegion part;
    filter->SplitRegionByMode(count, &whole, i, &part);
    CFilterProgress progress;
    const auto w0 = std::chrono::steady_clock::now();
    const double t0 = ThreadSeconds();
    filter->Apply(&progress, &part, i);
    times.push_back(unsplit ? std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count()
                            : ThreadSeconds() - t0);
  }
  filter->Cleanup();
  return times;
}

void BM_FilterParts(benchmark::State& state, FilterId id) {
  CSurfaceData* source = Preview();
  CSurfaceData dest(source->GetWidth(), source->GetHeight(), 4, CMemManager::ModeRam);
  CFiltri registry;
  SetFilterRunSeed(1);
  std::vector<double> best(8, 1e9);
  double one = 1e9;
  for (auto _ : state) {
    const std::vector<double> t = PartTimes(registry, id, source, &dest, 8);
    best.resize(t.size());
    for (size_t i = 0; i < t.size(); ++i) best[i] = std::min(best[i], t[i]);
    one = std::min(one, PartTimes(registry, id, source, &dest, 1)[0]);
  }
  SetFilterRunSeed(-1);
  const auto heaviest = std::max_element(best.begin(), best.end());
  double sum = 0;
  for (double t : best) sum += t;
  const double copy = MemcpyMedian(*source, 9);
  state.counters["one_ms"] = one * 1e3;
  state.counters["max_part_ms"] = *heaviest * 1e3;
  state.counters["heaviest"] = double(heaviest - best.begin());
  state.counters["sum_ms"] = sum * 1e3;
  state.counters["balance"] = sum / *heaviest;
  state.counters["share"] = *heaviest / sum;
  state.counters["memcpy_ms"] = copy * 1e3;
  state.counters["max_x_memcpy"] = *heaviest / copy;
}

// The painting filters whose previews were measured above 50x the memcpy.
const FilterId kIds[] = {140, 170, 131, 124, 123, 127, 129, 130, 117, 110, 102, 121, 125, 109, 116, 137, 134, 135, 132};

const bool kRegistered = [] {
  for (FilterId id : kIds)
    benchmark::RegisterBenchmark(("BM_FilterParts/" + std::to_string(id) + "/1MP").c_str(),
                                 [id](benchmark::State& state) { BM_FilterParts(state, id); })
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
