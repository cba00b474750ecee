#include <gtest/gtest.h>

#include <functional>

#include "point_filter_support.h"

namespace {

using Px = s_Pixel32;  // B, G, R, A
using tvx::test::DefaultsOf;
using tvx::test::Describe;
using tvx::test::RunOne;

TEST(GammaCurves, Descriptors) {
  for (FilterId id : {54, 47})
    EXPECT_EQ(Describe(id), "03.00.00 1,1,1,0 p0 m1 | 0:__LIVELLO__:-500..1000=0 | 1:__SOGLIA__:0..255=20") << id;
}

s_FiltriValues FlatCurve(int value) {
  s_FiltriValues v = DefaultsOf(54);
  for (auto& c : v.Curve) c = static_cast<int16_t>(value);
  return v;
}

// (B 30, G 64, R 128) has grey 79. Curve 100 gives the exponent 1 / 2.35: 30 -> 103, 64 -> 142,
// 128 -> 190. The row is chosen by the pixel's grey; the channel buttons change one channel.
TEST(GammaCurves, BezierRowsByGrey) {
  const Px in{30, 64, 128, 77};
  auto bump = [](s_FiltriValues& v) { v.Curve[79] = 100; };
  const struct { std::function<void(s_FiltriValues&)> set; Px in, out; const char* what; } cases[] = {
      {{}, in, in, "flat zero curve: exponent 1"},
      {bump, in, {103, 142, 190, 77}, "row 79 bent"},
      {bump, {200, 200, 200, 5}, {200, 200, 200, 5}, "grey 200 on a flat row"},
      {[&](auto& v) { bump(v), v.ChannelMask = 2; }, in, {30, 142, 128, 77}, "green only"},
      {[&](auto& v) { bump(v), v.ChannelMask = 1; }, in, {30, 64, 190, 77}, "red only"},
      {[&](auto& v) { bump(v), v.ChannelMask = 3; }, in, {30, 142, 128, 77}, "red and green: green decides"},
      {[&](auto& v) { bump(v), v.ChannelMask = 0; }, in, in, "no channel: copied"},
      // Curve entries at or below -74 would give a zero or negative denominator: clamped, the
      // steepest curve that still computes.
      {[](auto& v) { for (auto& c : v.Curve) c = -32768; }, {250, 254, 255, 1}, {35, 172, 255, 1}, "lowest curve"},
      {[](auto& v) { for (auto& c : v.Curve) c = -74; }, {250, 254, 255, 1}, {35, 172, 255, 1}, "-74"},
  };
  for (const auto& c : cases) {
    s_FiltriValues v = FlatCurve(0);
    if (c.set) c.set(v);
    EXPECT_EQ(RunOne(54, c.in, v), c.out) << c.what;
  }
}

// (B 64, G 128, R 200) has grey 142; the picked colour is a grey at distance d from it.
TEST(GammaCurves, SelectiveFadesWithGreyDistance) {
  const Px in{64, 128, 200, 33};
  auto run = [&](int level, int reach, int pickedGrey, int mask = 15) {
    s_FiltriValues v = DefaultsOf(47);
    v.Value[0] = level;
    v.Value[1] = reach;
    v.Color[0] = {uint8_t(pickedGrey), uint8_t(pickedGrey), uint8_t(pickedGrey), 255};
    v.ChannelMask = mask;
    return RunOne(47, in, v);
  };
  // Level 100 (gamma 1/2) over a reach of 4: rows 0..3 fade, row 4 is the identity.
  const Px rows[5] = {{128, 181, 226, 33}, {125, 179, 225, 33}, {116, 172, 222, 33}, {98, 158, 216, 33}, in};
  for (int d = 0; d <= 4; ++d) {
    EXPECT_EQ(run(100, 4, 142 + d), rows[d]) << d;
    EXPECT_EQ(run(100, 4, 142 - d), rows[d]) << -d;
  }
  EXPECT_EQ(run(100, 4, 142, 2), (Px{64, 181, 200, 33}));
  EXPECT_EQ(run(100, 0, 142), in);  // reach 0: row 0 is the identity
  // Level 0: every channel within the reach gains 1 (from the half-step), 255 stays.
  EXPECT_EQ(run(0, 20, 142 + 19), (Px{65, 129, 201, 33}));
  EXPECT_EQ(run(0, 20, 142 + 20), in);
  s_FiltriValues v = DefaultsOf(47);
  v.Value[0] = 0;
  v.Value[1] = 40;  // grey 30 from black
  v.Color[0] = {0, 0, 0, 255};
  EXPECT_EQ(RunOne(47, {255, 3, 0, 9}, v), (Px{255, 4, 1, 9}));
  v.Value[1] = 1000;  // a reach beyond the greys
  EXPECT_EQ(RunOne(47, {255, 3, 0, 9}, v), (Px{255, 4, 1, 9}));
}

}  // namespace
