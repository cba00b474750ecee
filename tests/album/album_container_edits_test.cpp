// The album workspace's direct container edits, and the album's modified flag around them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "album/album_container_edits.h"
#include "album_fixture.h"
#include "surface/surface_data.h"

namespace {

using tvx::test::AlbumTest;

class ContainerEditsTest : public AlbumTest {
 protected:
  ContainerEditsTest() {
    album->NewAlbum(1000, 1000, 0, 0, 0, 300, 1);
    Objects().AddObject();
    object = project->selectedObject;
  }
  // A picture of w x h whose pixel (x, y) holds x + 10 y in every byte.
  static CSurfaceData* Picture(int w, int h, int bpp) {
    auto* s = new CSurfaceData(w, h, bpp);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w * bpp; ++x) s->GetRowPtr(y)[x] = static_cast<uint8_t>(x / bpp + 10 * y);
    return s;
  }
  // The spreads not deleted (undo hides a page it added).
  int32_t LivePages() {
    int32_t live = 0;
    for (int32_t i = 1; i <= project->pages->Count(); ++i) live += PageAt(i)->deleted == 0 ? 1 : 0;
    return live;
  }
  s_TavrixPhotoAlbumObject* object = nullptr;
};

TEST_F(ContainerEditsTest, InvertTwiceRestoresPixelsAndFlag) {
  object->mask->previewSurface = Picture(3, 2, 1);
  object->frame->previewSurface = Picture(3, 2, 4);
  ASSERT_EQ(InvertContainer(object->mask), 1);
  ASSERT_EQ(InvertContainer(object->frame), 1);
  EXPECT_EQ(object->mask->invert, 1);
  EXPECT_EQ(object->mask->previewSurface->GetRowPtr(1)[2], 255 - 12);
  // Four bytes: only the alpha byte.
  const uint8_t* px = object->frame->previewSurface->GetPixelPtr(2, 1);
  EXPECT_EQ(px[0], 12);
  EXPECT_EQ(px[2], 12);
  EXPECT_EQ(px[3], 255 - 12);
  InvertContainer(object->mask);
  InvertContainer(object->frame);
  EXPECT_EQ(object->mask->invert, 0);
  EXPECT_EQ(object->frame->invert, 0);
  EXPECT_EQ(object->mask->previewSurface->GetRowPtr(1)[2], 12);
  EXPECT_EQ(object->frame->previewSurface->GetPixelPtr(2, 1)[3], 12);
}

// An emptied container has no pictures: invert and filter removal leave it alone instead of
// reading a null picture.
TEST_F(ContainerEditsTest, ClearThenInvertOrRemoveFilterDoNothing) {
  s_TavrixPhotoAlbumContainer* photo = object->image;
  // The new object's empty pictures give way to the test's.
  delete photo->previewSurface;
  delete photo->workSurface;
  photo->previewSurface = Picture(4, 4, 4);
  photo->workSurface = Picture(4, 4, 4);
  photo->filter = 7;
  photo->invert = 1;
  photo->linked = photo->linkNew = 1;
  photo->link = "/a/b.jpg";
  ClearContainer(photo);
  EXPECT_EQ(photo->previewSurface, nullptr);
  EXPECT_EQ(photo->workSurface, nullptr);
  EXPECT_EQ(photo->filtri, nullptr);
  EXPECT_EQ(photo->filter, 0);
  EXPECT_EQ(photo->invert + photo->linked + photo->linkNew, 0);
  EXPECT_TRUE(photo->link.empty());
  EXPECT_EQ(InvertContainer(photo), 0);
  EXPECT_EQ(photo->invert, 0);
  RemoveContainerFilter(photo);
  EXPECT_EQ(photo->previewSurface, nullptr);
}

TEST_F(ContainerEditsTest, RemoveFilterRestoresTheWorkingCopyOfTheSameSizeOnly) {
  s_TavrixPhotoAlbumContainer* photo = object->image;
  // The new object's empty pictures give way to the test's.
  delete photo->previewSurface;
  delete photo->workSurface;
  photo->previewSurface = new CSurfaceData(3, 2, 4);
  photo->workSurface = Picture(3, 2, 4);
  photo->filter = 5;
  RemoveContainerFilter(photo);
  EXPECT_EQ(photo->filter, 0);
  EXPECT_EQ(photo->previewSurface->GetPixelPtr(2, 1)[1], 12);
  // A working copy of another size is not copied over the preview.
  delete photo->workSurface;
  photo->workSurface = Picture(5, 5, 4);
  photo->previewSurface->GetPixelPtr(0, 0)[0] = 77;
  photo->filter = 5;
  RemoveContainerFilter(photo);
  EXPECT_EQ(photo->filter, 0);
  EXPECT_EQ(photo->previewSurface->GetPixelPtr(0, 0)[0], 77);
}

