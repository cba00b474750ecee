#include "filters/hsl255.h"

#include <algorithm>
#include <cstring>

#include "filters/colour_row_kernels.h"

// The row converters compute from the channels what RgbToHsl255 and HslToRgb look up, so that the
// compiler can keep eight pixels in a vector register (AVX-512 or AVX2 where the processor has it): the
// quotients by float division, the byte scale by the same double product the tables were built
// with; only the hue's ramp and channel order still come from tables (32- and 64-bit entries, which
// vector gathers can read). Built with -fno-trapping-math, so that the selects become blends: the
// values are the same, only the floating-point exception flags (which nothing reads) may differ.
// colour_rows_test compares both with the per-pixel converters over every colour.

namespace {

using colour_rows::Byte;

// floor(n / d) for the quotients of the HSL formulas (n < 2^17, 1 <= d <= 510, quotient below 256):
// the float quotient lies within 256 x 2^-24 of n / d, and a quotient that is not whole lies at least
// 1/510 from the next whole number, so truncation gives the floor.
inline uint32_t Quotient(uint32_t n, uint32_t d) {
  return static_cast<uint32_t>(static_cast<float>(n) / static_cast<float>(d));
}

// byte x (1/255) as a float, as the tables hold it.
inline float Unit(uint32_t byte) { return static_cast<float>(double(static_cast<int>(byte)) * (1.0 / 255.0)); }

const colour_rows::ShiftWords& Shifts() {
  static const colour_rows::ShiftWords shifts(hsl255_detail::kTables.shift);
  return shifts;
}

}  // namespace

__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void RgbToHsl255Row(const uint8_t* __restrict pixels,
                                                                      uint8_t* __restrict hsl, size_t n) {
  for (size_t k = 0; k < n; ++k) {
    uint32_t p;
    std::memcpy(&p, pixels + 4 * k, 4);
    const uint32_t B = p & 255, G = (p >> 8) & 255, R = (p >> 16) & 255, A = p >> 24;
    const uint32_t mx = std::max(R, std::max(G, B)), mn = std::min(R, std::min(G, B));
    const uint32_t d = mx - mn, sum = mx + mn;
    const uint32_t L = Quotient(sum * 255 + 255, 510);
    // A grey (d = 0) has S 0 and H 170; its divisors are held at 1 so nothing divides by 0.
    const uint32_t rest = (L <= 127 ? sum : 510 - sum) | (d == 0);
    const uint32_t S = d == 0 ? 0 : Quotient(d * 255 + rest / 2, rest);
    const uint32_t dd = d | (d == 0), half = d / 2;
    const int rd = static_cast<int>(Quotient((mx - R) * 42 + half, dd));
    const int gd = static_cast<int>(Quotient((mx - G) * 42 + half, dd));
    const int bd = static_cast<int>(Quotient((mx - B) * 42 + half, dd));
    const int h = R == mx ? bd - gd : G == mx ? 85 + rd - bd : 170 + gd - rd;
    const uint32_t H = d == 0 ? 170 : static_cast<uint32_t>(h) & 255;
    const uint32_t word = H | L << 8 | S << 16 | A << 24;
    std::memcpy(hsl + 4 * k, &word, 4);
  }
}

namespace {

// HslToRgb of one record from its lightness and saturation as floats, its hue's ramp degrees and
// channel shifts, and its alpha.
inline uint32_t HslPixel(float l, float s, double rampX, uint32_t shift, uint32_t A) {
  const float low = static_cast<float>(double(l) * (1.0 + s));
  const float high = static_cast<float>(double(l) + s - double(l) * s);
  const float m2 = l <= 0.5f ? low : high;
  const float m1 = static_cast<float>(2.0 * l - m2);
  const float ramp = static_cast<float>(m1 + (double(m2) - m1) * rampX * hsl255_detail::kInv60);
  const uint32_t word = Byte(m1) | Byte(m2) << 8 | Byte(ramp) << 16;
  return colour_rows::ShiftWords::Pixel(word, shift, A);
}

}  // namespace

__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void HslToRgbRow(const uint8_t* __restrict hsl,
                                                                   uint8_t* __restrict pixels, size_t n) {
  const double* rampX = hsl255_detail::kTables.rampX;
  const uint32_t* shifts = Shifts().word;
  for (size_t k = 0; k < n; ++k) {
    uint32_t w;
    std::memcpy(&w, hsl + 4 * k, 4);
    const uint32_t H = w & 255;
    const uint32_t out = HslPixel(Unit((w >> 8) & 255), Unit((w >> 16) & 255), rampX[H], shifts[H], w >> 24);
    std::memcpy(pixels + 4 * k, &out, 4);
  }
}

HslRowMaps::HslRowMaps(const uint8_t* hue, const uint8_t* light, const uint8_t* saturation) {
  for (int i = 0; i < 256; ++i) {
    lightness[i] = Unit(light[i]);
    this->saturation[i] = Unit(saturation[i]);
    rampX[i] = hsl255_detail::kTables.rampX[hue[i]];
    shift[i] = Shifts().word[hue[i]];
  }
}

__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void HslToRgbMappedRow(const uint8_t* __restrict hsl,
                                                                         uint8_t* __restrict pixels, size_t n,
                                                                         const HslRowMaps& maps) {
  const float* lightness = maps.lightness;
  const float* saturation = maps.saturation;
  const double* rampX = maps.rampX;
  const uint32_t* shifts = maps.shift;
  for (size_t k = 0; k < n; ++k) {
    uint32_t w;
    std::memcpy(&w, hsl + 4 * k, 4);
    const uint32_t H = w & 255;
    const uint32_t out = HslPixel(lightness[(w >> 8) & 255], saturation[(w >> 16) & 255], rampX[H], shifts[H], w >> 24);
    std::memcpy(pixels + 4 * k, &out, 4);
  }
}
