#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "filters/edge_operators.h"

#include "paint_test_support.h"

namespace {

using namespace tvx::test;

constexpr uint8_t kFill = 0x5A;

// One raised red pixel on a bright flat image: Laplacian 28 at the centre and 7 at its four
// neighbours. With step 128 the ladder wraps to 5, 133, 5, 133, 5, so both already get the darkest
// tone 50; with step 32 (5, 37, 69, 101, 133) both get 180. The image's first row and column and its
// last two rows and columns are not written; alpha is the source's.
TEST(Charcoal, LaplacianLadderWithWrappedThresholds) {
  for (auto [step, tone] : {std::pair{128, 50}, {32, 180}}) {
    std::vector<Px> pixels(7 * 7, Px{200, 200, 200, 77});
    pixels[3 * 7 + 3] = {200, 200, 205, 77};
    auto src = MakeSurface(7, 7, pixels);
    auto dst = RunPaint(118, *src, ValuesOf(118, {step}));
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 7; ++x) {
        const bool written = x >= 1 && x <= 4 && y >= 1 && y <= 4;
        const bool edge = (x == 3 && y >= 2 && y <= 4) || (y == 3 && x >= 2 && x <= 4);
        const uint8_t v = edge ? uint8_t(tone) : 255;
        const Px expected = written ? Px{v, v, v, 77} : Px{kFill, kFill, kFill, kFill};
        EXPECT_EQ(PixelAt(*dst, x, y), expected) << step << " at " << x << "," << y;
      }
  }
}

// Dark pixels (R + G + B below 150) are hatched in scan order: 60, lighter at every F-th, G-th and
// H-th dark pixel of the current row of the table, which moves on at every H-th.
std::vector<uint8_t> HatchSequence(int count) {
  static const int table[5][3] = {{7, 15, 25}, {5, 13, 30}, {11, 27, 37}, {15, 19, 23}, {3, 40, 70}};
  std::vector<uint8_t> out;
  int q = 0;
  for (int n = 1; n <= count; ++n) {
    uint8_t tone = 60;
    if (n % table[q][0] == 0) tone = 150;
    if (n % table[q][1] == 0) tone = 200;
    if (n % table[q][2] == 0) tone = 255, q = (q + 1) % 5;
    out.push_back(tone);
  }
  return out;
}

TEST(Charcoal, DarkAreasAreHatched) {
  auto src = Flat(30, 12, {10, 10, 10, 9});
  auto plain = RunPaint(118, *src, ValuesOf(118, {32}));
  auto coloured = RunPaint(122, *src, ValuesOf(122, {5}));
  const std::vector<uint8_t> hatch = HatchSequence(27 * 9);
  const std::vector<uint8_t> colouredHatch = HatchSequence(28 * 10);
  for (int y = 1; y <= 10; ++y)
    for (int x = 1; x <= 28; ++x) {
      if (x <= 27 && y <= 9) {  // the plain charcoal leaves the last two rows and columns
        const uint8_t t = hatch[(y - 1) * 27 + (x - 1)];
        EXPECT_EQ(PixelAt(*plain, x, y), (Px{t, t, t, 9})) << x << "," << y;
      }
      // The coloured charcoal steps in one pixel from its region: 28 columns and 10 rows.
      const uint8_t c = static_cast<uint8_t>((colouredHatch[(y - 1) * 28 + (x - 1)] + 10) >> 1);
      EXPECT_EQ(PixelAt(*coloured, x, y), (Px{c, c, c, 9})) << x << "," << y;
    }
}

