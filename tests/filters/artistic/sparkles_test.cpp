#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "artistic_test_support.h"
#include "filters/artistic/sparkles.h"
#include "filters/colour_models.h"
#include "filters/filter_region.h"
#include "platform/os/random.h"
#include "paint_test_support.h"

namespace {

using namespace tvx::test;

// Size 2: n = 5, the cross 1.05, 1.4, 1.75, 1.4, 1.05 both ways, q = 2 so only the four diagonal
// neighbours of the centre get 1.75 - 0.35; everything else 1.
TEST(StarKernel, SizeTwo) {
  const std::vector<float> k = StarKernel(2, 1.75f);
  const float a = 1.05f, b = 1.05f + 0.35f, c = 1.05f + 0.35f + 0.35f, e = 1.75f - 0.35f;
  const std::vector<float> want = {1, 1, a, 1, 1, 1, e, b, e, 1, a, b, c, b, a, 1, e, b, e, 1, 1, 1, a, 1, 1};
  EXPECT_EQ(k, want);
  const std::vector<float> dust = StarKernel(3, 2.0f);
  EXPECT_FLOAT_EQ(dust[3 * 7 + 3], 2.0f);
  EXPECT_FLOAT_EQ(dust[3 * 7 + 0], 1.05f);
  EXPECT_FLOAT_EQ(dust[2 * 7 + 2], 2.0f - 0.95f / 2.0f);  // q = 7 / 4 + 1 = 2
  EXPECT_FLOAT_EQ(dust[1 * 7 + 1], 1.0f);
}

using Sparkles = SeededFilterTest;

// Grey stays grey and only brightens, black stays black, values stop at 255; fewer than 1000 pixels
// get no star (the copy). Star dust too.
TEST_F(Sparkles, ValuesOnlyRise) {
  for (FilterId id : {900, 904}) {
    for (uint8_t grey : {0, 100, 250}) {
      auto src = Flat(60, 50, {grey, grey, grey, 200});
      auto dst = RunPaint(id, *src, ValuesOf(id, {100, 2}));
      int raised = 0;
      for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 60; ++x) {
          const Px p = PixelAt(*dst, x, y);
          ASSERT_EQ(p[0], p[1]);
          ASSERT_EQ(p[1], p[2]);
          ASSERT_EQ(p[3], 200);
          ASSERT_GE(p[0], grey);
          if (grey == 0) {
            ASSERT_EQ(p[0], 0);
          }
          raised += p[0] > grey;
        }
      if (grey == 100) {
        EXPECT_GT(raised, 0) << id;
        EXPECT_EQ(PixelAt(*dst, 0, 0)[0], 100) << id;  // the border band is never drawn
      }
    }
    auto small = Busy(33, 30);
    EXPECT_EQ(Bytes(*RunPaint(id, *small, DefaultValues(id))), Bytes(*small)) << id;
  }
}

// Star dust's first speck falls on the 26th background pixel of the first star, in the square's scan
// order: one star on 40 x 40 (1600 pixels, density 1), size 5 (square 11, 92 background pixels).
TEST(StarDust, FirstSpeckOnTheTwentySixthBackgroundPixel) {
  auto src = Flat(40, 40, {100, 100, 100, 255});
  const std::vector<float> k = StarKernel(5, 2.0f);
  int found = 0;
  for (int seed = 1; seed < 200 && !found; ++seed) {
    SetFilterRunSeed(seed);
    auto dst = RunPaint(904, *src, ValuesOf(904, {1, 5}));
    // The centre is raised by 2.0 x f >= 2: 200 or more.
    for (int cy = 5; cy < 35 && !found; ++cy)
      for (int cx = 5; cx < 35 && !found; ++cx) {
        if (PixelAt(*dst, cx, cy)[2] < 200) continue;
        found = seed;
        int background = 0, first = 0;
        for (int p = 0; p < 11 && !first; ++p)
          for (int s = 0; s < 11 && !first; ++s) {
            if (k[p * 11 + s] > 1.0f) continue;
            ++background;
            if (PixelAt(*dst, cx - 5 + s, cy - 5 + p)[2] != 100) first = background;
          }
        EXPECT_EQ(first, 26) << "seed " << seed;
      }
  }
  SetFilterRunSeed(-1);
  EXPECT_NE(found, 0);
}

