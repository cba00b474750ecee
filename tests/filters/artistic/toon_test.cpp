// Toon shading: exact pixels on small images.
#include "filters/artistic/toon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "artistic_test_support.h"
#include "filters/filter_test_support.h"
#include "platform/os/random.h"

namespace {

using tvx::test::At;
using tvx::test::Bgra;
using tvx::test::RowR;
using tvx::test::RunRegistered;
using tvx::test::RunWith;
using tvx::test::Uniform;

// A one-row image of greys.
std::unique_ptr<CSurfaceData> Greys(std::initializer_list<int> greys) {
  auto s = Uniform(static_cast<int>(greys.size()), 1, {0, 0, 0, 7});
  int x = 0;
  for (int g : greys) std::fill_n(s->GetPixelPtr(x++, 0), 3, static_cast<uint8_t>(g));
  return s;
}

TEST(Toon, StepOneIsADistanceWeightedMeanOverTheWindowBeforeTheCentre) {
  // Q = 1: every colour weight is 100. Radius 1: the window is the centre, its left neighbour, the
  // pixel above and the one above-left. L = 1: a neighbour at distance 1 weighs exp(-1/2).
  // Pixel 1: (0 x 60.65 + 100 x 100) / (60.65 + 100) = 62.2 -> 62. Pixel 2 sees only 100s, but every
  // addition to the sum is truncated: (6065 + 10000) / 160.65 = 99.99 -> 99.
  auto src = Greys({0, 100, 100});
  auto dst = RunWith(144, *src, {1, 1, 1, 1});
  EXPECT_EQ(RowR(*dst, 0), (std::vector<int>{0, 62, 99}));
  EXPECT_EQ(At(*dst, 1, 0), (Bgra{62, 62, 62, 255}));
}

TEST(Toon, LaterPassesWorkInPlace) {
  // Pass 2 reads pixel 1 as pass 2 already left it (38), not as pass 1 did (62): pixel 2 becomes
  // (trunc(38 x 100 x e^-1/2) + 99 x 100) / 160.65 = 75.96 -> 75, where a copy would give 85.
  auto src = Greys({0, 100, 100});
  auto dst = RunWith(144, *src, {1, 2, 1, 1});
  EXPECT_EQ(RowR(*dst, 0), (std::vector<int>{0, 38, 75}));
}

TEST(Toon, ChannelsAreRoundedDownToTheColourStep) {
  // A flat photo keeps its colour rounded down to a multiple of Q, alpha 255, on any worker count. The
  // truncated sums fall just short of a multiple, so each further pass takes one step Q off.
  auto src = Uniform(9, 7, {130, 49, 255, 0});
  for (int workers : {1, 4}) {
    auto once = RunWith(144, *src, {5, 1, 25, 100}, workers);
    auto twice = RunWith(144, *src, {5, 2, 25, 100}, workers);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 9; ++x) {
        ASSERT_EQ(At(*once, x, y), (Bgra{125, 25, 250, 255})) << x << "," << y;
        ASSERT_EQ(At(*twice, x, y), (Bgra{100, 0, 225, 255})) << x << "," << y;
      }
  }
  // A one-pixel region: the window is the pixel alone.
  auto pattern = Greys({10, 200, 90});
  s_FiltriValues v = tvx::test::DefaultValues(144);
  s_FilterRegion one{1, 0, 2, 1, 1, 1};
  auto dst = RunRegistered(144, pattern.get(), &v, 1, &one);
  EXPECT_EQ(At(*dst, 1, 0), (Bgra{200, 200, 200, 255}));
  EXPECT_EQ(At(*dst, 0, 0), (Bgra{0x5A, 0x5A, 0x5A, 0x5A}));
}

TEST(Toon, WindowsStopAtTheRegionEdge) {
  // The second of two regions starts at column 2: its first pixel averages nothing to its left.
  auto src = Greys({0, 0, 100, 100});
  s_FiltriValues v = tvx::test::DefaultValues(144);
  v.Value[0] = 1, v.Value[1] = 1, v.Value[2] = 1, v.Value[3] = 1;
  auto two = RunRegistered(144, src.get(), &v, 2);
  EXPECT_EQ(RowR(*two, 0), (std::vector<int>{0, 0, 100, 99}));
  auto one = RunRegistered(144, src.get(), &v, 1);
  EXPECT_EQ(RowR(*one, 0), (std::vector<int>{0, 0, 62, 99}));
}

