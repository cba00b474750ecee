/*
 * Checks what the filter registry publishes about ten effect filters: version, partition mode,
 * threading, option flags and slider list. For each id the test fetches the filter, compares its
 * flags, then walks its linked list of controls into a vector that must equal the table row. The
 * filters are only described here, never run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filters/filtri.h"

namespace {

// The defaulted comparison goes member by member, so captions are compared as text, and whole
// vectors can be compared, which also fixes the number and order of the sliders.
struct Slider {
  int slot, min, max, def;
  std::string caption;
  bool operator==(const Slider&) const = default;
};

// The public description of the pop-art, white-balance, inpainting and selective tone filters.
TEST(EffectFilters, DescriptorsAndFlags) {
  const struct {
    FilterId id;
    int optionFlag, showColor1, multithread;
    std::vector<Slider> sliders;
  } cases[] = {
      {32, 0, 0, 1, {{0, 1, 10, 5, "__LIVELLO__"}}},
      {40, 0, 0, 1, {{0, 2, 10, 5, "__DETTAGLIO__"}, {1, 1, 20, 5, "__LIVELLO__"}}},
      {37, 0, 0, 1, {{0, 1, 255, 150, "__LIVELLO__"}}},
      {50, 0, 1, 1, {{0, -100, 100, 0, "__LIVELLO__"}}},
      {980, 0, 0, 0, {}},
      {48, 1, 1, 1, {{0, -100, 100, 0, "__LUMINOSITA__"}, {1, 0, 255, 20, "__SOGLIA__"}}},
      {56, 1, 1, 1, {{0, -100, 100, 0, "__LUMINOSITA__"}, {1, 0, 255, 20, "__SOGLIA__"}}},
      {57, 1, 0, 1, {{0, -100, 100, 0, "__LUMINOSITA__"}, {1, 0, 255, 20, "__SOGLIA__"}}},
      {49, 0, 0, 1, {{0, 1, 200, 50, "__LIVELLO__"}, {1, 0, 255, 20, "__SOGLIA__"}}},
      {53, 0, 0, 1, {{0, 1, 200, 50, "__LIVELLO__"}, {1, 0, 255, 20, "__SOGLIA__"}}},
  };
  CFiltri registry;
  for (const auto& c : cases) {
    CFilterTemplate32* f = registry.GetFilter32(c.id);
    // Stops the test at once on a wrong filter, as every later check would describe something
    // else.
    ASSERT_EQ(f->option.FilterId, c.id);
    EXPECT_STREQ(f->Version, "03.00.00") << c.id;
    EXPECT_EQ(f->PartitionMode, kPartitionGrid) << c.id;
    EXPECT_EQ(f->Multithread, c.multithread) << c.id;
    EXPECT_EQ(f->option.OptionFlag, c.optionFlag) << c.id;
    EXPECT_EQ(f->option.ShowColor1, c.showColor1) << c.id;
    EXPECT_EQ(f->option.ShowColor2, 0) << c.id;
    EXPECT_EQ(f->option.ShowChannels, 0) << c.id;
    std::vector<Slider> sliders;
    for (cFilterControl* k = f->option.Head; k; k = k->Next) {
      // Must come before the cast below, which is valid only for a slider control.
      ASSERT_EQ(k->Kind, kControlSlider) << c.id;
      auto* s = static_cast<s_FiltroSlider*>(k);
      EXPECT_EQ(s->Type, 0) << c.id;
      EXPECT_EQ(f->option.Values.ScaleFlag[s->Slot], 0) << c.id;
      // The current value in the slider's slot has to start at the slider's own default.
      EXPECT_EQ(f->option.Values.Value[s->Slot], s->Default) << c.id;
      sliders.push_back({s->Slot, s->Min, s->Max, s->Default, s->Caption});
    }
    EXPECT_EQ(sliders, c.sliders) << c.id;
  }
}

}  // namespace
