/*
 * Turns a 3x3 block of red values into one edge magnitude, sorts a magnitude into one of six
 * tones, and widens a region by a margin. A painter reads the block once per pixel and passes it
 * to an operator. The operators share no state and do not cap their results at 255.
 */
#include "filters/edge_operators.h"

#include <algorithm>
#include <cmath>

#include "surface/surface_data.h"

s_Red3x3 s_Red3x3::Read(const CSurfaceData& source, int x, int y) {
  // Pixels are four bytes with red at offset 2, so steps of 4 from here walk the three columns.
  const uint8_t* t = source.GetPixelPtr(x - 1, y - 1) + 2;
  const uint8_t* m = source.GetPixelPtr(x - 1, y) + 2;
  const uint8_t* b = source.GetPixelPtr(x - 1, y + 1) + 2;
  return {t[0], t[4], t[8], m[0], m[4], m[8], b[0], b[4], b[8]};
}

int EdgeInkGradient(const s_Red3x3& p) {
  const int gx = (p.TL + p.ML + p.BL - p.TR - p.MR - p.BR) / 3;
  const int gy = (p.BL + p.BR - p.TL - p.TR) / 3;
  return static_cast<int>(std::sqrt(double(gx * gx + gy * gy)));
}

// The result can pass 255: columns of 0, any equal value and 255 give gx = 255 + 360.6 + 255, cut
// to 870.
int EdgeFreiChen(const s_Red3x3& p) {
  const float s = std::sqrt(2.0f);
  const int gx = static_cast<int>(double(p.TR - p.TL) + double(s) * (p.MR - p.ML) + (p.BR - p.BL));
  const int gy = static_cast<int>(double(p.TL + p.TR - p.BL - p.BR) + double(s) * (p.TC - p.BC));
  return static_cast<int>(std::sqrt(double(gx * gx + gy * gy)));
}

// Five weights of -3 balance three of 5, so a flat block gives 0.
int EdgeKirsch(const s_Red3x3& p) {
  const int n = 5 * (p.TL + p.TC + p.TR) - 3 * (p.ML + p.MR + p.BL + p.BC + p.BR);
  const int e = 5 * (p.TR + p.MR + p.BR) - 3 * (p.TL + p.TC + p.ML + p.BL + p.BC);
  return static_cast<int>(std::sqrt(double(n) * n + double(e) * e));
}

int EdgeLaplacian(const s_Red3x3& p) {
  const int v = 4 * p.C - p.TC - p.ML - p.MR - p.BC;
  return static_cast<int>(std::sqrt(2.0 * v * v));
}

s_ThresholdLadder::s_ThresholdLadder(int base, int step) {
  // In unsigned arithmetic: only the low byte is kept, and any step of a hand-made record is safe.
  for (int i = 0; i < 5; ++i) T[i] = static_cast<uint8_t>(uint32_t(base) + uint32_t(i) * uint32_t(step));
}

// The search starts at the top threshold and the test is strict: with base 10 and step 20, m = 60
// first passes T[2] = 50 and gives tone 2, while m = 10 gives 5.
int s_ThresholdLadder::ToneOf(int m) const {
  for (int i = 4; i >= 0; --i)
    if (m > T[i]) return 4 - i;
  return 5;
}

s_FilterRegion GrowBounds(const s_FilterRegion& region, int g, int width, int height) {
  s_FilterRegion out = region;
  out.Left = std::max(region.Left - g, 0);
  out.Top = std::max(region.Top - g, 0);
  out.Right = region.Right + g >= width - 1 ? width - 1 : region.Right + g;
  out.Bottom = region.Bottom + g >= height - 1 ? height - 1 : region.Bottom + g;
  return out;
}
