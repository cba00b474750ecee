// Grey watercolour: the brush, the drag and the wash through the registry.
#include "filters/artistic/grey_watercolour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "artistic_test_support.h"
#include "filters/edge_operators.h"
#include "paint_test_support.h"
#include "filters/artistic/paint_support.h"
#include "filters/filter_test_support.h"
#include "platform/os/random.h"

namespace {

using tvx::test::At;
using tvx::test::Bgra;
using tvx::test::PatternSurface;
using tvx::test::RunWith;
using tvx::test::Uniform;

using Punto = CFilter_AcquarelloGrigio32_2008::CFilter_AcquarelloGrigio32_2008_Punto;
using GreyWatercolour = tvx::test::SeededFilterTest;

std::function<int()> Always(int value) {
  return [value] { return value; };
}

TEST(GreyWatercolourBrush, RaggedDiscInsideTheSquare) {
  Punto brush;
  brush.MakeBrush(2, Always(1));  // b = 1: only cell (1, 1) lies inside
  EXPECT_EQ(std::vector<uint32_t>(brush.Mask(), brush.Mask() + 36), [] {
    std::vector<uint32_t> v(36, 0);
    v[3] = 0xFFFFFFFFu;
    return v;
  }());
  brush.MakeBrush(5, Always(2));  // even draws leave every cell clear
  for (int i = 0; i < 81; ++i) EXPECT_EQ(brush.Mask()[i], 0u);
  // D = 5, b = 3: the disc of radius 3 around (3, 3), cut by the 5 x 5 square.
  brush.MakeBrush(5, Always(7));
  const char* want[5] = {".....", ".####", ".####", ".####", ".####"};
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) EXPECT_EQ(brush.Mask()[i * 5 + j] != 0, want[i][j] == '#') << i << "," << j;
}

TEST(GreyWatercolourBrush, DragRepeatsThePatchAndStopsAtTheBorder) {
  std::unique_ptr<CSurfaceData> img(PatternSurface(16, 16, 4));
  auto before = tvx::test::Bytes(*img);
  CSketchCanvas canvas(*img, {0, 0, 16, 16, 16, 16});
  Punto brush;
  brush.MakeBrush(2, Always(1));
  // Direction 0: sin 0, cos 1, so the patch at (5 + 1, 5 + 1) is laid again two and four rows down.
  brush.Drag(canvas, 5, 5, 0, 5);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool copy = x == 6 && (y == 8 || y == 10);
      const Bgra want = copy ? At(*img, 6, 6)
                             : Bgra{before[(y * 16 + x) * 4], before[(y * 16 + x) * 4 + 1],
                                    before[(y * 16 + x) * 4 + 2], before[(y * 16 + x) * 4 + 3]};
      EXPECT_EQ(At(*img, x, y), want) << x << "," << y;
    }
  // Closer than D to a border: nothing is copied.
  auto edge = tvx::test::Bytes(*img);
  brush.Drag(canvas, 1, 7, 0, 20);
  brush.Drag(canvas, 7, 15, 0, 20);
  EXPECT_EQ(tvx::test::Bytes(*img), edge);
}

// The drag as a plain loop: every brush pixel tested against the canvas on its own.
void PlainDrag(const Punto& brush, CSketchCanvas& canvas, int x, int y, int a, uint8_t length) {
  const int d = brush.Side();
  const double theta = double(a) * 180.0 / 3.14159265358979323846;
  const float s = static_cast<float>(std::sin(theta)), c = static_cast<float>(std::cos(theta));
  std::vector<uint32_t> patch(static_cast<size_t>(d) * d);
  for (int i = 0; i < length; i += 2) {
    const int col = static_cast<int>(double(i) * s + x), row = static_cast<int>(double(i) * c + y);
    if (col + d > canvas.ImageWidth() || col - d < 0 || row + d > canvas.ImageHeight() || row - d < 0) return;
    for (int j = 0; j < d; ++j)
      for (int k = 0; k < d; ++k) {
        const bool held = canvas.Holds(col + k, row + j);
        if (i == 0) {
          uint32_t pixel = 0;
          if (held) std::memcpy(&pixel, canvas.At(col + k, row + j), 4);
          patch[j * d + k] = brush.Mask()[j * d + k] & pixel;
        }
        if (brush.Mask()[j * d + k] && held) std::memcpy(canvas.At(col + k, row + j), &patch[j * d + k], 4);
      }
  }
}

