// The drawing operations of the stroke sketches, called directly on small buffers: exact bytes.
#include "filters/artistic/sketch_primitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/filter_test_support.h"
#include "filters/run_filter.h"
#include "platform/os/random.h"

namespace {

using tvx::test::At;
using tvx::test::Bgra;
using tvx::test::Uniform;

constexpr Bgra kWhite{255, 255, 255, 255};
constexpr s_Pixel32 kBlack{0, 0, 0, 255};
constexpr float kFlat = 0.0f;  // along +x: cos 1, sin 0

s_FilterRegion Whole(const CSurfaceData& s) { return {0, 0, s.GetWidth(), s.GetHeight(), s.GetWidth(), s.GetHeight()}; }

// The blue byte of every pixel of row y.
std::vector<int> RowB(const CSurfaceData& s, int y) {
  std::vector<int> out;
  for (int x = 0; x < s.GetWidth(); ++x) out.push_back(At(s, x, y).B);
  return out;
}

TEST(SketchDab, ConeFallsLinearlyFromTheCentreAndKeepsAlpha) {
  auto dst = Uniform(7, 7, {255, 255, 255, 77});
  CSketchCanvas canvas(*dst, Whole(*dst));
  const uint8_t black[4] = {0, 0, 0, 255};
  SketchDab(canvas, 3, 3, 3, black, 0.8f);
  // Distance 0, 1, sqrt 2, 2, sqrt 5, sqrt 8, 3 (and beyond): 255 x (1 - a) truncated, a in floats.
  EXPECT_EQ(At(*dst, 3, 3), (Bgra{50, 50, 50, 77}));
  EXPECT_EQ(At(*dst, 4, 3).B, 118);
  EXPECT_EQ(At(*dst, 4, 4).B, 147);
  EXPECT_EQ(At(*dst, 3, 1).B, 187);
  EXPECT_EQ(At(*dst, 5, 4).B, 203);
  EXPECT_EQ(At(*dst, 5, 5).B, 243);
  EXPECT_EQ(At(*dst, 0, 3).B, 255);
  EXPECT_EQ(At(*dst, 6, 3).B, 255);  // the dab's last column is cx + r - 1
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(At(*dst, x, y).A, 77);
}

TEST(SketchDab, RadiusOneTouchesOnlyTheCentreAndRadiusZeroNothing) {
  auto dst = Uniform(3, 3, kWhite);
  CSketchCanvas canvas(*dst, Whole(*dst));
  const uint8_t ink[4] = {17, 17, 17, 255};
  SketchDab(canvas, 1, 1, 0, ink, 0.8f);
  SketchDab(canvas, 1, 1, -2, ink, 0.8f);
  EXPECT_EQ(At(*dst, 1, 1), kWhite);
  SketchDab(canvas, 1, 1, 1, ink, 0.8f);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(At(*dst, x, y).R, x == 1 && y == 1 ? 64 : 255) << x << "," << y;
}

TEST(SketchDab, CentreOffTheImageOrCanvasDrawsOnlyWhatLiesInside) {
  auto dst = Uniform(4, 4, kWhite);
  const uint8_t black[4] = {0, 0, 0, 255};
  {
    CSketchCanvas canvas(*dst, Whole(*dst));
    SketchDab(canvas, -1, -1, 3, black, 1.0f);
    SketchDab(canvas, 1 << 30, 1 << 30, 1 << 30, black, 1.0f);  // no overflow
  }
  EXPECT_EQ(At(*dst, 0, 0).B, 120);  // distance sqrt 2 of 3 from the centre: a = 1 - sqrt(2) / 3
  EXPECT_EQ(At(*dst, 3, 3).B, 255);
  // Clipped to the canvas: the pixels outside its bounds stay.
  auto clipped = Uniform(4, 4, kWhite);
  CSketchCanvas half(*clipped, {0, 0, 2, 4, 4, 4});
  SketchDab(half, 2, 1, 2, black, 1.0f);
  EXPECT_LT(At(*clipped, 1, 1).B, 255);
  EXPECT_EQ(At(*clipped, 2, 1).B, 255);
}

// The dab as plainly written: every pixel of the square, its weight from its distance.
void PlainDab(CSurfaceData& dst, const s_FilterRegion& clip, int cx, int cy, int r, const uint8_t* colour, float o) {
  if (r <= 0) return;
  for (int y = std::max({cy - r, 0, clip.Top}); y < std::min({cy + r, dst.GetHeight(), clip.Bottom}); ++y)
    for (int x = std::max({cx - r, 0, clip.Left}); x < std::min({cx + r, dst.GetWidth(), clip.Right}); ++x) {
      const double d = std::sqrt(double(cx - x) * (cx - x) + double(cy - y) * (cy - y));
      float a = static_cast<float>(o - double(o) / r * d);
      if (a < 0.0f) a = 0.0f;
      const float b = 1.0f - a;
      uint8_t* p = dst.GetPixelPtr(x, y);
      for (int k = 0; k < 3; ++k)
        p[k] = static_cast<uint8_t>(static_cast<int>(double(colour[k]) * a + double(p[k]) * b));
    }
}

TEST(SketchDab, ByteIdenticalToThePlainSquareLoop) {
  tvx::os::RandomStream random(99);
  for (int round = 0; round < 400; ++round) {
    std::unique_ptr<CSurfaceData> a(tvx::test::PatternSurface(48, 37, 4)), b(tvx::test::PatternSurface(48, 37, 4));
    const s_FilterRegion clip{
        random.Next() % 20, random.Next() % 15, 20 + random.Next() % 29, 15 + random.Next() % 23, 48, 37};
    CSketchCanvas canvas(*a, clip);
    for (int dab = 0; dab < 6; ++dab) {
      const int cx = random.Next() % 80 - 16, cy = random.Next() % 70 - 16, r = random.Next() % 70;
      const float o = dab % 2 ? 0.75f : static_cast<float>(random.Next()) / tvx::os::kRandMax;
      const uint8_t colour[4] = {uint8_t(random.Next()), uint8_t(random.Next()), uint8_t(random.Next()), 0};
      SketchDab(canvas, cx, cy, r, colour, o);
      PlainDab(*b, clip, cx, cy, r, colour, o);
    }
    ASSERT_EQ(tvx::test::Bytes(*a), tvx::test::Bytes(*b)) << round;
  }
}

TEST(SketchPencilStroke, WeightsRiseAlongTheStrokeAndLengthsCoverEvenCounts) {
  auto dst = Uniform(8, 3, kWhite);
  CSketchCanvas canvas(*dst, Whole(*dst));
  SketchPencilStroke(canvas, 4, 1, kFlat, 4, kBlack);  // points 2..5, colour weight 0.12 .. 0.21
  EXPECT_EQ(RowB(*dst, 1), (std::vector<int>{255, 255, 224, 216, 209, 201, 255, 255}));
  SketchPencilStroke(canvas, 4, 0, kFlat, 2, kBlack);  // the centre and one step back
  EXPECT_EQ(RowB(*dst, 0), (std::vector<int>{255, 255, 255, 216, 201, 255, 255, 255}));
  SketchPencilStroke(canvas, 4, 2, kFlat, 1, kBlack);  // nothing
  SketchPencilStroke(canvas, 4, 2, kFlat, 0, kBlack);
  EXPECT_EQ(RowB(*dst, 2), std::vector<int>(8, 255));
  SketchPencilStroke(canvas, 4, 2, kFlat, 3, kBlack);  // odd: 2 points, weight step 0.12 / 3
  EXPECT_EQ(RowB(*dst, 2), (std::vector<int>{255, 255, 255, 221, 211, 255, 255, 255}));
  EXPECT_EQ(At(*dst, 3, 1).A, 255);
}

TEST(SketchPencilStroke, RepeatedAndOffImagePointsAreSkipped) {
  auto dst = Uniform(4, 4, kWhite);
  CSketchCanvas canvas(*dst, Whole(*dst));
  // At 45 degrees steps -2, -1, 0 land on (0,0), (1,1), (2,2); step 1 truncates to (2,2) again.
  SketchPencilStroke(canvas, 2, 2, 0.785398163f, 4, kBlack);
  EXPECT_EQ(At(*dst, 0, 0).B, 224);
  EXPECT_EQ(At(*dst, 1, 1).B, 216);
  EXPECT_EQ(At(*dst, 2, 2).B, 209);  // not blended a second time
  EXPECT_EQ(At(*dst, 3, 3).B, 255);
  // Off the image: the steps still count (the inside points get their own weights).
  auto edge = Uniform(2, 1, kWhite);
  CSketchCanvas edgeCanvas(*edge, Whole(*edge));
  SketchPencilStroke(edgeCanvas, 0, 0, kFlat, 4, kBlack);  // points -2, -1 (off), 0, 1
  EXPECT_EQ(RowB(*edge, 0), (std::vector<int>{209, 201}));
}

TEST(SketchScanLine, DarkRunsTakeTheInkAndTheFirstLightPointIsBlended) {
  // Dark when (B + G + R) / 48 < 2, i.e. the sum below 96.
  auto src = Uniform(7, 1, {200, 200, 200, 255});
  for (int x : {0, 1, 4}) {
    uint8_t* p = src->GetPixelPtr(x, 0);
    p[0] = p[1] = p[2] = 31;
  }
  auto dst = Uniform(7, 1, {255, 255, 255, 9});
  CSketchCanvas canvas(*dst, Whole(*dst));
  SketchScanLine(canvas, *src, 0, 0, Whole(*dst), static_cast<float>(2 * 3.14159265358979323846), {17, 17, 17, 255}, 2);
  EXPECT_EQ(RowB(*dst, 0), (std::vector<int>{17, 17, 207, 255, 17, 207, 255}));
  EXPECT_EQ(At(*dst, 0, 0).A, 9);
  // Clipped to the canvas, the run still follows the source: the first point inside is blended.
  auto clipped = Uniform(7, 1, kWhite);
  CSketchCanvas right(*clipped, {2, 0, 7, 1, 7, 1});
  SketchScanLine(right, *src, 0, 0, Whole(*clipped), 0.0f, {17, 17, 17, 255}, 2);
  EXPECT_EQ(RowB(*clipped, 0), (std::vector<int>{255, 255, 207, 255, 17, 207, 255}));
}

TEST(SketchLevelStroke, WidthAcrossAndStopOnANewLevel) {
  // Level (R + G + B) / 3: 30 for columns 0..2, 200 from column 3.
  auto src = Uniform(6, 3, {30, 30, 30, 255});
  for (int y = 0; y < 3; ++y)
    for (int x = 3; x < 6; ++x) std::fill_n(src->GetPixelPtr(x, y), 3, uint8_t(200));
  auto dst = Uniform(6, 3, kWhite);
  CSketchCanvas canvas(*dst, Whole(*dst));
  // Width 2: offsets -1 and 0 across (rows 0 and 1); colour weight 0.636, 0.672, ... The centre point
  // of step 3 lies on the new level: drawn, then the stroke ends.
  SketchLevelStroke(canvas, *src, 0, 1, kFlat, 10, 2, kBlack, 1);
  const std::vector<int> drawn{92, 83, 74, 65, 255, 255};
  EXPECT_EQ(RowB(*dst, 0), drawn);
  EXPECT_EQ(RowB(*dst, 1), drawn);
  EXPECT_EQ(RowB(*dst, 2), std::vector<int>(6, 255));

  // Width 1 draws nothing; an odd width 3 draws like 2; a level step of 0 is taken as 1.
  auto one = Uniform(6, 3, kWhite);
  CSketchCanvas oneCanvas(*one, Whole(*one));
  SketchLevelStroke(oneCanvas, *src, 0, 1, kFlat, 10, 1, kBlack, 1);
  for (int y = 0; y < 3; ++y) EXPECT_EQ(RowB(*one, y), std::vector<int>(6, 255));
  SketchLevelStroke(oneCanvas, *src, 0, 1, kFlat, 10, 3, kBlack, 0);
  EXPECT_EQ(RowB(*one, 0), drawn);
  EXPECT_EQ(RowB(*one, 1), drawn);
  EXPECT_EQ(At(*one, 0, 1).A, 255);
}

TEST(SketchCrayonStroke, StartDelayDabsAndLevelChanges) {
  auto src = Uniform(10, 1, {90, 90, 90, 255});
  int draws = 0;
  auto randOf = [&](int value) {
    return std::function<int()>([&draws, value] {
      ++draws;
      return value;
    });
  };
  // Fewer than 4 steps: nothing drawn, no random number taken.
  auto dst = Uniform(10, 1, kWhite);
  {
    CSketchCanvas canvas(*dst, Whole(*dst));
    SketchCrayonStroke(*src, canvas, 0, 0, kFlat, 3, 1, randOf(0));
    SketchCrayonStroke(*src, canvas, 0, 0, kFlat, 0, 1, randOf(0));
  }
  EXPECT_EQ(draws, 0);
  EXPECT_EQ(RowB(*dst, 0), std::vector<int>(10, 255));
  // 4 steps, delay rand() mod 1 = 0: step 0 waits, steps 1..3 dab (radius 1) with opacity falling
  // from 0.5 by 0.49 / 4 a step.
  {
    CSketchCanvas canvas(*dst, Whole(*dst));
    SketchCrayonStroke(*src, canvas, 0, 0, kFlat, 4, 1, randOf(5));
  }
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(RowB(*dst, 0), (std::vector<int>{255, 192, 212, 233, 255, 255, 255, 255, 255, 255}));
  // 8 steps, delay 1 mod 2 = 1: steps 0 and 1 wait. At column 4 the level changes: that step dabs in
  // the old colour, takes the new one and waits one step again (column 5), then dabs in it.
  std::fill_n(src->GetPixelPtr(4, 0), 3, uint8_t(0));
  std::fill_n(src->GetPixelPtr(5, 0), 3, uint8_t(0));
  std::fill_n(src->GetPixelPtr(6, 0), 3, uint8_t(0));
  std::fill_n(src->GetPixelPtr(7, 0), 3, uint8_t(0));
  auto eight = Uniform(10, 1, {255, 255, 255, 1});
  {
    CSketchCanvas canvas(*eight, Whole(*eight));
    SketchCrayonStroke(*src, canvas, 0, 0, kFlat, 8, 1, randOf(1));
  }
  const std::vector<int> row = RowB(*eight, 0);
  EXPECT_EQ(std::vector<int>(row.begin(), row.begin() + 5), (std::vector<int>{255, 255, 192, 202, 212}));
  EXPECT_EQ(row[5], 255);
  EXPECT_EQ(row[6], 221);  // black now, at the opacity of step 6
  EXPECT_EQ(At(*eight, 6, 0).A, 1);
}

TEST(SketchEdges, SobelAndInkMeasuresOnAStep) {
  // Red 0 in column 0, 255 in columns 1 and 2: a vertical edge at column 1.
  auto src = Uniform(4, 3, {0, 0, 255, 255});
  for (int y = 0; y < 3; ++y) src->GetPixelPtr(0, y)[2] = 0;
  const s_SobelEdge e = SobelEdge(*src, 1, 1);
  EXPECT_EQ(e.Gx, 255);
  EXPECT_EQ(e.Gy, 0.0f);
  EXPECT_EQ(e.Magnitude, 255);
  EXPECT_NEAR(e.Direction(), 3.14159265358979323846 / 2, 1e-6);
  EXPECT_EQ(InkEdge(*src, 1, 1), 217);  // (255 + 255 sqrt 2 + 255) / 4
  EXPECT_EQ(SobelEdge(*src, 2, 1).Magnitude, 0);
}

TEST(SketchRanges, ExtendedScanRangeKeepsAWholeNeighbourhood) {
  struct Case {
    s_FilterRegion region;
    int w, h;
    s_FilterRegion want;  // Left, Top, Right, Bottom
  } cases[] = {
      {{0, 0, 10, 10}, 10, 10, {1, 1, 8, 8}},                                      // never the first, nor the last two
      {{4, 4, 6, 6}, 10, 10, {3, 3, 7, 7}},                                        // one pixel around the region
      {{0, 0, 5, 3}, 10, 10, {1, 1, 6, 4}},   {{0, 0, 3, 3}, 3, 3, {1, 1, 1, 1}},  // too small: empty
      {{0, 0, 1, 1}, 1, 1, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    const s_FilterRegion r = ExtendedScanRange(c.region, c.w, c.h);
    EXPECT_EQ(r.Left, c.want.Left);
    EXPECT_EQ(r.Top, c.want.Top);
    EXPECT_EQ(r.Right, c.want.Right);
    EXPECT_EQ(r.Bottom, c.want.Bottom);
  }
}

TEST(SketchCanvas, PrivateMarginIsDrawnApartAndOnlyTheRegionCommitted) {
  auto dst = Uniform(6, 4, {1, 2, 3, 4});
  std::vector<uint8_t> buffer;
  CSketchCanvas canvas(*dst, {2, 1, 4, 3, 6, 4}, 1, buffer);
  ASSERT_TRUE(canvas.IsPrivate());
  EXPECT_EQ(canvas.Bounds().Left, 1);
  EXPECT_EQ(canvas.Bounds().Right, 5);
  EXPECT_EQ(canvas.Bounds().Top, 0);
  EXPECT_EQ(canvas.Bounds().Bottom, 4);
  canvas.Fill(kSketchPaper);
  EXPECT_EQ(At(*dst, 2, 1), (Bgra{1, 2, 3, 4}));  // nothing reaches the destination before Commit
  canvas.Commit();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(At(*dst, x, y), (x >= 2 && x < 4 && y >= 1 && y < 3 ? kWhite : Bgra{1, 2, 3, 4})) << x << "," << y;
  // The whole image has no margin: drawing goes straight to the destination.
  CSketchCanvas whole(*dst, Whole(*dst), 5, buffer);
  EXPECT_FALSE(whole.IsPrivate());
}

TEST(SketchCanvas, FillSetsEveryPixelOfItsBoundsAndNoOther) {
  // Paper (one byte value) and a colour of four different bytes, straight on the destination.
  for (s_Pixel32 colour : {kSketchPaper, s_Pixel32{10, 20, 30, 40}}) {
    auto dst = Uniform(7, 5, {1, 2, 3, 4});
    CSketchCanvas canvas(*dst, {1, 1, 6, 4, 7, 5});
    canvas.Fill(colour);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) {
        const bool inside = x >= 1 && x < 6 && y >= 1 && y < 4;
        EXPECT_EQ(At(*dst, x, y), (inside ? Bgra{colour.B, colour.G, colour.R, colour.A} : Bgra{1, 2, 3, 4}))
            << x << "," << y;
      }
  }
}

}  // namespace
