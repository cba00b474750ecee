/*
 * Checks filter 51, a selective recolour, first by its descriptor text and then one pixel at a
 * time. A pixel close enough to the picked colour takes the target's hue and saturation but keeps
 * its own grey, while others pass through. Each case sets up fresh defaults and compares the
 * single output pixel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "filters/hsl255.h"
#include "point_filter_support.h"

namespace {

using Px = s_Pixel32;  // B, G, R, A
using tvx::test::DefaultsOf;
using tvx::test::Describe;
using tvx::test::RunOne;

TEST(ChangeHueSelective, Descriptors) {
  EXPECT_EQ(Describe(51), "03.00.00 0,0,1,1 p0 m1 | 0:__LUMINOSITA__:-100..100=0 | 1:__SATURATION__:-100..100=0"
                          " | 2:__CONTRASTO__:-100..100=0 | 3:__SOGLIA__:0..255=0"
                          " | c0:__COLORE__:127,127,127,255 | c1:__COLORE_DESTINAZIONE__:127,127,127,255");
}

// Picked colour (127, 127, 127), window 10; target pure red, whose byte HSL is H 0, L 128, S 255.
// The selected pixel (B 120, G 130, R 125) has grey 127: lightness 127 x 128 / 255 = 63.
TEST(ChangeHueSelective, Pixels) {
  // B is the farthest channel, 7 from 127 and so inside window 10; the rejected pixels use 138 and
  // 116, both 11 away.
  const Px in{120, 130, 125, 44};
  auto red = [](s_FiltriValues& v) { v.Value[3] = 10, v.Color[1] = {0, 0, 255, 255}; };
  const Px full = HslToRgb({0, 63, 255, 44});
  // Integer arithmetic limited to a byte: c = 0 gives -192 + 128 = -64, which becomes 0.
  auto contrast = [](int c) { return uint8_t(std::clamp(150 * (c - 128) / 100 + 128, 0, 255)); };
  const struct { std::function<void(s_FiltriValues&)> set; Px in, out; const char* what; } cases[] = {
      {red, in, full, "selected: hue and saturation of the target, own grey"},
      {red, {120, 130, 138, 44}, {120, 130, 138, 44}, "R outside the window: copied with alpha"},
      {red, {116, 130, 125, 44}, {116, 130, 125, 44}, "B outside the window"},
      {[&](auto& v) { red(v), v.Value[3] = 0; }, in, in, "window 0: only the picked colour itself"},
      {[&](auto& v) { red(v), v.Value[3] = 0; }, {127, 127, 127, 44}, HslToRgb({0, 63, 255, 44}), "exact match"},
      {[&](auto& v) { red(v), v.Value[0] = -50, v.Value[1] = -50; }, in, HslToRgb({0, 31, 127, 44}),
       "lightness and saturation halved"},
      {[&](auto& v) { red(v), v.Value[2] = 50; }, in, {contrast(full.B), contrast(full.G), contrast(full.R), 44},
       "contrast 150 %"},
      {[&](auto& v) { red(v), v.Color[1] = {200, 200, 200, 255}; }, in, HslToRgb({170, 99, 0, 44}),
       "grey target: grey result"},
  };
  for (const auto& c : cases) {
    s_FiltriValues v = DefaultsOf(51);
    if (c.set) c.set(v);
    EXPECT_EQ(RunOne(51, c.in, v), c.out) << c.what;
  }
  const Px grey = HslToRgb({170, 99, 0, 44});
  EXPECT_TRUE(grey.R == grey.G && grey.G == grey.B);
  // The expected colours come from HslToRgb itself, so these literal bounds catch a conversion
  // that returns black or grey.
  EXPECT_GT(full.R, 100);
  EXPECT_EQ(full.G, 0);
}

}  // namespace
