// The object manager: new objects, placeholder colours, copies and pastes, the outline test, the
// proportional fit and order moves.
#include <gtest/gtest.h>

#include <vector>

#include "album_fixture.h"
#include "filters/filtri.h"
#include "surface/surface_data.h"

namespace {

using tvx::test::AlbumTest;

class AlbumObjectTest : public AlbumTest {
 protected:
  AlbumObjectTest() { album->NewAlbum(1000, 1000, 0, 0, 0, 300, 1); }  // a 2000 x 1000 spread
  // AddObject makes the new object the selected one, which is how the helper gets hold of it.
  // Later calls that work on the selection therefore act on the object added last.
  s_TavrixPhotoAlbumObject* Add() {
    Objects().AddObject();
    return project->selectedObject;
  }
  // Returns the base rectangle as left, top, right, bottom, not as a position with width and
  // height.
  static std::vector<int> Dim(const s_TavrixPhotoAlbumContainer* c) {
    return {c->dimension[0], c->dimension[1], c->dimension[2], c->dimension[3]};
  }
};

TEST_F(AlbumObjectTest, NewObjectLayoutAndPlaceholderColours) {
  s_TavrixPhotoAlbumObject* o = Add();
  EXPECT_EQ(project->currentPage->selectedObject, o);
  // The list counts from 1 and does not hold the background, so the first added object is at 1.
  EXPECT_EQ(*project->currentPage->objects->GetAt(1), o);
  // A new frame is 500 units square around (500, 500). The mask lies 10 units inside it and the
  // image 20 units, all three with the same centre.
  EXPECT_EQ(Dim(o->frame), (std::vector<int>{250, 250, 750, 750}));
  EXPECT_EQ(Dim(o->mask), (std::vector<int>{260, 260, 740, 740}));
  EXPECT_EQ(Dim(o->image), (std::vector<int>{270, 270, 730, 730}));
  for (auto* c : {o->frame, o->mask, o->image}) {
    EXPECT_EQ(c->center.x, 500);
    EXPECT_EQ(c->center.y, 500);
  }
  EXPECT_EQ(o->image->color, (s_FilterColor{176, 0, 0, 255}));  // R 0, G 0, B 176
  EXPECT_EQ(o->image->previewSurface->GetPixelPtr(5, 5)[0], 176);
  // The colour fields are in the order blue, green, red, alpha. There are eight colours, and the
  // ninth object starts again with the first one.
  const s_FilterColor expected[9] = {{176, 0, 0, 255},   {112, 112, 176, 255}, {0, 176, 0, 255},
                                     {0, 176, 176, 255}, {176, 0, 176, 255},   {0, 0, 176, 255},
                                     {176, 176, 176, 255}, {176, 176, 0, 255}, {176, 0, 0, 255}};
  // Starts at 1 because the object added at the top of the test already used colour 0.
  for (int i = 1; i < 9; ++i) EXPECT_EQ(Add()->image->color, expected[i]) << i;
}

TEST_F(AlbumObjectTest, CopiesAndPastes) {
  s_TavrixPhotoAlbumObject* source = Add();
  // The colour, filter, runner and value differ from those of a new object, so the checks on the
  // clone show that they were copied.
  source->image->color = {9, 8, 7, 255};
  source->image->filter = 2;
  source->image->filtri = new CFiltri();
  source->image->filterValues.ValueF[1] = 0.25f;
  delete source->image->previewSurface;
  delete source->image->workSurface;
  // The container still holds both pointers after the deletes. Clearing them marks the source as
  // having no picture and prevents a later use of freed surfaces.
  source->image->previewSurface = source->image->workSurface = nullptr;

  // A null argument means the selected object, here the source. The clone becomes the selection
  // and goes to the end of the list.
  Objects().CloneObject(nullptr);
  s_TavrixPhotoAlbumObject* clone = project->selectedObject;
  ASSERT_NE(clone, source);
  EXPECT_EQ(project->currentPage->objects->GetTail()->item, clone);
  EXPECT_EQ(clone->name, "Object");
  EXPECT_NE(clone->id, source->id);
  EXPECT_EQ(clone->image->color, (s_FilterColor{9, 8, 7, 255}));
  EXPECT_NE(clone->image->filtri, nullptr);
  // The clone has a runner of its own. Sharing the pointer would tie the two objects to one runner
  // and its lifetime.
  EXPECT_NE(clone->image->filtri, source->image->filtri);
  EXPECT_EQ(clone->image->filterValues.ValueF[1], 0.25f);
  // No picture in the source: the copy keeps its own coloured placeholders.
  ASSERT_NE(clone->image->previewSurface, nullptr);
  EXPECT_EQ(clone->image->previewSurface->GetPixelPtr(0, 0)[2], 176);  // slot 1: R 176
  EXPECT_EQ(clone->frame->points[0].x, source->frame->points[0].x);

  Objects().Paste();  // without a clipboard: nothing
  EXPECT_EQ(project->currentPage->objects->Count(), 2);
  Objects().clipboard = source;
  Objects().Paste();
  s_TavrixPhotoAlbumObject* p1 = project->selectedObject;
  Objects().Paste();
  s_TavrixPhotoAlbumObject* p2 = project->selectedObject;
  Objects().PasteSamePosition();
  s_TavrixPhotoAlbumObject* p3 = project->selectedObject;
  // Both pastes are measured from the source, so the second also lies 10 units away and not 20.
  // PasteSamePosition leaves out the shift.
  for (auto* p : {p1, p2})
    for (int type : {1, 2, 3, 4}) {
      const s_TavrixPhotoAlbumContainer* c = p->Container(type);
      const s_TavrixPhotoAlbumContainer* s = source->Container(type);
      EXPECT_EQ(c->center.x, s->center.x + 10);
      EXPECT_EQ(c->points[2].y, s->points[2].y + 10);
      // A paste moves the centre and the corner points but not the base rectangle, so dimension
      // must not be read as the current position.
      EXPECT_EQ(c->dimension[0], s->dimension[0]);  // the base rectangle stays
    }
  EXPECT_EQ(p3->frame->center.x, source->frame->center.x);
  // The five are the source, the clone and three pastes; the call without a clipboard added none.
  EXPECT_EQ(project->currentPage->objects->Count(), 5);
}

TEST_F(AlbumObjectTest, OutlineTest) {
  s_TavrixPhotoAlbumObject* o = Add();
  // The arguments are left, top, width and height, so the square runs from 100 to 200 on both
  // axes.
  o->frame->ResetToRect(100, 100, 100, 100);
  struct Case {
    int x, y;
    bool inside;
  } cases[] = {{150, 150, true}, {150, 100, true},  {150, 200, true},  {300, 150, false},
               {150, 300, false}, {300, 100, true}, {50, 200, true},   {99, 150, false}};
  // The rows also pin points level with the top and bottom edges: (300, 100) and (50, 200) are
  // expected to count as inside, while (300, 150) and (99, 150), between those levels, do not.
  for (const Case& c : cases)
    EXPECT_EQ(CTavrix_PhotoAlbumObject::IsInsideOutline(*o, c.x, c.y), c.inside) << c.x << "," << c.y;
  // Print-size coordinates: the products pass 32 bits and must keep their signs.
  o->frame->ResetToRect(0, 0, 60000, 60000);
  // 60000 * 60000 is 3,600,000,000, above the 2,147,483,647 an int32_t can hold. A wrapped product
  // would change its sign and with it the answer.
  EXPECT_TRUE(CTavrix_PhotoAlbumObject::IsInsideOutline(*o, 30000, 30000));
  EXPECT_FALSE(CTavrix_PhotoAlbumObject::IsInsideOutline(*o, 70000, 30000));
}

TEST_F(AlbumObjectTest, HitTestsAndSelection) {
  s_TavrixPhotoAlbumObject* bg = project->currentPage->background;
  // No objects: the selection stays, the background answers IsMouseOver, NoSelect is 0.
  project->selectedObject = nullptr;
  // With an empty object list the call does not fall back to the background, so the null selection
  // stays.
  Objects().SelectAt(10, 10);
  EXPECT_EQ(project->selectedObject, nullptr);
  EXPECT_EQ(Objects().IsMouseOver(10, 10), 1);
  EXPECT_EQ(Objects().IsMouseOverNoSelect(10, 10), 0);

  s_TavrixPhotoAlbumObject* low = Add();
  s_TavrixPhotoAlbumObject* high = Add();
  // Both objects start at 250..750; the move puts this one at 350..850. At x = 400 they overlap,
  // at x = 800 only this one and the background are hit.
  high->frame->MoveCentre(600, 500);  // overlaps low on 350..750
  Objects().SelectAt(400, 500);
  // The later object in the list lies on top, so it wins where the two overlap.
  EXPECT_EQ(project->selectedObject, high);
  EXPECT_EQ(Objects().IsMouseOverNoSelect(400, 500), 1);  // low lies below
  EXPECT_EQ(Objects().IsMouseOverNoSelect(800, 500), 1);  // the unselected background lies below
  // The value 2 takes the object out of the hit test, just as the deleted mark does for the lower
  // one below. Both stay in the list.
  high->visible = 2;
  Objects().SelectAt(400, 500);
  EXPECT_EQ(project->selectedObject, low);
  low->deleted = 1;
  Objects().SelectAt(400, 500);
  EXPECT_EQ(project->selectedObject, bg);
  // The background is now selected and the other two no longer count, so nothing unselected lies
  // under the point.
  EXPECT_EQ(Objects().IsMouseOverNoSelect(400, 500), 0);
  // The point is outside the 2000 x 1000 spread. A miss leaves the selection as it was instead of
  // clearing it.
  Objects().SelectAt(5000, 5000);
  EXPECT_EQ(project->selectedObject, bg);
  EXPECT_EQ(Objects().IsMouseOver(5000, 5000), 0);
}

TEST_F(AlbumObjectTest, FitProportional) {
  struct Case {
    int iw, ih, w, h;
  } cases[] = {{400, 200, 300, 150}, {200, 400, 150, 300}, {256, 256, 300, 300}};
  // The longer side of the frame, 300, becomes the longer side of the result. A 400 x 200 picture
  // is scaled by 0.75 to 300 x 150, so the height may grow beyond the frame's earlier 120.
  for (const Case& c : cases) {
    s_TavrixPhotoAlbumObject* o = Add();
    o->frame->ResetToRect(100, 100, 300, 120);
    // The image gets a centre away from the frame's 250, which shows that each container is
    // resized around its own centre: for a height of 150 the image's top is 60 - 75 = -15.
    o->image->center = {40, 60};
    delete o->image->previewSurface;
    o->image->previewSurface = new CSurfaceData(c.iw, c.ih, 4);
    Objects().FitProportional(nullptr);
    EXPECT_EQ(o->frame->width, c.w);
    EXPECT_EQ(o->frame->height, c.h);
    EXPECT_EQ(o->frame->center.x, 250);
    EXPECT_EQ(o->frame->points[0].x, 250 - c.w / 2);
    EXPECT_EQ(o->image->width, c.w);
    EXPECT_EQ(o->image->dimension[1], 60 - c.h / 2);
    EXPECT_EQ(o->extra->height, c.h);
  }
  s_TavrixPhotoAlbumObject* empty = Add();
  // Without a preview surface there are no proportions to follow, so the frame must keep its size.
  delete empty->image->previewSurface;
  empty->image->previewSurface = nullptr;
  const int before = empty->frame->width;
  Objects().FitProportional(empty);
  EXPECT_EQ(empty->frame->width, before);
}

TEST_F(AlbumObjectTest, MoveObjectInTheDrawingOrder) {
  s_TavrixPhotoAlbumObject* a = Add();
  s_TavrixPhotoAlbumObject* x = Add();
  s_TavrixPhotoAlbumObject* b = Add();
  auto order = [&] {
    std::vector<s_TavrixPhotoAlbumObject*> out;
    for (auto* e = project->currentPage->objects->GetHead(); e; e = e->next) out.push_back(e->item);
    return out;
  };
  // The moved object takes the place of the target: going towards the end it lands behind it,
  // going towards the start it lands before it. That is why a moved to b gives x, b, a.
  Objects().MoveObject(a, b);
  EXPECT_EQ(order(), (std::vector<s_TavrixPhotoAlbumObject*>{x, b, a}));
  Objects().MoveObject(a, x);  // back to [a, x, b]
  EXPECT_EQ(order(), (std::vector<s_TavrixPhotoAlbumObject*>{a, x, b}));
  Objects().MoveObject(b, a);
  EXPECT_EQ(order(), (std::vector<s_TavrixPhotoAlbumObject*>{b, a, x}));
  // Moving an object onto itself, or onto the background, which is not in the list, must leave the
  // order alone.
  Objects().MoveObject(x, x);
  Objects().MoveObject(x, project->currentPage->background);
  EXPECT_EQ(order(), (std::vector<s_TavrixPhotoAlbumObject*>{b, a, x}));
}

TEST_F(AlbumObjectTest, FilterOptionsComeFromTheContainersRunner) {
  s_TavrixPhotoAlbumObject* o = Add();
  EXPECT_EQ(album->GetFilterOptions(), nullptr);
  o->image->filter = 1;
  // A filter number alone is not enough; without a runner in the container there are no options to
  // return.
  EXPECT_EQ(album->GetFilterOptions(o), nullptr);  // no runner
  o->image->filtri = new CFiltri();
  o->image->filtri->InitFilters32();
  // The same address is expected, not equal contents, so edits made through the returned options
  // reach the runner's own entry. The call without an argument uses the selected object.
  EXPECT_EQ(album->GetFilterOptions(), o->image->filtri->SelectFilter32(1));
}

}  // namespace
