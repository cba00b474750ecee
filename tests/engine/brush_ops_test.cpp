// Brushes: the settings slots and tips, the render and edge classes bound to a layer, the outline
// state, and strokes through the commands with one undo record each.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/tavrix_undo_redo.h"
#include "engine_fixtures.h"
#include "filters/filtri.h"
#include "surface/surface_brush.h"
#include "surface/surface_brush_prerender.h"
#include "surface/surface_brush_stroke.h"
#include "surface/surface_undo_redo.h"

namespace {

using tvx::test::PatternPixel;
using tvx::test::Pixel;

constexpr int32_t kBlack = static_cast<int32_t>(0xFF000000u);

class BrushOpsTest : public tvx::test::EngineTest {
 protected:
  // An image of w x h and a view copy of vw x vh showing it at `zoom` from (ox, oy).
  void Open(int w, int h, int vw, int vh, double zoom, int ox, int oy) {
    OpenPattern(w, h);
    std::unique_ptr<CSurfaceData> view(tvx::test::PatternBuffer(vw, vh));
    CSurfaceData* slot = view.get();
    ASSERT_EQ(Layer()->viewSurface->LoadData(&slot), 1);
    s_TavrixPhotoOzmProject& p = engine->GetProject();
    p.zoom = zoom;
    p.viewOriginX = ox;
    p.viewOriginY = oy;
  }
  s_TavrixLayer* Layer() { return engine->GetProject().imageLayer; }
  CSurface* View() { return Layer()->viewSurface; }
  int Applied() { return engine->GetPhotoHistory()->Position(); }
  static s_BrushSettings Settings(int32_t slot, int32_t size, uint8_t kind = 1, uint8_t mode = 0) {
    s_BrushSettings s;
    s.slot = slot;
    s.size = size;
    s.kind = kind;
    s.renderMode = mode;
    return s;
  }
  void Stroke(int32_t id, int32_t x0, int32_t y0, int32_t x1, int32_t y1) { Run(id, &x0, &y0, &x1, &y1); }
  // A horizontal stroke across the image at row y, through the commands.
  void PaintRow(int32_t y, int32_t drawId = 171) {
    Run(170);
    Stroke(drawId, 2, y, 10, y);
    Stroke(drawId, 10, y, 20, y);
    Run(172);
  }
  std::unique_ptr<CSurfaceData> Snapshot(const CSurfaceData& s) {
    auto copy = std::make_unique<CSurfaceData>(s.GetWidth(), s.GetHeight(), s.GetBytesPerPixel(), CMemManager::ModeRam);
    copy->CopyPixels(s);
    return copy;
  }
  // Things that write the view copy in the middle of a stroke.
  void ZoomAndRebuild() {
    int32_t cacheMode = 0;
    double zoom = 1.0;
    Run(1, &cacheMode, &zoom);
    s_ViewRect part = s_ViewRect::FromSize(0, 0, 60, 40), view = part, canvas = part;
    int32_t preview = 0;
    const auto* cell = static_cast<const int32_t*>(Run(14, nullptr, &part, &view, &canvas, &preview));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(*cell, 1);
  }
  void FilterPreview() {
    FilterId id = tvx::test::InvertFilter::kId;
    Run(17, &id);
    ASSERT_NE(Layer()->viewSource, nullptr);
  }
  void FilterApplied() {
    FilterId id = tvx::test::InvertFilter::kId;
    Run(15, &id);
  }
  // A source buffer of the given size, every byte 255.
  static CSurfaceData* White(int w, int h) {
    auto* s = new CSurfaceData(w, h, 4, CMemManager::ModeRam);
    s->Fill(255, 255, 255, 255);
    return s;
  }
};

TEST_F(BrushOpsTest, SettingsGoIntoTheirSlot) {
  struct Case {
    int32_t opacity, hardness;
    int32_t storedOpacity, storedHardness;
  };
  for (const Case& c : {Case{50, 10, 127, 10}, Case{100, 255, 255, 255}, Case{120, 300, 255, 255},
                        Case{-20, -5, 0, 0}, Case{0, 0, 0, 0}}) {
    s_BrushSettings s = Settings(3, 12);
    s.opacity = c.opacity;
    s.hardness = c.hardness;
    engine->SetBrush(&s, nullptr);
    const s_BrushSettings* slot = engine->GetBrushSettings(3);
    EXPECT_EQ(engine->GetCurrentBrushSettings(), slot);
    EXPECT_EQ(slot->opacity, c.storedOpacity) << c.opacity;
    EXPECT_EQ(slot->hardness, c.storedHardness) << c.hardness;
    EXPECT_EQ(slot->size, 12);
  }

  // Slot -1 and fields of -1 change only the other fields of the current slot.
  s_BrushSettings keep = Settings(-1, -1, 4);
  keep.opacity = -1;
  keep.hardness = 100;
  engine->SetBrush(&keep, nullptr);
  const s_BrushSettings* slot = engine->GetBrushSettings(3);
  EXPECT_EQ(engine->GetCurrentBrushSettings(), slot);
  EXPECT_EQ(slot->size, 12);
  EXPECT_EQ(slot->opacity, 0);
  EXPECT_EQ(slot->hardness, 100);
  EXPECT_EQ(slot->kind, 4);

  // A slot outside the twenty changes nothing; a tip beyond the buffer limits keeps the old size.
  for (int32_t bad : {20, -2, 1000}) {
    s_BrushSettings s = Settings(bad, 5);
    engine->SetBrush(&s, nullptr);
    EXPECT_EQ(engine->GetCurrentBrushSettings(), slot);
    EXPECT_EQ(slot->size, 12);
  }
  s_BrushSettings huge = Settings(3, 9000);
  huge.opacity = 50;
  engine->SetBrush(&huge, nullptr);
  EXPECT_EQ(slot->size, 12);
  EXPECT_EQ(slot->opacity, 127);
}

TEST_F(BrushOpsTest, ViewTipFollowsTheZoom) {
  engine->GetProject().zoom = 0.25;
  s_BrushSettings s = Settings(0, 3, 1);
  Run(164, &s);  // runs without an image: the slot and the tips only
  // 3 x 0.25 = 0.75 truncates to 0 and is raised to one pixel: a tip of 2 x 2.
  EXPECT_EQ(engine->GetViewBrushes().fast->GetTipWidth(), 1);
  EXPECT_EQ(engine->GetImageBrushes().fast->GetTipWidth(), 3);
  ASSERT_NE(engine->GetProject().brushTip, nullptr);
  EXPECT_EQ(engine->GetProject().brushTip->GetWidth(), 2);

  engine->GetProject().zoom = 2;
  engine->RefreshViewBrush();
  EXPECT_EQ(engine->GetViewBrushes().fast->GetTipWidth(), 6);
  EXPECT_EQ(engine->GetProject().brushTip->GetWidth(), 12);
  EXPECT_EQ(engine->GetImageBrushes().fast->GetTipWidth(), 3);
}

TEST_F(BrushOpsTest, OutlineState) {
  int32_t on = 1, x = 30, y = 40, unused = 9;
  Run(161, &on, &x, &y, &unused);
  EXPECT_EQ(engine->IsBrushCursorShown(), 0);  // no image: refused by the dispatcher
  OpenPattern(8, 8);
  Run(161, &on, &x, &y, &unused);
  EXPECT_EQ(engine->IsBrushCursorShown(), 1);
  EXPECT_EQ(engine->IsCloneCursorShown(), 0);
  EXPECT_EQ(engine->GetCursorPosition().x, 30);
  EXPECT_EQ(engine->GetCursorPosition().y, 40);

  int32_t source[2] = {5, 6};
  int32_t cx = 7, cy = 8;
  s_CommandParams p;
  p.id = 162;
  p.p1 = &on;
  p.p3 = source;
  p.p4 = &cx;
  p.p5 = &cy;
  p.a = &unused;
  engine->ExecuteCommand(&p);
  EXPECT_EQ(engine->IsBrushCursorShown(), 0);
  EXPECT_EQ(engine->IsCloneCursorShown(), 1);
  EXPECT_EQ(engine->GetCloneSource().x, 5);
  EXPECT_EQ(engine->GetCloneSource().y, 6);
  EXPECT_EQ(engine->GetCursorPosition().x, 7);
  EXPECT_EQ(engine->GetCursorPosition().y, 8);
}

TEST_F(BrushOpsTest, OneRecordPerStrokeWithExactUndoAndRedo) {
  Open(40, 30, 40, 30, 1.0, 0, 0);
  s_BrushSettings s = Settings(0, 3);
  Run(164, &s);
  int32_t colour = kBlack;
  Run(167, &colour);
  const int before = Applied();
  const auto pattern = Snapshot(*Image()->GetData());

  Run(170);
  int32_t x = 2;
  for (int i = 0; i < 3; ++i, x += 8) {
    Stroke(171, x, 12, x + 8, 12);
    // The view copy shows the stroke so far; the image waits for the end.
    EXPECT_NE(Pixel(*View()->GetData(), x + 4, 12), PatternPixel(x + 4, 12)) << i;
    EXPECT_TRUE(tvx::test::SamePixels(*Image()->GetData(), *pattern)) << i;
  }
  Run(172);
  EXPECT_EQ(Applied(), before + 1);
  EXPECT_NE(Pixel(*Image()->GetData(), 14, 12), PatternPixel(14, 12));
  EXPECT_EQ(Pixel(*Image()->GetData(), 14, 25), PatternPixel(14, 25));  // away from the stroke
  const auto painted = Snapshot(*Image()->GetData());

  Run(35);
  EXPECT_TRUE(tvx::test::SamePixels(*Image()->GetData(), *pattern));
  Run(36);
  EXPECT_TRUE(tvx::test::SamePixels(*Image()->GetData(), *painted));

  // A press and release without a segment paints nothing and is not recorded.
  Run(170);
  Run(172);
  EXPECT_EQ(Applied(), before + 1);
  Run(35);
  EXPECT_TRUE(tvx::test::SamePixels(*Image()->GetData(), *pattern));
}

TEST_F(BrushOpsTest, DrawLineSurfacePaintsAsTheDrawCommand) {
  std::unique_ptr<CSurfaceData> results[2];
  const int32_t ids[2] = {171, 188};
  for (int i = 0; i < 2; ++i) {
    Open(30, 20, 30, 20, 1.0, 0, 0);
    s_BrushSettings s = Settings(0, 4, 2);
    Run(164, &s);
    int32_t colour = kBlack;
    Run(167, &colour);
    PaintRow(9, ids[i]);
    results[i] = Snapshot(*Image()->GetData());
  }
  EXPECT_TRUE(tvx::test::SamePixels(*results[0], *results[1]));
  EXPECT_NE(Pixel(*results[0], 12, 9), PatternPixel(12, 9));
}

TEST_F(BrushOpsTest, ViewSegmentIsMappedByZoomAndOrigin) {
  Open(200, 100, 50, 30, 0.5, 100, 40);
  s_BrushSettings s = Settings(0, 2);
  Run(164, &s);
  int32_t colour = kBlack;
  Run(167, &colour);
  Run(170);
  Stroke(171, 120, 60, 140, 60);  // on the view from (10, 10) to (20, 10)
  const CSurfaceData& view = *View()->GetData();
  EXPECT_NE(Pixel(view, 15, 10), PatternPixel(15, 10));
  EXPECT_EQ(Pixel(view, 30, 10), PatternPixel(30, 10));
  EXPECT_EQ(Pixel(view, 15, 20), PatternPixel(15, 20));
  Run(172);
  EXPECT_NE(Pixel(*Image()->GetData(), 130, 60), PatternPixel(130, 60));
  EXPECT_EQ(Pixel(*Image()->GetData(), 15, 10), PatternPixel(15, 10));
}

TEST_F(BrushOpsTest, RenderModesChooseTheSource) {
  Open(30, 20, 30, 20, 1.0, 0, 0);
  int32_t colour = kBlack;
  Run(167, &colour);
  // Image sources all white: the image brush paints white where the colour brush paints black.
  Layer()->fullSource = White(30, 20);
  Layer()->viewSource = White(30, 20);
  struct Case {
    uint8_t mode;
    bool white;
  };
  int32_t row = 2;
  for (const Case& c : {Case{2, true}, Case{1, true}, Case{0, false}, Case{1, false}, Case{3, true}}) {
    s_BrushSettings s = Settings(0, 2, 1, c.mode);
    Run(164, &s);
    PaintRow(row);
    const uint32_t p = Pixel(*Image()->GetData(), 12, row) & 0x00FFFFFFu;
    if (c.white) EXPECT_EQ(p, 0x00FFFFFFu) << int(c.mode);
    else EXPECT_LT(p & 0xFF, PatternPixel(12, row) & 0xFF) << int(c.mode);
    row += 4;
  }
}

TEST_F(BrushOpsTest, CloneOffsetDisplacesTheSource) {
  Open(30, 20, 30, 20, 1.0, 0, 0);
  // Only the right half of the source is white; the offset reaches it from the left half.
  CSurfaceData* source = tvx::test::PatternBuffer(30, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 15; x < 30; ++x) std::memset(source->GetPixelPtr(x, y), 255, 4);
  Layer()->fullSource = source;
  Layer()->viewSource = Snapshot(*source).release();
  s_BrushSettings s = Settings(0, 2, 1, 3);
  Run(164, &s);
  int32_t image[2] = {15, 0}, view[2] = {15, 0};
  Run(190, image, view);
  Run(170);
  Stroke(171, 3, 10, 8, 10);
  Run(172);
  EXPECT_EQ(Pixel(*Image()->GetData(), 5, 10) & 0x00FFFFFFu, 0x00FFFFFFu);
}

TEST_F(BrushOpsTest, MaskBrushFollowsThePhotographsCurrentPixels) {
  Open(20, 20, 20, 20, 1.0, 0, 0);
  s_TavrixLayer* mask = engine->GetProject().maskLayer;
  ASSERT_NE(mask, nullptr);
  s_BrushSettings s = Settings(0, 3);
  s.flags = s_BrushSettings::kFlagEdgeAware;
  s.edgeTolerance = 40;
  Run(165, &s);
  CSurfaceBrushEdgePreRenderClass* imageEdge = engine->GetImageBrushes().edgePreRender;
  EXPECT_EQ(imageEdge->GetTolerance(), 40);
  EXPECT_EQ(imageEdge->GetSampleSource(), Image()->GetDataRef());

  // A new pixel state of the photograph: the next mask stroke samples it, not the old state.
  Image()->Flip();
  Run(173);
  EXPECT_EQ(imageEdge->GetSampleSource(), Image()->GetDataRef());
  Run(175);

  // On the image layer itself the edges come from the painted surface.
  Run(164, &s);
  EXPECT_EQ(imageEdge->GetSampleSource(), nullptr);
}

}  // namespace

