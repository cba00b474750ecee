#include <gtest/gtest.h>

#include <functional>

#include "filters/colour_models.h"
#include "point_filter_support.h"

namespace {

using Px = s_Pixel32;  // B, G, R, A
using tvx::test::DefaultsOf;
using tvx::test::Describe;
using tvx::test::RunOne;

TEST(VividPastel, Descriptors) {
  EXPECT_EQ(Describe(26), "03.00.00 0,1,0,0 p0 m1 | 0:__LIVELLO__:1..200=50");
  for (FilterId id : {23, 24, 59, 60}) EXPECT_EQ(Describe(id), "03.00.00 0,0,0,0 p0 m1") << id;
}

// The HSV filters: expected pixels as HsvToRgb of the byte HSV that the filter must reach. The
// source colours in byte HSV: (B 30, G 100, R 200) is H 17, S 216, V 200; (20, 50, 100) is
// H 15, S 204, V 100; (90, 100, 110) is H 21, S 46, V 110.
TEST(VividPastel, HsvFilters) {
  const struct { FilterId id; std::function<void(s_FiltriValues&)> set; Px in, out; const char* what; } cases[] = {
      {26, {}, {77, 77, 77, 200}, {77, 77, 77, 200}, "vivid: grey stays grey"},
      {26, {}, {254, 254, 255, 200}, {255, 255, 255, 200}, "vivid: a near-grey stays grey, not black"},
      {26, {}, {30, 100, 200, 9}, HsvToRgb({17, 255, 200, 9}), "vivid: default factor 1.55, clamped"},
      {26, [](auto& v) { v.Value[0] = 1; }, {30, 100, 200, 9}, HsvToRgb({17, 228, 200, 9}), "vivid: 216 x 1.06"},
      {26, [](auto& v) { v.ChannelMask = 1; }, {30, 100, 200, 9}, {30, 100, HsvToRgb({17, 255, 200, 9}).R, 9},
       "vivid: red only"},
      {26, [](auto& v) { v.ChannelMask = 6; }, {30, 100, 200, 9},
       {HsvToRgb({17, 255, 200, 9}).B, HsvToRgb({17, 255, 200, 9}).G, 200, 9}, "vivid: green and blue"},
      {26, [](auto& v) { v.ChannelMask = 0; }, {30, 100, 200, 9}, {30, 100, 200, 9}, "vivid: no channel"},
      {23, {}, {0, 0, 255, 9}, HsvToRgb({0, 42, 255, 9}), "pastel: full red to saturation 42"},
      {23, {}, {0, 0, 0, 9}, {80, 80, 80, 9}, "pastel: value at least 80"},
      {23, {}, {20, 50, 100, 9}, HsvToRgb({15, 42, 133, 9}), "pastel: value x 1.33"},
      {23, {}, {90, 100, 110, 9}, HsvToRgb({21, 46, 146, 9}), "pastel: low saturation kept"},
      {24, {}, {0, 0, 0, 9}, {85, 85, 85, 9}, "felt pen: black to grey 85"},
      {24, {}, {20, 50, 100, 9}, HsvToRgb({15, 255, 100, 9}), "felt pen: 204 + 102 limited"},
      {24, {}, {90, 100, 110, 9}, HsvToRgb({21, 69, 110, 9}), "felt pen: 46 + 23"},
  };
  for (const auto& c : cases) {
    s_FiltriValues v = DefaultsOf(c.id);
    if (c.set) c.set(v);
    EXPECT_EQ(RunOne(c.id, c.in, v), c.out) << c.what;
  }
}

TEST(VividPastel, FastTables) {
  const struct { FilterId id; Px in, out; } cases[] = {
      {59, {0, 0, 0, 9}, {26, 26, 26, 0}},          {59, {255, 100, 200, 9}, {229, 116, 205, 0}},
      {60, {0, 0, 0, 9}, {0, 0, 0, 0}},             {60, {255, 100, 200, 9}, {255, 83, 202, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(RunOne(c.id, c.in, DefaultsOf(c.id)), c.out) << c.id;
}

}  // namespace
