// Every pixel of a region through the byte HSL model, a row at a time through the vectorised row
// converters: change(hsl, pixel) edits the HSL record of each source pixel, and the records go back
// to the destination through HslToRgb. Source and destination may be the same surface.
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "filters/hsl255.h"
#include "filters/pixel_loop.h"
#include "surface/surface_data.h"

template <class ChangeFn>
void ForEachHslPixel(const CSurfaceData& source, CSurfaceData& destination, CFilterProgress& progress,
                     const s_FilterRegion& region, ChangeFn&& change) {
  const size_t n = static_cast<size_t>(std::max(region.Width(), 0));
  std::vector<uint8_t> row(4 * n);
  ForEachRow(progress, region, [&](int y) {
    const uint8_t* s = source.GetPixelPtr(region.Left, y);
    RgbToHsl255Row(s, row.data(), n);
    for (size_t k = 0; k < n; ++k) {
      s_Hsl8 hsl;
      std::memcpy(&hsl, &row[4 * k], 4);
      change(hsl, s_Pixel32::From(s + 4 * k));
      std::memcpy(&row[4 * k], &hsl, 4);
    }
    HslToRgbRow(row.data(), destination.GetPixelPtr(region.Left, y), n);
  });
}
