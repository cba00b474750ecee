#include <gtest/gtest.h>

#include <algorithm>

#include "filters/filter_template.h"
#include "filter_test_support.h"
#include "registry_run.h"

namespace {

using tvx::test::Bytes;
using tvx::test::MakeSurface;
using tvx::test::PixelAt;
using tvx::test::Px;
using tvx::test::RunRegistered;

constexpr FilterId kPopArt = 32, kPopArt2 = 40;

// 3 x 2: (x, y) faces (2 - x, 1 - y), so A-F, B-E and C-D are mirror pairs; every row is an edge row.
TEST(PopArt, MultipliesTheDifferenceToTheMirroredPixel) {
  //                       B    G    R    A
  const std::vector<Px> image = {{0, 50, 200, 9},   {10, 0, 110, 9},  {30, 255, 0, 9},
                                 {20, 254, 1, 9},    {40, 0, 100, 9},  {255, 50, 100, 9}};
  const struct { int level; std::vector<Px> expect; } cases[] = {
      {1, {{0, 50, 255, 0}, {0, 0, 120, 0}, {40, 255, 0, 0},
           {10, 253, 2, 0}, {70, 0, 90, 0}, {255, 50, 0, 0}}},
      {5, {{0, 50, 255, 0}, {0, 0, 160, 0}, {80, 255, 0, 0},
           {0, 249, 6, 0}, {190, 0, 50, 0}, {255, 50, 0, 0}}},
  };
  auto src = MakeSurface(3, 2, image);
  for (const auto& c : cases) {
    s_FiltriValues v = tvx::test::DefaultValues(kPopArt);
    v.Value[0] = c.level;
    auto dst = RunRegistered(kPopArt, src.get(), &v);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(PixelAt(*dst, i % 3, i / 3), c.expect[i]) << c.level << " pixel " << i;
  }
}

TEST(PopArt, SymmetricImageComesBackWithAlphaZero) {
  std::vector<Px> image(9);
  for (int i = 0; i < 9; ++i) {
    const int m = std::min(i, 8 - i);  // pixel i and pixel 8 - i are mirror partners
    image[i] = {uint8_t(30 * m), uint8_t(200 - m), uint8_t(77 + m), 128};
  }
  auto src = MakeSurface(3, 3, image);
  s_FiltriValues v = tvx::test::DefaultValues(kPopArt);
  auto dst = RunRegistered(kPopArt, src.get(), &v);
  for (int i = 0; i < 9; ++i) {
    Px want = image[i];
    want[3] = 0;
    EXPECT_EQ(PixelAt(*dst, i % 3, i / 3), want) << i;
  }
}

// Exactly the region is written, its first and last rows too; the workers agree.
TEST(PopArt, WritesExactlyItsRegionOnAnyWorkerCount) {
  std::unique_ptr<CSurfaceData> src(tvx::test::PatternSurface(9, 7, 4));
  s_FiltriValues v = tvx::test::DefaultValues(kPopArt);
  v.Value[0] = 2;
  s_FilterRegion region{2, 1, 7, 6, 9, 7};
  auto one = RunRegistered(kPopArt, src.get(), &v, 1, &region);
  auto eight = RunRegistered(kPopArt, src.get(), &v, 8, &region);
  EXPECT_EQ(Bytes(*one), Bytes(*eight));
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) {
      const Px got = PixelAt(*one, x, y);
      if (x < 2 || x >= 7 || y < 1 || y >= 6) {
        EXPECT_EQ(got, (Px{0x5A, 0x5A, 0x5A, 0x5A})) << x << "," << y;
        continue;
      }
      const Px p = PixelAt(*src, x, y), q = PixelAt(*src, 8 - x, 6 - y);
      for (int c = 0; c < 3; ++c) EXPECT_EQ(got[c], std::clamp((p[c] - q[c]) * 2 + p[c], 0, 255));
      EXPECT_EQ(got[3], 0);
    }
}

