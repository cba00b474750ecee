// The album's document, page and cover commands through the engine's dispatcher: what they pass on,
// their result cells, and Undo and Redo on the album history.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "album/album_commands.h"
#include "album_fixture.h"
#include "engine/album_hooks.h"
#include "engine/command_manager.h"
#include "engine/command_table.h"
#include "engine/command_template.h"
#include "engine/tavrix_undo_redo.h"
#include "surface/surface_data.h"

namespace tvx::test {
namespace {

class AlbumPageCommandTest : public AlbumTest {
 protected:
  int32_t Cell(int32_t id, std::initializer_list<void*> args = {}) {
    CommandResult r = Send(id, args);
    return r ? *static_cast<int32_t*>(r) : -1;
  }
  void NewAlbum(int32_t pages) {
    int32_t v[7] = {100, 50, 2, 1, 1, 300, pages};
    Send(226, {&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]});
  }
  int HistoryCount() { return engine->GetAlbumHistory()->Count(); }
};

// Every album id has its own class, named and flagged as its table line says.
TEST_F(AlbumPageCommandTest, EachIdHasItsClass) {
  for (int32_t id = 224; id <= 281; ++id) {
    if (id >= 246 && id <= 248) continue;
    SCOPED_TRACE(id);
    std::unique_ptr<CCommandTemplate> c(MakeAlbumCommandOf(id, engine.get()));
    ASSERT_NE(c, nullptr);
    const s_CommandTableLine* line = FindCommandLine(id);
    EXPECT_STREQ(c->GetName(), line->className);
    EXPECT_EQ(c->IsUndoable(), (line->group & kRecorded) ? 1 : 0);
    EXPECT_EQ(c->IsModifying(), (line->group & kModifying) ? 1 : 0);
    EXPECT_EQ(line->factory, &MakeAlbumCommand);
  }
}

TEST_F(AlbumPageCommandTest, NewAlbumCountsPagesAndSetsTheCurrentOne) {
  int32_t v = 1;
  Send(226, {&v, &v});  // missing values: nothing
  EXPECT_FALSE(engine->IsAlbumOpen());
  NewAlbum(3);
  ASSERT_TRUE(engine->IsAlbumOpen());
  EXPECT_EQ(Send(224), &engine->GetAlbumProject());
  EXPECT_EQ(Cell(225), 4);  // three pages and the cover
  EXPECT_EQ(project->width, 204);
  EXPECT_EQ(Send(250), PageAt(1));

  PageAt(1)->deleted = 1;
  Send(249, {PageAt(3)});
  EXPECT_EQ(Send(250), PageAt(3));
  EXPECT_EQ(project->selectedObject, PageAt(3)->selectedObject);
  Send(249);  // the first page of the list, deleted or not
  EXPECT_EQ(project->currentPage, PageAt(1));
  EXPECT_EQ(project->selectedObject, PageAt(1)->background);

  EXPECT_EQ(Cell(237, {PageAt(4)}), 1);
  EXPECT_EQ(Cell(237), 0);
  Send(240, {PageAt(2)});
  Send(239);
  EXPECT_EQ(Cell(237), 1);
  Send(236);
  EXPECT_FALSE(engine->IsAlbumOpen());
  EXPECT_EQ(Send(225), nullptr);  // refused without an album
}

// Undo hides the page a command made and Redo shows it again; the page stays in the list, also once
// a later command drops the undone one from the history.
TEST_F(AlbumPageCommandTest, PageCommandsUndoByHidingThePage) {
  NewAlbum(2);
  struct Case {
    int32_t id;
    int listed;  // pages in the list afterwards
  };
  for (const Case c : {Case{241, 4}, Case{242, 5}, Case{243, 6}}) {
    SCOPED_TRACE(c.id);
    Send(c.id);
    s_TavrixPhotoAlbumPage* made = project->currentPage;
    EXPECT_EQ(Cell(225), c.listed);
    engine->UndoAlbum();
    EXPECT_EQ(made->deleted, 1);
    engine->RedoAlbum();
    EXPECT_EQ(made->deleted, 0);
    engine->UndoAlbum();
    Send(249);  // not recorded: the undone command stays
    EXPECT_EQ(made->deleted, 1);
  }
  int32_t three = 3;
  Send(241, {&three});
  EXPECT_EQ(Cell(225), 9);
  engine->UndoAlbum();  // no page remembered for a count of 3: nothing changes
  // The list: first page, clone, inserted page, second page, cover, added page, the three new ones.
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(PageAt(i)->deleted, i == 2 || i == 3 || i == 6 ? 1 : 0) << i;
}

TEST_F(AlbumPageCommandTest, DeleteHidesTheCurrentPageAndIsDiscardedWithoutOne) {
  NewAlbum(2);
  s_TavrixPhotoAlbumPage* page = PageAt(2);
  Send(249, {page});
  Send(244);
  EXPECT_EQ(page->deleted, 1);
  EXPECT_EQ(HistoryCount(), 1);
  engine->UndoAlbum();
  EXPECT_EQ(page->deleted, 0);
  engine->RedoAlbum();
  EXPECT_EQ(page->deleted, 1);

  project->currentPage = nullptr;
  Send(244);
  EXPECT_EQ(HistoryCount(), 1);
}

// A template drop: the template's page moved to the current page's place, the current page deleted
// with the new page named, the new page made current. One Undo gives the former page back in its
// place (current, and the cover again when it was), one Redo the template's page.
TEST_F(AlbumPageCommandTest, ATemplatesPageUndoesAndRedoesInThePlaceOfTheDeletedOne) {
  for (const bool cover : {false, true}) {
    SCOPED_TRACE(cover ? "cover" : "page");
    NewAlbum(3);
    s_TavrixPhotoAlbumPage* former = cover ? project->cover.page : PageAt(2);
    ASSERT_NE(former, nullptr);
    album->AddPages(1);  // as the template's reading appends its page, unrecorded
    s_TavrixPhotoAlbumPage* added = PageAt(project->pages->Count());
    ASSERT_NE(added, former);
    Send(249, {former});
    if (cover) Send(240, {added});
    Send(245, {added, former});
    Send(244, {added});
    Send(249, {added});
    const int recorded = HistoryCount();
    const int at = project->pages->IndexOf(added);
    EXPECT_EQ(project->pages->IndexOf(former), at + 1);

    engine->UndoAlbum();
    EXPECT_EQ(former->deleted, 0);
    EXPECT_EQ(added->deleted, 1);
    EXPECT_EQ(project->currentPage, former);
    EXPECT_EQ(project->selectedObject, former->selectedObject ? former->selectedObject : former->background);
    EXPECT_EQ(project->cover.page == former, cover);
    engine->RedoAlbum();
    EXPECT_EQ(former->deleted, 1);
    EXPECT_EQ(added->deleted, 0);
    EXPECT_EQ(project->currentPage, added);
    EXPECT_EQ(project->cover.page == added, cover);
    EXPECT_EQ(HistoryCount(), recorded);
    Send(236);
  }
}

TEST_F(AlbumPageCommandTest, CoverSizesUndoWithTheCoverSize) {
  NewAlbum(2);
  int32_t before[5], after[5];
  album->GetCoverSizes(before[0], before[1], before[2], before[3], before[4]);
  const int32_t width = project->cover.width, height = project->cover.height;
  int32_t v[5] = {10, 20, 30, 40, 50};
  Send(238, {&v[0], &v[1], &v[2], &v[3], &v[4]});
  album->GetCoverSizes(after[0], after[1], after[2], after[3], after[4]);
  EXPECT_EQ(std::memcmp(after, v, sizeof v), 0);
  const int32_t newWidth = project->cover.width;
  EXPECT_NE(newWidth, width);
  engine->UndoAlbum();
  album->GetCoverSizes(after[0], after[1], after[2], after[3], after[4]);
  EXPECT_EQ(std::memcmp(after, before, sizeof before), 0);
  EXPECT_EQ(project->cover.width, width);
  EXPECT_EQ(project->cover.height, height);
  engine->RedoAlbum();
  EXPECT_EQ(project->cover.width, newWidth);
}

// The cover prints at its size with its background over all of it: a red cover background reaches the
// added board, spine and folds (inside the bleed, as on a spread); undo gives the spread's size back.
TEST_F(AlbumPageCommandTest, CoverBackgroundFollowsTheCoverSize) {
  NewAlbum(2);
  s_TavrixPhotoAlbumPage* cover = project->cover.page;
  ASSERT_NE(cover, nullptr);
  cover->background->image->color = {0, 0, 255, 255};
  int32_t v[5] = {10, 20, 30, 40, 50};
  Send(238, {&v[0], &v[1], &v[2], &v[3], &v[4]});
  ASSERT_EQ(project->cover.width, 334);
  ASSERT_EQ(project->cover.height, 194);
  std::unique_ptr<CSurfaceData> print(album->RenderPage(cover, 0, 0, 0, 0));
  ASSERT_NE(print, nullptr);
  ASSERT_EQ(print->GetWidth(), 334);
  const uint8_t red[4] = {0, 0, 255, 255}, white[4] = {255, 255, 255, 255};
  for (auto [x, y] : {std::pair{3, 3}, {167, 97}, {300, 150}, {331, 191}, {320, 10}})
    EXPECT_EQ(std::memcmp(print->GetPixelPtr(x, y), red, 4), 0) << x << ", " << y;
  EXPECT_EQ(std::memcmp(print->GetPixelPtr(333, 193), white, 4), 0);  // the bleed
  engine->UndoAlbum();
  const s_TavrixPhotoAlbumContainer* frame = cover->background->frame;
  EXPECT_EQ(frame->dimension[2], 204);
  EXPECT_EQ(frame->points[2].x, 204);
  EXPECT_EQ(frame->points[2].y, 54);
}

// The exports write files but change nothing of the album: it is not marked modified.
TEST_F(AlbumPageCommandTest, ExportsLeaveTheAlbumUnmodified) {
  NewAlbum(1);
  for (int32_t id : {230, 231, 232, 233, 234}) {
    SCOPED_TRACE(id);
    engine->SetAlbumModified(0);
    std::string path = folder.Path() + "out" + std::to_string(id) + (id == 231 || id == 233 ? ".pdf" : ".png");
    Send(id, {nullptr, nullptr, path.data()});
    EXPECT_EQ(engine->IsAlbumModified(), 0u);
  }
  EXPECT_TRUE(std::filesystem::exists(folder.Path() + "out230001.png"));
  EXPECT_TRUE(std::filesystem::exists(folder.Path() + "out233.pdf"));
}

TEST_F(AlbumPageCommandTest, RenameUndoesAfterOtherPagesBecameCurrent) {
  NewAlbum(2);
  s_TavrixPhotoAlbumPage* page = PageAt(2);
  char name[] = "Holidays";
  Send(251, {page, name});
  EXPECT_EQ(page->name, "Holidays");
  Send(249, {PageAt(1)});
  engine->UndoAlbum();
  EXPECT_EQ(page->name, "PAGE");
  engine->RedoAlbum();
  EXPECT_EQ(page->name, "Holidays");
  Send(251, {nullptr, name});  // no page: nothing, nothing recorded
  EXPECT_EQ(HistoryCount(), 1);

  Send(245, {PageAt(1), nullptr});  // a missing page: no move
  EXPECT_EQ(PageAt(2), page);
  Send(245, {PageAt(1), page});
  EXPECT_EQ(PageAt(1), page);
}

// Opening a file that is no album reports the reader's code and leaves no album open; a saved
// album opens again with its previews drawn.
TEST_F(AlbumPageCommandTest, OpenAlbumClosesFirstAndRebuildsPreviews) {
  NewAlbum(2);
  const std::string bad = folder.Path() + "bad.tmva", good = folder.Path() + "good.tmva";
  std::ofstream(bad) << "not an album";
  char badPath[512], goodPath[512];
  std::snprintf(badPath, sizeof badPath, "%s", bad.c_str());
  std::snprintf(goodPath, sizeof goodPath, "%s", good.c_str());
  PageAt(1)->background->image->color = {0, 0, 255, 255};
  EXPECT_EQ(Cell(228, {goodPath}), 1);
  EXPECT_NE(Cell(227, {badPath}), 1);
  EXPECT_FALSE(engine->IsAlbumOpen());

  EXPECT_EQ(Cell(227, {goodPath}), 1);
  ASSERT_TRUE(engine->IsAlbumOpen());
  EXPECT_EQ(Cell(225), 3);
  // The first spread's red background: left half washed, right half as drawn.
  const CSurfaceData& preview = *PageAt(1)->previewBitmap;
  const uint8_t washed[4] = {128, 128, 255, 255}, red[4] = {0, 0, 255, 255};
  EXPECT_EQ(std::memcmp(preview.GetPixelPtr(0, 0), washed, 4), 0);
  EXPECT_EQ(std::memcmp(preview.GetPixelPtr(preview.GetWidth() - 1, 0), red, 4), 0);
}

// The template fits place a template drawn in units of 1000 (a page side of 2000 x 1000) on a spread
// or on the cover: the background covers it, object centres move by the side's ratio, sizes scale
// by the template's scale (the cover's own from its size).
TEST_F(AlbumPageCommandTest, TemplateFitsUseTheSpreadOrTheCover) {
  NewAlbum(2);
  album->SetCoverSizes(10, 12, 30, 0, 0);
  ASSERT_NE(project->cover.width, project->width);  // so the two fits cannot be taken for each other
  s_TavrixPhotoAlbumPage* page = PageAt(1);
  project->currentPage = page;
  struct Case {
    int32_t id;
    bool cover;
  };
  for (const Case c : {Case{252, false}, Case{253, true}}) {
    SCOPED_TRACE(c.id);
    Objects().AddObject();
    s_TavrixPhotoAlbumObject* o = project->selectedObject;
    o->frame->ResetToRect(900, 400, 200, 100);  // centre (1000, 450)
    const int32_t W = c.cover ? project->cover.width : project->width;
    const int32_t H = c.cover ? project->cover.height : project->height;
    float scale = 1.5f;
    EXPECT_EQ(Send(c.id, {page, &scale}), nullptr);
    if (c.cover) scale = std::max(float(W) * 0.0005f, float(H) * 0.001f);
    const s_Point* bg = page->background->frame->points;
    EXPECT_EQ(bg[0].x, 0);
    EXPECT_EQ(bg[2].x, W);
    EXPECT_EQ(bg[2].y, H);
    EXPECT_EQ(o->frame->center.x, int32_t(1000.0 / 2000.0 * W));
    EXPECT_EQ(o->frame->center.y, int32_t(450.0 / 1000.0 * H));
    EXPECT_NEAR(o->frame->points[1].x - o->frame->points[0].x, 200.0 * scale, 2.0);
    EXPECT_NEAR(o->frame->points[3].y - o->frame->points[0].y, 100.0 * scale, 2.0);
  }
  // Without a page nothing happens.
  float scale = 2.0f;
  EXPECT_EQ(Send(252, {nullptr, &scale}), nullptr);
  EXPECT_EQ(Send(253), nullptr);
}

}  // namespace
}  // namespace tvx::test
