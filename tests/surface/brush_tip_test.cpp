#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "brush_test_util.h"
#include "surface/global_param.h"
#include "surface/surface_brush_classic.h"
#include "surface/surface_brush_stroke.h"

namespace {

using namespace tvx::test;

CSurfaceData* SolidTip(int w, int h, uint8_t v) { return Surface1(w, h, v).release(); }

TEST(BrushCoverage, AccumulationFillsWhatIsLeft) {
  struct Case {
    int c, t, expected;
  };
  const Case cases[] = {{0, 255, 255}, {255, 255, 255}, {200, 0, 200}, {0, 128, 128}, {128, 128, 192}, {254, 1, 255}};
  for (const Case& c : cases) EXPECT_EQ(AccumulateCoverage(c.c, c.t), c.expected) << c.c << " + " << c.t;
}

TEST(BrushClassic, TipImageAndOutline) {
  CSurfaceBrushClassicClass brush;
  CSurfaceData* out = new CSurfaceData(3, 3, 4);
  brush.MakeTipOutline(out);  // no tip: the old image goes, nothing comes
  EXPECT_EQ(out, nullptr);

  brush.AdoptTip(SolidTip(5, 4, 255));
  brush.MakeTipOutline(out);
  ASSERT_NE(out, nullptr);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      const bool border = x == 0 || y == 0 || x == 4 || y == 3;
      EXPECT_EQ(Px(*out, x, y), (border ? Bgra{0, 0, 0, 0} : Bgra{255, 255, 255, 255})) << x << "," << y;
    }
  brush.MakeTipImage(out);
  EXPECT_EQ(Px(*out, 2, 2), (Bgra{255, 255, 255, 0}));
  delete out;
}

TEST(BrushClassic, StampSkipsColumnsTheStrokeAlreadySpans) {
  Coverage cov(12, 3);
  CSurfaceBrushClassicClass brush;
  brush.AdoptTip(SolidTip(5, 1, 128));
  brush.SetCoverageSlot(cov.Slot());
  brush.Stamp(5, 1);  // columns 3..7
  brush.Stamp(5, 1);  // wholly inside: nothing changes
  brush.Stamp(3, 1);  // columns 1..5: only 1..2 lie left of the covered span
  for (int x = 0; x < 12; ++x) EXPECT_EQ(cov(x, 1), x >= 1 && x <= 7 ? 128 : 0) << x;
  int32_t x0, x1;
  cov.Spans().GetSpan(1, x0, x1);
  EXPECT_EQ(std::make_pair(x0, x1), std::make_pair(1, 8));
}

TEST(BrushClassic, StampOnACornerPaintsTheQuarterInside) {
  Coverage cov(10, 10);
  CSurfaceBrushClassicClass brush;
  brush.AdoptTip(SolidTip(4, 4, 255));
  brush.SetCoverageSlot(cov.Slot());
  brush.Stamp(0, 0);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(cov(x, y), x < 2 && y < 2 ? 255 : 0) << x << "," << y;
  brush.Stamp(11, 11);  // beyond the far corner: the tip's first column and row land at 9
  EXPECT_EQ(cov(9, 9), 255);
  EXPECT_EQ(cov(8, 9), 0);
}

// Records every stamp the stroke makes through its stamp callback.
class RecordingClassic : public CSurfaceBrushClassicClass {
 public:
  std::vector<std::pair<int, int>> stamps;
  void Stamp(int32_t x, int32_t y) override { stamps.emplace_back(x, y); }
};

TEST(BrushClassic, StrokeStampsEveryUnitStepAndTheEndPoint) {
  RecordingClassic brush;
  s_BrushPressure from, to;
  to.x = 10;
  to.y = 4;
  to.value[0] = 100;
  brush.Stroke(from, to);
  const std::vector<std::pair<int, int>> expected = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1},  {5, 2},
                                                     {6, 2}, {7, 2}, {8, 3}, {9, 3}, {10, 4}, {10, 4}};
  EXPECT_EQ(brush.stamps, expected);
  EXPECT_EQ(brush.GetCurrentPoint().value[0], 100);
  EXPECT_EQ(brush.GetCarry(), 0.0f);
}

