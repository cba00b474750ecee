#include <gtest/gtest.h>

#include <string>

#include "filters/hsl255.h"

namespace {

using Px = s_Pixel32;  // B, G, R, A

TEST(Hsl255, GreysHaveHue170AndComeBack) {
  for (int g = 0; g < 256; ++g) {
    const Px grey{uint8_t(g), uint8_t(g), uint8_t(g), uint8_t(255 - g)};
    const s_Hsl8 hsl = RgbToHsl255(grey);
    EXPECT_EQ(hsl, (s_Hsl8{170, uint8_t(g), 0, uint8_t(255 - g)})) << g;
    EXPECT_EQ(HslToRgb(hsl), grey) << g;
    // S 0 with any other hue is still the grey L.
    EXPECT_EQ(HslToRgb({17, uint8_t(g), 0, 3}), (Px{uint8_t(g), uint8_t(g), uint8_t(g), 3})) << g;
  }
}

// Forward and back; the round trip of a saturated colour may land a step off.
TEST(Hsl255, Conversions) {
  const struct { Px in; s_Hsl8 hsl; Px back; } cases[] = {
      {{0, 0, 255, 9}, {0, 128, 255, 9}, {1, 1, 255, 9}},        // pure red
      {{0, 255, 0, 9}, {85, 128, 255, 9}, {1, 255, 1, 9}},       // pure green
      {{255, 0, 0, 9}, {170, 128, 255, 9}, {255, 1, 1, 9}},      // pure blue
      {{50, 100, 200, 1}, {14, 125, 153, 1}, {49, 99, 200, 1}},  // L <= 127 branch, R largest
      {{240, 230, 220, 2}, {149, 230, 102, 2}, {240, 229, 220, 2}},  // L > 127 branch, B largest
      {{150, 200, 100, 3}, {106, 150, 121, 3}, {149, 199, 100, 3}},  // G largest
      {{20, 10, 30, 4}, {235, 20, 128, 4}, {19, 9, 30, 4}},      // R largest, Bd < Gd: hue wraps to 256 - 21
      {{5, 245, 250, 5}, {41, 128, 245, 5}, {5, 241, 250, 5}},
      {{0, 0, 1, 6}, {0, 1, 255, 6}, {0, 0, 2, 6}},
  };
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.in.R) + "," + std::to_string(c.in.G) + "," + std::to_string(c.in.B);
    EXPECT_EQ(RgbToHsl255(c.in), c.hsl) << what;
    EXPECT_EQ(HslToRgb(c.hsl), c.back) << what;
    const uint8_t bytes[4] = {c.in.B, c.in.G, c.in.R, c.in.A};
    EXPECT_EQ(RgbToHsl255(bytes), c.hsl) << what;
  }
}

// Colours that no byte colour converts to, through every branch of the hue ramp.
TEST(Hsl255, HslToRgbRamp) {
  const struct { s_Hsl8 hsl; Px out; } cases[] = {
      {{128, 64, 200, 0}, {114, 113, 13, 0}},    // B on the flat top, G on the falling ramp, R at the floor
      {{200, 200, 100, 0}, {221, 178, 208, 0}},  // l > 0.5
      {{42, 255, 255, 0}, {255, 255, 255, 0}},   // white whatever the hue
      {{213, 128, 128, 0}, {190, 64, 191, 0}},   // R on the rising ramp
  };
  for (const auto& c : cases) EXPECT_EQ(HslToRgb(c.hsl), c.out) << int(c.hsl.H) << "," << int(c.hsl.L);
}

}  // namespace
