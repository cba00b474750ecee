// Handle drags on a container and on a whole object, and the element accessors.
#include <gtest/gtest.h>

#include "album/album_element.h"
#include "engine/command_template.h"
#include "engine/tavrix_undo_redo.h"
#include "album_fixture.h"
#include "surface/surface_data.h"

namespace {

using tvx::test::AlbumTest;

// Each test starts with an unscaled 100 x 50 frame at (100, 100), so its centre is (150, 125) and
// the expected numbers can be worked out by hand.
class AlbumElementTest : public AlbumTest {
 protected:
  AlbumElementTest() {
    album->NewAlbum(1000, 1000, 0, 0, 0, 300, 1);
    Objects().AddObject();
    object = project->selectedObject;
    object->frame->ResetToRect(100, 100, 100, 50);
    element = album->GetElement();
  }
  // The angle member is passed by address and outlives the call, so consecutive drags in a test
  // share it. Type 1 addresses the frame, which F() reads back.
  void Drag(int handle, int x, int y, int keep = 0, int noMove = 0, uint8_t type = 1) {
    const int32_t m[2] = {x, y};
    element->TransformElement(type, m, &angle, handle, keep, noMove);
  }
  s_TavrixPhotoAlbumContainer* F() { return object->frame; }
  s_TavrixPhotoAlbumObject* object = nullptr;
  CTavrix_PhotoAlbumElement* element = nullptr;
  double angle = 0.0;
};

TEST_F(AlbumElementTest, CornerDragFreeAndProportional) {
  Drag(4, 260, 180);
  EXPECT_EQ(F()->points[0].x, 100);
  EXPECT_EQ(F()->points[0].y, 100);
  EXPECT_EQ(F()->points[2].x, 260);
  EXPECT_EQ(F()->points[2].y, 180);
  // The top-left corner stays put, so the sides become 160 and 80: 160 / 100 and 80 / 50 both give
  // 1.6.
  EXPECT_EQ(F()->scaleX, 1.6);
  EXPECT_EQ(F()->scaleY, 1.6);
  EXPECT_EQ(F()->center.x, 180);
  EXPECT_EQ(F()->center.y, 140);
  EXPECT_EQ(element->keepRatio, 0.0);

  F()->ResetToRect(100, 100, 100, 50);
  element->SetTransformRatio(1);
  EXPECT_EQ(element->keepRatio, 1.0);
  // The pointer asks for 160 x 50, scales of 1.6 and 1.0. With a ratio of 1.0 the scales must stay
  // equal, so the width remains 100 and the right edge lands at 200, not 260.
  Drag(4, 260, 150, 1);
  EXPECT_EQ(F()->points[2].x, 200);
  EXPECT_EQ(F()->points[2].y, 150);
}

TEST_F(AlbumElementTest, EdgesKeepTheOppositeSide) {
  Drag(1, 150, 60);  // above the quad: H = distance from the bottom edge
  EXPECT_EQ(F()->points[3].y, 150);
  EXPECT_EQ(F()->points[0].y, 60);
  EXPECT_EQ(F()->scaleY, 90.0 / 50.0);
  Drag(7, 300, 120);  // W from the left edge's line
  EXPECT_EQ(F()->points[0].x, 100);
  EXPECT_EQ(F()->points[1].x, 300);
  // An edge line of two equal points measures from that point.
  F()->ResetToRect(100, 100, 100, 50);
  // Two equal points give the edge no direction, so a distance to its line is undefined. The
  // distance from (100, 100) to (100, 130) is 30, which becomes the height.
  F()->points[0] = F()->points[1] = {100, 100};
  Drag(5, 100, 130);
  EXPECT_EQ(F()->scaleY, 30.0 / 50.0);
}

// Angles run clockwise from straight above the centre. The lower left gives 225 rather than -135,
// so the jump in values lies just past -90, at the left.
TEST_F(AlbumElementTest, RotationAngles) {
  struct Case {
    int dx, dy;
    double angle;
  } cases[] = {{0, -50, 0.0}, {50, 0, 90.0}, {0, 50, 180.0}, {-50, 0, -90.0}, {-50, -50, -45.0}, {-50, 50, 225.0}};
  for (const Case& c : cases) {
    F()->ResetToRect(100, 100, 100, 50);  // diagonals cross at (150, 125)
    // Handle -1 begins the drag and handle 9 turns. The expected angle depends only on the
    // position given to handle 9.
    Drag(-1, 0, 0);
    Drag(9, 150 + c.dx, 125 + c.dy);
    EXPECT_NEAR(angle, c.angle, 1e-9) << c.dx << "," << c.dy;
    EXPECT_EQ(F()->angle, angle);
  }
  // A 90 degree turn about the centre (150, 125).
  F()->ResetToRect(100, 100, 100, 50);
  Drag(-1, 0, 0);
  Drag(9, 200, 125);
  // The corner lies (-50, -25) from the centre. With y pointing down, a clockwise quarter turn
  // maps (x, y) to (-y, x), giving (25, -50) and hence (175, 75).
  EXPECT_EQ(F()->points[0].x, 175);
  EXPECT_EQ(F()->points[0].y, 75);
  // The drag goes on about its stored centre.
  Drag(9, 150, 75);
  // The pointer is now straight above the centre, so the angle returns to 0 and the corners to
  // their start: turns within a drag do not add up.
  EXPECT_EQ(angle, 0.0);
  EXPECT_EQ(F()->points[0].x, 100);
  EXPECT_EQ(F()->points[0].y, 100);
}

TEST_F(AlbumElementTest, MoveAndRefusedCalls) {
  F()->scaleX = 1.234;
  // With noMove set the position is ignored, but the scale is still rounded to two decimals.
  Drag(8, 0, 0, 0, 1);
  EXPECT_EQ(F()->points[0].x, 100);
  EXPECT_DOUBLE_EQ(F()->scaleX, 1.23);
  Drag(8, 400, 300);
  // Handle 8 puts the centre on the pointer: 400 - 50 and 300 - 25.
  EXPECT_EQ(F()->points[0].x, 350);
  EXPECT_EQ(F()->points[0].y, 275);

  const s_Point before = F()->points[1];
  // Neither handle is one the element knows, so the quad must stay as it is; a zero width and a
  // missing selection are refused likewise.
  for (int handle : {10, -2}) Drag(handle, 900, 900);
  F()->width = 0;
  Drag(4, 900, 900);
  EXPECT_EQ(F()->points[1].x, before.x);
  project->selectedObject = nullptr;
  Drag(4, 900, 900);
  // Without a selected object the rectangle is still readable, with zero width, instead of a null
  // pointer.
  EXPECT_EQ(element->GetRect(1)->width, 0);
  EXPECT_EQ(F()->points[1].y, before.y);
}

TEST_F(AlbumElementTest, ProportionalWithoutRatioActsFree) {
  // Zero means that no ratio is stored, so the keep flag has nothing to hold and the corner
  // follows the pointer.
  element->keepRatio = 0.0;
  Drag(4, 260, 150, 1);
  EXPECT_EQ(F()->points[2].x, 260);
  EXPECT_EQ(F()->points[2].y, 150);
}

TEST_F(AlbumElementTest, ObjectTransformCarriesMaskAndImage) {
  for (auto* c : {object->frame, object->mask, object->image}) c->ResetToRect(100, 100, 100, 50);
  object->image->ResetToRect(110, 110, 80, 30);  // centre (150, 125) like the frame
  Drag(-1, 0, 0);
  const int32_t m[2] = {300, 325};
  element->TransformObject(m, &angle, 8, 0, 0);
  EXPECT_EQ(object->frame->center.x, 300);
  EXPECT_EQ(object->image->center.x, 300);
  EXPECT_EQ(object->image->center.y, 325);
  // The image keeps its own 80 pixel width around the shared centre: 300 - 40.
  EXPECT_EQ(object->image->points[0].x, 260);
  EXPECT_EQ(object->image->scaleX, 1.0);

  const int32_t corner[2] = {400, 375};  // doubles the frame from its top-left at (250, 300)
  element->TransformObject(corner, &angle, 4, 0, 0);
  // The corner is 150 x 75 away from the frame's top-left, against 100 x 50 before, which gives
  // 1.5. The image takes the same factor, so its width goes from 80 to 120.
  EXPECT_EQ(object->frame->scaleX, 1.5);
  EXPECT_EQ(object->image->scaleX, 1.5);
  EXPECT_EQ(object->image->points[1].x - object->image->points[0].x, 120);

  object->frame->scaleX = 0;  // no ratio from a frame without a scale
  element->TransformObject(corner, &angle, 8, 0, 1);
  EXPECT_EQ(object->image->scaleX, 1.5);
}

TEST_F(AlbumElementTest, ObjectTransformCommandDrivesTheDrag) {
  for (auto* c : {object->frame, object->mask, object->image}) c->ResetToRect(100, 100, 100, 50);
  int32_t position[2] = {300, 325}, handle = 8, keep = 0, noMove = 0;
  double degrees = 0.0;
  s_CommandParams p;
  p.id = 272;
  p.p1 = position;
  p.p2 = &degrees;
  p.p3 = &handle;
  p.p4 = &keep;
  p.p5 = &noMove;
  EXPECT_EQ(engine->ExecuteCommand(&p), nullptr);
  EXPECT_EQ(p.rejected, 0);
  EXPECT_EQ(object->frame->center.x, 300);
  EXPECT_EQ(object->image->center.y, 325);
  EXPECT_EQ(object->mask->points[0].x, 250);
  // A drag step sent as a command neither marks the album modified nor adds a history entry.
  EXPECT_EQ(engine->IsAlbumModified(), 0u);
  EXPECT_EQ(engine->GetAlbumHistory()->Count(), 0);

  s_CommandParams missing;  // no arguments: nothing moves
  missing.id = 272;
  engine->ExecuteCommand(&missing);
  EXPECT_EQ(object->frame->center.x, 300);
}

TEST_F(AlbumElementTest, AccessorsAndClear) {
  s_TavrixPhotoAlbumContainer* c = object->image;
  c->ResetToRect(0, 0, 100, 50);
  c->MoveCentre(300, 200);
  c->scaleX = 1.5;
  c->scaleY = 2.0;
  // The rectangle follows the centre and the scales, which were set here without touching the
  // points: 100 x 1.5 and 50 x 2.0 around (300, 200) give left 225 and top 150.
  const s_AlbumRect r = *element->GetRect(3);
  EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom, r.width, r.height}),
            (std::vector<int>{225, 150, 375, 250, 150, 100}));
  // These accessors hand out the container's own fields, so the addresses are compared. Type 7
  // names no container and falls back to the frame.
  EXPECT_EQ(element->GetAngle(2), &object->mask->angle);
  EXPECT_EQ(element->GetPoints(7), object->frame->points);
  EXPECT_EQ(element->GetPointList(3), c->pointList);
  c->link = "/a.png";
  c->linked = 1;
  c->filter = 4;
  c->filterValues.Value[0] = 9;
  const s_Point outline = object->frame->points[0];
  element->Clear(3);
  EXPECT_EQ(c->previewSurface, nullptr);
  EXPECT_EQ(c->workSurface, nullptr);
  EXPECT_EQ(c->link, "");
  EXPECT_EQ(c->linked, 0);
  EXPECT_EQ(c->filter, 0);
  // Clearing resets the filter number but keeps its stored values.
  EXPECT_EQ(c->filterValues.Value[0], 9);
  EXPECT_EQ(object->frame->points[0].x, outline.x);
  Objects().FitProportional(object);  // no picture: nothing
  EXPECT_EQ(object->frame->points[0].x, outline.x);
}

}  // namespace
