// Pencil, coloured pencil, wax crayon and the two markers through the registry.
#include <gtest/gtest.h>

#include <vector>

#include "artistic_test_support.h"
#include "filters/artistic/sketch_primitives.h"

namespace {

using tvx::test::At;
using tvx::test::Bgra;
using tvx::test::Halves;
using tvx::test::RowR;
using tvx::test::RunWith;
using tvx::test::Uniform;

using PencilSketches = tvx::test::SeededFilterTest;

bool IsPaper(const Bgra& p) { return p == Bgra{255, 255, 255, 255}; }

TEST_F(PencilSketches, ShadingStartsBelowSixteenTimesOmbra) {
  // OMBRA 4: level 63 is shaded, 64 is not. On black every stroke is grey 64, whatever OMBRA.
  for (FilterId id : {129, 130}) {
    auto at64 = Uniform(16, 12, {64, 64, 64, 255});
    auto blank = RunWith(id, *at64, {10, 6, 4, 15});
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) ASSERT_TRUE(IsPaper(At(*blank, x, y))) << id;
    auto at63 = Uniform(16, 12, {63, 63, 63, 255});
    EXPECT_LT(At(*RunWith(id, *at63, {10, 6, 4, 15}), 5, 5).R, 255) << id;
  }
  auto black = Uniform(16, 12, {0, 0, 0, 255});
  for (int shadow : {1, 4, 16}) {
    auto dst = RunWith(129, *black, {10, 2, shadow, 50});
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) {
        const Bgra p = At(*dst, x, y);
        ASSERT_TRUE(p.B == p.R && p.G == p.R && p.R >= 64 && p.A == 255) << shadow << " at " << x << "," << y;
      }
    // DENSITA 50 leaves no gap: every pixel of the scan range starts a pair, so all of it is drawn.
    for (int y = 1; y <= 9; ++y)
      for (int x = 1; x <= 13; ++x) ASSERT_LT(At(*dst, x, y).R, 255) << shadow << " at " << x << "," << y;
  }
}

TEST_F(PencilSketches, EdgePixelsGetAlphaZero) {
  // Black | white at column 6: the Sobel measure is 255 at columns 5 and 6, rows 1 .. height - 3.
  auto src = Halves(12, 8, 6, 0, 255);
  for (FilterId id : {129, 130}) {
    auto dst = RunWith(id, *src, {10, 2, 1, 50});
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 12; ++x) {
        const bool edge = (x == 5 || x == 6) && y >= 1 && y <= 5;
        ASSERT_EQ(At(*dst, x, y).A, edge ? 0 : 255) << id << " at " << x << "," << y;
      }
  }
}

TEST_F(PencilSketches, ColouredPencilTakesItsColoursFromThePhoto) {
  // A pure blue photo, dark enough to be shaded: strokes of ((B + 85) >> 1, 85 >> 1, 85 >> 1) = (170, 42, 42)
  // blended over paper keep blue the lightest channel and green equal to red.
  auto src = Uniform(14, 10, {255, 0, 0, 255});
  auto dst = RunWith(130, *src, {10, 3, 16, 50});
  int drawn = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 14; ++x) {
      const Bgra p = At(*dst, x, y);
      ASSERT_TRUE(p.G == p.R && p.B >= p.R) << x << "," << y;
      drawn += p.R < 255;
    }
  EXPECT_GT(drawn, 0);
}

TEST_F(PencilSketches, CrayonDrawsAcrossEdgesAndNothingWithoutLength) {
  // A vertical edge at column 50: strokes run across it, at most 8 x LUNGHEZZA = 32 steps each way,
  // with dabs of radius 2.
  auto src = Halves(100, 12, 50, 30, 220);
  auto dst = RunWith(132, *src, {3, 4, 2, 1});
  int drawn = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 100; ++x) {
      ASSERT_EQ(At(*dst, x, y).A, 255);
      drawn += At(*dst, x, y).R < 255;
      if (x < 49 - 32 - 2 || x > 50 + 32 + 2) {
        ASSERT_EQ(At(*dst, x, y).R, 255) << x << "," << y;
      }
    }
  EXPECT_GT(drawn, 0);
  // LUNGHEZZA 0 (a hand-made record): every stroke has 0 steps and draws nothing.
  auto none = RunWith(132, *src, {3, 0, 2, 1});
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_TRUE(IsPaper(At(*none, x, y)));
}

TEST_F(PencilSketches, MarkerDotsInDarkAreas) {
  // R x G x B / 3 = 243 for grey 9: dark for OMBRA 82 (246), not for 81 (243). DIMENSIONE 12 gives
  // radius 12 - 12 x 243 / 246 = 1: a dab on the pixel alone, 75 % towards the marker colour.
  auto src = Uniform(10, 8, {9, 9, 9, 255});
  for (auto [id, ink] : {std::pair{134, 89}, std::pair{135, 70}}) {
    auto dark = RunWith(id, *src, {3, 12, 82});
    auto light = RunWith(id, *src, {3, 12, 81});
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 10; ++x) {
        const bool scanned = x >= 1 && x <= 7 && y >= 1 && y <= 5;
        const Bgra want = scanned ? Bgra{uint8_t(ink), uint8_t(ink), uint8_t(ink), 255} : Bgra{255, 255, 255, 255};
        ASSERT_EQ(At(*dark, x, y), want) << id << " at " << x << "," << y;
        ASSERT_TRUE(IsPaper(At(*light, x, y)));
      }
  }
  // A channel of 0 makes the product 0: the full radius DIMENSIONE (here 1), in the photo's colour for
  // the colour marker.
  auto zero = Uniform(6, 6, {0, 100, 200, 255});
  EXPECT_EQ(At(*RunWith(135, *zero, {3, 1, 1}), 2, 2), (Bgra{63, 138, 213, 255}));
  EXPECT_EQ(At(*RunWith(134, *zero, {3, 1, 1}), 2, 2), (Bgra{89, 89, 89, 255}));
}

TEST_F(PencilSketches, MarkerEdgeRadiusGrowsWithTheEdge) {
  // Red 100 | 110 (green and blue 255, far from dark): Sobel 10 at columns 4 and 5. DIMENSIONE 12,
  // LIVELLO 3: radius 12 x 10 / 45 = 2 reaches one pixel each way; a step of 45 or more gets 12.
  auto src = Uniform(10, 8, {255, 255, 110, 255});
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 5; ++x) src->GetPixelPtr(x, y)[2] = 100;
  auto dst = RunWith(134, *src, {3, 12, 50});
  const std::vector<int> row = RowR(*dst, 3);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(row[x] < 255, x >= 3 && x <= 6) << x;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 5; ++x) src->GetPixelPtr(x, y)[2] = 65;
  const std::vector<int> wide = RowR(*RunWith(134, *src, {3, 12, 50}), 3);
  for (int x = 0; x < 10; ++x) EXPECT_LT(wide[x], 255) << x;
}

}  // namespace
