#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "platform/os/random.h"
#include "surface/surface_blend_spans.h"
#include "surface/surface_data.h"
#include "surface/surface_transform2d.h"

namespace {

using Bgra = std::array<uint8_t, 4>;

std::unique_ptr<CSurfaceData> Solid(int w, int h, Bgra p) {
  auto s = std::make_unique<CSurfaceData>(w, h, 4, CMemManager::ModeRam);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) std::copy(p.begin(), p.end(), s->GetPixelPtr(x, y));
  return s;
}

Bgra Px(const CSurfaceData& s, int x, int y) {
  const uint8_t* p = s.GetPixelPtr(x, y);
  return {p[0], p[1], p[2], p[3]};
}

// A source whose pixel at (x, y) is B = x, G = y, R = 7, A = 255, so every sample shows its origin.
std::unique_ptr<CSurfaceData> Coordinates(int w, int h) {
  auto s = std::make_unique<CSurfaceData>(w, h, 4, CMemManager::ModeRam);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = s->GetPixelPtr(x, y);
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = 7;
      p[3] = 255;
    }
  return s;
}

struct Quad {
  s_Point c[4];
};
Quad Rect(int x0, int y0, int x1, int y1) { return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}}; }

CSurfaceData* Render(CSurfaceData* source, const Quad& q, CSurfaceData* target, int mode = 0, int opacity = 100,
                     const float* tex = nullptr, double scale = 1.0, int ox = 0, int oy = 0) {
  CSurfaceTransform2D t;
  return t.RenderQuad(&source, q.c, tex, ox, oy, static_cast<int8_t>(mode), opacity, &target, scale);
}

// The set of drawn pixels of a black target after drawing a white source.
std::vector<std::pair<int, int>> Drawn(const CSurfaceData& t) {
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < t.GetHeight(); ++y)
    for (int x = 0; x < t.GetWidth(); ++x)
      if (t.GetPixelPtr(x, y)[2] != 0) out.emplace_back(x, y);
  return out;
}

// One pixel blended by a mode's span routine: source byte s (all colours, alpha = weight w with an
// identity weight table), target byte d (all colours, alpha da). Returns the target pixel.
Bgra BlendOne(int mode, int s, int d, int w, int da = 255) {
  auto src = Solid(1, 1, {uint8_t(s), uint8_t(s), uint8_t(s), uint8_t(w)});
  auto dst = Solid(2, 1, {uint8_t(d), uint8_t(d), uint8_t(d), uint8_t(da)});
  int32_t weight[256];
  for (int i = 0; i < 256; ++i) weight[i] = i;
  const uint8_t* rows[1] = {src->GetRowPtr(0)};
  s_QuadSource q{rows, 1, 1, weight};
  s_QuadSpan span;
  span.leftX = 0;
  span.rightX = 1;
  GetQuadSpanRoutine(mode)(q, *dst, 0, span);
  EXPECT_TRUE(span.IsEmpty());
  return Px(*dst, 0, 0);
}

TEST(QuadBlendModes, ColourValuesFollowEachFormula) {
  struct Case {
    int mode, s, d, w, expected;
  };
  const Case cases[] = {
      // Full weight, s = 100 over d = 200, every mode.
      {0, 100, 200, 255, 100}, {1, 100, 200, 255, 150}, {2, 100, 200, 255, 78}, {3, 100, 200, 255, 222},
      {4, 100, 200, 255, 100}, {5, 100, 200, 255, 200}, {6, 100, 200, 255, 100}, {7, 100, 200, 255, 155},
      {8, 100, 200, 255, 144}, {9, 100, 200, 255, 156}, {10, 100, 200, 255, 189}, {11, 100, 200, 255, 134},
      {12, 100, 200, 255, 255}, {13, 100, 200, 255, 57}, {14, 100, 200, 255, 185}, {15, 100, 200, 255, 156},
      {16, 100, 200, 255, 181}, {17, 100, 200, 255, 255}, {18, 100, 200, 255, 135}, {19, 100, 200, 255, 225},
      {20, 100, 200, 255, 255}, {21, 100, 200, 255, 44}, {22, 100, 200, 255, 157}, {23, 100, 200, 255, 244},
      {24, 100, 200, 255, 64}, {25, 100, 200, 255, 236}, {26, 100, 200, 255, 155}, {27, 100, 200, 255, 172},
      // The other branch of the two-sided modes, s = 200 over d = 100.
      {9, 200, 100, 255, 189}, {10, 200, 100, 255, 156}, {14, 50, 100, 255, 41}, {15, 50, 100, 255, 62},
      // Rounding of the fixed divisors and the named corner values.
      {2, 255, 255, 255, 254}, {3, 0, 0, 255, 1}, {1, 255, 0, 255, 127}, {20, 200, 100, 255, 255},
      {21, 128, 128, 255, 0}, {21, 255, 255, 255, 254}, {12, 0, 255, 255, 255}, {12, 255, 255, 255, 255},
      {13, 0, 0, 255, 0}, {13, 255, 0, 255, 0}, {26, 255, 0, 255, 0}, {22, 0, 0, 255, 0},
      {22, 255, 255, 255, 255}, {22, 128, 0, 255, 64}, {23, 0, 0, 255, 0}, {23, 255, 255, 255, 255},
      {16, 255, 255, 255, 255}, {17, 255, 0, 255, 255}, {18, 0, 0, 255, 0}, {19, 0, 255, 255, 0},
      // Partial weights: the step truncates toward zero in both directions.
      {0, 255, 0, 128, 128}, {26, 0, 0, 128, 128}, {2, 100, 200, 128, 139}, {0, 0, 255, 1, 254},
      {0, 255, 0, 1, 1}, {5, 0, 77, 0, 77},
  };
  for (const Case& c : cases) {
    const Bgra p = BlendOne(c.mode, c.s, c.d, c.w);
    EXPECT_EQ(p[2], c.expected) << "mode " << c.mode << " s " << c.s << " d " << c.d << " w " << c.w;
    EXPECT_EQ(p[0], p[2]);
    EXPECT_EQ(p[1], p[2]);
  }
}

