// Every pixel of a region through a byte colour model, a row at a time through the vectorised row
// converters: change(record, pixel) edits the model record of each source pixel, and the records go
// back to the destination. Source and destination may be the same surface.
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "filters/colour_models.h"
#include "filters/hsl255.h"
#include "filters/pixel_loop.h"
#include "surface/surface_data.h"

using ColourRowFn = void (*)(const uint8_t* in, uint8_t* out, size_t n);

template <class Record, class ChangeFn>
void ForEachRecordPixel(ColourRowFn toModel, ColourRowFn fromModel, const CSurfaceData& source,
                        CSurfaceData& destination, CFilterProgress& progress, const s_FilterRegion& region,
                        ChangeFn&& change) {
  static_assert(sizeof(Record) == 4);
  const size_t n = static_cast<size_t>(std::max(region.Width(), 0));
  std::vector<uint8_t> row(4 * n);
  ForEachRow(progress, region, [&](int y) {
    const uint8_t* s = source.GetPixelPtr(region.Left, y);
    toModel(s, row.data(), n);
    for (size_t k = 0; k < n; ++k) {
      Record record;
      std::memcpy(&record, &row[4 * k], 4);
      change(record, s_Pixel32::From(s + 4 * k));
      std::memcpy(&row[4 * k], &record, 4);
    }
    fromModel(row.data(), destination.GetPixelPtr(region.Left, y), n);
  });
}

// Through RgbToHsl255 and HslToRgb.
template <class ChangeFn>
void ForEachHslPixel(const CSurfaceData& source, CSurfaceData& destination, CFilterProgress& progress,
                     const s_FilterRegion& region, ChangeFn&& change) {
  ForEachRecordPixel<s_Hsl8>(RgbToHsl255Row, HslToRgbRow, source, destination, progress, region, change);
}

// Through RgbToHsv and HsvToRgb.
template <class ChangeFn>
void ForEachHsvPixel(const CSurfaceData& source, CSurfaceData& destination, CFilterProgress& progress,
                     const s_FilterRegion& region, ChangeFn&& change) {
  ForEachRecordPixel<s_Hsv8>(RgbToHsvRow, HsvToRgbRow, source, destination, progress, region, change);
}

// Every pixel of a region through RgbToHsl255, the byte maps of `maps` and HslToRgb: two passes over
// each row, none of them per byte.
inline void ForEachHslRowMapped(const CSurfaceData& source, CSurfaceData& destination, CFilterProgress& progress,
                                const s_FilterRegion& region, const HslRowMaps& maps) {
  const size_t n = static_cast<size_t>(std::max(region.Width(), 0));
  std::vector<uint8_t> row(4 * n);
  ForEachRow(progress, region, [&](int y) {
    RgbToHsl255Row(source.GetPixelPtr(region.Left, y), row.data(), n);
    HslToRgbMappedRow(row.data(), destination.GetPixelPtr(region.Left, y), n, maps);
  });
}
