// The composed view: step tables, nearest-neighbour scaling and centring, the overlays drawn over it
// (paper, mask, cut-out, cursor) and what the canvas is shown.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/command_table.h"
#include "engine/engine_fixtures.h"
#include "engine/mask_manager.h"
#include "support/recording_canvas.h"
#include "engine/surface.h"
#include "engine/tavrix_ozm.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"

namespace tvx::test {
namespace {

s_ViewRect Size(int32_t w, int32_t h) { return s_ViewRect::FromSize(0, 0, w, h); }

class ViewRenderTest : public EngineTest {
 protected:
  // Opens a w x h image whose pixels the test gives, B, G, R, A in one uint32 each.
  void OpenPixels(int w, int h, const std::vector<uint32_t>& px) {
    s_PixelBlock b{reinterpret_cast<const uint8_t*>(px.data()), w, h};
    ASSERT_EQ(engine->NewProjectFromFile(nullptr, &b), 1);
  }
  CSurfaceData& Composed() { return *engine->GetComposedView(); }
  // Composes without touching the bitmap.
  void Compose(const s_ViewRect& view, const s_ViewRect& visible) {
    CSurfaceData* bitmap = engine->GetProject().viewBitmap;
    ASSERT_EQ(engine->RenderProjectView(bitmap, view, visible, view, 0, 1), 1);
  }
  void FillComposed(uint32_t px) {
    for (int y = 0; y < Composed().GetHeight(); ++y)
      for (int x = 0; x < Composed().GetWidth(); ++x) std::memcpy(Composed().GetPixelPtr(x, y), &px, 4);
  }
};

TEST_F(ViewRenderTest, StepTablesAdvanceBySourcePixelsAndAreKeptWhileCurrent) {
  engine->BuildStepTables(4, 2, 1.5f, 0.5f, 6, 1);
  const s_FusionAccumulator& t = engine->GetStepTables();
  ASSERT_EQ(t.columnSteps.size(), 12u);
  ASSERT_EQ(t.rowSteps.size(), 10u);
  // Past the source width the running position is pulled back to the last view column.
  const std::vector<int32_t> columns{1, 2, 1, -1, 1, -1, 1, -1};
  EXPECT_EQ(std::vector<int32_t>(t.columnSteps.begin(), t.columnSteps.begin() + 8), columns);
  const std::vector<int32_t> rows{0, 1, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<int32_t>(t.rowSteps.begin(), t.rowSteps.begin() + 6), rows);

  const int32_t* before = t.columnSteps.data();
  engine->BuildStepTables(4, 2, 1.5f, 0.5f, 6, 1);
  EXPECT_EQ(t.columnSteps.data(), before);
  engine->BuildStepTables(4, 2, 1.0f, 0.5f, 6, 1);  // a new step, the same size: rebuilt in place
  EXPECT_EQ(t.columnSteps.data(), before);
  EXPECT_EQ(t.columnSteps[0], 1);
  EXPECT_EQ(t.columnStep, 1.0f);
}

TEST_F(ViewRenderTest, ScaledImageSamplesNearestSourcePixels) {
  OpenPattern(6, 4);
  struct Case {
    s_ViewRect view, visible;
    int c0, c1, r0, r1;
    std::vector<int> columns, rows;  // source column of each drawn column, source row of each drawn row
  } cases[] = {
      {Size(3, 2), Size(6, 4), 0, 3, 0, 2, {0, 2, 4}, {0, 2}},                       // zoomed out
      {Size(4, 4), s_ViewRect::FromSize(1, 1, 2, 2), 0, 4, 0, 4, {1, 1, 2, 2}, {1, 1, 2, 2}},  // zoomed in
      {Size(10, 6), s_ViewRect::FromSize(-2, -1, 10, 6), 2, 8, 1, 5, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3}},  // smaller
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view.w);
    CSurfaceData* target = nullptr;
    engine->RenderScaledImage(engine->GetProject().imageLayer, 0, 0, target, c.view.w, c.view.h, c.visible, 0);
    ASSERT_NE(target, nullptr);
    for (int y = 0; y < c.view.h; ++y)
      for (int x = 0; x < c.view.w; ++x) {
        const bool drawn = x >= c.c0 && x < c.c1 && y >= c.r0 && y < c.r1;
        const uint32_t expected = drawn ? PatternPixel(c.columns[x - c.c0], c.rows[y - c.r0]) : 0;
        ASSERT_EQ(Pixel(*target, x, y), expected) << x << "," << y;
      }
    delete target;
  }
}

