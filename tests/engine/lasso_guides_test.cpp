// The lasso fill and drawing, the composition guides and the cut-out layer, through their commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/guides.h"
#include "engine/lasso.h"
#include "engine/line_canvas.h"
#include "engine/mask_manager.h"
#include "engine_fixtures.h"
#include "surface/surface_data.h"

namespace {

// Records the lines drawn (move-to, line-to pairs) and the rectangles.
class RecordingCanvas : public CLineCanvas {
 public:
  // For a line these are its two ends, for a rectangle left, top, right and bottom. The defaulted
  // comparison lets a test compare whole vectors of them.
  struct Segment {
    int32_t x0, y0, x1, y1;
    bool operator==(const Segment&) const = default;
  };
  void SetPenStyle(PenStyle) override {}
  void SetPenWidth(int32_t w) override { width = w; }
  void SetPenMode(PenMode m) override { mode = m; }
  void MoveTo(int32_t x, int32_t y) override { px = x, py = y; }
  // Each line starts at the pen position and leaves the pen at its end, so a run of calls is
  // recorded as a connected chain.
  void LineTo(int32_t x, int32_t y) override {
    lines.push_back({px, py, x, y});
    px = x, py = y;
  }
  void Rectangle(int32_t l, int32_t t, int32_t r, int32_t b) override { rects.push_back({l, t, r, b}); }
  std::vector<Segment> lines, rects;
  PenMode mode = PenMode::Copy;
  int32_t width = 0, px = 0, py = 0;
};

class LassoTest : public tvx::test::EngineTest {
 protected:
  void Add(int32_t x, int32_t y) {
    s_Point p{x, y};
    Run(73, &p);
  }
  void Close(int32_t x, int32_t y) {
    s_Point p{x, y};
    Run(74, &p);
  }
  void Fill(uint8_t value, uint8_t mode) { Run(75, &value, &mode); }
  CSurfaceData& Layer() { return *engine->GetMaskManager()->GetMaskLayerData(); }
  uint8_t At(int x, int y) { return *Layer().GetPixelPtr8(x, y); }
  // Command 72 starts the outline, 73 adds a corner, and 74 adds the last one and then the first
  // again, which closes it.
  void Triangle() {
    Run(72);
    Add(10, 10);
    Add(50, 10);
    Close(30, 40);
  }
};

TEST_F(LassoTest, TriangleFillsFromLeftCrossingUpToTheRightOne) {
  OpenPattern(60, 50);
  Run(48);  // a blank mask, masks enabled
  Triangle();
  Fill(255, CTavrix_Lazo::kModeSet);
  for (int x = 0; x < 60; ++x) ASSERT_EQ(At(x, 10), 0) << x;
  // On row 11 the left edge is at 10 + 20/30 = 10.67 and the right one at 50 - 20/30 = 49.33. Both
  // are cut to whole numbers and the right one is excluded, so 10 to 48 are filled.
  for (int x = 0; x < 60; ++x) ASSERT_EQ(At(x, 11), x >= 10 && x < 49 ? 255 : 0) << x;
  for (int x = 0; x < 60; ++x) ASSERT_EQ(At(x, 40), 0) << x;
  // Row 39 has its crossings at 29.33 and 30.67, so the span from 29 up to 30 holds this one
  // pixel.
  EXPECT_EQ(At(29, 39), 255);
  EXPECT_EQ(At(31, 39), 0);

  // Subtract takes the triangle away, and stops at 0 on an empty mask.
  Fill(255, CTavrix_Lazo::kModeSubtract);
  EXPECT_EQ(At(30, 20), 0);
  Fill(255, CTavrix_Lazo::kModeSubtract);
  EXPECT_EQ(At(30, 20), 0);
  // Starting from a full mask shows both sides: the inside drops to 0 and the outside keeps 255.
  Layer().Fill(255, 255, 255, 255);
  Fill(255, CTavrix_Lazo::kModeSubtract);
  EXPECT_EQ(At(30, 20), 0);
  EXPECT_EQ(At(5, 20), 255);
  Fill(0x0F, CTavrix_Lazo::kModeSet);
  Fill(0xF0, CTavrix_Lazo::kModeAdd);
  EXPECT_EQ(At(30, 20), 0xFF);
}

TEST_F(LassoTest, FarOutCornersAreClippedWithoutOverflow) {
  OpenPattern(20, 10);
  Run(48);
  // At 2000000000 the distance between two corners is 4000000000, more than an int32_t holds, so
  // the edge arithmetic has to be wider.
  for (int32_t big : {100, 2000000000}) {
    Layer().Fill(0, 0, 0, 0);
    Run(72);
    Add(-big, -big);
    Add(big, -big);
    Add(big, big);
    Close(-big, big);
    Fill(255, CTavrix_Lazo::kModeSet);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x) ASSERT_EQ(At(x, y), 255) << big << " " << x << "," << y;
  }
}

