#include "surface/surface_rotate.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "support/recording_ui.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"
#include "surface_fixtures.h"

namespace {

using tvx::test::MakePattern;
using tvx::test::MakeSurface;
using tvx::test::PixelAt;
using tvx::test::Pixels;

constexpr uint32_t kWhite = 0xFFFFFFFFu;

struct WorkerCount {
  uint8_t saved = GlobalParam.WorkerThreadCount;
  explicit WorkerCount(int n) { GlobalParam.WorkerThreadCount = static_cast<uint8_t>(n); }
  ~WorkerCount() { GlobalParam.WorkerThreadCount = saved; }
};

std::unique_ptr<CSurfaceData> Rotate(int engine, CSurfaceData* source, float angle) {
  return std::unique_ptr<CSurfaceData>(CSurfaceRotate().RotateSurface(uint8_t(engine), source, angle));
}

uint32_t Grey(uint8_t v) { return 0xFF000000u | v << 16 | v << 8 | v; }

TEST(SurfaceRotate, WholeTurnsAreExactCopies) {
  auto src = MakePattern(5, 3);
  src->SetDpi(300, 200);
  for (float angle : {0.0f, 360.0f, -720.0f}) {
    auto out = Rotate(1, src.get(), angle);
    EXPECT_EQ(Pixels(*out), Pixels(*src)) << angle;
    EXPECT_EQ(out->GetDpi(), (std::pair<float, float>{300, 200})) << angle;
  }
  auto fast = Rotate(0, src.get(), 0);
  EXPECT_EQ(Pixels(*fast), Pixels(*src));
}

TEST(SurfaceRotate, QuarterTurnsMapPixelsExactly) {
  auto pair = MakeSurface(2, 1, 4, {0xFF0000FFu, 0xFF00FF00u});  // left, right
  const struct { float angle; std::vector<uint32_t> pixels; int w, h; } small[] = {
      {90, {0xFF00FF00u, 0xFF0000FFu}, 1, 2},   // the right pixel goes on top
      {270, {0xFF0000FFu, 0xFF00FF00u}, 1, 2},  // the left pixel goes on top
      {180, {0xFF00FF00u, 0xFF0000FFu}, 2, 1},
  };
  for (const auto& c : small) {
    auto out = Rotate(1, pair.get(), c.angle);
    EXPECT_EQ(out->GetWidth(), c.w);
    EXPECT_EQ(out->GetHeight(), c.h);
    EXPECT_EQ(Pixels(*out), c.pixels) << c.angle;
  }

  // Across tile borders (64), on one and on eight workers.
  const int w = 130, h = 70;
  auto src = MakePattern(w, h);
  const struct { float angle; int w, h; std::function<uint32_t(int, int)> at; } big[] = {
      {90, h, w, [&](int x, int y) { return PixelAt(*src, w - 1 - y, x); }},
      {180, w, h, [&](int x, int y) { return PixelAt(*src, w - 1 - x, h - 1 - y); }},
      {270, h, w, [&](int x, int y) { return PixelAt(*src, y, h - 1 - x); }},
  };
  for (int workers : {1, 8}) {
    WorkerCount wc(workers);
    tvx::test::RecordingUi ui;  // with a bar, so the work goes in bands
    for (const auto& c : big) {
      auto out = Rotate(1, src.get(), c.angle);
      ASSERT_EQ(out->GetWidth(), c.w);
      ASSERT_EQ(out->GetHeight(), c.h);
      int wrong = 0;
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) wrong += PixelAt(*out, x, y) != c.at(x, y);
      EXPECT_EQ(wrong, 0) << c.angle << " on " << workers;
    }
  }
}

