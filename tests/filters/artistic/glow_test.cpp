#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <vector>

#include "filters/artistic/glow.h"
#include "filters/filter_runner.h"
#include "paint_test_support.h"
#include "support/recording_ui.h"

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

// The glow equals its stages run in turn through the registry: 614 with radius RAGGIO, brightness and
// contrast, then the screen blend over the source by its formula. Radius 1 (below 614's own
// slider) still reaches the blur; its stages run on every worker, and any worker count gives these bytes.
TEST(Glow, EqualsItsStagesInTurn) {
  auto src = Busy(64, 45);
  for (auto [lum, con, radius, mask] : {std::tuple{0, 0, 15, int(kChannelAll)}, {30, -20, 3, int(kChannelAll)},
                                       {-50, 60, 1, int(kChannelAll)}, {40, 30, 6, kChannelRed | kChannelBlue},
                                       {-30, 50, 2, int(kChannelGreen)}}) {
    auto blurred = RunPaint(614, *src, ValuesOf(614, {radius}), 2);
    s_FiltriValues toneValues = ValuesOf(28, {lum, con});
    toneValues.ChannelMask = mask;
    auto toned = RunPaint(28, *blurred, toneValues, 2);
    for (int y = 0; y < 45; ++y)
      for (int x = 0; x < 64; ++x) {
        const Px s = PixelAt(*src, x, y);
        uint8_t* d = toned->GetPixelPtr(x, y);
        for (int ch = 0; ch < 3; ++ch) {
          const unsigned t = (255u - d[ch]) * (255u - s[ch]) + 128u;
          d[ch] = static_cast<uint8_t>(255u - ((t + (t >> 8)) >> 8));
        }
        d[3] = s[3];
      }
    s_FiltriValues glowValues = ValuesOf(902, {lum, con, radius});
    glowValues.ChannelMask = mask;
    for (int workers : {1, 3, 8}) {
      auto glow = RunPaint(902, *src, glowValues, workers);
      EXPECT_EQ(Bytes(*glow), Bytes(*toned)) << lum << " " << con << " " << radius << " mask " << mask << " on " << workers;
    }
  }
  // A black picture at brightness and contrast 0 stays black.
  auto black = Flat(20, 12, {0, 0, 0, 255});
  EXPECT_EQ(Bytes(*RunPaint(902, *black, ValuesOf(902, {0, 0, 4}))), Bytes(*black));
}

// Esc during the glow: the run ends with the destination cancelled (and, in the sanitizer build,
// with no stage object or stage thread left behind).
TEST(Glow, EscStopsTheStages) {
  auto src = Busy(900, 700);
  RecordingUi ui;
  ui.escAtPump = 1;
  auto dst = RunPaint(902, *src, DefaultValues(902));
  EXPECT_TRUE(dst->IsCancelled());
}

}  // namespace
