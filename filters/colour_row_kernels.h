// What the HSL and HSV row converters share (hsl255_rows.cpp, colour_models_rows.cpp).
#pragma once

#include <immintrin.h>

#include <cstdint>

namespace colour_rows {

// The byte of a float in 0..1 as the per-pixel converters take it: times 255 in double, truncated.
inline uint32_t Byte(float v) { return static_cast<uint32_t>(static_cast<int>(double(v) * 255.0)) & 255; }

// A table of R, G and B shifts by hue byte, packed into one 32-bit word per hue, which a vector
// gather can load.
struct ShiftWords {
  explicit ShiftWords(const uint8_t (&shift)[256][3]) {
    for (int h = 0; h < 256; ++h) word[h] = uint32_t(shift[h][0]) | uint32_t(shift[h][1]) << 8 | uint32_t(shift[h][2]) << 16;
  }
  // The channels of `packed` by the shifts of one hue: B, G, R bytes and alpha A as a pixel word.
  static uint32_t Pixel(uint32_t packed, uint32_t shift, uint32_t A) {
    const uint32_t R = (packed >> (shift & 255)) & 255, G = (packed >> ((shift >> 8) & 255)) & 255;
    const uint32_t B = (packed >> (shift >> 16)) & 255;
    return B | G << 8 | R << 16 | A << 24;
  }
  uint32_t word[256];
};

// A 256-byte map in four registers, and its entries for the 64 bytes of v: two 128-byte halves by
// AVX-512 VBMI permutes, the half chosen by each byte's top bit. Only for code built for, and run
// on, processors with AVX-512 F, BW and VBMI.
struct ByteMap {
  __attribute__((target("avx512f,avx512bw,avx512vbmi"))) explicit ByteMap(const uint8_t* map) {
    for (int i = 0; i < 4; ++i) part[i] = _mm512_loadu_si512(map + 64 * i);
  }
  __attribute__((target("avx512f,avx512bw,avx512vbmi"))) __m512i operator()(__m512i v) const {
    const __m512i low = _mm512_permutex2var_epi8(part[0], v, part[1]);
    const __m512i high = _mm512_permutex2var_epi8(part[2], v, part[3]);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), low, high);
  }
  __m512i part[4];
};

}  // namespace colour_rows
