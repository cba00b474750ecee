/*
 * Checks four filters that turn a colour into a grey: 55 weighs the Lab bytes, 58 sends L through
 * a curve, 52 sends the pixel grey through a curve, and 46 bends the pixel grey with three
 * offsets. Single pixels with hand-worked results cover the defaults and the clamps. Filter 55 is
 * then compared with a plain formula over a whole picture, and 46 is probed around the joint of
 * its two segments.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "point_filter_support.h"
#include "tests/filters/colour_reference.h"

namespace {

using Px = s_Pixel32;  // B, G, R, A
using tvx::test::DefaultsOf;
using tvx::test::Describe;
using tvx::test::RunOne;

// The defaults matter to the tests below: 55's 0, 128, 120 and 120 leave L, a and b unscaled,
// since L * 128 / 128 and a * 120 / 120 change nothing.
TEST(GreyConversions, Descriptors) {
  EXPECT_EQ(Describe(55), "03.00.00 0,0,0,0 p0 m1 | 0:__LIVELLO__:-8..8=0 | 1:__LUMINOSITA__:0..255=128"
                          " | 2:__A__:0..240=120 | 3:__B__:0..240=120");
  EXPECT_EQ(Describe(58), "03.00.00 0,0,0,0 p0 m1 | 0:__LIVELLO__:1..255=150");
  EXPECT_EQ(Describe(52), "03.00.00 0,1,0,0 p0 m1");
  EXPECT_EQ(Describe(46), "03.00.00 0,0,0,0 p0 m1 | 0:__LIGHT__:-255..255=0 | 1:__MEDI__:-255..255=0"
                          " | 2:__OMBRA__:-255..255=0");
}

// Alpha is 0 because these filters clear it; the sources carry other alphas, so a copied one would
// show up.
Px Grey(int g) { return {uint8_t(g), uint8_t(g), uint8_t(g), 0}; }

// Lab bytes of the sources: black L 0, a 127, b 127; white L 254, a 127, b 127;
// (B 30, G 100, R 200) L 135, a 164, b 184. Pixel grey of (30, 100, 200): 122.
TEST(GreyConversions, Pixels) {
  const Px white{255, 255, 255, 200}, black{0, 0, 0, 200}, colour{30, 100, 200, 200};
  auto reversed = [](s_FiltriValues& v) { for (int i = 0; i < 256; ++i) v.Curve[i] = int16_t(255 - i); };
  const struct { FilterId id; std::function<void(s_FiltriValues&)> set; Px in; int grey; const char* what; } cases[] = {
      {55, {}, black, 31, "perceptual: black (0 + 127 + 127) >> 3"},
      {55, {}, white, 222, "perceptual: white"},
      {55, {}, colour, 144, "perceptual: colour"},
      {55, [](auto& v) { v.Value[2] = 240; }, colour, 156, "perceptual: a doubled, clamped"},
      {55, [](auto& v) { v.Value[0] = -8; }, white, 223, "perceptual: divisor 0 taken as 1"},
      {55, [](auto& v) { v.Value[0] = 8; }, white, 127, "perceptual: divisor 256"},
      {58, {}, white, 254, "perceptual curve: identity gives L"},
      {58, {}, colour, 135, "perceptual curve: identity gives L"},
      {58, reversed, colour, 120, "perceptual curve: reversed"},
      {58, [](auto& v) { v.Curve[135] = 999; }, colour, 255, "perceptual curve: clamped high"},
      {58, [](auto& v) { v.Curve[135] = -9; }, colour, 0, "perceptual curve: clamped low"},
      {52, {}, colour, 122, "grey curve: identity gives the pixel grey"},
      {52, reversed, colour, 133, "grey curve: reversed"},
      {52, [](auto& v) { v.Curve[122] = 300; }, colour, 255, "grey curve: clamped high"},
      {52, [](auto& v) { v.Curve[122] = -5; }, colour, 0, "grey curve: clamped low"},
      {46, {}, colour, 122, "levels: zero offsets give the pixel grey"},
  };
  for (const auto& c : cases) {
    s_FiltriValues v = DefaultsOf(c.id);
    // An empty set keeps the defaults, and calling an empty std::function would throw.
    if (c.set) c.set(v);
    EXPECT_EQ(RunOne(c.id, c.in, v), Grey(c.grey)) << c.what;
  }
}

// The perceptual grey over a busy picture (the Lab conversion a row at a time) against the plain formula
// pixel by pixel: the Lab bytes of the formula with pow, the weighted channels clamped, on 1 and 8 workers.
TEST(GreyConversions, PerceptualPictureAsPixelByPixel) {
  const int w = 613, h = 89;
  std::vector<Px> pixels;
  uint32_t seed = 12345;
  for (int i = 0; i < w * h; ++i) {
    // The unsigned product wraps at 32 bits and the seed is fixed, so every run sees the same
    // picture. The low bits of such a generator repeat soonest, so the lowest byte goes to alpha.
    seed = seed * 1664525u + 1013904223u;
    pixels.push_back({uint8_t(seed >> 8), uint8_t(seed >> 16), uint8_t(seed >> 24), uint8_t(seed)});
  }
  const reference::LabHelper lab;
  auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
  const struct { int level, l, a, b; } settings[] = {
      {0, 128, 120, 120}, {-8, 255, 0, 240}, {8, 17, 240, 3}, {-3, 200, 61, 119}};
  for (const auto& c : settings) {
    s_FiltriValues v = DefaultsOf(55);
    v.Value[0] = c.level, v.Value[1] = c.l, v.Value[2] = c.a, v.Value[3] = c.b;
    // Levels -8..8 give divisors 0..256, and only -8 reaches 0, which is replaced by 1.
    const int divisor = 16 * c.level + 128 == 0 ? 1 : 16 * c.level + 128;
    for (int workers : {1, 8}) {
      const std::vector<Px> out = tvx::test::RunRegistered(55, w, h, pixels, v, workers);
      int wrong = 0;
      for (size_t i = 0; i < pixels.size(); ++i) {
        uint8_t px[4], L, a, b;
        pixels[i].To(px);
        lab.RgbToLab8(px, L, a, b);
        // Each channel is clamped before weighting, so the sum is at most 8 * 255 and the result
        // needs no clamp. For L 135, a 164, b 184 at the defaults: (810 + 164 + 184) >> 3 = 144.
        const int grey = (6 * clamp(L * c.l / divisor) + clamp(a * c.a / 120) + clamp(b * c.b / 120)) >> 3;
        // Every mismatch is counted, but only the first three are printed.
        if (!(out[i] == Grey(grey)) && ++wrong <= 3) ADD_FAILURE() << "pixel " << i << " level " << c.level;
      }
      EXPECT_EQ(wrong, 0) << workers << " workers";
    }
  }
}

// The level table on grey pixels (the pixel grey of a grey is itself).
TEST(GreyConversions, LevelSegments) {
  // Below 128 the result is v0 + i + (v1 - v0) * (i / 127)^2, from 128 on v1 + i + (v2 - v1) * ((i
  // - 128) / 127)^2, truncated and clamped. With 0, 0, 255, grey 191 gives 191 + 62.7, so 253.
  const struct { int v0, v1, v2, in, out; } cases[] = {
      {0, 0, 255, 100, 100}, {0, 0, 255, 128, 128}, {0, 0, 255, 160, 176}, {0, 0, 255, 191, 253},
      {0, 0, 255, 255, 255}, {0, 100, 0, 0, 0},     {0, 100, 0, 64, 89},    {0, 100, 0, 127, 227},
      {0, 100, 0, 128, 228}, {0, 100, 0, 200, 255}, {-255, 0, 0, 0, 0},     {-255, 0, 0, 64, 0},
      {-255, 0, 0, 127, 127},
  };
  for (const auto& c : cases) {
    s_FiltriValues v = DefaultsOf(46);
    v.Value[0] = c.v0, v.Value[1] = c.v1, v.Value[2] = c.v2;
    EXPECT_EQ(RunOne(46, Grey(c.in), v), Grey(c.out)) << c.v0 << "," << c.v1 << "," << c.v2 << " " << c.in;
  }
}

}  // namespace
