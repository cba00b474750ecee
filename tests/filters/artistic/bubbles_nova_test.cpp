#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>

#include "artistic_test_support.h"
#include "filters/artistic/bubbles_nova.h"
#include "paint_test_support.h"

namespace {

using namespace tvx::test;

using Bubbles = SeededFilterTest;

// Bubbles of diameter 5 (radius 2, rim box 3 x 3) on flat grey 100: every bubble away from the border
// and from others shows the same pattern: the 13 lens pixels opaque with half the rim shades, then the
// rim's overlay of the local average on the source (100 x avg >> 7), in place. Negative: alpha 0.
TEST_F(Bubbles, PatternOfOneBubble) {
  const int want[7][7] = {{-100, -100, -100, -100, -100, -100, -100}, {-100, -100, -100, 73, -100, -100, -100},
                          {-100, -100, 75, 72, 68, -100, -100},       {-100, 78, 74, 71, 66, 68, -100},
                          {-100, -100, 70, 64, 63, -100, -100},       {-100, -100, -100, 65, -100, -100, -100},
                          {-100, -100, -100, -100, -100, -100, -100}};
  auto src = Flat(80, 80, {100, 100, 100, 255});
  auto dst = RunPaint(906, *src, ValuesOf(906, {5, 6, 50}));
  auto opaque = [&](int x, int y) { return PixelAt(*dst, x, y)[3] == 255; };
  int checked = 0;
  for (int y = 6; y < 74; ++y)
    for (int x = 6; x < 74; ++x) {
      if (!(opaque(x, y) && opaque(x - 2, y) && opaque(x + 2, y) && opaque(x, y - 2) && opaque(x, y + 2))) continue;
      int near = 0;
      for (int v = -6; v <= 6; ++v)
        for (int u = -6; u <= 6; ++u) near += opaque(x + u, y + v);
      if (near != 13) continue;
      for (int v = 0; v < 7; ++v)
        for (int u = 0; u < 7; ++u) {
          const Px p = PixelAt(*dst, x - 3 + u, y - 3 + v);
          ASSERT_EQ(p[3] == 255 ? p[2] : -p[2], want[v][u]) << x << "," << y << " +" << u << "," << v;
        }
      ++checked;
    }
  EXPECT_GT(checked, 0);
}

// Alpha is 0 but on lens pixels, which carry the source's; counts and strengths below 1 are 1.
TEST_F(Bubbles, AlphaAndHandMadeValues) {
  auto src = Busy(60, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) src->GetPixelPtr(x, y)[3] = 77;
  auto dst = RunPaint(906, *src, ValuesOf(906, {12, 4, 50}));
  int lens = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) {
      const int a = PixelAt(*dst, x, y)[3];
      ASSERT_TRUE(a == 0 || a == 77);
      lens += a == 77;
    }
  EXPECT_GT(lens, 0);
  for (auto [w, h] : {std::pair{1, 1}, {1, 9}, {9, 1}, {30, 20}}) {
    auto img = Busy(w, h);
    SetFilterRunSeed(9);
    auto zero = RunPaint(906, *img, ValuesOf(906, {20, 0, 0}));
    SetFilterRunSeed(9);
    auto one = RunPaint(906, *img, ValuesOf(906, {20, 1, 1}));
    EXPECT_EQ(Bytes(*zero), Bytes(*one)) << w << "x" << h;
  }
}

// The base colour (230, 100, 200) is hue 222, saturation 144, value 230; the 32 rays' hues only fall,
// by at most one each.
TEST(SuperNova, RayTable) {
  s_Pixel32 base;
  base.B = 200, base.G = 100, base.R = 230, base.A = 255;
  EXPECT_EQ(RgbToHsv(base), (s_Hsv8{222, 144, 230, 255}));
  SetFilterRunSeed(4);
  CFilter_SuperNova32 nova;
  auto img = Busy(8, 8);
  CSurfaceData* s = img.get();
  CSurfaceData* d = img.get();
  nova.Setup(&s, &d, &nova.option.Values);
  int previous = 222;
  for (int i = 0; i < 32; ++i) {
    // Each ray's colour is that of the previous ray's hue or of one less.
    const bool same = nova.RayColour[i] == HsvToRgb(s_Hsv8{uint8_t(previous), 144, 230, 255});
    const bool less = nova.RayColour[i] == HsvToRgb(s_Hsv8{uint8_t(previous - 1), 144, 230, 255});
    ASSERT_TRUE(same || less) << i;
    previous -= same ? 0 : 1;
    EXPECT_GE(nova.Brightness[i], 0.0);
    EXPECT_LE(nova.Brightness[i], 1.0);
  }
  EXPECT_GE(previous, 190);
  nova.Cleanup();
  SetFilterRunSeed(-1);
}

// 1000 x 800, radius 10: R = 640 x 10 / 100 = 64. The centre is white; on the row through the centre
// every pixel uses ray 0: at x = cx + 64 (distance 1) and cx + 200 the source is blended toward the ray
// colour by 0.9 / distance and the ray's light added.
TEST(SuperNova, CentreAndRowThroughIt) {
  SetFilterRunSeed(4);
  CFilter_SuperNova32 nova;
  auto probe = Busy(8, 8);
  CSurfaceData* ps = probe.get();
  nova.Setup(&ps, &ps, &nova.option.Values);
  auto src = Busy(1000, 800);
  SetFilterRunSeed(4);
  auto dst = RunPaint(908, *src, ValuesOf(908, {500, 500, 10}), 8);
  SetFilterRunSeed(-1);
  EXPECT_EQ(PixelAt(*dst, 500, 400), (Px{255, 255, 255, PixelAt(*src, 500, 400)[3]}));
  const uint8_t* colour = reinterpret_cast<const uint8_t*>(&nova.RayColour[0]);
  for (int x : {564, 700, 10}) {
    const double dist = std::abs(x - 500) / 64.0;
    const double g = 0.9 / (dist + 0.001), gc = std::min(g, 1.0);
    const double light = std::min(1.0, nova.Brightness[0] * nova.Brightness[0] * g) * 255;
    const Px s = PixelAt(*src, x, 400), d = PixelAt(*dst, x, 400);
    for (int ch = 0; ch < 3; ++ch) {
      const int val = static_cast<int>(s[ch] * (1.0 - gc) + colour[ch] * gc);
      EXPECT_EQ(d[ch], std::min(255, static_cast<int>(light + val))) << x << " " << ch;
    }
    EXPECT_EQ(d[3], s[3]);
  }
}

}  // namespace
