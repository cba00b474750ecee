/*
 * Checks the box-style blurs byte for byte against slow, plain calculations of the same windows.
 * The reference functions and inline loops spell out which pixels a window takes, how the
 * divisions truncate and what happens to alpha; the filters then run through the registry on 1 and
 * 8 workers, over whole pictures or a region, and must give the same bytes. Small hand-made
 * pictures cover what patterns would not show clearly, such as the brightness threshold, the
 * excluded last row and radii far larger than the picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "filter_test_support.h"
#include "filters/box_blurs.h"
#include "filters/filtri.h"
#include "registry_run.h"
#include "run_filter.h"

namespace {

using tvx::test::At;
using tvx::test::Bgra;
using tvx::test::Bytes;
using tvx::test::DefaultsOf;
using tvx::test::Image;
using tvx::test::PatternSurface;
using tvx::test::RunFilter;
using tvx::test::RunRegistered;
using tvx::test::Uniform;

// The running box mean as a plain loop: one accumulator per window row, a column leaving before one
// entering, the pixel's own colour where the window is empty.
std::vector<uint8_t> RunningMeanReference(const CSurfaceData& src, int r, const s_FilterRegion& reg) {
  // The picture starts as zeros and only the three colours inside the region are written, so the
  // expected alpha is 0 everywhere.
  const int w = src.GetWidth(), h = src.GetHeight();
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4, 0);
  for (int y = reg.Top; y < reg.Bottom; ++y) {
    // The rows run from y0 up to but not including y1, so the picture's last row is in no window.
    // With h = 17 and r = 10, row 16 averages rows 6 to 15.
    const int y0 = std::max(y - r, 0), y1 = std::min(y + r, h - 1);
    std::vector<std::array<int64_t, 4>> acc(std::max(y1 - y0, 0), {0, 0, 0, 0});
    // Adds column x to the window (sign 1) or takes it out (-1). The fourth entry of each
    // accumulator counts pixels, so it follows the clipping at the edges and serves as the
    // divisor.
    auto column = [&](int x, int sign) {
      for (int i = 0; i < y1 - y0; ++i) {
        const uint8_t* p = src.GetPixelPtr(x, y0 + i);
        for (int c = 0; c < 3; ++c) acc[i][c] += sign * p[c];
        acc[i][3] += sign;
      }
    };
    // Loads the columns from Left - r to Left + r - 1; the first step below drops the leftmost and
    // adds Left + r, so a full window spans x - r + 1 to x + r. The load stops before the last
    // column, which only a later step can add. With w = 23, r = 3 and Left = 21 no step does,
    // while a region from 0 gets column 22 at x = 19. The result thus depends on where the region
    // starts, and cropping a whole-picture reference would not do.
    for (int x = std::max(reg.Left - r, 0); x < std::min(reg.Left + r, w - 1); ++x) column(x, 1);
    for (int x = reg.Left; x < reg.Right; ++x) {
      if (x >= r) column(x - r, -1);
      if (x < w - r) column(x + r, 1);
      int64_t sum[4] = {0, 0, 0, 0};
      for (const auto& a : acc)
        for (int c = 0; c < 4; ++c) sum[c] += a[c];
      uint8_t* d = &out[(static_cast<size_t>(y) * w + x) * 4];
      const uint8_t* s = src.GetPixelPtr(x, y);
      // The division truncates. A count of 0 occurs at radius 0 and in pictures one pixel wide or
      // high.
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(sum[3] > 0 ? sum[c] / sum[3] : s[c]);
    }
  }
  return out;
}

// Leaves zeros outside the region, as the reference does, so a comparison of the two covers only
// the pixels inside. All four channels are copied, which makes the filter's alpha part of the
// check.
std::vector<uint8_t> RegionBytes(const CSurfaceData& s, const s_FilterRegion& reg) {
  std::vector<uint8_t> out(static_cast<size_t>(s.GetWidth()) * s.GetHeight() * 4, 0);
  for (int y = reg.Top; y < reg.Bottom; ++y)
    for (int x = reg.Left; x < reg.Right; ++x)
      std::copy_n(s.GetPixelPtr(x, y), 4, &out[(static_cast<size_t>(y) * s.GetWidth() + x) * 4]);
  return out;
}

// The cases vary the radius from 1 to far beyond the width, and start and end regions inside the
// picture as well as at its edges.
TEST(GaussianSimple32, MatchesThePlainRunningWindow) {
  struct Case {
    int w, h, r, left, top, right, bottom;
  } cases[] = {
      {23, 17, 1, 0, 0, 23, 17},  {23, 17, 2, 0, 0, 23, 17},   {23, 17, 10, 0, 0, 23, 17},
      {23, 17, 22, 0, 0, 23, 17}, {23, 17, 300, 0, 0, 23, 17}, {9, 40, 5, 0, 0, 9, 40},
      {23, 17, 3, 5, 4, 19, 11},  {23, 17, 3, 21, 0, 23, 17},  {23, 17, 1, 22, 0, 23, 17},
      {23, 17, 30, 7, 2, 23, 9},  {2, 2, 1, 0, 0, 2, 2},        {2, 5, 4, 0, 0, 2, 5},
      // Wide rows: four pixels a step where the window has all its columns, up to radius 128.
      {301, 23, 1, 0, 0, 301, 23}, {301, 23, 2, 3, 1, 298, 20}, {301, 23, 7, 1, 0, 300, 23},
      {301, 23, 50, 0, 0, 301, 23}, {301, 23, 50, 61, 2, 247, 9}, {300, 9, 127, 0, 0, 300, 9},
      {300, 9, 128, 0, 0, 300, 9},  {300, 9, 129, 0, 0, 300, 9},  {258, 5, 128, 0, 0, 258, 5},
  };
  std::unique_ptr<CSurfaceData> src;
  for (const Case& c : cases) {
    src.reset(PatternSurface(c.w, c.h, 4));
    // The last two numbers are the size of the whole picture: windows may read source pixels
    // outside the region, but not outside the picture.
    s_FilterRegion reg{c.left, c.top, c.right, c.bottom, c.w, c.h};
    const auto expected = RunningMeanReference(*src, c.r, reg);
    for (int workers : {1, 8}) {
      auto v = tvx::test::DefaultValues(614);
      v.Value[0] = c.r;
      auto dst = RunRegistered(614, src.get(), &v, workers, &reg, 0);
      EXPECT_EQ(RegionBytes(*dst, reg), expected) << c.w << "x" << c.h << " r " << c.r << " left " << c.left
                                                   << " workers " << workers;
    }
  }
}

// The largest sums (white windows of 256 x 256) and quotients next to whole numbers keep their bytes.
TEST(GaussianSimple32, UniformRowsKeepTheirColourAtTheLargestWindows) {
  // A full window here sums 65536 pixels, at 255 a total of 16711680. The exact quotient of a
  // uniform window is the colour itself, so a division that lands even slightly low would show as
  // one less.
  for (uint8_t v : {255, 254, 1, 129}) {
    auto white = Uniform(300, 260, {v, v, v, 255});
    auto dst = RunFilter(614, *white, DefaultsOf(614, {128}), 8);
    for (int y = 0; y < 260; ++y)
      for (int x = 0; x < 300; ++x) ASSERT_EQ(At(*dst, x, y), (Bgra{v, v, v, 0})) << int(v) << " " << x << "," << y;
  }
}

// A radius is a full int (300 is not 44), negatives are 0; an empty window keeps the pixel's colour.
TEST(GaussianSimple32, RadiusRangeAndEmptyWindows) {
  // 300 cut to eight bits would be 44. At 300 each window holds columns 0 to 88 and rows 0 to 18,
  // which gives the whole picture one colour; at 44 the windows still move, so the two references
  // differ.
  std::unique_ptr<CSurfaceData> big(PatternSurface(90, 20, 4));
  s_FilterRegion wide{0, 0, 90, 20, 90, 20};
  const auto r300 = Bytes(*RunFilter(614, *big, DefaultsOf(614, {300})));
  EXPECT_EQ(r300, RunningMeanReference(*big, 300, wide));
  EXPECT_NE(r300, RunningMeanReference(*big, 44, wide));
  std::unique_ptr<CSurfaceData> src(PatternSurface(31, 7, 4));
  for (int r : {0, -5}) {
    // The destination starts filled with 9s, so an alpha of 0 shows that the filter wrote it and
    // did not leave the pixel untouched.
    auto dst = RunFilter(614, *src, DefaultsOf(614, {r}), 1, {9, 9, 9, 9});
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 31; ++x) {
        const Bgra s = At(*src, x, y);
        EXPECT_EQ(At(*dst, x, y), (Bgra{s.B, s.G, s.R, 0})) << r;
      }
  }
  // With one row or one column the excluded last line is the only one, so each window is empty
  // whatever the radius, and the colour is kept while alpha still becomes 0.
  for (auto [w, h] : {std::pair{1, 1}, {1, 6}, {6, 1}}) {
    std::unique_ptr<CSurfaceData> thin(PatternSurface(w, h, 4));
    auto dst = RunFilter(614, *thin, DefaultsOf(614, {10}));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Bgra s = At(*thin, x, y);
        EXPECT_EQ(At(*dst, x, y), (Bgra{s.B, s.G, s.R, 0})) << w << "x" << h;
      }
  }
}

// The source alpha is 255, so the 0 expected here cannot come from averaging or copying it.
TEST(GaussianSimple32, UniformImageKeepsItsColourWithAlphaZero) {
  auto src = Uniform(40, 30, {10, 200, 77, 255});
  auto dst = RunFilter(614, *src, DefaultsOf(614), 8);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(At(*dst, x, y), (Bgra{10, 200, 77, 0}));
}

TEST(GaussianSimple32, LastRowIsInNoWindow) {
  auto src = Uniform(5, 4, {100, 100, 100, 255});
  // Blue is 0 only in the last row. If that row counted, the window of row 0 would average 100,
  // 100, 100 and 0 to 75; instead it ends at row 2 and stays at 100, and so does the result in the
  // last row itself.
  for (int x = 0; x < 5; ++x) src->GetPixelPtr(x, 3)[0] = 0;
  auto dst = RunFilter(614, *src, DefaultsOf(614, {3}));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(At(*dst, x, y).B, 100);
}

// The 8-bit blur as a plain loop: even columns of the region computed, odd ones the mean of their
// two neighbours, the last value repeated past the end.
std::vector<uint8_t> MaskReference(const CSurfaceData& src, int r) {
  const int w = src.GetWidth(), h = src.GetHeight();
  std::vector<uint8_t> out(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const int y0 = std::max(y - r, 0), y1 = std::min(y + r, h - 1);
    // The spare entries hold the repeated value: it goes to last + 2, which is at most w + 1.
    std::vector<int64_t> buf(w + 3);
    int64_t sum = 0, count = 0;
    auto column = [&](int x, int sign) {
      for (int yy = y0; yy < y1; ++yy) sum += sign * *src.GetPixelPtr8(x, yy), count += sign;
    };
    // Loads columns 0 to r - 1, and the first step adds column r. As in the 32-bit reference, the
    // load stops before the last column, so a radius of w or more leaves that column out.
    for (int x = 0; x < std::min(r, w - 1); ++x) column(x, 1);
    int last = 0;
    for (int x = 0; x < w; ++x) {
      if (x >= r) column(x - r, -1);
      if (x < w - r) column(x + r, 1);
      // The sum slides over every column, but a mean is taken only at even ones. An empty window
      // gives the source byte.
      if (x % 2 == 0) buf[x] = count > 0 ? std::min<int64_t>(sum / count, 255) : *src.GetPixelPtr8(x, y), last = x;
    }
    // Gives an odd last column a right neighbour. With w = 20 the last computed column is 18, so
    // entry 20 repeats it and column 19 becomes that same value.
    buf[last + 2] = buf[last];
    for (int x = 1; x <= w; x += 2) buf[x] = (buf[x - 1] + buf[x + 1]) >> 1;
    for (int x = 0; x < w; ++x) out[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(buf[x]);
  }
  return out;
}

// The registry's 8-bit blur of radius r over a mask.
std::unique_ptr<CSurfaceData> BlurMask(CSurfaceData& src, int r, int workers = 1) {
  // The worker count is global state. It is put back to 1 before returning, so each call names its
  // own count and later tests start from one worker.
  SetWorkerThreadCount(workers);
  std::unique_ptr<CSurfaceData> dst(new CSurfaceData(src.GetWidth(), src.GetHeight(), 1, CMemManager::ModeRam));
  CFiltri registry;
  s_FiltriValues v;
  v.Value[0] = r;
  CSurfaceData* s = &src;
  CSurfaceData* d = dst.get();
  registry.Apply(614, &s, &d, &v, 0);
  SetWorkerThreadCount(1);
  return dst;
}

TEST(GaussianSimple8, MatchesThePlainLoopAndKeepsUniformMasks) {
  // Widths 21 and 20 end on a computed and on an interpolated column; radius 100 exceeds both
  // sides.
  for (auto [w, h, r] : {std::tuple{21, 13, 1}, {21, 13, 4}, {20, 13, 4}, {21, 13, 100}, {2, 2, 1}, {3, 9, 2}}) {
    std::unique_ptr<CSurfaceData> src(PatternSurface(w, h, 1));
    for (int workers : {1, 8})
      EXPECT_EQ(Bytes(*BlurMask(*src, r, workers)), MaskReference(*src, r)) << w << "x" << h << " r " << r << " workers " << workers;
  }
  // Uniform masks stay; radius 0 and one-pixel lines keep every byte.
  for (auto [w, h, r, fill] : {std::tuple{17, 9, 10, 200}, {17, 9, 0, -1}, {1, 9, 5, -1}, {9, 1, 5, -1}, {1, 1, 3, -1}}) {
    // A fill of -1 keeps the pattern. The comparison is with the source and not with
    // MaskReference, which would still average the odd columns at radius 0 or in a single row.
    std::unique_ptr<CSurfaceData> src(PatternSurface(w, h, 1));
    if (fill >= 0)
      for (int y = 0; y < h; ++y) std::fill_n(src->GetPixelPtr8(0, y), w, static_cast<uint8_t>(fill));
    EXPECT_EQ(Bytes(*BlurMask(*src, r)), Bytes(*src)) << w << "x" << h << " r " << r;
  }
}

TEST(Median32, SquareMeanWindows) {
  std::unique_ptr<CSurfaceData> src(PatternSurface(19, 14, 4));
  for (int value : {0, 1, 3, 4, 9, 40}) {
    // The slider gives the side of the window, and the halving makes it even: 3 gives e = 1 and a
    // 2x2 square, 9 gives e = 4 and 8x8. Values 0 and 1 both give e = 0, where the window is the
    // pixel alone.
    const int e = value / 2;
    auto dst = RunFilter(600, *src, DefaultsOf(600, {value}), 1);
    EXPECT_EQ(Bytes(*RunFilter(600, *src, DefaultsOf(600, {value}), 8)), Bytes(*dst)) << value;
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 19; ++x) {
        // The window runs from x - e to x + e - 1, clipped to the picture, and the same in y.
        // Unlike the blur of id 614 it includes the last row and column. It contains the pixel
        // itself, so n is never 0. For value 4 the corner (0, 0) averages four pixels.
        int sum[3] = {0, 0, 0}, n = 0;
        const int ex = e == 0 ? 1 : e;
        for (int yy = std::max(y - e, 0); yy < (e == 0 ? y + 1 : std::min(y + ex, 14)); ++yy)
          for (int xx = std::max(x - e, 0); xx < (e == 0 ? x + 1 : std::min(x + ex, 19)); ++xx, ++n)
            for (int c = 0; c < 3; ++c) sum[c] += src->GetPixelPtr(xx, yy)[c];
        ASSERT_EQ(At(*dst, x, y), (Bgra{uint8_t(sum[0] / n), uint8_t(sum[1] / n), uint8_t(sum[2] / n), 0}))
            << value << " at " << x << "," << y;
      }
  }
}

TEST(SoftBlur32, WindowByBrightnessAndCopiedBorder) {
  // 381 picks the 3x3 mean, 382 the 7x7 mean; a ring of 90s only the 7x7 window reaches.
  for (auto [rgb, expected] : {std::pair{Bgra{127, 127, 127, 9}, 127}, {Bgra{127, 127, 128, 9}, 0}}) {
    // Black apart from the blue ring and the centre, so the centre's result reveals which window
    // was used: the ring lies three pixels away, outside 3x3 and on the rim of 7x7.
    auto src = Uniform(9, 9, {0, 0, 0, 7});
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 9; ++x)
        if (std::max(std::abs(x - 4), std::abs(y - 4)) == 3) src->GetPixelPtr(x, y)[0] = 90;
    uint8_t* c = src->GetPixelPtr(4, 4);
    c[0] = rgb.B, c[1] = rgb.G, c[2] = rgb.R, c[3] = rgb.A;
    // The starting fill differs from the source, so border pixels that were merely left alone
    // would fail the copy check below.
    auto dst = RunFilter(607, *src, {}, 1, {1, 2, 3, 4});
    const Bgra centre = At(*dst, 4, 4);
    if (expected == 127) {
      EXPECT_EQ(centre, (Bgra{14, 14, 14, 0}));  // 127 / 9
    } else {
      // The ring has 24 pixels: (2160 + 127) / 49 truncates to 46 in blue, while green and red see
      // only the centre, 127 / 49 and 128 / 49, both 2.
      EXPECT_EQ(centre, (Bgra{uint8_t((24 * 90 + 127) / 49), 2, 2, 0}));
    }
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 9; ++x)
        if (x < 3 || y < 3 || x > 5 || y > 5) {
          EXPECT_EQ(At(*dst, x, y), At(*src, x, y));
        }
  }
  // Three border pixels on each side leave no interior in a 6x6 picture, so the whole of it is
  // copied, alpha included.
  std::unique_ptr<CSurfaceData> small(PatternSurface(6, 6, 4));
  EXPECT_EQ(Bytes(*RunFilter(607, *small, {})), Bytes(*small));
}

// The soft blur by column sums gives the bytes of adding every window's pixels: a picture with dark and
// bright pixels side by side, sizes at and around the border's width, regions that end near the
// border, 1 and 8 workers.
TEST(SoftBlur32, SameBytesAsAddingEveryWindow) {
  // 7x7 has exactly one pixel inside the border and 8x9 has six, while 6x30 and 30x6 have none.
  for (auto [w, h] : {std::pair{61, 47}, {7, 7}, {6, 30}, {30, 6}, {8, 9}}) {
    auto src = Uniform(w, h, {0, 0, 0, 0});
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 4; ++c) {
          // Unsigned arithmetic wraps by definition, so the fixed seed yields the same picture on
          // each run.
          seed = seed * 1103515245u + 12345u;
          src->GetPixelPtr(x, y)[c] = static_cast<uint8_t>(seed >> 23);
        }
    auto want = Uniform(w, h, {0, 0, 0, 0});
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t* s = src->GetPixelPtr(x, y);
        uint8_t* d = want->GetPixelPtr(x, y);
        if (x < 3 || y < 3 || x >= w - 3 || y >= h - 3) {
          std::copy_n(s, 4, d);
          continue;
        }
        // The brightness of the pixel itself, the sum of its three colours without alpha, picks
        // the window: up to 381 it averages 9 pixels, above that 49.
        const int half = s[0] + s[1] + s[2] <= 381 ? 1 : 3, count = (2 * half + 1) * (2 * half + 1);
        for (int c = 0; c < 3; ++c) {
          int sum = 0;
          for (int dy = -half; dy <= half; ++dy)
            for (int dx = -half; dx <= half; ++dx) sum += src->GetPixelPtr(x + dx, y + dy)[c];
          d[c] = static_cast<uint8_t>(sum / count);
        }
        d[3] = 0;
      }
    for (int workers : {1, 8}) {
      EXPECT_EQ(Bytes(*RunFilter(607, *src, {}, workers)), Bytes(*want)) << w << "x" << h << " on " << workers;
      // Starts inside the three-pixel border, so the region mixes copied and blurred pixels. The
      // expected values come from the whole picture, as windows near the region's edge must still
      // read the source beyond it.
      s_FilterRegion part{2, 1, w - 1, h - 2, w, h};
      s_FiltriValues v{};
      auto sub = tvx::test::RunRegistered(607, src.get(), &v, workers, &part, 0x5A);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const bool in = x >= 2 && x < w - 1 && y >= 1 && y < h - 2;
          // Outside the region the fill byte has to survive, which catches writes past its edges.
          ASSERT_EQ(At(*sub, x, y), in ? At(*want, x, y) : (Bgra{0x5A, 0x5A, 0x5A, 0x5A})) << w << "x" << h << " " << x << "," << y;
        }
    }
  }
}

TEST(GaussianBox32, DiagonalSamplesWithAlpha) {
  // A single bright pixel at (5, 5) of a 12x12 image, d1 = 4 (d2 = 2, d3 = 1). At (1, 1) only the
  // sample at (5, 5) of level d1 sees it, with weight 1/4 in its 2x2 block and 1/4 in the level.
  auto src = Uniform(12, 12, {0, 0, 0, 0});
  uint8_t* p = src->GetPixelPtr(5, 5);
  p[0] = 240, p[1] = 120, p[2] = 48, p[3] = 192;
  auto dst = RunFilter(611, *src, DefaultsOf(611, {4}), 1);
  // Each step truncates. Green goes 120 / 4 = 30, 30 / 4 = 7, 7 / 3 = 2; blue ends at 5, red at 1
  // and alpha at 4. Alpha is averaged like the colours here, not set to 0.
  EXPECT_EQ(At(*dst, 1, 1), (Bgra{240 / 4 / 4 / 3, 120 / 4 / 4 / 3, 48 / 4 / 4 / 3, 192 / 4 / 4 / 3}));
  EXPECT_EQ(Bytes(*RunFilter(611, *src, DefaultsOf(611, {4}), 8)), Bytes(*dst));
  std::unique_ptr<CSurfaceData> pattern(PatternSurface(17, 11, 4));
  EXPECT_EQ(Bytes(*RunFilter(611, *pattern, DefaultsOf(611, {7}), 1)),
            Bytes(*RunFilter(611, *pattern, DefaultsOf(611, {7}), 8)));
  auto flat = Uniform(5, 5, {3, 50, 200, 99});
  // At this distance all samples clamp to the corners, and a flat picture comes back unchanged
  // because its sums divide evenly at each step.
  EXPECT_EQ(Bytes(*RunFilter(611, *flat, DefaultsOf(611, {1000000000}))), Bytes(*flat));
  // Only d1 lies past this 17x11 image: d2 and d3 still reach inside it.
  EXPECT_NE(Bytes(*RunFilter(611, *pattern, DefaultsOf(611, {40}))), Bytes(*RunFilter(611, *pattern, DefaultsOf(611, {17}))));
  // 40 and 41 both give 20 and 10 for the shorter distances, and at either one the longest samples
  // all clamp to the corners, so the bytes agree.
  EXPECT_EQ(Bytes(*RunFilter(611, *pattern, DefaultsOf(611, {40}))), Bytes(*RunFilter(611, *pattern, DefaultsOf(611, {41}))));
}

// The twelve 2x2 samples of every pixel with their positions clamped, as plain loops: the row loop
// that takes the pixels whose samples all lie inside must give these bytes.
TEST(GaussianBox32, SameBytesAsClampedSamplesEverywhere) {
  const int w = 93, h = 71;
  auto src = Uniform(w, h, {0, 0, 0, 0});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The multiplications scatter the bits, so neighbouring pixels differ in all channels and a
      // sample taken one pixel off changes the result.
      const uint32_t v = (uint32_t(x) * 2654435761u) ^ (uint32_t(y) * 40503u * 977u);
      uint8_t* p = src->GetPixelPtr(x, y);
      p[0] = uint8_t(v), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v >> 16), p[3] = uint8_t(v >> 24);
    }
  auto at = [&](int64_t x, int64_t y) {
    return src->GetPixelPtr(int(std::clamp<int64_t>(x, 0, w - 1)), int(std::clamp<int64_t>(y, 0, h - 1)));
  };
  // Distances of 1 and 0 bring samples together on the pixel itself. -6 divides towards zero to -3
  // and -1 and reaches the same four diagonals as 6. At 46 only column 46 still has its samples on
  // both sides within the width of 93, and at 47 no column has.
  for (int d1 : {10, 5, 7, 3, 1, 0, -6, 30, 46, 47}) {
    std::vector<uint8_t> want(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int k = 0; k < 4; ++k) {
          int total = 0;
          for (int d : {d1, d1 / 2, d1 / 4}) {
            int level = 0;
            for (auto [sx, sy] : {std::pair{x + d, y + d}, {x - d, y - d}, {x - d, y + d}, {x + d, y - d}}) {
              const int cx = std::clamp(sx, 0, w - 1), cy = std::clamp(sy, 0, h - 1);
              // The block is the sample with its left, upper and upper-left neighbours. On column
              // 0 or row 0 a missing neighbour is replaced by the sample itself: at (0, 5) it
              // counts three times and (0, 4) once.
              level += (at(cx, cy)[k] + at(cx > 0 ? cx - 1 : cx, cy)[k] + at(cx, cy > 0 ? cy - 1 : cy)[k] +
                        at(cx > 0 && cy > 0 ? cx - 1 : cx, cx > 0 && cy > 0 ? cy - 1 : cy)[k]) >> 2;
            }
            // The truncation at each stage is part of the result. Four blocks summing to 3, 3, 3
            // and 7 give 0 + 0 + 0 + 1 and then 0, whereas dividing their total of 16 by 16 would
            // give 1.
            total += level >> 2;
          }
          want[(size_t(y) * w + x) * 4 + k] = uint8_t(total / 3);
        }
    for (int workers : {1, 8}) {
      EXPECT_EQ(Bytes(*RunFilter(611, *src, DefaultsOf(611, {d1}), workers)), want) << d1 << " on " << workers;
      // The region begins and ends away from the picture's edges, so a row may start where samples
      // still clamp or where they already lie inside, depending on the distance.
      s_FilterRegion part{9, 4, w - 13, h - 2, w, h};
      s_FiltriValues v = DefaultsOf(611, {d1});
      auto sub = RunRegistered(611, src.get(), &v, workers, &part, 0x5A);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const bool in = x >= part.Left && x < part.Right && y >= part.Top && y < part.Bottom;
          const uint8_t* q = &want[(size_t(y) * w + x) * 4];
          const Bgra expected = in ? Bgra{q[0], q[1], q[2], q[3]} : Bgra{0x5A, 0x5A, 0x5A, 0x5A};
          ASSERT_EQ(At(*sub, x, y), expected)
              << d1 << " on " << workers << " at " << x << "," << y;
        }
    }
  }
}

}  // namespace