TEST(Toon, OutOfRangeValuesAreHeldToWhatTheTablesCover) {
  auto src = Greys({0, 100, 100, 30, 220, 7, 180});
  auto runWith = [&](std::initializer_list<int> slots) { return RowR(*RunWith(144, *src, slots), 0); };
  // Radius 0 would leave an empty window: taken as 1. Above 100 it would read past the offset table.
  EXPECT_EQ(runWith({0, 1, 1, 1}), runWith({1, 1, 1, 1}));
  EXPECT_EQ(runWith({-5, 1, 1, 1}), runWith({1, 1, 1, 1}));
  EXPECT_EQ(runWith({1000, 1, 1, 1}), runWith({100, 1, 1, 1}));
  // Passes, colour step and scale below 1 count as 1.
  EXPECT_EQ(runWith({3, 0, 0, 0}), runWith({3, 1, 1, 1}));
  EXPECT_EQ(runWith({3, -2, -9, -1}), runWith({3, 1, 1, 1}));
}

TEST(Toon, TablesAreBuiltOncePerRunBeforeTheWorkers) {
  CFilter_Toon32 toon;
  auto src = Greys({1, 2});
  auto dst = Uniform(2, 1, {0, 0, 0, 0});
  CSurfaceData* s = src.get();
  CSurfaceData* d = dst.get();
  s_FiltriValues v = toon.option.Values;
  v.Value[2] = 10;
  v.Value[3] = 4;
  toon.Setup(&s, &d, &v);
  // Colour weights start again every Q levels; distance weights fall as exp(-d / 2L).
  EXPECT_EQ(toon.RangeWeight(0, 0), 100.0f);
  EXPECT_EQ(toon.RangeWeight(3, 13), 100.0f);
  EXPECT_EQ(toon.RangeWeight(40, 47), toon.RangeWeight(0, 7));
  EXPECT_LT(toon.RangeWeight(0, 9), toon.RangeWeight(0, 1));
  EXPECT_EQ(toon.OffsetWeight(0, 0), 1.0f);
  EXPECT_EQ(toon.OffsetWeight(3, -4), static_cast<float>(std::exp(-5.0 / 8.0)));
  EXPECT_EQ(toon.OffsetWeight(-100, 100), static_cast<float>(std::exp(-141.0 / 8.0)));
}

// The smoothing as plainly written, over `g` of `dst` (holding a copy of the source), with the tables
// of a filter that ran Setup with the same values.
void PlainToon(const CFilter_Toon32& t, const CSurfaceData& src, CSurfaceData& dst, const s_FilterRegion& g, int r,
               int passes, int q) {
  for (int pass = 0; pass < passes; ++pass) {
    const CSurfaceData& in = pass == 0 ? src : dst;
    for (int y = g.Top; y < g.Bottom; ++y)
      for (int x = g.Left; x < g.Right; ++x) {
        const uint8_t* c = in.GetPixelPtr(x, y);
        int sum[3] = {0, 0, 0};
        double weight[3] = {0, 0, 0};
        for (int wy = std::max(y - r, g.Top); wy < std::min(y + r, g.Bottom); ++wy)
          for (int wx = std::max(x - r, g.Left); wx < std::min(x + r, g.Right); ++wx) {
            const uint8_t* v = in.GetPixelPtr(wx, wy);
            const double w = t.OffsetWeight(wx - x, wy - y);
            for (int k = 0; k < 3; ++k) {
              const double wk = t.RangeWeight(c[k], v[k]) * w;
              sum[k] = static_cast<int>(sum[k] + v[k] * wk);
              weight[k] += wk;
            }
          }
        uint8_t* d = dst.GetPixelPtr(x, y);
        for (int k = 0; k < 3; ++k)
          d[k] = static_cast<uint8_t>(q * std::clamp(static_cast<int>(sum[k] / weight[k] / q), 0, 255));
        d[3] = 255;
      }
  }
}

