/*
 * Checks resizing by method number, 0 to 8, from single kernel values up to whole images. Short
 * lines with hand-computed results pin the rounding and the edge handling, and the weights table
 * is tested apart from any pixels. Larger patterns are then compared between one and eight workers
 * and against recorded hashes. The remaining tests cover progress, cancelling with Esc, empty
 * sizes, grey sources and refused input. Tests that depend on the band size set the global worker
 * count through WorkerCount, which puts it back on leaving the scope.
 */
#include "surface/surface_resize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "support/recording_ui.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"
#include "surface/surface_resize_filters.h"
#include "surface_fixtures.h"

namespace {

using tvx::test::MakePattern;
using tvx::test::MakeSurface;
using tvx::test::Pixels;

// The old count is read by the member initialiser, which runs before the constructor body
// overwrites the global, so the destructor can restore it even when an ASSERT leaves the test
// early.
struct WorkerCount {
  uint8_t saved = GlobalParam.WorkerThreadCount;
  explicit WorkerCount(int n) { GlobalParam.WorkerThreadCount = static_cast<uint8_t>(n); }
  ~WorkerCount() { GlobalParam.WorkerThreadCount = saved; }
};

std::unique_ptr<CSurfaceData> Resize(int type, CSurfaceData* source, int w, int h, int progress = 0) {
  return std::unique_ptr<CSurfaceData>(CSurfaceResize(progress).ResizeSurface(uint8_t(type), source, w, h));
}

// Arguments come in the order blue, green, red, alpha, the reverse of the 0xAARRGGBB notation.
uint32_t Px(uint8_t b, uint8_t g, uint8_t r, uint8_t a) { return uint32_t(a) << 24 | uint32_t(r) << 16 | g << 8 | b; }

// The same line of pixels laid out as a row and as a column, so both passes are checked.
struct Line {
  std::vector<uint32_t> in, out;
};

// The other dimension stays 1 on both sides, so the lengths change along one axis and a single
// expected list serves both directions.
void ExpectLine(int type, const Line& line) {
  const int n = int(line.in.size()), m = int(line.out.size());
  for (bool column : {false, true}) {
    SCOPED_TRACE(column ? "column" : "row");
    auto src = MakeSurface(column ? 1 : n, column ? n : 1, 4, line.in);
    auto out = Resize(type, src.get(), column ? 1 : m, column ? m : 1);
    EXPECT_EQ(Pixels(*out), line.out);
  }
}

TEST(SurfaceResize, BoxAveragesPairsWhenHalving) {
  // Halves round up: (10 + 11) / 2 = 10.5 gives 11, and 100.5 gives 101. The second pair has alpha
  // 0 and its colours still average normally, so colour is not weighted by alpha.
  ExpectLine(2, {{Px(10, 10, 200, 255), Px(11, 12, 0, 255), Px(20, 100, 1, 0), Px(30, 101, 2, 0)},
                 {Px(11, 11, 100, 255), Px(25, 101, 2, 0)}});
}

TEST(SurfaceResize, BilinearEnlargementNormalisesTheEdgeWeights) {
  // Edge weights 0.75 (plus a zero) are normalised to 1; inside, 0.75 / 0.25 mixes, + 0.5 truncated.
  ExpectLine(4, {{Px(0, 255, 9, 200), Px(100, 155, 10, 200)},
                 {Px(0, 255, 9, 200), Px(25, 230, 9, 200), Px(75, 180, 10, 200), Px(100, 155, 10, 200)}});
}

TEST(SurfaceResize, FastTakesNearestColumnsWithAlphaInBothDepths) {
  const std::vector<uint32_t> row = {Px(1, 2, 3, 4), Px(5, 6, 7, 8), Px(9, 10, 11, 12), Px(13, 14, 15, 16)};
  auto src = MakeSurface(4, 1, 4, row);
  // Result column x reads source column x * 4 / 2, giving 0 and 2; when doubling, 0, 0.5, 1 and
  // 1.5 truncate to 0, 0, 1, 1.
  EXPECT_EQ(Pixels(*Resize(0, src.get(), 2, 1)), (std::vector<uint32_t>{row[0], row[2]}));
  auto two = MakeSurface(2, 1, 4, {row[0], row[1]});
  EXPECT_EQ(Pixels(*Resize(0, two.get(), 4, 1)), (std::vector<uint32_t>{row[0], row[0], row[1], row[1]}));

  auto grey = MakeSurface(2, 3, 1, {1, 2, 3, 4, 5, 6});
  auto g = Resize(0, grey.get(), 4, 2);
  EXPECT_EQ(g->GetBytesPerPixel(), 1);
  EXPECT_EQ(Pixels(*g), (std::vector<uint32_t>{1, 1, 2, 2, 3, 3, 4, 4}));  // rows 0 and 1 (trunc 1.5)
}

TEST(SurfaceResize, MipMapAveragesWithWrapAroundAndClearsAlpha) {
  auto square = MakeSurface(2, 2, 4, {Px(0, 4, 8, 255), Px(4, 8, 12, 255), Px(8, 12, 16, 255), Px(13, 16, 21, 255)});
  // Each channel is the truncated mean of four pixels: blue 25 / 4 gives 6, red 57 / 4 gives 14.
  EXPECT_EQ(Pixels(*Resize(1, square.get(), 1, 1)), (std::vector<uint32_t>{Px(6, 10, 14, 0)}));

  // At equal size each pixel is averaged with its right neighbour, and the last one with the
  // first: blue (90 + 10) / 2 = 50. Green (60 + 101) / 2 = 80.5 truncates to 80.
  auto row = MakeSurface(3, 1, 4, {Px(10, 20, 30, 9), Px(50, 60, 70, 9), Px(90, 101, 111, 9)});
  EXPECT_EQ(Pixels(*Resize(1, row.get(), 3, 1)),
            (std::vector<uint32_t>{Px(30, 40, 50, 0), Px(70, 80, 90, 0), Px(50, 60, 70, 0)}));
}

TEST(SurfaceResize, KernelValues) {
  // Negative x checks that the kernels are symmetric, and the points on a kernel's edge fix which
  // side the limit belongs to: type 2 still gives 1 at 0.5, while type 4 is already 0 at 1.
  const struct {
    int type;
    double x, value;
  } cases[] = {
      {2, 0.5, 1},      {2, -0.51, 0},   {4, 0.25, 0.75},      {4, 1.0, 0},
      {3, 0, 8.0 / 9},  {3, 1, 1.0 / 18}, {3, -1.5, -5.0 / 144}, {3, 2, 0},
      {5, 0, 4.0 / 6},  {5, 1, 1.0 / 6}, {5, 1.5, 1.0 / 48},    {5, 2, 0},
      {6, 0, 1},        {6, 1, 0},       {6, -0.5, 0.5625},     {6, 1.5, -0.0625},
      {7, 0, 1},        {7, 3, 0},       {7, 1, 0},             {7, 0.5, 0.6079271018540267},
      {8, 0, 1},        {8, 0.5, 0},     {8, -0.25, 0.34},      {8, 0.6, 0},
  };
  for (auto c : cases) {
    auto k = CSurfaceResizeFilters::Create(uint8_t(c.type));
    EXPECT_NEAR(k->Filter(c.x), c.value, 1e-12) << "type " << c.type << " x " << c.x;
  }
  // Method 1 averages without a kernel and 9 is past the last method, so neither has a filter
  // object.
  EXPECT_EQ(CSurfaceResizeFilters::Create(1), nullptr);
  EXPECT_EQ(CSurfaceResizeFilters::Create(9), nullptr);
}

TEST(SurfaceResize, WeightsTableWindowsAndNormalisation) {
  CSurfaceResizeLanczos3Filters lanczos;
  // Halving widens the kernel to 6 and scales it by 0.5.
  CSurfaceResizeWeightsTable half(lanczos, 5, 10);
  // 2 * 6 + 1 source pixels, the widest window a result pixel can have.
  EXPECT_EQ(half.GetWindowSize(), 13);
  EXPECT_EQ(half.GetLineLength(), 5);
  // Result pixel 2 is centred at 2.5 * 2 - 0.5 = 4.5; reaching 6 either way passes both ends of
  // the source, so the window is clipped to 0..9.
  EXPECT_EQ(half.GetLeft(2), 0);
  EXPECT_EQ(half.GetRight(2), 9);
  double sum = 0;
  for (int k = 0; k <= 9; ++k) sum += half.GetWeights(2)[k];
  EXPECT_NEAR(sum, 1.0, 1e-12);
  EXPECT_NEAR(half.GetWeights(2)[4], half.GetWeights(2)[5], 1e-15);  // centre 4.5 sits between them

  // Bilinear doubling: the edge windows sum to 0.75 and are normalised; only then are zero weights
  // dropped from the right end (a zero on the left stays).
  CSurfaceResizeBilinearFilters bilinear;
  CSurfaceResizeWeightsTable twice(bilinear, 4, 2);
  EXPECT_EQ(twice.GetWindowSize(), 3);
  // The centres are -0.25, 0.25, 0.75 and 1.25. The first is 1.25 away from source pixel 1, so
  // that weight is 0 and the window shrinks to one pixel; the last has its zero on the left and
  // keeps both.
  const struct { int left, right; double w0, w1; } expect[] = {{0, 0, 1, 0}, {0, 1, 0.75, 0.25}, {0, 1, 0.25, 0.75}, {0, 1, 0, 1}};
  for (int u = 0; u < 4; ++u) {
    EXPECT_EQ(twice.GetLeft(u), expect[u].left) << u;
    EXPECT_EQ(twice.GetRight(u), expect[u].right) << u;
    EXPECT_DOUBLE_EQ(twice.GetWeights(u)[0], expect[u].w0) << u;
    // Past the right end there is no weight to check.
    if (expect[u].right == 1) {
      EXPECT_DOUBLE_EQ(twice.GetWeights(u)[1], expect[u].w1) << u;
    }
  }
  CSurfaceResizeBoxFilters box;
  CSurfaceResizeWeightsTable empty(box, 0, 3);
  EXPECT_EQ(empty.GetLineLength(), 0);
}

TEST(SurfaceResize, FilteredResizeToTheSameSizeIsACopyWithDpi) {
  auto src = MakePattern(9, 7);
  src->SetDpi(300, 150);
  // Starts at 2 because method 1 alters pixels even at equal size. Kernels such as 3 and 5, whose
  // centre weight is below 1, would blur here if they were applied.
  for (int type = 2; type <= 8; ++type) {
    auto out = Resize(type, src.get(), 9, 7);
    EXPECT_EQ(Pixels(*out), Pixels(*src)) << type;
    EXPECT_EQ(out->GetDpi(), (std::pair<float, float>{300, 150}));
  }
  // A real change of size does not carry the source's dpi over.
  EXPECT_EQ(Resize(7, src.get(), 5, 3)->GetDpi(), (std::pair<float, float>{96, 96}));
}

TEST(SurfaceResize, EveryMethodGivesTheSameBytesOnOneAndEightWorkers) {
  auto src = MakePattern(157, 101);
  // Narrower but taller, wider but lower, and smaller both ways.
  const struct { int w, h; } sizes[] = {{61, 203}, {311, 40}, {40, 33}};
  for (int type = 0; type <= 8; ++type) {
    for (auto size : sizes) {
      for (int progress : {0, 1}) {
        tvx::test::RecordingUi ui;
        std::vector<uint32_t> one, eight;
        {
          // The inner scope restores the count before the second run sets its own.
          WorkerCount w(1);
          one = Pixels(*Resize(type, src.get(), size.w, size.h, progress));
        }
        {
          WorkerCount w(8);
          eight = Pixels(*Resize(type, src.get(), size.w, size.h, progress));
        }
        EXPECT_EQ(one, eight) << "type " << type << " to " << size.w << "x" << size.h;
      }
    }
  }
}

// Both passes made band by band straight into the result give the bytes the whole intermediate
// buffer gave (recorded from it): enlarged, reduced, and stretched either way (each order of passes).
TEST(SurfaceResize, BandsGiveTheBytesOfTheWholeBufferPasses) {
  auto src = tvx::test::MakeNoise(157, 101, 157 * 31 + 101);
  src->SetDpi(300, 200);
  // The sizes are double, about a quarter, three times the width at the same height, and a third
  // of the width at about twice the height.
  const struct { int type, w, h; uint64_t hash; } cases[] = {
      {3, 314, 202, 0xc04566cf75ce161cull}, {3, 40, 26, 0xceecddacc94da429ull},  {3, 471, 101, 0x75ad3bf4cc2856f1ull},
      {3, 53, 203, 0xec1ee84831245bf6ull},  {7, 314, 202, 0x391c894dbbb9eb7cull}, {7, 40, 26, 0xe986f41bce5fe230ull},
      {7, 471, 101, 0x6358918294accba9ull}, {7, 53, 203, 0x9a29510fc930c8dbull},  {8, 314, 202, 0x94159f2d91bdc29bull},
      {8, 40, 26, 0x8c09e3bc2c44d47aull},   {8, 471, 101, 0xc24eea7a5bc3db25ull}, {8, 53, 203, 0x19edffb29d850ef6ull},
  };
  // Both worker counts are held to the same hashes, so the split into bands must not affect a
  // single byte.
  for (int workers : {1, 8}) {
    WorkerCount w(workers);
    for (auto c : cases)
      EXPECT_EQ(tvx::test::BufferHash(*Resize(c.type, src.get(), c.w, c.h)), c.hash) << c.type << " " << c.w << "x" << c.h;
  }
}

TEST(SurfaceResize, EscDuringTheRunGivesAFlaggedBufferOfTheNewSize) {
  auto src = MakePattern(200, 150);
  const auto before = Pixels(*src);
  // Bands of 32 result rows with one worker, of 256 with eight; the horizontal pass runs first for
  // the tall result, the vertical one for the wide result.
  for (auto [w, h] : {std::pair{120, 600}, {600, 300}}) {
    for (int workers : {1, 8}) {
      // Pump 9 is reached only with one worker: 300 rows in bands of 32 make 10 bands, while with
      // eight workers 600 rows in bands of 256 make just 3.
      for (int pump : workers == 1 ? std::vector<int>{2, 9} : std::vector<int>{2}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h << ", " << workers << " workers, Esc at pump " << pump);
        WorkerCount count(workers);
        tvx::test::RecordingUi ui;
        ui.escAtPump = pump;
        auto out = Resize(7, src.get(), w, h, 1);
        // Cancelling still returns a buffer; the fatal check guards the dereferences below.
        ASSERT_NE(out, nullptr);
        EXPECT_TRUE(out->IsCancelled());
        EXPECT_EQ(out->GetWidth(), w);
        EXPECT_EQ(out->GetHeight(), h);
        EXPECT_FALSE(ui.bar.visible);
        EXPECT_EQ(Pixels(*src), before);
      }
    }
  }
  tvx::test::RecordingUi ui;
  ui.escAtPump = 1;
  EXPECT_FALSE(Resize(7, src.get(), 120, 90, 0)->IsCancelled());  // no progress, no cancel
  EXPECT_EQ(ui.pumps, 0);
}

