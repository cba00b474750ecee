// The byte HSL model of the hue, saturation and lightness filters and of the colour filters built on
// them: a colour is H, L, S, A bytes, the hue 0..255 for a full turn (red 0, green 85, blue 170) and a
// grey gets H 170 and S 0. RgbToHsl255 works in integers, HslToRgb in single-precision floats with the
// channels truncated to bytes. Alpha passes through both. Stateless: callable from any worker thread.
//
// Both run once or twice per pixel in many filters, so they are inline, and their divisions and the
// hue's range reduction come from small tables that give exactly the values of the plain formulas:
// RgbToHsl255 looks up L by the sum of the largest and smallest channel, S by the pair, and the
// hue's rounded shares by difference and spread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "filters/colour_models.h"

// The same H, L, S, A record as the HLS conversions of colour_models.h.
using s_Hsl8 = s_Hls8;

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
  uint8_t lightness[512];    // L by largest + smallest channel
  uint8_t saturation[256][256];  // S by largest and smallest channel
  uint8_t share[256][256];   // by spread d = largest - smallest and n <= d: (n x 42 + d / 2) / d
  Segment segment[3][256];   // by channel (R, G, B) and hue byte
  // By hue byte: the degrees along the ramp of the one channel on it (0 if none), and where R, G
  // and B come from in the word m1 | m2 << 8 | ramp << 16.
  double rampX[256];
  uint8_t shift[256][3];
};

// Built at load time; no filter runs before that.
extern const Tables kTables;

// 1/60 as the hue ramps use it.
constexpr double kInv60 = 0.016666666666666666;

// HslToRgbRow as a compiled loop, without the vector kernels that HslToRgbRow runs where the
// processor has AVX-512 or AVX2 (the kernels' tails run through it).
void HslToRgbRowPlain(const uint8_t* hsl, uint8_t* pixels, size_t n);
// RgbToHsl255Row likewise.
void RgbToHsl255RowPlain(const uint8_t* pixels, uint8_t* hsl, size_t n);
// The rows' paths for processors with AVX2 and FMA but no AVX-512 (RgbToHsl255RowAvx2 needs only
// AVX2); only for processors that have them.
void HslToRgbRowAvx2(const uint8_t* hsl, uint8_t* pixels, size_t n);
void RgbToHsl255RowAvx2(const uint8_t* pixels, uint8_t* hsl, size_t n);

}  // namespace hsl255_detail

inline s_Hsl8 RgbToHsl255(const s_Pixel32& pixel) {
  const hsl255_detail::Tables& t = hsl255_detail::kTables;
  const uint32_t R = pixel.R, G = pixel.G, B = pixel.B;
  const uint32_t mx = std::max({R, G, B}), mn = std::min({R, G, B});
  const uint32_t d = mx - mn;
  s_Hsl8 out;
  out.A = pixel.A;
  out.L = t.lightness[mx + mn];
  out.S = t.saturation[mx][mn];  // 0 for a grey
  // Selects instead of branches: the branches follow the colours and mispredict on busy images.
  const uint8_t* share = t.share[d];
  const int rd = share[mx - R], gd = share[mx - G], bd = share[mx - B];
  const int h = R == mx ? bd - gd : G == mx ? 85 + rd - bd : 170 + gd - rd;
  out.H = d == 0 ? 170 : static_cast<uint8_t>(h);  // wraps modulo 256
  return out;
}

// The four bytes B, G, R, A at `pixel`.
inline s_Hsl8 RgbToHsl255(const uint8_t* pixel) { return RgbToHsl255(s_Pixel32::From(pixel)); }

inline s_Pixel32 HslToRgb(const s_Hsl8& hsl) {
  const hsl255_detail::Tables& t = hsl255_detail::kTables;
  const float l = t.unit[hsl.L], s = t.unit[hsl.S];
  // With S 0, m1 = m2 = l and every channel is the grey of L.
  const float low = static_cast<float>(double(l) * (1.0 + s));
  const float high = static_cast<float>(double(l) + s - double(l) * s);
  const float m2 = l <= 0.5f ? low : high;
  const float m1 = static_cast<float>(2.0 * l - m2);
  auto byte = [](float v) { return static_cast<uint32_t>(static_cast<uint8_t>(static_cast<int>(double(v) * 255.0))); };
  // At most one channel is on a ramp; the others sit at m1 or m2.
  const float ramp = static_cast<float>(m1 + (double(m2) - m1) * t.rampX[hsl.H] * hsl255_detail::kInv60);
  const uint32_t word = byte(m1) | byte(m2) << 8 | byte(ramp) << 16;
  const uint8_t* shift = t.shift[hsl.H];
  s_Pixel32 out;
  out.R = static_cast<uint8_t>(word >> shift[0]);
  out.G = static_cast<uint8_t>(word >> shift[1]);
  out.B = static_cast<uint8_t>(word >> shift[2]);
  out.A = hsl.A;
  return out;
}

// The same over a row of n pixels (B, G, R, A bytes) and n HSL records (H, L, S, A bytes), in vector
// registers: the bytes of RgbToHsl255 and HslToRgb for every pixel.
void RgbToHsl255Row(const uint8_t* pixels, uint8_t* hsl, size_t n);
void HslToRgbRow(const uint8_t* hsl, uint8_t* pixels, size_t n);

// HslToRgbRow of records whose hue, lightness and saturation first go through byte maps (the
// filters that edit H, L and S by tables): the same bytes as mapping each record, then HslToRgb.
// The maps' values come ready in the form the conversion reads, so a map costs nothing per pixel.
struct HslRowMaps {
  HslRowMaps(const uint8_t* hue, const uint8_t* light, const uint8_t* saturation);
  float lightness[256];   // the mapped byte x (1/255)
  float saturation[256];
  double rampX[256];      // of the mapped hue
  uint32_t shift[256];    // the mapped hue's R, G, B shifts, packed
  uint8_t bytes[3][256];  // the hue, lightness and saturation maps themselves
  uint8_t changes = 0;    // bit m set where map m moves some byte
};
void HslToRgbMappedRow(const uint8_t* hsl, uint8_t* pixels, size_t n, const HslRowMaps& maps);

namespace hsl255_detail {
// HslToRgbMappedRow's path for processors with AVX2 and FMA but no AVX-512; only for those that have them.
void HslToRgbMappedRowAvx2(const uint8_t* hsl, uint8_t* pixels, size_t n, const HslRowMaps& maps);
}  // namespace hsl255_detail