// The fill written out plainly: every edge tested on every row, every covered byte by its mode.
void ReferenceFill(const std::vector<s_Point>& corners, CSurfaceData& t, uint8_t value, uint8_t mode) {
  const size_t n = corners.size();
  for (int y = 0; y < t.GetHeight(); ++y) {
    std::vector<int64_t> crossings;
    // j starts at the last corner, so the edge from the last to the first is tested too and the
    // outline needs no repeated first point.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const s_Point& a = corners[i];
      const s_Point& b = corners[j];
      // An edge counts on the row of its lower end but not on that of its upper end. Flat edges
      // therefore never count, a corner between two edges is not counted twice in passing, and a
      // closed outline gives an even number of crossings on every row.
      if ((a.y < y && b.y >= y) || (b.y < y && a.y >= y)) {
        const double x = a.x + (double(y) - a.y) / (double(b.y) - a.y) * (double(b.x) - a.x);
        // Truncation goes towards zero, so -0.5 becomes 0 and not -1; the limits keep the cast
        // within int64_t.
        crossings.push_back(static_cast<int64_t>(std::clamp(std::trunc(x), -1e15, 1e15)));
      }
    }
    std::sort(crossings.begin(), crossings.end());
    // Sorted crossings are taken in pairs, so overlapping parts fill by the even-odd rule. Two
    // equal crossings give an empty span.
    for (size_t k = 0; k + 1 < crossings.size(); k += 2)
      for (int64_t x = std::max<int64_t>(crossings[k], 0); x < std::min<int64_t>(crossings[k + 1], t.GetWidth()); ++x) {
        uint8_t& px = *t.GetPixelPtr8(int(x), y);
        if (mode == CTavrix_Lazo::kModeSet) px = value;
        else if (mode == CTavrix_Lazo::kModeAdd) px = uint8_t(px | value);
        else px = px > value ? uint8_t(px - value) : 0;
      }
  }
}

TEST(LassoFillTest, EqualsThePlainFillOnEveryShapeSizeAndMode) {
  // A fixed seed gives the same shapes and pixels on every run, so a failure can be repeated.
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short periods, so the lowest eight are
    // dropped.
    return (seed >> 8) % range;
  };
  const int sizes[][2] = {{1, 1}, {1, 9}, {9, 1}, {2, 3}, {33, 17}, {64, 40}, {101, 63}};
  for (const auto& size : sizes) {
    const int w = size[0], h = size[1];
    for (int shape = 0; shape < 12; ++shape) {
      // Corners inside and around the picture, with flat edges and repeated corners; some shapes far out.
      CTavrix_Lazo lasso(nullptr);
      std::vector<s_Point> corners;
      // From 1 to 40 corners, so outlines too short to enclose an area are covered as well.
      const int count = 1 + int(next(40));
      for (int i = 0; i < count; ++i) {
        s_Point p{int32_t(next(2 * w + 8)) - w / 2 - 4, int32_t(next(2 * h + 8)) - h / 2 - 4};
        // Shapes 3, 7 and 11 throw every third corner far out. The row stays within about 98
        // million for the largest height here, so the product fits in an int32_t.
        if (shape % 4 == 3 && i % 3 == 0) p = s_Point{i % 2 ? -2000000000 : 2000000000, p.y * 1000000};
        if (i > 0 && next(6) == 0) p.y = corners.back().y;
        if (i > 0 && next(9) == 0) p = corners.back();
        corners.push_back(p);
        lasso.AppendPoint(p);
      }
      for (uint8_t mode : {CTavrix_Lazo::kModeSet, CTavrix_Lazo::kModeAdd, CTavrix_Lazo::kModeSubtract}) {
        for (uint8_t value : {uint8_t(0), uint8_t(1), uint8_t(100), uint8_t(255)}) {
          // Rasterize takes the address of a surface pointer, hence the raw pointer beside the
          // owner that frees it.
          auto* fast = new CSurfaceData(w, h, 1, CMemManager::ModeRam);
          std::unique_ptr<CSurfaceData> owner(fast);
          CSurfaceData plain(w, h, 1, CMemManager::ModeRam);
          // Both surfaces start from the same random bytes, so the comparison also catches writes
          // outside the outline, and Add and Subtract meet many starting values.
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) *fast->GetPixelPtr8(x, y) = *plain.GetPixelPtr8(x, y) = uint8_t(next(256));
          lasso.Rasterize(&fast, value, mode);
          ReferenceFill(corners, plain, value, mode);
          for (int y = 0; y < h; ++y)
            ASSERT_EQ(std::memcmp(fast->GetRowPtr(y), plain.GetRowPtr(y), size_t(w)), 0)
                << w << "x" << h << " shape " << shape << " mode " << int(mode) << " value " << int(value) << " row " << y;
        }
      }
    }
  }
}

