#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "filters/filter_template.h"
#include "filters/pixel_loop.h"
#include "filters/tint_looks.h"
#include "point_filter_support.h"
#include "seeded_run.h"

namespace {

using Px = s_Pixel32;  // B, G, R, A
using tvx::test::DefaultsOf;
using tvx::test::Describe;
using tvx::test::kDestinationBefore;
using tvx::test::RunOne;
using tvx::test::RunRegistered;

TEST(TintLooks, Descriptors) {
  const struct { FilterId id; const char* text; } cases[] = {
      {38, "03.00.00 0,0,0,0 p0 m1 | 0:__DETTAGLIO__:0..255=10"},
      {10, "03.00.00 0,0,0,0 p0 m1 | 0:__DETTAGLIO__:1..50=20"},
      {17, "03.00.00 0,0,0,0 p0 m1 | 0:__DETTAGLIO__:0..255=100"},
      {31, "03.00.00 0,0,0,0 p0 m1 | 0:__LIVELLO__:1..10=3"},
      {20, "03.00.00 0,0,0,0 p0 m1 | 0:__DETTAGLIO__:1..255=128"},
      {61, "03.00.00 0,0,0,0 p0 m1 | 0:__TEMPERATURE__:1000..40000=7300"},
      {33, "03.00.00 0,0,0,0 p0 m1 | 0:__LIVELLO__:0..255=128 | 1:__RED__:0..255=127 | 2:__GREEN__:0..255=127"
           " | 3:__BLU__:0..255=127"},
  };
  for (const auto& c : cases) EXPECT_EQ(Describe(c.id), c.text) << c.id;
}

// One source pixel, the parameters, the destination pixel (alpha rules included: night, red-eye,
// sepia and solarize write 0, temperature copies the source's, tone keeps the destination's).
TEST(TintLooks, Pixels) {
  const Px before = kDestinationBefore;
  const struct { FilterId id; std::function<void(s_FiltriValues&)> set; Px in, out; const char* what; } cases[] = {
      {10, {}, {0, 0, 0, 200}, {0, 0, 0, 0}, "night: black"},
      {10, {}, {255, 255, 255, 200}, {255, 255, 255, 0}, "night: white, 263 x 125 clamped to 32767"},
      {10, {}, {50, 100, 200, 9}, {16, 78, 255, 0}, "night: quotient first, then the factor"},
      {10, [](auto& v) { v.Value[0] = 1; }, {50, 100, 200, 9}, {6, 32, 216, 0}, "night: level 1"},
      {17, {}, {40, 90, 200, 9}, {40, 90, 136, 0}, "red eye: default"},
      {17, [](auto& v) { v.Value[0] = 255; }, {40, 90, 200, 9}, {40, 90, 39, 0}, "red eye: toward min(G, B)"},
      {17, [](auto& v) { v.Value[0] = 0; }, {40, 90, 200, 9}, {40, 90, 199, 0}, "red eye: 0 still scales"},
      {31, {}, {0, 0, 0, 9}, {30, 30, 53, 0}, "sepia: black lifted to the floor 30"},
      {31, {}, {255, 255, 255, 9}, {222, 255, 255, 0}, "sepia: white"},
      {31, {}, {10, 20, 240, 9}, {57, 110, 143, 0}, "sepia: grey 90"},
      {31, [](auto& v) { v.Value[0] = 10; }, {10, 20, 240, 9}, {100, 110, 143, 0}, "sepia: floor 100"},
      {20, {}, {127, 128, 200, 9}, {127, 127, 55, 0}, "solarize: 127 kept, 128 and up mirrored"},
      {20, [](auto& v) { v.Value[0] = 1; }, {0, 1, 255, 9}, {0, 254, 0, 0}, "solarize: level 1"},
      {61, {}, {200, 100, 255, 77}, {200, 92, 234, 77}, "temperature: 7300 K"},
      {61, [](auto& v) { v.Value[0] = 1000; }, {255, 255, 255, 7}, {0, 67, 255, 7}, "temperature: 1000 K"},
      {61, [](auto& v) { v.Value[0] = 2500; }, {255, 255, 255, 7}, {70, 159, 255, 7}, "temperature: 2500 K"},
      {61, [](auto& v) { v.Value[0] = 6600; }, {12, 34, 56, 7}, {12, 34, 56, 7}, "temperature: 6600 K"},
      {61, [](auto& v) { v.Value[0] = 40000; }, {255, 255, 255, 7}, {255, 185, 151, 7}, "temperature: 40000 K"},
      {61, [](auto& v) { v.Value[0] = 0; }, {255, 255, 255, 7}, {0, 0, 255, 7}, "temperature: 0 K is defined"},
      {33, [](auto& v) { v.Value[1] = 200, v.Value[2] = 100, v.Value[3] = 50; }, {10, 20, 30, 9},
       {29, 59, 114, before.A}, "tone: level 128"},
      {33, [](auto& v) { v.Value[0] = 0, v.Value[1] = 200, v.Value[2] = 100, v.Value[3] = 50; }, {10, 20, 30, 9},
       {50, 100, 200, before.A}, "tone: level 0 is the tone"},
      {33, [](auto& v) { v.Value[0] = 255; }, {10, 20, 30, 9}, {10, 20, 30, before.A}, "tone: level 255 copies"},
      {38, [](auto& v) { v.Value[0] = 0; }, {10, 20, 30, 9}, {10, 20, 30, before.A}, "grey noise: level 0"},
  };
  for (const auto& c : cases) {
    s_FiltriValues v = DefaultsOf(c.id);
    if (c.set) c.set(v);
    EXPECT_EQ(RunOne(c.id, c.in, v), c.out) << c.what;
  }
}

// Grey noise as a plain pixel loop: one draw per pixel in row order, its offset added to B, G, R.
class PlainGreyNoise : public CFilter_NoiseGray32 {
 public:
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override {
    const double level = Work.Value[0];
    ForEachPixel(**Source, **Destination, *progress, *region, [&](const uint8_t* s, uint8_t* d, int, int) {
      const int n = static_cast<int>((Rand(threadIndex) / 32767.0 - 0.5) * level);
      for (int c = 0; c < 3; ++c) d[c] = ClampByte(s[c] + n);
    });
  }
};

// Sepia by its table gives the formula for every sum of the three channels and several floors (26
// gives 260, past a byte, which the formula's cast wraps), on one worker and on eight.
TEST(TintLooks, SepiaEveryChannelSumAsTheFormula) {
  std::vector<Px> in;
  for (int sum = 0; sum <= 765; ++sum) {
    const int b = std::min(sum, 255), g = std::min(sum - b, 255);
    in.push_back({uint8_t(b), uint8_t(g), uint8_t(sum - b - g), uint8_t(sum % 7)});
  }
  for (int level : {0, 3, 10, 26}) {
    s_FiltriValues v = DefaultsOf(31);
    v.Value[0] = level;
    const int floor = 10 * level;
    std::vector<Px> want;
    for (const Px& s : in) {
      const int grey = (s.B + s.G + s.R) / 3;
      const int r = grey <= 202 ? grey + 53 : 255;
      const int g = std::max(grey <= 235 ? grey + 20 : 255, floor);
      const int b = std::max(grey >= 33 ? grey - 33 : 0, floor);
      want.push_back({static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r), 0});
    }
    for (int workers : {1, 8})
      EXPECT_EQ(RunRegistered(31, 766, 1, in, v, workers), want) << "level " << level << " on " << workers;
  }
}