TEST(BrushStrokeTip, SmallestAndFlatDiscTips) {
  CSurfaceBrushFastClass brush;
  brush.SetTip(0, 1, 255, 255);
  const CSurfaceData* tip = brush.GetTip();
  ASSERT_EQ(tip->GetWidth(), 2);
  EXPECT_EQ(brush.GetTipWidth(), 1);
  EXPECT_EQ(At(*tip, 0, 0) + At(*tip, 1, 0) + At(*tip, 0, 1), 0);
  EXPECT_EQ(At(*tip, 1, 1), 255);

  brush.SetTip(0, 0, 255, 255);  // below 1: the smallest tip
  EXPECT_EQ(brush.GetTip()->GetWidth(), 2);

  brush.SetTip(0, 10, 255, 255);
  tip = brush.GetTip();
  ASSERT_EQ(tip->GetWidth(), 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      EXPECT_EQ(At(*tip, x, y), std::hypot(10 - x, 10 - y) < 10 ? 255 : 0) << x << "," << y;
}

TEST(BrushStrokeTip, SoftProfileInHalfAndQuarterPixels) {
  // Radius 10, hardness 0, opacity 200: p[k] = trunc((k x 256 / n) x 200) / 256 over n = 2r (4r).
  CSurfaceBrushFastClass fast;
  CSurfaceBrushFastSmoothClass smooth;
  fast.SetTip(0, 10, 200, 0);
  smooth.SetTip(0, 10, 200, 0);
  struct Case {
    int x, y, fast, smooth;
  };
  const Case cases[] = {
      {10, 10, 200, 200}, {11, 10, 180, 180}, {15, 10, 100, 100}, {19, 10, 20, 20},
      {11, 11, 180, 175},  // e = 1.41: half pixels round to 2, quarter pixels to 5
      {0, 10, 0, 0},       // e = 10 is outside
  };
  for (const Case& c : cases) {
    EXPECT_EQ(At(*fast.GetTip(), c.x, c.y), c.fast) << c.x << "," << c.y;
    EXPECT_EQ(At(*smooth.GetTip(), c.x, c.y), c.smooth) << c.x << "," << c.y;
  }
}

TEST(BrushStrokeTip, OutlineThresholds) {
  CSurfaceBrushFastClass fast;
  CSurfaceBrushFastSmoothClass smooth;
  fast.SetTip(0, 4, 255, 0);  // values fall to 63 at e = 3
  smooth.SetTip(0, 4, 255, 0);
  CSurfaceData* a = nullptr;
  CSurfaceData* b = nullptr;
  fast.MakeTipOutline(a);
  smooth.MakeTipOutline(b);
  // (4, 1): e = 3, value 63 in both tips, the neighbour above is outside (0): the Fast outline
  // takes it (>= 8), the smooth one needs 64 and lies further in.
  EXPECT_EQ(At(*fast.GetTip(), 4, 1), 63);
  EXPECT_EQ(At(*smooth.GetTip(), 4, 1), 63);
  EXPECT_EQ(Px(*a, 4, 1)[0], 0);
  EXPECT_EQ(Px(*b, 4, 1)[0], 255);
  EXPECT_EQ(Px(*a, 4, 4)[0], 255);  // centre
  EXPECT_EQ(Px(*a, 0, 0), (Bgra{255, 255, 255, 255}));
  delete a;
  delete b;
}

TEST(BrushStrokeTip, GrainStaysInItsRangeAndFollowsTheSeed) {
  struct Case {
    CSurfaceBrushGrainClass* brush;
    int lo, hi;
  };
  CSurfaceBrushMatitaClass matita, matita2;
  CSurfaceBrushGessoClass gesso;
  for (const Case& c : {Case{&matita, 90, 109}, Case{&gesso, 60, 139}}) {
    c.brush->SetGrainSeed(12345);
    c.brush->SetTip(0, 12, 100, 255);  // flat 100: every inside pixel is the grain percentage
    const CSurfaceData& tip = *c.brush->GetTip();
    int lo = 255, hi = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
        if (std::hypot(12 - x, 12 - y) >= 12) {
          EXPECT_EQ(At(tip, x, y), 0);
          continue;
        }
        lo = std::min<int>(lo, At(tip, x, y));
        hi = std::max<int>(hi, At(tip, x, y));
      }
    EXPECT_GE(lo, c.lo);
    EXPECT_LE(hi, c.hi);
    EXPECT_GT(hi - lo, (c.hi - c.lo) / 2);  // the grain really varies
  }
  // The same seed gives the same grain.
  matita2.SetGrainSeed(12345);
  matita2.SetTip(0, 12, 100, 255);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) ASSERT_EQ(At(*matita.GetTip(), x, y), At(*matita2.GetTip(), x, y));
}

