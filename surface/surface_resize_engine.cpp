#include "surface/surface_resize_engine.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/os/workers.h"
#include "surface/surface_bands.h"
#include "surface/surface_data.h"
#include "surface/surface_resize_filters.h"

namespace {

// accumulator + 0.5, truncated, limited to a byte.
// (Written without branches so that whole rows convert in vector registers; the truncation of
// anything in (-1, 0) is 0 anyway, so clamping before truncating gives the same byte.)
inline uint8_t ToByte(double v) {
  const double t = std::min(std::max(v + 0.5, 0.0), 255.0);
  return static_cast<uint8_t>(static_cast<int>(t));
}

// B, G, R, A of one pixel, read from any double-aligned address.
using Double4 = double __attribute__((vector_size(32), aligned(8)));
#define Load4(p) (*reinterpret_cast<const Double4*>(p))

// One destination row of the horizontal pass from a source row already widened to doubles: for
// each pixel the weighted sum of its window, channel by channel, in window order. Four pixels are
// summed side by side so that their additions do not wait on each other; each pixel's own sum is
// unchanged. Built also for AVX2, where one pixel fits one register.
#if defined(__x86_64__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void FilterRow(const double* line, const CSurfaceResizeWeightsTable& table, uint8_t* d, int destWidth) {
  auto finish = [&](int x, const Double4& acc) {
    for (int c = 0; c < 4; ++c) d[4 * x + c] = ToByte(acc[c]);
  };
  int x = 0;
  for (; x + 4 <= destWidth; x += 4) {
    Double4 acc[4] = {};
    const double* w[4];
    const double* p[4];
    int n[4];
    for (int i = 0; i < 4; ++i) {
      const int left = table.GetLeft(x + i);
      n[i] = table.GetRight(x + i) - left + 1;
      w[i] = table.GetWeights(x + i);
      p[i] = line + 4 * static_cast<size_t>(left);
    }
    const int common = std::max(0, std::min(std::min(n[0], n[1]), std::min(n[2], n[3])));
    for (int k = 0; k < common; ++k) {
      acc[0] += w[0][k] * Load4(p[0] + 4 * k);
      acc[1] += w[1][k] * Load4(p[1] + 4 * k);
      acc[2] += w[2][k] * Load4(p[2] + 4 * k);
      acc[3] += w[3][k] * Load4(p[3] + 4 * k);
    }
    for (int i = 0; i < 4; ++i) {
      for (int k = common; k < n[i]; ++k) acc[i] += w[i][k] * Load4(p[i] + 4 * k);
      finish(x + i, acc[i]);
    }
  }
  for (; x < destWidth; ++x) {
    const int left = table.GetLeft(x);
    const int n = table.GetRight(x) - left + 1;
    const double* w = table.GetWeights(x);
    const double* p = line + 4 * static_cast<size_t>(left);
    Double4 acc = {};
    for (int k = 0; k < n; ++k) acc += w[k] * Load4(p + 4 * k);
    finish(x, acc);
  }
}

// Adds weight x every byte of a source row to the accumulators.
#if defined(__x86_64__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void AccumulateRow(double* acc, const uint8_t* s, double weight, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) acc[i] += weight * s[i];
}

// One row of the horizontal pass: the source row widened to doubles in `line`, then filtered.
void HorizontalRow(const uint8_t* s, int sourceWidth, const CSurfaceResizeWeightsTable& table,
                   std::vector<double>& line, uint8_t* d, int destWidth) {
  const size_t bytes = static_cast<size_t>(sourceWidth) * 4;
  for (size_t i = 0; i < bytes; ++i) line[i] = s[i];
  FilterRow(line.data(), table, d, destWidth);
}

// A slice of the row at a time, so the sums stay in the cache while the window's rows pass.
constexpr size_t kSlice = 4096;

