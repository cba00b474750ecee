#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "looks_test_support.h"
#include "point_filter_support.h"

namespace {

using Px = s_Pixel32;  // B, G, R, A
using tvx::test::DefaultsOf;
using tvx::test::Describe;
using tvx::test::FixedSeed;
using tvx::test::kDestinationBefore;
using tvx::test::Pattern;
using tvx::test::RunRegistered;

TEST(StripeVignetteLooks, Descriptors) {
  EXPECT_EQ(Describe(711), "03.00.00 0,0,0,0 p1 m1 | 0:__INIZIO__:0..100=30 | 1:__FINE__:0..100=60"
                           " | 2:__DIMENSIONE__:0..20=10 | 3:__RAGGIO__:0..100=50");
  EXPECT_EQ(Describe(755), "03.00.00 1,0,0,0 p0 m1 | 0:__LIVELLO__:-100..100=0 | 1:__RAGGIO__:0..100=50"
                           " | 2:__DETTAGLIO__:0..100=50");
}

using Curves = std::vector<std::vector<uint8_t>>;

// The eight curves of a run: brightness a = draw mod 10 - 5, contrast b = draw mod 80, per curve.
Curves CurvesOf(uint32_t seed) {
  tvx::os::RandomStream stream = tvx::test::StreamOf(seed);
  auto clamp = [](double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0)); };
  Curves out;
  for (int z = 0; z < 8; ++z) {
    const int a = stream.Next() % 10 - 5, b = stream.Next() % 80;
    std::vector<uint8_t> c(256);
    for (int v = 0; v < 256; ++v) {
      const int u = clamp(std::floor(v * (a + 100) * 0.01 + 0.5));
      c[v] = clamp(std::floor((u - 128) * (b + 100) * 0.01 + 128 + 0.5));
    }
    out.push_back(c);
  }
  return out;
}

// The stripe of (start, end, width, extra width) over a w x h picture, row by row.
std::vector<Px> Stripe(const std::vector<Px>& in, int W, int H, const int p[4], const Curves& curves) {
  std::vector<Px> out = in;
  const int xs = W * p[0] / 100, xe = W * p[1] / 100, d1 = W * p[2] / 100, d2 = d1 + W * p[3] / 100;
  const int L0 = xs - d1 / 2, R0 = L0 + d1, L1 = xe - d2 / 2, R1 = L1 + d2;
  const float sL = static_cast<float>(double(L1 - L0) / H), sR = static_cast<float>(double(R1 - R0) / H);
  for (int y = 0; y < H; ++y) {
    int xL = static_cast<int>(y * double(sL) + L0), xR = static_cast<int>(y * double(sR) + R0 + 1);
    const double q = (xR - xL) * 0.125;
    xL = std::max(xL, 0), xR = std::min(xR, W - 1);
    for (int x = xL; x < xR; ++x) {
      const auto& c = curves[static_cast<int>((x - xL) / q)];
      Px& o = out[size_t(y) * W + x];
      o.B = c[o.B], o.G = c[o.G], o.R = c[o.R];
    }
    for (int x : {xL, xL + 1, xR - 2, xR - 1}) {
      if (x < 0 || x >= W) continue;
      Px& o = out[size_t(y) * W + x];
      const Px& s = in[size_t(y) * W + x];
      o.B = o.B / 2 + s.B / 2, o.G = o.G / 2 + s.G / 2, o.R = o.R / 2 + s.R / 2;
    }
  }
  return out;
}