// The drops' sequence starts at 1 in every run. 40 x 25 (1000 pixels), density 1: two drops; the
// first lands at (1, 11), too near the edge for radius 8, the second at (13, 12). On flat
// (100, 150, 200) the average is sum / 257: (99, 149, 199); the centre gets blue (100 + 99 + 15) / 2,
// green (150 + 149 - 8) / 2 and red (200 + 199 - 8) / 2; distance 7 the tints 9 and 5; the square's
// corner (distance 11) keeps its colour, and the whole square 5..20 x 4..19 has alpha 0.
TEST(WaterDrops, SeedOneDrops) {
  auto src = Flat(40, 25, {100, 150, 200, 255});
  for (int workers : {1, 8}) {
    auto dst = RunPaint(901, *src, ValuesOf(901, {1, 8}), workers);
    EXPECT_EQ(PixelAt(*dst, 13, 12), (Px{107, 145, 195, 0}));
    EXPECT_EQ(PixelAt(*dst, 20, 12), (Px{104, 147, 197, 0}));
    EXPECT_EQ(PixelAt(*dst, 5, 4), (Px{100, 150, 200, 0}));
    for (int y = 0; y < 25; ++y)
      for (int x = 0; x < 40; ++x) {
        const bool square = x >= 5 && x <= 20 && y >= 4 && y <= 19;
        ASSERT_EQ(PixelAt(*dst, x, y)[3], square ? 0 : 255) << x << "," << y;
      }
    // A sub-rectangle through the drop gets the same pixels as the whole run.
    s_FilterRegion part{10, 10, 30, 20, 40, 25};
    auto sub = RunPaint(901, *src, ValuesOf(901, {1, 8}), workers, &part);
    for (int y = 10; y < 20; ++y)
      for (int x = 10; x < 30; ++x) ASSERT_EQ(PixelAt(*sub, x, y), PixelAt(*dst, x, y));
  }
  // A radius below 1 is 1.
  auto busy = Busy(50, 40);
  EXPECT_EQ(Bytes(*RunPaint(901, *busy, ValuesOf(901, {3, 0}))), Bytes(*RunPaint(901, *busy, ValuesOf(901, {3, 1}))));
}

// The drops from scratch: every pixel of a drop's square read through its coordinates, the distance
// and the tints worked out pixel by pixel, on a copy of the whole picture.
std::vector<uint8_t> DropsReference(const CSurfaceData& src, int density, int radius) {
  const int W = src.GetWidth(), H = src.GetHeight();
  std::vector<uint8_t> img(4 * static_cast<size_t>(W) * H);
  for (int y = 0; y < H; ++y) std::memcpy(&img[4 * size_t(y) * W], src.GetPixelPtr(0, y), 4 * size_t(W));
  const int64_t r = std::max(radius, 1);
  tvx::os::RandomStream random(1);
  const int64_t N = int64_t(W) * H / 1000 * (2 * int64_t(density));
  const int64_t rd = std::min<int64_t>(r, std::max(W, H));
  const uint64_t divisor = static_cast<uint64_t>(4 * rd * rd + 1);
  for (int64_t i = 0; i < N; ++i) {
    const int64_t x = int64_t(W) * (random.Next() % 1000) / 1000;
    const int64_t y = int64_t(H) * (random.Next() % 1000) / 1000;
    if (!(r < x && x < W - r && r < y && y < H - r)) continue;
    uint64_t sum[3] = {0, 0, 0};
    for (int64_t py = y - r; py < y + r; ++py)
      for (int64_t px = x - r; px < x + r; ++px)
        for (int c = 0; c < 3; ++c) sum[c] += img[4 * size_t(py * W + px) + c];
    for (int64_t py = y - r; py < y + r; ++py)
      for (int64_t px = x - r; px < x + r; ++px) {
        uint8_t* p = &img[4 * size_t(py * W + px)];
        const int64_t d = static_cast<int64_t>(std::sqrt(double((px - x) * (px - x) + (py - y) * (py - y))));
        if (d < r) {
          const int blue = static_cast<int>(15 - 15 * d / (2 * r)), tint = static_cast<int>(8 - 8 * d / (2 * r));
          p[0] = static_cast<uint8_t>(std::clamp((p[0] + int(sum[0] / divisor) + blue) / 2, 0, 255));
          p[1] = static_cast<uint8_t>(std::clamp((p[1] + int(sum[1] / divisor) - tint) / 2, 0, 255));
          p[2] = static_cast<uint8_t>(std::clamp((p[2] + int(sum[2] / divisor) - tint) / 2, 0, 255));
        }
        p[3] = 0;
      }
  }
  return img;
}