// One row of the vertical pass: destination row y as the weighted sum of whole rows rowOf(r). Every
// byte gets the same sum, in the same order, as walking the column would give, while the memory is
// read row by row. `acc` holds min(bytes, kSlice) doubles.
template <class RowOf>
void VerticalRow(RowOf&& rowOf, const CSurfaceResizeWeightsTable& table, int y, size_t bytes, double* acc,
                 uint8_t* d) {
  const int left = table.GetLeft(y);
  const int n = table.GetRight(y) - left + 1;
  const double* w = table.GetWeights(y);
  for (size_t b0 = 0; b0 < bytes; b0 += kSlice) {
    const size_t len = std::min(kSlice, bytes - b0);
    std::fill(acc, acc + len, 0.0);
    for (int k = 0; k < n; ++k) AccumulateRow(acc, rowOf(left + k) + b0, w[k], len);
    for (size_t i = 0; i < len; ++i) d[b0 + i] = ToByte(acc[i]);
  }
}

// Destination rows each worker takes per band when a bar is shown: the horizontal-first order
// redoes the rows a band's window shares with the band before, so bands are not made too thin.
constexpr int kRowsPerWorker = 32;

}  // namespace

CSurfaceResizeEngine::CSurfaceResizeEngine(const CSurfaceResizeFilters* kernel, CProgressBarFilter* progress)
    : progress_(progress), kernel_(kernel), workers_(SurfaceWorkerCount()) {}

CSurfaceResizeEngine::~CSurfaceResizeEngine() { delete progress_; }

// Both passes run row band by row band straight into the result: a worker keeps only the rows of
// the intermediate picture its band needs (one row when the vertical pass runs first; the window of
// the vertical filter, in a ring, when the horizontal pass runs first). The intermediate rows hold
// the same bytes a whole intermediate buffer would, so the result is unchanged; the smaller
// intermediate picture still decides which pass runs first.
void CSurfaceResizeEngine::Scale(CSurfaceData* source, int sourceWidth, int sourceHeight, CSurfaceData*& result,
                                 int newWidth, int newHeight) {
  CProgressScope scope(progress_);
  const int sw = sourceWidth, sh = sourceHeight, nw = newWidth, nh = newHeight;
  if (sw == nw && sh == nh) {
    result->CopyPixels(*source, workers_);
    return;
  }
  if (sw <= 0 || sh <= 0 || nw <= 0 || nh <= 0) return;  // nothing to sample: the result stays 0
  const bool verticalFirst = static_cast<int64_t>(sw) * nh < static_cast<int64_t>(sh) * nw;
  const CSurfaceResizeWeightsTable across(*kernel_, nw, sw);
  const CSurfaceResizeWeightsTable down(*kernel_, nh, sh);
  const size_t sourceBytes = static_cast<size_t>(sw) * 4, newBytes = static_cast<size_t>(nw) * 4;
  auto sourceRow = [&](int r) -> const uint8_t* { return source->GetRowPtr(r); };

  auto verticalThenHorizontal = [&](int first, int last) {
    std::vector<double> line(sourceBytes), acc(std::min(sourceBytes, kSlice));
    std::vector<uint8_t> mid(sourceBytes);
    for (int y = first; y < last; ++y) {
      // Row y of the source exists only when the height stays.
      const uint8_t* m = mid.data();
      if (sh != nh) VerticalRow(sourceRow, down, y, sourceBytes, acc.data(), mid.data());
      else m = source->GetRowPtr(y);
      uint8_t* d = result->GetRowPtr(y);
      if (sw == nw) std::memcpy(d, m, newBytes);
      else HorizontalRow(m, sw, across, line, d, nw);
    }
  };

  auto horizontalThenVertical = [&](int first, int last) {
    std::vector<double> line(sourceBytes), acc(std::min(newBytes, kSlice));
    if (sh == nh) {
      for (int y = first; y < last; ++y) HorizontalRow(source->GetRowPtr(y), sw, across, line, result->GetRowPtr(y), nw);
      return;
    }
    if (sw == nw) {
      for (int y = first; y < last; ++y) VerticalRow(sourceRow, down, y, newBytes, acc.data(), result->GetRowPtr(y));
      return;
    }
    // Horizontally filtered source rows, row r in slot r % slots; a window never spans more rows
    // than there are slots, so the rows of one destination row never evict each other.
    const int slots = std::max(1, down.GetWindowSize());
    std::vector<uint8_t> ring(static_cast<size_t>(slots) * newBytes);
    std::vector<int> held(static_cast<size_t>(slots), -1);
    auto filteredRow = [&](int r) -> const uint8_t* {
      const int slot = r % slots;
      uint8_t* row = ring.data() + static_cast<size_t>(slot) * newBytes;
      if (held[slot] != r) {
        HorizontalRow(source->GetRowPtr(r), sw, across, line, row, nw);
        held[slot] = r;
      }
      return row;
    };
    for (int y = first; y < last; ++y) VerticalRow(filteredRow, down, y, newBytes, acc.data(), result->GetRowPtr(y));
  };

  const int band = std::max(DefaultBand(workers_), kRowsPerWorker * std::max(workers_, 1));
  const int done = verticalFirst ? RunLineBands(nh, workers_, progress_, 0, nh, band, 1, verticalThenHorizontal)
                                 : RunLineBands(nh, workers_, progress_, 0, nh, band, 1, horizontalThenVertical);
  if (!done) result->SetCancelled();
}

