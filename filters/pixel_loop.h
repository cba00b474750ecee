// The loop of a point filter: every pixel of the region, each destination pixel computed from the
// source pixel at the same place. fn(s, d, x, y) reads the whole source pixel before it writes, so
// the loop also works with one surface as source and destination.
#pragma once

#include <cstdint>

#include "filters/filter_progress.h"
#include "filters/filter_region.h"
#include "surface/surface_data.h"

template <class PixelFn>
void ForEachPixel(const CSurfaceData& src, CSurfaceData& dst, CFilterProgress& progress,
                  const s_FilterRegion& region, PixelFn&& fn) {
  ForEachRow(progress, region, [&](int y) {
    const uint8_t* s = src.GetPixelPtr(region.Left, y);
    uint8_t* d = dst.GetPixelPtr(region.Left, y);
    for (int x = region.Left; x < region.Right; ++x, s += 4, d += 4) fn(s, d, x, y);
  });
}

inline uint8_t ClampByte(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// A real value truncated toward zero into 0..255; NaN gives 0.
inline uint8_t TruncClampByte(double v) {
  if (!(v > 0.0)) return 0;
  return v >= 255.0 ? 255 : static_cast<uint8_t>(static_cast<int>(v));
}