namespace {

// A view stroke repaints only what it covers on the view copy between segments. With a view
// written in between (a rebuild after a zoom, a filter preview or a filter, an undo), every view
// byte after every segment, and the painted image, are those of the whole-copy path.
TEST_F(BrushOpsTest, ViewStrokeAcrossOtherViewWritesShowsWhatAWholeCopyWould) {
  struct Case {
    const char* name;
    std::function<void()> between;
  };
  const Case cases[] = {
      {"nothing", [] {}},
      {"zoom and view rebuild", [this] { ZoomAndRebuild(); }},
      {"filter preview", [this] { FilterPreview(); }},
      {"filter applied", [this] { FilterApplied(); }},
      {"undo", [this] { Run(35); }},
  };
  for (const Case& c : cases) {
    std::vector<std::unique_ptr<CSurfaceData>> shown[2];
    std::unique_ptr<CSurfaceData> painted[2];
    for (int whole = 0; whole < 2; ++whole) {
      Open(60, 40, 60, 40, 1.0, 0, 0);
      View()->GetFilters()->ReplaceFilter32(std::make_unique<tvx::test::InvertFilter>());
      Image()->GetFilters()->ReplaceFilter32(std::make_unique<tvx::test::InvertFilter>());
      s_BrushSettings s = Settings(0, 6);
      Run(164, &s);
      int32_t colour = static_cast<int32_t>(0xFF3060A0u);
      Run(167, &colour);
      Run(170);
      const int32_t path[][2] = {{4, 6}, {20, 9}, {33, 25}, {12, 30}, {50, 18}, {57, 37}};
      for (int k = 0; k + 1 < 6; ++k) {
        if (k == 2) c.between();
        if (whole) View()->GetBrush()->InvalidateCopy();
        Stroke(171, path[k][0], path[k][1], path[k + 1][0], path[k + 1][1]);
        shown[whole].push_back(Snapshot(*View()->GetData()));
      }
      Run(172);
      painted[whole] = Snapshot(*Image()->GetData());
    }
    for (size_t k = 0; k < shown[0].size(); ++k)
      EXPECT_TRUE(tvx::test::SamePixels(*shown[0][k], *shown[1][k])) << c.name << ", segment " << k;
    EXPECT_TRUE(tvx::test::SamePixels(*painted[0], *painted[1])) << c.name;
  }
}

}  // namespace
