// The layer surface: loading, depth rules, mask binding, filtering into new pixel states, the
// geometry operations and the colour conversions.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/surface.h"
#include "engine_fixtures.h"
#include "filters/filtri.h"
#include "formats/file_format.h"
#include "formats/format_codes.h"
#include "platform/os/ui_hooks.h"
#include "support/recording_ui.h"
#include "support/temp_folder.h"
#include "surface/surface_data.h"
#include "surface/surface_undo_redo.h"

namespace {

using tvx::test::InvertFilter;
using tvx::test::PatternBuffer;
using tvx::test::PatternPixel;
using tvx::test::Pixel;

// A surface whose history holds the pattern, with the invert filter registered.
std::unique_ptr<CSurface> PatternSurface(int w, int h, int depth = 4) {
  auto s = std::make_unique<CSurface>(static_cast<uint8_t>(depth));
  *s->NewHistory() = PatternBuffer(w, h, depth);
  s->GetFilters()->ReplaceFilter32(std::make_unique<InvertFilter>());
  return s;
}

TEST(LayerSurface, NewSurfaceAnswersEmpty) {
  CSurface s(4);
  EXPECT_EQ(s.GetBytesPerPixel(), 4);
  EXPECT_EQ(s.GetData(), nullptr);
  EXPECT_NE(s.GetDataRef(), nullptr);
  EXPECT_EQ(s.GetWidth(), 0);
  EXPECT_EQ(s.GetHeight(), 0);
  EXPECT_EQ(s.Cut(0, 0, 2, 2, 0xFFFFFF, 0), nullptr);
  s.Flip();  // nothing to turn: no state appears
  EXPECT_EQ(s.GetData(), nullptr);
}

TEST(LayerSurface, LoadFileConvertsToTheLayerDepth) {
  tvx::test::TempFolder folder("surface");
  const std::string png = folder.Path() + "colour.png";
  std::unique_ptr<CSurfaceData> colour(PatternBuffer(5, 3));
  colour->SetAlpha(255);
  CFileFormat formats;
  CSurfaceData* c = colour.get();
  ASSERT_EQ(formats.Save(c, png.c_str()), FMT_OK);

  CSurface grey(1);
  ASSERT_EQ(grey.LoadFile(png.c_str(), nullptr, nullptr), FMT_OK);
  ASSERT_EQ(grey.GetData()->GetBytesPerPixel(), 1);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      const uint32_t p = PatternPixel(x, y);
      const int b = p & 0xFF, g = (p >> 8) & 0xFF, r = (p >> 16) & 0xFF;
      EXPECT_EQ(*grey.GetData()->GetPixelPtr8(x, y), (r * 77 + g * 150 + b * 29) >> 8) << x << "," << y;
    }

  CSurface full(4);
  ASSERT_EQ(full.LoadFile(png.c_str(), nullptr, nullptr), FMT_OK);
  EXPECT_EQ(Pixel(*full.GetData(), 4, 2), PatternPixel(4, 2) | 0xFF000000u);

  // A missing file: the result code, and a new history whose one state holds nothing.
  EXPECT_EQ(full.LoadFile((folder.Path() + "missing.png").c_str(), nullptr, nullptr), FMT_ERR_OPEN);
  EXPECT_EQ(full.GetWidth(), 0);
  EXPECT_EQ(full.GetHistory()->GetCount(), 1);
}

TEST(LayerSurface, LoadPixelsAndLoadData) {
  const uint8_t rows[2 * 3 * 4] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
  CSurface grey(1);
  ASSERT_EQ(grey.LoadPixels(rows, 3, 2), 1);
  ASSERT_EQ(grey.GetData()->GetBytesPerPixel(), 4);  // whatever the layer's depth
  EXPECT_EQ(Pixel(*grey.GetData(), 2, 1), 0x18171615u);
  EXPECT_EQ(Pixel(*grey.GetData(), 0, 0), 0x04030201u);

  // Sizes the buffer refuses leave the old history alone.
  for (auto [w, h] : {std::pair{0, 2}, {3, -1}, {70000, 1}, {20000, 20000}})
    EXPECT_EQ(grey.LoadPixels(rows, w, h), kSurfaceNoMemory) << w << "x" << h;
  EXPECT_EQ(grey.GetWidth(), 3);

  // LoadData takes only its own depth and keeps a copy; the caller keeps its buffer.
  auto mask = PatternSurface(4, 4, 1);
  CSurfaceData* four = PatternBuffer(6, 6, 4);
  EXPECT_EQ(mask->LoadData(&four), 0);
  EXPECT_EQ(mask->GetWidth(), 4);
  CSurfaceData* one = PatternBuffer(7, 2, 1);
  EXPECT_EQ(mask->LoadData(&one), 1);
  EXPECT_EQ(mask->GetWidth(), 7);
  EXPECT_NE(mask->GetData(), one);
  EXPECT_EQ(*mask->GetData()->GetPixelPtr8(6, 1), *one->GetPixelPtr8(6, 1));
  delete four;
  delete one;
}