// Rows are scaled several at a time and split over workers: a view of 37 rows whose visible part runs
// 5 rows past the image's bottom gives the same pixels on 1 and 3 workers: the 29 rows that reach the
// image (20 / (25 / 37) = 29.6) sampled, the rows below them left alone.
TEST_F(ViewRenderTest, ScaledRowsInGroupsStopAtTheImageBottom) {
  OpenPattern(6, 20);
  const s_ViewRect visible = s_ViewRect::FromSize(0, 0, 6, 25);
  const float sy = 25.0f / 37.0f;
  for (int workers : {1, 3}) {
    SCOPED_TRACE(workers);
    engine->GetOptions()->workerThreads = workers;
    engine->ApplyEngineOptions();
    CSurfaceData* target = nullptr;
    engine->RenderScaledImage(engine->GetProject().imageLayer, 0, 0, target, 6, 37, visible, 0);
    ASSERT_NE(target, nullptr);
    for (int y = 0; y < 37; ++y) {
      const int row = static_cast<int>(sy * static_cast<float>(y));
      for (int x = 0; x < 6; ++x) ASSERT_EQ(Pixel(*target, x, y), y < 29 ? PatternPixel(x, row) : 0u) << x << "," << y;
    }
    delete target;
  }
}

TEST_F(ViewRenderTest, TransparencyViewShowsTheImageOverWhite) {
  // Alpha 0, 255 and 128 over B, G, R = 10, 100, 200.
  OpenPixels(3, 1, {0x00C8640A, 0xFFC8640A, 0x80C8640A});
  CSurfaceData* target = nullptr;
  engine->RenderScaledImage(engine->GetProject().imageLayer, 0, 0x10, target, 3, 1, Size(3, 1), 0);
  ASSERT_NE(target, nullptr);
  // c = 255 + (s - 255) * A / 255; the alpha byte is not written.
  EXPECT_EQ(Pixel(*target, 0, 0), 0x00FFFFFFu);
  EXPECT_EQ(Pixel(*target, 1, 0), 0x00C8640Au);
  EXPECT_EQ(Pixel(*target, 2, 0), 0x00E4B285u);  // 255 - 122, 255 - 77, 255 - 27
  delete target;
}


TEST_F(ViewRenderTest, ViewIsCentredOnTheBackgroundAndShownOnTheCanvas) {
  RecordingCanvas canvas;
  EXPECT_EQ(engine->ViewProject(&canvas, Size(4, 2), Size(4, 2), Size(8, 6), 0, 0), 0);  // no image
  EXPECT_EQ(canvas.presented, 0);
  EXPECT_EQ(canvas.width, 0);

  OpenPattern(4, 2);
  ASSERT_EQ(engine->ViewProject(&canvas, Size(4, 2), Size(4, 2), Size(8, 6), 0, 0), 1);
  ASSERT_EQ(canvas.presented, 1);
  ASSERT_EQ(canvas.width, 8);
  ASSERT_EQ(canvas.shownW, 8);
  ASSERT_EQ(canvas.shownH, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool view = x >= 2 && x < 6 && y >= 2 && y < 4;
      ASSERT_EQ(canvas.At(x, y), view ? PatternPixel(x - 2, y - 2) : 0xFF656565u) << x << "," << y;
    }
  // The view copy now holds the composed view; refresh shows the same picture again.
  EXPECT_EQ(Pixel(*engine->GetProject().imageLayer->viewSurface->GetData(), 3, 1), PatternPixel(3, 1));
  const std::vector<uint32_t> first = canvas.pixels;
  EXPECT_EQ(engine->RefreshProject(&canvas), 1);
  EXPECT_EQ(canvas.presented, 2);
  EXPECT_EQ(canvas.pixels, first);

  // Compose-only leaves the bitmap as it was.
  Image()->Flip();
  engine->ZoomProject(0, 1.0);
  ASSERT_EQ(engine->ViewProject(&canvas, Size(4, 2), Size(4, 2), Size(8, 6), 0, 1), 1);
  EXPECT_EQ(canvas.pixels, first);
  EXPECT_EQ(Pixel(Composed(), 0, 0), PatternPixel(0, 1));
}

