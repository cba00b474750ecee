#include "filters/hsl255.h"

namespace hsl255_detail {

Tables::Tables() : reciprocal{} {
  for (int d = 1; d < 512; ++d) reciprocal[d] = ((uint64_t(1) << 32) + d - 1) / d;
  for (uint32_t sum = 0; sum < 511; ++sum) lightness[sum] = static_cast<uint8_t>(Div(sum * 255 + 255, 510));
  lightness[511] = 0;
  for (uint32_t mx = 0; mx < 256; ++mx)
    for (uint32_t mn = 0; mn < 256; ++mn) {
      const uint32_t sum = mx + mn, d = mx - mn;
      const uint32_t rest = lightness[sum] <= 127 ? sum : 510 - sum;
      saturation[mx][mn] = mn < mx ? static_cast<uint8_t>(Div(d * 255 + rest / 2, rest)) : 0;
    }
  for (uint32_t d = 0; d < 256; ++d)
    for (uint32_t n = 0; n < 256; ++n) share[d][n] = d > 0 && n <= d ? static_cast<uint8_t>(Div(n * 42 + d / 2, d)) : 0;
  for (int i = 0; i < 256; ++i) {
    unit[i] = static_cast<float>(i * (1.0 / 255.0));
    // The hue in degrees, shifted by +120, 0 and -120 for R, G and B and brought into 0..360.
    const float h = static_cast<float>(i * 360.0 * (1.0 / 255.0));
    const float hues[3] = {static_cast<float>(double(h) + 120.0), h, static_cast<float>(double(h) - 120.0)};
    for (int c = 0; c < 3; ++c) {
      float x = hues[c];
      if (x > 360.0f) x = static_cast<float>(double(x) - 360.0);
      else if (x < 0.0f) x = static_cast<float>(double(x) + 360.0);
      // Rising ramp from m1, flat m2, falling ramp, flat m1.
      Segment& s = segment[c][i];
      if (x < 60.0f) s = {kRamp, double(x)};
      else if (x < 180.0f) s = {kTop, 0.0};
      else if (x < 240.0f) s = {kRamp, 240.0 - x};
      else s = {kRamp, 0.0};
    }
    // A ramp at 0 degrees is m1 itself: m1 + (m2 - m1) x 0 x (1/60) adds nothing.
    rampX[i] = 0.0;
    for (int c = 0; c < 3; ++c) {
      const Segment& s = segment[c][i];
      if (s.kind == kTop) shift[i][c] = 8;
      else if (s.x == 0.0) shift[i][c] = 0;
      else {  // the channels are 120 degrees apart, so only one is ever here
        rampX[i] = s.x;
        shift[i][c] = 16;
      }
    }
  }
}

const Tables kTables;

}  // namespace hsl255_detail
