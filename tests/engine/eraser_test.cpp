// The eraser manager and its commands on a small pattern project.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/brush_settings.h"
#include "engine/eraser_manager.h"
#include "engine/transform.h"
#include "engine_fixtures.h"
#include "formats/file_format.h"
#include "formats/format_codes.h"
#include "language/language.h"
#include "language/text_ids.h"
#include "surface/surface_data.h"

namespace {

using tvx::test::PatternPixel;
using tvx::test::Pixel;

class EraserTest : public tvx::test::EngineTest {
 protected:
  CTavrix_Eraser* Erasers() { return engine->GetEraserManager(); }
  s_TavrixPhotoOzmProject& P() { return engine->GetProject(); }
  s_TavrixSurface* Layer(int i) { return *P().eraserList->GetAt(i); }  // counted from 1
  CSurfaceData* Source() { return P().eraserLayer->fullSource; }
  // Every layer's size, pixels and thumbnail, and the source's.
  std::string Dump() {
    std::string out;
    const auto bytes = [&out](const CSurfaceData* s) {
      if (!s) return void(out += "-");
      out += std::to_string(s->GetWidth()) + "x" + std::to_string(s->GetHeight()) + ":";
      for (int y = 0; y < s->GetHeight(); ++y)
        out.append(reinterpret_cast<const char*>(s->GetRowPtr(y)), size_t(s->GetWidth()) * s->GetBytesPerPixel());
    };
    for (auto* e = P().eraserList->GetHead(); e; e = e->next) {
      bytes(e->item->image);
      bytes(e->item->cachedBitmap);
    }
    bytes(Source());
    return out;
  }
};

TEST_F(EraserTest, ANewProjectStartsWithACopyOfItsImage) {
  OpenPattern(9, 7);
  ASSERT_EQ(P().eraserList->Count(), 1);
  EXPECT_EQ(Erasers()->GetCurrentEraser(), Layer(1));
  EXPECT_EQ(Layer(1)->name, std::string("1 - ") + engine->GetLanguage()->GetText(LANG_MENU_ERASER));
  ASSERT_NE(Source(), nullptr);
  EXPECT_TRUE(tvx::test::SamePixels(*Source(), *Image()->GetData()));
  // The thumbnail shows the colours with a zero top byte.
  EXPECT_EQ(Pixel(*Layer(1)->cachedBitmap, 0, 0), PatternPixel(0, 0) & 0xFFFFFF);

  // A later layer copies the picture as it is then.
  Image()->Mirror();
  Erasers()->NewEraser(nullptr);
  EXPECT_EQ(Pixel(*Source(), 0, 0), PatternPixel(8, 0));
  EXPECT_EQ(Layer(2)->name.substr(0, 4), "2 - ");

  // Closing leaves an empty list, numbering starts again.
  engine->CloseProject();
  EXPECT_EQ(Erasers()->GetEraserCount(), 0);
  EXPECT_EQ(Erasers()->EnumErasers(1, 0), nullptr);
  OpenPattern(3, 3);
  EXPECT_EQ(Layer(1)->name.substr(0, 4), "1 - ");
}

TEST_F(EraserTest, NewAndDeleteUndoAndRedoTheirOwnRecord) {
  OpenPattern(4, 4);
  Run(96);
  s_TavrixSurface* added = Erasers()->GetCurrentEraser();
  EXPECT_EQ(Erasers()->GetEraserCount(), 2);
  Run(100, Layer(1));  // another layer chosen in between
  engine->UndoPhoto();
  engine->UndoPhoto();
  EXPECT_EQ(added->deleted, 1);
  EXPECT_EQ(Erasers()->GetEraserCount(), 1);
  EXPECT_EQ(Erasers()->EnumErasers(1, 0), Layer(1));
  EXPECT_EQ(Erasers()->EnumErasers(0, 0), nullptr);
  engine->RedoPhoto();
  EXPECT_EQ(added->deleted, 0);

  Run(97);  // deletes the current one, the first layer
  EXPECT_EQ(Layer(1)->deleted, 1);
  engine->UndoPhoto();
  EXPECT_EQ(Layer(1)->deleted, 0);
  engine->RedoPhoto();
  EXPECT_EQ(Layer(1)->deleted, 1);

  std::string name = "before the sky";
  Run(101, &Layer(2)->name, &name);
  engine->UndoPhoto();
  EXPECT_EQ(Layer(2)->name.substr(0, 4), "2 - ");
  engine->RedoPhoto();
  EXPECT_EQ(Layer(2)->name, name);
}

TEST_F(EraserTest, LoadSaveAnswerTheirCodeAndASmallerLayerFillsTheTopLeft) {
  OpenPattern(6, 5);
  CSurfaceData* red = new CSurfaceData(2, 2, 4, CMemManager::ModeRam);
  red->Fill(255, 0, 0, 255);
  const std::string path = folder.Path() + "red.png";
  ASSERT_EQ(CFileFormat().Save(red, path.c_str()), FMT_OK);
  delete red;

  auto* cell = static_cast<int32_t*>(Run(103, const_cast<char*>(path.c_str())));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(*cell, FMT_OK);
  EXPECT_EQ(Pixel(*Source(), 1, 1), 0xFFFF0000u);
  EXPECT_EQ(Pixel(*Source(), 2, 1), PatternPixel(2, 1));  // the rest keeps what the buffer held
  EXPECT_EQ(Pixel(*Erasers()->GetCurrentEraser()->cachedBitmap, 0, 0), 0x00FF0000u);

  const std::string missing = folder.Path() + "none.png";
  EXPECT_EQ(*static_cast<int32_t*>(Run(103, const_cast<char*>(missing.c_str()))), FMT_ERR_OPEN);
  EXPECT_EQ(P().eraserList->Count(), 2);

  // A failed save is reported in the same way.
  const std::string bad = folder.Path() + "no/such/folder/x.png";
  auto* saved = static_cast<int32_t*>(Run(104, const_cast<char*>(bad.c_str())));
  ASSERT_NE(saved, nullptr);
  EXPECT_NE(*saved, FMT_OK);
  const std::string good = folder.Path() + "out.png";
  EXPECT_EQ(*static_cast<int32_t*>(Run(104, const_cast<char*>(good.c_str()))), FMT_OK);
}

// Every geometry step takes the eraser layers along, so that they still match the picture where the
// eraser brush paints them back; their thumbnails follow. Undo and Redo move them between both sides.
TEST_F(EraserTest, LayersAndThumbnailsFollowEveryGeometryStep) {
  OpenPattern(20, 10);
  Image()->Flip();  // a second layer that differs from the first
  Erasers()->NewEraser(nullptr);
  Image()->Flip();
  Erasers()->SetCurrentEraser(Layer(1));
  const std::string before = Dump();
  int32_t rect[6] = {2, 3, 12, 8, 0, 0};
  float quarter = 90.0f;
  int32_t w = 30, h = 16;
  const std::vector<std::function<void()>> steps = {
      [&] { Run(42, rect); }, [&] { Run(46, &quarter); }, [&] { Run(40); }, [&] { Run(41); },
      [&] { Run(45, &w, &h); }};
  std::vector<std::string> after;
  for (const auto& step : steps) {
    step();
    after.push_back(Dump());
    // The first layer was the picture: it still is, and so is the eraser layer's source.
    EXPECT_TRUE(tvx::test::SamePixels(*Layer(1)->image, *Image()->GetData())) << after.size();
    EXPECT_TRUE(tvx::test::SamePixels(*Source(), *Image()->GetData())) << after.size();
  }
  EXPECT_EQ(Layer(1)->cachedBitmap->GetWidth(), 48);  // 30 x 16 after the resize
  EXPECT_EQ(Layer(1)->cachedBitmap->GetHeight(), 25);
  for (size_t i = after.size(); i-- > 0;) {
    EXPECT_EQ(Dump(), after[i]) << i;
    engine->UndoPhoto();
  }
  EXPECT_EQ(Dump(), before);
  for (const std::string& state : after) {
    engine->RedoPhoto();
    EXPECT_EQ(Dump(), state);
  }
}

TEST_F(EraserTest, TheCropOfAPictureTakesTheSameRectangleOfEachLayer) {
  OpenPattern(20, 10);
  int32_t rect[6] = {2, 3, 12, 8, 0, 0};
  Run(42, rect);
  ASSERT_EQ(Source()->GetWidth(), 10);
  EXPECT_EQ(Source()->GetHeight(), 5);
  EXPECT_EQ(Pixel(*Source(), 0, 0), PatternPixel(2, 3));
  EXPECT_EQ(Pixel(*Source(), 9, 4), PatternPixel(11, 7));
  EXPECT_EQ(Layer(1)->image->GetWidth(), 10);
  EXPECT_EQ(Pixel(*Layer(1)->cachedBitmap, 0, 0), PatternPixel(2, 3) & 0xFFFFFF);
  engine->UndoPhoto();
  EXPECT_EQ(Source()->GetWidth(), 20);
  EXPECT_EQ(Pixel(*Layer(1)->cachedBitmap, 0, 0), PatternPixel(0, 0) & 0xFFFFFF);
  // A refused crop leaves the layers alone.
  int32_t empty[6] = {5, 5, 5, 9, 0, 0};
  Run(42, empty);
  EXPECT_EQ(Layer(1)->image->GetWidth(), 20);
}

// File > Open leaves the first layer's two copies of the picture unmade until something needs them.
// Whatever comes first, every result equals that of a project whose copies were made at the opening.
class DeferredEraserTest : public EraserTest {
 protected:
  using Steps = std::function<void()>;

