/*
 * Pins the exact bytes and integers given by the one-pixel colour conversions, the 3x3 edge
 * operators, the threshold ladder and the growing of a region's bounds. Each test sets literal
 * inputs against literal results, so a change in rounding by one unit fails here. HSV records list
 * H, S, V and HLS records H, L, S, each followed by alpha. The tests share no state and need no
 * order among themselves. Failure messages cast channels to int, because a streamed uint8_t would
 * print as a character.
 */
#include <gtest/gtest.h>

#include <memory>

#include "filters/colour_models.h"
#include "filters/edge_operators.h"
#include "filters/filter_template.h"
#include "surface/surface_data.h"

namespace {

using Px = s_Pixel32;  // B, G, R, A

TEST(ColourModels, HsvToRgb) {
  // H 255 has two meanings, told apart by S: with S 0 it marks a grey, with S above 0 it is the
  // full turn, the same red as H 0.
  const struct { s_Hsv8 in; Px out; } cases[] = {
      {{255, 0, 200, 1}, {200, 200, 200, 1}},  // no-hue mark: grey
      {{0, 0, 200, 1}, {0, 0, 0, 1}},          // S 0 with a real hue: black
      {{255, 255, 255, 1}, {0, 0, 255, 1}},    // hue 360 read as 0: red
      {{43, 200, 180, 5}, {38, 180, 178, 5}},
      {{128, 255, 100, 5}, {100, 98, 0, 5}},
      {{200, 90, 250, 5}, {250, 161, 224, 5}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HsvToRgb(c.in), c.out) << int(c.in.H) << "," << int(c.in.S) << "," << int(c.in.V);
}

// Each colour to HSV and back, and to HLS and back; alpha passes through every conversion.
TEST(ColourModels, RoundTripTables) {
  // fromHsv and fromHls are not copies of in, because each step drops fractions. For {30, 100,
  // 200}, S is 255 x 170 / 200 = 216.75, kept as 216, and the way back gives G 98 instead of 100.
  // A grey's hue is 255 in HSV but 170 in HLS.
  const struct { Px in; s_Hsv8 hsv; Px fromHsv; s_Hls8 hls; Px fromHls; } cases[] = {
      {{0, 0, 0, 9}, {255, 0, 0, 9}, {0, 0, 0, 9}, {170, 0, 0, 9}, {0, 0, 0, 9}},
      {{255, 255, 255, 1}, {255, 0, 255, 1}, {255, 255, 255, 1}, {170, 255, 0, 1}, {255, 255, 255, 1}},
      {{77, 77, 77, 200}, {255, 0, 77, 200}, {77, 77, 77, 200}, {170, 77, 0, 200}, {77, 77, 77, 200}},
      {{30, 100, 200, 50}, {17, 216, 200, 50}, {30, 98, 200, 50}, {17, 115, 188, 50}, {30, 98, 199, 50}},
      {{200, 10, 10, 255}, {170, 242, 200, 255}, {200, 10, 10, 255}, {170, 105, 231, 255}, {200, 9, 9, 255}},
      {{0, 255, 0, 3}, {85, 255, 255, 3}, {0, 255, 0, 3}, {85, 128, 255, 3}, {1, 255, 1, 3}},
      {{12, 34, 56, 78}, {21, 200, 56, 78}, {12, 33, 56, 78}, {21, 34, 165, 78}, {11, 33, 56, 78}},
      {{250, 0, 128, 0}, {191, 255, 250, 0}, {250, 0, 123, 0}, {192, 125, 255, 0}, {250, 0, 129, 0}},
      {{0, 128, 255, 17}, {21, 255, 255, 17}, {0, 126, 255, 17}, {21, 128, 255, 17}, {1, 126, 255, 17}},
      {{0, 0, 255, 4}, {0, 255, 255, 4}, {0, 0, 255, 4}, {0, 128, 255, 4}, {1, 1, 255, 4}},  // pure red
      // R largest and Bd below Gd: the hue wraps to 256 - 14.
      {{100, 50, 200, 0}, {240, 191, 200, 0}, {103, 50, 200, 0}, {242, 125, 153, 0}, {95, 49, 200, 0}},
  };
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.in.B) + "," + std::to_string(c.in.G) + "," + std::to_string(c.in.R);
    EXPECT_EQ(RgbToHsv(c.in), c.hsv) << what;
    // The way back starts from the table's record, not from the one just computed, so a fault in
    // one direction does not show up as a failure in the other.
    EXPECT_EQ(HsvToRgb(c.hsv), c.fromHsv) << what;
    EXPECT_EQ(RgbToHls(c.in), c.hls) << what;
    EXPECT_EQ(HlsToRgb(c.hls), c.fromHls) << what;
  }
  EXPECT_EQ(HlsToRgb({40, 100, 0, 2}), (Px{100, 100, 100, 2}));  // S 0: L on every channel
}

