// What the HSL and HSV row converters share (hsl255_rows.cpp, colour_models_rows.cpp).
#pragma once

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

}  // namespace colour_rows