// One line skewed by offset 1 (or -2, 4) with weight 128 into 6 pixels on white: each pixel keeps
// what its own share leaves and takes its left neighbour's share; the line's end gets the last
// value blended once more.
TEST(SurfaceRotate, SkewBlendsNeighboursOnTheBackground) {
  const std::vector<uint32_t> line = {Grey(100), Grey(200), Grey(50)};
  const struct { int offset; std::vector<uint32_t> out; } cases[] = {
      {1, {kWhite, Grey(177), Grey(150), Grey(125), Grey(88), kWhite}},
      {-2, {Grey(125), Grey(88), kWhite, kWhite, kWhite, kWhite}},
      {4, {kWhite, kWhite, kWhite, kWhite, Grey(177), Grey(150)}},
  };
  CSurfaceRotateEngine engine;
  for (const auto& c : cases) {
    for (bool vertical : {false, true}) {
      auto src = MakeSurface(vertical ? 1 : 3, vertical ? 3 : 1, 4, line);
      auto dst = MakeSurface(vertical ? 1 : 6, vertical ? 6 : 1, 4, std::vector<uint32_t>(6, 0));
      CSurfaceData* s = src.get();
      CSurfaceData* d = dst.get();
      if (vertical) engine.VerticalSkew(s, d, 0, c.offset, 128);
      else engine.HorizontalSkew(s, d, 0, c.offset, 128);
      EXPECT_EQ(Pixels(*dst), c.out) << "offset " << c.offset << (vertical ? " vertical" : " horizontal");
    }
  }
}

TEST(SurfaceRotate, ShearSizesFollowTheQuarterTurnAndCornersAreWhite) {
  auto src = MakePattern(40, 10);
  // 30: W3 = trunc(cos 30 * 40 + sin 30 * 10 + 0.5) + 1, H2 = trunc(cos 30 * 10 + sin 30 * 40 + 0.5) + 1.
  // 300 is a quarter turn by 270 (10 x 40) plus 30.
  const struct { float angle; int w, h; } cases[] = {{30, 41, 30}, {300, 30, 41}, {-30, 41, 30}, {45, 36, 36}};
  for (auto c : cases) {
    auto out = Rotate(1, src.get(), c.angle);
    ASSERT_EQ(out->GetWidth(), c.w) << c.angle;
    ASSERT_EQ(out->GetHeight(), c.h) << c.angle;
    EXPECT_EQ(PixelAt(*out, 0, 0), kWhite);
    EXPECT_EQ(PixelAt(*out, c.w - 1, 0), kWhite);
    EXPECT_EQ(PixelAt(*out, 0, c.h - 1), kWhite);
    EXPECT_EQ(PixelAt(*out, c.w - 1, c.h - 1), kWhite);
    EXPECT_NE(PixelAt(*out, c.w / 2, c.h / 2), kWhite);
  }
  // Inside a flat area each pixel gives away as much as it takes from its neighbour.
  auto flat = MakeSurface(40, 10, 4, std::vector<uint32_t>(400, 0xFF204060u));
  auto out = Rotate(1, flat.get(), 30);
  EXPECT_EQ(PixelAt(*out, 20, 15), 0xFF204060u);
}

TEST(SurfaceRotate, FortyFiveGoesToTheShearsAndThreeFifteenTurnsFirst) {
  auto src = MakePattern(23, 11);
  CSurfaceData* s = src.get();
  CSurfaceRotateEngine engine;
  auto direct45 = std::unique_ptr<CSurfaceData>(engine.Rotate45(s, 45));
  auto any45 = std::unique_ptr<CSurfaceData>(engine.RotateAny(s, 45));
  EXPECT_EQ(Pixels(*any45), Pixels(*direct45));

  auto quarter = std::unique_ptr<CSurfaceData>(engine.Rotate270(s));
  CSurfaceData* q = quarter.get();
  auto turned45 = std::unique_ptr<CSurfaceData>(engine.Rotate45(q, 45));
  auto any315 = std::unique_ptr<CSurfaceData>(engine.RotateAny(s, 315));
  EXPECT_EQ(Pixels(*any315), Pixels(*turned45));
}

// The shears made band by band straight into the result, the quarter turns read through, give the
// bytes the three whole intermediate buffers gave (recorded from them).
TEST(SurfaceRotate, ShearsGiveTheBytesOfTheWholeBufferPasses) {
  auto src = tvx::test::MakeNoise(157, 101, 157 * 31 + 101);
  src->SetDpi(300, 200);
  const struct { float angle; uint64_t hash; } cases[] = {
      {30, 0xa8455275dd299d6aull},  {-17.5f, 0x8d03b215e2db271aull}, {45, 0xc34fc94888700b4full},
      {100, 0xda4869848660453dull}, {200, 0xfcaee6464f54dfd1ull},   {300, 0xfe9c4ba32fd51c64ull},
  };
  for (int workers : {1, 8}) {
    WorkerCount w(workers);
    for (auto c : cases) EXPECT_EQ(tvx::test::BufferHash(*Rotate(1, src.get(), c.angle)), c.hash) << c.angle;
  }
}

