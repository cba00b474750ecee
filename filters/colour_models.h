// Colour-model conversions shared by the colour and painting filters. Byte records: a pixel is
// B, G, R, A; HSV is H, S, V, A with the hue 0..255 for a full turn (255 with S = 0 marks a grey);
// HLS is H, L, S, A with red at 0, green at 85, blue at 170 (a grey gets H = 170, S = 0). Alpha passes
// through unchanged. Stateless: callable from any worker thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "surface/surface_math.h"

struct s_Pixel32 {
  uint8_t B = 0, G = 0, R = 0, A = 0;
  static s_Pixel32 From(const uint8_t* p) { s_Pixel32 c; std::memcpy(&c, p, 4); return c; }
  void To(uint8_t* p) const { std::memcpy(p, this, 4); }
  bool operator==(const s_Pixel32&) const = default;
};

inline int GreyOf(const s_Pixel32& p) { return ::GreyOf(p.R, p.G, p.B); }

struct s_Hsv8 {
  uint8_t H = 0, S = 0, V = 0, A = 0;
  bool operator==(const s_Hsv8&) const = default;
};

struct s_Hls8 {
  uint8_t H = 0, L = 0, S = 0, A = 0;
  bool operator==(const s_Hls8&) const = default;
};

// HsvToRgb and RgbToHsv run once per pixel in several filters, so they are inline and take from
// tables, built once, whatever depends on a single byte (or on the largest and smallest channel):
// the float arithmetic left per pixel is the very same as the plain formulas', operation for
// operation, up to the quotient of the hue formula; the hue byte then comes from the steps of that
// quotient, found once with the plain formula. So every byte comes out the same.
namespace colour_models_detail {

struct HsvTables {
  HsvTables();

  float unit[256];                // byte x (1/255 in extended precision), as a float
  uint8_t byte[256];              // unit[i] x 255 truncated (i itself, or one less)
  double falling[256];            // by hue byte: f in the sectors that use q, 1 - f in those that use t
  uint8_t shift[256][3];          // by hue byte: the R, G, B source in the word V | p << 8 | (q or t) << 16
  uint8_t saturation[256][256];   // S byte by largest and smallest channel byte
  // By largest channel (R, G, B): the least quotient of the hue formula with hue byte >= k, where the
  // guess from that quotient can land on k; -inf or +inf elsewhere.
  double quotientStep[3][257];
};

// Built at load time; no filter runs before that.
extern const HsvTables kHsvTables;

}  // namespace colour_models_detail

inline s_Pixel32 HsvToRgb(const s_Hsv8& hsv) {
  const colour_models_detail::HsvTables& t = colour_models_detail::kHsvTables;
  const float sf = t.unit[hsv.S], vf = t.unit[hsv.V];
  auto byte = [](float v) { return static_cast<uint32_t>(static_cast<uint8_t>(static_cast<int>(double(v) * 255.0))); };
  const uint32_t p = byte(static_cast<float>((1.0 - double(sf)) * vf));
  // A sector uses q = (1 - S f) V or t = (1 - S (1 - f)) V, never both: whichever, its factor of S.
  const uint32_t qt = byte(static_cast<float>((1.0 - double(sf) * t.falling[hsv.H]) * vf));
  // With S 0, p, q and t all equal V: the grey of V for the no-hue mark, black for any other hue.
  uint32_t word = t.byte[hsv.V] | p << 8 | qt << 16;
  if (hsv.S == 0 && hsv.H != 255) word = 0;
  const uint8_t* shift = t.shift[hsv.H];
  s_Pixel32 out;
  out.R = static_cast<uint8_t>(word >> shift[0]);
  out.G = static_cast<uint8_t>(word >> shift[1]);
  out.B = static_cast<uint8_t>(word >> shift[2]);
  out.A = hsv.A;
  return out;
}

inline s_Hsv8 RgbToHsv(const s_Pixel32& pixel) {
  const colour_models_detail::HsvTables& t = colour_models_detail::kHsvTables;
  const uint32_t R = pixel.R, G = pixel.G, B = pixel.B;
  const uint32_t mx = R > G ? (R > B ? R : B) : (G > B ? G : B);
  const uint32_t mn = R < G ? (R < B ? R : B) : (G < B ? G : B);
  s_Hsv8 out;
  out.A = pixel.A;
  out.V = t.byte[mx];
  out.S = t.saturation[mx][mn];
  if (mx == mn) {  // the only colours whose saturation is exactly 0
    out.H = 255;   // no hue: HsvToRgb turns it back into the grey
    return out;
  }
  const float d = static_cast<float>(double(t.unit[mx]) - t.unit[mn]);
  // Selects instead of branches: the branches follow the colours and mispredict on busy images.
  // The quotient is the plain formula's own: the other two channels' difference over d.
  const bool rMax = R == mx, gMax = !rMax && G == mx;
  const uint32_t from = rMax ? G : gMax ? B : R, less = rMax ? B : gMax ? R : G;
  const double q = (double(t.unit[from]) - t.unit[less]) / d;
  // The hue byte rises with q for each largest channel (for red separately below and above 0,
  // where it wraps): a near guess from q, then the exact steps of q on either side.
  const int which = rMax ? 0 : gMax ? 1 : 2;
  const double sector = rMax ? (q < 0.0 ? 6.0 : 0.0) : gMax ? 2.0 : 4.0;
  const double* steps = t.quotientStep[which];
  int k = static_cast<int>((sector + q) * 42.5);
  k -= q < steps[k];
  k += q >= steps[k + 1];
  out.H = static_cast<uint8_t>(k);
  return out;
}

// The same over a row of n pixels (B, G, R, A bytes) and n HSV records (H, S, V, A bytes), in vector
// registers: the bytes of RgbToHsv and HsvToRgb for every pixel.
void RgbToHsvRow(const uint8_t* pixels, uint8_t* hsv, size_t n);
void HsvToRgbRow(const uint8_t* hsv, uint8_t* pixels, size_t n);

// Each of n HSV records through byte maps: S becomes sMap[S] and V vMap[V]; a record whose S was 0
// gets the no-hue mark H = 255 (as RgbToHsv gives a grey). Sixteen records a step by AVX-512 VBMI
// permutes or AVX2 byte shuffles.
void MapHsvRow(uint8_t* hsv, size_t n, const uint8_t* sMap, const uint8_t* vMap);

namespace colour_models_detail {
// RgbToHsvRow's paths below the AVX-512 kernel: the AVX2 one (call it only where the processor has
// AVX2 and FMA) and the portable one, which runs elsewhere and finishes the kernels' tails.
void RgbToHsvRowAvx2(const uint8_t* pixels, uint8_t* hsv, size_t n);
void RgbToHsvRowPlain(const uint8_t* pixels, uint8_t* hsv, size_t n);
// MapHsvRow's paths below AVX-512 VBMI, the same way (the AVX2 one needs AVX2 alone).
void MapHsvRowAvx2(uint8_t* hsv, size_t n, const uint8_t* sMap, const uint8_t* vMap);
void MapHsvRowPlain(uint8_t* hsv, size_t n, const uint8_t* sMap, const uint8_t* vMap);
}  // namespace colour_models_detail

s_Hls8 RgbToHls(const s_Pixel32& pixel);
s_Pixel32 HlsToRgb(const s_Hls8& hls);