TEST_F(ViewRenderTest, ZoomForcesARebuildAndKeepsTheFactor) {
  OpenPattern(4, 2);
  Compose(Size(4, 2), Size(4, 2));
  EXPECT_EQ(engine->IsViewRebuildPending(), 0);
  engine->ZoomProject(1, 1.0);  // the same factor
  EXPECT_EQ(engine->IsViewRebuildPending(), 1);
  EXPECT_EQ(engine->GetSourceCacheMode(), 1);
  engine->ZoomProject(0, 2.5);
  EXPECT_EQ(engine->GetProject().zoom, 2.5);
  EXPECT_EQ(engine->GetSourceCacheMode(), 0);

  // Without a rebuild the view copy is shown as it is: a change of the image waits for the rebuild.
  Compose(Size(4, 2), Size(4, 2));
  Image()->Flip();
  Compose(Size(4, 2), Size(4, 2));
  EXPECT_EQ(Pixel(Composed(), 0, 0), PatternPixel(0, 0));
  Compose(Size(2, 1), Size(4, 2));  // a new view size rebuilds
  EXPECT_EQ(Pixel(Composed(), 0, 0), PatternPixel(0, 1));
}

TEST_F(ViewRenderTest, TransparencyViewLooksTheSameWithoutARebuild) {
  OpenPixels(3, 1, {0x00C8640A, 0xFFC8640A, 0x80C8640A});
  engine->SetViewProjectFlags(0x10);
  Compose(Size(3, 1), Size(3, 1));
  const uint32_t expected[3] = {0xFFFFFF, 0xC8640A, 0xE4B285};
  for (int pass = 0; pass < 2; ++pass)
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(Pixel(Composed(), x, 0) & 0xFFFFFF, expected[x]) << pass;
      Compose(Size(3, 1), Size(3, 1));
    }
  // The view copy keeps the image's own pixels for the brushes.
  EXPECT_EQ(Pixel(*engine->GetProject().imageLayer->viewSurface->GetData(), 2, 0), 0x80C8640Au);
}

TEST_F(ViewRenderTest, MaskOverlayMovesOutsidePixelsTowardTheHelperColour) {
  OpenPixels(4, 1, std::vector<uint32_t>(4, 0xFFC8C8C8));  // grey 200
  CTavrix_Assistenti* masks = engine->GetMaskManager();
  masks->NewMask(nullptr, nullptr);
  masks->SetEnabled(1);
  masks->SetOverlay(1);
  s_TavrixPhotoOzmProject& p = engine->GetProject();
  CSurfaceData* mask = p.maskLayer->imageSurface->GetData();
  ASSERT_NE(mask, nullptr);
  const uint8_t values[4] = {0, 255, 255, 0};
  for (int x = 0; x < 4; ++x) *mask->GetPixelPtr8(x, 0) = values[x];
  p.helperColour[0] = 255;  // helper colour blue
  p.helperColour[1] = p.helperColour[2] = 0;
  p.helperAlpha = 128;
  Compose(Size(4, 1), Size(4, 1));
  // Weight 127 for value 0: B = 255 + 127 * (200 - 255) / 255 = 228, G = R = 127 * 200 / 255 = 99.
  // The overlay's first two columns read source column 0.
  const uint32_t tinted = 0xFF6363E4, plain = 0xFFC8C8C8;
  const uint32_t expected[4] = {tinted, tinted, plain, plain};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(Pixel(Composed(), x, 0), expected[x]) << x;
  // The values seen are kept at view size and become the mask layer's view copy.
  EXPECT_EQ(*p.maskLayer->viewSurface->GetData()->GetPixelPtr8(1, 0), 0);
  EXPECT_EQ(*p.maskLayer->viewSurface->GetData()->GetPixelPtr8(3, 0), 255);
  // Without a rebuild the view copy is read pixel for pixel.
  Compose(Size(4, 1), Size(4, 1));
  for (int x = 0; x < 4; ++x) EXPECT_EQ(Pixel(Composed(), x, 0), expected[x]) << x;
  // The cut-out view leaves the mask out.
  engine->SetViewProjectFlags(0x40);
  Compose(Size(4, 1), Size(4, 1));
  EXPECT_EQ(Pixel(Composed(), 0, 0), plain);
}

TEST_F(ViewRenderTest, MaskOfAnotherSizeIsReadOnlyWhereItExists) {
  OpenPixels(4, 2, std::vector<uint32_t>(8, 0xFFC8C8C8));
  CTavrix_Assistenti* masks = engine->GetMaskManager();
  masks->NewMask(nullptr, nullptr);
  masks->SetEnabled(1);
  masks->SetOverlay(1);
  s_TavrixLayer* layer = engine->GetProject().maskLayer;
  *layer->imageSurface->NewHistory() = new CSurfaceData(1, 1, 1, CMemManager::ModeRam);  // value 0
  engine->GetProject().helperAlpha = 255;
  Compose(Size(4, 2), Size(4, 2));
  EXPECT_EQ(Pixel(Composed(), 0, 0) & 0xFFFFFF, 0u);  // helper colour black, full weight
  EXPECT_EQ(Pixel(Composed(), 3, 1), 0xFFC8C8C8u);
}

