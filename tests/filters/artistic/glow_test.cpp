#include <gtest/gtest.h>

#include <cstdint>

#include "filters/artistic/glow.h"
#include "filters/filter_runner.h"
#include "paint_test_support.h"

namespace {

using namespace tvx::test;

// The screen stage on 2 workers: a black destination gives the source back, a white one white, and
// 100 over 200 gives 255 - (155 x 55 + 128 + 33) / 256 = 222; alpha is the source's.
TEST(GlowComposite, ScreenBlend) {
  auto src = Busy(37, 23);
  for (uint8_t under : {0, 255}) {
    auto dst = Flat(37, 23, {under, under, under, 9});
    CFilter_GlowComposite32 stage;
    s_FilterRegion whole{0, 0, 37, 23, 37, 23};
    CFilterProgress progress;
    RunFilterThreaded(nullptr, 2, &stage, src.get(), dst.get(), &whole, &stage.option.Values, &progress);
    for (int y = 0; y < 23; ++y)
      for (int x = 0; x < 37; ++x) {
        const Px s = PixelAt(*src, x, y);
        ASSERT_EQ(PixelAt(*dst, x, y), under == 0 ? s : (Px{255, 255, 255, s[3]}));
      }
    EXPECT_EQ(progress.Get(), 100.0f);
  }
  auto top = Flat(3, 2, {200, 0, 255, 40});
  auto below = Flat(3, 2, {100, 100, 100, 255});
  CFilter_GlowComposite32 stage;
  s_FilterRegion whole{0, 0, 3, 2, 3, 2};
  CFilterProgress progress;
  RunFilterThreaded(nullptr, 2, &stage, top.get(), below.get(), &whole, &stage.option.Values, &progress);
  EXPECT_EQ(PixelAt(*below, 2, 1), (Px{222, 100, 255, 40}));
}

}  // namespace
