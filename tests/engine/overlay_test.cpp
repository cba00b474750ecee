// The transform and frame overlays: the centre rule, dragging by each kind of handle, load, reset and
// fit, and writing an overlay into the photo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_fixtures.h"
#include "engine/tavrix_undo_redo.h"
#include "surface/clist.h"
#include "engine/paper.h"
#include "engine/transform.h"
#include "formats/file_format.h"
#include "formats/format_codes.h"
#include "support/recording_ui.h"
#include "surface/surface_data.h"
#include "surface/surface_undo_redo.h"

namespace tvx::test {
namespace {

using Quad = std::vector<std::pair<int, int>>;

Quad Corners(const s_TavrixPoint* p) {
  Quad q;
  for (int i = 0; i < 4; ++i) q.emplace_back(p[i].x, p[i].y);
  return q;
}

CSurfaceData* Solid(int w, int h, uint32_t bgra) {
  auto* s = new CSurfaceData(w, h, 4, CMemManager::ModeRam);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) std::memcpy(s->GetPixelPtr(x, y), &bgra, 4);
  return s;
}

class OverlayTest : public EngineTest {
 protected:
  // The engine's transform holding a w x h image at (x, y), scale 1, no angle.
  CTavrix_Transform& Placed(int w, int h, int x, int y) {
    CTavrix_Transform& t = *engine->GetTransform();
    t.SetImage(PatternBuffer(w, h));
    t.scaleX = t.scaleY = 1.0;
    t.positionX = x;
    t.positionY = y;
    t.angle = 0;
    t.enabled = 1;
    const s_TavrixPoint none[4] = {};
    t.SetPoints(none);
    t.positionX = x;
    t.positionY = y;
    t.GetPoints();
    return t;
  }
  std::string SavePng(CSurfaceData* image, const char* name) {
    const std::string path = folder.Path() + name;
    EXPECT_EQ(CFileFormat().Save(image, path.c_str()), FMT_OK);
    delete image;
    return path;
  }
};

TEST(OverlayCentre, DiagonalsCrossOrACornerStandsInForACollapsedQuad) {
  struct Case {
    s_TavrixPoint p[4];
    int x, y;
  } cases[] = {
      {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 5, 5},
      {{{50, 50}, {150, 50}, {150, 150}, {50, 150}}, 100, 100},
      {{{5, 5}, {5, 5}, {5, 5}, {5, 5}}, 5, 5},      // one point
      {{{3, 3}, {7, 3}, {11, 3}, {3, 3}}, 3, 3},     // P0 = P3
      {{{1, 1}, {5, 1}, {9, 1}, {9, 1}}, 9, 1},      // P2 = P3
      {{{0, 0}, {10, 0}, {20, 0}, {30, 0}}, 0, 0},   // a line with no shared corner
      {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}, 0, 0},  // crossing outside the diagonals
  };
  for (const Case& c : cases) {
    const s_TavrixPoint m = CTavrix_Transform::Centre(c.p);
    EXPECT_EQ(m.x, c.x) << c.p[1].x;
    EXPECT_EQ(m.y, c.y) << c.p[1].x;
  }
}

TEST_F(OverlayTest, RotationHandleFollowsThePointerClockwiseFromUp) {
  struct Case {
    int x, y;
    double angle;
  } cases[] = {{100, 50, 0}, {150, 100, 90}, {100, 150, 180}, {50, 100, -90}, {50, 50, -45}, {90, 117, 210.47}};
  for (const Case& c : cases) {
    CTavrix_Transform& t = Placed(100, 100, 50, 50);
    double angle = 0;
    DragOverlayHandle(&t, c.x, c.y, &angle, 9, 0, 0);
    EXPECT_NEAR(angle, c.angle, 0.005) << c.x << "," << c.y;
    EXPECT_EQ(t.angle, angle);
    DragOverlayHandle(&t, 0, 0, &angle, -1, 0, 0);
  }
  // A quarter turn about the centre moves the top-left corner to the top right.
  CTavrix_Transform& t = Placed(100, 100, 50, 50);
  double angle = 0;
  DragOverlayHandle(&t, 150, 100, &angle, 9, 0, 0);
  EXPECT_EQ(Corners(t.GetPoints()), (Quad{{150, 50}, {150, 150}, {50, 150}, {50, 50}}));
  EXPECT_EQ(t.positionX, 150);
  EXPECT_EQ(t.scaleX, 1.0);
  DragOverlayHandle(&t, 0, 0, &angle, -1, 0, 0);
}

