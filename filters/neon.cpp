#include "filters/neon.h"

#include <algorithm>
#include <cmath>

#include "surface/surface_data.h"

CFilter_Neon32::CFilter_Neon32() {
  SetIdentity(34, "03.00.00");
  option.AddSlider(0, 1, 10, 2, "__LIVELLO__");
  option.AddSlider(1, 0, 5, 2, "__LIGHT__");
}

void CFilter_Neon32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int w = src.GetWidth(), h = src.GetHeight();
  // Both are 16-bit values. A negative distance would reach left of or above the image and a
  // negative gain has no meaning; both count as 0 (the sliders give 1..10 and 0..5). Any gain from
  // 18 on already saturates every non-zero difference.
  const int distance = std::max<int>(static_cast<int16_t>(Work.Value[0]), 0);
  const int gain = std::clamp<int>(static_cast<int16_t>(Work.Value[1]), 0, 20);
  ForEachRow(*progress, *region, [&](int y) {
    const uint8_t* p = src.GetPixelPtr(region->Left, y);
    const uint8_t* below = src.GetRowPtr(y + std::min(distance, h - 1 - y));
    uint8_t* d = dst.GetPixelPtr(region->Left, y);
    for (int x = region->Left; x < region->Right; ++x, p += 4, d += 4) {
      const uint8_t* f = p + 4 * std::min(distance, w - 1 - x);
      const uint8_t* o = below + 4 * x;
      for (int c = 0; c < 3; ++c) {
        const int64_t v = (int64_t((p[c] - f[c]) * (p[c] - f[c])) + (p[c] - o[c]) * (p[c] - o[c])) << gain;
        d[c] = static_cast<uint8_t>(std::min<int64_t>(static_cast<int64_t>(std::sqrt(double(v))), 255));
      }
    }
  });
}

TVX_DEFINE_FILTER(CFilter_Neon32)