TEST_F(ViewRenderTest, CutoutClassesChangeAtEightAndOneHundredNinety) {
  OpenPixels(6, 1, std::vector<uint32_t>(6, 0xFF646464));  // 100 in each channel
  s_TavrixLayer* layer = engine->GetProject().cutoutLayer;
  auto* values = new CSurfaceData(6, 1, 1, CMemManager::ModeRam);
  const uint8_t v[6] = {7, 8, 189, 190, 0, 255};
  for (int x = 0; x < 6; ++x) *values->GetPixelPtr8(x, 0) = v[x];
  *layer->imageSurface->NewHistory() = values;
  engine->SetViewProjectFlags(0x40);
  Compose(Size(6, 1), Size(6, 1));
  // 100 - 25 + 64 = 139 on the class's channel, 0 elsewhere. Columns 0 and 1 both read value 7.
  const uint32_t red = 0xFF8B0000, blue = 0xFF00008B, green = 0xFF008B00;
  const uint32_t expected[6] = {red, red, blue, blue, green, red};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(Pixel(Composed(), x, 0), expected[x]) << x;
  EXPECT_EQ(*layer->viewSurface->GetData()->GetPixelPtr8(3, 0), 189);
}

TEST_F(ViewRenderTest, PaperMultipliesTheViewTiledByTheRatio) {
  OpenPattern(4, 2);
  Compose(Size(4, 2), Size(4, 2));
  CSurfaceData texture(2, 1, 4, CMemManager::ModeRam);
  const uint32_t t0 = 0xFF808080, t1 = 0xFF404040;  // 128 and 64
  std::memcpy(texture.GetPixelPtr(0, 0), &t0, 4);
  std::memcpy(texture.GetPixelPtr(1, 0), &t1, 4);
  struct Case {
    int opacity;
    float ratio;
    uint8_t expected[4];  // channel value 200 at view columns 0..3
  } cases[] = {
      {100, 1.0f, {100, 50, 100, 50}},
      {50, 1.0f, {151, 126, 151, 126}},  // 200 - 127 * 100 / 255, 200 - 127 * 150 / 255
      {100, 0.5f, {100, 100, 50, 50}},
      {100, -1.0f, {100, 50, 100, 50}},  // a negative column wraps to a texture column
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opacity * 10 + c.ratio);
    FillComposed(0xFFC8C8C8);
    engine->DrawPaper(texture, 4, 2, Composed(), c.opacity, c.ratio);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) {
        const uint8_t e = c.expected[x];
        ASSERT_EQ(Pixel(Composed(), x, y), 0xFF000000u | e << 16 | e << 8 | e) << x;
      }
  }
}

// Every view value under every paper value, several pixels a step and in the row's tail: each
// channel as the blend's formula, each pixel's alpha as it was.
TEST_F(ViewRenderTest, PaperBlendsEveryViewValueWithEveryPaperValue) {
  const int w = 259, h = 256;  // 64 blocks of four and a tail of three
  OpenPattern(w, h);
  Compose(Size(w, h), Size(w, h));
  CSurfaceData texture(256, 1, 4, CMemManager::ModeRam);
  for (int x = 0; x < 256; ++x) {
    uint8_t* t = texture.GetPixelPtr(x, 0);
    t[0] = static_cast<uint8_t>(x), t[1] = static_cast<uint8_t>(255 - x), t[2] = static_cast<uint8_t>(x * 7);
    t[3] = static_cast<uint8_t>(x * 3);
  }
  for (int opacity : {0, 1, 37, 50, 99, 100}) {
    SCOPED_TRACE(opacity);
    const int g = opacity * 255 / 100;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* v = Composed().GetPixelPtr(x, y);
        v[0] = v[1] = v[2] = static_cast<uint8_t>(y), v[3] = static_cast<uint8_t>(x + y);
      }
    engine->DrawPaper(texture, w, h, Composed(), opacity, 1.0f);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t* v = Composed().GetPixelPtr(x, y);
        const uint8_t* t = texture.GetPixelPtr(x % 256, 0);
        for (int k = 0; k < 3; ++k)
          ASSERT_EQ(v[k], static_cast<uint8_t>(y + g * (y * t[k] / 256 - y) / 255)) << x << "," << y << " " << k;
        ASSERT_EQ(v[3], static_cast<uint8_t>(x + y)) << x << "," << y;
      }
  }
}

