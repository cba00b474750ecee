// Pixel greys a row at a time, in vector registers (AVX2 where the processor has it).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "filters/filter_progress.h"
#include "surface/surface_data.h"

// The word B = G = R = level, alpha 0, of each grey level: the table GreyLevelRow reads.
inline void GreyWords(const uint8_t level[256], uint32_t words[256]) {
  for (int i = 0; i < 256; ++i) words[i] = level[i] * 0x010101u;
}

// For n pixels (B, G, R, A bytes): the grey (77 R + 150 G + 29 B) >> 8 through `words`, with the
// pixel's alpha where alphaMask is 0xFF000000 and alpha 0 where it is 0. Source and destination are
// the same row or do not overlap.
void GreyLevelRow(const uint8_t* src, uint8_t* dst, size_t n, const uint32_t words[256], uint32_t alphaMask);

// Every row of `region` from source to destination through GreyLevelRow.
inline void ForEachGreyRow(const CSurfaceData& source, CSurfaceData& destination, CFilterProgress& progress,
                           const s_FilterRegion& region, const uint32_t words[256], uint32_t alphaMask) {
  const size_t n = static_cast<size_t>(std::max(region.Width(), 0));
  ForEachRow(progress, region, [&](int y) {
    GreyLevelRow(source.GetPixelPtr(region.Left, y), destination.GetPixelPtr(region.Left, y), n, words, alphaMask);
  });
}
