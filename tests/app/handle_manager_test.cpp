#include <gtest/gtest.h>

#include <QImage>

#include "app/handle_manager.h"
#include "engine/project.h"
#include "platform/vcl/graphics.h"

namespace tvx::test {
namespace {

struct HandleFixture : ::testing::Test {
  int32_t scrollX = 0, scrollY = 0;
  double zoom = 1.0;
  CHandleManager handles{&scrollX, &scrollY, &zoom};
  void Make(int set) {
    handles.Clear();
    handles.CreateList();
    handles.CreateHandles(set);
  }
};

TEST(HandleGesture, MovesResizesAndKeepsProportions) {
  const s_HandleRect r{100, 100, 300, 200, 200, 100};
  struct Case {
    int16_t key;
    int32_t dx, dy;
    bool shift;
    s_HandleRect expected;
  };
  const Case cases[] = {
      {4, 30, 10, true, {100, 100, 320, 210, 220, 110}},   // dx >= dy: the height leads, 110 x 2.0
      {4, -10, 5, true, {100, 100, 290, 195, 190, 95}},    // dx < dy: the width leads, 190 / 2.0
      {0, -20, -20, true, {60, 80, 300, 200, 240, 120}},   // the opposite corner stays
      {4, 30, 10, false, {100, 100, 330, 210, 230, 110}},  // no shift: free
      {1, 30, -10, true, {100, 90, 300, 200, 200, 110}},   // Shift does nothing to an edge
      {8, -150, 5, true, {-50, 105, 150, 205, 200, 100}},  // nor to the centre
      {3, 250, 0, false, {300, 100, 350, 200, 50, 100}},   // left dragged past the right: normalised
      {12, 40, 40, false, r},                              // unknown key: unchanged
  };
  for (const Case& c : cases)
    EXPECT_EQ(CHandleManager::HandleGesture(r, c.key, c.dx, c.dy, c.shift ? ssShift : TShiftState()), c.expected)
        << "key " << c.key << " dx " << c.dx;
  // A rectangle 30 wide dragged by its left edge 50 to the right: left is the old right, width 20.
  EXPECT_EQ(CHandleManager::HandleGesture({0, 0, 30, 10, 30, 10}, 3, 50, 0, {}), (s_HandleRect{30, 0, 50, 10, 20, 10}));
  // Width 0 keeps ratio 0.1; height 0 keeps no proportion at all.
  EXPECT_EQ(CHandleManager::HandleGesture({0, 0, 0, 100, 0, 100}, 4, 50, 10, ssShift), (s_HandleRect{0, 0, 11, 110, 11, 110}));
  EXPECT_EQ(CHandleManager::HandleGesture({0, 0, 100, 0, 100, 0}, 4, 5, 7, ssShift), (s_HandleRect{0, 0, 105, 7, 105, 7}));
}

TEST_F(HandleFixture, HitTestBordersOverlapsAndMissingList) {
  EXPECT_EQ(handles.HitTest(0, 0), nullptr);  // no list
  int32_t free[4] = {10, 20, 0, 5};
  handles.SetHandleRect(0, free);  // no list: untouched, not normalised
  EXPECT_EQ(free[0], 10);
  Make(9);
  int32_t rect[4] = {10, 20, 0, 5};
  handles.SetHandleRect(3, rect);
  EXPECT_EQ((std::vector<int32_t>(rect, rect + 4)), (std::vector<int32_t>{0, 5, 10, 20}));
  const s_GestHandles& h3 = *handles.Handles()[3];
  EXPECT_EQ((std::vector<int32_t>{h3.left, h3.top, h3.right, h3.bottom}), (std::vector<int32_t>{0, 5, 10, 20}));
  int32_t outOfSet[4] = {0, 0, 50, 50};
  handles.SetHandleRect(9, outOfSet);  // no key 9 in the 9-set
  EXPECT_EQ(handles.HitTest(30, 30), nullptr);
  ASSERT_NE(handles.HitTest(0, 5), nullptr);  // left and top edges inside
  EXPECT_EQ(handles.HitTest(0, 5)->key, 3);
  EXPECT_EQ(handles.HitTest(10, 5), nullptr);  // right and bottom outside
  EXPECT_EQ(handles.HitTest(0, 20), nullptr);
  // A tiny rectangle: every grip overlaps and the lowest key wins; the centre only where no other is.
  QImage image(60, 60, QImage::Format_ARGB32);
  image.fill(0xFF000000);
  TCanvas canvas(&image);
  const int32_t tiny[4] = {20, 20, 24, 24};
  handles.DrawHandles(&canvas, tiny, nullptr, 0, psDot);
  EXPECT_EQ(handles.HitTest(22, 22)->key, 0);
  EXPECT_EQ(handles.HitTest(28, 28)->key, 4);
  EXPECT_EQ(handles.HitTest(22, 28)->key, 4);  // 4, 5 and 6 overlap there
}

// Every pixel the XOR drawing touched, as (x, y) pairs; drawing twice must restore the picture.
std::vector<std::pair<int, int>> Touched(const QImage& image, uint32_t background) {
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != background) out.emplace_back(x, y);
  return out;
}

TEST_F(HandleFixture, RectangleFormDrawsXorOutlineAndRecordsGrips) {
  Make(9);
  scrollX = 10;
  scrollY = -5;
  zoom = 2.0;
  QImage image(120, 100, QImage::Format_ARGB32);
  image.fill(0xFF102030);
  TCanvas canvas(&image);
  canvas.Pen.Color = 0x808080;
  const int32_t rect[4] = {10, 10, 50, 40};  // view 10, 25, 90, 85
  handles.DrawHandles(&canvas, rect, nullptr, 0, psSolid);
  // The outline's corner is XORed once with 0x808080: 0x10 ^ 0x80 and so on, still opaque.
  EXPECT_EQ(image.pixel(10, 25), 0xFF90A0B0u);
  EXPECT_EQ(image.pixel(10, 20), 0xFF90A0B0u);  // the grip square's top edge
  EXPECT_EQ(image.pixel(10, 29), 0xFF102030u);  // grip square and outline cross: twice, restored
  EXPECT_EQ(image.pixel(89, 84), 0xFF90A0B0u);  // right and bottom are exclusive
  EXPECT_EQ(image.pixel(50, 55), 0xFF102030u);  // inside: clear brush
  const s_GestHandles* centre = handles.HitTest(50, 55);
  ASSERT_NE(centre, nullptr);
  EXPECT_EQ(centre->key, 8);
  EXPECT_EQ((std::vector<int32_t>{centre->left, centre->top, centre->right, centre->bottom}),
            (std::vector<int32_t>{45, 50, 55, 60}));
  EXPECT_EQ(handles.HitTest(90, 55)->key, 7);
  EXPECT_EQ(handles.HitTest(50, 85)->key, 5);
  handles.DrawHandles(&canvas, rect, nullptr, 0, psSolid);
  EXPECT_TRUE(Touched(image, 0xFF102030u).empty());
}

TEST_F(HandleFixture, QuadFormTurnsGripsAndRotationHandle) {
  Make(10);
  QImage image(200, 200, QImage::Format_ARGB32);
  image.fill(0xFF000000);
  TCanvas canvas(&image);
  canvas.Pen.Color = 0x808080;
  const s_TavrixPoint quad[4] = {{50, 50}, {150, 50}, {150, 150}, {50, 150}};
  handles.DrawHandles(&canvas, nullptr, quad, 0.0, psSolid);
  const s_GestHandles* rotation = handles.Handles()[9].get();
  EXPECT_EQ((std::vector<int32_t>{rotation->left, rotation->top}), (std::vector<int32_t>{95, 65}));  // 30 above
  EXPECT_EQ(image.pixel(50, 50), 0xFF808080u);   // the outline's first corner, once
  EXPECT_EQ(image.pixel(55, 50), 0xFF000000u);   // outline and grip square cross: twice
  EXPECT_EQ(image.pixel(45, 45), 0xFF808080u);   // the grip square's own corner
  EXPECT_EQ(image.pixel(105, 50), 0xFF000000u);  // the top edge's grip
  EXPECT_EQ(image.pixel(80, 50), 0xFF808080u);
  handles.DrawHandles(&canvas, nullptr, quad, 0.0, psSolid);
  EXPECT_TRUE(Touched(image, 0xFF000000u).empty());

  handles.DrawHandles(&canvas, nullptr, quad, 450.0, psSolid);
  EXPECT_DOUBLE_EQ(handles.Angle(), 90.0);
  EXPECT_EQ(handles.Handles()[9]->left, 125);  // 30 to the right of the centre
  EXPECT_EQ(handles.Handles()[9]->top, 95);
  // The grip squares are turned, their hit areas are not.
  EXPECT_EQ(handles.HitTest(46, 46)->key, 0);
  handles.DrawHandles(&canvas, nullptr, quad, -30.0, psSolid);
  EXPECT_DOUBLE_EQ(handles.Angle(), -30.0);
}

TEST_F(HandleFixture, PointsAreHollowSquaresAtTheirViewPlaces) {
  zoom = 0.5;
  scrollX = 10;
  QImage image(80, 80, QImage::Format_ARGB32);
  image.fill(0xFF000000);
  TCanvas canvas(&image);
  canvas.Pen = TPen{0xFFFFFF, psSolid, pmCopy};
  cList<s_TavrixPoint*> points;
  s_TavrixPoint p{100, 60};  // view (40, 30)
  points.Add(&p);
  handles.DrawPoints(&canvas, &points, 0, 0, 1.0f, 1.0f);
  EXPECT_EQ(image.pixel(35, 25), 0xFFFFFFFFu);
  EXPECT_EQ(image.pixel(44, 34), 0xFFFFFFFFu);
  EXPECT_EQ(image.pixel(40, 30), 0xFF000000u);
  cList<s_TavrixPoint*> none;
  handles.DrawPoints(&canvas, &none, 7, 7, 2.0f, 2.0f);  // draws nothing
}

}  // namespace
}  // namespace tvx::test