// Drags wholly on the canvas, across its edges and off the image, on a canvas over the whole image,
// one over a region, and a private one with a margin, against the plain loop.
TEST(GreyWatercolourBrush, DragSameBytesAsPlainLoop) {
  const s_FilterRegion region{9, 6, 41, 30, 50, 37};
  for (int side : {1, 2, 5, 9})
    for (int kind = 0; kind < 3; ++kind) {
      std::unique_ptr<CSurfaceData> fast(PatternSurface(50, 37, 4)), plain(PatternSurface(50, 37, 4));
      std::vector<uint8_t> fastBuffer, plainBuffer;
      auto canvasOf = [&](CSurfaceData& img, std::vector<uint8_t>& buffer) {
        if (kind == 0) return CSketchCanvas(img, {0, 0, 50, 37, 50, 37});
        if (kind == 1) return CSketchCanvas(img, region);
        return CSketchCanvas(img, region, 4, buffer);
      };
      CSketchCanvas fastCanvas = canvasOf(*fast, fastBuffer), plainCanvas = canvasOf(*plain, plainBuffer);
      if (kind == 2) {
        ASSERT_TRUE(fastCanvas.IsPrivate());
        fastCanvas.Fill({1, 2, 3, 4}), plainCanvas.Fill({1, 2, 3, 4});
        for (int y = 0; y < 37; y += 3)
          for (int x = 0; x < 50; x += 2)
            if (fastCanvas.Holds(x, y)) {
              fastCanvas.At(x, y)[0] = plainCanvas.At(x, y)[0] = uint8_t(x * 5 + y);
            }
      }
      Punto brush;
      uint32_t state = 17;
      auto next = [&state] { return int((state = state * 1103515245u + 12345u) >> 16) & 0x7FFF; };
      brush.MakeBrush(static_cast<uint8_t>(side), next);
      for (int n = 0; n < 400; ++n) {
        const int x = next() % 50, y = next() % 37, a = next() % 180;
        const auto length = static_cast<uint8_t>(next() % 21);
        brush.Drag(fastCanvas, x, y, a, length);
        PlainDrag(brush, plainCanvas, x, y, a, length);
      }
      fastCanvas.Commit(), plainCanvas.Commit();
      ASSERT_EQ(tvx::test::Bytes(*fast), tvx::test::Bytes(*plain)) << "side " << side << ", canvas " << kind;
      if (kind == 2) {
        ASSERT_EQ(fastBuffer, plainBuffer) << "side " << side;
      }
    }
}

TEST_F(GreyWatercolour, FlatPhotoGivesTheToneOfItsLadderStep) {
  // Thresholds 10, 45, 80, 115, 150: grey 150 is not above 150, so its base tone is 180; the grain
  // adds 20 - (0..39). Alpha 0. The last row and column are never washed, only reached by drags.
  struct Case {
    uint8_t grey;
    int lo, hi;
  } cases[] = {{150, 161, 200}, {151, 236, 255}, {10, 31, 70}, {11, 81, 120}};
  for (const Case& c : cases)
    for (int workers : {1, 4}) {
      auto src = Uniform(21, 15, {c.grey, c.grey, c.grey, 255});
      auto dst = RunWith(140, *src, {35, 3, 6}, workers);
      for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 21; ++x) {
          const Bgra p = At(*dst, x, y);
          if ((x == 20 || y == 14) && p == Bgra{0x5A, 0x5A, 0x5A, 0x5A}) continue;
          ASSERT_TRUE(p.B == p.R && p.G == p.R && p.A == 0 && p.R >= c.lo && p.R <= c.hi)
              << int(c.grey) << " on " << workers << " at " << x << "," << y << ": " << int(p.R);
        }
    }
}

TEST_F(GreyWatercolour, EdgesHalveTheWashTowardsTheirDarkness) {
  // Grey 200 | 255 with DETTAGLIO 8 (thresholds 10 .. 42): both sides wash to 236..255, and the
  // Frei-Chen measure of the step, 187, is above the top threshold: the wash there becomes
  // (t >> 1) + (d >> 1) with d in 5..14.
  auto src = tvx::test::Halves(16, 10, 8, 200, 255);
  for (int workers : {1, 2}) {
    auto dst = RunWith(140, *src, {8, 2, 5}, workers);
    for (int y = 1; y <= 7; ++y)
      for (int x : {3, 7, 8, 12}) {
        const Bgra p = At(*dst, x, y);
        const bool edge = x == 7 || x == 8;
        EXPECT_TRUE(p.A == 0 && (edge ? p.R >= 120 && p.R <= 134 : p.R >= 236)) << x << "," << y << ": " << int(p.R);
      }
  }
}

