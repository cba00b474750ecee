#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "filters/edge_operators.h"
#include "filters/filter_region.h"
#include "paint_test_support.h"
#include "platform/os/random.h"
#include "surface/surface_math.h"

namespace {

using namespace tvx::test;

constexpr uint8_t kFill = 0x5A;

// f = (R (R + B) + R (R + G) + G (R + G)) / 768 against a = 255 / detail: 255 above 4a, 200 above 3a,
// 150 above 2a, 50 above a, else 0; source alpha.
TEST(BlackAndWhite, BrightnessSteps) {
  const struct { Px in; int detail; uint8_t tone; } cases[] = {
      {{100, 100, 100, 7}, 20, 255},  // f 78 > 48
      {{40, 40, 40, 7}, 20, 0},       // f 12, not above 12
      {{50, 50, 50, 7}, 20, 50},      // f 19
      {{0, 0, 90, 7}, 20, 50},        // f 16200 / 768 = 21: red alone counts twice
      {{65, 65, 65, 7}, 20, 150},     // f 33
      {{70, 70, 70, 7}, 20, 200},     // f 38
      {{255, 255, 255, 7}, 1, 50},    // f 508 is the most; a = 255 gives 0 or 50 only
      {{0, 200, 200, 7}, 1, 50},
      {{0, 0, 0, 7}, 1, 0},
      {{255, 255, 255, 7}, 0, 50},    // hand-made details below 1 read as 1
      {{255, 255, 255, 7}, -5, 50},
  };
  for (const auto& c : cases) {
    auto src = MakeSurface(1, 1, {c.in});
    EXPECT_EQ(PixelAt(*RunPaint(101, *src, ValuesOf(101, {c.detail})), 0, 0), (Px{c.tone, c.tone, c.tone, 7}))
        << int(c.in[2]) << "," << int(c.in[1]) << "," << int(c.in[0]) << " detail " << c.detail;
  }
}

// A vertical red step of 100: the Frei-Chen magnitude beside it is 341, above every threshold, so the
// two columns at the step get 75; flat parts 255; the first row and column and the last two of each
// are not written.
TEST(Pencil, EdgesAndFlatAreas) {
  std::vector<Px> pixels;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) pixels.push_back({20, 20, uint8_t(x < 5 ? 50 : 150), 99});
  auto src = MakeSurface(10, 8, pixels);
  for (int workers : {1, 8}) {
    auto dst = RunPaint(119, *src, DefaultValues(119), workers);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 10; ++x) {
        const bool written = x >= 1 && x <= 7 && y >= 1 && y <= 5;
        const uint8_t t = x == 4 || x == 5 ? 75 : 255;
        const Px expected = written ? Px{t, t, t, 99} : Px{kFill, kFill, kFill, kFill};
        EXPECT_EQ(PixelAt(*dst, x, y), expected) << x << "," << y;
      }
  }
}

// Soft pencil on flat white: grain 255 + 15 - 0..29, clamped, so 241..255, grey, alpha 0, everywhere.
TEST(SoftPencil, GrainOnWhite) {
  auto src = Flat(23, 17, {255, 255, 255, 255});
  SetFilterRunSeed(2);
  auto dst = RunPaint(138, *src, DefaultValues(138), 8);
  SetFilterRunSeed(-1);
  std::set<int> levels;
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 23; ++x) {
      const Px p = PixelAt(*dst, x, y);
      EXPECT_TRUE(p[0] == p[1] && p[1] == p[2] && p[3] == 0 && p[0] >= 241) << x << "," << y;
      levels.insert(p[0]);
    }
  EXPECT_GT(levels.size(), 5u);
}

// The soft pencil against its per-pixel formulas: per part, the grain of each pixel's grey with the
// part's own random stream drawn in scan order, then the Frei-Chen edges measured through s_Red3x3
// darkening the grain; 1 and 8 workers, the whole busy image and a region, three ladders.
TEST(SoftPencil, SameBytesAsPixelByPixel) {
  static constexpr uint8_t kGrain[6] = {255, 180, 150, 120, 100, 50};
  static constexpr uint8_t kDarken[3] = {10, 30, 60};
  auto src = Busy(53, 41, 5);
  constexpr uint32_t kSeed = 7;
  for (int detail : {8, 20, 50})
    for (s_FilterRegion whole : {s_FilterRegion{0, 0, 53, 41, 53, 41}, s_FilterRegion{3, 2, 51, 40, 53, 41}})
      for (int workers : {1, 8}) {
        const s_ThresholdLadder ladder(10, detail);
        SetFilterRunSeed(kSeed);
        s_FilterRegion region = whole;
        auto dst = RunPaint(138, *src, ValuesOf(138, {detail}), workers, &region);
        SetFilterRunSeed(-1);
        auto expected = MakeSurface(53, 41, std::vector<Px>(53 * 41, Px{kFill, kFill, kFill, kFill}));
        for (int part = 0; part < workers; ++part) {
          s_FilterRegion r = whole;
          SplitRegionGrid(workers, whole, part, r);
          tvx::os::RandomStream random(kSeed + 0x9E3779B9u * uint32_t(part));
          for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) {
              const uint8_t* s = src->GetPixelPtr(x, y);
              const int v = kGrain[ladder.ToneOf(GreyOf(s[2], s[1], s[0]))] + 15 - random.Next() % 30;
              uint8_t* d = expected->GetPixelPtr(x, y);
              d[0] = d[1] = d[2] = static_cast<uint8_t>(std::clamp(v, 0, 255));
              d[3] = 0;
            }
          for (int y = std::max(r.Top, 1); y < std::min(r.Bottom, 39); ++y)  // not the last two rows and columns
            for (int x = std::max(r.Left, 1); x < std::min(r.Right, 51); ++x) {
              const int tone = ladder.ToneOf(EdgeFreiChen(s_Red3x3::Read(*src, x, y)));
              if (tone > 2) continue;
              uint8_t* d = expected->GetPixelPtr(x, y);
              for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((d[c] >> 1) + (kDarken[tone] >> 1));
              d[3] >>= 1;
            }
        }
        EXPECT_EQ(Bytes(*dst), Bytes(*expected)) << detail << " on " << workers << " workers, left " << whole.Left;
      }
}

// Hatching pencil: flat pictures stay white paper; on a busy one the strokes are grey, halve the
// paper's alpha per stroke, never touch column 0, and the first and last rows stay white.
TEST(HatchingPencil, StrokesOnPaper) {
  auto flat = Flat(31, 13, {90, 40, 200, 30});
  EXPECT_EQ(Bytes(*RunPaint(103, *flat, DefaultValues(103), 8)), std::vector<uint8_t>(31 * 13 * 4, 255));
  auto src = Busy(47, 23);
  SetFilterRunSeed(4);
  for (int workers : {1, 8}) {
    auto dst = RunPaint(103, *src, ValuesOf(103, {5, 10}), workers);
    const std::set<uint8_t> alphas{255, 127, 63, 31, 15, 7, 3, 1, 0};
    int stroked = 0;
    for (int y = 0; y < 23; ++y)
      for (int x = 0; x < 47; ++x) {
        const Px p = PixelAt(*dst, x, y);
        EXPECT_TRUE(p[0] == p[1] && p[1] == p[2] && alphas.count(p[3])) << x << "," << y;
        if (x == 0 || y == 0 || y == 22) {
          EXPECT_EQ(p, (Px{255, 255, 255, 255})) << x << "," << y;
        }
        stroked += p[3] != 255;
      }
    EXPECT_GT(stroked, 50) << workers;
  }
  SetFilterRunSeed(-1);
}

}  // namespace