TEST(Toon, ByteIdenticalToThePlainSmoothing) {
  tvx::os::RandomStream random(3);
  for (int round = 0; round < 24; ++round) {
    std::unique_ptr<CSurfaceData> src(tvx::test::PatternSurface(29, 23, 4));
    for (int y = 0; y < 23; ++y)  // coarse blocks and fine grain, so the colour weights matter
      for (int x = 0; x < 29; ++x)
        for (int k = 0; k < 3; ++k)
          src->GetPixelPtr(x, y)[k] = static_cast<uint8_t>(((x / 7 + y / 5 + k) % 3) * 90 + random.Next() % 12);
    s_FiltriValues v = tvx::test::DefaultValues(144);
    v.Value[0] = 1 + random.Next() % 9;
    v.Value[1] = 1 + random.Next() % 3;
    v.Value[2] = 1 + random.Next() % 100;
    v.Value[3] = 1 + random.Next() % 100;
    s_FilterRegion rect{random.Next() % 6, random.Next() % 6, 29 - random.Next() % 6, 23 - random.Next() % 6, 0, 0};
    rect.WholeWidth = rect.Width(), rect.WholeHeight = rect.Height();
    auto fast = RunRegistered(144, src.get(), &v, 1, &rect);

    CFilter_Toon32 toon;
    auto plain = std::make_unique<CSurfaceData>(29, 23, 4, CMemManager::ModeRam);
    for (int y = 0; y < 23; ++y) std::memset(plain->GetRowPtr(y), 0x5A, 29 * 4);
    CSurfaceData* s = src.get();
    CSurfaceData* d = plain.get();
    toon.Setup(&s, &d, &v);
    PlainToon(toon, *src, *plain, rect, v.Value[0], v.Value[1], v.Value[2]);
    ASSERT_EQ(tvx::test::Bytes(*fast), tvx::test::Bytes(*plain)) << round;
  }
}

// Every vector pixel loop against the channel-by-channel one: small and large windows, one-pixel rows
// and columns, sub-regions, colour steps with few and many distinct weights, and parts of one and
// eight workers.
TEST(Toon, VectorPixelsMatchThePlainLoop) {
  struct Case {
    int width, height, radius, passes, step, scale;
    bool subRegion;
  };
  const Case cases[] = {{1, 1, 5, 2, 25, 100, false},  {1, 17, 1, 3, 1, 1, false},    {17, 1, 10, 2, 7, 50, false},
                        {40, 31, 1, 1, 100, 1, true},  {40, 31, 10, 4, 3, 100, true}, {33, 45, 5, 2, 25, 100, false},
                        {64, 9, 20, 2, 13, 9, true},   {9, 64, 2, 10, 64, 77, false},
                        // wide enough for whole windows in eight rows at once
                        {130, 70, 5, 2, 25, 100, false}, {150, 90, 3, 3, 40, 60, true}, {200, 60, 20, 1, 32, 100, false}};
  tvx::os::RandomStream random(11);
  for (const Case& c : cases) {
    auto src = Uniform(c.width, c.height, {0, 0, 0, 200});
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        for (int k = 0; k < 4; ++k)
          src->GetPixelPtr(x, y)[k] = static_cast<uint8_t>(((x / 4 + y / 3 + k) % 3) * 100 + random.Next() % 40);
    s_FiltriValues v = tvx::test::DefaultValues(144);
    v.Value[0] = c.radius, v.Value[1] = c.passes, v.Value[2] = c.step, v.Value[3] = c.scale;
    s_FilterRegion rect{0, 0, c.width, c.height, 0, 0};
    if (c.subRegion) rect = {3, 2, c.width - 5, c.height - 1, 0, 0};
    rect.WholeWidth = rect.Width(), rect.WholeHeight = rect.Height();
    const int best = CFilter_Toon32::VectorLevel();
    for (int workers : {1, 8}) {
      CFilter_Toon32::VectorLevel() = CFilter_Toon32::kPlain;
      auto plain = RunRegistered(144, src.get(), &v, workers, &rect);
      for (int level = CFilter_Toon32::kPixelAvx2; level <= best; ++level) {
        CFilter_Toon32::VectorLevel() = level;
        auto fast = RunRegistered(144, src.get(), &v, workers, &rect);
        ASSERT_EQ(tvx::test::Bytes(*fast), tvx::test::Bytes(*plain))
            << c.width << "x" << c.height << " radius " << c.radius << ", " << workers << " workers, loop " << level;
      }
    }
    CFilter_Toon32::VectorLevel() = best;
  }
}

}  // namespace
