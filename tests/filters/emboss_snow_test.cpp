/*
 * Pins the bytes of filters 300 and 301, which set each colour byte from its difference to a
 * diagonal neighbour, the lower-right one for 300 and the upper-left one for 301.
 */
#include <gtest/gtest.h>

#include <memory>

#include "filter_test_support.h"
#include "run_filter.h"

namespace {

using tvx::test::At;
using tvx::test::Bgra;
using tvx::test::Bytes;
using tvx::test::DefaultsOf;
using tvx::test::Image;
using tvx::test::PatternSurface;
using tvx::test::RunFilter;
using tvx::test::Uniform;

TEST(Emboss32, FlatGreyBordersAndFolding) {
  auto flat = Uniform(4, 3, {90, 90, 90, 200});
  auto dst = RunFilter(300, *flat, DefaultsOf(300));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      // The last row is tested first because it owns the corner: its alpha becomes 128 too, while
      // the last column above it gets alpha 0.
      const Bgra want = y == 2 ? Bgra{128, 128, 128, 128} : x == 3 ? Bgra{128, 128, 128, 0} : Bgra{128, 128, 128, 200};
      EXPECT_EQ(At(*dst, x, y), want) << x << "," << y;
    }
  // P 0 against Q 255 with E 100 folds to 155; P - Q above 95 with E 160 is held at 255.
  auto src = Image(2, 2, {{0, 200, 255, 7}, {0, 0, 0, 0}, {0, 0, 0, 0}, {255, 50, 0, 0}});
  // P is the pixel and Q its lower-right neighbour, so G gives 200 - 50 + 100 = 250 and R's 355 is
  // held at 255.
  EXPECT_EQ(At(*RunFilter(300, *src, DefaultsOf(300, {0})), 0, 0), (Bgra{155, 250, 255, 7}));
  EXPECT_EQ(At(*RunFilter(300, *src, DefaultsOf(300, {60})), 0, 0), (Bgra{95, 255, 255, 7}));
  // A level past 155 from a hand-made record holds every byte at 255, border bytes included.
  auto high = RunFilter(300, *src, DefaultsOf(300, {1000}));
  EXPECT_EQ(At(*high, 0, 0), (Bgra{255, 255, 255, 7}));
  EXPECT_EQ(At(*high, 1, 0), (Bgra{255, 255, 255, 0}));
  EXPECT_EQ(At(*high, 0, 1), (Bgra{255, 255, 255, 255}));
}

TEST(Snow32, GainOnTheUpperLeftDifference) {
  auto flat = Uniform(5, 4, {10, 20, 30, 40});
  EXPECT_EQ(Bytes(*RunFilter(301, *flat, DefaultsOf(301, {8}))), Bytes(*flat));
  auto src = Image(2, 2, {{100, 100, 100, 1}, {5, 6, 7, 8}, {9, 10, 11, 12}, {110, 95, 250, 77}});
  auto dst = RunFilter(301, *src, DefaultsOf(301, {8}));
  EXPECT_EQ(At(*dst, 1, 1), (Bgra{190, 55, 255, 77}));  // +80, -40, held at 255
  // Pixels with no upper-left neighbour are copied.
  for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}}) EXPECT_EQ(At(*dst, x, y), At(*src, x, y));
}

TEST(EmbossSnow, SplitFree) {
  std::unique_ptr<CSurfaceData> src(PatternSurface(21, 13, 4));
  // Neighbours may lie in another worker's part, so only the image's own edges may count as
  // borders.
  for (FilterId id : {300, 301})
    EXPECT_EQ(Bytes(*RunFilter(id, *src, DefaultsOf(id), 1)), Bytes(*RunFilter(id, *src, DefaultsOf(id), 8))) << id;
}

}  // namespace
