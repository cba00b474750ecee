// The album's object and element commands through the engine's dispatcher: the recorded ones with
// Undo and Redo, the discarded cases, the hit tests and the element accessors.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include <cstring>

#include "album/album_element.h"
#include "album_fixture.h"
#include "filters/filtri.h"
#include "formats/file_format.h"
#include "formats/format_codes.h"
#include "surface/surface_data.h"
#include "engine/command_template.h"
#include "engine/tavrix_undo_redo.h"

namespace tvx::test {
namespace {

class AlbumObjectCommandTest : public AlbumTest {
 protected:
  AlbumObjectCommandTest() { album->NewAlbum(200, 100, 0, 0, 0, 300, 2); }

  s_TavrixPhotoAlbumObject* Selected() { return static_cast<s_TavrixPhotoAlbumObject*>(Send(254)); }
  s_TavrixPhotoAlbumObject* AddObject() {
    Send(256);
    return Selected();
  }
  std::vector<s_TavrixPhotoAlbumObject*> Order() {
    std::vector<s_TavrixPhotoAlbumObject*> v;
    for (auto* e = project->currentPage->objects->GetHead(); e; e = e->next) v.push_back(e->item);
    return v;
  }
  int HistoryCount() { return engine->GetAlbumHistory()->Count(); }
};

TEST_F(AlbumObjectCommandTest, AddUndoRedoAndTheDiscardedCases) {
  s_TavrixPhotoAlbumObject* background = project->currentPage->background;
  EXPECT_EQ(Selected(), background);
  Send(257);  // the background is never deleted
  Send(261);  // nothing to paste
  EXPECT_EQ(HistoryCount(), 0);
  EXPECT_EQ(background->deleted, 0);

  s_TavrixPhotoAlbumObject* a = AddObject();
  ASSERT_NE(a, background);
  EXPECT_EQ(HistoryCount(), 1);
  EXPECT_EQ(engine->IsAlbumModified(), 1u);
  engine->UndoAlbum();
  EXPECT_EQ(a->deleted, 1);
  EXPECT_EQ(Order(), std::vector<s_TavrixPhotoAlbumObject*>{a});  // still listed
  engine->RedoAlbum();
  EXPECT_EQ(a->deleted, 0);

  Send(258);  // cut: hidden, the background selected, the object on the clipboard
  EXPECT_EQ(a->deleted, 1);
  EXPECT_EQ(Selected(), background);
  Send(261);
  s_TavrixPhotoAlbumObject* copy = Selected();
  ASSERT_NE(copy, background);
  EXPECT_EQ(copy->deleted, 0);
  EXPECT_EQ(copy->frame->points[0].x, a->frame->points[0].x + 10);
  engine->UndoAlbum();
  EXPECT_EQ(copy->deleted, 1);
  engine->UndoAlbum();
  EXPECT_EQ(a->deleted, 0);

  Send(255, {a});
  Send(257);
  EXPECT_EQ(a->deleted, 1);
  EXPECT_EQ(project->currentPage->selectedObject, a);  // the page's remembered selection stays
  engine->UndoAlbum();
  EXPECT_EQ(a->deleted, 0);
}

// Undo puts the moved object back where it stood, also across objects in between.
TEST_F(AlbumObjectCommandTest, MoveUndoRestoresTheOrder) {
  s_TavrixPhotoAlbumObject* a = AddObject();
  s_TavrixPhotoAlbumObject* x = AddObject();
  s_TavrixPhotoAlbumObject* b = AddObject();
  using V = std::vector<s_TavrixPhotoAlbumObject*>;
  Send(266, {a, b});
  EXPECT_EQ(Order(), (V{x, b, a}));
  engine->UndoAlbum();
  EXPECT_EQ(Order(), (V{a, x, b}));
  engine->RedoAlbum();
  EXPECT_EQ(Order(), (V{x, b, a}));
  Send(266, {b, a});
  EXPECT_EQ(Order(), (V{x, a, b}));
  engine->UndoAlbum();
  EXPECT_EQ(Order(), (V{x, b, a}));
}

TEST_F(AlbumObjectCommandTest, RenameUndoesAfterOtherCommands) {
  s_TavrixPhotoAlbumObject* a = AddObject();
  const std::string before = a->name;
  char name[] = "Sea";
  Send(268, {a, name});
  EXPECT_EQ(a->name, "Sea");
  int32_t x = 5, y = 5;
  Send(263, {&x, &y});
  Send(265, {&x, &y});
  Send(254);
  engine->UndoAlbum();
  EXPECT_EQ(a->name, before);
  engine->RedoAlbum();
  EXPECT_EQ(a->name, "Sea");
}

// Hit tests answer 0 without both coordinates; the element commands need a selected object; the
// rectangle cell keeps its values until 275 runs again; type 4 reaches the frame.
TEST_F(AlbumObjectCommandTest, HitTestsAndElementAccessors) {
  int32_t x = 10, y = 10;
  EXPECT_EQ(*static_cast<int32_t*>(Send(264, {&x})), 0);
  EXPECT_EQ(*static_cast<int32_t*>(Send(265, {nullptr, &y})), 0);

  s_TavrixPhotoAlbumObject* a = AddObject();
  uint8_t frame = 1, extra = 4, image = 3;
  EXPECT_EQ(Send(274, {&extra}), a->frame);
  EXPECT_EQ(Send(274, {&image}), a->image);
  EXPECT_EQ(Send(276, {&frame}), a->frame->points);
  EXPECT_EQ(Send(278, {&frame}), a->frame->pointList);
  auto* rect = static_cast<s_AlbumRect*>(Send(275, {&frame}));
  ASSERT_NE(rect, nullptr);
  const s_AlbumRect kept = *rect;
  EXPECT_EQ(kept.width, a->frame->width);
  a->frame->ResetToRect(0, 0, 7, 7);
  Send(277, {&frame});
  EXPECT_EQ(rect->width, kept.width);

  project->selectedObject = nullptr;
  for (int32_t id : {274, 275, 276, 277, 278}) EXPECT_EQ(Send(id, {&frame}), nullptr) << id;
  double angle = 0;
  int32_t point[2] = {50, 50}, handle = 8, keep = 0;
  Send(280, {&frame, point, &angle, &handle, &keep});
  Send(272, {point, &angle, &handle});
  Send(279, {&frame});
  EXPECT_EQ(a->frame->width, 7);
}

// The filter command re-runs the image's filter from its work picture into its preview with the
// values the panel edited in the container's own description, and keeps those values for printing.
TEST_F(AlbumObjectCommandTest, SetFilterRerunsTheImagesFilter) {
  auto picture = std::make_unique<CSurfaceData>(4, 3, 4);
  for (int i = 0; i < 12; ++i) {
    const uint8_t px[4] = {uint8_t(20 * i), uint8_t(7 * i), uint8_t(255 - 9 * i), 255};
    std::memcpy(picture->GetPixelPtr(i % 4, i / 4), px, 4);
  }
  const std::string path = folder.Path() + "p.png";
  CFileFormat writer;
  CSurfaceData* p = picture.get();
  ASSERT_EQ(writer.Save(p, path.c_str()), FMT_OK);
  s_TavrixPhotoAlbumObject* o = AddObject();
  ASSERT_EQ(LoadContainerImage(o->image, path.c_str()), 1);
  s_TavrixPhotoAlbumContainer* image = o->image;
  const int recorded = HistoryCount();
  const std::vector<uint8_t> before(image->previewSurface->GetPixelPtr(0, 0),
                                    image->previewSurface->GetPixelPtr(0, 0) + 4 * 4);

  EXPECT_EQ(Send(269), nullptr);  // no filter yet: nothing happens
  EXPECT_EQ(std::memcmp(image->previewSurface->GetPixelPtr(0, 0), before.data(), 16), 0);

  image->filter = 19;  // the negative
  image->filtri = new CFiltri();
  auto* options = static_cast<s_FiltriOption*>(Send(271, {o}));
  ASSERT_NE(options, nullptr);
  options->Values.Value[2] = 42;  // as the panel leaves it
  EXPECT_EQ(Send(269), nullptr);
  for (int x = 0; x < 4; ++x)
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(image->previewSurface->GetPixelPtr(x, 0)[c], 255 - image->workSurface->GetPixelPtr(x, 0)[c]);
  EXPECT_EQ(image->filterValues.Value[2], 42);
  EXPECT_EQ(HistoryCount(), recorded);  // nothing recorded

  // Without a selected object, nothing.
  project->selectedObject = nullptr;
  options->Values.Value[2] = 7;
  EXPECT_EQ(Send(269), nullptr);
  EXPECT_EQ(image->filterValues.Value[2], 42);
}

}  // namespace
}  // namespace tvx::test