TEST_F(OverlayTest, CornerDragKeepsTheLockedRatioAndSideDragsOneDimension) {
  CTavrix_Transform& t = Placed(100, 100, 0, 0);
  t.ratio = 2.0;
  double angle = 0;
  DragOverlayHandle(&t, 300, 100, &angle, 4, 1, 0);  // bottom-right pulled to a 300 x 100 box
  EXPECT_EQ(t.scaleX, 2.0);
  EXPECT_EQ(t.scaleY, 1.0);
  EXPECT_EQ(Corners(t.GetPoints()), (Quad{{0, 0}, {200, 0}, {200, 100}, {0, 100}}));
  EXPECT_EQ(t.ratio, 2.0);

  t.SetRatio();  // a ratio is kept already
  EXPECT_EQ(t.ratio, 2.0);
  DragOverlayHandle(&t, 250, 37, &angle, 7, 1, 0);  // right side: only the width; keep counts for corners only
  EXPECT_EQ(Corners(t.GetPoints()), (Quad{{0, 0}, {250, 0}, {250, 100}, {0, 100}}));
  EXPECT_EQ(t.ratio, 0.0);  // a drag without keep releases the ratio
  t.SetRatio();
  EXPECT_EQ(t.ratio, 2.5);

  DragOverlayHandle(&t, 40, -20, &angle, 1, 0, 0);  // top side to 120 above the bottom
  EXPECT_EQ(Corners(t.GetPoints()), (Quad{{0, -20}, {250, -20}, {250, 100}, {0, 100}}));
  DragOverlayHandle(&t, 10, 10, &angle, 0, 0, 0);  // top-left corner, bottom-right stays
  EXPECT_EQ(Corners(t.GetPoints()), (Quad{{10, 10}, {250, 10}, {250, 100}, {10, 100}}));
  EXPECT_EQ(t.scaleX, 2.4);
  EXPECT_EQ(t.scaleY, 0.9);
}

TEST_F(OverlayTest, MoveHandleCentresOnThePointerUnlessHeld) {
  CTavrix_Transform& t = Placed(100, 100, 0, 0);
  double angle = 0;
  DragOverlayHandle(&t, 300, 300, &angle, 8, 0, 1);
  EXPECT_EQ(Corners(t.GetPoints()), (Quad{{0, 0}, {100, 0}, {100, 100}, {0, 100}}));
  DragOverlayHandle(&t, 300, 300, &angle, 8, 0, 0);
  EXPECT_EQ(Corners(t.GetPoints()), (Quad{{250, 250}, {350, 250}, {350, 350}, {250, 350}}));
  EXPECT_EQ(t.positionX, 250);
  EXPECT_EQ(t.scaleX, 1.0);
}

TEST_F(OverlayTest, LoadResetAndFitBuildTheQuad) {
  OpenPattern(100, 80);
  CTavrix_Transform& t = *engine->GetTransform();
  const std::string first = SavePng(PatternBuffer(40, 30), "a.png");
  const std::string second = SavePng(PatternBuffer(20, 10), "b.png");
  ASSERT_EQ(t.Load(first.c_str()), FMT_OK);
  EXPECT_EQ(t.enabled, 1);
  EXPECT_EQ(Corners(t.GetPoints()), (Quad{{0, 0}, {40, 0}, {40, 30}, {0, 30}}));
  EXPECT_EQ(std::vector<int32_t>(t.GetRect(), t.GetRect() + 6), (std::vector<int32_t>{0, 0, 40, 30, 40, 30}));
  double angle = 0;
  DragOverlayHandle(&t, 60, 60, &angle, 8, 0, 0);
  ASSERT_EQ(t.Load(second.c_str()), FMT_OK);  // a second image keeps the quad
  EXPECT_EQ(Corners(t.GetPoints()), (Quad{{40, 45}, {80, 45}, {80, 75}, {40, 75}}));
  EXPECT_EQ(t.scaleX, 1.0);
  EXPECT_TRUE(t.Reset());
  EXPECT_EQ(Corners(t.GetPoints()), (Quad{{0, 0}, {20, 0}, {20, 10}, {0, 10}}));  // from the position, reloaded

  EXPECT_NE(t.Load((folder.Path() + "missing.png").c_str()), FMT_OK);
  EXPECT_FALSE(t.HasImage());
  EXPECT_EQ(t.enabled, 0);
  EXPECT_EQ(t.GetPoints(), nullptr);
  EXPECT_FALSE(t.Reset());
  t.SetEnabled(1);  // nothing to show
  EXPECT_EQ(t.enabled, 0);
  EXPECT_EQ(t.Load(nullptr), FMT_OK);

  CTavrix_Frame& f = *engine->GetFrame();
  ASSERT_EQ(f.Load(SavePng(PatternBuffer(50, 40), "f.png").c_str()), FMT_OK);
  ASSERT_TRUE(f.FitToImage());
  EXPECT_EQ(f.scaleX, 2.0);
  EXPECT_EQ(f.scaleY, 2.0);
  EXPECT_EQ(Corners(f.GetPoints()), (Quad{{0, 0}, {100, 0}, {100, 80}, {0, 80}}));
}