// Distance of (x, y) from the segment (50, 50)-(100, 50).
double SegmentDistance(int x, int y) {
  const double cx = std::clamp(x, 50, 100);
  return std::hypot(x - cx, y - 50.0);
}

TEST(BrushStroke, HorizontalBandFollowsTheTipProfile) {
  Coverage cov(160, 100);
  CSurfaceBrushFastClass brush;
  brush.SetTip(0, 10, 255, 255);
  brush.SetCoverageSlot(cov.Slot());
  s_BrushPressure from, to;
  from.x = 50;
  from.y = 50;
  to.x = 100;
  to.y = 50;
  brush.Stroke(from, to);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 160; ++x) {
      const double d = SegmentDistance(x, y);
      if (d <= 8) {
        EXPECT_EQ(cov(x, y), 255) << x << "," << y;
      } else if (d > 11) {
        EXPECT_EQ(cov(x, y), 0) << x << "," << y;
      }
    }
  // The spans cover the whole triangles: the band's half-width is the tip's half-diagonal 10 x 1.414.
  EXPECT_EQ(cov.Spans().GetMinRow(), 35);
  EXPECT_EQ(cov.Spans().GetMaxRow(), 64);
}

TEST(BrushStroke, RepeatedSegmentsByKind) {
  // Hardness 0 keeps the samples below 255, so accumulation shows.
  s_BrushPressure from, to;
  from.x = 20;
  from.y = 20;
  to.x = 40;
  to.y = 25;
  auto twice = [&](CSurfaceBrushStrokeClass& brush) {
    Coverage cov(64, 48);
    brush.SetTip(0, 6, 255, 0);
    brush.SetCoverageSlot(cov.Slot());
    brush.Stroke(from, to);
    const uint8_t first = cov(30, 22), firstMax = [&] {
      int m = 0;
      for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) m = std::max<int>(m, cov(x, y));
      return m;
    }();
    brush.Stroke(from, to);
    return std::make_tuple(int(first), firstMax, int(cov(30, 22)));
  };
  CSurfaceBrushPhotoClass photo;
  CSurfaceBrushFastClass fast;
  CSurfaceBrushMatitaClass matita;
  CSurfaceBrushFastSmoothClass smooth;
  auto [p1, pMax, p2] = twice(photo);
  EXPECT_GT(p1, 0);
  EXPECT_EQ(p2, p1);  // the maximum of the same samples
  auto [f1, fMax, f2] = twice(fast);
  EXPECT_EQ(f1, p1);  // one pass adds each pixel once: the sample itself
  EXPECT_GT(f2, f1);
  matita.SetGrainSeed(7);
  auto [m1, mMax, m2] = twice(matita);
  EXPECT_GT(m2, m1);
  auto [s1, sMax, s2] = twice(smooth);
  EXPECT_LE(sMax, 3 * 31);  // at most 31 per triangle pass; edge pixels belong to up to three
  EXPECT_GT(s2, s1);
  (void)fMax;
  (void)mMax;
  (void)pMax;
}

