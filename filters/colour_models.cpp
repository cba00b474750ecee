#include "filters/colour_models.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// The plain hue byte of the quotient q of the hue formula, with red (0), green (1) or blue (2) largest.
uint8_t PlainQuotientHue(int which, double q) {
  float hd = static_cast<float>(which == 0 ? q : which == 1 ? 2.0 + q : 4.0 + q);
  hd = static_cast<float>(double(hd) * 60.0);
  if (hd < 0.0f) hd = static_cast<float>(double(hd) + 360.0);
  return PlainHueByte(hd);
}

// Doubles in order as signed integers, and back.
int64_t OrderOf(double v) {
  int64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits >= 0 ? bits : -(bits & INT64_MAX);
}

double DoubleOfOrder(int64_t order) {
  const int64_t bits = order >= 0 ? order : (-order | INT64_MIN);
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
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
  // The quotient lies within a hair of -1..1 (d is rounded to a float), and a nonzero one is at
  // least 1/255 from 0; on each piece where the hue byte rises with it, the steps between its bytes
  // at the two ends.
  const double kInf = std::numeric_limits<double>::infinity(), kReach = 1.001;
  struct Piece {
    int which;
    double lo, hi;
  };
  const Piece pieces[] = {{0, 0.0, kReach}, {0, -kReach, -0.001}, {1, -kReach, kReach}, {2, -kReach, kReach}};
  for (auto& row : quotientStep) std::fill(row, row + 257, kInf);
  for (const Piece& piece : pieces) {
    double* steps = quotientStep[piece.which];
    const int first = PlainQuotientHue(piece.which, piece.lo), last = PlainQuotientHue(piece.which, piece.hi);
    steps[first] = -kInf;
    for (int k = first + 1; k <= last; ++k) {
      int64_t lo = OrderOf(piece.lo), hi = OrderOf(piece.hi);  // byte(lo) < k <= byte(hi)
      while (hi - lo > 1) {
        const int64_t mid = lo + (hi - lo) / 2;
        (PlainQuotientHue(piece.which, DoubleOfOrder(mid)) >= k ? hi : lo) = mid;
      }
      steps[k] = DoubleOfOrder(hi);
    }
  }
}

const HsvTables kHsvTables;

}  // namespace colour_models_detail

// The byte HLS model is the HSL model of the hue and saturation filters (hsl255.h).
s_Hls8 RgbToHls(const s_Pixel32& pixel) { return RgbToHsl255(pixel); }

s_Pixel32 HlsToRgb(const s_Hls8& hls) { return HslToRgb(hls); }
