// The eraser manager and its commands on a small pattern project.
#include <gtest/gtest.h>

#include <string>

#include "engine/eraser_manager.h"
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

TEST_F(EraserTest, TheSourceFollowsTheImageSize) {
  OpenPattern(20, 10);
  int32_t rect[6] = {2, 3, 12, 8, 0, 0};
  Run(42, rect);
  ASSERT_EQ(Source()->GetWidth(), 10);
  EXPECT_EQ(Source()->GetHeight(), 5);
  EXPECT_EQ(Pixel(*Source(), 9, 4), PatternPixel(9, 4));  // the layer keeps its size: its corner
  EXPECT_EQ(Erasers()->GetCurrentEraser()->image->GetWidth(), 20);
  engine->UndoPhoto();
  EXPECT_EQ(Source()->GetWidth(), 20);
}

}  // namespace
