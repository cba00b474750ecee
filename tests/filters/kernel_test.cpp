#include <gtest/gtest.h>

#include <memory>

#include "filters/filter_runner.h"
#include "filters/filtri.h"
#include "filters/kernel.h"
#include "filter_test_support.h"

namespace {

// Runs the kernel on one worker over `region` of a 4x4 source whose red, green and blue are given.
struct KernelRun {
  std::unique_ptr<CSurfaceData> src{new CSurfaceData(4, 4, 4, CMemManager::ModeRam)};
  std::unique_ptr<CSurfaceData> dst{new CSurfaceData(4, 4, 4, CMemManager::ModeRam)};
  uint8_t at(int x, int y, int c) const { return dst->GetPixelPtr(x, y)[c]; }
  void Run(CFilter_Kernel32& k, s_FilterRegion region) {
    CFilterProgress progress;
    RunFilterThreaded(nullptr, 1, &k, src.get(), dst.get(), &region, nullptr, &progress);
    EXPECT_EQ(progress.Get(), 100.0f);
  }
};

TEST(Kernel, BoxMeanRenormalisesAtTheRegionBorder) {
  KernelRun run;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      uint8_t* p = run.src->GetPixelPtr(x, y);
      p[0] = uint8_t(10 * x + y);     // B
      p[1] = uint8_t(100 + x * y);    // G
      p[2] = uint8_t(200 - 9 * x - y);  // R
      p[3] = 77;
    }
  tvx::test::SetAll(*run.dst, 0, 0, 0, 5);
  CFilter_Kernel32 k;
  k.SetKernel(std::vector<int>(9, 1), 3, 9, 0);
  run.Run(k, {0, 0, 4, 4, 4, 4});
  auto sum = [&](int c, int x0, int y0, int x1, int y1) {
    int s = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) s += run.src->GetPixelPtr(x, y)[c];
    return s;
  };
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(run.at(1, 2, c), sum(c, 0, 1, 2, 3) / 9) << c;                 // interior: truncated mean of 9
    EXPECT_EQ(run.at(0, 0, c), (sum(c, 0, 0, 1, 1) * 9) / (9 * 4)) << c;     // corner: window of 4
    EXPECT_EQ(run.at(3, 1, c), (sum(c, 2, 0, 3, 2) * 9) / (9 * 6)) << c;     // edge: window of 6
  }
  EXPECT_EQ(run.at(1, 2, 3), 5);  // alpha is not written
}

TEST(Kernel, UnnormalisedSumWithBiasIsClamped) {
  const struct { int divisor, bias, value; uint8_t expect; } cases[] = {
      {0, 10, 0, 10},      // black with bias 10
      {0, 0, 100, 255},    // window of 4 (clipped to the region): 400 clamps to 255
      {0, -50, 0, 0},      // negative clamps to 0
      {1, 0, 20, 180},     // divisor 1, window of 4 renormalised: 80 x 9 / 4
  };
  for (auto c : cases) {
    KernelRun run;
    run.src->Fill(uint8_t(c.value), uint8_t(c.value), uint8_t(c.value), 255);
    CFilter_Kernel32 k;
    k.SetKernel(std::vector<int>(9, 1), 3, c.divisor, c.bias);
    run.Run(k, {1, 1, 3, 3, 4, 4});
    for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(run.at(1, 1, ch), c.expect) << c.divisor << " " << c.bias;
    EXPECT_EQ(run.at(0, 0, 0), 0);  // outside the region
  }
}

TEST(Kernel, RegisteredKernelWithoutWeightsLeavesTheDestination) {
  CFiltri registry;
  std::unique_ptr<CSurfaceData> src(tvx::test::PatternSurface(6, 6, 4));
  std::unique_ptr<CSurfaceData> dst(new CSurfaceData(6, 6, 4, CMemManager::ModeRam));
  tvx::test::SetAll(*dst, 1, 2, 3, 4);
  const auto before = tvx::test::Bytes(*dst);
  CSurfaceData* s = src.get();
  CSurfaceData* d = dst.get();
  registry.Apply(1, &s, &d, nullptr, 0);
  EXPECT_EQ(tvx::test::Bytes(*dst), before);
  EXPECT_FALSE(dst->IsCancelled());
}

}  // namespace