TEST(ColourModels, RgbToLab8) {
  const CFilterTemplate32::CFilterTemplate32Color helper;
  EXPECT_EQ(helper.Epsilon, 216.0 / 24389.0);
  // a and b are centred on 127: greys give 127 for both, and pure green's a of 36 lies below it.
  // White reaches L 254, not 255.
  const struct { uint8_t bgr[3]; uint8_t L, a, b; } cases[] = {
      {{0, 0, 0}, 0, 127, 127},       {{255, 255, 255}, 254, 127, 127}, {{30, 100, 200}, 135, 164, 184},
      {{200, 10, 10}, 63, 194, 34},   {{0, 255, 0}, 221, 36, 215},      {{12, 34, 56}, 38, 134, 145},
      {{250, 0, 128}, 102, 214, 30},  {{77, 77, 77}, 81, 127, 127},     {{0, 128, 255}, 170, 172, 206},
  };
  for (const auto& c : cases) {
    const uint8_t pixel[4] = {c.bgr[0], c.bgr[1], c.bgr[2], 0};
    uint8_t L, a, b;
    helper.RgbToLab8(pixel, L, a, b);
    EXPECT_EQ(L, c.L) << int(c.bgr[0]) << "," << int(c.bgr[1]) << "," << int(c.bgr[2]);
    EXPECT_EQ(a, c.a) << int(c.bgr[0]) << "," << int(c.bgr[1]) << "," << int(c.bgr[2]);
    EXPECT_EQ(b, c.b) << int(c.bgr[0]) << "," << int(c.bgr[1]) << "," << int(c.bgr[2]);
  }
}

TEST(EdgeOperators, OnTheRedChannelOfA3x3Block) {
  CSurfaceData s(3, 3, 4, CMemManager::ModeRam);
  const int red[3][3] = {{10, 20, 30}, {40, 90, 60}, {70, 80, 200}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      uint8_t* p = s.GetPixelPtr(x, y);
      p[0] = 255;  // blue and green must not matter
      p[1] = 7;
      p[2] = uint8_t(red[y][x]);
    }
  const s_Red3x3 block = s_Red3x3::Read(s, 1, 1);
  EXPECT_EQ(block.TL, 10);
  EXPECT_EQ(block.BR, 200);
  EXPECT_EQ(EdgeInkGradient(block), 94);   // Gx = -170 / 3 = -56, Gy = 230 / 3 = 76
  // The fractions go before the root is taken: 178 and 314 give 360.9, cut to 360, while the uncut
  // values would give 361.
  EXPECT_EQ(EdgeFreiChen(block), 360);     // Gx = trunc(178.28) = 178, Gy = trunc(-314.85) = -314
  // N is 5 x 60 for the top row less 3 x 450 for the other five neighbours; E is 5 x 290 for the
  // right column less 3 x 220. The centre takes no part.
  EXPECT_EQ(EdgeKirsch(block), 1314);      // N = -1050, E = 790
  // P = 4 x 90 - (20 + 40 + 60 + 80), and 226 is 160 x sqrt(2) without its fraction.
  EXPECT_EQ(EdgeLaplacian(block), 226);    // P = 160
}

TEST(EdgeOperators, ThresholdLadder) {
  const s_ThresholdLadder wrapped(5, 128);
  EXPECT_EQ(wrapped.T[2], 5);  // 261 kept in a byte
  EXPECT_EQ(wrapped.T[3], 133);
  const s_ThresholdLadder ladder(10, 20);  // 10, 30, 50, 70, 90
  // A value must exceed a threshold to pass it: 91 passes 90 and gets tone 0, while 90 itself
  // passes only 70 and gets tone 1. Values that pass none, negative ones included, get 5.
  const struct { int m, tone; } cases[] = {{91, 0}, {90, 1}, {71, 1}, {70, 2}, {31, 3}, {11, 4}, {10, 5}, {-4, 5}};
  for (auto c : cases) EXPECT_EQ(ladder.ToneOf(c.m), c.tone) << c.m;
  EXPECT_EQ(wrapped.ToneOf(5), 5);
  // The wrapped thresholds are 5, 133, 5, 133, 5, so 6 passes the last one and gets tone 0
  // although it is below 133.
  EXPECT_EQ(wrapped.ToneOf(6), 0);
}

TEST(EdgeOperators, GrownBoundsStopAtTheLastColumnAndRow) {
  // Right and Bottom stop at 9, the last index of a 10 x 10 image, so the first region's 10 comes
  // back smaller even though it was grown.
  const struct { s_FilterRegion in; int g; s_FilterRegion out; } cases[] = {
      {{0, 0, 10, 10}, 2, {0, 0, 9, 9}},
      {{3, 4, 5, 6}, 2, {1, 2, 7, 8}},
      {{3, 4, 6, 7}, 2, {1, 2, 8, 9}},
  };
  for (const auto& c : cases) {
    const s_FilterRegion r = GrowBounds(c.in, c.g, 10, 10);
    EXPECT_EQ(r.Left, c.out.Left);
    EXPECT_EQ(r.Top, c.out.Top);
    EXPECT_EQ(r.Right, c.out.Right);
    EXPECT_EQ(r.Bottom, c.out.Bottom);
  }
}

}  // namespace
