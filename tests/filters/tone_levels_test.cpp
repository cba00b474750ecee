/*
 * Runs the tone filters on tiny images and compares the results with fixed pixels or with a second
 * run. Where a filter is chosen by id, its default values are adjusted and handed to RunFilter
 * with a fill pixel for the destination, so a byte the filter leaves alone stays recognisable. The
 * tone tables are also read directly. Where filter objects are driven by hand, Setup comes first
 * because it prepares what Apply and ApplyFast then use.
 */
#include <gtest/gtest.h>

#include <memory>

#include "filters/tone_levels.h"
#include "filters/tone_tables.h"
#include "filter_test_support.h"
#include "run_filter.h"

namespace {

using tvx::test::At;
using tvx::test::Bgra;
using tvx::test::DefaultsOf;
using tvx::test::Image;
using tvx::test::RunFilter;
using tvx::test::Uniform;

// One filter on a 2x1 image: each case gives the values, the channel mask and both pixels before
// and after.
struct ToneCase {
  const char* what;
  FilterId id;
  // Offsets for AdjustRGB run red, green, blue, the reverse of the pixel order: {10, -20, 7} turns
  // B 5 into 12, G 15 into 0 and R 250 into 255.
  std::initializer_list<int> values;
  // Bit 1 selects red, 2 green and 4 blue; 15 includes all three.
  int mask;
  Bgra in0, in1, out0, out1;
};

TEST(ToneLevels, Pixels) {
  // The combined brightness and contrast case fixes the order: 110 is first raised to 130, above
  // the middle 128, and contrast then pushes it up to 134. Contrast first would push 110 down
  // instead. In the grey cases the weights add up to 256, so white stays 255 before the offset;
  // (50, 100, 200) gives 31850 >> 8 = 124, and 127 more gives 251.
  const ToneCase cases[] = {
      // AdjustRGB: offsets per channel limited to 0..255, the source alpha written.
      {"rgb +255 red", 25, {255, 0, 0}, 15, {1, 2, 3, 4}, {9, 8, 0, 7}, {1, 2, 255, 4}, {9, 8, 255, 7}},
      {"rgb -255 red", 25, {-255, 0, 0}, 15, {1, 2, 3, 4}, {9, 8, 255, 7}, {1, 2, 0, 4}, {9, 8, 0, 7}},
      {"rgb mixed", 25, {10, -20, 7}, 15, {5, 15, 250, 9}, {100, 100, 100, 0}, {12, 0, 255, 9}, {107, 80, 110, 0}},
      // Gamma: level 0 is the identity; 100 is the square root; mask 0 selects nothing.
      {"gamma 0", 27, {0}, 15, {0, 64, 255, 1}, {17, 128, 200, 2}, {0, 64, 255, 1}, {17, 128, 200, 2}},
      {"gamma 100", 27, {100}, 15, {0, 64, 255, 1}, {1, 4, 16, 2}, {0, 128, 255, 1}, {16, 32, 64, 2}},
      {"gamma mask 0", 27, {-300}, 0, {10, 240, 250, 1}, {1, 2, 3, 4}, {10, 240, 250, 1}, {1, 2, 3, 4}},
      {"gamma green", 27, {-100}, 2, {10, 240, 250, 1}, {254, 254, 254, 4}, {10, 1, 250, 1}, {254, 172, 254, 4}},
      {"gamma all bits", 27, {-100}, 7, {10, 240, 250, 1}, {254, 254, 255, 4}, {0, 1, 35, 1}, {172, 172, 255, 4}},
      // Brightness, then contrast.
      {"bright -100", 28, {-100, 0}, 15, {255, 128, 1, 9}, {0, 0, 0, 0}, {0, 0, 0, 9}, {0, 0, 0, 0}},
      {"contrast -100", 28, {0, -100}, 15, {255, 128, 1, 9}, {0, 0, 0, 0}, {128, 128, 128, 9}, {128, 128, 128, 0}},
      {"bright +20 red", 28, {20, 0}, 1, {100, 100, 100, 9}, {5, 5, 250, 3}, {100, 100, 120, 9}, {5, 5, 255, 3}},
      {"bright 20 contrast 50", 28, {20, 50}, 15, {100, 101, 0, 9}, {255, 200, 110, 3},
       {116, 118, 0, 9}, {255, 255, 134, 3}},
      // GrayScale: (77 R + 150 G + 29 B) >> 8 plus Value[0] - 128; the mask changes nothing.
      {"grey 128", 18, {128}, 1, {50, 100, 200, 9}, {255, 255, 255, 3}, {124, 124, 124, 9}, {255, 255, 255, 3}},
      {"grey 255", 18, {255}, 15, {50, 100, 200, 9}, {0, 0, 0, 3}, {251, 251, 251, 9}, {127, 127, 127, 3}},
      {"grey 0", 18, {0}, 15, {50, 100, 200, 9}, {255, 255, 255, 3}, {0, 0, 0, 9}, {127, 127, 127, 3}},
      // Negative.
      {"negative", 19, {}, 15, {0, 100, 255, 9}, {1, 2, 3, 0}, {255, 155, 0, 9}, {254, 253, 252, 0}},
  };
  for (const auto& c : cases) {
    auto src = Image(2, 1, {c.in0, c.in1});
    s_FiltriValues v = DefaultsOf(c.id, c.values);
    v.ChannelMask = c.mask;
    // No case expects alpha 63, so a filter that failed to write alpha would show up here.
    auto dst = RunFilter(c.id, *src, v, 1, {60, 61, 62, 63});
    EXPECT_EQ(At(*dst, 0, 0), c.out0) << c.what;
    EXPECT_EQ(At(*dst, 1, 0), c.out1) << c.what;
  }
}

TEST(ToneLevels, GammaTableAtTheLowestGamma) {
  // Levels below -100 must give the same table as -100.
  for (int level : {-100, -500}) {
    const ToneTable t = GammaTone(level);
    // The expected entries agree with 255 * (i / 255)^100 rounded to nearest: 239 gives 0.39 and
    // so 0, 240 gives 0.59 and so 1, 250 gives 35.2.
    for (int i = 0; i < 240; ++i) ASSERT_EQ(t[i], 0) << i;
    EXPECT_EQ(t[240], 1);
    EXPECT_EQ(t[250], 35);
    EXPECT_EQ(t[254], 172);
    EXPECT_EQ(t[255], 255);
  }
  EXPECT_EQ(GammaTone(0), IdentityTone());
  EXPECT_EQ(BrightnessTone(0), IdentityTone());
  EXPECT_EQ(ContrastTone(0), IdentityTone());
}

// The channel ranges come from the whole image, not the worker's part; alpha is not written.
TEST(ToneLevels, AutoContrastStretchesEachChannel) {
  // Blue already spans 0..255 and stays as it is. Green is constant, so its range is zero and 30
  // must survive without a division by it. Red spans 50..100: 75 becomes 25 * 255 / 50 = 127.5,
  // cut to 127, and 60 becomes 51.
  auto src = Image(4, 1, {{0, 30, 50, 1}, {255, 30, 75, 2}, {128, 30, 100, 3}, {7, 30, 60, 4}});
  for (int workers : {1, 8}) {
    auto dst = RunFilter(29, *src, DefaultsOf(29), workers, {0, 0, 0, 99});
    EXPECT_EQ(At(*dst, 0, 0), (Bgra{0, 30, 0, 99})) << workers;
    EXPECT_EQ(At(*dst, 1, 0), (Bgra{255, 30, 127, 99})) << workers;
    EXPECT_EQ(At(*dst, 2, 0), (Bgra{128, 30, 255, 99})) << workers;
    EXPECT_EQ(At(*dst, 3, 0), (Bgra{7, 30, 51, 99})) << workers;
  }
  CFilter_AutoContrast32 f;
  CSurfaceData* s = src.get();
  // Setup alone must find the ranges, before any Apply; no values are needed for that.
  f.Setup(&s, &s, nullptr);
  EXPECT_EQ((std::array<int, 6>{f.MinB, f.MinG, f.MinR, f.MaxB, f.MaxG, f.MaxR}),
            (std::array<int, 6>{0, 30, 50, 255, 30, 100}));
}

TEST(ToneLevels, NegativeTwiceIsTheImage) {
  std::unique_ptr<CSurfaceData> src(tvx::test::PatternSurface(9, 5, 4));
  auto once = RunFilter(19, *src, DefaultsOf(19));
  auto twice = RunFilter(19, *once, DefaultsOf(19));
  // The comparison includes alpha, so both passes must carry it over unchanged.
  EXPECT_EQ(tvx::test::Bytes(*twice), tvx::test::Bytes(*src));
}

// The four-pixel variants give Apply's colours with alpha 0, and a width that is not a multiple of
// four stays inside the region.
TEST(ToneLevels, ApplyFastMatchesApplyWithAlphaZero) {
  std::unique_ptr<CSurfaceData> src(tvx::test::PatternSurface(9, 3, 4));
  std::unique_ptr<CFilterTemplate32> filters[] = {std::make_unique<CFilter_GrayScale32>(),
                                                  std::make_unique<CFilter_Negative32>()};
  for (auto& f : filters) {
    auto slow = Uniform(9, 3, {1, 2, 3, 4});
    auto fast = Uniform(9, 3, {1, 2, 3, 4});
    s_FiltriValues v = f->option.Values;
    v.Value[0] = 200;
    // Columns 1 to 7 of all three rows, the right edge being exclusive: seven pixels, one group of
    // four and three left over.
    s_FilterRegion region{1, 0, 8, 3, 9, 3};
    for (bool useFast : {false, true}) {
      CSurfaceData* s = src.get();
      CSurfaceData* d = useFast ? fast.get() : slow.get();
      // The same filter object serves both passes, so Setup has to bind the new destination each
      // time.
      f->Setup(&s, &d, &v);
      CFilterProgress progress;
      if (useFast) f->ApplyFast(&progress, &region, 0);
      else f->Apply(&progress, &region, 0);
      EXPECT_EQ(progress.Get(), 100.0f);
      f->Cleanup();
    }
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 9; ++x) {
        Bgra want = At(*slow, x, y);
        // Columns 0 and 8 lie outside the region and must keep the fill pixel, alpha 4 included.
        if (x >= 1 && x < 8) want.A = 0;
        EXPECT_EQ(At(*fast, x, y), want) << x << "," << y;
      }
  }
}

}  // namespace
