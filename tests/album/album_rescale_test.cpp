// Resolution change and template fit.
#include <gtest/gtest.h>

#include "album_fixture.h"

namespace {

using tvx::test::AlbumTest;

// The dpi changes run as a chain: each one scales what the previous call left, so the expected
// numbers depend on the order of the calls.
TEST_F(AlbumTest, ChangeDpiRescalesEveryPageWithTheFloatFactor) {
  album->NewAlbum(1000, 800, 20, 10, 5, 300, 2);
  project->width = 2481;
  project->height = 100;
  project->bleed = 1000;
  album->SetCoverSizes(3, 0, 0, 0, 0);
  PageAt(2)->deleted = 1;
  album->GetObjects()->AddObject();
  // AddObject leaves the new object selected, which is how the test gets hold of it.
  s_TavrixPhotoAlbumContainer* c = project->selectedObject->image;
  c->ResetToRect(0, 0, 100, 100);
  c->scaleX = 1.25;
  s_TavrixPhotoAlbumContainer* deletedPage = PageAt(2)->background->frame;
  deletedPage->ResetToRect(-6, 0, 6, 0);  // centre x -3

  album->ChangeDpi(600);
  EXPECT_EQ(project->dpi, 600);
  EXPECT_EQ(c->center.x, 100);
  EXPECT_EQ(c->center.y, 100);
  const int pts[4][2] = {{0, 0}, {200, 0}, {200, 200}, {0, 200}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(c->points[i].x, pts[i][0]);
    EXPECT_EQ(c->points[i].y, pts[i][1]);
  }
  // Lengths double with the factor 600 / 300, while scaleX is a ratio and has to stay as it was.
  EXPECT_EQ(c->dimension[2], 200);
  EXPECT_EQ(c->scaleX, 1.25);
  EXPECT_EQ(PageAt(1)->previewScale, 48.0f / 4962.0f);  // recomputed for the new spread

  album->ChangeDpi(300);
  EXPECT_EQ(project->width, 2481);
  album->ChangeDpi(150);
  // 2481 * 0.5 is 1240.5, and the fraction is dropped.
  EXPECT_EQ(project->width, 1240);
  EXPECT_EQ(deletedPage->center.x, -1);  // -1.5 truncated toward zero, on a deleted page too
  EXPECT_EQ(project->numberPages, 3);
  EXPECT_EQ(project->unit, 2);

  project->dpi = 300;
  project->width = 100;
  project->height = 1000;
  album->ChangeDpi(72);  // the float nearest 0.24 lies just below it
  // The products are about 23.9999995 and 239.999995; rounded to float before truncation they
  // would become 24 and 240.
  EXPECT_EQ(project->width, 23);
  EXPECT_EQ(project->height, 239);

  // The current dpi, zero and a negative value must all leave the record alone.
  for (int dpi : {72, 0, -5}) {
    album->ChangeDpi(dpi);
    EXPECT_EQ(project->dpi, 72);
    EXPECT_EQ(project->width, 23);
  }
  project->dpi = 0;  // a record without a dpi gives no ratio
  album->ChangeDpi(300);
  EXPECT_EQ(project->width, 23);
  EXPECT_EQ(project->dpi, 0);
}

TEST_F(AlbumTest, FitTemplateMapsTheUnitSpaceOntoThePage) {
  album->NewAlbum(1000, 800, 20, 10, 5, 300, 1);  // 2040 x 840
  s_TavrixPhotoAlbumPage* page = PageAt(1);
  page->background->image->ResetToRect(100, 100, 50, 50);
  album->GetObjects()->AddObject();
  s_TavrixPhotoAlbumObject* o = project->selectedObject;
  album->GetObjects()->AddObject();
  s_TavrixPhotoAlbumObject* hidden = project->selectedObject;
  // Hidden and deleted objects must still be mapped like the visible one.
  hidden->visible = 0;
  hidden->deleted = 1;
  for (s_TavrixPhotoAlbumObject* x : {o, hidden})
    for (int type : {1, 2, 3, 4}) x->Container(type)->ResetToRect(900, 400, 200, 200);  // centre (1000, 500)

  album->FitTemplate(page, 0.5f, 2040, 840, 1000.0f);
  for (int type : {1, 2, 3, 4}) {
    // The background fills the whole page, centred at 840 / 2, whatever its old rectangle and the
    // 0.5 scale.
    const s_TavrixPhotoAlbumContainer* bg = page->background->Container(type);
    EXPECT_EQ(bg->dimension[2], 2040);
    EXPECT_EQ(bg->center.y, 420);
  }
  for (s_TavrixPhotoAlbumObject* x : {o, hidden}) {
    // The centre (1000, 500) lands at 1000 * 1020 / 1000 and 500 * 840 / 1000, where 1020 is half
    // the page width.
    EXPECT_EQ(x->frame->center.x, 1020);
    EXPECT_EQ(x->frame->center.y, 420);
    // The size follows only the scale, 200 * 0.5, so the corners lie 50 from the new centre: 1020
    // - 50 and 420 + 50.
    EXPECT_EQ(x->frame->width, 100);
    EXPECT_EQ(x->frame->points[0].x, 970);
    EXPECT_EQ(x->frame->points[2].y, 470);
  }
  album->FitTemplate(page, 1.0f, 2040, 840, 0.0f);  // no unit: nothing
  EXPECT_EQ(o->frame->center.x, 1020);
}

}  // namespace
