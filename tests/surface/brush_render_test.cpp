/*
 * Checks two stages of brush painting on tiny surfaces whose results can be worked out by hand.
 * The pre-render stage lowers a stroke's coverage where the picture's colour is too far from the
 * colour at the start point. The render classes then blend a colour or another surface into the
 * target, or copy the coverage into its alpha. Apart from the falloff table check, the tests paint
 * a Coverage, which also records row spans, and bind it by slot (a pointer to the surface
 * pointer). Settings are bound before Begin or Render, which do their work in that one call.
 */
#include <gtest/gtest.h>

#include "brush_test_util.h"
#include "surface/surface_brush_prerender.h"
#include "surface/surface_brush_render.h"

namespace {

using namespace tvx::test;

// --- edge pre-render ---

TEST(BrushEdgePreRender, FalloffTables) {
  // One object serves all cases, so each BuildFalloff must fully replace the previous table.
  CSurfaceBrushEdgePreRenderClass e;
  struct Case {
    int tolerance, soft, index, expected;
  };
  // Rows are tolerance, soft, index, expected. With soft on, the weight leaves 256 at about three
  // quarters of the tolerance (48 for 64, 191 for 255) and reaches 0 one past it. With soft off,
  // it stays 256 up to and including the tolerance, then drops to 0.
  const Case cases[] = {
      {64, 1, 0, 256},  {64, 1, 47, 256}, {64, 1, 48, 255}, {64, 1, 49, 241}, {64, 1, 50, 226},
      {64, 1, 64, 16},  {64, 1, 65, 0},   {64, 1, 256, 0},  {255, 1, 190, 256}, {255, 1, 191, 255},
      {255, 1, 255, 64}, {255, 1, 256, 0}, {64, 0, 64, 256}, {64, 0, 65, 0},    {0, 0, 1, 256},
      {0, 0, 2, 0},
  };
  for (const Case& c : cases) {
    e.SetParams(c.tolerance, c.soft);
    e.BuildFalloff();
    EXPECT_EQ(e.GetFalloff()[c.index], c.expected) << c.tolerance << "/" << c.soft << " [" << c.index << "]";
  }
  // Relies on the last case in the table having tolerance 0; a case appended after it would change
  // the stored value.
  EXPECT_EQ(e.GetTolerance(), 1);  // a tolerance of 0 is stored as 1
}

// A one-row picture whose pixel x has channel sum 90 + offsets[x] (reference at x = 0, sum 90).
std::unique_ptr<CSurfaceData> SumRow(const std::vector<int>& offsets) {
  auto s = Surface4(static_cast<int>(offsets.size()), 1, {30, 30, 30, 255});
  for (size_t x = 0; x < offsets.size(); ++x) {
    int rest = offsets[x];
    uint8_t* p = s->GetPixelPtr(static_cast<int>(x), 0);
    // Fills the channels in order, at most 225 each, so 30 + 225 = 255 still fits a byte. An
    // offset of 195 becomes 225, 30, 30. Offsets may therefore run from 0 to 675.
    for (int c = 0; c < 3; ++c) {
      const int add = std::min(rest, 225);
      p[c] = static_cast<uint8_t>(30 + add);
      rest -= add;
    }
  }
  return s;
}

TEST(BrushEdgePreRender, CoverageFallsWithColourDistance) {
  // The distance is a third of the channel sum difference, so 192 gives 64, just inside the
  // tolerance used below, and 195 gives 65, just outside.
  const std::vector<int> offsets = {0, 192, 195, 147, 150};  // distances 0, 64, 65, 49, 50
  auto picture = SumRow(offsets);
  CSurfaceData* target = picture.get();
  struct Case {
    int soft;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {0, {200, 200, 0, 200, 200}},
      // 200 x 241 >> 8 = 188 at distance 49; distance 64: 200 x 16 >> 8 = 12. One row: no smoothing.
      {1, {200, 12, 0, 188, 200 * 226 >> 8}},
  };
  for (const Case& c : cases) {
    // Begin changes the coverage in place, so each case needs a freshly painted one.
    Coverage cov(5, 1);
    cov.Paint(0, 0, 5, 200);
    CSurfaceBrushEdgePreRenderClass e;
    e.SetCoverageSlot(cov.Slot());
    e.SetParams(64, c.soft);
    e.SetStartPoint(0, 0, 0, 0, 0);
    // BuildFalloff is not called here: Begin has to yield the right weights from SetParams alone.
    e.Begin(&target);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(cov(x, 0), c.expected[x]) << "soft " << c.soft << " x " << x;
  }
}

TEST(BrushEdgePreRender, MaskSampleSourceAndOffPictureStarts) {
  auto picture = SumRow({0, 195});
  CSurfaceData* colours = picture.get();
  auto layer = Surface1(2, 1, 0);  // a 1-byte layer painted through the photo's colours
  CSurfaceData* grey = layer.get();
  auto maskSurface = Surface1(2, 1, 255);
  CSurfaceData* mask = maskSurface.get();
  struct Case {
    const char* name;
    bool sample, masked;
    int startX;
    int expectedAt1;
  };
  // Pixel 1 is at distance 65 with tolerance 64, so it drops to 0 when the colour test runs. The
  // other three cases leave the coverage at 200, and the masked one does so even though its mask
  // is 255 throughout.
  const Case cases[] = {
      {"sample source", true, false, 0, 0},
      {"mask set", true, true, 0, 200},
      {"start off the picture", true, false, -3, 200},
      {"1-byte target, no sample source", false, false, 0, 200},
  };
  for (const Case& c : cases) {
    Coverage cov(2, 1);
    cov.Paint(0, 0, 2, 200);
    CSurfaceBrushEdgePreRenderClass e;
    e.SetCoverageSlot(cov.Slot());
    e.SetParams(64, 0);
    if (c.sample) e.SetSampleSource(&colours);
    if (c.masked) e.SetMask(&mask);
    e.SetStartPoint(c.startX, 0, 0, 0, 0);
    e.Begin(&grey);
    EXPECT_EQ(cov(0, 0), 200) << c.name;
    EXPECT_EQ(cov(1, 0), c.expectedAt1) << c.name;
  }
}

TEST(BrushEdgePreRender, SmoothWorksInPlaceInsideTheSpans) {
  Coverage cov(4, 4);
  // Painting zeros changes no value but records full-width spans, which Smooth needs to have an
  // area to work on.
  for (int y = 0; y < 4; ++y) cov.Paint(y, 0, 4, 0);
  cov.surface->GetRowPtr(1)[1] = 255;
  CSurfaceBrushEdgePreRenderClass e;
  e.SetCoverageSlot(cov.Slot());
  e.Smooth();
  // Rows 1..2 and columns 1..2 only; each reads its already smoothed left and upper neighbours.
  const int expected[4][4] = {{0, 0, 0, 0}, {0, 63, 7, 0}, {0, 8, 5, 0}, {0, 0, 0, 0}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(cov(x, y), expected[y][x]) << x << "," << y;
}

// --- render classes ---

TEST(BrushRender, ColourMovesTowardTheColourByTheCoverage) {
  struct Case {
    Bgra start;
    int coverage;
    Bgra expected;
  };
  const Case cases[] = {
      {{0, 0, 0, 255}, 255, {0, 0, 255, 255}},
      {{0, 0, 0, 255}, 128, {0, 0, 128, 255}},
      {{255, 255, 255, 255}, 255, {1, 1, 255, 255}},  // toward 0 ends one step short
      {{255, 255, 255, 255}, 0, {255, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    auto surface = Surface4(3, 1, c.start);
    CSurfaceData* target = surface.get();
    Coverage cov(3, 1);
    // Paints column 1 alone, so column 0 can show that pixels outside the span keep their start
    // value.
    cov.Paint(0, 1, 2, static_cast<uint8_t>(c.coverage));
    CSurfaceBrushColorRenderClass r;
    r.SetColor(static_cast<int32_t>(0xFFFF0000u));  // B 0, G 0, R 255, A 255
    r.SetCoverageSlot(cov.Slot());
    r.Render(&target);
    EXPECT_EQ(Px(*target, 1, 0), c.expected) << c.coverage;
    EXPECT_EQ(Px(*target, 0, 0), c.start);  // outside the span
  }
}

TEST(BrushRender, MaskScalesTheWeightAndOneByteTargets) {
  Coverage cov(3, 1);
  cov.Paint(0, 0, 3, 255);
  auto maskSurface = Surface1(3, 1, 0);
  maskSurface->GetRowPtr(0)[1] = 128;
  maskSurface->GetRowPtr(0)[2] = 255;
  CSurfaceData* mask = maskSurface.get();
  CSurfaceBrushColorRenderClass r;
  r.SetColor(0x00C80000);  // R 200
  r.SetCoverageSlot(cov.Slot());
  r.SetMask(&mask);

  auto colour = Surface4(3, 1, {0, 0, 0, 0});
  CSurfaceData* target = colour.get();
  r.Render(&target);
  EXPECT_EQ(Px(*target, 0, 0), (Bgra{0, 0, 0, 0}));      // mask 0
  EXPECT_EQ(Px(*target, 1, 0), (Bgra{0, 0, 100, 0}));    // h = (128 x 255 + 255) >> 8 = 128
  EXPECT_EQ(Px(*target, 2, 0), (Bgra{0, 0, 200, 0}));

  auto layer = Surface1(3, 1, 10);
  CSurfaceData* grey = layer.get();
  r.Render(&grey);  // no masked 1-byte routine
  EXPECT_EQ(At(*grey, 2, 0), 10);
  // Unbinds the mask while colour and coverage stay bound, so the next Render differs from the
  // last one by the mask alone.
  r.SetMask(nullptr);
  r.Render(&grey);  // unmasked: toward the colour's R byte
  EXPECT_EQ(At(*grey, 2, 0), 200);
}

TEST(BrushRender, SmallerMaskAndSourceAreClippedNotOverrun) {
  Coverage cov(6, 6);
  for (int y = 0; y < 6; ++y) cov.Paint(y, 0, 6, 255);
  // The source covers 3 x 2 of the 6 x 6 target, while the coverage spans all of it. Pixels with
  // no source pixel behind them must keep their 1.
  auto src = Surface4(3, 2, {9, 9, 9, 9});
  CSurfaceData* source = src.get();
  auto picture = Surface4(6, 6, {1, 1, 1, 1});
  CSurfaceData* target = picture.get();
  CSurfaceBrushSurfaceRenderClass r;
  r.SetSource(&source);
  r.SetCoverageSlot(cov.Slot());
  r.Render(&target);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(Px(*target, x, y)[0], x < 3 && y < 2 ? 9 : 1) << x << "," << y;

  auto maskSurface = Surface1(2, 6, 255);
  CSurfaceData* mask = maskSurface.get();
  CSurfaceBrushColorRenderClass c;
  c.SetColor(0x05050505);
  c.SetCoverageSlot(cov.Slot());
  c.SetMask(&mask);
  c.Render(&target);
  // The target still holds the first render's result, so column 2 is expected to show 9 in rows 0
  // and 1, and 1 below.
  for (int y = 0; y < 6; ++y) EXPECT_EQ(Px(*target, 2, y)[0], y < 2 ? 9 : 1) << y;  // beyond the mask
  EXPECT_EQ(Px(*target, 1, 5)[0], 5);
}

TEST(BrushRender, OffsetCloneReadsOnlyInsideTheSource) {
  const int H = 20;
  Coverage cov(4, H);
  for (int y = 0; y < H; ++y) cov.Paint(y, 0, 4, 255);
  auto src = std::make_unique<CSurfaceData>(4, H, 4, CMemManager::ModeRam);
  // Gives each source pixel its own value in channel 0, at most 10 x 19 + 3 = 193. That fits a
  // byte and stays darker than the 255 target, so a wrong offset shows up as a wrong number.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < 4; ++x) src->GetPixelPtr(x, y)[0] = static_cast<uint8_t>(10 * y + x);
  CSurfaceData* source = src.get();
  struct Case {
    int dx, dy;
  };
  // The offset is added to the target position to find the source pixel. With {0, 10}, target (1,
  // 2) reads source (1, 12), value 121, and ends at 122. {0, 25} exceeds the height of 20, so the
  // whole target stays 255.
  for (const Case& c : {Case{0, 10}, Case{-1, -3}, Case{2, 0}, Case{0, 25}}) {
    auto picture = Surface4(4, H, {255, 255, 255, 255});
    CSurfaceData* target = picture.get();
    CSurfaceBrushSurfaceOffsetRenderClass r;
    r.SetSource(&source, c.dx, c.dy);
    r.SetCoverageSlot(cov.Slot());
    r.Render(&target);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < 4; ++x) {
        const int sx = x + c.dx, sy = y + c.dy;
        const bool inside = sx >= 0 && sx < 4 && sy >= 0 && sy < H;
        // Toward a darker source with full weight: within one step of it.
        const int expected = inside ? 10 * sy + sx + 1 : 255;
        ASSERT_EQ(Px(*target, x, y)[0], expected) << c.dx << "," << c.dy << " at " << x << "," << y;
      }
  }
}

TEST(BrushRender, AlphaWritesTheCoverageIncludingZero) {
  Coverage cov(3, 1);
  // The span decides what is written, not the value: columns 0 to 2 are spanned with coverage 0,
  // so their alpha becomes 0. Column 3 lies beyond the coverage and keeps 200.
  cov.Paint(0, 0, 3, 0);
  cov.surface->GetRowPtr(0)[2] = 77;
  auto picture = Surface4(4, 1, {1, 2, 3, 200});
  CSurfaceData* target = picture.get();
  CSurfaceBrushAlphaRenderClass r;
  r.Render(&target);  // no coverage bound: nothing happens
  EXPECT_EQ(Px(*target, 0, 0), (Bgra{1, 2, 3, 200}));
  r.SetCoverageSlot(cov.Slot());
  r.Render(&target);
  EXPECT_EQ(Px(*target, 0, 0), (Bgra{1, 2, 3, 0}));
  EXPECT_EQ(Px(*target, 2, 0), (Bgra{1, 2, 3, 77}));
  EXPECT_EQ(Px(*target, 3, 0), (Bgra{1, 2, 3, 200}));
}

TEST(BrushRender, MissingPiecesMakeRenderAReturn) {
  auto picture = Surface4(2, 1, {7, 7, 7, 7});
  CSurfaceData* target = picture.get();
  // An empty slot: its address is valid but the surface pointer in it is null, unlike passing
  // nullptr as the slot itself.
  CSurfaceData* none = nullptr;
  Coverage cov(2, 1);
  cov.Paint(0, 0, 2, 255);
  CSurfaceBrushSurfaceRenderClass s;
  s.SetCoverageSlot(cov.Slot());
  s.Render(&target);  // no source slot
  s.SetSource(&none);
  s.Render(&target);  // empty source slot
  CSurfaceBrushColorRenderClass c;
  c.Render(&target);  // no coverage
  c.SetCoverageSlot(cov.Slot());
  c.Render(nullptr);
  c.Render(&none);
  // One check serves all five calls, since any of them that painted would have changed the 7s.
  EXPECT_EQ(Px(*target, 0, 0), (Bgra{7, 7, 7, 7}));
}

}  // namespace
