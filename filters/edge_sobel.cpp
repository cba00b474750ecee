/*
 * Computes a Sobel gradient of the red channel for each pixel and writes it to the destination as
 * opaque grey, either as a strength or as a direction code. Rows are handled independently,
 * reading only the source, so parts of a region can run side by side.
 */
#include "filters/edge_sobel.h"

#include <algorithm>
#include <cmath>

#include "surface/surface_data.h"

CFilter_EdgeSobel32::CFilter_EdgeSobel32() {
  SetIdentity(1000, "03.00.00");
  option.AddSlider(0, 1, 50, 5, "__LIVELLO__");
}

void CFilter_EdgeSobel32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int w = src.GetWidth(), h = src.GetHeight();
  // Widened to 64 bits before multiplying, so a large slider value cannot overflow.
  const int64_t threshold = int64_t(Work.Value[0]) * 10;
  const bool direction = Work.Value[1] != 0;
  const int x0 = std::max(region->Left, 1), x1 = std::min(region->Right, w - 2);
  ForEachRow(*progress, *region, [&](int y) {
    // Skipped rows still count towards the progress, and the test keeps the reads at y - 1 and y +
    // 1 inside the image.
    if (y < 1 || y > h - 3 || x0 >= x1) return;
    // Red channel of the rows above, at and below y, from column x0 - 1.
    const uint8_t* a = src.GetPixelPtr(x0 - 1, y - 1) + 2;
    const uint8_t* m = src.GetPixelPtr(x0 - 1, y) + 2;
    const uint8_t* b = src.GetPixelPtr(x0 - 1, y + 1) + 2;
    uint8_t* d = dst.GetPixelPtr(x0, y);
    for (int x = x0; x < x1; ++x, a += 4, m += 4, b += 4, d += 4) {
      // The weights on each side add up to 4, so dividing by 4 keeps a full 0 to 255 step at 255.
      const int gx = (a[8] + 2 * m[8] + b[8] - a[0] - 2 * m[0] - b[0]) / 4;
      const int gy = (a[0] + 2 * a[4] + a[8] - b[0] - 2 * b[4] - b[8]) / 4;
      const int magnitude = static_cast<int>(std::sqrt(double(gx * gx + gy * gy)));
      int v = magnitude;
      if (direction) {
        v = 0;
        if (magnitude > threshold) {
          // The angle is cut to whole radians: gx = 100, gy = 0 gives 1.57, cut to 1, and code
          // 208.
          const double angle = static_cast<int>(std::atan2(double(gx), gy == 0 ? 0.00001 : double(gy)));
          v = static_cast<int>((angle + 1.5707963267948966) * 255.0 * 0.3183098861837907);
        }
      }
      const auto out = static_cast<uint8_t>(std::min(v, 255));
      d[0] = d[1] = d[2] = out;
      d[3] = 255;
    }
  });
}