TEST(QuadBlendModes, AlphaIsMixedOnlyByNormalAverageMultiplyScreenAddAndSubtract) {
  // Source alpha 255 (= weight) over target alpha 40: the mixing modes compute c from the alphas.
  for (int mode = 0; mode < 28; ++mode) {
    const int a = BlendOne(mode, 10, 20, 255, 40)[3];
    int expected = 40;
    switch (mode) {
      case 0: expected = 255; break;
      case 1: expected = (255 + 40) >> 1; break;
      case 2: expected = (255 * 40) >> 8; break;
      case 3: expected = 255 - ((0 * 215) >> 8); break;
      case 20: expected = 255; break;
      case 21: expected = 255 + 40 - 256; break;
    }
    EXPECT_EQ(a, expected) << "mode " << mode;
  }
  // Alpha only: the alpha becomes the weight, the colours stay.
  EXPECT_EQ(BlendOne(28, 10, 20, 100, 40), (Bgra{20, 20, 20, 100}));
}

TEST(QuadBlendModes, ModesOutsideTheTableDrawAsNormal) {
  for (int mode : {29, 127, -1, -128}) EXPECT_EQ(GetQuadSpanRoutine(mode), GetQuadSpanRoutine(0)) << mode;
  EXPECT_NE(GetQuadSpanRoutine(28), GetQuadSpanRoutine(0));
}

TEST(QuadBlendModes, ZeroWeightLeavesModes0To27AloneAndClearsAlphaInMode28) {
  auto src = Solid(4, 4, {90, 60, 30, 200});
  for (int mode = 0; mode < 29; ++mode) {
    auto dst = Solid(12, 12, {1, 2, 3, 250});
    Render(src.get(), Rect(1, 1, 10, 10), dst.get(), mode, 0);
    const Bgra expected = mode == 28 ? Bgra{1, 2, 3, 0} : Bgra{1, 2, 3, 250};
    EXPECT_EQ(Px(*dst, 5, 5), expected) << "mode " << mode;
  }
  // A transparent source pixel weighs nothing at any opacity.
  auto clear = Solid(4, 4, {90, 60, 30, 0});
  for (int mode = 0; mode < 28; ++mode) {
    auto dst = Solid(12, 12, {1, 2, 3, 250});
    Render(clear.get(), Rect(1, 1, 10, 10), dst.get(), mode, 100);
    EXPECT_EQ(Px(*dst, 5, 5), (Bgra{1, 2, 3, 250})) << "mode " << mode;
  }
  // Alpha only at opacity 50 with source alpha 200.
  auto dst = Solid(12, 12, {1, 2, 3, 250});
  Render(src.get(), Rect(1, 1, 10, 10), dst.get(), 28, 50);
  EXPECT_EQ(Px(*dst, 5, 5), (Bgra{1, 2, 3, 100}));
}

TEST(QuadRenderer, AxisAlignedQuadCoversBothEndRowsAndColumns) {
  auto src = Solid(2, 2, {255, 255, 255, 255});
  auto dst = Solid(30, 30, {0, 0, 0, 255});
  Render(src.get(), Rect(10, 10, 20, 20), dst.get());
  std::vector<std::pair<int, int>> expected;
  for (int y = 10; y <= 20; ++y)
    for (int x = 10; x <= 20; ++x) expected.emplace_back(x, y);
  EXPECT_EQ(Drawn(*dst), expected);
}

