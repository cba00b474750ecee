/*
 * Turns a pixel into byte-sized hue, saturation and value; the pen's version runs the plain
 * conversion first, then adjusts only its value and saturation bytes.
 */
#include "filters/artistic/felt_pen_colour.h"

#include <algorithm>

#include "surface/surface_math.h"

// Every step is worked in double and kept in a float, as the pen's colours always were.
s_Hsv8 FeltPenHsvPlain(const s_Pixel32& pixel) {
  const float r = static_cast<float>(pixel.R / 255.0);
  const float g = static_cast<float>(pixel.G / 255.0);
  const float b = static_cast<float>(pixel.B / 255.0);
  const float mx = Max3(r, g, b), mn = Min3(r, g, b);
  const float d = static_cast<float>(double(mx) - mn);
  const float sa = mx != 0.0f ? static_cast<float>(double(d) / mx) : 0.0f;
  float h = 360.0f;
  // Greys and black skip this block, so d is never zero as a divisor.
  if (sa != 0.0f) {
    if (r == mx) h = static_cast<float>((double(g) - b) / d);
    else if (g == mx) h = static_cast<float>((double(b) - r) / d + 2.0);
    else h = static_cast<float>((double(r) - g) / d + 4.0);
    h = static_cast<float>(double(h) * 60.0);
    // Negative when red is largest and blue exceeds green: R, G, B of 255, 0, 128 give about -30,
    // wrapped to 330, byte 233.
    if (h < 0.0f) h = static_cast<float>(double(h) + 360.0);
  }
  s_Hsv8 out;
  out.V = static_cast<uint8_t>(static_cast<int>(255.0 * mx));
  out.S = static_cast<uint8_t>(static_cast<int>(255.0 * sa));
  out.H = static_cast<uint8_t>(static_cast<int>(255.0 * h / 360.0));
  out.A = pixel.A;
  return out;
}

s_Hsv8 FeltPenHsv(const s_Pixel32& pixel) {
  s_Hsv8 out = FeltPenHsvPlain(pixel);
  out.V = std::max<uint8_t>(out.V, 85);
  // Capped before the second factor, so saturation ends at 242 at most: 200 gives 280, then 255,
  // then 242.
  const int s = std::min(255, static_cast<int>(out.S * 1.4));
  out.S = static_cast<uint8_t>(static_cast<int>(s * 0.95));
  return out;
}