  // The size and bytes of a buffer ("-" without one).
  static std::string Bytes(const CSurfaceData* s) {
    if (!s) return "-";
    std::string out = std::to_string(s->GetWidth()) + "x" + std::to_string(s->GetHeight()) + ":";
    for (int y = 0; y < s->GetHeight(); ++y)
      out.append(reinterpret_cast<const char*>(s->GetRowPtr(y)), size_t(s->GetWidth()) * s->GetBytesPerPixel());
    return out;
  }
  static std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return in ? text.str() : "missing";
  }
  // The picture, the eraser layer's source, each layer's pixels and thumbnail, and what the steps
  // wrote into `written`.
  std::vector<std::string> State(const std::vector<std::string>& written) {
    std::vector<std::string> state = written;
    state.push_back(Bytes(Image()->GetData()));
    state.push_back(Bytes(Source()));
    for (auto* e = P().eraserList->GetHead(); e; e = e->next) {
      state.push_back(Bytes(e->item->image) + Bytes(e->item->cachedBitmap) + std::to_string(e->item->deleted));
    }
    return state;
  }
  // The steps after an opening with deferred copies, then after one that makes them at once; the
  // copies still owed at the end are made before the states are compared.
  void ExpectSameAsEager(const Steps& steps, std::vector<std::string>& written) {
    OpenPattern(24, 16, true);
    written.clear();
    steps();
    Erasers()->EnsureEraserCopies();
    const std::vector<std::string> deferred = State(written);
    OpenPattern(24, 16);
    ASSERT_FALSE(Erasers()->CopiesOwed());
    written.clear();
    steps();
    EXPECT_EQ(deferred, State(written));
  }
  static s_BrushSettings EraserBrush() {
    s_BrushSettings s;
    s.kind = 1;
    s.size = 4;
    s.renderMode = 2;
    s.flags = s_BrushSettings::kFlagEraserSource;
    return s;
  }
  // A 6 x 4 pattern saved as a frame picture; its path.
  std::string SavedFrame() {
    CSurfaceData* frame = tvx::test::PatternBuffer(6, 4);
    const std::string path = folder.Path() + "frame.png";
    EXPECT_EQ(CFileFormat().Save(frame, path.c_str()), FMT_OK);
    delete frame;
    return path;
  }
  void PaintRow(int32_t y) {
    int32_t x0 = 2, x1 = 20;
    Run(170);
    Run(171, &x0, &y, &x1, &y);
    Run(172);
  }
};