TEST_F(LassoTest, PointsAndDisabledMasks) {
  OpenPattern(60, 50);
  Run(48);
  Triangle();
  EXPECT_EQ(engine->GetLasso()->GetPoints().Count(), 4);  // three corners and the closing first one
  Add(10, 10);  // the last point again
  Add(5, 5);
  Add(5, 5);
  // The repeated (10, 10) and the second (5, 5) are dropped, so only one point joins the four.
  EXPECT_EQ(engine->GetLasso()->GetPoints().Count(), 5);
  Close(5, 5);  // appends whatever the last point is
  // Close adds (5, 5) although it equals the last point, then the first corner: 5 + 2 = 7.
  EXPECT_EQ(engine->GetLasso()->GetPoints().Count(), 7);

  int32_t off = 0;
  // The outline still surrounds (30, 20), so it is the disabled masks that keep the fill from
  // writing there.
  Run(47, &off);
  Fill(255, CTavrix_Lazo::kModeSet);
  EXPECT_EQ(At(30, 20), 0);
}

TEST_F(LassoTest, DrawingInXorTwiceLeavesTheCanvasUnchanged) {
  OpenPattern(8, 8);
  Triangle();
  CSurfaceData* canvasPixels = tvx::test::PatternBuffer(70, 60);
  std::unique_ptr<CSurfaceData> original(tvx::test::PatternBuffer(70, 60));
  CSurfaceLineCanvas canvas(canvasPixels);
  double zoom = 1.5;
  // A point is drawn at zoom x position - offset, so (10, 10) goes to (1.5 x 10 - 5, 1.5 x 10 - 3)
  // = (10, 12).
  s_Point offset{5, 3};
  uint8_t style = static_cast<uint8_t>(PenStyle::Solid);
  s_Point pointer{3, 55};
  Run(76, &canvas, &zoom, &offset, &style, &pointer);
  EXPECT_FALSE(tvx::test::SamePixels(*canvasPixels, *original));
  // The first corner (10, 10) lands on (10, 12); its inverted B, G, R.
  EXPECT_EQ(tvx::test::Pixel(*canvasPixels, 11, 12), tvx::test::PatternPixel(11, 12) ^ 0x00FFFFFFu);
  // Drawing needs the Xor mode, and the pen is back in Copy afterwards.
  EXPECT_EQ(canvas.GetPenMode(), PenMode::Copy);
  Run(76, &canvas, &zoom, &offset, &style, &pointer);
  EXPECT_TRUE(tvx::test::SamePixels(*canvasPixels, *original));

  RecordingCanvas rec;
  Run(76, &rec, &zoom, &offset, &style, nullptr);
  const size_t corners = rec.lines.size();
  rec.lines.clear();
  Run(76, &rec, &zoom, &offset, &style, &pointer);
  // A pointer adds exactly one segment, from the pointer to the corner at (10, 12). Its start is
  // (-0.5, 79.5), cut to (0, 79).
  ASSERT_EQ(rec.lines.size(), corners + 1);
  EXPECT_EQ(rec.lines.back(), (RecordingCanvas::Segment{int32_t(1.5 * 3 - 5), int32_t(1.5 * 55 - 3), 10, 12}));
  delete canvasPixels;
}