TEST(BrushStroke, SegmentsOutsideOrOfNoLengthAddNothing) {
  CSurfaceBrushFastClass brush;
  brush.SetTip(0, 5, 255, 255);
  s_BrushPressure a, b;
  const std::pair<std::pair<int, int>, std::pair<int, int>> segments[] = {
      {{-50, 20}, {-30, 24}},   // wholly left
      {{10, -40}, {30, -20}},   // wholly above
      {{15, 15}, {15, 15}},     // one point
      {{500, 20}, {900, 30}},   // wholly right
  };
  for (const auto& s : segments) {
    Coverage cov(40, 40);
    brush.SetCoverageSlot(cov.Slot());
    a.x = s.first.first;
    a.y = s.first.second;
    b.x = s.second.first;
    b.y = s.second.second;
    brush.Stroke(a, b);
    EXPECT_TRUE(cov.Empty()) << a.x << "," << a.y;
  }
}

// --- Tips and outlines built by the workers against the plain per-pixel loops ---------------------

// The tip without grain as the plain loop over every pixel builds it.
std::vector<uint8_t> PlainTip(int size, int opacity, int hardness, int res) {
  const int r = std::max(size, 1);
  const int N = res * r;
  const int n = static_cast<int>((int64_t(256) - hardness) * N / 256);
  std::vector<int> p(static_cast<size_t>(N) + 1);
  for (int k = 0; k <= N; ++k)
    p[k] = k < n ? static_cast<int>(std::trunc((k * 256.0 / n) * opacity)) / 256 : opacity;
  std::vector<uint8_t> tip(static_cast<size_t>(4) * r * r);
  for (int y = 0; y < 2 * r; ++y)
    for (int x = 0; x < 2 * r; ++x) {
      const double e = std::sqrt(double(int64_t(r - y) * (r - y) + int64_t(r - x) * (r - x)));
      tip[size_t(y) * 2 * r + x] = e >= r ? 0 : static_cast<uint8_t>(p[N - static_cast<int>(res * e)]);
    }
  return tip;
}

// The outline as the plain neighbour test marks it: 0 where a tip pixel of at least minValue lies
// on the border or beside one below neighbourBelow, 255 elsewhere.
std::vector<uint8_t> PlainOutline(const CSurfaceData& tip, int minValue, int neighbourBelow) {
  const int w = tip.GetWidth(), h = tip.GetHeight();
  auto at = [&](int x, int y) { return tip.GetRowPtr(y)[x]; };
  std::vector<uint8_t> out(static_cast<size_t>(4) * w * h, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (at(x, y) < minValue) continue;
      const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      if (border || at(x - 1, y) < neighbourBelow || at(x + 1, y) < neighbourBelow || at(x, y - 1) < neighbourBelow ||
          at(x, y + 1) < neighbourBelow)
        std::fill_n(out.begin() + (size_t(y) * w + x) * 4, 4, uint8_t(0));
    }
  return out;
}

std::vector<uint8_t> Bytes(const CSurfaceData& s) {
  const size_t row = size_t(s.GetWidth()) * s.GetBytesPerPixel();
  std::vector<uint8_t> bytes(row * s.GetHeight());
  for (int y = 0; y < s.GetHeight(); ++y) std::copy_n(s.GetRowPtr(y), row, bytes.begin() + row * y);
  return bytes;
}

// Gives the outline builder to the test.
struct OutlineOf : CSurfaceBrushClassicClass {
  static void Make(const CSurfaceData& tip, CSurfaceData*& out, int minValue, int below) {
    TipToOutline(tip, out, minValue, below);
  }
};

