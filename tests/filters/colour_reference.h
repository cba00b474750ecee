// Verbatim copies of the colour conversions as they were before they were made table-driven: the
// references that the exhaustive tests hold the fast versions to, byte for byte. Only the enclosing
// namespaces, `inline` (for a header) and qualified calls differ; never "improve" anything here.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "filters/colour_models.h"
#include "surface/surface_math.h"

namespace reference {

namespace {

constexpr long double kInv255 = 1.0L / 255.0L;
constexpr long double kInv60 = 1.0L / 60.0L;
constexpr long double kInv360 = 1.0L / 360.0L;

// a x c with c an extended-precision constant, rounded to a double.
inline double MulConst(double a, long double c) { return static_cast<double>(static_cast<long double>(a) * c); }

inline uint8_t TruncByte(double v) { return static_cast<uint8_t>(static_cast<int>(v)); }

// Byte x (1/255), the same values as MulConst, looked up.
struct ByteScales {
  ByteScales() {
    for (int i = 0; i < 256; ++i) unit[i] = MulConst(i, kInv255);
  }
  double unit[256];
};
inline const ByteScales kScales;

}  // namespace

inline s_Pixel32 HsvToRgb(const s_Hsv8& hsv) {
  float hd = static_cast<float>(kScales.unit[hsv.H] * 360.0);
  const float sf = static_cast<float>(kScales.unit[hsv.S]);
  const float vf = static_cast<float>(kScales.unit[hsv.V]);
  s_Pixel32 out;
  out.A = hsv.A;
  if (hsv.S == 0) {
    const uint8_t v = hsv.H == 255 ? TruncByte(double(vf) * 255.0) : 0;
    out.R = out.G = out.B = v;
    return out;
  }
  if (hd == 360.0f) hd = 0.0f;
  const float h = static_cast<float>(MulConst(hd, kInv60));
  const int i = static_cast<int>(std::floor(h));
  const float f = static_cast<float>(double(h) - i);
  const float p = static_cast<float>((1.0 - double(sf)) * vf);
  const float q = static_cast<float>((1.0 - double(sf) * f) * vf);
  const float t = static_cast<float>((1.0 - (1.0 - double(f)) * sf) * vf);
  float r, g, b;
  switch (i) {
    case 1: r = q; g = vf; b = p; break;
    case 2: r = p; g = vf; b = t; break;
    case 3: r = p; g = q; b = vf; break;
    case 4: r = t; g = p; b = vf; break;
    case 5: r = vf; g = p; b = q; break;
    default: r = vf; g = t; b = p; break;
  }
  out.R = TruncByte(double(r) * 255.0);
  out.G = TruncByte(double(g) * 255.0);
  out.B = TruncByte(double(b) * 255.0);
  return out;
}

inline s_Hsv8 RgbToHsv(const s_Pixel32& pixel) {
  const float r = static_cast<float>(kScales.unit[pixel.R]);
  const float g = static_cast<float>(kScales.unit[pixel.G]);
  const float b = static_cast<float>(kScales.unit[pixel.B]);
  const float mx = Max3(r, g, b), mn = Min3(r, g, b);
  const float d = static_cast<float>(double(mx) - mn);
  const float sf = mx != 0.0f ? static_cast<float>(double(d) / mx) : 0.0f;
  s_Hsv8 out;
  out.A = pixel.A;
  out.V = TruncByte(double(mx) * 255.0);
  out.S = TruncByte(double(sf) * 255.0);
  if (sf == 0.0f) {
    out.H = 255;  // no hue: HsvToRgb turns it back into the grey
    return out;
  }
  float hd;
  if (r == mx) hd = static_cast<float>((double(g) - b) / d);
  else if (g == mx) hd = static_cast<float>(2.0 + (double(b) - r) / d);
  else hd = static_cast<float>(4.0 + (double(r) - g) / d);
  hd = static_cast<float>(double(hd) * 60.0);
  if (hd < 0.0f) hd = static_cast<float>(double(hd) + 360.0);
  out.H = TruncByte(MulConst(hd, kInv360) * 255.0);
  return out;
}

inline s_Hsv8 RgbToHsv255(const s_Pixel32& pixel) {
  s_Hsv8 hsv = reference::RgbToHsv(pixel);
  if (hsv.S == 0) hsv.H = 255;
  return hsv;
}

namespace hsl255_detail {

struct Tables {
  Tables();

  // n / d truncated, exact for n < 2^17 and 1 <= d <= 511 (the error of the rounded-up reciprocal
  // times n stays below 2^32).
  uint32_t Div(uint32_t n, uint32_t d) const { return static_cast<uint32_t>((n * reciprocal[d]) >> 32); }

  enum : uint8_t { kRamp, kTop };
  struct Segment {
    uint8_t kind;  // kRamp: m1 + (m2 - m1) x x / 60; kTop: m2
    double x;      // degrees along the ramp (0 on the bottom flat, where the ramp gives m1)
  };

