#include <gtest/gtest.h>

#include <cstdint>

#include "artistic_test_support.h"
#include "filters/artistic/rain_drops.h"
#include "paint_test_support.h"

namespace {

using namespace tvx::test;

// The rim table on a drop of radius 10, inside each band, on band edges (r = 9 is 0.9: the outer band)
// and on angle edges (intervals are open below, closed above).
TEST(RainDropRim, Shades) {
  struct Case {
    double r, theta;
    int shade;
  } cases[] = {
      {9.5, -1.0, -80}, {9.0, 0.0, -80},   {9.5, -2.25, -40}, {9.5, 0.1, -40},  {9.5, 1.0, 0},
      {8.5, -1.0, -40}, {8.999, 0.0, -30}, {8.5, -2.0, -30},  {8.5, -2.4, 0},   {7.5, 2.0, 60},
      {7.5, -1.0, -20}, {7.5, -0.1, -20},  {7.5, -0.05, 0},   {6.5, -1.0, -20}, {6.5, -0.1, 20},
      {6.5, -2.1, 20},  {5.5, -0.3, 30},   {5.5, -1.8, 30},   {4.5, -1.0, 40},  {3.5, -2.0, 30},
      {2.5, -1.0, 20},  {1.5, -1.0, 0},    {0.0, 0.0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RainDropRimShade(c.r, 10, c.theta), c.shade) << c.r << " " << c.theta;
}

using RainDrops = SeededFilterTest;

// Drops of size 5 (radius 2, blur box 3 x 3) on flat grey 100: every drop away from the border and
// from other drops shows the same pattern around its centre: the 13 lens pixels opaque with their
// rim shades, softened in place; the blurred pixels around them keep alpha 0. Negative: alpha 0.
TEST_F(RainDrops, PatternOfOneDrop) {
  const int want[7][7] = {
      {-100, -100, -100, -100, -100, -100, -100}, {-100, -100, -100, 88, -100, -100, -100},
      {-100, -100, 98, 96, 87, -100, -100},       {-100, 106, 106, 105, 89, 88, -100},
      {-100, -100, 99, 91, 88, -100, -100},       {-100, -100, -100, 88, -100, -100, -100},
      {-100, -100, -100, -100, -100, -100, -100}};
  auto src = Flat(80, 80, {100, 100, 100, 255});
  auto dst = RunPaint(210, *src, ValuesOf(210, {5, 6, 50}));
  auto opaque = [&](int x, int y) { return PixelAt(*dst, x, y)[3] == 255; };
  int checked = 0, opaqueCount = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 80; ++x) {
      opaqueCount += opaque(x, y);
      if (x < 6 || y < 6 || x >= 74 || y >= 74) continue;
      if (!(opaque(x, y) && opaque(x - 2, y) && opaque(x + 2, y) && opaque(x, y - 2) && opaque(x, y + 2))) continue;
      int near = 0;
      for (int v = -6; v <= 6; ++v)
        for (int u = -6; u <= 6; ++u) near += opaque(x + u, y + v);
      if (near != 13) continue;  // another drop close by
      for (int v = 0; v < 7; ++v)
        for (int u = 0; u < 7; ++u) {
          const Px p = PixelAt(*dst, x - 3 + u, y - 3 + v);
          ASSERT_EQ(p[3] == 255 ? p[2] : -p[2], want[v][u]) << x << "," << y << " +" << u << "," << v;
          ASSERT_EQ(p[0], p[2]);
        }
      ++checked;
    }
  EXPECT_GT(checked, 0);
  EXPECT_LE(opaqueCount, 7 * 13);
}

// Pixels outside the drops keep the source colour with alpha 0, and the drops carry the source's
// alpha; counts and lens strengths below 1 are 1.
TEST_F(RainDrops, BackgroundAndHandMadeValues) {
  auto src = Busy(50, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 50; ++x) src->GetPixelPtr(x, y)[3] = 77;
  auto dst = RunPaint(210, *src, ValuesOf(210, {8, 3, 50}));
  int untouched = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 50; ++x) {
      const Px d = PixelAt(*dst, x, y), s = PixelAt(*src, x, y);
      ASSERT_TRUE(d[3] == 0 || d[3] == 77);
      untouched += d[3] == 0 && d[0] == s[0] && d[1] == s[1] && d[2] == s[2];
    }
  EXPECT_GT(untouched, 40 * 50 / 2);
  for (auto [w, h] : {std::pair{1, 1}, {1, 9}, {9, 1}, {30, 20}}) {
    auto img = Busy(w, h);
    SetFilterRunSeed(5);
    auto zero = RunPaint(210, *img, ValuesOf(210, {20, 0, 0}));
    SetFilterRunSeed(5);
    auto one = RunPaint(210, *img, ValuesOf(210, {20, 1, 1}));
    EXPECT_EQ(Bytes(*zero), Bytes(*one)) << w << "x" << h;
  }
}

}  // namespace
