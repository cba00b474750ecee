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

}  // namespace

CSurfaceResizeEngine::CSurfaceResizeEngine(const CSurfaceResizeFilters* kernel, CProgressBarFilter* progress)
    : progress_(progress), kernel_(kernel), workers_(SurfaceWorkerCount()) {}

CSurfaceResizeEngine::~CSurfaceResizeEngine() { delete progress_; }

void CSurfaceResizeEngine::Scale(CSurfaceData* source, int sourceWidth, int sourceHeight, CSurfaceData*& result,
                                 int newWidth, int newHeight) {
  CProgressScope scope(progress_);
  const bool verticalFirst =
      static_cast<int64_t>(sourceWidth) * newHeight < static_cast<int64_t>(sourceHeight) * newWidth;
  int ok;
  if (verticalFirst) {
    auto temp = std::make_unique<CSurfaceData>(sourceWidth, newHeight, 4, CMemManager::ModeAuto);
    temp->MapPixels();
    progressTotal_ = newHeight + newHeight;
    ok = VerticalFilter(source, sourceWidth, sourceHeight, temp.get(), sourceWidth, newHeight, 0) &&
         HorizontalFilter(temp.get(), sourceWidth, newHeight, result, newWidth, newHeight, newHeight);
    temp->UnmapPixels();
  } else {
    auto temp = std::make_unique<CSurfaceData>(newWidth, sourceHeight, 4, CMemManager::ModeAuto);
    temp->MapPixels();
    progressTotal_ = sourceHeight + newHeight;
    ok = HorizontalFilter(source, sourceWidth, sourceHeight, temp.get(), newWidth, sourceHeight, 0) &&
         VerticalFilter(temp.get(), newWidth, sourceHeight, result, newWidth, newHeight, sourceHeight);
    temp->UnmapPixels();
  }
  progressTotal_ = 0;
  if (!ok) result->SetCancelled();
}

int CSurfaceResizeEngine::HorizontalFilter(CSurfaceData* source, int sourceWidth, int sourceHeight,
                                           CSurfaceData* dest, int destWidth, int destHeight, int offset) {
  if (sourceWidth == destWidth) {
    dest->CopyPixels(*source);
    return 1;
  }
  if (sourceWidth <= 0 || sourceHeight <= 0) return 1;  // nothing to sample: the destination stays 0
  const CSurfaceResizeWeightsTable table(*kernel_, destWidth, sourceWidth);
  const int rows = std::min(sourceHeight, destHeight);
  const int total = progressTotal_ ? progressTotal_ : destWidth + destHeight;
  const int done = RunLineBands(rows, workers_, progress_, offset, total, [&](int first, int last) {
    std::vector<double> line(static_cast<size_t>(sourceWidth) * 4);
    for (int y = first; y < last; ++y) {
      const uint8_t* s = source->GetRowPtr(y);
      for (size_t i = 0; i < line.size(); ++i) line[i] = s[i];
      uint8_t* d = dest->GetRowPtr(y);
      FilterRow(line.data(), table, d, destWidth);
    }
  });
  if (!done) dest->SetCancelled();
  return done;
}

// Each destination row is the weighted sum of whole source rows. Every byte gets the same sum, in
// the same order, as walking the column would give, while the memory is read row by row.
int CSurfaceResizeEngine::VerticalFilter(CSurfaceData* source, int sourceWidth, int sourceHeight,
                                         CSurfaceData* dest, int destWidth, int destHeight, int offset) {
  if (sourceHeight == destHeight) {
    dest->CopyPixels(*source);
    return 1;
  }
  if (sourceWidth <= 0 || sourceHeight <= 0) return 1;
  const CSurfaceResizeWeightsTable table(*kernel_, destHeight, sourceHeight);
  const size_t bytes = static_cast<size_t>(std::min(sourceWidth, destWidth)) * 4;
  const int total = progressTotal_ ? progressTotal_ : destWidth + destHeight;
  const int done = RunLineBands(destHeight, workers_, progress_, offset, total, [&](int first, int last) {
    // A slice of the row at a time, so the sums stay in the cache while the window's rows pass.
    constexpr size_t kSlice = 4096;
    std::vector<double> acc(std::min(bytes, kSlice));
    for (int y = first; y < last; ++y) {
      const int left = table.GetLeft(y);
      const int n = table.GetRight(y) - left + 1;
      const double* w = table.GetWeights(y);
      uint8_t* d = dest->GetRowPtr(y);
      for (size_t b0 = 0; b0 < bytes; b0 += kSlice) {
        const size_t len = std::min(kSlice, bytes - b0);
        std::fill(acc.begin(), acc.begin() + static_cast<ptrdiff_t>(len), 0.0);
        for (int k = 0; k < n; ++k) AccumulateRow(acc.data(), source->GetRowPtr(left + k) + b0, w[k], len);
        for (size_t i = 0; i < len; ++i) d[b0 + i] = ToByte(acc[i]);
      }
    }
  });
  if (!done) dest->SetCancelled();
  return done;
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