TEST_F(DeferredEraserTest, OpeningOwesTheCopiesButShowsTheLayerWithItsThumbnail) {
  OpenPattern(9, 7, true);
  ASSERT_TRUE(Erasers()->CopiesOwed());
  EXPECT_EQ(Source(), nullptr);
  ASSERT_EQ(Erasers()->GetEraserCount(), 1);
  EXPECT_EQ(Layer(1)->name.substr(0, 4), "1 - ");
  EXPECT_EQ(Pixel(*Layer(1)->cachedBitmap, 0, 0), PatternPixel(0, 0) & 0xFFFFFF);
  Run(12);  // the view's own commands leave them owed, and so do a frame's load and fit
  std::string path = SavedFrame();
  Run(149, path.data());
  Run(148);
  EXPECT_TRUE(engine->GetFrame()->IsShown());
  EXPECT_TRUE(Erasers()->CopiesOwed());
  Erasers()->EnsureEraserCopies();
  ASSERT_NE(Source(), nullptr);
  EXPECT_TRUE(tvx::test::SamePixels(*Source(), *Image()->GetData()));
  EXPECT_TRUE(tvx::test::SamePixels(*Layer(1)->image, *Image()->GetData()));
  // Closing while they are owed frees nothing twice and owes nothing after.
  OpenPattern(5, 5, true);
  engine->CloseProject();
  EXPECT_FALSE(Erasers()->CopiesOwed());
}