TEST_F(ViewRenderTest, CursorDarkensTheViewAndIsClippedAtItsEdges) {
  s_ViewRect target = s_ViewRect::FromSize(-1, -2, 3, 3), source = Size(3, 3);
  CSurfaceData cursorImage(3, 3, 4, CMemManager::ModeRam);
  CTavrixOzm::ClipCursorRects(target, cursorImage, source, 2, 2);
  EXPECT_EQ(target, s_ViewRect::FromSize(0, 0, 2, 1));
  EXPECT_EQ(source, s_ViewRect::FromSize(1, 2, 2, 1));

  OpenPixels(4, 4, std::vector<uint32_t>(16, 0xFFC8C8C8));
  auto* tip = new CSurfaceData(3, 3, 4, CMemManager::ModeRam);
  tip->Fill(255, 255, 255, 255);  // q = 255: no change
  const uint32_t dark = 0xFF400000;  // red byte 64
  std::memcpy(tip->GetPixelPtr(1, 1), &dark, 4);
  delete engine->GetProject().brushTip;  // a new photo already has the default brush's tip
  engine->GetProject().brushTip = tip;
  engine->SetCursorState(1, 0, 0, 0);  // centred on (0, 0): its centre pixel lands there
  Compose(Size(4, 4), Size(4, 4));
  // c + (255 - 64) * (0 - 200) / 255 = 200 - 149 = 51; alpha 255 - 64.
  EXPECT_EQ(Pixel(Composed(), 0, 0), 0xBF333333u);
  EXPECT_EQ(Pixel(Composed(), 1, 0), 0x00C8C8C8u);  // q 255: colour kept, alpha 0
  EXPECT_EQ(Pixel(Composed(), 2, 2), 0xFFC8C8C8u);
}

// A wide outline, mostly clear, over a grey view: runs of clear pixels and mixed groups, cut at the
// view's left and right edges, each pixel as the formula gives it (black, alpha 255 - q).
TEST_F(ViewRenderTest, WideCursorOutlineDarkensOnlyItsInkedPixels) {
  constexpr int kViewW = 50, kCursorW = 70;
  OpenPixels(kViewW, 3, std::vector<uint32_t>(kViewW * 3, 0xFF9C6432));
  for (const int bpp : {4, 1}) {
    SCOPED_TRACE(bpp);
    CSurfaceData cursor(kCursorW, 2, bpp, CMemManager::ModeRam);
    std::vector<int> q(kCursorW, 255);
    for (int x : {0, 9, 21, 22, 23, 40, 47, 63}) q[x] = (x * 37) % 255;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < kCursorW; ++x) cursor.GetRowPtr(y)[bpp * x + (bpp == 4 ? 2 : 0)] = uint8_t(q[x]);
    for (const int left : {-7, 0, 5}) {
      SCOPED_TRACE(left);
      Compose(Size(kViewW, 3), Size(kViewW, 3));
      FillComposed(0xFF9C6432);
      s_ViewRect source = Size(kCursorW, 2), target = s_ViewRect::FromSize(left, 1, kCursorW, 2);
      CTavrixOzm::ClipCursorRects(target, cursor, source, kViewW, 3);
      engine->DrawCursor(Composed(), &cursor, 0, source, target, Size(kViewW, 3));
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < kViewW; ++x) {
          uint32_t want = 0xFF9C6432;
          const int cx = x - left;
          if (y >= 1 && cx >= 0 && cx < kCursorW) {
            const int v = q[cx];
            const int b = 0x32 - (255 - v) * 0x32 / 255, g = 0x64 - (255 - v) * 0x64 / 255,
                      r = 0x9C - (255 - v) * 0x9C / 255;
            want = uint32_t(255 - v) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
          }
          ASSERT_EQ(Pixel(Composed(), x, y), want) << x << "," << y;
        }
    }
  }
}