TEST_F(OverlayTest, TransformRasterBlendsTheSoftEdgedOverlayIntoANewPixelState) {
  ASSERT_EQ(engine->NewBlankProject(8, 8, -1), 1);
  CTavrix_Transform& t = Placed(4, 4, 2, 2);
  t.SetImage(Solid(4, 4, 0xFFFF0000));  // opaque red, corners kept
  CSurfaceData* before = Image()->GetData();
  ASSERT_TRUE(t.Rasterise());
  EXPECT_EQ(t.applied, 1);
  EXPECT_EQ(t.enabled, 0);
  const CSurfaceData& after = *Image()->GetData();
  ASSERT_NE(&after, before);
  // Inside the soft edge the overlay is opaque; edge rows and columns (alpha 10, row h - 2 100) let
  // the photo show through; outside nothing changes. The photo stays opaque.
  EXPECT_EQ(Pixel(after, 3, 3), 0xFFFF0000u);
  EXPECT_EQ(Pixel(after, 2, 2), 0xFFFFF5F5u);  // 255 + 10 * (0 - 255) / 255 = 245
  EXPECT_EQ(Pixel(after, 3, 4), 0xFFFF9B9Bu);  // alpha 100: 255 - 100 = 155
  EXPECT_EQ(Pixel(after, 1, 1), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(after, 6, 6), 0xFFFFFFFFu);
  Image()->GetHistory()->Undo();
  EXPECT_EQ(Image()->GetData(), before);
}


TEST_F(OverlayTest, TransformRasterKeepsThePhotoOpaqueAndSkipsSizesOutOfRange) {
  ASSERT_EQ(engine->NewBlankProject(8, 8, -1), 1);
  CTavrix_Transform& t = Placed(4, 1, 2, 2);  // one pixel high: every row of it an edge row
  t.SetImage(Solid(4, 1, 0xFFFF0000));
  ASSERT_TRUE(t.Rasterise());
  EXPECT_EQ(Pixel(*Image()->GetData(), 3, 2), 0xFFFFF5F5u);
  EXPECT_EQ(Pixel(*Image()->GetData(), 3, 1), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(*Image()->GetData(), 3, 3), 0xFFFFFFFFu);

  CTavrix_Transform& turned = Placed(4, 4, 2, 2);
  turned.SetImage(Solid(4, 4, 0xFFFF0000));
  double angle = 30;
  DragOverlayHandle(&turned, 4, 4, &angle, 8, 0, 1);  // takes the angle, moves nothing
  DragOverlayHandle(&turned, 0, 0, &angle, -1, 0, 0);
  ASSERT_EQ(turned.angle, 30);
  turned.Repeat();
  ASSERT_TRUE(turned.Rasterise());
  const CSurfaceData& photo = *Image()->GetData();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(photo.GetPixelPtr(x, y)[3], 255) << x << "," << y;

  CSurfaceData* before = Image()->GetData();
  CTavrix_Transform& tiny = Placed(4, 4, 2, 2);
  tiny.scaleX = 0.1;  // less than a pixel wide
  EXPECT_FALSE(tiny.Rasterise());
  EXPECT_EQ(Image()->GetData(), before);
  EXPECT_EQ(tiny.enabled, 1);  // still shown
}

