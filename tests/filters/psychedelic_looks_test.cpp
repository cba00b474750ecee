#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "filters/pixel_loop.h"
#include "looks_test_support.h"
#include "point_filter_support.h"

namespace {

using Px = s_Pixel32;  // B, G, R, A
using tvx::test::DefaultsOf;
using tvx::test::Describe;
using tvx::test::Pattern;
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

// The position fields pixel by pixel, as written: divisions per pixel, gains in the filters' own
// precision.
std::vector<Px> PositionFieldsReference(FilterId id, int w, int h, const std::vector<Px>& in, int64_t v) {
  std::vector<Px> out(in.size());
  const float c = static_cast<float>(2 * v);
  const float fx = static_cast<float>(double(c) / w), fxy = static_cast<float>(double(c) / (double(w) * h));
  auto field = [](int ch, double gain, int sum) { return TruncClampByte(double(ch * ch) * gain / sum); };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Px& p = in[size_t(y) * w + x];
      Px& q = out[size_t(y) * w + x];
      const int b = p.B, g = p.G, r = p.R;
      if (id == 11) {
        const float fy = static_cast<float>(10.0 * y / h), gx = static_cast<float>(double(x) * fx);
        const float gxy = static_cast<float>(double(int64_t(x) * y) * fxy);
        const int sum = r + g + b + 5;
        q = {field(b, gxy, sum), field(g, gx, sum), field(r, fy, sum), 0};
      } else if (id == 21) {
        const int64_t e = v * y / h, f = v * x / w, gg = v * (x + y) / (w + h);
        const int sum = r + g + b + 5;
        q = {field(b, double(gg), sum), field(g, double(f), sum), field(r, double(e), sum), 0};
      } else {
        const int64_t e = v * y / h, f = v * x / w, gg = v * y * x / (int64_t(h) * w);
        const int sum = r + g + b + 15;
        q = {TruncClampByte(double(b * b) * double(f) * double(0.89f) / sum),
             TruncClampByte(double(g * g) * double(gg) * double(0.31f) / sum),
             TruncClampByte(double(r * r) * double(e) * double(0.7f) / sum), 0};
      }
    }
  return out;
}

// Row by row with the gains stepped along the row: the same bytes as pixel by pixel, on sizes that
// leave partial vector steps and on the parts of eight workers.
TEST(PsychedelicLooks, PositionFieldsAsPixelByPixel) {
  const struct { int w, h; } sizes[] = {{1, 1}, {7, 3}, {613, 389}, {2, 1000}};
  for (FilterId id : {11, 21, 22})
    for (int level : id == 11 ? std::vector<int>{1, 8, 15} : std::vector<int>{5, 17, 30})
      for (const auto& size : sizes) {
        s_FiltriValues v = DefaultsOf(id);
        v.Value[0] = level;
        const auto in = Pattern(size.w, size.h);
        const auto want = PositionFieldsReference(id, size.w, size.h, in, level);
        for (int workers : {1, 8})
          ASSERT_EQ(RunRegistered(id, size.w, size.h, in, v, workers), want)
              << id << " level " << level << " " << size.w << "x" << size.h << " on " << workers;
      }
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
