// The album document: new albums, page geometry, the page iterator, page moves, the cover, copies
// of pages and what Close frees.
#include <gtest/gtest.h>

#include <vector>

#include "album_fixture.h"
#include "engine/command_template.h"
#include "engine/tavrix_undo_redo.h"
#include "surface/surface_data.h"

namespace {

using tvx::test::AlbumTest;

std::vector<s_TavrixPhotoAlbumPage*> Walk(CTavrix_PhotoAlbum* album) {
  std::vector<s_TavrixPhotoAlbumPage*> out;
  for (auto* p = album->GetPage(1, 0); p; p = album->GetPage(0, 0)) out.push_back(p);
  return out;
}

TEST_F(AlbumTest, NewAlbumBuildsSpreadsAndCover) {
  ASSERT_NE(album, nullptr);
  EXPECT_FALSE(album->IsOpen());
  EXPECT_EQ(engine->IsAlbumOpen(), 0);
  album->NewAlbum(1000, 800, 20, 10, 5, 300, 3);
  EXPECT_EQ(engine->IsAlbumOpen(), 1);
  EXPECT_EQ(project->width, 2040);
  EXPECT_EQ(project->height, 840);
  EXPECT_EQ(project->numberPages, 4);
  EXPECT_EQ(project->dpi, 300);
  ASSERT_EQ(album->GetPageCount(), 4);
  EXPECT_EQ(project->currentPage, PageAt(1));
  EXPECT_EQ(project->selectedObject, PageAt(1)->background);
  EXPECT_EQ(project->cover.page, PageAt(4));
  EXPECT_EQ(PageAt(4)->name, "COVER");
  EXPECT_EQ(PageAt(1)->name, "PAGE");
  EXPECT_EQ(project->cover.width, 2040);
  EXPECT_EQ(project->cover.height, 840);

  const s_TavrixPhotoAlbumPage* p = PageAt(2);
  EXPECT_EQ(p->previewScale, 48.0f / 2040.0f);
  EXPECT_EQ(p->previewSurface->GetWidth(), 48);
  EXPECT_EQ(p->previewSurface->GetHeight(), 19);
  EXPECT_EQ(p->previewBitmap->GetHeight(), 19);
  // The page list shows both before the spread is first drawn: white, every pixel.
  for (const CSurfaceData* s : {p->previewSurface, p->previewBitmap})
    for (int y = 0; y < s->GetHeight(); ++y)
      for (int x = 0; x < s->GetWidth(); ++x) {
        const uint8_t* px = s->GetPixelPtr(x, y);
        ASSERT_TRUE(px[0] == 255 && px[1] == 255 && px[2] == 255 && px[3] == 255) << x << ", " << y;
      }
  const s_TavrixPhotoAlbumObject* bg = p->background;
  EXPECT_EQ(bg->type, 1);
  EXPECT_EQ(bg->name, "BackGround");
  EXPECT_EQ(bg->frame->center.x, 1020);
  EXPECT_EQ(bg->frame->center.y, 420);
  const int corners[4][2] = {{0, 0}, {2040, 0}, {2040, 840}, {0, 840}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(bg->frame->points[i].x, corners[i][0]);
    EXPECT_EQ(bg->frame->points[i].y, corners[i][1]);
  }
  for (const s_TavrixPhotoAlbumContainer* c : {bg->mask, bg->image}) {
    EXPECT_EQ(c->dimension[0], 20);
    EXPECT_EQ(c->dimension[1], 20);
    EXPECT_EQ(c->dimension[2], 2020);
    EXPECT_EQ(c->dimension[3], 820);
  }
  EXPECT_EQ(bg->image->color, (s_FilterColor{255, 255, 255, 255}));
  ASSERT_NE(bg->image->workSurface, nullptr);
  EXPECT_EQ(bg->image->previewSurface->GetWidth(), 32);
  EXPECT_EQ(bg->image->previewSurface->GetPixelPtr(31, 31)[3], 255);
  EXPECT_EQ(bg->extra->scaleX, 0.0);  // the extra container keeps the constructor's values
}

TEST_F(AlbumTest, PortraitAndSinglePageAlbums) {
  album->NewAlbum(300, 960, 20, 0, 0, 300, 0);  // a 640 x 1000 spread
  ASSERT_EQ(album->GetPageCount(), 1);
  s_TavrixPhotoAlbumPage* only = PageAt(1);
  EXPECT_EQ(project->currentPage, only);
  EXPECT_EQ(project->cover.page, only);
  EXPECT_FALSE(album->IsFirstPage());
  EXPECT_FALSE(album->IsLastPage());
  EXPECT_EQ(only->previewScale, 48.0f / 1000.0f);
  EXPECT_EQ(only->previewSurface->GetWidth(), 30);
  EXPECT_EQ(only->previewSurface->GetHeight(), 48);
}

TEST_F(AlbumTest, InsertMoveAndIterate) {
  album->NewAlbum(1000, 800, 20, 10, 5, 300, 3);
  s_TavrixPhotoAlbumPage* p1 = PageAt(1);
  s_TavrixPhotoAlbumPage* p2 = PageAt(2);
  s_TavrixPhotoAlbumPage* p3 = PageAt(3);
  s_TavrixPhotoAlbumPage* cover = PageAt(4);
  project->currentPage = p3;
  album->InsertPage(5);  // one page, after the current one
  ASSERT_EQ(album->GetPageCount(), 5);
  s_TavrixPhotoAlbumPage* inserted = PageAt(4);
  EXPECT_EQ(project->currentPage, inserted);
  EXPECT_EQ(project->selectedObject, inserted->background);
  EXPECT_EQ(project->numberPages, 4);

  album->MovePage(p1, p3);  // [p2, p3, p1, inserted, cover]
  EXPECT_EQ((std::vector<s_TavrixPhotoAlbumPage*>{PageAt(1), PageAt(2), PageAt(3)}),
            (std::vector<s_TavrixPhotoAlbumPage*>{p2, p3, p1}));
  album->MovePage(p1, p2);  // back to the front
  EXPECT_EQ(PageAt(1), p1);
  album->MovePage(p1, p1);
  album->MovePage(nullptr, p1);
  EXPECT_EQ((std::vector<s_TavrixPhotoAlbumPage*>{p1, p2, p3, inserted, cover}), Walk(album));

  p1->deleted = 1;
  inserted->deleted = 1;
  EXPECT_EQ((std::vector<s_TavrixPhotoAlbumPage*>{p2, p3, cover}), Walk(album));
  EXPECT_EQ(album->GetPage(0, 0), nullptr);  // after the end
  EXPECT_EQ(album->GetPage(1, 1), p2);  // one step from the deleted head lands on p2
  EXPECT_EQ(album->GetPage(1, 2), p3);
  EXPECT_EQ(album->GetPageCount(), 5);
  // First and last skip the cover only; soft-deleted pages still count.
  EXPECT_TRUE(album->IsFirstPage(p1));
  EXPECT_TRUE(album->IsLastPage(inserted));
  EXPECT_FALSE(album->IsLastPage(cover));
  album->MovePage(cover, p1);
  EXPECT_TRUE(album->IsFirstPage(p1));
  EXPECT_FALSE(album->IsFirstPage(cover));
  EXPECT_TRUE(album->IsLastPage(inserted));
  EXPECT_FALSE(album->IsLastPage(cover));
}

TEST_F(AlbumTest, CoverSizesAndSelection) {
  album->NewAlbum(1000, 800, 20, 10, 5, 300, 3);
  album->SetCoverSizes(10, 10, 30, 15, 15);
  EXPECT_EQ(project->cover.width, 2120);
  EXPECT_EQ(project->cover.height, 890);
  // The cover's background lies over the cover as a new spread's lies over the spread: the frame on
  // the whole cover, mask and image inside the bleed. The spreads keep theirs.
  auto rect = [](const s_TavrixPhotoAlbumContainer* c) {
    return std::vector<int32_t>{c->dimension[0], c->dimension[1], c->dimension[2], c->dimension[3], c->center.x,
                                c->center.y, c->points[0].x, c->points[0].y, c->points[2].x, c->points[2].y};
  };
  const s_TavrixPhotoAlbumObject* coverBg = PageAt(4)->background;
  EXPECT_EQ(rect(coverBg->frame), (std::vector<int32_t>{0, 0, 2120, 890, 1060, 445, 0, 0, 2120, 890}));
  for (const s_TavrixPhotoAlbumContainer* c : {coverBg->mask, coverBg->image})
    EXPECT_EQ(rect(c), (std::vector<int32_t>{20, 20, 2100, 870, 1060, 445, 20, 20, 2100, 870}));
  EXPECT_EQ(rect(PageAt(1)->background->frame), (std::vector<int32_t>{0, 0, 2040, 840, 1020, 420, 0, 0, 2040, 840}));
  // Odd sizes and the way back give the geometry a spread of that size has.
  album->SetCoverSizes(10, 10, 31, 15, 15);
  EXPECT_EQ(rect(coverBg->frame), (std::vector<int32_t>{0, 0, 2121, 890, 1060, 445, 0, 0, 2120, 890}));
  album->SetCoverSizes(0, 0, 0, 0, 0);
  EXPECT_EQ(rect(coverBg->frame), rect(PageAt(1)->background->frame));
  EXPECT_EQ(rect(coverBg->image), rect(PageAt(1)->background->image));
  album->SetCoverSizes(10, 10, 30, 15, 15);
  int32_t v[5];
  album->GetCoverSizes(v[0], v[1], v[2], v[3], v[4]);
  EXPECT_EQ((std::vector<int32_t>(v, v + 5)), (std::vector<int32_t>{10, 10, 30, 15, 15}));
  album->SelectCover();
  EXPECT_EQ(project->currentPage, PageAt(4));
  EXPECT_TRUE(album->IsCover());
  album->SetCover(nullptr);
  EXPECT_EQ(project->cover.page, PageAt(4));
  album->SetCover(PageAt(2));
  EXPECT_TRUE(album->IsCover(PageAt(2)));
  EXPECT_EQ(album->DeleteCurrentPage(), 1);
  EXPECT_EQ(PageAt(4)->deleted, 1);
  EXPECT_EQ(album->GetPageCount(), 4);
}

TEST_F(AlbumTest, ClonePageCopiesVisibleObjectsAndBackground) {
  album->NewAlbum(1000, 500, 0, 0, 0, 300, 2);
  s_TavrixPhotoAlbumPage* source = PageAt(1);
  Objects().AddObject();
  s_TavrixPhotoAlbumObject* a = project->selectedObject;
  Objects().AddObject();
  project->selectedObject->visible = 0;
  Objects().AddObject();
  project->selectedObject->deleted = 1;
  Objects().AddObject();
  s_TavrixPhotoAlbumObject* b = project->selectedObject;
  b->image->filter = 3;
  b->image->filterValues.Value[2] = 77;
  source->name = "Mine";
  source->background->image->color = {1, 2, 3, 255};
  source->background->image->link = "/x.png";

  album->ClonePage();
  ASSERT_EQ(album->GetPageCount(), 4);
  s_TavrixPhotoAlbumPage* copy = PageAt(2);
  EXPECT_EQ(project->currentPage, copy);
  EXPECT_EQ(copy->name, "PAGE");
  ASSERT_EQ(copy->objects->Count(), 2);
  // Visited from the top: the copies stand in reverse order, the last one selected.
  s_TavrixPhotoAlbumObject* first = *copy->objects->GetAt(1);
  s_TavrixPhotoAlbumObject* second = *copy->objects->GetAt(2);
  EXPECT_EQ(first->image->color, b->image->color);
  EXPECT_EQ(second->image->color, a->image->color);
  EXPECT_EQ(project->selectedObject, second);
  EXPECT_EQ(first->image->filter, 3);
  EXPECT_NE(first->image->filtri, nullptr);
  EXPECT_EQ(first->image->filterValues.Value[2], 77);  // copies print with the values they show
  EXPECT_EQ(copy->background->image->color, (s_FilterColor{1, 2, 3, 255}));
  EXPECT_EQ(copy->background->image->link, "/x.png");
  EXPECT_NE(copy->background->image->id, source->background->image->id);
}

// Undo of a page command after the album was replaced wrote into freed pages.
class PageFlagCommand : public CCommandTemplate {
 public:
  PageFlagCommand(CTavrixOzm* e, s_TavrixPhotoAlbumPage* p) : CCommandTemplate(250, e), page(p) { SetFlags(1, 1); }
  void Undo() override { page->deleted = 0; }
  void Redo() override { page->deleted = 1; }
  s_TavrixPhotoAlbumPage* page;
};

TEST_F(AlbumTest, CloseForgetsHistoryClipboardAndCursor) {
  album->NewAlbum(1000, 800, 20, 10, 5, 300, 3);
  PageAt(2)->deleted = 1;
  engine->GetAlbumHistory()->Push(new PageFlagCommand(engine.get(), PageAt(2)));
  Objects().AddObject();
  Objects().clipboard = project->selectedObject;
  ASSERT_NE(album->GetPage(1, 0), nullptr);

  album->NewAlbum(500, 500, 0, 0, 0, 300, 1);
  EXPECT_EQ(engine->GetAlbumHistory()->Count(), 0);
  engine->UndoAlbum();  // nothing left to touch the old pages (the sanitizer build checks this)
  EXPECT_EQ(Objects().clipboard, nullptr);
  Objects().Paste();
  EXPECT_EQ(PageAt(1)->objects->Count(), 0);
  EXPECT_EQ(album->GetPage(0, 0), nullptr);  // the cursor starts again
  album->Close();
  EXPECT_FALSE(album->IsOpen());
  EXPECT_EQ(project->currentPage, nullptr);
  EXPECT_EQ(project->selectedObject, nullptr);
  EXPECT_EQ(project->cover.width, 1000);
}

}  // namespace