// The drops as the filter lays them (one shape worked out per run) give the bytes of the plain pass:
// densities and radii across their sliders, a radius too big for any drop, whole pictures and a
// sub-rectangle, 1 and 8 workers.
TEST(WaterDrops, SameBytesAsPixelByPixel) {
  auto src = Busy(173, 119);
  const std::pair<int, int> cases[] = {{1, 8}, {6, 4}, {3, 32}, {2, 1}, {4, 17}, {1, 60}, {1, 0}};
  for (auto [density, radius] : cases) {
    const std::vector<uint8_t> want = DropsReference(*src, density, radius);
    for (int workers : {1, 8}) {
      auto dst = RunPaint(901, *src, ValuesOf(901, {density, radius}), workers);
      for (int y = 0; y < 119; ++y)
        ASSERT_EQ(std::memcmp(dst->GetPixelPtr(0, y), &want[4 * size_t(y) * 173], 4 * 173), 0)
            << density << " " << radius << " row " << y << " on " << workers;
      s_FilterRegion part{20, 31, 150, 90, 173, 119};
      auto sub = RunPaint(901, *src, ValuesOf(901, {density, radius}), workers, &part);
      for (int y = part.Top; y < part.Bottom; ++y)
        ASSERT_EQ(std::memcmp(sub->GetPixelPtr(part.Left, y), &want[4 * (size_t(y) * 173 + part.Left)], 4 * 130), 0)
            << density << " " << radius << " sub row " << y;
    }
  }
}

// Sparkles (900) and star dust (904) from scratch, a pixel at a time through RgbToHsv and HsvToRgb,
// part by part as the runner splits the picture, each part with its own seeded stream. The filters
// convert a star's rows at a time and must give these very bytes.
std::unique_ptr<CSurfaceData> StarsReference(FilterId id, const CSurfaceData& src, const s_FiltriValues& v, int workers,
                                             uint32_t seed) {
  const int W = src.GetWidth(), H = src.GetHeight();
  auto dst = std::make_unique<CSurfaceData>(W, H, 4, CMemManager::ModeRam);
  for (int y = 0; y < H; ++y) std::memcpy(dst->GetRowPtr(y), src.GetRowPtr(y), 4 * size_t(W));
  const bool dust = id == 904;
  const float factors[8] = {1.0f, 1.01f, 1.02f, 1.0f, 1.05f, 1.01f, 1.0f, 1.025f};
  const float lo = 1.05f, hi = dust ? 2.0f : 1.75f;
  const int64_t D = std::max(v.Value[1], 1), n = 2 * D + 1, N = int64_t(W) * H / 1000 * v.Value[0];
  const std::vector<float> k = StarKernel(int(D), hi);
  auto raised = [](int value, float m) { return uint8_t(std::min(255, int(value * m))); };
  const s_FilterRegion whole{0, 0, W, H, W, H};
  const int parts = dust ? workers : 1;
  for (int part = 0; part < parts; ++part) {
    s_FilterRegion g = whole;
    SplitRegionGrid(parts, whole, part, g);
    tvx::os::RandomStream random(seed + 0x9E3779B9u * uint32_t(part));
    int counter = 0, threshold = 25;
    const bool drawn = dust ? 2 * n < std::min(g.Width(), g.Height()) : 2 * n < std::min(W, H);
    for (int64_t i = 0; drawn && i < N; ++i) {
      const int64_t x = int64_t(W) * (random.Next() % 1000) / 1000 - (D + 1);
      const int64_t y = int64_t(H) * (random.Next() % 1000) / 1000 - (D + 1);
      const bool fits = dust ? g.Left < x && x < g.Right - n && g.Top < y && y < g.Bottom - n
                             : n < x && x < W - n && n < y && y < H - n;
      if (!fits) continue;
      for (int64_t p = 0; p < n; ++p)
        for (int64_t s = 0; s < n; ++s) {
          uint8_t* px = dst->GetPixelPtr(int(x + s), int(y + p));
          s_Hsv8 hsv = RgbToHsv(s_Pixel32::From(px));
          const float kv = k[p * n + s];
          if (!dust || kv > 1.0f) {
            hsv.V = raised(hsv.V, factors[i % 8] * kv);
          } else if (++counter > threshold) {
            const int d = random.Next() % 10 + 1;
            hsv.V = raised(hsv.V, lo + (hi - lo) / float(d));
            counter = 0;
            threshold = random.Next() % 50 + 5;
          }
          HsvToRgb(hsv).To(px);
        }
    }
  }
  return dst;
}

// Busy colours (every hue, saturation and alpha), several densities and sizes, 1 and 8 workers.
TEST(Stars, SameBytesAsPixelByPixel) {
  struct Case {
    int w, h, density, size;
  };
  const Case cases[] = {{200, 150, 50, 5}, {157, 203, 100, 2}, {300, 90, 20, 11}, {64, 64, 100, 3}};
  for (FilterId id : {900, 904})
    for (const Case& c : cases)
      for (int workers : {1, 8}) {
        auto src = Busy(c.w, c.h, c.size);
        const s_FiltriValues v = ValuesOf(id, {c.density, c.size});
        SetFilterRunSeed(4242);
        auto dst = RunPaint(id, *src, v, workers);
        SetFilterRunSeed(-1);
        EXPECT_EQ(Bytes(*dst), Bytes(*StarsReference(id, *src, v, workers, 4242)))
            << id << " " << c.w << "x" << c.h << " density " << c.density << " size " << c.size << " on " << workers;
      }
}

}  // namespace