// A cursor large enough to be drawn on the workers, overhanging the view's left and top, in both
// depths and a colour other than black: every view byte as the formula gives it, pixel by pixel.
TEST_F(ViewRenderTest, LargeCursorOnWorkersGivesEveryPixelItsFormula) {
  constexpr int kViewW = 420, kViewH = 330, kCursorW = 350, kCursorH = 300;
  const int workersBefore = GlobalParam.WorkerThreadCount;
  GlobalParam.WorkerThreadCount = 4;
  const uint32_t colour = 0x2070C0;  // B 0xC0, G 0x70, R 0x20
  const int k[3] = {0xC0, 0x70, 0x20};
  uint32_t seed = 12345;
  const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (const int bpp : {4, 1}) {
    SCOPED_TRACE(bpp);
    CSurfaceData view(kViewW, kViewH, 4, CMemManager::ModeRam), cursor(kCursorW, kCursorH, bpp, CMemManager::ModeRam);
    for (int y = 0; y < kViewH; ++y)
      for (int x = 0; x < kViewW; ++x) {
        const uint32_t v = next();
        std::memcpy(view.GetPixelPtr(x, y), &v, 4);
      }
    // Mostly clear, with inked pixels and runs scattered over it.
    for (int y = 0; y < kCursorH; ++y)
      for (int x = 0; x < kCursorW; ++x) {
        const uint32_t r = next() >> 8;
        const int q = r % 23 == 0 ? int(r >> 8) % 256 : (y % 37 == 0 && x > 100 && x < 140) ? 0 : 255;
        cursor.GetRowPtr(y)[bpp * x + (bpp == 4 ? 2 : 0)] = uint8_t(q);
      }
    std::vector<uint8_t> before(size_t(kViewW) * kViewH * 4);
    for (int y = 0; y < kViewH; ++y) std::memcpy(&before[size_t(y) * kViewW * 4], view.GetRowPtr(y), size_t(kViewW) * 4);
    s_ViewRect source = Size(kCursorW, kCursorH), target = s_ViewRect::FromSize(-9, -13, kCursorW, kCursorH);
    CTavrixOzm::ClipCursorRects(target, cursor, source, kViewW, kViewH);
    CTavrixOzm::DrawCursor(view, &cursor, colour, source, target, Size(kViewW, kViewH));
    for (int y = 0; y < kViewH; ++y)
      for (int x = 0; x < kViewW; ++x) {
        const uint8_t* b = &before[(size_t(y) * kViewW + x) * 4];
        uint8_t want[4] = {b[0], b[1], b[2], b[3]};
        const int cx = x + 9, cy = y + 13;
        if (cx < kCursorW && cy < kCursorH) {
          const int q = cursor.GetRowPtr(cy)[bpp * cx + (bpp == 4 ? 2 : 0)];
          for (int c = 0; c < 3; ++c) want[c] = uint8_t(b[c] + (255 - q) * (k[c] - b[c]) / 255);
          want[3] = uint8_t(255 - q);
        }
        ASSERT_EQ(std::memcmp(view.GetPixelPtr(x, y), want, 4), 0) << x << "," << y;
      }
  }
  GlobalParam.WorkerThreadCount = workersBefore;
}

// The background fills only what the view leaves: none when the view covers the canvas, and a view
// wider than the canvas shows its middle.
TEST_F(ViewRenderTest, ViewFillingOrOverhangingTheCanvasLeavesNoBackground) {
  RecordingCanvas canvas;
  OpenPattern(6, 4);
  ASSERT_EQ(engine->ViewProject(&canvas, Size(6, 4), Size(6, 4), Size(6, 4), 0, 0), 1);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) ASSERT_EQ(canvas.At(x, y), PatternPixel(x, y)) << x << "," << y;
  engine->ZoomProject(0, 1.0);
  ASSERT_EQ(engine->ViewProject(&canvas, Size(6, 4), Size(6, 4), Size(2, 6), 0, 0), 1);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 2; ++x) {
      const bool view = y >= 1 && y < 5;
      ASSERT_EQ(canvas.At(x, y), view ? PatternPixel(x + 2, y - 1) : 0xFF656565u) << x << "," << y;
    }
}

TEST_F(ViewRenderTest, ProjectThumbnailIsTheScaledView) {
  OpenPattern(1024, 512);
  ASSERT_EQ(engine->SaveProject((folder.Path() + "t.tpo").c_str()), 1);
  const CSurfaceData* thumb = engine->GetProject().thumbnail;
  ASSERT_NE(thumb, nullptr);
  ASSERT_EQ(thumb->GetWidth(), 512);
  ASSERT_EQ(thumb->GetHeight(), 256);
  for (int y = 0; y < 256; y += 37)
    for (int x = 0; x < 512; x += 41) ASSERT_EQ(Pixel(*thumb, x, y), PatternPixel(2 * x, 2 * y)) << x << "," << y;
}


