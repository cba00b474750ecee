#include "filters/colour_models.h"

#include <algorithm>
#include <cstring>

#include "filters/colour_row_kernels.h"

// The HSV row converters: RgbToHsv and HsvToRgb with their selects as blends, so that the compiler
// keeps several pixels in a vector register (AVX-512 or AVX2 where the processor has it). The tables they read
// hold 32- and 64-bit entries (the byte table is recomputed from the float one), which vector gathers
// can load. Built with -fno-trapping-math so that the selects become blends: the values are the same,
// only the floating-point exception flags (which nothing reads) may differ. colour_rows_test compares
// both with the per-pixel converters over every colour and every HSV record.

namespace {

using colour_rows::Byte;

// The table's unit[x] (x / 255 rounded to a float) is the float quotient for every byte; one vector
// division costs less than a table load per lane. (In RgbToHsvRow the loads stay: with the quotients
// there, the compiler no longer vectorises that loop.)
inline float Unit(uint32_t x) { return static_cast<float>(static_cast<int>(x)) / 255.0f; }

const colour_rows::ShiftWords& Shifts() {
  static const colour_rows::ShiftWords shifts(colour_models_detail::kHsvTables.shift);
  return shifts;
}

}  // namespace

__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void RgbToHsvRow(const uint8_t* __restrict pixels,
                                                                   uint8_t* __restrict hsv, size_t n) {
  const colour_models_detail::HsvTables& t = colour_models_detail::kHsvTables;
  const float* unit = t.unit;
  const double* steps = &t.quotientStep[0][0];
  for (size_t k = 0; k < n; ++k) {
    uint32_t p;
    std::memcpy(&p, pixels + 4 * k, 4);
    const uint32_t B = p & 255, G = (p >> 8) & 255, R = (p >> 16) & 255, A = p >> 24;
    const uint32_t mx = std::max(R, std::max(G, B)), mn = std::min(R, std::min(G, B));
    const float fmx = unit[mx], fmn = unit[mn];
    const uint32_t V = Byte(fmx);
    const float d = static_cast<float>(double(fmx) - fmn);
    // A grey (mx = mn) has S 0 and H 255; its divisors are held at 1 so nothing divides by 0.
    const float sf = fmx != 0.0f ? static_cast<float>(double(d) / (fmx != 0.0f ? fmx : 1.0f)) : 0.0f;
    const uint32_t S = Byte(sf);
    const bool rMax = R == mx, gMax = !rMax && G == mx;
    const uint32_t from = rMax ? G : gMax ? B : R, less = rMax ? B : gMax ? R : G;
    const double q = (double(unit[from]) - unit[less]) / (mx != mn ? d : 1.0f);
    const int which = rMax ? 0 : gMax ? 1 : 2;
    const double sector = rMax ? (q < 0.0 ? 6.0 : 0.0) : gMax ? 2.0 : 4.0;
    int h = static_cast<int>((sector + q) * 42.5);
    h -= q < steps[which * 257 + h];
    h += q >= steps[which * 257 + h + 1];
    const uint32_t H = mx == mn ? 255 : static_cast<uint32_t>(h) & 255;
    const uint32_t word = H | S << 8 | V << 16 | A << 24;
    std::memcpy(hsv + 4 * k, &word, 4);
  }
}

__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void HsvToRgbRow(const uint8_t* __restrict hsv,
                                                                   uint8_t* __restrict pixels, size_t n) {
  const colour_models_detail::HsvTables& t = colour_models_detail::kHsvTables;
  const double* falling = t.falling;
  const uint32_t* shifts = Shifts().word;
  for (size_t k = 0; k < n; ++k) {
    uint32_t w;
    std::memcpy(&w, hsv + 4 * k, 4);
    const uint32_t H = w & 255, S = (w >> 8) & 255, V = (w >> 16) & 255, A = w >> 24;
    const float sf = Unit(S), vf = Unit(V);
    const uint32_t pb = Byte(static_cast<float>((1.0 - double(sf)) * vf));
    const uint32_t qt = Byte(static_cast<float>((1.0 - double(sf) * falling[H]) * vf));
    const uint32_t word = S == 0 && H != 255 ? 0 : Byte(vf) | pb << 8 | qt << 16;
    const uint32_t out = colour_rows::ShiftWords::Pixel(word, shifts[H], A);
    std::memcpy(pixels + 4 * k, &out, 4);
  }
}