// The charcoal against its per-pixel formulas (the Laplacian measured through s_Red3x3, the ladder,
// the hatching in scan order over the part), on a busy image with dark patches, for several ladders
// (one wrapping), over the whole image and over regions touching and missing its border.
TEST(Charcoal, SameBytesAsPixelByPixel) {
  static constexpr uint8_t kTones[6] = {50, 100, 120, 150, 180, 255};
  auto src = Busy(61, 37, 3);
  for (int y = 0; y < 37; ++y)
    for (int x = 0; x < 61; ++x)
      if ((x / 9 + y / 7) % 3 == 0)
        for (int c = 0; c < 3; ++c) src->GetPixelPtr(x, y)[c] &= 0x3F;  // dark, with edges inside
  const s_FilterRegion regions[] = {{0, 0, 61, 37}, {5, 3, 40, 30}, {0, 10, 61, 37}, {59, 0, 61, 37}};
  size_t darkSeen = 0;
  for (int step : {2, 32, 77, 128})
    for (s_FilterRegion r : regions) {
      const s_ThresholdLadder ladder(5, step);
      auto dst = RunPaint(118, *src, ValuesOf(118, {step}), 1, &r);
      const std::vector<uint8_t> hatch = HatchSequence(61 * 37);
      size_t dark = 0;
      for (int y = std::max(r.Top, 1); y < std::min(r.Bottom, 35); ++y)
        for (int x = std::max(r.Left, 1); x < std::min(r.Right, 59); ++x) {
          const uint8_t* p = src->GetPixelPtr(x, y);
          const uint8_t t = p[0] + p[1] + p[2] < 150 ? hatch[dark++]
                                                      : kTones[ladder.ToneOf(EdgeLaplacian(s_Red3x3::Read(*src, x, y)))];
          EXPECT_EQ(PixelAt(*dst, x, y), (Px{t, t, t, p[3]})) << step << " at " << x << "," << y;
        }
      darkSeen += dark;
      EXPECT_TRUE(OnlyRegionWritten(*dst, r));
    }
  EXPECT_GT(darkSeen, 1000u);
}

// The coloured charcoal averages the tone with the source and copies its border pixels from their
// inner neighbours: white stays white; every pixel of the region is written.
TEST(CharcoalColoured, BordersRepeatTheirNeighbours) {
  auto white = Flat(9, 6, {255, 255, 255, 255});
  EXPECT_EQ(Bytes(*RunPaint(122, *white, DefaultValues(122))), Bytes(*white));
  auto src = Busy(17, 11);
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 17; ++x)
      for (int c = 0; c < 3; ++c) src->GetPixelPtr(x, y)[c] |= 0x40;  // no dark pixels
  auto dst = RunPaint(122, *src, DefaultValues(122));
  for (int y = 1; y < 10; ++y) {
    EXPECT_EQ(PixelAt(*dst, 0, y), PixelAt(*dst, 1, y)) << y;
    EXPECT_EQ(PixelAt(*dst, 16, y), PixelAt(*dst, 15, y)) << y;
  }
  for (int x = 0; x < 17; ++x) {
    EXPECT_EQ(PixelAt(*dst, x, 0), PixelAt(*dst, x, 1)) << x;
    EXPECT_EQ(PixelAt(*dst, x, 10), PixelAt(*dst, x, 9)) << x;
  }
  // One pixel high or wide: the copies would reach outside the region, and are left out.
  for (auto [w, h] : {std::pair{9, 1}, {1, 9}}) {
    auto thin = Busy(w, h);
    EXPECT_EQ(Bytes(*RunPaint(122, *thin, DefaultValues(122))), std::vector<uint8_t>(size_t(w) * h * 4, kFill));
  }
}

// Chalk: random greys 50..99 on flat areas, 250 along a strong edge; alpha 0.
TEST(Chalk, GrainAndOutlines) {
  std::vector<Px> pixels;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 16; ++x) pixels.push_back(x < 8 ? Px{30, 30, 30, 255} : Px{30, 30, 230, 255});
  auto src = MakeSurface(16, 10, pixels);
  SetFilterRunSeed(1);
  auto dst = RunPaint(120, *src, DefaultValues(120), 8);
  SetFilterRunSeed(-1);
  for (int y = 1; y <= 7; ++y)
    for (int x = 1; x <= 13; ++x) {
      const Px p = PixelAt(*dst, x, y);
      EXPECT_TRUE(p[0] == p[1] && p[1] == p[2] && p[3] == 0) << x << "," << y;
      if (x == 7 || x == 8) EXPECT_EQ(p[0], 250) << x << "," << y;
      else EXPECT_TRUE(p[0] >= 50 && p[0] <= 99) << x << "," << y;
    }
  EXPECT_EQ(PixelAt(*dst, 0, 5), (Px{kFill, kFill, kFill, kFill}));
  EXPECT_EQ(PixelAt(*dst, 14, 5), (Px{kFill, kFill, kFill, kFill}));
}

}  // namespace
