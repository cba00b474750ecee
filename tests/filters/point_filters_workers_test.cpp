#include <gtest/gtest.h>

#include <vector>

#include "filter_test_support.h"
#include "point_filter_support.h"

namespace {

// Every point filter gives the same image on one worker and on eight (the grey noise excepted: its
// random streams are per worker).
TEST(PointFilters, OneWorkerEqualsEight) {
  const int w = 37, h = 23;
  std::unique_ptr<CSurfaceData> pattern(tvx::test::PatternSurface(w, h, 4));
  std::vector<s_Pixel32> in;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) in.push_back(s_Pixel32::From(pattern->GetPixelPtr(x, y)));
  for (FilterId id : {10, 11, 21, 22, 17, 31, 20, 15, 61, 33, 26, 23, 24, 59, 60, 54, 47, 52, 55, 58, 46}) {
    s_FiltriValues v = tvx::test::DefaultsOf(id);
    v.Color[0] = {40, 90, 160, 255};
    for (int i = 0; i < 256; ++i) v.Curve[i] = int16_t((i * 37) % 300 - 20);
    const auto one = tvx::test::RunRegistered(id, w, h, in, v, 1);
    EXPECT_EQ(tvx::test::RunRegistered(id, w, h, in, v, 8), one) << id;
    EXPECT_NE(one, tvx::test::RunRegistered(0, w, h, in, v, 1)) << id;  // the filter did something
  }
}

}  // namespace
