// Descriptors and the region rules of the distortion, texture and light filters.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "paint_test_support.h"

namespace {

using namespace tvx::test;

// One expected slider. The descriptor test rebuilds the same record from each live control and
// compares the two lists, so the field order here must match both the table's rows and the
// push_back in that test.
struct Slider {
  int slot, min, max, def;
  std::string caption;
  // True when the filter's ScaleFlag for this slot is exactly 1; any other flag value reads as
  // false.
  bool length;
  // Comparing the two slider vectors needs this; captions compare by text because they are
  // std::string.
  bool operator==(const Slider&) const = default;
};

struct Described {
  FilterId id;
  uint8_t partition;
  int multithread;
  int optionFlag;
  // In the order of the filter's control chain, since the vectors are compared position by
  // position. The out-of-range test takes the size as the number of slots, so slots must run from
  // 0 without gaps.
  std::vector<Slider> sliders;
};

// Built on the first call and then shared by the tests below, so a row added here is also run on
// thin images and with out-of-range values.
const std::vector<Described>& LightFilters() {
  static const std::vector<Described> filters = {
      {200, kPartitionGrid, 1, 0, {{0, 5, 100, 12, "__RAGGIO__", true}}},
      {201, kPartitionRows, 1, 0, {{0, 4, 256, 32, "__DETTAGLIO__", true}}},
      {202, kPartitionGrid, 1, 1,
       {{0, 1, 100, 5, "__DETTAGLIO__", true}, {1, 0, 1000, 500, "__POSIZIONEX__", false},
        {2, 0, 1000, 500, "__POSIZIONEY__", false}}},
      {203, kPartitionGrid, 1, 1,
       {{0, 1, 100, 5, "__DETTAGLIO__", true}, {1, 0, 1000, 500, "__POSIZIONEX__", false},
        {2, 0, 1000, 500, "__POSIZIONEY__", false}}},
      {204, kPartitionGrid, 1, 0, {{0, 1, 250, 50, "__RAGGIO__", true}}},
      {208, kPartitionGrid, 1, 0,
       {{0, 1, 50, 12, "__RAGGIO__", true}, {1, 1, 50, 12, "__DETTAGLIO__", false},
        {2, 0, 1000, 500, "__POSIZIONEX__", false}, {3, 0, 1000, 500, "__POSIZIONEY__", false}}},
      {210, kPartitionGrid, 0, 0,
       {{0, 1, 250, 100, "__DIMENSIONE__", true}, {1, 1, 250, 100, "__RAGGIO__", true},
        {2, 1, 250, 50, "__DETTAGLIO__", false}}},
      {500, kPartitionGrid, 1, 0, {{0, 3, 100, 5, "__DETTAGLIO__", false}}},
      {501, kPartitionGrid, 1, 0, {{0, 3, 100, 5, "__DETTAGLIO__", true}}},
      {502, kPartitionGrid, 1, 0, {{0, 1, 10, 1, "__DETTAGLIO__", false}}},
      {900, kPartitionGrid, 0, 0, {{0, 1, 100, 50, "__DENSITA__", false}, {1, 2, 100, 5, "__DIMENSIONE__", true}}},
      {904, kPartitionGrid, 1, 0, {{0, 1, 100, 50, "__DENSITA__", false}, {1, 2, 50, 5, "__DIMENSIONE__", true}}},
      {901, kPartitionGrid, 0, 0, {{0, 1, 6, 1, "__DENSITA__", false}, {1, 4, 32, 8, "__DIMENSIONE__", false}}},
      {906, kPartitionGrid, 0, 0,
       {{0, 1, 250, 100, "__DIMENSIONE__", true}, {1, 1, 250, 100, "__RAGGIO__", true},
        {2, 1, 250, 50, "__DETTAGLIO__", false}}},
      {908, kPartitionGrid, 1, 0,
       {{0, 1, 1000, 500, "__POSIZIONEX__", false}, {1, 0, 1000, 500, "__POSIZIONEY__", false},
        {2, 1, 100, 10, "__RAGGIO__", true}}},
      {902, kPartitionGrid, 0, 0,
       {{0, -100, 100, 0, "__LUMINOSITA__", false}, {1, -100, 100, 0, "__CONTRASTO__", false},
        {2, 1, 50, 15, "__RAGGIO__", true}}},
  };
  return filters;
}

// Filters that work over the whole image whatever region they are given.
bool WholeImage(FilterId id) { return id == 210 || id == 906 || id == 902; }

TEST(LightFilters, DescriptorsAndFlags) {
  CFiltri registry;
  for (const auto& c : LightFilters()) {
    CFilterTemplate32* f = registry.GetFilter32(c.id);
    // An ASSERT ends the whole test, as the checks below would mean nothing on another filter; the
    // EXPECT checks carry on, so one run can report several differences.
    ASSERT_EQ(f->option.FilterId, c.id);
    EXPECT_STREQ(f->Version, "03.00.00") << c.id;
    EXPECT_EQ(f->PartitionMode, c.partition) << c.id;
    EXPECT_EQ(f->Multithread, c.multithread) << c.id;
    EXPECT_EQ(f->option.OptionFlag, c.optionFlag) << c.id;
    // The OR is 0 only if all three flags are 0.
    EXPECT_EQ(f->option.ShowColor1 | f->option.ShowColor2 | f->option.ShowChannels, 0) << c.id;
    std::vector<Slider> sliders;
    for (cFilterControl* k = f->option.Head; k; k = k->Next) {
      // Must come before the cast: static_cast does not check at run time that the control is a
      // slider.
      ASSERT_EQ(k->Kind, kControlSlider) << c.id;
      auto* s = static_cast<s_FiltroSlider*>(k);
      EXPECT_EQ(f->option.Values.Value[s->Slot], s->Default) << c.id;
      // For filter 200 the single control must yield {0, 5, 100, 12, "__RAGGIO__", true}.
      sliders.push_back({s->Slot, s->Min, s->Max, s->Default, s->Caption, f->option.Values.ScaleFlag[s->Slot] == 1});
    }
    // Fails on a missing, extra or reordered slider as well as on a differing field.
    EXPECT_EQ(sliders, c.sliders) << c.id;
  }
}

// The same seed gives the same bytes on one worker and on eight, and a sub-rectangle leaves every
// pixel outside it untouched (but where the marks are laid over the whole image).
TEST(LightFilters, SameOnAnyWorkerCountAndOnlyTheRegion) {
  auto src = Busy(64, 45);
  for (const auto& c : LightFilters()) {
    SetFilterRunSeed(11);
    auto one = RunPaint(c.id, *src, DefaultValues(c.id), 1);
    // Seeded again so that both runs start from the same seed, whatever the first run drew.
    SetFilterRunSeed(11);
    auto eight = RunPaint(c.id, *src, DefaultValues(c.id), 8);
    // Star dust places its stars inside each worker's region: the worker count changes the image.
    if (c.id != 904) {
      EXPECT_EQ(Bytes(*one), Bytes(*eight)) << c.id;
    }
    if (WholeImage(c.id)) continue;
    for (int workers : {1, 8}) {
      // Right and Bottom are exclusive: columns 5 to 49 and rows 4 to 30 of the 64 x 45 image may
      // be written. No new seed is needed, since only the untouched pixels outside are checked.
      s_FilterRegion region{5, 4, 50, 31, 64, 45};
      auto dst = RunPaint(c.id, *src, DefaultValues(c.id), workers, &region);
      ASSERT_TRUE(OnlyRegionWritten(*dst, region)) << c.id << " " << workers;
    }
  }
  SetFilterRunSeed(-1);
}

// Thin and tiny images and hand-made values out of the sliders' ranges: no read outside the image and
// no overflow (the sanitizer build checks), every run ends.
TEST(LightFilters, ThinImagesAndOutOfRangeValues) {
  SetFilterRunSeed(3);
  for (auto [w, h] : {std::pair{1, 1}, {1, 9}, {9, 1}, {2, 2}, {256, 3}, {3, 40}})
    for (const auto& c : LightFilters())
      for (int workers : {1, 8}) {
        auto src = Busy(w, h);
        // On the 1 x 1 image eight workers outnumber the pixels, so this also covers splits with
        // nothing left for some of them.
        auto dst = RunPaint(c.id, *src, DefaultValues(c.id), workers);
        EXPECT_FALSE(dst->IsCancelled()) << c.id;
      }
  auto src = Busy(24, 18);
  for (const auto& c : LightFilters())
    for (int v : {0, -3, 3000, INT32_MAX, INT32_MIN})
      for (int slot = 0; slot < static_cast<int>(c.sliders.size()); ++slot) {
        // Fresh defaults each time, so only one slot is out of the ordinary per run: filter 208
        // has 4 slots and gets 4 x 5 = 20 runs.
        s_FiltriValues values = DefaultValues(c.id);
        // Written straight into the record, past the slider's Min and Max. 3000 is above every
        // maximum in the table, while 0 and -3 are legal for some sliders, such as the first two
        // of 902.
        values.Value[slot] = v;
        auto dst = RunPaint(c.id, *src, values, 2);
        EXPECT_FALSE(dst->IsCancelled()) << c.id << " slot " << slot << " = " << v;
      }
  SetFilterRunSeed(-1);
}

}  // namespace
