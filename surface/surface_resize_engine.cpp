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
inline uint8_t ToByte(double v) {
  const double t = v + 0.5;
  if (t < 0) return 0;
  if (t >= 255) return 255;
  return static_cast<uint8_t>(static_cast<int>(t));
}

// Ends the progress display however Scale leaves.
struct ProgressScope {
  CProgressBar* p;
  explicit ProgressScope(CProgressBar* bar) : p(bar) {
    if (p) p->Begin();
  }
  ~ProgressScope() {
    if (p) p->End();
  }
};

}  // namespace

CSurfaceResizeEngine::CSurfaceResizeEngine(const CSurfaceResizeFilters* kernel, CProgressBarFilter* progress)
    : progress_(progress), kernel_(kernel), workers_(SurfaceWorkerCount()) {}

CSurfaceResizeEngine::~CSurfaceResizeEngine() { delete progress_; }

void CSurfaceResizeEngine::Scale(CSurfaceData* source, int sourceWidth, int sourceHeight, CSurfaceData*& result,
                                 int newWidth, int newHeight) {
  ProgressScope scope(progress_);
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
      for (int x = 0; x < destWidth; ++x) {
        const int left = table.GetLeft(x);
        const int n = table.GetRight(x) - left + 1;
        const double* w = table.GetWeights(x);
        const double* p = line.data() + 4 * static_cast<size_t>(left);
        double b = 0, g = 0, r = 0, a = 0;
        for (int k = 0; k < n; ++k, p += 4) {
          b += w[k] * p[0];
          g += w[k] * p[1];
          r += w[k] * p[2];
          a += w[k] * p[3];
        }
        d[4 * x] = ToByte(b);
        d[4 * x + 1] = ToByte(g);
        d[4 * x + 2] = ToByte(r);
        d[4 * x + 3] = ToByte(a);
      }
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
    std::vector<double> acc(bytes);
    for (int y = first; y < last; ++y) {
      std::fill(acc.begin(), acc.end(), 0.0);
      const int left = table.GetLeft(y);
      const int n = table.GetRight(y) - left + 1;
      const double* w = table.GetWeights(y);
      for (int k = 0; k < n; ++k) {
        const uint8_t* s = source->GetRowPtr(left + k);
        const double wk = w[k];
        for (size_t i = 0; i < bytes; ++i) acc[i] += wk * s[i];
      }
      uint8_t* d = dest->GetRowPtr(y);
      for (size_t i = 0; i < bytes; ++i) d[i] = ToByte(acc[i]);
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
