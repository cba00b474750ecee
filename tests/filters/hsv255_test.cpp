#include <gtest/gtest.h>

#include <string>

#include "filters/colour_models.h"
#include "filters/hsv255.h"

namespace {

using Px = s_Pixel32;  // B, G, R, A

TEST(Hsv255, Table) {
  const struct { Px in; s_Hsv8 hsv; } cases[] = {
      {{0, 0, 0, 9}, {255, 0, 0, 9}},          // black: no hue
      {{255, 255, 255, 1}, {255, 0, 255, 1}},  // white
      {{77, 77, 77, 200}, {255, 0, 77, 200}},
      {{254, 254, 255, 7}, {255, 0, 255, 7}},  // near grey: S truncates to 0, so no hue either
      {{1, 0, 0, 3}, {170, 255, 1, 3}},        // the darkest blue keeps its full saturation
      {{0, 0, 255, 4}, {0, 255, 255, 4}},      // pure red
      {{0, 255, 0, 3}, {85, 255, 255, 3}},
      {{30, 100, 200, 50}, {17, 216, 200, 50}},
      {{200, 10, 10, 255}, {170, 242, 200, 255}},
      {{12, 34, 56, 78}, {21, 200, 56, 78}},
      {{250, 0, 128, 0}, {191, 255, 250, 0}},
      {{100, 50, 200, 0}, {240, 191, 200, 0}},  // hue below 0 turned by 360
  };
  for (const auto& c : cases)
    EXPECT_EQ(RgbToHsv255(c.in), c.hsv) << int(c.in.B) << "," << int(c.in.G) << "," << int(c.in.R);
}

// Whatever the colour, a zero saturation byte comes with the no-hue mark, so the round trip of
// every near-grey gives a grey of its value, never black.
TEST(Hsv255, EveryZeroSaturationRoundTripsToTheGreyOfV) {
  int nearGreys = 0;
  for (int r = 0; r < 256; r += 1)
    for (int g = 0; g < 256; g += 3)
      for (int b = 0; b < 256; b += 5) {
        const Px p{uint8_t(b), uint8_t(g), uint8_t(r), 0};
        const s_Hsv8 hsv = RgbToHsv255(p);
        if (hsv.S != 0) continue;
        ASSERT_EQ(hsv.H, 255) << r << "," << g << "," << b;
        const Px back = HsvToRgb(hsv);
        ASSERT_EQ(back, (Px{hsv.V, hsv.V, hsv.V, 0})) << r << "," << g << "," << b;
        if (!(r == g && g == b)) ++nearGreys;
      }
  EXPECT_GT(nearGreys, 0);  // the sample holds near-greys, not only exact greys
}

}  // namespace
