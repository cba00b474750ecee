#include <gtest/gtest.h>

#include <cstdint>

#include "paint_test_support.h"

namespace {

using namespace tvx::test;

const Px kEmpty{255, 255, 255, 0};
const Px kWhite{255, 255, 255, 255};

// Column x of `dst` shows column sx of `src` shifted by `shift` rows (destination row y holds source row
// y - shift); rows with no source pixel are `fill`.
void ExpectShiftedColumn(const CSurfaceData& src, const CSurfaceData& dst, int x, int sx, int shift, Px fill) {
  for (int y = 0; y < dst.GetHeight(); ++y) {
    const int sy = y - shift;
    const Px want = sy >= 0 && sy < src.GetHeight() ? PixelAt(src, sx, sy) : fill;
    ASSERT_EQ(PixelAt(dst, x, y), want) << "column " << x << " row " << y;
  }
}

// Column 0 moves up by 6 (sin 0 x 5 - 6) and its last six rows are white; at 90 degrees the angle's
// single-precision pi gives sin just below 1, so 12 x sin truncates to 11 and the column moves down 5.
TEST(Wave, ColumnShifts) {
  auto src = Busy(100, 20);
  for (int workers : {1, 8}) {
    auto dst = RunPaint(200, *src, ValuesOf(200, {5}), workers);
    ExpectShiftedColumn(*src, *dst, 0, 0, -6, kWhite);
    auto twelve = RunPaint(200, *src, ValuesOf(200, {12}), workers);
    ExpectShiftedColumn(*src, *twelve, 90, 90, 5, kWhite);
  }
}

// Strip columns of reeded glass, 1000 wide with strips of 32: strip 0 shows columns 128 on, strip 1
// columns 64 on, the last strip 7 columns from 88 and column 999 keeps the destination.
TEST(Bath, StripsOfTheWorkedImage) {
  auto src = Busy(1000, 3);
  auto dst = RunPaint(201, *src, ValuesOf(201, {32}), 8);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 32; ++x) {
      ASSERT_EQ(PixelAt(*dst, x, y), PixelAt(*src, 128 + x, y));
      ASSERT_EQ(PixelAt(*dst, 32 + x, y), PixelAt(*src, 64 + x, y));
    }
    for (int x = 992; x < 999; ++x) ASSERT_EQ(PixelAt(*dst, x, y), PixelAt(*src, x - 904, y));
    EXPECT_EQ(PixelAt(*dst, 999, y), (Px{0x5A, 0x5A, 0x5A, 0x5A}));
  }
}

// A strip whose source column lands exactly on the width wraps to column 0 (256 wide, strips of 32:
// the strip at 192 reads from 192 + 192 - 128 = 256); a strip width below 1 is 1.
TEST(Bath, SourceAtTheWidthWrapsAndNarrowStrips) {
  auto src = Busy(256, 4);
  auto dst = RunPaint(201, *src, ValuesOf(201, {32}));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(PixelAt(*dst, 192 + x, y), PixelAt(*src, x, y));
  for (auto [w, h] : {std::pair{1, 1}, {1, 7}, {7, 1}, {40, 5}}) {
    auto thin = Busy(w, h);
    auto zero = RunPaint(201, *thin, ValuesOf(201, {0}));
    EXPECT_EQ(Bytes(*zero), Bytes(*RunPaint(201, *thin, ValuesOf(201, {1})))) << w << "x" << h;
  }
  // Strips of 1 on 40 columns: column 5 reads 5 + 5 - 4 = 6.
  auto wide = Busy(40, 5);
  EXPECT_EQ(PixelAt(*RunPaint(201, *wide, ValuesOf(201, {-2})), 5, 2), PixelAt(*wide, 6, 2));
}