TEST_F(OverlayTest, FrameRasterGrowsThePhotoToTheFrame) {
  OpenPattern(10, 8);
  CTavrix_Frame& f = *engine->GetFrame();
  f.SetImage(Solid(4, 4, 0x00FFFFFF));  // a frame transparent all over
  f.scaleX = 5.0;
  f.scaleY = 4.5;
  f.angle = 0;
  const s_TavrixPoint corners[4] = {{-5, -5}, {15, -5}, {15, 13}, {-5, 13}};
  f.SetPoints(corners);
  ASSERT_TRUE(f.Rasterise());
  EXPECT_EQ(f.enabled, 0);
  const CSurfaceData& photo = *Image()->GetData();
  ASSERT_EQ(photo.GetWidth(), 20);
  ASSERT_EQ(photo.GetHeight(), 18);
  EXPECT_EQ(engine->GetWidth(), 20);
  EXPECT_EQ(engine->GetHeight(), 18);
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool inside = x >= 5 && x < 15 && y >= 5 && y < 13;
      ASSERT_EQ(Pixel(photo, x, y), inside ? PatternPixel(x - 5, y - 5) : 0xFFFFFFFFu) << x << "," << y;
    }
}

// The frame is drawn with its own edges: the transform's soft edge never tints the border.
TEST_F(OverlayTest, FrameRasterKeepsTheFramesOwnEdges) {
  std::vector<uint8_t> red(size_t(100) * 60 * 4);
  for (size_t i = 0; i < red.size(); i += 4) std::memcpy(&red[i], "\x00\x00\xFF\xFF", 4);  // B, G, R, A
  s_PixelBlock block{red.data(), 100, 60};
  ASSERT_EQ(engine->NewProjectFromFile(nullptr, &block), 1);
  CTavrix_Frame& f = *engine->GetFrame();
  f.SetImage(Solid(120, 100, 0x0000FF00));  // green, transparent all over
  f.scaleX = f.scaleY = 1.0;
  f.angle = 0;
  const s_TavrixPoint corners[4] = {{-10, -20}, {110, -20}, {110, 80}, {-10, 80}};
  f.SetPoints(corners);
  ASSERT_TRUE(f.Rasterise());
  const CSurfaceData& photo = *Image()->GetData();
  ASSERT_EQ(photo.GetWidth(), 120);
  ASSERT_EQ(photo.GetHeight(), 100);
  EXPECT_EQ(Pixel(photo, 0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(photo, 60, 98), 0xFFFFFFFFu);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 120; ++x) {
      const bool inside = x >= 10 && x < 110 && y >= 20 && y < 80;
      ASSERT_EQ(Pixel(photo, x, y), inside ? 0xFFFF0000u : 0xFFFFFFFFu) << x << "," << y;
    }
}