TEST_F(DeferredEraserTest, EveryFirstUseGivesTheResultOfCopiesMadeAtTheOpening) {
  std::vector<std::string> written;
  const std::string project = folder.Path() + "p.tmvz";
  const std::string layer = folder.Path() + "layer.png";
  const struct Case {
    const char* name;
    Steps steps;
  } cases[] = {
      {"nothing", [] {}},
      {"project saved", [&] {
         ASSERT_EQ(engine->SaveProject(project.c_str()), 1);
         written.push_back(FileBytes(project));
       }},
      {"layer saved", [&] {
         ASSERT_EQ(Erasers()->SaveEraser(layer.c_str()), FMT_OK);
         written.push_back(FileBytes(layer));
       }},
      {"picture mirrored, then erased back",
       [this] {
         Run(41);
         s_BrushSettings s = EraserBrush();
         Run(164, &s);
         PaintRow(8);
       }},
      {"picture painted in place, then erased back",
       [this] {
         int32_t black = static_cast<int32_t>(0xFF000000u);
         Run(167, &black);
         s_BrushSettings colour;
         colour.kind = 1;
         colour.size = 4;
         Run(164, &colour);
         PaintRow(8);
         s_BrushSettings s = EraserBrush();
         Run(164, &s);
         PaintRow(8);
       }},
      {"cropped, undone and redone", [this] {
         int32_t rect[6] = {2, 3, 12, 8, 0, 0};
         Run(42, rect);
         Run(35);
         Run(36);
       }},
      {"second layer, then the first again", [this] {
         Run(40);
         Run(96);
         Run(100, Layer(1));
       }},
      {"first layer deleted", [this] { Run(97); }},
      {"frame loaded, fitted and applied", [this] {
         std::string path = SavedFrame();
         Run(149, path.data());
         Run(148);
         Run(150);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSameAsEager(c.steps, written);
  }
}

}  // namespace
