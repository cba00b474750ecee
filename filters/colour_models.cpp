#include "filters/colour_models.h"

#include <algorithm>
#include <cmath>

#include "filters/hsl255.h"
#include "surface/surface_math.h"

// The filters' arithmetic: every operation rounded to a double, values kept in floats where they
// are stored as floats, and the constants 1/255, 1/60 and 1/360 held in extended precision.
namespace {

constexpr long double kInv255 = 1.0L / 255.0L;
constexpr long double kInv60 = 1.0L / 60.0L;
constexpr long double kInv360 = 1.0L / 360.0L;

// a x c with c an extended-precision constant, rounded to a double.
double MulConst(double a, long double c) { return static_cast<double>(static_cast<long double>(a) * c); }

uint8_t TruncByte(double v) { return static_cast<uint8_t>(static_cast<int>(v)); }

// Byte x (1/255), the same values as MulConst, looked up.
struct ByteScales {
  ByteScales() {
    for (int i = 0; i < 256; ++i) unit[i] = MulConst(i, kInv255);
  }
  double unit[256];
};
const ByteScales kScales;

}  // namespace

s_Pixel32 HsvToRgb(const s_Hsv8& hsv) {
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

s_Hsv8 RgbToHsv(const s_Pixel32& pixel) {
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

// The byte HLS model is the HSL model of the hue and saturation filters (hsl255.h).
s_Hls8 RgbToHls(const s_Pixel32& pixel) { return RgbToHsl255(pixel); }

s_Pixel32 HlsToRgb(const s_Hls8& hls) { return HslToRgb(hls); }
