// What every stroke sketch, the toon and the grey watercolour share, run through the registry:
// regions, workers, repeatable seeds, tiny images and hand-made parameter values.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "artistic_test_support.h"
#include "filters/filter_test_support.h"

namespace {

using tvx::test::At;
using tvx::test::Bgra;
using tvx::test::Bytes;
using tvx::test::DefaultValues;
using tvx::test::PatternSurface;
using tvx::test::RunRegistered;
using tvx::test::Uniform;

constexpr FilterId kSketches[] = {133, 131, 170, 127, 129, 130, 132, 134, 135};
constexpr FilterId kAll[] = {133, 131, 170, 127, 129, 130, 132, 134, 135, 144, 140};

using SketchFilters = tvx::test::SeededFilterTest;

TEST_F(SketchFilters, RegisteredUnderTheirIdsWithTheirDescriptions) {
  CFiltri registry;
  for (FilterId id : kAll) {
    const CFilterTemplate32* f = registry.GetFilter32(id);
    ASSERT_EQ(f->option.FilterId, id);
    EXPECT_STREQ(f->Version, "03.00.00");
    EXPECT_EQ(f->PartitionMode, kPartitionGrid);
    EXPECT_EQ(f->Multithread, 1);
  }
  // One row per filter of a few descriptors: slot, min, max, default, scaled.
  struct Row {
    FilterId id;
    int slot, min, max, def, scaled;
  } rows[] = {{133, 2, 0, 15, 2, 0},  {131, 1, 1, 16, 4, 1},  {170, 0, 5, 128, 10, 1}, {127, 1, 1, 30, 10, 1},
              {129, 3, 1, 50, 15, 1}, {130, 1, 1, 32, 6, 1},  {132, 1, 1, 64, 32, 1},  {132, 3, 1, 50, 25, 0},
              {134, 2, 1, 85, 50, 0}, {135, 1, 1, 20, 12, 1}, {144, 0, 1, 20, 5, 1},   {144, 3, 1, 100, 100, 0},
              {140, 0, 8, 50, 35, 0}, {140, 2, 5, 20, 5, 1}};
  for (const Row& r : rows) {
    const s_FiltriOption& o = registry.GetFilter32(r.id)->option;
    const s_FiltroSlider* found = nullptr;
    for (const cFilterControl* c = o.Head; c; c = c->Next)
      if (auto* s = dynamic_cast<const s_FiltroSlider*>(c); s && s->Slot == r.slot) found = s;
    ASSERT_NE(found, nullptr) << r.id << " slot " << r.slot;
    EXPECT_EQ(found->Min, r.min) << r.id;
    EXPECT_EQ(found->Max, r.max) << r.id;
    EXPECT_EQ(o.Values.Value[r.slot], r.def) << r.id;
    EXPECT_EQ(o.Values.ScaleFlag[r.slot], r.scaled) << r.id;
  }
}

TEST_F(SketchFilters, SubRectangleLeavesEveryPixelOutsideItUntouched) {
  std::unique_ptr<CSurfaceData> src(PatternSurface(23, 17, 4));
  for (FilterId id : kAll)
    for (int workers : {1, 4}) {
      s_FiltriValues v = DefaultValues(id);
      s_FilterRegion rect{5, 4, 16, 12, 11, 8};
      auto dst = RunRegistered(id, src.get(), &v, workers, &rect);
      for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 23; ++x) {
          if (x >= 5 && x < 16 && y >= 4 && y < 12) continue;
          ASSERT_EQ(At(*dst, x, y), (Bgra{0x5A, 0x5A, 0x5A, 0x5A})) << id << " at " << x << "," << y;
        }
    }
}

TEST_F(SketchFilters, ASeedAndAWorkerCountRepeatByteForByte) {
  std::unique_ptr<CSurfaceData> src(PatternSurface(41, 29, 4));
  for (FilterId id : kAll)
    for (int workers : {1, 3, 8}) {
      s_FiltriValues v = DefaultValues(id);
      const auto first = Bytes(*RunRegistered(id, src.get(), &v, workers));
      EXPECT_EQ(first, Bytes(*RunRegistered(id, src.get(), &v, workers))) << id << " on " << workers;
    }
}

// A worker's result depends on its own region only: with two workers, the left column of the grid is
// what one worker draws over that column alone (neighbours neither cross into it nor feed it).
TEST_F(SketchFilters, AWorkersRegionIsWhatItDrawsAlone) {
  std::unique_ptr<CSurfaceData> src(PatternSurface(30, 21, 4));
  for (FilterId id : {133, 131, 170, 127, 129, 130, 132, 134, 135, 144}) {
    s_FiltriValues v = DefaultValues(id);
    auto both = RunRegistered(id, src.get(), &v, 2);
    s_FilterRegion left{0, 0, 15, 21, 15, 21};
    auto alone = RunRegistered(id, src.get(), &v, 1, &left);
    for (int y = 0; y < 21; ++y)
      for (int x = 0; x < 15; ++x) ASSERT_EQ(At(*both, x, y), At(*alone, x, y)) << id << " at " << x << "," << y;
  }
}

TEST_F(SketchFilters, AWhitePhotoGivesWhitePaper) {
  auto src = Uniform(37, 26, {255, 255, 255, 255});
  for (FilterId id : kSketches)
    for (int workers : {1, 6}) {
      s_FiltriValues v = DefaultValues(id);
      auto dst = RunRegistered(id, src.get(), &v, workers);
      // The chalk draws its white strokes with float weights whose sum falls just short of 1.
      const uint8_t least = id == 131 ? 254 : 255;
      for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 37; ++x) {
          const Bgra p = At(*dst, x, y);
          ASSERT_TRUE(p.B >= least && p.G == p.B && p.R == p.B && p.A == 255) << id << " at " << x << "," << y;
        }
    }
}

// Tiny and narrow images, on one worker and on eight (most parts empty), with hand-made values that
// the sliders never give: nothing breaks, and the stroke sketches still cover their region with paper
// or marks (alpha 255 on a white photo).
TEST_F(SketchFilters, TinyImagesAndHandMadeValues) {
  struct Values {
    FilterId id;
    std::initializer_list<int> slots;
  } cases[] = {
      {131, {0, 4}},        {131, {1000, 4}},        {131, {-7, 4}},         {170, {0}},
      {170, {-5}},          {170, {1000000}},        {134, {0, 12, 50}},     {135, {-2, 12, 50}},
      {129, {0, 6, 4, 15}}, {130, {-1, 0, 0, 0}},    {132, {0, 0, 16, 25}},  {132, {3, 32, 16, 0}},
      {127, {0, 0, 0}},     {133, {0, 0, 0}},        {144, {0, 2, 25, 100}}, {144, {1000, 2, 25, 100}},
      {144, {5, 0, 0, 0}},  {144, {-3, -3, -3, -3}}, {140, {0, 0, 0}},       {140, {300, 255, 255}},
  };
  const std::pair<int, int> sizes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {3, 3}, {4, 40}, {40, 4}};
  for (const Values& c : cases)
    for (auto [w, h] : sizes)
      for (int workers : {1, 8}) {
        auto src = Uniform(w, h, {255, 255, 255, 255});
        s_FiltriValues v = DefaultValues(c.id);
        int slot = 0;
        for (int value : c.slots) v.Value[slot++] = value;
        auto dst = RunRegistered(c.id, src.get(), &v, workers);
        if (c.id == 140) continue;  // the wash leaves the last row and column as they were
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) ASSERT_EQ(At(*dst, x, y).A, 255) << c.id << " " << w << "x" << h;
      }
}

}  // namespace
