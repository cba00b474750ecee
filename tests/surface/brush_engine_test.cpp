/*
 * Runs brush strokes over small synthetic pictures and checks the pixels, the undo history and the
 * coverage buffer. A brush object gathers in the coverage where a stroke paints, an optional
 * pre-render may limit it, and a render object turns it into pixels of the layer. The tests set
 * these objects on the engine first, then call BeginStroke, DrawSegment and EndStroke. The last
 * two arguments of BeginStroke pick the mode: 1, 0 paints when the stroke ends, 0, 1 previews on a
 * copy, and 0, 0 paints each segment at once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "brush_test_util.h"
#include "platform/os/random.h"
#include "surface/surface_brush.h"
#include "surface/surface_brush_layer.h"
#include "surface/surface_brush_prerender.h"
#include "surface/surface_brush_render.h"
#include "surface/surface_brush_stroke.h"
#include "surface/surface_undo_redo.h"

namespace {

using namespace tvx::test;

// A layer: a pixel history whose first state holds `image`, and an optional mask layer.
struct Layer : CSurfaceBrushLayer {
  CSurfaceUndoRedo undo{30};
  CSurfaceBrushLayer* mask = nullptr;
  // Reset gives the slot of the first state, and release() hands the image over to it, so the
  // smart pointer does not delete what the history now holds.
  explicit Layer(std::unique_ptr<CSurfaceData> image) { *undo.Reset(0, nullptr, nullptr) = image.release(); }
  // Asks the history anew on each call, so the slot is that of the current state even after a push
  // or an undo.
  CSurfaceData** GetDataRef() override { return undo.GetCurrent(); }
  CSurfaceBrushLayer* GetMaskLayer() const override { return mask; }
  CSurfaceData& Image() { return **undo.GetCurrent(); }
};

// A small photo with a gradient, so every byte of an undo shows.
std::unique_ptr<CSurfaceData> Photo(int w, int h) {
  auto s = Surface4(w, h, {0, 0, 0, 255});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = s->GetPixelPtr(x, y);
      // At the largest size used here, 64 x 48, these bytes reach 3 * 63 = 189, 5 * 47 = 235 and
      // 63 + 47 = 110, so none of them wraps. The fourth byte keeps its 255.
      p[0] = static_cast<uint8_t>(3 * x);
      p[1] = static_cast<uint8_t>(5 * y);
      p[2] = static_cast<uint8_t>(x + y);
    }
  return s;
}

// Copies the pixels row by row: pixel x, y of a 64-wide picture is entry y * 64 + x, and later
// painting does not change the list.
std::vector<Bgra> AllPixels(const CSurfaceData& s) {
  std::vector<Bgra> out;
  for (int y = 0; y < s.GetHeight(); ++y)
    for (int x = 0; x < s.GetWidth(); ++x) out.push_back(Px(s, x, y));
  return out;
}

s_BrushPressure P(int x, int y) {
  s_BrushPressure p;
  p.x = x;
  p.y = y;
  return p;
}

// Each segment starts where the one before it ended, as in a single drag.
const std::vector<std::pair<s_BrushPressure, s_BrushPressure>> kSegments = {
    {P(10, 10), P(30, 14)}, {P(30, 14), P(40, 30)}, {P(40, 30), P(20, 34)}};

struct Strategies {
  CSurfaceBrushFastClass brush;
  CSurfaceBrushColorRenderClass render;
  Strategies() {
    brush.SetTip(0, 4, 255, 100);
    render.SetColor(static_cast<int32_t>(0xFF2040C0u));
  }
};

TEST(BrushEngine, DeferredStrokeIsOnePatchThatUndoesByteForByte) {
  Layer layer(Photo(64, 48));
  const auto before = AllPixels(layer.Image());
  Strategies s;
  CSurfaceBrush engine(&layer.undo, &layer);
  engine.SetBrushClass(&s.brush);
  engine.SetRenderClass(&s.render);
  engine.BeginStroke(1, 0, 1, 0);
  for (const auto& seg : kSegments) engine.DrawSegment(seg.first, seg.second);
  EXPECT_EQ(AllPixels(layer.Image()), before);  // nothing until the end
  EXPECT_EQ(layer.undo.GetCount(), 1);

  engine.EndStroke();
  ASSERT_EQ(layer.undo.GetCount(), 2);
  EXPECT_TRUE(layer.undo.GetCurrentState()->flags & CSurfaceUndoRedo::kFlagPatch);
  const auto after = AllPixels(layer.Image());
  EXPECT_NE(after, before);
  // Every changed pixel lies inside the patch rectangle.
  const s_ViewRect r = layer.undo.GetCurrentState()->rect;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      if (after[y * 64 + x] != before[y * 64 + x]) {
        // The rectangle is half-open: x1 and y1 are the first column and row outside it.
        ASSERT_TRUE(x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) << x << "," << y;
      }
  EXPECT_EQ(engine.GetCoverage()->GetViewSurfaceData()->GetMinRow(), r.y0);  // coverage cleared, spans kept
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(At(*engine.GetCoverage(), x, y), 0);

  ASSERT_EQ(layer.undo.Undo(), 1);
  EXPECT_EQ(AllPixels(layer.Image()), before);
  layer.undo.Redo();
  EXPECT_EQ(AllPixels(layer.Image()), after);
}

TEST(BrushEngine, PreviewShowsTheWholeStrokeRenderedOnceOntoTheCopy) {
  Layer view(Photo(64, 48));
  const auto before = AllPixels(view.Image());
  Strategies s;
  CSurfaceBrush engine(&view.undo, &view);
  engine.SetBrushClass(&s.brush);
  engine.SetRenderClass(&s.render);
  engine.BeginStroke(0, 0, 0, 1);
  EXPECT_EQ(view.undo.GetCount(), 2);  // the copy to paint on

  // The same stroke gathered on a coverage of its own and rendered once onto the original.
  Coverage cov(64, 48);
  // The reference objects work without an engine, so they are given the coverage slot by hand: the
  // brush writes to it and the renderer reads from it.
  Strategies ref;
  ref.brush.SetCoverageSlot(cov.Slot());
  ref.render.SetCoverageSlot(cov.Slot());
  for (const auto& seg : kSegments) {
    engine.DrawSegment(seg.first, seg.second);
    ref.brush.Stroke(seg.first, seg.second);
    // The photo is fresh each time while `cov` keeps growing, so after the third segment all three
    // are rendered together, once. Rendering onto the previous result would paint the earlier
    // segments again.
    auto copy = Photo(64, 48);
    CSurfaceData* target = copy.get();
    ref.render.Render(&target);
    ASSERT_EQ(AllPixels(view.Image()), AllPixels(*copy));
  }
  engine.EndStroke();
  EXPECT_EQ(view.undo.GetCount(), 2);  // no patch in preview mode
  EXPECT_EQ(AllPixels(**view.undo.GetPrevious()), before);
}

TEST(BrushEngine, LiveModeRendersEachSegmentOnItsOwn) {
  Layer layer(Photo(64, 48));
  Strategies s;
  CSurfaceBrush engine(&layer.undo, &layer);
  engine.SetBrushClass(&s.brush);
  engine.SetRenderClass(&s.render);
  engine.BeginStroke(0, 0, 0, 0);
  auto expected = Photo(64, 48);
  CSurfaceData* target = expected.get();
  for (const auto& seg : kSegments) {
    engine.DrawSegment(seg.first, seg.second);
    // Every segment gets a new coverage but the same target picture, so at a joint the second
    // segment paints over the paint of the first. In a preview the joint is painted only once.
    Coverage cov(64, 48);
    Strategies ref;
    ref.brush.SetCoverageSlot(cov.Slot());
    ref.render.SetCoverageSlot(cov.Slot());
    ref.brush.Stroke(seg.first, seg.second);
    ref.render.Render(&target);
  }
  EXPECT_EQ(AllPixels(layer.Image()), AllPixels(*expected));
  engine.EndStroke();
  // The paint went straight into the current state, so the history still holds just the one it
  // started with.
  EXPECT_EQ(layer.undo.GetCount(), 1);
}

TEST(BrushEngine, StrokesThatPaintNothingPushNothing) {
  Layer layer(Photo(32, 32));
  Strategies s;
  CSurfaceBrush engine(&layer.undo, &layer);
  engine.SetBrushClass(&s.brush);
  engine.SetRenderClass(&s.render);
  engine.DrawSegment(P(1, 1), P(20, 20));  // outside a stroke: ignored
  // The coverage buffer is there only once a stroke has begun.
  EXPECT_EQ(engine.GetCoverage(), nullptr);

  engine.BeginStroke(1, 0, 1, 0);
  engine.EndStroke();  // no segment
  engine.BeginStroke(1, 0, 1, 0);
  engine.DrawSegment(P(-60, 5), P(-40, 20));  // wholly outside
  engine.EndStroke();
  EXPECT_EQ(layer.undo.GetCount(), 1);
  EXPECT_EQ(engine.ReplayStroke(1), 0);
}

TEST(BrushEngine, CoverageIsReusedAndRecreatedForANewSize) {
  Layer layer(Photo(32, 32));
  Strategies s;
  CSurfaceBrush engine(&layer.undo, &layer);
  engine.SetBrushClass(&s.brush);
  engine.SetRenderClass(&s.render);
  engine.BeginStroke(1, 0, 1, 0);
  engine.DrawSegment(P(5, 5), P(20, 9));
  engine.EndStroke();
  const CSurfaceData* first = engine.GetCoverage();
  engine.BeginStroke(1, 0, 1, 0);
  // The same address means the buffer was kept; the loop below checks that it is empty again
  // before the second stroke paints.
  EXPECT_EQ(engine.GetCoverage(), first);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(At(*first, x, y), 0);
  engine.EndStroke();

  // The pushed 40 x 20 picture becomes the current state, so the 32 x 32 coverage no longer fits
  // it.
  layer.undo.PushSurface(Photo(40, 20).release());
  engine.BeginStroke(1, 0, 1, 0);
  EXPECT_EQ(engine.GetCoverage()->GetWidth(), 40);
  EXPECT_EQ(engine.GetCoverage()->GetHeight(), 20);
  engine.EndStroke();
}

TEST(BrushEngine, MaskLayerLimitsThePaint) {
  // The mask allows the left half only; a null mask layer paints everywhere.
  auto maskImage = Surface1(32, 16, 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) maskImage->GetRowPtr(y)[x] = 255;
  Layer mask(std::move(maskImage));
  for (bool masked : {true, false}) {
    Layer layer(Surface4(32, 16, {0, 0, 0, 255}));
    layer.mask = masked ? &mask : nullptr;
    Strategies s;
    CSurfaceBrush engine(&layer.undo, &layer);
    engine.SetBrushClass(&s.brush);
    engine.SetRenderClass(&s.render);
    engine.BeginStroke(1, 0, 1, 0);
    // The stroke runs along row 8 across the mask's edge at x = 16, with one probe on each side: x
    // = 8 is painted in both rounds, x = 24 only without the mask.
    engine.DrawSegment(P(4, 8), P(28, 8));
    engine.EndStroke();
    EXPECT_NE(Px(layer.Image(), 8, 8), (Bgra{0, 0, 0, 255}));
    EXPECT_EQ(Px(layer.Image(), 24, 8) == (Bgra{0, 0, 0, 255}), masked);
  }
}

TEST(BrushEngine, EdgeAwareStrokeBegunOffThePicture) {
  // The start point has no colour: the edge pre-render stands aside and the brush paints as made.
  Layer layer(Photo(32, 32));
  Strategies s;
  CSurfaceBrushEdgePreRenderClass edge;
  edge.SetParams(1, 1);
  CSurfaceBrush engine(&layer.undo, &layer);
  engine.SetBrushClass(&s.brush);
  engine.SetPreRenderClass(&edge);
  engine.SetRenderClass(&s.render);
  engine.BeginStroke(1, 0, 1, 0);
  engine.DrawSegment(P(-5, 10), P(20, 10));
  engine.EndStroke();
  EXPECT_EQ(layer.undo.GetCount(), 2);
  // A new Photo serves as the unpainted picture, since its pixels depend only on their position.
  EXPECT_NE(Px(layer.Image(), 15, 10), Px(*Photo(32, 32), 15, 10));

  // Begun on the picture with tolerance 1, the gradient stops the paint a few pixels on.
  Layer other(Photo(32, 32));
  CSurfaceBrush engine2(&other.undo, &other);
  engine2.SetBrushClass(&s.brush);
  engine2.SetPreRenderClass(&edge);
  engine2.SetRenderClass(&s.render);
  engine2.BeginStroke(1, 0, 1, 0);
  // Along row 10 the first byte is 3 * x, so the very next column already differs from the start
  // by 3. At x = 15 the difference is 45 - 6 = 39, far past the tolerance.
  engine2.DrawSegment(P(2, 10), P(20, 10));
  engine2.EndStroke();
  EXPECT_EQ(Px(other.Image(), 15, 10), Px(*Photo(32, 32), 15, 10));
}

TEST(BrushEngine, ReplayStrokesRecordedPairs) {
  Layer layer(Photo(32, 32));
  Strategies s;
  CSurfaceBrush engine(&layer.undo, &layer);
  engine.SetBrushClass(&s.brush);
  engine.SetRenderClass(&s.render);
  engine.Segments().Add(new s_BrushPressure(P(5, 5)));
  engine.Segments().Add(new s_BrushPressure(P(25, 5)));
  // The refused call leaves both points in the list; the replay inside the stroke then uses them
  // up and returns 1.
  EXPECT_EQ(engine.ReplayStroke(1), 0);  // not while idle
  engine.BeginStroke(1, 0, 1, 0);
  EXPECT_EQ(engine.ReplayStroke(1), 1);
  EXPECT_EQ(engine.Segments().Count(), 0);
  // 15, 5 is midway between the two recorded points, so coverage there shows that they were joined
  // by a segment.
  EXPECT_GT(At(*engine.GetCoverage(), 15, 5), 0);
  engine.EndStroke();
}

}  // namespace

namespace {

TEST(BrushEngine, RandomStrokesOfEveryKindStayInsideTheirBuffers) {
  // Strokes on and off the picture, through a smaller mask and a smaller clone source, with the
  // edge pre-render; the sanitizer build checks every access.
  tvx::os::RandomStream rng(5);
  auto range = [&](int lo, int hi) { return lo + rng.Next() % (hi - lo + 1); };
  // The mask is 20 x 30 and the source 25 x 18, both narrower than the 40 x 30 layers, so a
  // position on the layer can lie outside them.
  Layer mask(Surface1(20, 30, 200));
  auto smallSource = Photo(25, 18);
  CSurfaceData* source = smallSource.get();
  CSurfaceBrushFastClass fast;
  CSurfaceBrushPhotoClass photo;
  CSurfaceBrushMatitaClass matita;
  CSurfaceBrushGessoClass gesso;
  CSurfaceBrushFastSmoothClass smooth;
  CSurfaceBrushStrokeClass* brushes[] = {&fast, &photo, &matita, &gesso, &smooth};
  CSurfaceBrushColorRenderClass colour;
  CSurfaceBrushSurfaceRenderClass clone;
  clone.SetSource(&source);
  CSurfaceBrushSurfaceOffsetRenderClass offset;
  CSurfaceBrushAlphaRenderClass alpha;
  CSurfaceBrushTemplateRenderClass* renders[] = {&colour, &clone, &offset, &alpha};
  CSurfaceBrushEdgePreRenderClass edge;
  // The brush goes by i % 5 and the renderer by i % 4, so all 20 pairs come up in 20 rounds. In
  // 120 rounds each pair is tried 6 times, twice of them with the mask.
  for (int i = 0; i < 120; ++i) {
    // Every seventh layer is a single-channel picture instead of a photo.
    Layer layer(i % 7 == 0 ? Surface1(40, 30, 9) : Photo(40, 30));
    layer.mask = i % 3 == 0 ? &mask : nullptr;
    CSurfaceBrushStrokeClass* brush = brushes[i % 5];
    brush->SetTip(0, range(1, 12), range(0, 255), range(0, 255));
    offset.SetSource(&source, range(-30, 30), range(-30, 30));
    edge.SetParams(range(0, 255), i % 2);
    CSurfaceBrush engine(&layer.undo, &layer);
    engine.SetBrushClass(brush);
    engine.SetPreRenderClass(i % 4 ? &edge : nullptr);
    engine.SetRenderClass(renders[i % 4]);
    engine.BeginStroke(0, 0, range(0, 1), range(0, 1));
    // The points reach up to 60 pixels past the edges of the layer, and the five segments are not
    // joined, so strokes start, end and cross anywhere.
    for (int k = 0; k < 5; ++k) engine.DrawSegment(P(range(-60, 100), range(-60, 90)), P(range(-60, 100), range(-60, 90)));
    engine.EndStroke();
  }
  // No pixels are compared: getting this far is the whole result.
  SUCCEED();
}

}  // namespace

namespace {

// Flips a byte on every third row of a buffer, in a diagonal pattern.
void Scribble(CSurfaceData& s) {
  // On a 64-wide buffer rows 0, 3, 6 and 9 are hit at x = 0, 21, 42 and 63, and row 12 wraps to 84
  // - 64 = 20. XOR with a value other than zero changes the byte whatever it held.
  for (int y = 0; y < s.GetHeight(); y += 3) s.GetPixelPtr((7 * y) % s.GetWidth(), y)[1] ^= 0x5A;
}

// A preview stroke restores only the pixels under its coverage before each segment. Whatever
// happens between two segments, the view must show what a whole copy of the pre-stroke pixels
// would: the reference engine is told before every segment that its copy is stale.
TEST(BrushEngine, PreviewSegmentsShowWhatAWholeCopyWould) {
  struct Case {
    const char* name;
    // Acts on a layer and its engine between the second and the third segment.
    void (*between)(Layer& layer, CSurfaceBrush& engine);
  };
  // The lambdas capture nothing, which lets them convert to the plain function pointer in Case;
  // what they act on comes in as arguments.
  const Case cases[] = {
      {"nothing", [](Layer&, CSurfaceBrush&) {}},
      {"the current buffer written, owner's stamp raised",
       [](Layer& layer, CSurfaceBrush& engine) {
         Scribble(layer.Image());
         // The write above went to the buffer past the engine, and the raised stamp is what tells
         // it so. The cases that change the history instead raise no stamp, and the engine still
         // has to show the right pixels.
         engine.SetWriteStamp(2);
       }},
      {"the pre-stroke buffer written, owner's stamp raised",
       [](Layer& layer, CSurfaceBrush& engine) {
         Scribble(**layer.undo.GetPrevious());
         engine.SetWriteStamp(2);
       }},
      {"undo and redo",
       [](Layer& layer, CSurfaceBrush&) {
         layer.undo.Undo();
         layer.undo.Redo();
       }},
      {"a new state pushed",
       [](Layer& layer, CSurfaceBrush&) {
         auto copy = std::make_unique<CSurfaceData>(64, 48, 4, CMemManager::ModeRam);
         copy->CopyPixels(layer.Image());
         copy->GetPixelPtr(1, 1)[0] ^= 0xFF;
         layer.undo.PushSurface(copy.release());
       }},
      {"a new history (a view rebuild)",
       [](Layer& layer, CSurfaceBrush&) { *layer.undo.Reset(0, nullptr, nullptr) = Photo(64, 48).release(); }},
  };
  tvx::os::RandomStream rng(33);
  // The count hi - lo + 1 includes both ends, so range(1, 14) picks among 14 tip sizes. The
  // remainder is cast back to int before the addition, which keeps a negative lo in signed
  // arithmetic.
  auto range = [&](int lo, int hi) { return lo + static_cast<int>(rng.Next() % uint32_t(hi - lo + 1)); };
  for (const Case& c : cases) {
    for (int run = 0; run < 6; ++run) {
      // Each engine gets its own layer, brush and renderer, all equal, because the two strokes run
      // side by side and must not share state.
      Layer layer(Photo(64, 48)), reference(Photo(64, 48));
      Strategies s, r;
      // One draw serves both brushes; a draw for each would make the pictures differ by tip size
      // alone.
      const int tip = range(1, 14);
      s.brush.SetTip(0, tip, 255, 100);
      r.brush.SetTip(0, tip, 255, 100);
      CSurfaceBrush engine(&layer.undo, &layer), whole(&reference.undo, &reference);
      engine.SetBrushClass(&s.brush);
      engine.SetRenderClass(&s.render);
      whole.SetBrushClass(&r.brush);
      whole.SetRenderClass(&r.render);
      engine.BeginStroke(0, 0, 0, 1);
      whole.BeginStroke(0, 0, 0, 1);
      s_BrushPressure at = P(range(-10, 74), range(-10, 58));
      for (int k = 0; k < 6; ++k) {
        if (k == 2) {
          // k counts from 0, so two segments are already on show here. Both layers get the same
          // change, or comparing them would mean nothing.
          c.between(layer, engine);
          c.between(reference, whole);
        }
        const s_BrushPressure to = P(range(-20, 84), range(-20, 68));
        engine.DrawSegment(at, to);
        // Makes the reference take its whole copy again before each segment, the slower way whose
        // result `engine` must match.
        whole.InvalidateCopy();
        whole.DrawSegment(at, to);
        // The next segment continues from here, even when the point lies up to 20 pixels off the
        // picture.
        at = to;
        // Comparing after each segment names the first one that goes wrong, before later paint can
        // cover the difference.
        ASSERT_EQ(AllPixels(layer.Image()), AllPixels(reference.Image()))
            << c.name << ", run " << run << ", segment " << k;
      }
      engine.EndStroke();
      whole.EndStroke();
      ASSERT_EQ(AllPixels(layer.Image()), AllPixels(reference.Image())) << c.name << ", run " << run;
    }
  }
}

}  // namespace
