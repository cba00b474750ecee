// The geometry and history commands through the dispatcher, with the masks following the size.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/mask_manager.h"
#include "engine/tavrix_undo_redo.h"
#include "engine_fixtures.h"
#include "support/recording_ui.h"
#include "surface/surface_data.h"
#include "surface/surface_undo_redo.h"

namespace {

using tvx::test::PatternPixel;
using tvx::test::Pixel;

// Runs flip, crop, resize and rotate by command number and checks pixels, sizes and history after
// undo (35) and redo (36). The engine, the image and the mask layer each report a size, and
// ExpectSize demands that they agree and that the image still points at the mask layer's current
// surface. Refused or cancelled commands must leave the history position where it was.
class GeometryTest : public tvx::test::EngineTest {
 protected:
  int Applied() { return engine->GetPhotoHistory()->Position(); }
  CSurfaceData* MaskLayer() { return engine->GetMaskManager()->GetMaskLayerData(); }
  void ExpectSize(int w, int h) {
    EXPECT_EQ(Image()->GetWidth(), w);
    EXPECT_EQ(Image()->GetHeight(), h);
    EXPECT_EQ(engine->GetWidth(), w);
    EXPECT_EQ(engine->GetHeight(), h);
    ASSERT_NE(MaskLayer(), nullptr);
    EXPECT_EQ(MaskLayer()->GetWidth(), w);
    EXPECT_EQ(MaskLayer()->GetHeight(), h);
    EXPECT_EQ(Image()->GetMask(), engine->GetProject().maskLayer->imageSurface);
  }
};

TEST_F(GeometryTest, FlipAndMirrorUndoAndRedoInOrder) {
  OpenPattern(5, 4);
  Run(40);
  Run(41);
  EXPECT_EQ(Pixel(*Image()->GetData(), 0, 0), PatternPixel(4, 3));
  Run(35);
  // Only command 41 is undone here, so the rows are still reversed: the top left shows the old
  // bottom left, (0, 3) of a 5 x 4 image.
  EXPECT_EQ(Pixel(*Image()->GetData(), 0, 0), PatternPixel(0, 3));
  Run(35);
  EXPECT_EQ(Pixel(*Image()->GetData(), 0, 0), PatternPixel(0, 0));
  Run(35);  // nothing left to undo
  EXPECT_EQ(Pixel(*Image()->GetData(), 0, 0), PatternPixel(0, 0));
  Run(36);
  Run(36);
  EXPECT_EQ(Pixel(*Image()->GetData(), 0, 0), PatternPixel(4, 3));
}

TEST_F(GeometryTest, CropSizesFollowThroughUndoAndRedo) {
  OpenPattern(120, 80);
  engine->GetMaskManager()->NewMask(nullptr, nullptr);
  engine->GetMaskManager()->FillAll();
  // Left, top, right, bottom, with the far edges excluded: 110 - 10 = 100 wide and 70 - 20 = 50
  // high.
  int32_t rect[6] = {10, 20, 110, 70, 0, 0};
  Run(42, rect);
  ExpectSize(100, 50);
  EXPECT_EQ(Pixel(*Image()->GetData(), 0, 0), PatternPixel(10, 20));
  EXPECT_EQ(*MaskLayer()->GetPixelPtr8(99, 49), 255);
  Run(35);
  ExpectSize(120, 80);
  EXPECT_EQ(*MaskLayer()->GetPixelPtr8(119, 79), 255);
  Run(36);
  ExpectSize(100, 50);

  // Outside the old image the crop is opaque white.
  int32_t wide[6] = {90, 40, 110, 60, 0, 0};
  Run(42, wide);
  ExpectSize(20, 20);
  // Pixel (19, 19) would come from (109, 59), beyond the 100 x 50 image.
  EXPECT_EQ(Pixel(*Image()->GetData(), 19, 19), 0xFFFFFFFFu);
}

TEST_F(GeometryTest, RefusedSizesAndAnglesAreDiscarded) {
  OpenPattern(8, 6);
  const int before = Applied();
  // An empty width, a right edge left of the left one, and a width of 2^32 - 1 that does not fit
  // in 32 signed bits.
  const struct {
    int32_t x0, y0, x1, y1;
  } crops[] = {{0, 0, 0, 5}, {4, 4, 2, 6}, {INT32_MIN, 0, INT32_MAX, 3}};
  for (const auto& c : crops) {
    int32_t rect[6] = {c.x0, c.y0, c.x1, c.y1, 0, 0};
    Run(42, rect);
  }
  const struct {
    int32_t w, h;
  } sizes[] = {{0, 5}, {5, -1}, {INT32_MAX, INT32_MAX}};
  for (const auto& s : sizes) {
    int32_t w = s.w, h = s.h;
    Run(45, &w, &h);
  }
  for (float a : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) Run(46, &a);
  EXPECT_EQ(Applied(), before);
  EXPECT_EQ(engine->GetWidth(), 8);
  EXPECT_EQ(engine->GetHeight(), 6);
  // The single entry is the opened image: no refused command added a state.
  EXPECT_EQ(Image()->GetHistory()->GetCount(), 1);
}

TEST_F(GeometryTest, ResizeAndRotateChangeTheSizeAndUndoRestoresIt) {
  OpenPattern(40, 30);
  engine->GetMaskManager()->NewMask(nullptr, nullptr);
  int32_t w = 30, h = 20;
  Run(45, &w, &h);
  ExpectSize(30, 20);
  float angle = 90.0f;
  Run(46, &angle);
  // A quarter turn swaps the sides, 30 x 20 to 20 x 30.
  ExpectSize(20, 30);
  Run(35);
  ExpectSize(30, 20);
  Run(35);
  ExpectSize(40, 30);
  EXPECT_EQ(Pixel(*Image()->GetData(), 39, 29), PatternPixel(39, 29));
}

TEST_F(GeometryTest, CancelledResizeIsNotRecorded) {
  tvx::test::RecordingUi ui;  // before the layers: their progress objects bind the bar when made
  OpenPattern(40, 30);
  const int before = Applied();
  // The count restarts after the open, so that Esc falls into the resize and not into an earlier
  // step.
  ui.pumps = 0;
  ui.escAtPump = 1;
  int32_t w = 300, h = 200;
  Run(45, &w, &h);
  EXPECT_EQ(Applied(), before);
  EXPECT_EQ(engine->GetWidth(), 40);
}

}  // namespace
