// Reuse of the scaled view image: a rebuild that reuses it gives the bytes a fresh sampling gives, and
// no write of the photo (a brush step, a filter, undo, a flip) is ever hidden behind it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/mask_manager.h"
#include "engine/paper.h"
#include "engine/transform.h"
#include "engine_fixtures.h"
#include "filters/filtri.h"
#include "formats/file_format.h"
#include "formats/format_codes.h"
#include "surface/surface_undo_redo.h"

namespace tvx::test {
namespace {

// Every byte of two surfaces alike (any depth).
void ExpectSameBytes(const CSurfaceData* a, const CSurfaceData* b, const char* what) {
  ASSERT_NE(a, nullptr) << what;
  ASSERT_NE(b, nullptr) << what;
  EXPECT_TRUE(SamePixels(*a, *b)) << what;
}

// A 6x5 pattern shown as the transform overlay at (4, 3), unscaled and unturned.
void ShowPatternOverlay(CTavrix_Transform& t) {
  t.SetImage(PatternBuffer(6, 5));
  t.scaleX = t.scaleY = 1.0;
  t.angle = 0;
  t.enabled = 1;
  t.positionX = 4;
  t.positionY = 3;
  t.GetPoints();
}

class ScaledViewCacheTest : public EngineTest {
 protected:
  // A view rebuild as the window asks for it: the zoom command, then the view command.
  static void Rebuild(CTavrixOzm& e, const s_ViewRect& view, const s_ViewRect& visible, double zoom,
                      int32_t cacheMode = 0) {
    s_CommandParams z;
    z.id = 1;
    z.p1 = &cacheMode;
    z.p2 = &zoom;
    e.ExecuteCommand(&z);
    s_ViewRect v = view, part = visible, canvas = view;
    int32_t preview = 0;
    s_CommandParams p;
    p.id = 14;
    p.p2 = &part;
    p.p3 = &v;
    p.p4 = &canvas;
    p.p5 = &preview;
    const auto* cell = static_cast<const int32_t*>(e.ExecuteCommand(&p));
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(*cell, 1);
  }
  void Rebuild(const s_ViewRect& view, const s_ViewRect& visible, double zoom = 1.0) {
    Rebuild(*engine, view, visible, zoom);
  }
  s_TavrixLayer* Layer() { return engine->GetProject().imageLayer; }
  static std::unique_ptr<CSurfaceData> Snapshot(const CSurfaceData& s) {
    auto copy = std::make_unique<CSurfaceData>(s.GetWidth(), s.GetHeight(), s.GetBytesPerPixel(), CMemManager::ModeRam);
    copy->CopyPixels(s);
    return copy;
  }
  // A 5-pixel brush in slot 0.
  static s_BrushSettings SmallBrush() {
    s_BrushSettings s;
    s.slot = 0;
    s.size = 5;
    s.kind = 1;
    return s;
  }
  static void OpenPatternIn(CTavrixOzm& e, int w, int h) {
    std::unique_ptr<CSurfaceData> p(PatternBuffer(w, h));
    s_PixelBlock b{p->GetRowPtr(0), w, h};
    ASSERT_EQ(e.NewProjectFromFile(nullptr, &b), 1);
  }
};

// Two engines run the same rebuilds; the second is told before its last one that the photo was
// written, so it samples again where the first reuses. Composed view, the layer's view copy and the
// canvas bitmap must agree byte for byte, also where the view overhangs the image (pixels the
// sampling leaves alone), over white, with an overlay quad dragged between the rebuilds, and with
// frames and papers loaded between them.
TEST_F(ScaledViewCacheTest, ReusedRebuildGivesTheBytesOfAFreshSampling) {
  struct Case {
    const char* name;
    s_ViewRect view, visible;
    uint16_t flags;
    bool overlay;
    bool framesAndPapers = false;  // a frame and a paper loaded (and the frame fitted) between rebuilds
  } cases[] = {
      {"zoomed out", s_ViewRect::FromSize(0, 0, 12, 8), s_ViewRect::FromSize(0, 0, 24, 16), 0, false},
      {"zoomed in on a part", s_ViewRect::FromSize(0, 0, 16, 12), s_ViewRect::FromSize(3, 2, 8, 6), 0, false},
      {"view overhanging the image", s_ViewRect::FromSize(0, 0, 30, 21), s_ViewRect::FromSize(-3, -2, 30, 21), 0,
       false},
      {"over white", s_ViewRect::FromSize(0, 0, 17, 11), s_ViewRect::FromSize(1, 1, 22, 14), 0x10, false},
      {"overlay dragged", s_ViewRect::FromSize(0, 0, 24, 16), s_ViewRect::FromSize(0, 0, 24, 16), 0, true},
      {"frames and papers clicked", s_ViewRect::FromSize(0, 0, 12, 8), s_ViewRect::FromSize(0, 0, 24, 16), 0, false,
       true},
  };
  // Two frames and two papers, as clicks on the panels alternate them.
  std::string frames[2], papers[2];
  for (int k = 0; k < 2; ++k) {
    CSurfaceData* frame = PatternBuffer(10 + 2 * k, 7);
    for (int y = 2; y < 5; ++y)
      for (int x = 2; x < 8; ++x) frame->GetPixelPtr(x, y)[3] = static_cast<uint8_t>(40 * k);  // a see-through centre
    CSurfaceData* paper = PatternBuffer(5 + k, 4);
    frames[k] = folder.Path() + "frame" + std::to_string(k) + ".png";
    papers[k] = folder.Path() + "paper" + std::to_string(k) + ".png";
    EXPECT_EQ(CFileFormat().Save(frame, frames[k].c_str()), FMT_OK);
    EXPECT_EQ(CFileFormat().Save(paper, papers[k].c_str()), FMT_OK);
    delete frame;
    delete paper;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CSurfaceData> results[3][2];  // composed view, view copy, bitmap; reused / fresh
    for (int fresh = 0; fresh < 2; ++fresh) {
      CTavrixOzm e(s_TavrixFont{"Sans", 12, 0});
      OpenPatternIn(e, 24, 16);
      e.SetViewProjectFlags(c.flags);
      if (c.overlay) ShowPatternOverlay(*e.GetTransform());
      const double zoom = double(c.view.w) / c.visible.w;
      for (int step = 0; step < 3; ++step) {
        if (c.overlay) {
          int32_t pointer[2] = {8 + 3 * step, 6 + step}, handle = 8, keep = 0, hold = 0;
          double angle = 0;
          s_CommandParams d;
          d.id = 123;
          d.p1 = pointer;
          d.p2 = &angle;
          d.p3 = &handle;
          d.p4 = &keep;
          d.p5 = &hold;
          e.ExecuteCommand(&d);
        }
        if (c.framesAndPapers) {
          for (auto [id, path] : {std::pair{149, &frames[step % 2]}, {148, nullptr}, {138, &papers[step % 2]}}) {
            s_CommandParams command;
            command.id = id;
            command.p1 = path ? path->data() : nullptr;
            e.ExecuteCommand(&command);
          }
          ASSERT_TRUE(e.GetFrame()->IsShown());
          ASSERT_TRUE(e.GetPaper()->IsLoaded());
        }
        if (step == 2 && fresh) e.MarkImageWritten();
        Rebuild(e, c.view, c.visible, zoom);
      }
      results[0][fresh] = Snapshot(*e.GetComposedView());
      results[1][fresh] = Snapshot(*e.GetProject().imageLayer->viewSurface->GetData());
      results[2][fresh] = Snapshot(*e.GetProject().viewBitmap);
    }
    ExpectSameBytes(results[0][0].get(), results[0][1].get(), "composed view");
    ExpectSameBytes(results[1][0].get(), results[1][1].get(), "view copy");
    ExpectSameBytes(results[2][0].get(), results[2][1].get(), "bitmap");
  }
}

// With a quad drawn over the sampled pixels the view copy is taken whole afterwards, in bands on the
// workers: after a fresh sampling and after a reuse it holds the composed view's bytes, quad included.
TEST_F(ScaledViewCacheTest, ViewCopyAfterAQuadHoldsTheComposedViewOnAnyWorkerCount) {
  const s_ViewRect whole = s_ViewRect::FromSize(0, 0, 40, 90);
  for (const int workers : {1, 3, 8}) {
    SCOPED_TRACE(workers);
    CTavrixOzm e(s_TavrixFont{"Sans", 12, 0});
    e.GetOptions()->workerThreads = workers;
    e.ApplyEngineOptions();
    OpenPatternIn(e, 40, 90);
    ShowPatternOverlay(*e.GetTransform());
    for (int pass = 0; pass < 2; ++pass) {
      Rebuild(e, whole, whole, 1.0);
      ExpectSameBytes(e.GetComposedView(), e.GetProject().imageLayer->viewSurface->GetData(), "view copy");
    }
  }
}

// The contract the reuse rests on: pixels written behind the engine's back stay unseen until
// MarkImageWritten, and a change of the visible part samples again in any case.
TEST_F(ScaledViewCacheTest, PixelsWrittenAroundTheEngineShowOnlyOnceMarked) {
  OpenPattern(8, 6);
  const s_ViewRect whole = s_ViewRect::FromSize(0, 0, 8, 6);
  Rebuild(whole, whole);
  Rebuild(whole, whole);
  const uint32_t marked = 0xFF123456;
  std::memcpy(Image()->GetData()->GetPixelPtr(2, 3), &marked, 4);
  Rebuild(whole, whole);
  EXPECT_EQ(Pixel(*engine->GetComposedView(), 2, 3), PatternPixel(2, 3));  // reused
  engine->MarkImageWritten();
  Rebuild(whole, whole);
  EXPECT_EQ(Pixel(*engine->GetComposedView(), 2, 3), marked);

  const uint32_t moved = 0xFF654321;
  std::memcpy(Image()->GetData()->GetPixelPtr(3, 3), &moved, 4);
  Rebuild(whole, s_ViewRect::FromSize(1, 0, 8, 6));  // scrolled by one column
  EXPECT_EQ(Pixel(*engine->GetComposedView(), 2, 3), moved);
}

// After every kind of write the next rebuild shows the photo's new pixels: at 1:1 with nothing over
// it, the composed view is the image layer's current buffer. Each write comes after two rebuilds, so
// the scaled image of the old pixels is kept and would be reused were the write not marked.
TEST_F(ScaledViewCacheTest, EveryWriteOfThePhotoShowsAtTheNextRebuild) {
  const s_ViewRect whole = s_ViewRect::FromSize(0, 0, 24, 16);
  FilterId invert = InvertFilter::kId;
  struct Case {
    const char* name;
    std::function<void()> before;  // before the kept rebuilds
    std::function<void()> write;
    bool inPlace = false;  // the write keeps the buffer
  } cases[] = {
      {"filter command", nullptr, [&] { Run(15, &invert); }},
      {"flip command", nullptr, [&] { Run(40); }},
      {"undo command", [&] { Run(15, &invert); }, [&] { Run(35); }},
      {"redo command", [&] { Run(15, &invert); Run(35); }, [&] { Run(36); }},
      {"brush stroke commands",
       [&] {
         s_BrushSettings s = SmallBrush();
         Run(164, &s);
         int32_t black = static_cast<int32_t>(0xFF000000u);
         Run(167, &black);
       },
       [&] {
         Run(170);
         int32_t x0 = 2, y0 = 8, x1 = 20, y1 = 8;
         Run(171, &x0, &y0, &x1, &y1);
         Run(172);
       }},
      // A stroke straight onto the image: the buffer stays, its pixels change in place.
      {"brush step on the image",
       [&] {
         const s_BrushSettings s = SmallBrush();
         engine->SetBrush(&s, Layer());
         engine->SetBrushColor(static_cast<int32_t>(0xFF000000u));
         engine->BeginImageStroke(Layer());
       },
       [&] {
         engine->DrawStroke(Image(), 2, 8, 20, 8);
         engine->EndImageStroke(Layer());
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenPattern(24, 16);
    Image()->GetFilters()->ReplaceFilter32(std::make_unique<InvertFilter>());
    if (c.before) c.before();
    Rebuild(whole, whole);
    Rebuild(whole, whole);
    const auto shown = Snapshot(*engine->GetComposedView());
    ASSERT_TRUE(SamePixels(*shown, *Image()->GetData()));
    const CSurfaceData* buffer = Image()->GetData();
    c.write();
    ASSERT_FALSE(SamePixels(*shown, *Image()->GetData())) << "the write changed nothing";
    if (c.inPlace) {
      ASSERT_EQ(Image()->GetData(), buffer);
    }
    Rebuild(whole, whole);
    EXPECT_TRUE(SamePixels(*engine->GetComposedView(), *Image()->GetData()));
  }
}

// The brush settings (size, opacity, hardness, kind, sources, colour) change no pixel of the photo:
// a rebuild after them reuses the scaled image and shows the bytes a fresh sampling shows. The
// eraser-source settings make the owed eraser copies first, which leave the photo as it was too.
TEST_F(ScaledViewCacheTest, BrushSettingsKeepTheScaledImage) {
  const s_ViewRect whole = s_ViewRect::FromSize(0, 0, 24, 16);
  OpenPattern(24, 16);
  Rebuild(whole, whole);
  const auto shown = Snapshot(*engine->GetComposedView());
  const uint64_t stamp = engine->GetImageWriteStamp();
  s_BrushSettings s = SmallBrush();
  Run(164, &s);
  s.size = 9;
  s.flags = s_BrushSettings::kFlagEraserSource;
  s.renderMode = 2;
  Run(164, &s);
  Run(165, &s);
  Run(166, &s);
  int32_t black = static_cast<int32_t>(0xFF000000u);
  Run(167, &black);
  EXPECT_EQ(engine->GetImageWriteStamp(), stamp);
  Rebuild(whole, whole);
  EXPECT_TRUE(SamePixels(*engine->GetComposedView(), *shown));
  EXPECT_TRUE(SamePixels(*engine->GetComposedView(), *Image()->GetData()));
  Run(170);  // a stroke begins: the photo may be written from here on
  EXPECT_NE(engine->GetImageWriteStamp(), stamp);
}

// The view copy is written by the sampling pass itself (and by the restore of a kept image) instead
// of being copied from the composed view afterwards. At every rebuild it must hold exactly what that
// copy held: the composed view's pixels as the scaled drawing left them, the ones it does not write
// (a view overhanging the image) included. The reference draws with the same call into a copy of the
// composed view taken before the rebuild (filled with a colour of its own), as a fresh sampling.
// Zoomed in and out, overhanging, with an overlay quad, with the mask and paper drawn over the composed
// view or not; the rebuilds sample (first, then after a write) and restore the kept image.
TEST_F(ScaledViewCacheTest, ViewCopyWrittenBySamplingHoldsTheScaledDrawing) {
  struct Case {
    const char* name;
    s_ViewRect view, visible;
    bool overlay;
  } cases[] = {
      {"zoomed out", s_ViewRect::FromSize(0, 0, 12, 8), s_ViewRect::FromSize(0, 0, 24, 16), false},
      {"zoomed in on a part", s_ViewRect::FromSize(0, 0, 16, 12), s_ViewRect::FromSize(3, 2, 8, 6), false},
      {"view overhanging the image", s_ViewRect::FromSize(0, 0, 30, 21), s_ViewRect::FromSize(-3, -2, 30, 21), false},
      {"zoomed in, overhanging", s_ViewRect::FromSize(0, 0, 40, 30), s_ViewRect::FromSize(14, 9, 20, 15), false},
      {"overlay quad", s_ViewRect::FromSize(0, 0, 24, 16), s_ViewRect::FromSize(0, 0, 24, 16), true},
  };
  const std::string paperPath = folder.Path() + "paper.png";
  {
    CSurfaceData* paper = PatternBuffer(5, 4);
    EXPECT_EQ(CFileFormat().Save(paper, paperPath.c_str()), FMT_OK);
    delete paper;
  }
  for (const Case& c : cases) {
    for (const bool overlays : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (overlays ? ", mask and paper" : ""));
      OpenPattern(24, 16);
      if (overlays) {
        engine->GetMaskManager()->NewMask(nullptr, nullptr);
        engine->GetMaskManager()->SetEnabled(1);
        engine->GetMaskManager()->SetOverlay(1);
        s_CommandParams command;
        command.id = 138;
        command.p1 = const_cast<char*>(paperPath.c_str());
        engine->ExecuteCommand(&command);
        ASSERT_TRUE(engine->GetPaper()->IsLoaded());
      }
      if (c.overlay) ShowPatternOverlay(*engine->GetTransform());
      const double zoom = double(c.view.w) / c.visible.w;
      for (int step = 0; step < 5; ++step) {
        if (step == 3) engine->MarkImageWritten();
        CSurfaceData* before = engine->GetComposedView();
        // What the composed view held last (a cursor, the mask drawn over it) differs from the view copy.
        if (before) before->Fill(static_cast<uint8_t>(30 * step), 200, 7, static_cast<uint8_t>(255 - step));
        CSurfaceData* reference = before ? Snapshot(*before).release() : nullptr;
        engine->RenderScaledImage(Layer(), 0, 0, reference, c.view.w, c.view.h, c.visible, 0);
        const std::unique_ptr<CSurfaceData> expected(reference);
        Rebuild(c.view, c.visible, zoom);
        SCOPED_TRACE("rebuild " + std::to_string(step));
        ExpectSameBytes(Layer()->viewSurface->GetData(), expected.get(), "view copy");
        EXPECT_EQ(Layer()->viewSurface->GetHistory()->GetCount(), 1);
      }
    }
  }
}

// LoadTarget hands out the buffer a load would rewrite; LoadWritten then gives what LoadData gives
// (one state, the source's resolution) without copying, and copies when the buffer cannot be
// rewritten any more.
TEST(LayerSurfaceLoad, LoadWrittenKeepsWhatWasWrittenIntoLoadTarget) {
  CSurface layer(4);
  EXPECT_EQ(layer.LoadTarget(5, 3), nullptr);  // no buffer yet
  std::unique_ptr<CSurfaceData> first(PatternBuffer(5, 3, 4));
  CSurfaceData* source = first.get();
  ASSERT_EQ(layer.LoadData(&source), 1);
  EXPECT_EQ(layer.LoadTarget(6, 3), nullptr);  // another size
  CSurfaceData* target = layer.LoadTarget(5, 3);
  ASSERT_EQ(target, layer.GetData());

  std::unique_ptr<CSurfaceData> next(PatternBuffer(5, 3, 4));
  next->Fill(7, 8, 9, 10);
  next->SetDpi(150.0f, 75.0f);
  target->CopyPixels(*next);
  target->SetDpi(72.0f, 72.0f);
  source = next.get();
  ASSERT_EQ(layer.LoadWritten(&source), 1);
  EXPECT_EQ(layer.GetData(), target);
  EXPECT_EQ(layer.GetHistory()->GetCount(), 1);
  EXPECT_TRUE(SamePixels(*layer.GetData(), *next));
  EXPECT_EQ(layer.GetData()->GetDpi(), std::make_pair(150.0f, 75.0f));

  // A second state holding the buffer: nothing is handed out, and LoadWritten copies.
  layer.GetHistory()->PushSurface(layer.GetData());
  ASSERT_EQ(layer.LoadTarget(5, 3), nullptr);
  source = first.get();
  ASSERT_EQ(layer.LoadWritten(&source), 1);
  EXPECT_TRUE(SamePixels(*layer.GetData(), *first));
  EXPECT_EQ(layer.GetHistory()->GetCount(), 1);
  // A source of another depth is refused, as by LoadData.
  std::unique_ptr<CSurfaceData> grey(PatternBuffer(5, 3, 1));
  source = grey.get();
  EXPECT_EQ(layer.LoadWritten(&source), 0);
}

}  // namespace
}  // namespace tvx::test
