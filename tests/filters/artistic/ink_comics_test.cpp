#include <gtest/gtest.h>

#include <vector>

#include "paint_test_support.h"

namespace {

using namespace tvx::test;

constexpr uint8_t kFill = 0x5A;
constexpr Px kUnwritten{kFill, kFill, kFill, kFill};

// A 12 x 8 image with a vertical red step of 90 between columns 5 and 6 (or a horizontal one between
// rows 3 and 4).
std::unique_ptr<CSurfaceData> Step(bool vertical) {
  std::vector<Px> pixels;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x) pixels.push_back({7, 33, uint8_t((vertical ? x >= 6 : y >= 4) ? 90 : 0), 200});
  return MakeSurface(12, 8, pixels);
}

// The ink gradient is 90 on both columns beside a vertical step. The outlines filter draws 0 there
// and the posterised source elsewhere, copies the source into columns 0 and W - 2, and leaves the
// last column, row 0 and the last two rows; India ink draws opaque black one column further left,
// opaque white elsewhere, whitens the first and last rows and leaves columns 0, W - 2, W - 1 and row
// H - 2.
TEST(Ink, VerticalStepOnBothSides) {
  auto src = Step(true);
  auto border = RunPaint(114, *src, ValuesOf(114, {50}));
  auto china = RunPaint(107, *src, ValuesOf(107, {50}));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x) {
      const Px s = PixelAt(*src, x, y);
      Px b = kUnwritten;
      if (y >= 1 && y <= 5) {
        if (x == 0 || x == 10) b = s;
        else if (x == 5 || x == 6) b = {0, 0, 0, 0};
        else if (x < 10) b = {uint8_t(s[0] & 0xF0), uint8_t(s[1] & 0xF0), uint8_t(s[2] & 0xF0), uint8_t(s[3] & 0xF0)};
      }
      EXPECT_EQ(PixelAt(*border, x, y), b) << "border " << x << "," << y;
      Px c = kUnwritten;
      if (y == 0 || y == 7) c = {255, 255, 255, 255};
      else if (y <= 5 && x >= 1 && x <= 9) c = x == 4 || x == 5 ? Px{0, 0, 0, 255} : Px{255, 255, 255, 255};
      EXPECT_EQ(PixelAt(*china, x, y), c) << "china " << x << "," << y;
    }
}

// Across a horizontal step the vertical component takes the four corners only: (90 + 90) / 3 = 60.
TEST(Ink, HorizontalStepMeasuresSixty) {
  auto src = Step(false);
  for (auto [threshold, line] : {std::pair{59, true}, {60, false}, {59 + 256, true}}) {
    auto dst = RunPaint(114, *src, ValuesOf(114, {threshold}));
    for (int y : {3, 4}) EXPECT_EQ(PixelAt(*dst, 5, y) == (Px{0, 0, 0, 0}), line) << threshold << " row " << y;
  }
}

// The screen: eight greys of the chosen mix ((v & 0xF0) | 0x10, low two bits cleared where the edge
// pass runs), first and last rows copied from their neighbours; a mix past the table is the last one.
TEST(InkScreen, GreyLevelsAndMixes) {
  std::vector<Px> pixels;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 9; ++x) pixels.push_back({uint8_t(200 - 20 * x), uint8_t(11 * y), uint8_t(x * 30), 255});
  auto src = MakeSurface(9, 6, pixels);
  // Mix 3 is red alone; no ink at a threshold of 255.
  auto dst = RunPaint(108, *src, ValuesOf(108, {255, 3}));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 9; ++x) {
      const uint8_t level = uint8_t(((x * 30) & 0xF0) | 0x10);
      const int row = y == 0 ? 1 : y == 5 ? 4 : y;  // the copied rows
      const bool edgePass = x >= 1 && x <= 6 && row >= 1 && row <= 3;
      const uint8_t v = edgePass ? (level & 0xFC) : level;
      const Px expected = x == 8 ? kUnwritten : Px{v, v, v, 0};
      EXPECT_EQ(PixelAt(*dst, x, y), expected) << x << "," << y;
    }
  EXPECT_EQ(Bytes(*RunPaint(108, *src, ValuesOf(108, {20, 10}))), Bytes(*RunPaint(108, *src, ValuesOf(108, {20, 9}))));
  EXPECT_NE(Bytes(*RunPaint(108, *src, ValuesOf(108, {20, 8}))), Bytes(*RunPaint(108, *src, ValuesOf(108, {20, 9}))));
}

// A line needs all three channels to differ by the detail; its level is |sum(n) - sum(p) / 3|, at
// most 255.
TEST(Comics, LinesAndTheirLevels) {
  const Px k{0, 0, 0, 1}, w{255, 255, 255, 2}, g{90, 90, 90, 3}, a{10, 10, 10, 4}, b{10, 80, 80, 5};
  // Rows: black before white (765, limited to 255), white before black (255), grey before black
  // (|0 - 90| = 90), a grey-only difference (no line).
  auto src = MakeSurface(3, 5, {k, w, w, w, k, k, g, k, k, a, b, b, a, a, a});
  auto comics = RunPaint(104, *src, ValuesOf(104, {5}));
  auto border = RunPaint(113, *src, ValuesOf(113, {5}));
  const uint8_t levels[4] = {255, 255, 90, 0};
  for (int y = 0; y < 4; ++y) {
    const uint8_t l = levels[y];
    const Px line = y == 3 ? Px{255, 255, 255, 255} : Px{l, l, l, 255};
    EXPECT_EQ(PixelAt(*comics, 0, y), line) << y;
    const Px s = PixelAt(*src, 0, y);
    const Px outline = y == 3 ? Px{uint8_t(s[0] & 0xF0), uint8_t(s[1] & 0xF0), uint8_t(s[2] & 0xF0), 0} : Px{l, l, l, 0};
    if (y < 3) {  // row H - 2 is not written by the outlines
      EXPECT_EQ(PixelAt(*border, 0, y), outline) << y;
    }
    EXPECT_EQ(PixelAt(*comics, 2, y), kUnwritten) << y;  // the last column
  }
  EXPECT_EQ(PixelAt(*comics, 1, 4), (Px{255, 255, 255, 255}));
  EXPECT_EQ(PixelAt(*border, 1, 4), (Px{255, 255, 255, 255}));
  EXPECT_EQ(PixelAt(*border, 1, 3), kUnwritten);
}

// The pixels depend on the source alone: any number of workers gives the same image.
TEST(InkAndComics, SameOnAnyWorkerCount) {
  auto src = Busy(41, 33);
  for (FilterId id : {107, 114, 108, 104, 113})
    for (int detail : {5, 20})
      for (int workers : {2, 3, 4, 6, 8})
        EXPECT_EQ(Bytes(*RunPaint(id, *src, ValuesOf(id, {detail, 4}), workers)),
                  Bytes(*RunPaint(id, *src, ValuesOf(id, {detail, 4}), 1)))
            << id << " " << detail << " " << workers;
}

}  // namespace
