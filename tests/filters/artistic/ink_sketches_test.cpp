// India ink, scratched chalk, charcoal and sketch through the registry.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "artistic_test_support.h"
#include "paint_test_support.h"
#include "platform/os/random.h"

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

// The charcoal against a plain loop over its stamps, each stamp pixel tested against the canvas (the
// region grown by half a stamp, cut to the image) on its own: one worker over the whole image and over
// regions, so that stamps reach past the canvas on every side; stamp sizes odd, even and large.
TEST_F(InkSketches, CharcoalSameBytesAsPlainStamps) {
  static constexpr uint8_t kStampValues[8] = {255, 200, 255, 220, 255, 230, 255, 210};
  static constexpr uint8_t kTones[16] = {8, 16, 16, 32, 48, 64, 128, 150, 180, 200, 220, 240, 255, 255, 255, 255};
  constexpr int W = 67, H = 45;
  std::unique_ptr<CSurfaceData> src(tvx::test::PatternSurface(W, H, 4));
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      for (int c = 0; c < 3; ++c) src->GetPixelPtr(x, y)[c] = static_cast<uint8_t>((x * 7 + y * 3 + c * 50) % 256);
  const s_FilterRegion regions[] = {{0, 0, W, H, W, H}, {11, 5, 50, 33, W, H}, {0, 20, 30, H, W, H}};
  for (int size : {5, 6, 7, 10, 17})
    for (s_FilterRegion r : regions) {
      SetFilterRunSeed(77);
      auto dst = tvx::test::RunPaint(170, *src, tvx::test::ValuesOf(170, {size}), 1, &r);
      SetFilterRunSeed(20261217);
      const int half = size / 2;
      const int left = std::max(r.Left - half, 0), top = std::max(r.Top - half, 0);
      const int right = std::min(r.Right + half, W), bottom = std::min(r.Bottom + half, H);
      std::vector<uint8_t> canvas(size_t(W) * H * 4, 255);
      auto held = [&](int x, int y) { return x >= left && x < right && y >= top && y < bottom; };
      tvx::os::RandomStream random(77);
      std::vector<uint8_t> stamps(8 * size_t(size) * size);
      for (uint8_t& cell : stamps) cell = kStampValues[random.Next() % 8];
      int c = 0;
      for (int y = std::max(r.Top - half, half); y < std::min(r.Bottom + half, H - half - 1); ++y)
        for (int x = std::max(r.Left - half, half); x < std::min(r.Right + half, W - half - 1); ++x) {
          if (canvas[(size_t(y) * W + x) * 4 + 2] <= 230) continue;
          const uint8_t* s = src->GetPixelPtr(x, y);
          const int tone = kTones[(s[0] + s[1] + s[2]) / 3 / 16];
          for (int j = 0; j < size; ++j)
            for (int k = 0; k < size; ++k) {
              const int px = x + k - half, py = y + j - half;
              if (stamps[size_t(c) * size * size + j * size + k] == 255 || !held(px, py)) continue;
              for (int ch = 0; ch < 3; ++ch) {
                uint8_t& v = canvas[(size_t(py) * W + px) * 4 + ch];
                v = static_cast<uint8_t>((v + tone) / 2);
              }
            }
          c = (c + 1) % 8;
        }
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          const bool inside = x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
          const uint8_t* e = &canvas[(size_t(y) * W + x) * 4];
          const Bgra want = inside ? Bgra{e[0], e[1], e[2], e[3]} : Bgra{0x5A, 0x5A, 0x5A, 0x5A};
          ASSERT_EQ(At(*dst, x, y), want) << size << " at " << x << "," << y << ", region left " << r.Left;
        }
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