TEST_F(GreyWatercolour, SameBytesAsDrawingEachValueInTurn) {
  // One worker over the whole picture, replayed with the stream drawn one value at a time: the wash
  // (one draw a pixel), the brush, every drag (column % W, row % H, direction % 180 on the canvas) and
  // the edges, with the same stream position at each stage.
  constexpr int W = 61, H = 43;
  auto src = tvx::test::Busy(W, H, 3);
  const s_FilterRegion whole{0, 0, W, H, W, H};
  for (int detail : {8, 35})
    for (int side : {2, 5, 9})
      for (int length : {5, 12}) {
        SetFilterRunSeed(4242);
        auto dst = RunWith(140, *src, {detail, side, length});
        SetFilterRunSeed(20261217);
        CSurfaceData ref(W, H, 4, CMemManager::ModeRam);
        for (int y = 0; y < H; ++y) std::memset(ref.GetRowPtr(y), 0x5A, 4 * W);
        tvx::os::RandomStream random(4242);
        auto rand = [&] { return random.Next(); };
        const s_ThresholdLadder ladder(10, detail);
        static constexpr uint8_t kBase[6] = {255, 180, 150, 120, 100, 50};
        for (int y = 0; y < H - 1; ++y)
          for (int x = 0; x < W - 1; ++x) {
            const uint8_t* s = src->GetPixelPtr(x, y);
            const int v = std::clamp(kBase[ladder.ToneOf(GreyOf(s[2], s[1], s[0]))] + 20 - rand() % 40, 0, 255);
            uint8_t* d = ref.GetPixelPtr(x, y);
            d[0] = d[1] = d[2] = static_cast<uint8_t>(v), d[3] = 0;
          }
        Punto brush;
        brush.MakeBrush(static_cast<uint8_t>(side), rand);
        CSketchCanvas canvas(ref, whole);
        for (int n = 0; n < W * H / 10; ++n) {
          const int x = rand() % W, y = rand() % H;
          if (x < W - 1 && y < H - 1) brush.Drag(canvas, x, y, rand() % 180, static_cast<uint8_t>(length));
        }
        for (int y = 1; y < H - 2; ++y)
          for (int x = 1; x < W - 2; ++x) {
            const int m = EdgeFreiChen(s_Red3x3::Read(*src, x, y));
            const int dark = m > ladder.T[4]   ? rand() % 10 + 5
                             : m > ladder.T[3] ? 35 - rand() % 30
                             : m > ladder.T[2] ? 70 - rand() % 40
                                               : 0;
            if (dark == 0) continue;
            uint8_t* p = ref.GetPixelPtr(x, y);
            for (int ch = 0; ch < 3; ++ch) p[ch] = static_cast<uint8_t>((p[ch] >> 1) + (dark >> 1));
            p[3] = static_cast<uint8_t>(p[3] >> 1);
          }
        for (int y = 0; y < H; ++y)
          ASSERT_EQ(std::memcmp(dst->GetRowPtr(y), ref.GetRowPtr(y), 4 * W), 0)
              << "row " << y << ", detail " << detail << ", side " << side << ", length " << length;
      }
}

TEST(Divisor, EqualsTheDivision) {
  // Every value rand() gives against every divisor up to a wide image, then large values and divisors.
  for (uint32_t d = 1; d <= 2048; ++d) {
    const CDivisor r(d);
    for (int n = 0; n <= tvx::os::kRandMax; ++n) {
      ASSERT_EQ(r.Remainder(n), n % static_cast<int>(d)) << n << " % " << d;
      ASSERT_EQ(r.Quotient(uint32_t(n)), uint32_t(n) / d) << n << " / " << d;
    }
  }
  tvx::os::RandomStream stream(7);
  for (uint32_t d : {2049u, 4999u, 6000u, 32768u, 65537u, 1000003u, 0x7FFFFFFFu}) {
    const CDivisor r(d);
    auto check = [&](uint32_t n) {
      if (n <= 0x7FFFFFFFu) {
        ASSERT_EQ(r.Remainder(int(n)), int(n) % static_cast<int>(d)) << n << " % " << d;
      }
      ASSERT_EQ(r.Quotient(n), n / d) << n << " / " << d;
    };
    for (int i = 0; i < 100000; ++i) check(uint32_t(stream.Next()) << 17 ^ uint32_t(stream.Next()) << 2 ^ uint32_t(i));
    for (uint32_t n : {0u, 1u, d - 1, d, 0x7FFFFFFFu, 0xFFFFFFFFu}) check(n);
  }
}

}  // namespace