TEST_F(OverlayTest, ViewDrawsTheQuadOnlyWhileTheOverlayIsShown) {
  OpenPattern(8, 8);
  CTavrix_Transform& t = Placed(4, 4, 2, 2);
  t.SetImage(Solid(4, 4, 0xFFFF0000));
  const s_ViewRect whole = s_ViewRect::FromSize(0, 0, 8, 8);
  CSurfaceData* target = nullptr;
  engine->RenderScaledImage(engine->GetProject().imageLayer, 0, 0, target, 8, 8, whole, 0);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(Pixel(*target, 3, 3) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(Pixel(*target, 0, 0), PatternPixel(0, 0));
  t.SetEnabled(0);  // hidden, or rastered
  engine->RenderScaledImage(engine->GetProject().imageLayer, 0, 0, target, 8, 8, whole, 0);
  EXPECT_EQ(Pixel(*target, 3, 3), PatternPixel(3, 3));
  delete target;
}


TEST_F(OverlayTest, DragCommandsMakeOneRecordThatUndoAndRedoTheWholeGeometry) {
  OpenPattern(100, 80);
  const std::string path = SavePng(PatternBuffer(40, 30), "o.png");
  ASSERT_EQ(*static_cast<int32_t*>(Run(125, const_cast<char*>(path.c_str()))), FMT_OK);
  CTavrix_Transform& t = *engine->GetTransform();
  const int before = engine->GetPhotoHistory()->Count();
  const Quad start = Corners(t.GetPoints());

  EXPECT_EQ(Run(122), nullptr);
  int32_t pointer[2] = {60, 50}, handle = 4, keep = 0, hold = 0;
  double angle = 0;
  for (int step = 0; step < 3; ++step, pointer[0] += 10) Run(123, pointer, &angle, &handle, &keep, &hold);
  handle = 9;
  pointer[0] = 200;
  pointer[1] = 20;
  Run(123, pointer, &angle, &handle, &keep, &hold);
  handle = -1;
  Run(123, pointer, &angle, &handle, &keep, &hold);
  EXPECT_EQ(Run(124), nullptr);
  EXPECT_EQ(engine->GetPhotoHistory()->Count(), before + 1);
  const s_TavrixOverlayGeometry end = t.GetGeometry();
  EXPECT_NE(end.angle, 0.0);
  EXPECT_NE(end.scaleX, 1.0);

  engine->UndoPhoto();
  EXPECT_EQ(Corners(t.GetPoints()), start);
  EXPECT_EQ(t.angle, 0.0);
  EXPECT_EQ(t.scaleX, 1.0);
  EXPECT_EQ(t.positionX, 0);
  engine->RedoPhoto();
  EXPECT_EQ(Corners(t.GetPoints()), Corners(end.corners));
  EXPECT_EQ(t.angle, end.angle);
  EXPECT_EQ(t.scaleX, end.scaleX);
  EXPECT_EQ(t.positionY, end.positionY);

  // The answers of the queries.
  const auto* points = static_cast<const s_TavrixOverlayPoints*>(Run(133));
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(Corners(points->corners), Corners(end.corners));
  EXPECT_EQ(points->texCoords[2][0], 1.0f);
  EXPECT_EQ(*static_cast<double*>(Run(134)), end.angle);
  EXPECT_EQ(static_cast<const int32_t*>(Run(131))[4], end.rect[4]);
  EXPECT_EQ(static_cast<cList<s_TavrixPoint*>*>(Run(132))->Count(), 4);
  EXPECT_EQ(*static_cast<int32_t*>(Run(130)), 1);
  EXPECT_EQ(*static_cast<int32_t*>(Run(154)), 0);  // the frame is another overlay

  // The ratio: 136 locks it once; a reset releases it.
  Run(136);
  const double locked = t.ratio;
  t.scaleX *= 2;
  Run(136);
  EXPECT_EQ(t.ratio, locked);
  Run(128);
  EXPECT_EQ(t.ratio, 0.0);
  EXPECT_EQ(engine->GetPhotoHistory()->Count(), before + 2);

  // Without an image the end, reset and showing do nothing and record nothing.
  EXPECT_EQ(*static_cast<int32_t*>(Run(125, nullptr)), FMT_OK);
  EXPECT_EQ(*static_cast<int32_t*>(Run(130)), 0);
  EXPECT_EQ(Run(133), nullptr);
  Run(122);
  Run(124);
  Run(128);
  int32_t show = 1;
  Run(135, &show);
  EXPECT_EQ(t.enabled, 0);
  EXPECT_EQ(engine->GetPhotoHistory()->Count(), before + 2);
}

TEST_F(OverlayTest, RasterCommandsStepThePixelHistoryAndFollowTheFrameSize) {
  OpenPattern(100, 80);
  const std::string path = SavePng(Solid(20, 20, 0xFF0000FF), "o.png");
  Run(125, const_cast<char*>(path.c_str()));
  CSurfaceData* before = Image()->GetData();
  EXPECT_EQ(Run(126), nullptr);
  CSurfaceData* after = Image()->GetData();
  EXPECT_NE(after, before);
  EXPECT_EQ(*static_cast<int32_t*>(Run(129)), 1);
  EXPECT_EQ(engine->GetTransform()->enabled, 0);
  Run(35);
  EXPECT_EQ(Image()->GetData(), before);
  Run(36);
  EXPECT_EQ(Image()->GetData(), after);
  Run(127);
  EXPECT_EQ(*static_cast<int32_t*>(Run(129)), 0);
  EXPECT_EQ(engine->GetTransform()->enabled, 1);

  // The frame: fit and reset agree; its raster grows the photo, the eraser layer follows.
  const std::string frame = SavePng(Solid(50, 40, 0x00FFFFFF), "f.png");
  Run(149, const_cast<char*>(frame.c_str()));
  Run(148);
  const Quad fitted = Corners(engine->GetFrame()->GetPoints());
  EXPECT_EQ(fitted, (Quad{{0, 0}, {100, 0}, {100, 80}, {0, 80}}));
  int32_t pointer[2] = {70, 60}, handle = 8, keep = 0, hold = 0;
  Run(146, pointer, nullptr, &handle, &keep, &hold);  // moved by (20, 20)
  Run(152);  // the same fit: the photo's size at the frame's position
  EXPECT_EQ(Corners(engine->GetFrame()->GetPoints()), (Quad{{20, 20}, {120, 20}, {120, 100}, {20, 100}}));
  pointer[0] = 50;
  pointer[1] = 40;
  Run(146, pointer, nullptr, &handle, &keep, &hold);  // back over the photo
  handle = 4;
  pointer[0] = 120;
  pointer[1] = 90;
  Run(146, pointer, nullptr, &handle, &keep, &hold);  // the frame reaches past the photo
  const int records = engine->GetPhotoHistory()->Count();
  Run(150);
  EXPECT_EQ(engine->GetPhotoHistory()->Count(), records + 1);
  EXPECT_EQ(engine->GetWidth(), 120);
  EXPECT_EQ(engine->GetHeight(), 90);
  const s_TavrixLayer* eraser = engine->GetProject().eraserLayer;
  ASSERT_NE(eraser->fullSource, nullptr);
  EXPECT_EQ(eraser->fullSource->GetWidth(), 120);
  Run(35);
  EXPECT_EQ(engine->GetWidth(), 100);
  EXPECT_EQ(eraser->fullSource->GetWidth(), 100);
  Run(36);
  EXPECT_EQ(engine->GetHeight(), 90);

  // A raster with no overlay image records nothing.
  Run(149, nullptr);
  const int now = engine->GetPhotoHistory()->Count();
  Run(150);
  Run(147);
  Run(148);
  EXPECT_EQ(engine->GetPhotoHistory()->Count(), now);
}


TEST_F(OverlayTest, PointersAndQuadsFarOutsideStayInRange) {
  CTavrix_Transform& t = Placed(100, 100, 0, 0);
  double angle = 0;
  for (int handle : {0, 1, 4, 7, 8, 9}) DragOverlayHandle(&t, INT32_MAX, INT32_MIN, &angle, handle, 1, 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_LE(std::llabs(t.GetPoints()[i].x), 1LL << 26);
    EXPECT_LE(std::llabs(t.GetPoints()[i].y), 1LL << 26);
  }
  // A quad read back from a file far outside is left alone by a drag.
  const s_TavrixPoint far[4] = {{INT32_MIN, 0}, {INT32_MAX, 0}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MAX}};
  t.SetPoints(far);
  DragOverlayHandle(&t, 5, 5, &angle, 8, 0, 0);
  EXPECT_EQ(t.GetPoints()[1].x, INT32_MAX);
}