// B, G, R of the palette and the posterised channel values at the defaults (3.9 steps).
constexpr uint8_t kPalette[16][3] = {
    {255, 0, 0},   {255, 255, 0}, {255, 0, 255}, {0, 255, 0},    {0, 255, 255}, {255, 15, 15},
    {15, 15, 15},  {0, 0, 255},   {0, 255, 0},   {255, 0, 255},  {255, 255, 0}, {0, 255, 255},
    {0, 255, 255}, {255, 15, 15}, {15, 240, 255}, {0, 255, 0}};
uint8_t PosteriseDefault(uint8_t c) {
  switch (c) {
    case 0: return 0;      // n 0
    case 40: return 65;    // n 1: 255 / 3.9
    case 100: return 130;  // n 2
    case 200: return 196;  // n 3
    case 255: return 255;  // n 4: 261 clamped
  }
  ADD_FAILURE() << "no expectation for " << int(c);
  return 0;
}

// The output of a run with the palette started at `start`: tile (x m / W, y m / H) sampled at
// (x m mod (W - 1), y m mod (H - 1)), or column / row 0 on a side of one pixel.
std::vector<uint8_t> Expected(const CSurfaceData& src, int m, int start) {
  const int w = src.GetWidth(), h = src.GetHeight();
  std::vector<uint8_t> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Px s = PixelAt(src, w > 1 ? x * m % (w - 1) : 0, h > 1 ? y * m % (h - 1) : 0);
      const uint8_t* pal = kPalette[(x * m / w + (y * m / h + start) % 16) % 16];
      for (int c = 0; c < 3; ++c) out.push_back(uint8_t((PosteriseDefault(s[c]) + pal[c]) / 2));
      out.push_back(0);
    }
  return out;
}

// The palette start is random: the result must match one of the 16 starts exactly.
int MatchingStart(const CSurfaceData& src, const CSurfaceData& dst, int m) {
  for (int start = 0; start < 16; ++start)
    if (Expected(src, m, start) == Bytes(dst)) return start;
  return -1;
}

TEST(PopArt2, TilesPosteriseAndMixWithThePalette) {
  const uint8_t values[] = {0, 40, 100, 200, 255};
  const struct { int w, h; } sizes[] = {{14, 7}, {23, 9}, {1, 6}, {6, 1}, {1, 1}};
  for (auto size : sizes) {
    std::vector<Px> image;
    for (int i = 0; i < size.w * size.h; ++i)
      image.push_back({values[i % 5], values[(i / 2) % 5], values[(i * 3 + 1) % 5], 200});
    auto src = MakeSurface(size.w, size.h, image);
    s_FiltriValues v = tvx::test::DefaultValues(kPopArt2);
    for (int seed : {1, 2, 3}) {
      SetFilterRunSeed(seed);
      auto one = RunRegistered(kPopArt2, src.get(), &v, 1);
      auto eight = RunRegistered(kPopArt2, src.get(), &v, 8);
      EXPECT_GE(MatchingStart(*src, *one, 7), 0) << size.w << "x" << size.h << " seed " << seed;
      // One palette start per run, whatever the worker count.
      EXPECT_EQ(Bytes(*one), Bytes(*eight)) << size.w << "x" << size.h;
    }
  }
  SetFilterRunSeed(-1);
}

TEST(PopArt2, BlackInARedTileGivesHalfRed) {
  auto src = MakeSurface(16, 16, std::vector<Px>(256, Px{0, 0, 0, 255}));
  s_FiltriValues v = tvx::test::DefaultValues(kPopArt2);
  int checked = 0;
  for (int seed = 1; seed < 40 && checked == 0; ++seed) {
    SetFilterRunSeed(seed);
    auto dst = RunRegistered(kPopArt2, src.get(), &v);
    const int start = MatchingStart(*src, *dst, 7);
    ASSERT_GE(start, 0);
    // Tile (x * 7 / 16, y * 7 / 16) shows palette colour tile x + tile y + start: find colour 7.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        if ((x * 7 / 16 + y * 7 / 16 + start) % 16 != 7) continue;
        EXPECT_EQ(PixelAt(*dst, x, y), (Px{0, 0, 127, 0})) << x << "," << y;
        ++checked;
      }
  }
  SetFilterRunSeed(-1);
  EXPECT_GT(checked, 0);
}

}  // namespace
