// Small loops shared by the painting and drawing filters.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "filters/edge_operators.h"
#include "filters/filter_progress.h"
#include "filters/filter_region.h"
#include "surface/surface_data.h"

// Rows y0 .. y1 - 1 of a filter whose loops run over other rows than its region's (grown or inset
// bounds): each row adds `share` / region height to the progress; stops when the run is stopped.
// Returns false when stopped. The caller finishes the progress.
template <class RowFn>
bool ForRowsOf(CFilterProgress& progress, const s_FilterRegion& region, int y0, int y1, RowFn&& row,
               float share = 100.0f) {
  const float step = region.Height() > 0 ? share / static_cast<float>(region.Height()) : 0.0f;
  for (int y = y0; y < y1; ++y) {
    if (progress.Stopped()) return false;
    progress.Add(step);
    row(y);
  }
  return !progress.Stopped();
}

// A stroke's coordinate truncated toward zero; far beyond the image (a hand-made stroke length) it
// stays beyond the image instead of overflowing the int.
inline int StrokeCoordinate(double v) { return static_cast<int>(std::clamp(v, -2.0, 1e9)); }

// Every byte of the region's pixels 255: white paper, opaque.
inline void PaperFill(CSurfaceData& dst, const s_FilterRegion& region) {
  for (int y = region.Top; y < region.Bottom; ++y)
    std::memset(dst.GetPixelPtr(region.Left, y), 255, 4 * static_cast<size_t>(region.Width()));
}

// Row y of the region, columns Left .. Right - 1, set to the pixel B, G, R, A.
inline void FillRegionRow(CSurfaceData& dst, const s_FilterRegion& region, int y, const uint8_t (&bgra)[4]) {
  uint8_t* d = dst.GetPixelPtr(region.Left, y);
  for (int x = region.Left; x < region.Right; ++x, d += 4) std::memcpy(d, bgra, 4);
}

// The pixels that the edge filters measure: those of the region's bounds grown by 2, stepped in by
// one so that their 3x3 block stays on the image, cut to the region the worker writes. fn(x, y) for
// each; rows as in ForRowsOf.
template <class PixelFn>
bool ForEdgePixels(const CSurfaceData& src, CFilterProgress& progress, const s_FilterRegion& region, float share,
                   PixelFn&& fn) {
  const s_FilterRegion g = GrowBounds(region, 2, src.GetWidth(), src.GetHeight());
  const int x0 = std::max(g.Left + 1, region.Left), x1 = std::min(g.Right - 1, region.Right);
  return ForRowsOf(
      progress, region, std::max(g.Top + 1, region.Top), std::min(g.Bottom - 1, region.Bottom),
      [&](int y) {
        for (int x = x0; x < x1; ++x) fn(x, y);
      },
      share);
}

// Division of 32-bit numbers by a fixed d (0 < d < 2^31) by products instead of a divide instruction: the
// quotient and remainder by a 64-bit reciprocal, exact for every 32-bit n. For loops that divide by the
// same number many times (rand() % width, a level's sum / step).
class CDivisor {
 public:
  explicit CDivisor(uint32_t d) : d_(d), m_(~uint64_t(0) / d + 1) {}
  // The reciprocal of 1 wraps to 0.
  uint32_t Quotient(uint32_t n) const {
    return d_ == 1 ? n : static_cast<uint32_t>((static_cast<Wide>(m_) * n) >> 64);
  }
  // n % d for 0 <= n < 2^31.
  int Remainder(int n) const {
    const uint64_t low = m_ * static_cast<uint32_t>(n);
    return static_cast<int>((static_cast<Wide>(low) * d_) >> 64);
  }

 private:
  __extension__ using Wide = unsigned __int128;
  uint64_t d_, m_;
};