// Loading data of the held buffer's geometry over a history of several states: one state is left,
// holding exactly the new pixels, and every earlier state is gone with its pixels.
TEST(LayerSurface, LoadDataOverAHistoryLeavesOnlyTheNewPixels) {
  auto layer = PatternSurface(5, 3, 4);
  CSurfaceUndoRedo* history = layer->GetHistory();
  CSurfaceData* second = PatternBuffer(5, 3, 4);
  second->Fill(9, 8, 7, 6);
  history->PushSurface(second);
  ASSERT_EQ(history->GetCount(), 2);
  for (int pass = 0; pass < 2; ++pass) {
    CSurfaceData* next = PatternBuffer(5, 3, 4);
    next->Fill(static_cast<uint8_t>(40 + pass), 2, 3, 4);
    next->SetDpi(72.0f + pass, 96.0f);
    ASSERT_EQ(layer->LoadData(&next), 1);
    EXPECT_EQ(history->GetCount(), 1);
    EXPECT_NE(layer->GetData(), next);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) ASSERT_EQ(Pixel(*layer->GetData(), x, y), Pixel(*next, x, y)) << x << "," << y;
    EXPECT_EQ(layer->GetData()->GetDpi(), std::make_pair(72.0f + pass, 96.0f));
    delete next;
  }
  // Another size takes a buffer of its own.
  CSurfaceData* wide = PatternBuffer(8, 3, 4);
  ASSERT_EQ(layer->LoadData(&wide), 1);
  EXPECT_EQ(layer->GetWidth(), 8);
  EXPECT_EQ(Pixel(*layer->GetData(), 7, 2), Pixel(*wide, 7, 2));
  delete wide;
}

TEST(LayerSurface, SetMaskBindsOnlyOneByteSurfaces) {
  CSurface image(4), mask(1), other(4);
  EXPECT_EQ(image.SetMask(&mask), 1);
  EXPECT_EQ(image.GetMask(), &mask);
  EXPECT_EQ(image.GetMaskLayer(), &mask);
  EXPECT_EQ(image.SetMask(&other), 4);
  EXPECT_EQ(image.GetMask(), &mask);
  EXPECT_EQ(image.SetMask(nullptr), 0);
  EXPECT_EQ(image.GetMask(), nullptr);
}

TEST(LayerSurface, ApplyFilterPushesOneStateOrNoneWhenCancelled) {
  tvx::test::RecordingUi ui;  // before the surface: its progress objects bind the bar when made
  auto s = PatternSurface(9, 5);
  CSurfaceData* before = s->GetData();
  s_FiltriValues v;
  s->ApplyFilter(InvertFilter::kId, &v, 0, 0);
  ASSERT_NE(s->GetData(), before);
  EXPECT_EQ(s->GetHistory()->GetCount(), 2);
  EXPECT_EQ(Pixel(*s->GetData(), 8, 4), ~PatternPixel(8, 4) & 0x00FFFFFFu);
  EXPECT_EQ(Pixel(*before, 8, 4), PatternPixel(8, 4));  // the old state keeps its pixels

  ui.pumps = 0;
  ui.escAtPump = 1;
  CSurfaceData* current = s->GetData();
  s->ApplyFilter(0, &v, 1, 0);
  EXPECT_EQ(s->GetData(), current);
  EXPECT_EQ(s->GetHistory()->GetCount(), 2);

  // ApplyFilterTo hands the cancelled buffer over for the caller to test and delete.
  ui.escAtPump = 1;
  ui.pumps = 0;
  CSurfaceData* out = nullptr;
  s->ApplyFilterTo(0, &v, &out, 1, 0);
  ASSERT_NE(out, nullptr);
  EXPECT_TRUE(out->IsCancelled());
  EXPECT_EQ(s->GetHistory()->GetCount(), 2);
  delete out;
}