TEST(SurfaceResize, ProgressCountsTheResultRows) {
  // Fixes the band at 32 rows; with eight workers all 70 rows would fit in one band and give a
  // single step.
  WorkerCount w(1);
  tvx::test::RecordingUi ui;
  auto src = MakePattern(8, 100);
  ui.bar.positions.clear();
  auto out = Resize(4, src.get(), 4, 70, 1);  // both passes band by band, 32 result rows a band
  // (The first 0 is the progress object's own reset when it is made.)
  EXPECT_EQ(ui.bar.positions, (std::vector<int>{0, 0, 45, 91}));
  EXPECT_EQ(ui.pumps, 3);
  EXPECT_FALSE(ui.bar.visible);
}

TEST(SurfaceResize, EmptySizesGiveEmptyBuffers) {
  auto src = MakePattern(5, 4);
  auto empty = MakePattern(0, 0);
  for (int type = 0; type <= 8; ++type) {
    for (auto [w, h] : {std::pair{0, 0}, {0, 3}, {3, 0}}) {
      auto out = Resize(type, src.get(), w, h);
      EXPECT_EQ(out->GetWidth(), w);
      EXPECT_EQ(out->GetHeight(), h);
    }
    // With no source pixels to read, the result still has the requested size and is filled with
    // zeros.
    EXPECT_EQ(Pixels(*Resize(type, empty.get(), 2, 2)), std::vector<uint32_t>(4, 0u)) << type;
  }
}

TEST(SurfaceResize, GreySourcesAreWidenedForTheFourByteMethods) {
  auto grey = MakeSurface(4, 1, 1, {10, 11, 20, 30});
  auto out = Resize(2, grey.get(), 2, 1);
  ASSERT_EQ(out->GetBytesPerPixel(), 4);
  // The grey value is copied into all four bytes, alpha included, before averaging: 10 and 11 give
  // 11 in each channel, not an opaque 255.
  EXPECT_EQ(Pixels(*out), (std::vector<uint32_t>{Px(11, 11, 11, 11), Px(25, 25, 25, 25)}));
  // An unknown method and a null source both yield null, not an empty buffer.
  EXPECT_EQ(Resize(9, grey.get(), 2, 1), nullptr);
  CSurfaceData* none = nullptr;
  EXPECT_EQ(CSurfaceResize(0).ResizeSurface(7, none, 2, 2), nullptr);
}

}  // namespace
