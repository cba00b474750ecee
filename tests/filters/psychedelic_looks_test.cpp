#include <gtest/gtest.h>

#include <vector>

#include "point_filter_support.h"

namespace {

using Px = s_Pixel32;  // B, G, R, A
using tvx::test::DefaultsOf;
using tvx::test::Describe;
using tvx::test::RunOne;
using tvx::test::RunRegistered;

TEST(PsychedelicLooks, Descriptors) {
  EXPECT_EQ(Describe(11), "03.00.00 0,0,0,0 p0 m1 | 0:__LIVELLO__:1..15=8");
  EXPECT_EQ(Describe(21), "03.00.00 0,0,0,0 p0 m1 | 0:__DETTAGLIO__:5..30=10");
  EXPECT_EQ(Describe(22), "03.00.00 0,0,0,0 p0 m1 | 0:__DETTAGLIO__:5..30=10");
  EXPECT_EQ(Describe(15), "03.00.00 0,0,0,0 p0 m1 | 0:__DETTAGLIO__:1..100=50");
}

// The position fields on a 4 x 3 image of one colour (B 30, G 50, R 70): the gains grow with the
// column (green), the row (red) and both (blue); row 0 and column 0 stay black where they should.
TEST(PsychedelicLooks, PositionFields) {
  const struct { FilterId id; int level; std::vector<Px> out; } cases[] = {
      {11, 8, {{0, 0, 0, 0}, {0, 64, 0, 0}, {0, 129, 0, 0}, {0, 193, 0, 0},
               {0, 0, 105, 0}, {7, 64, 105, 0}, {15, 129, 105, 0}, {23, 193, 105, 0},
               {0, 0, 210, 0}, {15, 64, 210, 0}, {30, 129, 210, 0}, {46, 193, 210, 0}}},
      {21, 10, {{0, 0, 0, 0}, {5, 32, 0, 0}, {11, 80, 0, 0}, {23, 112, 0, 0},
                {5, 0, 94, 0}, {11, 32, 94, 0}, {23, 80, 94, 0}, {29, 112, 94, 0},
                {11, 0, 189, 0}, {23, 32, 189, 0}, {29, 80, 189, 0}, {40, 112, 189, 0}}},
      {22, 10, {{0, 0, 0, 0}, {9, 0, 0, 0}, {24, 0, 0, 0}, {33, 0, 0, 0},
                {0, 0, 62, 0}, {9, 0, 62, 0}, {24, 4, 62, 0}, {33, 9, 62, 0},
                {0, 0, 124, 0}, {9, 4, 124, 0}, {24, 14, 124, 0}, {33, 23, 124, 0}}},
  };
  for (const auto& c : cases) {
    s_FiltriValues v = DefaultsOf(c.id);
    v.Value[0] = c.level;
    EXPECT_EQ(RunRegistered(c.id, 4, 3, std::vector<Px>(12, Px{30, 50, 70, 255}), v), c.out) << c.id;
  }
  // A bright colour saturates at 255 instead of wrapping.
  s_FiltriValues v = DefaultsOf(21);
  v.Value[0] = 30;
  const auto bright = RunRegistered(21, 4, 3, std::vector<Px>(12, Px{60, 90, 120, 255}), v);
  EXPECT_EQ(bright[11], (Px{255, 255, 255, 0}));
  EXPECT_EQ(bright[5], (Px{104, 206, 255, 0}));
}

TEST(PsychedelicLooks, StrangeAngles) {
  const struct { int level; Px in, out; } cases[] = {
      {50, {0, 0, 0, 9}, {50, 50, 156, 0}},        // G and B taken as 1
      {50, {0, 100, 200, 9}, {199, 199, 156, 0}},  // B 0: G taken as 1 too
      {50, {20, 50, 10, 9}, {79, 117, 189, 0}},
      {100, {255, 255, 255, 9}, {191, 191, 191, 0}},
  };
  for (const auto& c : cases) {
    s_FiltriValues v = DefaultsOf(15);
    v.Value[0] = c.level;
    EXPECT_EQ(RunOne(15, c.in, v), c.out) << int(c.in.B) << "," << int(c.in.G) << "," << int(c.in.R);
  }
}

}  // namespace
