#include "filters/cutout_simple.h"

#include <algorithm>

#include "filters/pixel_loop.h"
#include "surface/surface_data.h"

CFilter_ScontornoSimple32::CFilter_ScontornoSimple32() {
  SetIdentity(950, "03.00.00");
  option.AddSlider(0, 1, 255, 40, "__LIVELLO__");
  option.AddSlider(1, 0, 100, 50, "__SMOOTH__");
  WritesWholeRegion = true;
}

void CFilter_ScontornoSimple32::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  ColorHelperFor(threadIndex);
  const CSurfaceData& src = **Source;
  CSurfaceData* trimap = Work.Mask;
  if (!trimap || trimap->GetBytesPerPixel() != 1 || trimap->GetWidth() != src.GetWidth() ||
      trimap->GetHeight() != src.GetHeight()) {
    ForEachPixel(src, **Destination, *progress, *region, [](const uint8_t* s, uint8_t* d, int, int) {
      std::copy(s, s + 4, d);
    });
    return;
  }
  const uint8_t undecided = Work.Value[0] >= 2 ? 0 : 255;
  uint8_t quantised[256], alpha[256];
  for (int m = 0; m < 256; ++m) {
    quantised[m] = m < 8 ? 0 : m > 190 ? 255 : 128;
    alpha[m] = quantised[m] == 128 ? undecided : quantised[m];
  }
  const s_FilterRegion r = *region;
  CSurfaceData& dst = **Destination;
  ForEachRow(*progress, r, [&](int y) {
    const uint8_t* s = src.GetPixelPtr(r.Left, y);
    uint8_t* d = dst.GetPixelPtr(r.Left, y);
    uint8_t* m = trimap->GetPixelPtr8(r.Left, y);
    for (int x = r.Left; x < r.Right; ++x, s += 4, d += 4, ++m) {
      const uint8_t a = alpha[*m];
      *m = quantised[*m];
      d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = a;
    }
  });
}

TVX_DEFINE_FILTER(CFilter_ScontornoSimple32)