void CSurfaceResizeEngineFast::Scale(const CSurfaceData* source, int sourceWidth, int sourceHeight, CSurfaceData* dest,
                                     int destWidth, int destHeight, int workers) {
  if (sourceWidth <= 0 || sourceHeight <= 0 || destWidth <= 0 || destHeight <= 0) return;
  const double xr = static_cast<double>(sourceWidth) / destWidth;
  const double yr = static_cast<double>(sourceHeight) / destHeight;
  std::vector<int> column(destWidth);
  for (int j = 0; j < destWidth; ++j) column[j] = std::min(static_cast<int>(j * xr), sourceWidth - 1);
  const int bpp = source->GetBytesPerPixel();
  tvx::os::ParallelRows(0, destHeight, workers, [&](int first, int last) {
    for (int i = first; i < last; ++i) {
      const uint8_t* s = source->GetRowPtr(std::min(static_cast<int>(i * yr), sourceHeight - 1));
      uint8_t* d = dest->GetRowPtr(i);
      if (bpp == 4) {
        for (int j = 0; j < destWidth; ++j) std::memcpy(d + 4 * j, s + 4 * column[j], 4);
      } else {
        for (int j = 0; j < destWidth; ++j) d[j] = s[column[j]];
      }
    }
  });
}

void CSurfaceResizeEngineMipMap::Scale(const CSurfaceData* source, int sourceWidth, int sourceHeight,
                                       CSurfaceData* dest, int destWidth, int destHeight, int workers) {
  if (sourceWidth <= 0 || sourceHeight <= 0 || destWidth <= 0 || destHeight <= 0) return;
  const double xr = static_cast<double>(sourceWidth) / destWidth;
  const double yr = static_cast<double>(sourceHeight) / destHeight;
  std::vector<int> c0(destWidth), c1(destWidth);
  for (int j = 0; j < destWidth; ++j) {
    c0[j] = static_cast<int>(j * xr) % sourceWidth;
    c1[j] = (c0[j] + 1) % sourceWidth;
  }
  tvx::os::ParallelRows(0, destHeight, workers, [&](int first, int last) {
    for (int i = first; i < last; ++i) {
      const int r0 = static_cast<int>(i * yr) % sourceHeight;
      const int r1 = (r0 + 1) % sourceHeight;
      const uint8_t* s0 = source->GetRowPtr(r0);
      const uint8_t* s1 = source->GetRowPtr(r1);
      uint8_t* d = dest->GetRowPtr(i);
      for (int j = 0; j < destWidth; ++j) {
        const int a = 4 * c0[j], b = 4 * c1[j];
        for (int c = 0; c < 3; ++c) d[4 * j + c] = static_cast<uint8_t>((s0[a + c] + s0[b + c] + s1[a + c] + s1[b + c]) >> 2);
        d[4 * j + 3] = 0;
      }
    }
  });
}
