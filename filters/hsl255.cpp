#include "filters/hsl255.h"

#include <algorithm>

// Both conversions run once or twice per pixel in many filters, so their divisions and the hue's
// range reduction are done through small tables that give exactly the values of the plain formulas.
namespace {

// 1/60 as the hue ramps use it.
constexpr double kInv60 = 0.016666666666666666;

struct HslTables {
  HslTables() {
    for (int d = 1; d < 512; ++d) reciprocal[d] = ((uint64_t(1) << 32) + d - 1) / d;
    for (int i = 0; i < 256; ++i) {
      unit[i] = static_cast<float>(i * (1.0 / 255.0));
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
        else s = {kRamp, 0.0};  // m1 + 0 is m1
      }
    }
  }

  // n / d truncated, exact for n < 2^17 and 1 <= d <= 511 (the error of the rounded-up reciprocal
  // times n stays below 2^32).
  uint32_t Div(uint32_t n, uint32_t d) const { return static_cast<uint32_t>((n * reciprocal[d]) >> 32); }

  enum : uint8_t { kRamp, kTop };
  struct Segment {
    uint8_t kind;
    double x;  // degrees along the ramp
  };

  uint64_t reciprocal[512] = {};  // 2^32 / d rounded up (2^32 itself for d = 1)
  float unit[256];          // byte x (1/255)
  Segment segment[3][256];  // by channel (R, G, B) and hue byte
};

// Built at load time, like every table of the colour conversions; no filter runs before that.
const HslTables kTables;

}  // namespace

s_Hsl8 RgbToHsl255(const s_Pixel32& pixel) {
  const HslTables& t = kTables;
  const uint32_t R = pixel.R, G = pixel.G, B = pixel.B;
  const uint32_t mx = std::max({R, G, B}), mn = std::min({R, G, B});
  const uint32_t sum = mx + mn;
  s_Hsl8 out;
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

s_Pixel32 HslToRgb(const s_Hsl8& hsl) {
  const HslTables& t = kTables;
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
    const HslTables::Segment& seg = t.segment[c][hsl.H];
    const float ramp = static_cast<float>(m1 + (double(m2) - m1) * seg.x * kInv60);
    const float v = seg.kind == HslTables::kTop ? m2 : ramp;
    return static_cast<uint8_t>(static_cast<int>(double(v) * 255.0));
  };
  out.R = channel(0);
  out.G = channel(1);
  out.B = channel(2);
  return out;
}