// Fish-eye 100 x 100, detail 5: reach 5, R = trunc(sqrt(95^2 + 95^2)) / 2 = 67; (20, 50) lies 30 left
// of the centre and samples 900 / 67 = 13.4 from it: column 36. Caricature, detail 1: R = 59,
// sqrt(59 x 30) = 42.07: column 7. Outside the circle the source stays.
TEST(Radial, WorkedRemaps) {
  auto src = Busy(100, 100);
  for (int workers : {1, 8}) {
    auto fish = RunPaint(202, *src, ValuesOf(202, {5, 500, 500}), workers);
    EXPECT_EQ(PixelAt(*fish, 20, 50), PixelAt(*src, 36, 50));
    EXPECT_EQ(PixelAt(*fish, 0, 0), PixelAt(*src, 0, 0));
    EXPECT_EQ(PixelAt(*fish, 99, 99), PixelAt(*src, 99, 99));
    auto car = RunPaint(203, *src, ValuesOf(203, {1, 500, 500}), workers);
    EXPECT_EQ(PixelAt(*car, 20, 50), PixelAt(*src, 7, 50));
    EXPECT_EQ(PixelAt(*car, 99, 0), PixelAt(*src, 99, 0));
    // Centre on the left edge: (3, 0) samples above the picture and is empty.
    auto edge = RunPaint(203, *src, ValuesOf(203, {1, 0, 500}), workers);
    EXPECT_EQ(PixelAt(*edge, 3, 0), kEmpty);
  }
}

// The centre column shows what its left neighbour gets, also where the neighbour belongs to another
// worker (22 wide: the centre 11 is the first column of the right half); at column 0 it is the source.
TEST(Radial, CentreColumn) {
  for (FilterId id : {202, 203})
    for (auto [w, h] : {std::pair{22, 30}, {1, 6}, {6, 1}, {1, 1}}) {
      auto src = Busy(w, h);
      for (int workers : {1, 8}) {
        auto dst = RunPaint(id, *src, ValuesOf(id, {5, 500, 500}), workers);
        const int cx = w / 2;
        for (int y = 0; y < h && cx > 0; ++y)
          ASSERT_EQ(PixelAt(*dst, cx, y), PixelAt(*dst, cx - 1, y)) << id << " " << w << "x" << h;
        auto left = RunPaint(id, *src, ValuesOf(id, {5, 0, 500}), workers);
        for (int y = 0; y < h; ++y) ASSERT_EQ(PixelAt(*left, 0, y), PixelAt(*src, 0, y)) << id << " " << w << "x" << h;
      }
    }
}

// 100 wide, strength 50: half 50, k 50; x = 50 copies column 50, x = 25 samples 50 - asin(0.5) x 50
// = 23.8 -> 24, and x = 0 samples 50 - 78.5 < 0: empty.
TEST(Cylinder, Columns) {
  auto src = Busy(100, 6);
  auto dst = RunPaint(204, *src, ValuesOf(204, {50}), 8);
  ExpectShiftedColumn(*src, *dst, 50, 50, 0, kEmpty);
  ExpectShiftedColumn(*src, *dst, 25, 24, 0, kEmpty);
  for (int y = 0; y < 6; ++y) EXPECT_EQ(PixelAt(*dst, 0, y), kEmpty);
}

// 100 x 100, strength 12, 12 degrees a pixel, half = trunc(141 x 0.5) = 70: the centre keeps its
// pixel; (60, 50) is 10 away, moves trunc(12 x 10 / 70) = 1 at 120 degrees: (60.87, 49.5) -> (60, 49).
// A 1 x 1 image (half 0) gives one empty pixel, since its only source pixel is the last column.
TEST(CircularWave, CentreAndWorkedPixel) {
  auto src = Busy(100, 100);
  for (int workers : {1, 8}) {
    auto dst = RunPaint(208, *src, ValuesOf(208, {12, 12, 500, 500}), workers);
    EXPECT_EQ(PixelAt(*dst, 50, 50), PixelAt(*src, 50, 50));
    EXPECT_EQ(PixelAt(*dst, 60, 50), PixelAt(*src, 60, 49));
  }
  auto one = Busy(1, 1);
  EXPECT_EQ(PixelAt(*RunPaint(208, *one, DefaultValues(208)), 0, 0), kEmpty);
}

}  // namespace
