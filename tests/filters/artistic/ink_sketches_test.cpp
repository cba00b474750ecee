// India ink, scratched chalk, charcoal and sketch through the registry.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "artistic_test_support.h"

namespace {

using tvx::test::At;
using tvx::test::Bgra;
using tvx::test::Halves;
using tvx::test::RowR;
using tvx::test::RunWith;
using tvx::test::Uniform;

using InkSketches = tvx::test::SeededFilterTest;

TEST_F(InkSketches, IndiaInkShadowsFollowTheThreshold) {
  // OMBRA 15: B + G + R below 720 is ink; 239 x 3 = 717 is, 240 x 3 = 720 is not.
  for (auto [grey, want] : {std::pair{239, 17}, std::pair{240, 255}}) {
    auto src = Uniform(6, 5, {uint8_t(grey), uint8_t(grey), uint8_t(grey), 255});
    auto dst = RunWith(133, *src, {10, 1, 15});
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x) ASSERT_EQ(At(*dst, x, y), (Bgra{uint8_t(want), uint8_t(want), uint8_t(want), 255}));
  }
  // A dark run ends with one pixel blended 20 % towards the ink; the step is too soft for a dot.
  auto src = Halves(8, 6, 4, 100, 240);
  auto dst = RunWith(133, *src, {50, 1, 7});
  for (int y = 0; y < 6; ++y) EXPECT_EQ(RowR(*dst, y), (std::vector<int>{17, 17, 17, 17, 207, 255, 255, 255})) << y;
}

TEST_F(InkSketches, IndiaInkDotOfRadiusOneMarksOnlyTheEdgePixel) {
  // Black | white: the sqrt(2) measure is 217 on both sides of the step; OMBRA 0 draws no shadow.
  auto src = Halves(8, 6, 4, 0, 255);
  auto dst = RunWith(133, *src, {10, 1, 0});
  for (int y = 0; y < 6; ++y) {
    const bool scanned = y >= 1 && y <= 3;  // rows 1 .. height - 3
    const std::vector<int> want =
        scanned ? std::vector<int>{255, 255, 255, 64, 64, 255, 255, 255} : std::vector<int>(8, 255);
    EXPECT_EQ(RowR(*dst, y), want) << y;
  }
}

TEST_F(InkSketches, ScratchedChalkDrawsTheMeanColourOfEachLevel) {
  // One level over the whole photo: every stroke is its colour (10, 20, 30), blended over paper.
  auto src = Uniform(24, 16, {10, 20, 30, 255});
  auto dst = RunWith(131, *src, {10, 4});
  int marked = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) {
      const Bgra p = At(*dst, x, y);
      ASSERT_EQ(p.A, 255);
      ASSERT_TRUE(p.B <= p.G && p.G <= p.R) << x << "," << y;
      marked += p.R < 255;
    }
  EXPECT_LT(At(*dst, 0, 0).R, 255);  // the first pixel is paper, so it starts a stroke
  EXPECT_GT(marked, 24 * 16 / 2);
  // Width 1 draws nothing.
  auto none = RunWith(131, *src, {10, 1});
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) ASSERT_EQ(At(*none, x, y), (Bgra{255, 255, 255, 255}));
}

TEST_F(InkSketches, CharcoalOnBlackHalvesTowardsTheDarkestTone) {
  // Each marking cell halves the distance to tone 8: 255, 131, 69, 38, 23, 15, 11, 9, 8.
  const std::set<int> ladder{255, 131, 69, 38, 23, 15, 11, 9, 8};
  auto src = Uniform(30, 24, {0, 0, 0, 255});
  for (int workers : {1, 4}) {
    auto dst = RunWith(170, *src, {5}, workers);
    std::set<int> seen;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 30; ++x) {
        const Bgra p = At(*dst, x, y);
        ASSERT_TRUE(ladder.count(p.R) && p.G == p.R && p.B == p.R && p.A == 255) << x << "," << y;
        seen.insert(p.R);
      }
    EXPECT_TRUE(seen.count(131) && seen.count(69)) << workers;
  }
}

TEST_F(InkSketches, CharcoalSizeBelowOneIsTakenAsOne) {
  // Stamps of one cell: each paper pixel of the working range is a hole or turns 131 once; the last
  // row and column lie outside the range.
  auto src = Uniform(9, 7, {0, 0, 0, 255});
  for (int size : {0, -4, 1}) {
    auto dst = RunWith(170, *src, {size});
    int marked = 0;
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 9; ++x) {
        const int r = At(*dst, x, y).R;
        ASSERT_TRUE(r == 255 || (r == 131 && x < 8 && y < 6)) << size << " at " << x << "," << y;
        marked += r == 131;
      }
    EXPECT_GT(marked, 0);
  }
}

TEST_F(InkSketches, SketchOfAFlatPhotoIsBlankPaper) {
  auto src = Uniform(20, 15, {100, 100, 100, 255});
  for (int shadow : {1, 8, 15})  // below 16: paper of grey 255 is never hatched
    for (int workers : {1, 4}) {
      auto dst = RunWith(127, *src, {4, 10, shadow}, workers);
      for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(At(*dst, x, y), (Bgra{255, 255, 255, 255})) << shadow;
    }
}

TEST_F(InkSketches, SketchLinesAreGreyAndStayNearTheEdge) {
  auto src = Halves(30, 12, 15, 0, 255);
  auto dst = RunWith(127, *src, {4, 2, 1});  // lines of at most 8 points, no hatching below grey 16
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 30; ++x) {
      const Bgra p = At(*dst, x, y);
      ASSERT_TRUE(p.G == p.R && p.B == p.R && p.A == 255);
      if (x < 10 || x > 19) {
        ASSERT_EQ(p.R, 255) << x << "," << y;
      }
    }
  EXPECT_LT(At(*dst, 14, 5).R, 255);
}

}  // namespace