TEST(SurfaceRotate, FastEngineLeavesUncoveredCornersTransparentBlack) {
  auto src = MakePattern(20, 20);
  auto out = Rotate(0, src.get(), 45);
  // The corners (0,0)..(20,20) turned by 45 span 2 * 20 * sin 45 = 28.28 on each axis.
  ASSERT_EQ(out->GetWidth(), 28);
  ASSERT_EQ(out->GetHeight(), 28);
  for (auto [x, y] : {std::pair{0, 0}, {27, 0}, {0, 27}, {27, 27}}) EXPECT_EQ(PixelAt(*out, x, y), 0u);
  EXPECT_EQ(PixelAt(*out, 14, 14) >> 24, 0xFFu);
}

TEST(SurfaceRotate, BothEnginesGiveTheSameBytesOnOneAndEightWorkers) {
  auto src = MakePattern(157, 101);
  for (int engine : {0, 1}) {
    for (float angle : {30.0f, -17.5f, 100.0f, 200.0f, 300.0f, 90.0f, 45.0f, 315.0f}) {
      std::vector<uint32_t> one, eight;
      {
        WorkerCount w(1);
        one = Pixels(*Rotate(engine, src.get(), angle));
      }
      {
        WorkerCount w(8);
        tvx::test::RecordingUi ui;
        eight = Pixels(*Rotate(engine, src.get(), angle));
      }
      EXPECT_EQ(one, eight) << "engine " << engine << " angle " << angle;
    }
  }
}

TEST(SurfaceRotate, EscReturnsTheResultFlaggedCancelled) {
  auto src = MakePattern(1200, 100);
  // 30 degrees: W3 = trunc(cos 30 * 1200 + sin 30 * 100 + 0.5) + 1 = 1090, H2 = trunc(cos 30 * 100 +
  // sin 30 * 1200 + 0.5) + 1 = 688; 120 degrees turns first and swaps them. The shears run in bands
  // of 64 result rows with one worker, 512 with eight, one pump before each.
  const struct { int workers, pump; float angle; int w, h; } cases[] = {
      {1, 1, 30, 1090, 688}, {1, 5, 30, 1090, 688}, {8, 1, 30, 1090, 688}, {8, 2, 30, 1090, 688},
      {1, 10, 120, 688, 1090}, {8, 3, 120, 688, 1090},
  };
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << c.workers << " workers, pump " << c.pump << ", angle " << c.angle);
    WorkerCount w(c.workers);
    tvx::test::RecordingUi ui;
    ui.escAtPump = c.pump;
    auto out = Rotate(1, src.get(), c.angle);
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(out->IsCancelled());
    EXPECT_EQ(out->GetWidth(), c.w);
    EXPECT_EQ(out->GetHeight(), c.h);
    EXPECT_FALSE(ui.bar.visible);
  }
  tvx::test::RecordingUi ui;
  EXPECT_FALSE(Rotate(1, src.get(), 30)->IsCancelled());
}

TEST(SurfaceRotate, EmptyAndSinglePixelSources) {
  auto empty = MakePattern(0, 0);
  auto one = MakeSurface(1, 1, 4, {0xFF102030u});
  for (int engine : {0, 1}) {
    for (float angle : {30.0f, 90.0f, 181.0f}) {
      auto out = Rotate(engine, empty.get(), angle);
      ASSERT_NE(out, nullptr);
      EXPECT_LE(out->GetPixelCount(), 1);  // the shear sizes add one line each way
      ASSERT_NE(Rotate(engine, one.get(), angle), nullptr);
    }
  }
  EXPECT_EQ(Pixels(*Rotate(1, one.get(), 90)), (std::vector<uint32_t>{0xFF102030u}));
}

TEST(SurfaceRotate, GreySourcesAreReadAsFourBytePixels) {
  auto grey = MakeSurface(2, 1, 1, {10, 200});
  auto out = Rotate(1, grey.get(), 90);
  ASSERT_EQ(out->GetBytesPerPixel(), 4);
  EXPECT_EQ(Pixels(*out), (std::vector<uint32_t>{0xC8C8C8C8u, 0x0A0A0A0Au}));
  EXPECT_EQ(Rotate(2, grey.get(), 90), nullptr);
}

}  // namespace