// The row loop (draws first, then eight pixels at a time) gives the plain loop's bytes: the same
// draws in the same order on every worker, alpha kept, channels clamped at both ends.
TEST(TintLooks, GreyNoiseAsPixelByPixel) {
  for (const auto& c : tvx::test::kSeededCases) {
    s_FiltriValues v = DefaultsOf(38);
    v.Value[0] = c.level;
    CFilter_NoiseGray32 filter;
    PlainGreyNoise plain;
    EXPECT_EQ(tvx::test::SeededRunBytes(filter, v, c.w, c.h, c.workers, c.inPlace),
              tvx::test::SeededRunBytes(plain, v, c.w, c.h, c.workers, c.inPlace))
        << c.w << "x" << c.h << " level " << c.level << " on " << c.workers;
  }
}

// Grey noise: one offset for the three channels, at most half the level either way, both signs,
// alpha kept; a fixed seed repeats the run.
TEST(TintLooks, GreyNoise) {
  const int w = 40, h = 10;
  const std::vector<Px> in(w * h, Px{127, 128, 128, 3});
  s_FiltriValues v = DefaultsOf(38);
  v.Value[0] = 255;
  SetFilterRunSeed(7);
  const auto out = RunRegistered(38, w, h, in, v);
  int below = 0, above = 0;
  for (const Px& p : out) {
    const int n = p.B - 127;
    ASSERT_EQ(p.G - 128, n);
    ASSERT_EQ(p.R - 128, n);
    ASSERT_LE(std::abs(n), 127);
    ASSERT_EQ(p.A, kDestinationBefore.A);
    below += n < 0, above += n > 0;
  }
  EXPECT_GT(below, 50);
  EXPECT_GT(above, 50);
  EXPECT_EQ(RunRegistered(38, w, h, in, v), out);
  // A white pixel can only darken, a black one only brighten.
  const auto light = RunRegistered(38, w, 1, std::vector<Px>(w, Px{255, 255, 255, 0}), v);
  const auto dark = RunRegistered(38, w, 1, std::vector<Px>(w, Px{0, 0, 0, 0}), v);
  bool lightChanged = false, darkChanged = false;
  for (int x = 0; x < w; ++x) {
    EXPECT_TRUE(light[x].B == light[x].G && light[x].G == light[x].R);
    EXPECT_TRUE(dark[x].B == dark[x].G && dark[x].G == dark[x].R);
    lightChanged |= light[x].B != 255;
    darkChanged |= dark[x].B != 0;
  }
  EXPECT_TRUE(lightChanged);
  EXPECT_TRUE(darkChanged);
  SetFilterRunSeed(-1);
}

}  // namespace