// The kinds without grain build their tips from a quarter on the workers: the same bytes as the
// plain loop, on one worker and on eight, for odd and even sizes, soft and hard, and their outlines.
TEST(BrushStrokeTip, SmoothTipsAndOutlinesMatchThePlainLoopsOnAnyWorkerCount) {
  struct Kind {
    std::unique_ptr<CSurfaceBrushStrokeClass> brush;
    int res, minValue, below;
  };
  std::vector<Kind> kinds;
  kinds.push_back({std::make_unique<CSurfaceBrushFastClass>(), 2, 8, 8});
  kinds.push_back({std::make_unique<CSurfaceBrushPhotoClass>(), 2, 8, 8});
  kinds.push_back({std::make_unique<CSurfaceBrushFastSmoothClass>(), 4, 64, 1});
  for (const int workers : {1, 8}) {
    SetWorkerThreadCount(workers);
    for (Kind& k : kinds)
      for (const int size : {0, 1, 2, 3, 5, 64, 257})
        for (const int hardness : {0, 100, 255})
          for (const int opacity : {255, 137, 0}) {
            SCOPED_TRACE(::testing::Message() << "workers " << workers << " res " << k.res << " size " << size
                                              << " hardness " << hardness << " opacity " << opacity);
            k.brush->SetTip(0, size, opacity, hardness);
            const CSurfaceData& tip = *k.brush->GetTip();
            ASSERT_EQ(Bytes(tip), PlainTip(size, opacity, hardness, k.res));
            CSurfaceData* outline = nullptr;
            k.brush->MakeTipOutline(outline);
            ASSERT_EQ(Bytes(*outline), PlainOutline(tip, k.minValue, k.below));
            delete outline;
          }
  }
  // The photo brush at its largest size.
  kinds[1].brush->SetTip(0, 1024, 255, 90);
  EXPECT_EQ(Bytes(*kinds[1].brush->GetTip()), PlainTip(1024, 255, 90, 2));
  SetWorkerThreadCount(1);
}

// Outlines of tips that are not discs: one row, one column, a ragged grey field, both thresholds.
TEST(BrushStrokeTip, OutlinesOfAnyTipMatchThePlainNeighbourTest) {
  SetWorkerThreadCount(8);
  std::vector<std::unique_ptr<CSurfaceData>> tips;
  tips.push_back(Surface1(7, 1, 200));
  tips.push_back(Surface1(1, 9, 200));
  tips.push_back(Surface1(1, 1, 8));
  auto field = Surface1(23, 17, 0);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 23; ++x) field->GetRowPtr(y)[x] = uint8_t((x * 37 + y * 91 + x * y * 13) % 256);
  tips.push_back(std::move(field));
  for (const auto& tip : tips)
    for (const auto& [minValue, below] : {std::pair{8, 8}, std::pair{64, 1}, std::pair{0, 256}}) {
      SCOPED_TRACE(::testing::Message() << tip->GetWidth() << "x" << tip->GetHeight() << " " << minValue);
      CSurfaceData* out = nullptr;
      OutlineOf::Make(*tip, out, minValue, below);
      EXPECT_EQ(Bytes(*out), PlainOutline(*tip, minValue, below));
      delete out;
    }
  SetWorkerThreadCount(1);
}

}  // namespace

TEST(BrushStroke, FastSmoothHalvesTheTipFieldsAsIntegers) {
  // Radius 3: the half-diagonal is sqrt(1 + 1), so a horizontal band spans rows 18 to 21 around y 20
  // (real halves, sqrt(1.5^2 + 1.5^2) = 2.12, would reach rows 17 and 22). The other kinds keep the
  // whole tip fields: sqrt(3^2 + 3^2) = 4.24 reaches rows 15 to 24.
  s_BrushPressure from, to;
  from.x = 20;
  from.y = 20;
  to.x = 40;
  to.y = 20;
  CSurfaceBrushFastSmoothClass smooth;
  CSurfaceBrushFastClass fast;
  const struct { CSurfaceBrushStrokeClass* brush; int minRow, maxRow; } cases[] = {{&smooth, 18, 21}, {&fast, 15, 24}};
  for (const auto& c : cases) {
    Coverage cov(64, 48);
    c.brush->SetTip(0, 3, 255, 255);
    c.brush->SetCoverageSlot(cov.Slot());
    c.brush->Stroke(from, to);
    EXPECT_EQ(cov.Spans().GetMinRow(), c.minRow);
    EXPECT_EQ(cov.Spans().GetMaxRow(), c.maxRow);
    for (int x = 0; x < 64; ++x) {
      EXPECT_EQ(cov(x, c.minRow - 1), 0) << x;
      EXPECT_EQ(cov(x, c.maxRow + 1), 0) << x;
    }
  }
}