TEST(QuadRenderer, DegenerateQuadsDrawNothing) {
  auto src = Solid(2, 2, {255, 255, 255, 255});
  const Quad flat = {{{2, 5}, {20, 5}, {25, 5}, {3, 5}}};      // one row
  const Quad thin = {{{7, 2}, {7, 2}, {7, 20}, {7, 20}}};      // one column wide
  const Quad above = {{{2, -30}, {20, -30}, {20, -2}, {2, -2}}};
  for (const Quad& q : {flat, thin, above}) {
    auto dst = Solid(30, 30, {0, 0, 0, 255});
    Render(src.get(), q, dst.get());
    EXPECT_TRUE(Drawn(*dst).empty());
  }
}

TEST(QuadRenderer, DefaultTextureMapsCornersToSourceCorners) {
  auto src = Coordinates(11, 11);
  auto dst = Solid(11, 11, {0, 0, 0, 0});
  Render(src.get(), Rect(0, 0, 10, 10), dst.get());
  for (int y = 0; y <= 10; ++y)
    for (int x = 0; x <= 10; ++x) ASSERT_EQ(Px(*dst, x, y), (Bgra{uint8_t(x), uint8_t(y), 7, 255})) << x << "," << y;
}

TEST(QuadRenderer, ClippedQuadKeepsItsSourcePositions) {
  auto src = Coordinates(11, 11);
  auto dst = Solid(8, 8, {0, 0, 0, 0});
  Render(src.get(), Rect(-5, -4, 5, 6), dst.get());
  // Target (x, y) shows source (x + 5, y + 4); the quad reaches column 5 and row 6.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const Bgra expected = x <= 5 && y <= 6 ? Bgra{uint8_t(x + 5), uint8_t(y + 4), 7, 255} : Bgra{0, 0, 0, 0};
      ASSERT_EQ(Px(*dst, x, y), expected) << x << "," << y;
    }
}

TEST(QuadRenderer, ScaleAndOffsetPlaceTheCorners) {
  auto src = Solid(2, 2, {255, 255, 255, 255});
  auto dst = Solid(40, 40, {0, 0, 0, 255});
  Render(src.get(), Rect(10, 10, 15, 15), dst.get(), 0, 100, nullptr, 2.0, 3, 0);
  const auto drawn = Drawn(*dst);
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.front(), std::make_pair(26, 20));
  EXPECT_EQ(drawn.back(), std::make_pair(36, 30));
}

TEST(QuadRenderer, TextureCoordinatesBeyondTheSourceTile) {
  // A 2x1 source (columns 0 and 1); u runs from 0 to (2 - 1) x 10 = 10 across eleven pixels.
  auto src = Coordinates(2, 1);
  auto dst = Solid(11, 3, {0, 0, 0, 0});
  const float tex[8] = {0, 0, 10, 0, 10, 2, 0, 2};
  Render(src.get(), Rect(0, 0, 10, 2), dst.get(), 0, 100, tex);
  for (int y = 0; y <= 2; ++y)
    for (int x = 0; x <= 10; ++x) ASSERT_EQ(Px(*dst, x, y)[0], x % 2) << x << "," << y;
}

TEST(QuadRenderer, NegativeSpanEndsWrapFromTheFarSide) {
  // Left u = -1 on a 5-wide source becomes 5 - (-1 mod 5) = 6, i.e. column 1; the right end stays 9.
  auto src = Coordinates(5, 1);
  auto dst = Solid(11, 2, {0, 0, 0, 0});
  const float tex[8] = {-0.25f, 0, 2.25f, 0, 2.25f, 0, -0.25f, 0};
  Render(src.get(), Rect(0, 0, 10, 1), dst.get(), 0, 100, tex);
  // dU = ((9 - 6) x 65536) / 10 truncates, so the last pixel samples 8.99 -> 8, modulo 5.
  const int expected[11] = {1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3};
  for (int x = 0; x <= 10; ++x) EXPECT_EQ(Px(*dst, x, 0)[0], expected[x]) << x;
}