// The frame (149) and paper (138) loads are one-click reads: they load their picture with neither the
// progress bar nor the hourglass. The transform's load (125), which may read any photo, still shows
// both; every load leaves the same picture behind.
TEST_F(OverlayTest, FrameAndPaperLoadsReadWithoutTheProgressBar) {
  RecordingUi ui;
  OpenPattern(60, 40);
  std::string path = SavePng(PatternBuffer(30, 20), "p.png");
  struct Case {
    int32_t id;
    bool shown;
  } cases[] = {{149, false}, {138, false}, {125, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ui.bar.calls.clear();
    ui.SetCursor(7);
    const auto* cell = static_cast<const int32_t*>(Run(c.id, path.data()));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(*cell, FMT_OK);
    const bool shown = std::find(ui.bar.calls.begin(), ui.bar.calls.end(), "show") != ui.bar.calls.end();
    EXPECT_EQ(shown, c.shown);
    if (!c.shown) {
      EXPECT_TRUE(ui.bar.calls.empty());
    }
    EXPECT_EQ(ui.GetCursor(), 7);
    EXPECT_FALSE(ui.bar.visible);
  }
  std::unique_ptr<CSurfaceData> expected(PatternBuffer(30, 20));
  ASSERT_TRUE(engine->GetFrame()->HasImage());
  EXPECT_TRUE(SamePixels(*engine->GetFrame()->GetImage(), *expected));
  ASSERT_TRUE(engine->GetTransform()->HasImage());
  EXPECT_TRUE(SamePixels(*engine->GetTransform()->GetImage(), *expected));
  ASSERT_TRUE(engine->GetPaper()->IsLoaded());
  EXPECT_TRUE(SamePixels(*engine->GetPaper()->GetTexture(), *expected));
}

}  // namespace
}  // namespace tvx::test