TEST_F(ViewRenderTest, ViewCommandsComposeAndShowThroughTheBus) {
  RecordingCanvas canvas;
  int32_t visible[6] = {0, 0, 4, 2, 4, 2}, view[6] = {0, 0, 4, 2, 4, 2}, size[6] = {0, 0, 6, 2, 6, 2};
  int32_t preview = 0, composeOnly = 0;
  s_CommandParams p;
  p.id = 14;
  p.p1 = &canvas;
  p.p2 = visible;
  p.p3 = view;
  p.p4 = size;
  p.p5 = &preview;
  p.a = &composeOnly;
  EXPECT_EQ(engine->ExecuteCommand(&p), nullptr);  // refused without an image
  EXPECT_EQ(canvas.presented, 0);

  OpenPattern(4, 2);
  CommandResult r = engine->ExecuteCommand(&p);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(*static_cast<int32_t*>(r), 1);
  ASSERT_EQ(canvas.presented, 1);
  EXPECT_EQ(canvas.At(0, 0), 0xFF656565u);
  EXPECT_EQ(canvas.At(1, 1), PatternPixel(0, 1));
  EXPECT_EQ(engine->IsProjectModified(), 0u);

  p.p2 = nullptr;  // a missing record: nothing done
  EXPECT_EQ(*static_cast<int32_t*>(engine->ExecuteCommand(&p)), 0);
  EXPECT_EQ(canvas.presented, 1);

  EXPECT_EQ(*static_cast<int32_t*>(Run(13, &canvas)), 1);
  EXPECT_EQ(canvas.presented, 2);

  int32_t mode = 1;
  double zoom = 3.0;
  EXPECT_EQ(Run(1, &mode, &zoom), nullptr);
  EXPECT_EQ(engine->GetProject().zoom, 3.0);
  EXPECT_EQ(engine->GetSourceCacheMode(), 1);
  EXPECT_EQ(engine->IsViewRebuildPending(), 1);

  s_CommandParams album = p;
  album.id = 223;
  album.p2 = visible;
  EXPECT_EQ(engine->ExecuteCommand(&album), nullptr);  // no album open
}


TEST_F(ViewRenderTest, RecordsFarOutsideTheImageDrawNothingAndStayInRange) {
  OpenPattern(6, 4);
  auto* tip = new CSurfaceData(3, 3, 4, CMemManager::ModeRam);
  delete engine->GetProject().brushTip;  // a new photo already has the default brush's tip
  engine->GetProject().brushTip = tip;
  engine->SetCursorState(1, 0, INT32_MIN, INT32_MAX);
  engine->ZoomProject(0, 1e300);
  const s_ViewRect cases[] = {
      s_ViewRect::FromSize(-2000000000, -2000000000, 1, 1),
      s_ViewRect::FromSize(2000000000, 2000000000, 1, 1),
      s_ViewRect::FromSize(INT32_MIN, 0, INT32_MAX, 1),
      s_ViewRect::FromSize(0, 0, -6, -4),
  };
  for (const s_ViewRect& visible : cases) {
    SCOPED_TRACE(visible.x0);
    engine->ZoomProject(0, 2.0);
    Compose(Size(4, 4), visible);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) ASSERT_EQ(Pixel(Composed(), x, y), 0u) << x << "," << y;
  }
}

}  // namespace
// Over a background colour, split in bands over the workers: every alpha and channel value gives what
// the formula gives (opaque pixels keep their colour, clear ones take the background's).
TEST(ComposeOverColour, EveryAlphaAndValueAsTheFormulaOnAnyWorkerCount) {
  for (const uint32_t colour : {0xFFFFFFu, 0x30A0C8u, 0x000000u})
    for (const int workers : {1, 8}) {
      SCOPED_TRACE(::testing::Message() << std::hex << colour << std::dec << " on " << workers);
      CSurfaceData s(256, 256, 4, CMemManager::ModeRam);
      for (int a = 0; a < 256; ++a)
        for (int v = 0; v < 256; ++v) {
          uint8_t* p = s.GetPixelPtr(v, a);
          p[0] = uint8_t(v);
          p[1] = uint8_t(255 - v);
          p[2] = uint8_t(v * 7);
          p[3] = uint8_t(a);
        }
      CTavrixOzm::ComposeOverColour(s, colour, workers);
      const int k[3] = {int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF)};
      for (int a = 0; a < 256; ++a)
        for (int v = 0; v < 256; ++v) {
          const int in[3] = {v, 255 - v, (v * 7) & 0xFF};
          const uint8_t* p = s.GetPixelPtr(v, a);
          for (int c = 0; c < 3; ++c)
            ASSERT_EQ(p[c], uint8_t(k[c] + a * (in[c] - k[c]) / 255)) << a << " " << v << " " << c;
          ASSERT_EQ(p[3], a);
        }
    }
}