TEST(QuadRenderer, CornersBeyondSixteenBitsKeepTheirSourcePositions) {
  // 80,000 pixels across: the corner position -40000 x 65536 overflows 32 bits. The visible 16x16
  // corner lies 40,000 pixels into the quad: u = v = (40000 x ((160 x 65536) / 80000)) >> 16 = 79.
  auto src = Coordinates(161, 161);
  auto dst = Solid(16, 16, {0, 0, 0, 0});
  Render(src.get(), Rect(-40000, -40000, 40000, 40000), dst.get());
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(Px(*dst, x, y), (Bgra{79, 79, 7, 255})) << x << "," << y;
  // Corners pinned far outside the 64-bit-safe range still draw only in-source samples.
  auto far = Solid(16, 16, {0, 0, 0, 0});
  Render(src.get(), Rect(-2000000000, -2000000000, 2000000000, 2000000000), far.get(), 0, 100, nullptr, 1e6);
  EXPECT_EQ(Px(*far, 3, 3)[2], 7);
}

TEST(QuadRenderer, MissingOrUnsuitableSurfacesDrawNothing) {
  auto src = Solid(2, 2, {255, 255, 255, 255});
  auto dst = Solid(8, 8, {0, 0, 0, 255});
  auto grey = std::make_unique<CSurfaceData>(8, 8, 1, CMemManager::ModeRam);
  const Quad q = Rect(0, 0, 7, 7);
  CSurfaceTransform2D t;
  CSurfaceData* none = nullptr;
  CSurfaceData* d = dst.get();
  CSurfaceData* g = grey.get();
  CSurfaceData* s = src.get();
  EXPECT_EQ(t.RenderQuad(&none, q.c, nullptr, 0, 0, 0, 100, &d, 1.0), dst.get());
  EXPECT_EQ(t.RenderQuad(&g, q.c, nullptr, 0, 0, 0, 100, &d, 1.0), dst.get());
  EXPECT_EQ(t.RenderQuad(&s, q.c, nullptr, 0, 0, 0, 100, &none, 1.0), nullptr);
  EXPECT_TRUE(Drawn(*dst).empty());
}

}  // namespace

namespace {

TEST(QuadRenderer, RandomQuadsStayInsideBothSurfaces) {
  // Corners, texture coordinates, scales and modes of every size; the sanitizer build checks that
  // no read or write leaves the two buffers.
  tvx::os::RandomStream rng(99);
  auto range = [&](int lo, int hi) { return lo + rng.Next() % (hi - lo + 1); };
  auto src = Coordinates(7, 5);
  auto dst = Solid(23, 17, {0, 0, 0, 0});
  CSurfaceTransform2D t;
  CSurfaceData* s = src.get();
  CSurfaceData* d = dst.get();
  const int spreads[] = {30, 3000, 300000};
  for (int i = 0; i < 600; ++i) {
    const int spread = spreads[i % 3];
    Quad q;
    for (auto& c : q.c) c = {range(-spread, spread), range(-spread, spread)};
    float tex[8];
    for (float& f : tex) f = static_cast<float>(range(-4000, 4000)) / 1000.0f;
    const double scale = (i % 5 == 0) ? 1e4 : range(1, 300) / 100.0;
    t.RenderQuad(&s, q.c, i % 2 ? tex : nullptr, range(-50, 50), range(-50, 50), static_cast<int8_t>(range(-5, 35)),
                 range(-20, 120), &d, scale);
  }
  SUCCEED();
}

TEST(QuadRenderer, RowsOnWorkersGiveTheSamePixels) {
  // Turned, scaled and clipped quads in several modes over a patterned target: on one worker and on
  // three, every byte alike.
  tvx::os::RandomStream rng(7);
  auto range = [&](int lo, int hi) { return lo + rng.Next() % (hi - lo + 1); };
  auto src = Coordinates(19, 13);
  for (CSurfaceData* p = src.get(); int y : {0, 5, 12})
    for (int x = 0; x < 19; x += 3) p->GetPixelPtr(x, y)[3] = static_cast<uint8_t>(x * 13);
  for (int i = 0; i < 40; ++i) {
    Quad q;
    for (auto& c : q.c) c = {range(-40, 140), range(-40, 120)};
    const int mode = range(0, 28), opacity = range(30, 100);
    const double scale = range(50, 250) / 100.0;
    std::unique_ptr<CSurfaceData> targets[2] = {Coordinates(97, 83), Coordinates(97, 83)};
    for (int k = 0; k < 2; ++k) {
      CSurfaceTransform2D t;
      t.SetWorkers(k == 0 ? 1 : 3);
      CSurfaceData* s = src.get();
      CSurfaceData* d = targets[k].get();
      t.RenderQuad(&s, q.c, nullptr, 5, -3, static_cast<int8_t>(mode), opacity, &d, scale);
    }
    for (int y = 0; y < 83; ++y)
      ASSERT_EQ(std::memcmp(targets[0]->GetRowPtr(y), targets[1]->GetRowPtr(y), 97 * 4), 0) << i << " row " << y;
  }
}

}  // namespace
