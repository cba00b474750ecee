// The row colour converters of the point filters on one core, each as ns per pixel beside a memcpy of
// the same bytes timed in the same program: what a 24-megapixel point filter cannot go below on one
// worker. Rows of the 6000x4000 smooth photo (the filters' benchmark picture), 6000 pixels a call,
// through as many rows as a 6000x200 strip; CPU time of the calling thread.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <cstring>
#include <vector>

#include "filters/colour_models.h"
#include "filters/filtri.h"
#include "filters/hsl255.h"
#include "filters/lab8.h"
#include "surface/global_param.h"

namespace {

using tvx::bench::kW;

constexpr int kRows = 200;

void SetNsPerPixel(benchmark::State& state) {
  state.counters["ns/pixel"] =
      benchmark::Counter(double(kW) * kRows * state.iterations(),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The strip's source rows and one output row; the records of each row are made once beforehand.
struct Strip {
  Strip() : out(4 * kW) {
    CSurfaceData* photo = tvx::bench::Photo();
    for (int y = 0; y < kRows; ++y) rows.push_back(photo->GetRowPtr(y * 19));
    hsl.resize(kRows, std::vector<uint8_t>(4 * kW));
    hsv.resize(kRows, std::vector<uint8_t>(4 * kW));
    for (int y = 0; y < kRows; ++y) {
      RgbToHsl255Row(rows[y], hsl[y].data(), kW);
      RgbToHsvRow(rows[y], hsv[y].data(), kW);
    }
  }
  std::vector<const uint8_t*> rows;
  std::vector<std::vector<uint8_t>> hsl, hsv;
  std::vector<uint8_t> out;
};

Strip& TheStrip() {
  static Strip strip;
  return strip;
}

// row(y) for every row of the strip, once per iteration.
template <class RowFn>
void TimeRows(benchmark::State& state, RowFn&& row) {
  for (auto _ : state) {
    for (int y = 0; y < kRows; ++y) row(y);
    benchmark::ClobberMemory();
  }
  SetNsPerPixel(state);
}

void BM_RowMemcpy(benchmark::State& state) {
  Strip& s = TheStrip();
  TimeRows(state, [&](int y) { std::memcpy(s.out.data(), s.rows[y], 4 * kW); });
}

void BM_RgbToHsl255Row(benchmark::State& state) {
  Strip& s = TheStrip();
  TimeRows(state, [&](int y) { RgbToHsl255Row(s.rows[y], s.out.data(), kW); });
}

void BM_HslToRgbRow(benchmark::State& state) {
  Strip& s = TheStrip();
  TimeRows(state, [&](int y) { HslToRgbRow(s.hsl[y].data(), s.out.data(), kW); });
}

void BM_HslToRgbMappedRow(benchmark::State& state) {
  Strip& s = TheStrip();
  uint8_t hue[256], light[256], saturation[256];
  for (int i = 0; i < 256; ++i) {
    hue[i] = static_cast<uint8_t>(i + 20);
    light[i] = static_cast<uint8_t>(i * 3 / 4);
    saturation[i] = static_cast<uint8_t>(255 - i);
  }
  const HslRowMaps maps(hue, light, saturation);
  TimeRows(state, [&](int y) { HslToRgbMappedRow(s.hsl[y].data(), s.out.data(), kW, maps); });
}

void BM_RgbToHsvRow(benchmark::State& state) {
  Strip& s = TheStrip();
  TimeRows(state, [&](int y) { RgbToHsvRow(s.rows[y], s.out.data(), kW); });
}

void BM_HsvToRgbRow(benchmark::State& state) {
  Strip& s = TheStrip();
  TimeRows(state, [&](int y) { HsvToRgbRow(s.hsv[y].data(), s.out.data(), kW); });
}

// In place, as the filters map, with the pastel look's maps: mapping a record twice gives what
// mapping it once did, so the same rows can be mapped over and over.
void BM_MapHsvRow(benchmark::State& state) {
  Strip& s = TheStrip();
  uint8_t saturation[256], value[256];
  for (int i = 0; i < 256; ++i) {
    saturation[i] = static_cast<uint8_t>(i > 52 ? 42 : i);
    value[i] = static_cast<uint8_t>(i < 80 ? 80 : i);
  }
  TimeRows(state, [&](int y) { MapHsvRow(s.hsv[y].data(), kW, saturation, value); });
}

void BM_RgbToLab8Row(benchmark::State& state) {
  Strip& s = TheStrip();
  std::vector<uint32_t> lab(kW);
  for (auto _ : state) {
    for (int y = 0; y < kRows; ++y) lab8::RgbToLab8Row(s.rows[y], lab.data(), kW, lab8::detail::Tables::kEpsilon);
    benchmark::ClobberMemory();
  }
  SetNsPerPixel(state);
}

// A point filter of these converters on one worker over a 6000x200 strip of the photo, with its
// default values: process CPU time, so that the worker's time counts wherever it runs.
void BM_FilterOneWorker(benchmark::State& state) {
  static const std::unique_ptr<CSurfaceData> strip = tvx::bench::SmoothPhoto(kW, kRows);
  CSurfaceData dest(kW, kRows, 4, CMemManager::ModeRam);
  CFiltri registry;
  const FilterId id = static_cast<FilterId>(state.range(0));
  s_FiltriValues values = registry.SelectFilter32(id)->Values;
  GlobalParam.WorkerThreadCount = 1;
  CSurfaceData* s = strip.get();
  CSurfaceData* d = &dest;
  for (auto _ : state) registry.Apply(id, &s, &d, &values, 0);
  SetNsPerPixel(state);
}

BENCHMARK(BM_RowMemcpy);
BENCHMARK(BM_FilterOneWorker)
    ->ArgName("id")
    ->Arg(23)
    ->Arg(24)
    ->Arg(26)
    ->Arg(30)
    ->Arg(36)
    ->Arg(42)
    ->Arg(48)
    ->Arg(49)
    ->Arg(55)
    ->Arg(56)
    ->Arg(57)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_RgbToHsl255Row);
BENCHMARK(BM_HslToRgbRow);
BENCHMARK(BM_HslToRgbMappedRow);
BENCHMARK(BM_RgbToHsvRow);
BENCHMARK(BM_HsvToRgbRow);
BENCHMARK(BM_MapHsvRow);
BENCHMARK(BM_RgbToLab8Row);

}  // namespace