// With a source the rows are copied and composed in one pass: the bytes of the copy followed by the
// composition, on any worker count; a source of another size is not used.
TEST(ComposeOverColour, FromASourceGivesTheBytesOfACopyThenTheComposition) {
  CSurfaceData source(256, 256, 4, CMemManager::ModeRam);
  for (int a = 0; a < 256; ++a)
    for (int v = 0; v < 256; ++v) {
      uint8_t* p = source.GetPixelPtr(v, a);
      p[0] = uint8_t(v);
      p[1] = uint8_t(255 - v);
      p[2] = uint8_t(v * 7);
      p[3] = uint8_t(a);
    }
  CSurfaceData twoPasses(256, 256, 4, CMemManager::ModeRam);
  twoPasses.Fill(9, 8, 7, 6);
  for (int y = 0; y < 256; ++y) std::memcpy(twoPasses.GetRowPtr(y), source.GetRowPtr(y), 256 * 4);
  CTavrixOzm::ComposeOverColour(twoPasses, 0xFFFFFFu, 1);
  for (const int workers : {1, 3, 8}) {
    SCOPED_TRACE(workers);
    CSurfaceData target(256, 256, 4, CMemManager::ModeRam);
    target.Fill(9, 8, 7, 6);
    CTavrixOzm::ComposeOverColour(target, 0xFFFFFFu, workers, &source);
    for (int y = 0; y <= 256; ++y)
      ASSERT_EQ(std::memcmp(target.GetRowPtr(y), twoPasses.GetRowPtr(y), target.GetRowBytes()), 0) << y;
  }
  // Another size: the surface is composed as it is.
  CSurfaceData small(4, 4, 4, CMemManager::ModeRam);
  small.Fill(10, 20, 30, 0);
  CTavrixOzm::ComposeOverColour(small, 0xFFFFFFu, 1, &source);
  EXPECT_EQ(Pixel(small, 3, 3), 0x00FFFFFFu);
}

// Opaque and clear pixels mixed with pixels between in every order within blocks of four, odd
// widths and tails, with and without a source: the bytes of the formula pixel by pixel.
TEST(ComposeOverColour, MixedRunsOfOpaqueClearAndBetweenGiveTheFormula) {
  const uint8_t alphas[] = {0, 255, 1, 128, 254};
  for (const int w : {1, 3, 4, 5, 13, 64})
    for (const bool withSource : {false, true}) {
      SCOPED_TRACE(::testing::Message() << w << (withSource ? " from a source" : ""));
      const int h = 125;
      CSurfaceData source(w, h, 4, CMemManager::ModeRam);
      uint32_t state = 99;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          state = state * 1103515245u + 12345u;
          uint8_t* p = source.GetPixelPtr(x, y);
          p[0] = uint8_t(state >> 8), p[1] = uint8_t(state >> 16), p[2] = uint8_t(state >> 24);
          // Mostly opaque or clear, a pixel between now and then, in runs of changing length.
          const int pick = (x / (1 + y % 3) + y) % 11;
          p[3] = alphas[pick < 5 ? 0 : pick < 10 ? 1 : 2 + (x + y) % 3];
        }
      CSurfaceData target(w, h, 4, CMemManager::ModeRam);
      target.Fill(9, 8, 7, 6);
      if (!withSource)
        for (int y = 0; y < h; ++y) std::memcpy(target.GetRowPtr(y), source.GetRowPtr(y), size_t(w) * 4);
      CTavrixOzm::ComposeOverColour(target, 0x30A0C8u, 3, withSource ? &source : nullptr);
      const int k[3] = {0xC8, 0xA0, 0x30};
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const uint8_t* s = source.GetPixelPtr(x, y);
          const uint8_t* p = target.GetPixelPtr(x, y);
          const int a = s[3];
          for (int c = 0; c < 3; ++c)
            ASSERT_EQ(p[c], uint8_t(k[c] + a * (s[c] - k[c]) / 255)) << x << "," << y << " " << c;
          ASSERT_EQ(p[3], a) << x << "," << y;
        }
    }
}

}  // namespace tvx::test