TEST(LayerSurface, KeepAlphaAndMaskBlend) {
  s_FiltriValues v;
  // Keep alpha puts the old alpha back; without it the filter's 0 stays.
  for (int keep : {0, 1}) {
    auto s = PatternSurface(6, 4);
    s->ApplyFilter(InvertFilter::kId, &v, 0, keep);
    const uint32_t alpha = keep ? PatternPixel(5, 3) & 0xFF000000u : 0;
    EXPECT_EQ(Pixel(*s->GetData(), 5, 3), (~PatternPixel(5, 3) & 0x00FFFFFFu) | alpha) << keep;
  }
  // Through a mask: 255 keeps the filtered pixel, 0 the old one, values between blend B, G and R.
  for (int m : {0, 255, 51}) {
    auto s = PatternSurface(6, 4);
    CSurface mask(1);
    CSurfaceData* maskData = new CSurfaceData(6, 4, 1, CMemManager::ModeRam);
    maskData->Fill(static_cast<uint8_t>(m), 0, 0, 255);
    *mask.NewHistory() = maskData;
    s->SetMask(&mask);
    s->ApplyFilter(InvertFilter::kId, &v, 0, 1);
    EXPECT_EQ(s->GetHistory()->GetCount(), 2);
    const uint32_t old = PatternPixel(2, 1);
    const uint32_t got = Pixel(*s->GetData(), 2, 1);
    for (int c = 0; c < 3; ++c) {
      const int o = (old >> (8 * c)) & 0xFF, f = 255 - o;
      EXPECT_EQ(int((got >> (8 * c)) & 0xFF), (m * f + (255 - m) * o) / 255) << "mask " << m << " channel " << c;
    }
    EXPECT_EQ(got >> 24, old >> 24);
  }
}

TEST(LayerSurface, FlipMirrorCutResizeRotate) {
  auto s = PatternSurface(5, 3);
  s->Flip();
  EXPECT_EQ(Pixel(*s->GetData(), 1, 0), PatternPixel(1, 2));
  s->Flip();
  EXPECT_TRUE(tvx::test::SamePixels(*s->GetData(), *s->GetHistory()->GetStates().GetHead()->item->surface));
  EXPECT_EQ(s->GetHistory()->GetCount(), 3);

  s->Mirror();
  EXPECT_EQ(Pixel(*s->GetData(), 0, 2), PatternPixel(4, 2));
  EXPECT_EQ(Pixel(*s->GetData(), 4, 1), PatternPixel(0, 1));
  s->Mirror();

  // Cut: the rectangle's pixels, the rest of the new canvas opaque in the colour.
  CSurfaceData** slot = s->Cut(1, 1, 6, 2, 0x102030, 0);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(*slot, s->GetData());
  EXPECT_EQ(s->GetWidth(), 6);
  EXPECT_EQ(s->GetHeight(), 2);
  EXPECT_EQ(Pixel(*s->GetData(), 0, 0), PatternPixel(1, 1));
  EXPECT_EQ(Pixel(*s->GetData(), 5, 1), 0xFF102030u);
  const int count = s->GetHistory()->GetCount();
  EXPECT_EQ(s->Cut(0, 0, 0, 2, 0, 0), nullptr);
  EXPECT_EQ(s->Cut(0, 0, 3, -1, 0, 0), nullptr);
  EXPECT_EQ(s->GetHistory()->GetCount(), count);

  s->Resize(3, 12, 8);
  EXPECT_EQ(s->GetWidth(), 12);
  EXPECT_EQ(s->GetHeight(), 8);
  s->Rotate(1, 90.0f);
  EXPECT_EQ(s->GetWidth(), 8);
  EXPECT_EQ(s->GetHeight(), 12);
  EXPECT_EQ(s->GetHistory()->GetCount(), count + 2);
}

TEST(LayerSurface, SaveFileByExtension) {
  tvx::test::TempFolder folder("surface");
  auto s = PatternSurface(4, 4, 1);
  EXPECT_EQ(s->SaveFile((folder.Path() + "mask.png").c_str()), FMT_OK);
  CSurface back(4);
  ASSERT_EQ(back.LoadFile((folder.Path() + "mask.png").c_str(), nullptr, nullptr), FMT_OK);
  const uint8_t v = *s->GetData()->GetPixelPtr8(3, 2);
  EXPECT_EQ(Pixel(*back.GetData(), 3, 2), uint32_t(v) * 0x01010101u);
  CSurface empty(4);
  EXPECT_NE(empty.SaveFile((folder.Path() + "none.png").c_str()), FMT_OK);
}

// Answers every system colour with its index in all three bytes, so the lookup shows.
class ColourUi : public tvx::os::UiHooks {
 public:
  ColourUi() : previous_(tvx::os::SetUiHooks(this)) {}
  ~ColourUi() override { tvx::os::SetUiHooks(previous_); }
  uint32_t SystemColor(int index) override { return 0x00010203u * static_cast<uint32_t>(index); }

 private:
  tvx::os::UiHooks* previous_;
};

TEST(ColourConversion, PixelToColorAndBack) {
  const uint8_t pixel[4] = {1, 2, 3, 99};
  EXPECT_EQ(PixelToColor(pixel), 0x010203);
  uint8_t out[4] = {};
  EXPECT_EQ(ColorToPixel(out, 0x1E140A), out);
  EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{30, 20, 10, 255}));

  ColourUi ui;
  ColorToPixel(out, static_cast<int32_t>(0x80000005u));  // system colour 5
  EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{5, 10, 15, 255}));
}

}  // namespace