// The band's zones, edges and softening, with one set of curves for the whole run on any number of
// workers: a slanted band, a band one pixel wide, bands running off either edge.
TEST(StripeVignetteLooks, StripeIsExactAndOneCurveSetServesTheRun) {
  const int W = 100, H = 40;
  const std::vector<Px> in = Pattern(W, H);
  const int cases[][4] = {{30, 60, 10, 50}, {50, 50, 0, 0}, {0, 0, 20, 0}, {100, 100, 20, 0}, {10, 90, 20, 100}};
  const uint32_t seed = 424242u * 31u;
  const Curves curves = CurvesOf(seed);
  const FixedSeed fixed(seed);
  for (const auto& p : cases) {
    s_FiltriValues v = DefaultsOf(711);
    for (int i = 0; i < 4; ++i) v.Value[i] = p[i];
    const std::vector<Px> expected = Stripe(in, W, H, p, curves);
    for (int workers : {1, 8})
      EXPECT_EQ(RunRegistered(711, W, H, in, v, workers), expected) << p[0] << " " << p[1] << " " << p[2] << " "
                                                                    << p[3] << " on " << workers;
  }
  // A band one pixel wide at column 50: zone 0 there, softened twice; its neighbours softened once.
  s_FiltriValues v = DefaultsOf(711);
  v.Value[0] = 50, v.Value[1] = 50, v.Value[2] = 0, v.Value[3] = 0;
  const std::vector<Px> out = RunRegistered(711, W, H, in, v);
  const Px s = in[50], n = in[49];
  const uint8_t once = static_cast<uint8_t>(curves[0][s.R] / 2 + s.R / 2);
  EXPECT_EQ(out[50].R, once / 2 + s.R / 2);
  EXPECT_EQ(out[49].R, n.R / 2 + n.R / 2);
  EXPECT_EQ(out[99], in[99]);
}

TEST(StripeVignetteLooks, VignetteWorkedExample) {
  // 10 x 10, radius 50 %: R = trunc(sqrt(50)) = 7, centre (5, 5); detail 50: a ramp of n = 14 entries.
  const Px grey{200, 200, 200, 9};
  const std::vector<Px> in(100, grey);
  const struct { int level, detail, x, y; uint8_t out; } cases[] = {
      {-100, 50, 5, 5, 200},  // falloff 255 at the centre: the source
      {-100, 50, 2, 5, 200},  // dist 3: F[16], past the ramp
      {-100, 50, 3, 1, 157},  // dist 4.47: F[11] = 201
      {-100, 50, 5, 1, 171},  // dist 4: F[12] = 219
      {-100, 50, 0, 5, 114},  // dist 5: F[8] = 146
      {-100, 50, 0, 0, 0},    // dist 7.07, outside: the brightness table alone
      {50, 50, 0, 5, 223},    // (109 x 255 + 146 x 200) / 255
      {50, 50, 0, 0, 255},    // 300 held at 255
      {-100, 100, 4, 5, 200}, // detail 100: no ramp, a hard edge
      {-100, 100, 5, 0, 200}, // dist 5, near the rim, still the source
      {-100, 100, 0, 0, 0},   // outside
  };
  for (const auto& c : cases) {
    s_FiltriValues v = DefaultsOf(755);
    v.Value[0] = c.level, v.Value[2] = c.detail;
    const Px out = RunRegistered(755, 10, 10, in, v, 4)[size_t(c.y) * 10 + c.x];
    EXPECT_EQ(out, (Px{c.out, c.out, c.out, kDestinationBefore.A})) << c.level << " " << c.x << "," << c.y;
  }
}

// Level 0 changes nothing; radius 0 leaves only the brightness table; hand-made details and radii:
// the ramp stops at the table's end and a radius far beyond the picture needs no table that large.
TEST(StripeVignetteLooks, VignetteEdgeCases) {
  const std::vector<Px> in = Pattern(30, 20);
  auto run = [&](int level, int radius, int detail) {
    s_FiltriValues v = DefaultsOf(755);
    v.Value[0] = level, v.Value[1] = radius, v.Value[2] = detail;
    return RunRegistered(755, 30, 20, in, v, 8);
  };
  auto rgb = [](Px p, uint8_t a) { return Px{p.B, p.G, p.R, a}; };
  const std::vector<Px> same = run(0, 50, 50), dark = run(-100, 0, 50), huge = run(-100, 1 << 30, 50);
  for (size_t i = 0; i < in.size(); ++i) {
    EXPECT_EQ(same[i], rgb(in[i], kDestinationBefore.A)) << i;
    EXPECT_EQ(dark[i], (Px{0, 0, 0, kDestinationBefore.A})) << i;
    EXPECT_EQ(huge[i], rgb(in[i], kDestinationBefore.A)) << i;
  }
  // Detail -100: n = 512 x 7 x 4 / 256 = 56 > 28; the centre reads F[28] = 128.
  s_FiltriValues v = DefaultsOf(755);
  v.Value[0] = -100, v.Value[2] = -100;
  EXPECT_EQ(RunRegistered(755, 10, 10, std::vector<Px>(100, {200, 200, 200, 9}), v)[55].R, 128 * 200 / 255);
}

}  // namespace