  uint64_t reciprocal[512];  // 2^32 / d rounded up (2^32 itself for d = 1)
  float unit[256];           // byte x (1/255)
  Segment segment[3][256];   // by channel (R, G, B) and hue byte
};

// Built at load time; no filter runs before that.
inline const Tables kTables;

// 1/60 as the hue ramps use it.
constexpr double kInv60 = 0.016666666666666666;

}  // namespace hsl255_detail

inline s_Hls8 RgbToHsl255(const s_Pixel32& pixel) {
  const hsl255_detail::Tables& t = hsl255_detail::kTables;
  const uint32_t R = pixel.R, G = pixel.G, B = pixel.B;
  const uint32_t mx = std::max({R, G, B}), mn = std::min({R, G, B});
  const uint32_t sum = mx + mn;
  s_Hls8 out;
  out.A = pixel.A;
  out.L = static_cast<uint8_t>(t.Div(sum * 255 + 255, 510));
  if (mx == mn) {
    out.S = 0;
    out.H = 170;
    return out;
  }
  const uint32_t d = mx - mn;
  // Selects instead of branches: the branches follow the colours and mispredict on busy images.
  const uint32_t rest = out.L <= 127 ? sum : 510 - sum;
  out.S = static_cast<uint8_t>(t.Div(d * 255 + rest / 2, rest));
  const int rd = static_cast<int>(t.Div((mx - R) * 42 + d / 2, d));
  const int gd = static_cast<int>(t.Div((mx - G) * 42 + d / 2, d));
  const int bd = static_cast<int>(t.Div((mx - B) * 42 + d / 2, d));
  const int h = R == mx ? bd - gd : G == mx ? 85 + rd - bd : 170 + gd - rd;
  out.H = static_cast<uint8_t>(h);  // wraps modulo 256
  return out;
}

// The four bytes B, G, R, A at `pixel`.
inline s_Hls8 RgbToHsl255(const uint8_t* pixel) { return reference::RgbToHsl255(s_Pixel32::From(pixel)); }

inline s_Pixel32 HslToRgb(const s_Hls8& hsl) {
  const hsl255_detail::Tables& t = hsl255_detail::kTables;
  const float l = t.unit[hsl.L], s = t.unit[hsl.S];
  s_Pixel32 out;
  out.A = hsl.A;
  if (s == 0.0f) {
    out.R = out.G = out.B = static_cast<uint8_t>(static_cast<int>(double(l) * 255.0));
    return out;
  }
  const float low = static_cast<float>(double(l) * (1.0 + s));
  const float high = static_cast<float>(double(l) + s - double(l) * s);
  const float m2 = l <= 0.5f ? low : high;
  const float m1 = static_cast<float>(2.0 * l - m2);
  auto channel = [&](int c) {
    const hsl255_detail::Tables::Segment& seg = t.segment[c][hsl.H];
    const float ramp = static_cast<float>(m1 + (double(m2) - m1) * seg.x * hsl255_detail::kInv60);
    const float v = seg.kind == hsl255_detail::Tables::kTop ? m2 : ramp;
    return static_cast<uint8_t>(static_cast<int>(double(v) * 255.0));
  };
  out.R = channel(0);
  out.G = channel(1);
  out.B = channel(2);
  return out;
}

namespace hsl255_detail {

inline Tables::Tables() : reciprocal{} {
  for (int d = 1; d < 512; ++d) reciprocal[d] = ((uint64_t(1) << 32) + d - 1) / d;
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
  }
}

}  // namespace hsl255_detail

// The Lab conversion of the filters' colour helper, with its constants.
struct LabHelper {
  double Epsilon = 216.0 / 24389.0;
void RgbToLab8(const uint8_t* pixel, uint8_t& L, uint8_t& a, uint8_t& b) const {
  // The linear value of each channel byte, computed once: the same doubles as the formula gives.
  static const struct LinearTable {
    LinearTable() {
      for (int i = 0; i < 256; ++i) {
        const double c = i / 255.0;
        value[i] = c > 0.04045 ? std::pow((c + 0.055) / 1.055, 2.4) : c / 12.92;
      }
    }
    double value[256];
  } linear;
  const double r = linear.value[pixel[2]], g = linear.value[pixel[1]], bl = linear.value[pixel[0]];
  const double X = (0.4124 * r + 0.3576 * g + 0.1805 * bl) * 1.0521110608435826;
  const double Y = 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  const double Z = (0.0193 * r + 0.1192 * g + 0.9505 * bl) * 0.9184170164304805;
  auto f = [this](double t) { return t > Epsilon ? std::pow(t, 1.0 / 3.0) : 7.787 * t + 0.13793103448275862; };
  const double fx = f(X), fy = f(Y), fz = f(Z);
  // Truncated to an int, then kept in a byte (modulo 256).
  const auto l8 = static_cast<uint8_t>(static_cast<int>(116.0 * fy - 16.0));
  const auto a8 = static_cast<uint8_t>(static_cast<int>(500.0 * (fx - fy)) + 120);
  const auto b8 = static_cast<uint8_t>(static_cast<int>(200.0 * (fy - fz)) + 120);
  L = static_cast<uint8_t>(static_cast<int>(l8 * 2.55));
  a = static_cast<uint8_t>(static_cast<int>(a8 * 1.0625));
  b = static_cast<uint8_t>(static_cast<int>(b8 * 1.0625));
}
};

}  // namespace reference
