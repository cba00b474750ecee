#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "filters/edge_sobel.h"
#include "filters/filter_runner.h"
#include "filters/sharpen.h"
#include "filter_test_support.h"
#include "run_filter.h"

namespace {

using tvx::test::At;
using tvx::test::Bgra;
using tvx::test::DefaultsOf;
using tvx::test::Image;
using tvx::test::RunFilter;
using tvx::test::Uniform;

// A 3x3 image around one centre pixel: blue C 50 with left 10, right 20, up 30, down 41 and corners
// 60; green C 10 with the four neighbours 11, 11, 10, 11 (4C - sum = -3, halved toward zero to -1) and
// corners 0; red C 100 with every neighbour 0.
std::unique_ptr<CSurfaceData> Cross() {
  const Bgra corner{60, 0, 0, 5};
  return Image(3, 3, {corner, {30, 10, 0, 6}, corner,
                      {10, 11, 0, 7}, {50, 10, 100, 8}, {20, 11, 0, 9},
                      corner, {41, 11, 0, 10}, corner});
}

TEST(Sharpen, CentrePixelAndCopiedBorder) {
  const struct { FilterId id; Bgra centre; } cases[] = {
      {400, {99, 9, 255, 0}},   // 50 + 99 / 2, 10 + (-3) / 2, 100 + 400 / 2 clamped
      {401, {109, 47, 255, 0}}, // 450 - 341, 90 - 43, 900 clamped
  };
  for (const auto& c : cases) {
    auto src = Cross();
    auto dst = RunFilter(c.id, *src, DefaultsOf(c.id), 1, {1, 2, 3, 4});
    EXPECT_EQ(At(*dst, 1, 1), c.centre) << c.id;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x)
        if (x != 1 || y != 1) EXPECT_EQ(At(*dst, x, y), At(*src, x, y)) << c.id << " " << x << "," << y;
  }
}

TEST(Sharpen, UniformKeepsColourAndDarkNeighboursClampToZero) {
  for (FilterId id : {400, 401}) {
    auto src = Uniform(5, 4, {80, 90, 100, 200});
    auto dst = RunFilter(id, *src, DefaultsOf(id), 8);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) {
        const bool border = x == 0 || y == 0 || x == 4 || y == 3;
        EXPECT_EQ(At(*dst, x, y), (Bgra{80, 90, 100, uint8_t(border ? 200 : 0)})) << id << " " << x << "," << y;
      }
  }
  // 100 with the four neighbours 200: 100 + (-400) / 2 = -100, clamped to 0.
  auto src = Image(3, 3, {{}, {200, 200, 200, 1}, {}, {200, 200, 200, 1}, {100, 100, 100, 1},
                          {200, 200, 200, 1}, {}, {200, 200, 200, 1}, {}});
  EXPECT_EQ(At(*RunFilter(400, *src, DefaultsOf(400)), 1, 1), (Bgra{0, 0, 0, 0}));
}

// Thin images are all border: a copy.
TEST(Sharpen, ThinImagesAreCopied) {
  for (auto [w, h] : {std::pair{1, 5}, {5, 1}, {2, 2}}) {
    std::unique_ptr<CSurfaceData> src(tvx::test::PatternSurface(w, h, 4));
    for (FilterId id : {400, 401})
      EXPECT_EQ(tvx::test::Bytes(*RunFilter(id, *src, DefaultsOf(id), 4)), tvx::test::Bytes(*src)) << w << "x" << h;
  }
}

// Runs the edge detector on a 6x6 or 5x5 image whose red channel is red(x, y).
std::unique_ptr<CSurfaceData> RunSobel(int size, const std::function<int(int, int)>& red, int level, int output) {
  auto src = Uniform(size, size, {0, 0, 0, 0});
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) src->GetPixelPtr(x, y)[2] = static_cast<uint8_t>(red(x, y));
  auto dst = Uniform(size, size, {1, 2, 3, 4});
  CFilter_EdgeSobel32 sobel;
  s_FiltriValues v = sobel.option.Values;
  v.Value[0] = level;
  v.Value[1] = output;
  s_FilterRegion whole{0, 0, size, size, size, size};
  CFilterProgress progress;
  RunFilterThreaded(nullptr, 4, &sobel, src.get(), dst.get(), &whole, &v, &progress);
  EXPECT_EQ(progress.Get(), 100.0f);
  return dst;
}

TEST(EdgeSobel, UniformImageWritesZeroInsideItsWindow) {
  auto dst = RunSobel(6, [](int, int) { return 77; }, 5, 0);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool computed = x >= 1 && x <= 3 && y >= 1 && y <= 3;
      const Bgra want = computed ? Bgra{0, 0, 0, 255} : Bgra{1, 2, 3, 4};
      EXPECT_EQ(At(*dst, x, y), want) << x << "," << y;
    }
}

TEST(EdgeSobel, MagnitudeAndDirection) {
  auto vertical = [](int x, int) { return x >= 3 ? 200 : 0; };  // Gx 200, Gy 0 at columns 2 and 3
  EXPECT_EQ(At(*RunSobel(6, vertical, 5, 0), 2, 2), (Bgra{200, 200, 200, 255}));
  auto dir = RunSobel(6, vertical, 5, 1);
  EXPECT_EQ(At(*dir, 2, 2), (Bgra{208, 208, 208, 255}));  // (1 + pi/2) x 255 / pi
  EXPECT_EQ(At(*dir, 1, 2), (Bgra{0, 0, 0, 255}));        // no edge: below the threshold
  EXPECT_EQ(At(*RunSobel(6, vertical, 20, 1), 2, 2), (Bgra{0, 0, 0, 255}));  // 200 is not above 200
  // Bottom brighter (Gy -201) with Gx -1: atan2 is -3.13..., truncated to -3; (-3 + pi/2) x 255 / pi is
  // -116, written as its low byte.
  auto below = [](int x, int y) { return y < 3 ? 0 : x == 1 ? 204 : 200; };
  EXPECT_EQ(At(*RunSobel(5, below, 5, 1), 2, 2), (Bgra{140, 140, 140, 255}));
  // Gx 0, Gy -200: atan2 is pi, truncated to 3, and 371 is limited to 255.
  auto flatBelow = [](int, int y) { return y < 3 ? 0 : 200; };
  EXPECT_EQ(At(*RunSobel(5, flatBelow, 5, 1), 2, 2), (Bgra{255, 255, 255, 255}));
}

}  // namespace
