/*
 * Two per-pixel relief filters whose Apply hands ForEachPixel a lambda working on B, G and R
 * separately. Neighbours are read from the source surface, not from results already written to the
 * destination. Each lambda deals with the edges that lack its diagonal neighbour before it fetches
 * that neighbour.
 */
#include "filters/artistic/emboss_snow.h"

#include <algorithm>
#include <cstdint>

#include "filters/pixel_loop.h"
#include "surface/surface_data.h"

CFilter_Emboss32::CFilter_Emboss32() {
  SetIdentity(300, "03.10.00");
  option.AddSlider(0, 0, 60, 28, "__DETTAGLIO__");
}

void CFilter_Emboss32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int w = src.GetWidth(), h = src.GetHeight();
  // Hand-made records can carry any level: sums in 64 bits, every byte held to 0..255.
  const int64_t e = int64_t(Work.Value[0]) + 100;
  const uint8_t grey = static_cast<uint8_t>(std::clamp<int64_t>(e, 0, 255));
  ForEachPixel(src, dst, *progress, *region, [&](const uint8_t* p, uint8_t* d, int x, int y) {
    // Tested before the column, so the bottom right corner takes the row's alpha, grey, and not 0.
    if (y == h - 1) {
      d[0] = d[1] = d[2] = d[3] = grey;
    } else if (x == w - 1) {
      d[0] = d[1] = d[2] = grey;
      d[3] = 0;
    } else {
      const uint8_t* q = src.GetPixelPtr(x + 1, y + 1);
      for (int c = 0; c < 3; ++c) {
        // The difference is folded, not cut, at zero: with e = 128, p = 10 and q = 200 give -62,
        // stored as 62.
        const int64_t v = p[c] + e - q[c];
        d[c] = static_cast<uint8_t>(std::min<int64_t>(v < 0 ? -v : v, 255));
      }
      d[3] = p[3];
    }
  });
}

CFilter_Snow32::CFilter_Snow32() {
  SetIdentity(301, "03.10.00");
  option.AddSlider(0, 1, 8, 4, "__DETTAGLIO__");
}

void CFilter_Snow32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int64_t gain = Work.Value[0];
  ForEachPixel(src, dst, *progress, *region, [&](const uint8_t* p, uint8_t* d, int x, int y) {
    if (x == 0 || y == 0) {
      d[0] = p[0], d[1] = p[1], d[2] = p[2], d[3] = p[3];
      return;
    }
    const uint8_t* u = src.GetPixelPtr(x - 1, y - 1);
    // With gain 4, p = 100 over u = 90 gives 140, while u = 130 gives -20, held to 0.
    for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(std::clamp<int64_t>(p[c] + (p[c] - u[c]) * gain, 0, 255));
    d[3] = p[3];
  });
}

TVX_DEFINE_FILTER(CFilter_Emboss32)
TVX_DEFINE_FILTER(CFilter_Snow32)
