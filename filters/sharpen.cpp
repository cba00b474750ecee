#include "filters/sharpen.h"

#include <algorithm>
#include <cstring>

#include "surface/surface_data.h"

namespace {

// The row loop both filters share: pixels of the image's first and last rows and columns are copied
// from the source (all four bytes); every other pixel of the region gets sharpen(up, centre, down)
// on each colour channel, where the three pointers address the channel in the rows y - 1, y, y + 1
// (4 bytes per pixel, so +-4 is the next pixel), and alpha 0.
template <class SharpenFn>
void SharpenRows(CFilterProgress& progress, const s_FilterRegion& region, const CSurfaceData& src,
                 CSurfaceData& dst, SharpenFn&& sharpen) {
  const int w = src.GetWidth(), h = src.GetHeight();
  ForEachRow(progress, region, [&](int y) {
    const uint8_t* s = src.GetPixelPtr(region.Left, y);
    uint8_t* d = dst.GetPixelPtr(region.Left, y);
    if (y == 0 || y == h - 1) {
      std::memcpy(d, s, static_cast<size_t>(region.Right - region.Left) * 4);
      return;
    }
    const uint8_t* up = src.GetPixelPtr(region.Left, y - 1);
    const uint8_t* down = src.GetPixelPtr(region.Left, y + 1);
    for (int x = region.Left; x < region.Right; ++x, s += 4, d += 4, up += 4, down += 4) {
      if (x == 0 || x == w - 1) {
        std::memcpy(d, s, 4);
        continue;
      }
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(std::clamp(sharpen(up + c, s + c, down + c), 0, 255));
      d[3] = 0;
    }
  });
}

}  // namespace

CFilter_Sharpen32::CFilter_Sharpen32() { SetIdentity(400, "03.00.00"); }

void CFilter_Sharpen32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  SharpenRows(*progress, *region, **Source, **Destination, [](const uint8_t* u, const uint8_t* c, const uint8_t* d) {
    const int centre = *c;
    return centre + (4 * centre - c[-4] - c[4] - *u - *d) / 2;
  });
}

CFilter_Sharp32::CFilter_Sharp32() { SetIdentity(401, "03.00.00"); }

void CFilter_Sharp32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  SharpenRows(*progress, *region, **Source, **Destination, [](const uint8_t* u, const uint8_t* c, const uint8_t* d) {
    const int around = u[-4] + u[0] + u[4] + c[-4] + c[4] + d[-4] + d[0] + d[4];
    return 9 * c[0] - around;
  });
}

TVX_DEFINE_FILTER(CFilter_Sharpen32)
TVX_DEFINE_FILTER(CFilter_Sharp32)