// The frame's larger side (300) on the photo's longer side, each container about its own centre.
TEST_F(ContainerEditsTest, FitToPhotoTakesThePhotosProportions) {
  struct Case {
    int w, h;
    int32_t W, H;
  } cases[] = {{400, 300, 300, 225}, {300, 400, 225, 300}, {3, 3, 300, 300}, {600, 199, 300, 99}};
  for (const Case& c : cases) {
    object->frame->ResetToRect(100, 100, 300, 200);
    object->mask->ResetToRect(50, 60, 10, 10);
    delete object->image->previewSurface;
    object->image->previewSurface = new CSurfaceData(c.w, c.h, 4);
    object->image->linkNew = 1;
    FitObjectToPhoto(object);
    const s_TavrixPhotoAlbumContainer* f = object->frame;
    EXPECT_EQ(f->width, c.W) << c.w << "x" << c.h;
    EXPECT_EQ(f->height, c.H) << c.w << "x" << c.h;
    EXPECT_EQ(f->dimension[0], 250 - c.W / 2);
    EXPECT_EQ(f->dimension[1], 200 - c.H / 2);
    EXPECT_EQ(f->points[2].x, 250 + c.W / 2);
    EXPECT_EQ(f->points[2].y, 200 + c.H / 2);
    EXPECT_EQ(f->scaleX, 1.0);
    // The mask keeps its own centre.
    EXPECT_EQ(object->mask->points[0].x, 55 - c.W / 2);
    EXPECT_EQ(object->mask->points[0].y, 65 - c.H / 2);
    EXPECT_EQ(object->image->linkNew, 0);
  }
  // No picture: the geometry stays, the flag goes.
  ClearContainer(object->image);
  object->image->linkNew = 1;
  object->frame->ResetToRect(0, 0, 40, 20);
  FitObjectToPhoto(object);
  EXPECT_EQ(object->frame->width, 40);
  EXPECT_EQ(object->image->linkNew, 0);
}

// New, load and save leave nothing to save; a failed save keeps the mark; undo and redo run with
// an album open and no image.
TEST_F(ContainerEditsTest, NewLoadAndSaveClearTheModifiedFlag) {
  int32_t v[7] = {200, 100, 0, 0, 0, 300, 2};
  Send(226, {&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]});
  EXPECT_EQ(engine->IsAlbumModified(), 0u);
  Send(241);
  EXPECT_EQ(engine->IsAlbumModified(), 1u);
  const int32_t pages = LivePages();
  std::string bad = folder.Path() + "missing/a.tmva";
  Send(228, {bad.data()});
  EXPECT_EQ(engine->IsAlbumModified(), 1u);
  std::string path = folder.Path() + "a.tmva";
  Send(228, {path.data()});
  EXPECT_EQ(engine->IsAlbumModified(), 0u);
  engine->SetAlbumModified(1);
  Send(227, {path.data()});
  EXPECT_EQ(engine->IsAlbumModified(), 0u);
  EXPECT_EQ(LivePages(), pages);
  Send(241);
  ASSERT_EQ(LivePages(), pages + 1);
  ASSERT_EQ(engine->HasImage(), 0);
  Send(37);
  EXPECT_EQ(LivePages(), pages);
  Send(38);
  EXPECT_EQ(LivePages(), pages + 1);
}

// Exports leave the mark as it was: an unchanged album is not asked for after an export, a changed
// one still is.
TEST_F(ContainerEditsTest, ExportsKeepTheModifiedFlag) {
  int32_t v[7] = {200, 100, 0, 0, 0, 300, 2};
  Send(226, {&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]});
  for (uint32_t mark : {0u, 1u}) {
    engine->SetAlbumModified(mark);
    // Each export and the first file it writes.
    for (const auto& [id, name, written] : {std::tuple{230, "a.jpg", "a001.jpg"}, {231, "b.pdf", "b.pdf"},
                                            {232, "c.jpg", "c001.jpg"}, {233, "d.pdf", "d.pdf"},
                                            {234, "e.jpg", "e.jpg"}}) {
      std::string path = folder.Path() + name;
      Send(id, {nullptr, nullptr, path.data()});
      EXPECT_EQ(engine->IsAlbumModified(), mark) << id;
      EXPECT_TRUE(std::filesystem::exists(folder.Path() + written)) << id;
      std::filesystem::remove(folder.Path() + written);
    }
  }
}

}  // namespace
