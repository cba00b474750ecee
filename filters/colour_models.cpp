#include "filters/colour_models.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "filters/hsl255.h"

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

namespace colour_models_detail {

namespace {

// The plain hue byte of a hue in degrees.
uint8_t PlainHueByte(float hd) { return TruncByte(MulConst(hd, kInv360) * 255.0); }

float FloatOfBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

}  // namespace

HsvTables::HsvTables() {
  for (int i = 0; i < 256; ++i) {
    unit[i] = static_cast<float>(kScales.unit[i]);
    byte[i] = TruncByte(double(unit[i]) * 255.0);
  }
  // The sector and fraction of each hue byte, by the plain formulas.
  for (int i = 0; i < 256; ++i) {
    float hd = static_cast<float>(kScales.unit[i] * 360.0);
    if (hd == 360.0f) hd = 0.0f;
    const float h = static_cast<float>(MulConst(hd, kInv60));
    const int sector = static_cast<int>(std::floor(h));
    const float f = static_cast<float>(double(h) - sector);
    const bool usesQ = sector == 1 || sector == 3 || sector == 5;
    falling[i] = usesQ ? double(f) : 1.0 - double(f);
    enum : uint8_t { V = 0, P = 8, Q = 16, T = 16 };
    static const uint8_t kSources[6][3] = {{V, T, P}, {Q, V, P}, {P, V, T}, {P, Q, V}, {T, P, V}, {V, P, Q}};
    const uint8_t* from = kSources[sector >= 1 && sector <= 5 ? sector : 0];
    std::copy(from, from + 3, shift[i]);
  }
  for (int mx = 0; mx < 256; ++mx)
    for (int mn = 0; mn < 256; ++mn) {
      const float fmx = unit[mx], fmn = unit[std::min(mn, mx)];
      const float d = static_cast<float>(double(fmx) - fmn);
      const float sf = fmx != 0.0f ? static_cast<float>(double(d) / fmx) : 0.0f;
      saturation[mx][mn] = TruncByte(double(sf) * 255.0);
    }
  // Each step of the hue byte: the smallest non-negative float reaching it. Non-negative floats
  // order like their bit patterns, so a binary search over the bits finds it.
  hueStep[0] = -std::numeric_limits<float>::infinity();
  hueStep[256] = std::numeric_limits<float>::infinity();
  uint32_t top;
  const float kTop = 361.0f;  // past it the byte would wrap
  std::memcpy(&top, &kTop, sizeof top);
  for (int k = 1; k < 256; ++k) {
    uint32_t lo = 0, hi = top;  // PlainHueByte(lo) < k <= PlainHueByte(hi)
    while (hi - lo > 1) {
      const uint32_t mid = lo + (hi - lo) / 2;
      (PlainHueByte(FloatOfBits(mid)) >= k ? hi : lo) = mid;
    }
    hueStep[k] = FloatOfBits(hi);
  }
}

const HsvTables kHsvTables;

}  // namespace colour_models_detail

// The byte HLS model is the HSL model of the hue and saturation filters (hsl255.h).
s_Hls8 RgbToHls(const s_Pixel32& pixel) { return RgbToHsl255(pixel); }

s_Pixel32 HlsToRgb(const s_Hls8& hls) { return HslToRgb(hls); }
