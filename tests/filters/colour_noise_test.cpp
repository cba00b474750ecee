/*
 * Tests the noise filter, number 39, against a simple per-pixel version and against properties of
 * its output. The reference subclass replaces only the pixel loop and draws from the same
 * per-thread generator, so equal seeds and equal worker counts must give equal bytes. The
 * remaining tests check the size of the moves, untouched alpha, repeatability and clamping.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "filters/colour_noise.h"
#include "filters/filter_template.h"
#include "filter_test_support.h"
#include "filters/pixel_loop.h"
#include "run_filter.h"
#include "seeded_run.h"

namespace {

using tvx::test::Bytes;
using tvx::test::DefaultsOf;
using tvx::test::RunFilter;

using tvx::test::FixedSeed;

// The plain pixel loop: R, G, B drawn in that order for each pixel, each moved by its own draw.
class PlainNoise : public CFilter_Noise32 {
 public:
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override {
    const double amplitude = Work.Value[0];
    auto move = [&] {
      // Truncation is towards zero, so the limits are symmetric: with amplitude 255 a draw of
      // 32767 gives 127.5 and moves by 127, a draw of 0 moves by -127.
      const double m = std::trunc((Rand(threadIndex) / 32767.0 - 0.5) * amplitude);
      // A move of 256 already takes any byte out of 0..255, so the limit cannot change the result.
      return static_cast<int>(std::clamp(m, -256.0, 256.0));
    };
    ForEachPixel(**Source, **Destination, *progress, *region, [&](const uint8_t* s, uint8_t* d, int, int) {
      // Separate declarators run left to right, which fixes the draw order; as arguments of one
      // call the order would be unspecified.
      const int r = move(), g = move(), b = move();
      d[2] = ClampByte(s[2] + r);
      d[1] = ClampByte(s[1] + g);
      d[0] = ClampByte(s[0] + b);
    });
  }
};

// The row loop (the row's draws first, then eight pixels at a time) gives the plain loop's bytes.
TEST(Noise, AsPixelByPixel) {
  for (const auto& c : tvx::test::kSeededCases) {
    const s_FiltriValues v = DefaultsOf(39, {c.level});
    CFilter_Noise32 filter;
    PlainNoise plain;
    EXPECT_EQ(tvx::test::SeededRunBytes(filter, v, c.w, c.h, c.workers, c.inPlace),
              tvx::test::SeededRunBytes(plain, v, c.w, c.h, c.workers, c.inPlace))
        << c.w << "x" << c.h << " level " << c.level << " on " << c.workers;
  }
}

TEST(Noise, StaysWithinHalfTheAmplitudeAndLeavesAlpha) {
  FixedSeed seed(77);
  std::unique_ptr<CSurfaceData> src(tvx::test::PatternSurface(32, 24, 4));
  for (int amplitude : {0, 10, 255}) {
    for (int workers : {1, 8}) {
      // The destination starts with alpha 42, so finding 42 afterwards shows that the filter never
      // wrote that byte.
      auto dst = RunFilter(39, *src, DefaultsOf(39, {amplitude}), workers, {0, 0, 0, 42});
      int lo = 0, hi = 0;
      for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x) {
          const uint8_t* s = src->GetPixelPtr(x, y);
          const uint8_t* d = dst->GetPixelPtr(x, y);
          ASSERT_EQ(d[3], 42);
          for (int c = 0; c < 3; ++c) {
            const int delta = d[c] - s[c];
            // Clamped channels may move less, never more.
            ASSERT_LE(std::abs(delta), amplitude / 2) << amplitude << " " << x << "," << y;
            lo = std::min(lo, delta);
            hi = std::max(hi, delta);
          }
        }
      // Only the widest amplitude can pass 100 in both directions; this rejects noise that is too
      // weak or one-sided.
      if (amplitude == 255) {
        EXPECT_LT(lo, -100) << workers;
        EXPECT_GT(hi, 100) << workers;
      }
    }
  }
}

TEST(Noise, FixedSeedRepeatsAndClampsAtTheEnds) {
  FixedSeed seed(5);
  std::unique_ptr<CSurfaceData> src(tvx::test::PatternSurface(16, 16, 4));
  // Both runs use 4 workers because the draws depend on the thread index.
  EXPECT_EQ(Bytes(*RunFilter(39, *src, DefaultsOf(39, {200}), 4)), Bytes(*RunFilter(39, *src, DefaultsOf(39, {200}), 4)));
  auto white = tvx::test::Uniform(16, 16, {255, 255, 255, 255});
  auto dst = RunFilter(39, *white, DefaultsOf(39, {255}), 2);
  int changed = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      for (int c = 0; c < 3; ++c) changed += dst->GetPixelPtr(x, y)[c] != 255;
  EXPECT_GT(changed, 100);  // about half go down, the rest clamp at 255
}

}  // namespace
