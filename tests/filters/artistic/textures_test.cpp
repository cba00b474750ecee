#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "filters/artistic/textures.h"
#include "paint_test_support.h"

namespace {

using namespace tvx::test;

const Px kBlack{0, 0, 0, 0};
const Px kWhiteClear{255, 255, 255, 0};

// Black stays black (t < 0 never holds); white is white but where the matrix holds 63; grey 128 (level
// 32) with entries of 2 x 2 pixels is white where the entry is below 32. A size below 1 is 1.
TEST(Halftone, BayerThresholds) {
  auto black = RunPaint(502, *Flat(16, 16, {0, 0, 0, 255}), ValuesOf(502, {1}), 8);
  auto white = RunPaint(502, *Flat(16, 16, {255, 255, 255, 255}), ValuesOf(502, {1}), 8);
  auto grey = Flat(32, 32, {128, 128, 128, 255});
  auto two = RunPaint(502, *grey, ValuesOf(502, {2}), 8);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      ASSERT_EQ(PixelAt(*black, x, y), kBlack);
      ASSERT_EQ(PixelAt(*white, x, y), kBayer8[y % 8][x % 8] == 63 ? kBlack : kWhiteClear) << x << "," << y;
    }
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      ASSERT_EQ(PixelAt(*two, x, y), kBayer8[(y / 2) % 8][(x / 2) % 8] < 32 ? kWhiteClear : kBlack);
  EXPECT_EQ(PixelAt(*two, 2, 0), kBlack);  // entry 32 is not below 32
  EXPECT_EQ(PixelAt(*two, 1, 1), kWhiteClear);
  EXPECT_EQ(Bytes(*RunPaint(502, *grey, ValuesOf(502, {0}))), Bytes(*RunPaint(502, *grey, ValuesOf(502, {1}))));
}

// Flat (100, 150, 200), tiles of 5: the ramp's blue steps by 9.6 from 100 and is raised by 2.5 %:
// 103, 112, 122, 131, 141; the centre shows the last entry, the corner (distance 2.8) entry 2. The
// last tile of a 12-wide image is 2 wide: its centre column moves to 11.
TEST(Mosaic, FlatTiles) {
  auto src = Flat(12, 10, {100, 150, 200, 255});
  auto dst = RunPaint(501, *src, ValuesOf(501, {5}), 8);
  const int blue[5] = {103, 112, 122, 131, 141};
  for (int y0 : {0, 5}) {
    for (int x0 : {0, 5}) {
      EXPECT_EQ(PixelAt(*dst, x0 + 2, y0 + 2)[0], blue[4]);
      EXPECT_EQ(PixelAt(*dst, x0, y0)[0], blue[2]);
      EXPECT_EQ(PixelAt(*dst, x0 + 1, y0 + 2)[0], blue[3]);
      EXPECT_EQ(PixelAt(*dst, x0 + 4, y0 + 4)[0], blue[2]);
    }
    EXPECT_EQ(PixelAt(*dst, 11, y0 + 2)[0], blue[4]);
    EXPECT_EQ(PixelAt(*dst, 10, y0 + 2)[0], blue[3]);
  }
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) ASSERT_EQ(PixelAt(*dst, x, y)[3], 0);
}

// A grey corner gives a grey ramp of rising value: 100, 106, 112, 118, 124 by rows, the first row the
// last stripe; a one-pixel-wide cell's first row shows the first; the corner's alpha stays.
TEST(Canvas, GreyStripes) {
  auto src = Flat(11, 5, {100, 100, 100, 77});
  auto dst = RunPaint(500, *src, ValuesOf(500, {5}), 8);
  const int rows[5] = {124, 106, 112, 118, 124};
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(PixelAt(*dst, x, y), (Px{uint8_t(rows[y]), uint8_t(rows[y]), uint8_t(rows[y]), 77}));
  EXPECT_EQ(PixelAt(*dst, 10, 0), (Px{100, 100, 100, 77}));
  EXPECT_EQ(PixelAt(*dst, 10, 3), (Px{118, 118, 118, 77}));
}

// Cells larger than a worker's part (small previews on 8 workers) are written whole: no pixel keeps
// the destination's fill and the image equals one worker's; sizes below 1 are 1.
TEST(CellTextures, LargeCellsOnManyWorkersAndSmallSizes) {
  for (FilterId id : {500, 501})
    for (auto [w, h] : {std::pair{50, 30}, {1, 1}, {1, 9}, {9, 1}}) {
      auto src = Busy(w, h);
      for (int u : {40, 7}) {
        auto one = RunPaint(id, *src, ValuesOf(id, {u}), 1);
        auto eight = RunPaint(id, *src, ValuesOf(id, {u}), 8);
        EXPECT_EQ(Bytes(*one), Bytes(*eight)) << id << " " << u;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) ASSERT_NE(PixelAt(*eight, x, y), (Px{0x5A, 0x5A, 0x5A, 0x5A})) << id;
      }
      EXPECT_EQ(Bytes(*RunPaint(id, *src, ValuesOf(id, {-4}))), Bytes(*RunPaint(id, *src, ValuesOf(id, {1})))) << id;
    }
}

}  // namespace