TEST_F(LassoTest, GuideLinesOfTheFourLayouts) {
  OpenPattern(8, 8);
  using S = RecordingCanvas::Segment;
  // 115 divides each side in three. 116 puts its lines at 114 and 300 - 114 = 186. 118 is 117
  // mirrored left to right: x = 114 becomes 186. The unknown layout 5 gives no lines.
  const struct {
    int32_t layout, right, bottom;
    std::vector<S> lines;
  } cases[] = {
      {115, 300, 300, {{0, 100, 300, 100}, {0, 200, 300, 200}, {100, 0, 100, 300}, {200, 0, 200, 300}}},
      {116, 300, 300, {{0, 114, 300, 114}, {0, 186, 300, 186}, {114, 0, 114, 300}, {186, 0, 186, 300}}},
      {117, 300, 200, {{0, 0, 300, 200}, {114, 0, 0, 200}, {300, 0, 186, 200}}},
      {118, 300, 200, {{0, 200, 300, 0}, {0, 0, 114, 200}, {186, 0, 300, 200}}},
      {5, 300, 200, {}},
  };
  for (const auto& c : cases) {
    int32_t rect[6] = {0, 0, c.right, c.bottom, 0, 0};
    Run(112, rect);
    int32_t layout = c.layout;
    Run(113, &layout);
    RecordingCanvas rec;
    double zoom = 1;
    s_Point offset{0, 0};
    uint8_t style = 0;
    Run(114, &rec, &zoom, &offset, &style);
    EXPECT_EQ(rec.lines, c.lines) << c.layout;
    // The frame is drawn for every layout in the table, even the one without lines.
    ASSERT_EQ(rec.rects.size(), 1u);
    EXPECT_EQ(rec.rects[0], (S{0, 0, c.right, c.bottom}));
    // Unlike the lasso drawing, the guides leave the pen in Xor.
    EXPECT_EQ(rec.mode, PenMode::Xor);
  }
}

TEST_F(LassoTest, GuideStateCommands) {
  OpenPattern(40, 30);
  int32_t width = 7;
  Run(109, &width);
  EXPECT_EQ(*static_cast<int32_t*>(Run(110)), 7);
  Run(105);
  // The width was 7 before command 105, so reading 1 shows that it was reset.
  EXPECT_EQ(*static_cast<int32_t*>(Run(110)), 1);
  const int32_t* rect = static_cast<int32_t*>(Run(111));
  EXPECT_EQ(rect[2], 40);
  EXPECT_EQ(rect[3], 30);
  int32_t on = 1;
  Run(107, &on);
  EXPECT_EQ(*static_cast<int32_t*>(Run(108)), 1);
}

TEST_F(LassoTest, CutoutKeepsItsPixelsUntilTheSizeChanges) {
  OpenPattern(12, 9);
  EXPECT_EQ(Run(120), nullptr);
  Run(119);
  auto* cut = static_cast<CSurfaceData*>(Run(120));
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->GetWidth(), 12);
  *cut->GetPixelPtr8(3, 3) = 99;
  // With the size unchanged, the second 119 must keep both the surface and the marked pixel.
  Run(119);
  EXPECT_EQ(static_cast<CSurfaceData*>(Run(120)), cut);
  EXPECT_EQ(*cut->GetPixelPtr8(3, 3), 99);
  int32_t w = 6, h = 4;
  Run(45, &w, &h);
  // The image is now 6 x 4, so 119 gives a cleared layer of that size. The pointer is fetched
  // again, and (3, 3) still lies inside, on the last row.
  Run(119);
  cut = static_cast<CSurfaceData*>(Run(120));
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->GetWidth(), 6);
  EXPECT_EQ(*cut->GetPixelPtr8(3, 3), 0);
}

}  // namespace
