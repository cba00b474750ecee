// The mask manager and the mask commands on a small pattern project.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/command_table.h"
#include "engine/mask_manager.h"
#include "engine_fixtures.h"
#include "formats/file_format.h"
#include "formats/format_codes.h"
#include "engine/tavrix_undo_redo.h"
#include "language/language.h"
#include "language/text_ids.h"
#include "support/recording_ui.h"
#include "surface/surface_resize.h"
#include "surface/surface_undo_redo.h"

namespace {

using tvx::test::EngineTest;
using tvx::test::PatternPixel;

// Exercises masks both through the mask manager and through numbered commands sent with Run, on
// small projects whose pixels follow a known pattern. A mask's bytes live in its own image, while
// one mask layer shared by the project holds the working copy and is the surface bound to the
// photo. The tests therefore often check both, plus the thumbnail, after one change. Commands are
// undone through the photo history, and the mask layer has a history of its own that must stay in
// step with it. A project has to be opened before any helper here is used.
class MaskTest : public EngineTest {
 protected:
  CTavrix_Assistenti* Masks() { return engine->GetMaskManager(); }
  s_TavrixPhotoOzmProject& P() { return engine->GetProject(); }
  CSurfaceData* LayerData() { return Masks()->GetMaskLayerData(); }
  // GetAt's answer is dereferenced at once, so i must lie between 1 and Count. Soft-deleted
  // records still hold their place.
  s_TavrixSurface* Mask(int i) { return *P().maskList->GetAt(i); }  // counted from 1
  CSurfaceUndoRedo* LayerHistory() { return P().maskLayer->imageSurface->GetHistory(); }

  // The position in the photo history; a discarded command must leave it where it was.
  int HistoryCount() { return engine->GetPhotoHistory()->Position(); }

  static void SetAll(CSurfaceData& d, uint8_t v) { d.Fill(v, v, v, v); }
  static uint8_t At(const CSurfaceData& d, int x, int y) { return *d.GetPixelPtr8(x, y); }
};

TEST_F(MaskTest, NamesCountEnumerationAndSoftDelete) {
  OpenPattern(6, 4);
  // The word in the name comes from the language table, so the test holds in whichever language is
  // loaded.
  const std::string kind = engine->GetLanguage()->GetText(LANG_MENU_HELPER);
  for (int i = 0; i < 4; ++i) Masks()->NewMask(nullptr, nullptr);
  EXPECT_EQ(Mask(1)->name, "1 - " + kind);
  EXPECT_EQ(Mask(4)->name, "4 - " + kind);
  EXPECT_EQ(Masks()->IsEnabled(), 1);
  EXPECT_EQ(Masks()->GetCurrentMask(), Mask(4));

  // The first two soft-deleted: enumeration starts at the third, ends with null again and again.
  Mask(1)->deleted = 1;
  Mask(2)->deleted = 1;
  EXPECT_EQ(Masks()->GetMaskCount(), 2);
  // A first argument of 1 restarts from the head of the list, 0 goes on from the cursor.
  EXPECT_EQ(Masks()->EnumMasks(1, 0), Mask(3));
  EXPECT_EQ(Masks()->EnumMasks(0, 0), Mask(4));
  EXPECT_EQ(Masks()->EnumMasks(0, 0), nullptr);
  EXPECT_EQ(Masks()->EnumMasks(0, 0), nullptr);
  // Skipping one passes record 1; record 2 is deleted and passed over, which gives record 3. Had
  // the skip counted live masks, the answer would be record 4.
  EXPECT_EQ(Masks()->EnumMasks(1, 1), Mask(3));  // skip counts positions from the first record

  // Soft deletion keeps numbers; deleting all starts again at 1 and never leaves the cursor on a
  // freed node.
  Masks()->NewMask(nullptr, nullptr);
  // Two live masks remain before this call, yet the new one is number 5, because the deleted
  // records still count.
  EXPECT_EQ(Mask(5)->name, "5 - " + kind);
  // Parks the cursor on a record that DeleteAllMasks is about to free, so the next call fails
  // unless the cursor was reset.
  Masks()->EnumMasks(1, 0);
  Masks()->DeleteAllMasks();
  EXPECT_EQ(Masks()->EnumMasks(0, 0), nullptr);
  EXPECT_EQ(P().currentMask, nullptr);
  Masks()->NewMask(nullptr, nullptr);
  EXPECT_EQ(Mask(1)->name, "1 - " + kind);
  EXPECT_EQ(Masks()->EnumMasks(0, 0), nullptr);  // the cursor starts at the first record
  EXPECT_EQ(Masks()->EnumMasks(1, 0), Mask(1));
}

TEST_F(MaskTest, ThumbnailSizesAndGreyPixels) {
  // The longer side becomes 48 and the other follows in proportion: 1000 x 500 gives 500 * 48 /
  // 1000 = 24. For 1000 x 10 the result would be 0.48, so the shorter side is held at 1.
  const struct {
    int w, h, tw, th;
  } cases[] = {{1000, 500, 48, 24}, {500, 1000, 24, 48}, {300, 300, 48, 48}, {1000, 10, 48, 1}, {10, 1000, 1, 48}};
  for (const auto& c : cases) {
    int tw = 0, th = 0;
    ThumbnailSize(c.w, c.h, tw, th);
    EXPECT_EQ(tw, c.tw) << c.w << "x" << c.h;
    EXPECT_EQ(th, c.th) << c.w << "x" << c.h;
  }
  OpenPattern(96, 48);
  Masks()->NewMask(nullptr, nullptr);
  Masks()->FillAll();
  const CSurfaceData* thumb = P().currentMask->cachedBitmap;
  ASSERT_NE(thumb, nullptr);
  EXPECT_EQ(thumb->GetWidth(), 48);
  EXPECT_EQ(thumb->GetHeight(), 24);
  // A thumbnail pixel is the mask byte repeated in B, G and R with a zero top byte, so a full mask
  // gives 0x00FFFFFF.
  EXPECT_EQ(tvx::test::Pixel(*thumb, 47, 23), 0x00FFFFFFu);
}

// The thumbnail samples exactly the pixels the resizer's nearest-neighbour scaling picks.
TEST(SurfaceThumbnailTest, EqualsTheResizersNearestNeighbour) {
  // Covers enlarging, shrinking, the one-to-one 48 x 48 and the long thin shapes whose short side
  // is held at 1.
  const int sizes[][2] = {{1, 1}, {7, 5}, {5, 7}, {97, 61}, {1000, 10}, {10, 1000}, {48, 48}};
  for (const auto& size : sizes)
    for (int bytes : {1, 4}) {
      s_TavrixSurface record;
      record.image = tvx::test::PatternBuffer(size[0], size[1], bytes);
      BuildSurfaceThumbnail(&record);
      int tw = 0, th = 0;
      ThumbnailSize(size[0], size[1], tw, th);
      std::unique_ptr<CSurfaceData> scaled(CSurfaceResize(0).ResizeSurface(0, record.image, tw, th));
      ASSERT_NE(record.cachedBitmap, nullptr);
      ASSERT_EQ(record.cachedBitmap->GetWidth(), tw);
      ASSERT_EQ(record.cachedBitmap->GetHeight(), th);
      for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
          // A four-byte source keeps its colour and loses its alpha; a one-byte source is spread
          // over three channels by the multiplication, so 0x28 becomes 0x282828.
          uint32_t expected = 0;
          if (bytes == 4) expected = tvx::test::Pixel(*scaled, x, y) & 0xFFFFFF;
          else expected = *scaled->GetPixelPtr8(x, y) * 0x010101u;
          ASSERT_EQ(tvx::test::Pixel(*record.cachedBitmap, x, y), expected) << size[0] << "x" << size[1] << " " << x << "," << y;
        }
    }
}

TEST_F(MaskTest, FillClearInvertReachTheLayerAndTheBinding) {
  OpenPattern(5, 3);
  Masks()->NewMask(nullptr, nullptr);
  // Making a mask already binds the mask layer to the photo; no separate enabling is needed.
  EXPECT_EQ(Image()->GetMask(), P().maskLayer->imageSurface);
  EXPECT_EQ(At(*P().currentMask->image, 4, 2), 0);
  Masks()->FillAll();
  EXPECT_EQ(At(*LayerData(), 4, 2), 255);
  *P().currentMask->image->GetPixelPtr8(1, 1) = 40;
  // The mask byte was set to 40 behind the layer's back, where the layer still holds 255. Both
  // reading 215 afterwards shows that the layer is copied from the inverted mask; inverting the
  // layer itself would have given 0.
  Masks()->InvertMask();
  EXPECT_EQ(At(*P().currentMask->image, 1, 1), 215);
  EXPECT_EQ(At(*LayerData(), 1, 1), 215);
  // The two now differ, 255 - 215 = 40 in the layer and 215 in the mask, until UpdateFromMaskLayer
  // copies the layer back.
  Masks()->InvertMaskLayer();  // the layer only
  EXPECT_EQ(At(*LayerData(), 1, 1), 40);
  EXPECT_EQ(At(*P().currentMask->image, 1, 1), 215);
  Masks()->UpdateFromMaskLayer();
  EXPECT_EQ(At(*P().currentMask->image, 1, 1), 40);
  Masks()->ClearMask();
  EXPECT_EQ(At(*LayerData(), 1, 1), 0);

  // Disabling unbinds the layer and makes GetCurrentMask answer null, but the project keeps its
  // current mask.
  Masks()->SetEnabled(0);
  EXPECT_EQ(Image()->GetMask(), nullptr);
  EXPECT_EQ(Masks()->GetCurrentMask(), nullptr);
  EXPECT_NE(P().currentMask, nullptr);
}

// Every byte of the mask and of the mask layer after a whole-mask change, for masks of the photo's size,
// smaller and larger than it (the layer takes the common area only), odd and 1-pixel sizes.
TEST_F(MaskTest, WholeMaskChangesReachEveryByteOfTheMaskAndTheCommonAreaOfTheLayer) {
  // A fixed seed makes the noise the same on every run, so a failure can be repeated.
  uint32_t seed = 99;
  auto noise = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return uint8_t(seed >> 16);
  };
  struct Op {
    void (CTavrix_Assistenti::*run)();
    int (*change)(int);  // of a mask byte; null: the mask layer alone is inverted
  };
  const Op ops[] = {{&CTavrix_Assistenti::FillAll, [](int) { return 255; }},
                    {&CTavrix_Assistenti::ClearMask, [](int) { return 0; }},
                    {&CTavrix_Assistenti::InvertMask, [](int v) { return 255 - v; }},
                    {&CTavrix_Assistenti::InvertMaskLayer, nullptr}};
  const int sizes[][2] = {{1, 1}, {7, 5}, {33, 3}};
  for (const auto& size : sizes) {
    const int w = size[0], h = size[1];
    OpenPattern(w, h);
    Masks()->NewMask(nullptr, nullptr);
    // For the 7 x 5 photo these are 7 x 5, 4 x 3 and 12 x 6. The max keeps the smaller mask at one
    // pixel or more when the photo is 1 x 1.
    const int maskSizes[][2] = {{w, h}, {std::max(1, w - 3), std::max(1, h - 2)}, {w + 5, h + 1}};
    for (const auto& maskSize : maskSizes) {
      const int mw = maskSize[0], mh = maskSize[1];
      for (const Op& op : ops) {
        s_TavrixSurface* mask = P().currentMask;
        // The image is swapped by hand to get a mask whose size differs from the photo's. The old
        // one must be freed first, since the record holds a plain pointer.
        delete mask->image;
        mask->image = new CSurfaceData(mw, mh, 1, CMemManager::ModeRam);
        CSurfaceData& m = *mask->image;
        CSurfaceData& layer = *LayerData();
        ASSERT_EQ(layer.GetWidth(), w);
        // Copies taken before the change. Mask and layer get separate noise, so a byte that was
        // not written is unlikely to pass for a copied one.
        std::vector<uint8_t> oldMask, oldLayer;
        for (int y = 0; y < mh; ++y)
          for (int x = 0; x < mw; ++x) oldMask.push_back(*m.GetPixelPtr8(x, y) = noise());
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) oldLayer.push_back(*layer.GetPixelPtr8(x, y) = noise());
        (Masks()->*op.run)();
        // The operation must write into the existing layer surface; if it were replaced, the
        // reference taken above would no longer be the layer.
        ASSERT_EQ(LayerData(), &layer);
        const std::string where = std::to_string(w) + "x" + std::to_string(h) + " mask " + std::to_string(mw) +
                                  "x" + std::to_string(mh) + " op " + std::to_string(&op - ops);
        for (int y = 0; y < mh; ++y)
          for (int x = 0; x < mw; ++x) {
            const int before = oldMask[size_t(y) * mw + x];
            ASSERT_EQ(At(m, x, y), op.change ? op.change(before) : before) << where << " mask " << x << "," << y;
          }
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            const int before = oldLayer[size_t(y) * w + x];
            // Three cases: the layer-only inversion flips every layer byte; inside the common area
            // the layer equals the changed mask; outside it the old byte stays. With a 4 x 3 mask
            // on a 7 x 5 photo, layer pixel (5, 1) keeps its noise.
            const int expected = !op.change ? 255 - before : x < mw && y < mh ? At(m, x, y) : before;
            ASSERT_EQ(At(layer, x, y), expected) << where << " layer " << x << "," << y;
          }
        // The layer-only inversion leaves the mask alone, so a fresh thumbnail is expected just
        // for the other operations. Its pixel (0, 0) samples the mask's pixel (0, 0).
        if (op.change) {
          ASSERT_NE(mask->cachedBitmap, nullptr);
          const uint32_t grey = At(m, 0, 0);
          EXPECT_EQ(tvx::test::Pixel(*mask->cachedBitmap, 0, 0), grey | grey << 8 | grey << 16) << where;
        }
      }
    }
  }
}

// The new mask and the mask layer both hold the photo's alpha, whatever the layer held before, and the
// new mask is current, enabled and bound, with its thumbnail.
TEST_F(MaskTest, NewMaskFromAlphaFillsTheMaskAndTheLayer) {
  for (const auto& size : {std::pair{1, 1}, std::pair{7, 5}, std::pair{33, 3}}) {
    const int w = size.first, h = size.second;
    OpenPattern(w, h);
    // Three rounds on one project: with no mask yet, with one mask enabled, and with two masks but
    // masking switched off, which the new mask must switch on again.
    for (int masksBefore = 0; masksBefore < 3; ++masksBefore) {
      if (masksBefore == 2) Masks()->SetEnabled(0);
      // There may be no layer data before the first mask. Where there is, it is filled with other
      // values so that leftovers would show.
      if (LayerData())
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) *LayerData()->GetPixelPtr8(x, y) = uint8_t(x * 31 + y * 17 + 5);
      Masks()->NewMaskFromAlpha();
      ASSERT_EQ(P().maskList->Count(), masksBefore + 1);
      s_TavrixSurface* made = P().maskList->GetTail()->item;
      ASSERT_EQ(P().currentMask, made);
      EXPECT_EQ(Masks()->IsEnabled(), 1);
      EXPECT_EQ(Image()->GetMask(), P().maskLayer->imageSurface);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          ASSERT_EQ(At(*made->image, x, y), PatternPixel(x, y) >> 24) << w << " " << masksBefore << " " << x << "," << y;
          ASSERT_EQ(At(*LayerData(), x, y), PatternPixel(x, y) >> 24) << w << " " << masksBefore << " " << x << "," << y;
        }
      ASSERT_NE(made->cachedBitmap, nullptr);
      const uint32_t grey = PatternPixel(0, 0) >> 24;
      EXPECT_EQ(tvx::test::Pixel(*made->cachedBitmap, 0, 0), grey | grey << 8 | grey << 16);
    }
  }
}

TEST_F(MaskTest, EnableWithoutMasksAndEditsWithoutCurrentMaskDoNothing) {
  OpenPattern(4, 4);
  // With an empty list there is nothing to enable, so the request is ignored and the state stays
  // 0.
  Masks()->SetEnabled(1);
  EXPECT_EQ(Masks()->IsEnabled(), 0);
  Masks()->FillAll();
  Masks()->CloneMask();
  Masks()->UpdateFromMaskLayer();
  EXPECT_EQ(P().maskList->Count(), 0);
  EXPECT_EQ(Masks()->SaveMask((folder.Path() + "m.png").c_str()), 0);
  EXPECT_EQ(Masks()->ExportMask(folder.Path() + "e.png"), 0);
  // Besides the returned 0, no empty file may be left on disk.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "m.png"));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "e.png"));
}

TEST_F(MaskTest, CloneGoesRightAfterTheCurrentMask) {
  OpenPattern(4, 4);
  Masks()->NewMask(nullptr, nullptr);
  Masks()->NewMask(nullptr, nullptr);
  s_TavrixSurface* first = Mask(1);
  // The second mask was current. Going back to the first makes the place visible: the clone lands
  // at 2, ahead of the old second mask, instead of at the end.
  Masks()->SetCurrentMask(first);
  Masks()->FillAll();
  Masks()->CloneMask();
  ASSERT_EQ(P().maskList->Count(), 3);
  EXPECT_EQ(Mask(2), P().currentMask);
  EXPECT_EQ(At(*P().currentMask->image, 3, 3), 255);
  // The number comes from how many masks there are, not from the position: the clone sits second
  // but is named 3.
  EXPECT_EQ(P().currentMask->name.substr(0, 4), "3 - ");
}

TEST_F(MaskTest, NewMaskFromAlphaAndImportEqualTheAlpha) {
  OpenPattern(7, 5);
  Masks()->NewMaskFromAlpha();
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) ASSERT_EQ(At(*P().currentMask->image, x, y), PatternPixel(x, y) >> 24);

  // A PNG with alpha imports as exactly that alpha; loading takes the grey.
  CSurfaceData* png = tvx::test::PatternBuffer(7, 5);
  const std::string path = folder.Path() + "a.png";
  ASSERT_EQ(CFileFormat().Save(png, path.c_str()), FMT_OK);
  delete png;
  ASSERT_EQ(Masks()->ImportMask(path.c_str()), FMT_OK);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) ASSERT_EQ(At(*P().currentMask->image, x, y), PatternPixel(x, y) >> 24);
  ASSERT_EQ(Masks()->LoadMask(path.c_str()), FMT_OK);
  const uint32_t p = PatternPixel(2, 3);
  // The weights 77, 150 and 29 add up to 256, so the shift by 8 brings the sum back to 0..255 and
  // white stays 255.
  EXPECT_EQ(At(*P().currentMask->image, 2, 3), ((p >> 16 & 0xFF) * 77 + (p >> 8 & 0xFF) * 150 + (p & 0xFF) * 29) >> 8);
  // One mask each from the alpha, the import and the load.
  EXPECT_EQ(P().maskList->Count(), 3);

  // Failures answer the reader's code and make nothing.
  const std::string missing = folder.Path() + "none.png";
  EXPECT_EQ(Masks()->LoadMask(missing.c_str()), FMT_ERR_OPEN);
  EXPECT_EQ(Masks()->ImportMask(missing.c_str()), FMT_ERR_OPEN);
  EXPECT_EQ(P().maskList->Count(), 3);
}

TEST_F(MaskTest, ExportAppendsPngByTheCaseSensitiveRuleAndBlanksOutsideASmallerMask) {
  OpenPattern(6, 4);
  // A 3 x 2 mask on a 6 x 4 photo, so the export must also deal with pixels the mask does not
  // cover.
  CSurfaceData* small = new CSurfaceData(3, 2, 1, CMemManager::ModeRam);
  small->Fill(200, 200, 200, 200);
  Masks()->NewMask(small, nullptr);
  const struct {
    const char* given;
    const char* written;
  } cases[] = {{"plain", "plain.png"}, {"upper.PNG", "upper.PNG.png"}, {"y.png", "y.png"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Masks()->ExportMask(folder.Path() + c.given), FMT_OK) << c.given;
    CSurfaceData* back = nullptr;
    ASSERT_EQ(CFileFormat().Load(back, (folder.Path() + c.written).c_str(), nullptr, nullptr, 0), FMT_OK) << c.written;
    // Pixel (2, 1) is the last one the mask covers and gets its 200 as alpha. The next two lie
    // just right of it and just below it: colour kept, alpha 0.
    EXPECT_EQ(tvx::test::Pixel(*back, 2, 1), (PatternPixel(2, 1) & 0xFFFFFF) | 200u << 24);
    EXPECT_EQ(tvx::test::Pixel(*back, 3, 1), PatternPixel(3, 1) & 0xFFFFFF);
    EXPECT_EQ(tvx::test::Pixel(*back, 0, 2), PatternPixel(0, 2) & 0xFFFFFF);
    delete back;
  }
  // ".png" anywhere keeps the path as it is: here the writer knows no such extension.
  EXPECT_EQ(Masks()->ExportMask(folder.Path() + "x.png.bak"), FMT_ERR_DISABLED);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "x.png.bak.png"));
  // A path far longer than any fixed buffer still works.
  const std::string deep = folder.Path() + std::string(200, 'd');
  // The long folder does not exist, so the expected answer is the ordinary open failure.
  EXPECT_EQ(Masks()->ExportMask(deep + "/../" + std::string(180, 'n')), FMT_ERR_OPEN);
}

TEST_F(MaskTest, MagicWandReplacesAddsAndSubtracts) {
  // Left half black, right half white.
  const int w = 6, h = 3;
  // Four bytes a pixel, all 0 on the left and all 255 on the right, so alpha differs between the
  // halves too.
  std::vector<uint8_t> block(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) std::memset(&block[(size_t(y) * w + x) * 4], x < 3 ? 0 : 255, 4);
  s_PixelBlock b{block.data(), w, h};
  ASSERT_EQ(engine->NewProjectFromFile(nullptr, &b), 1);
  Masks()->NewMask(nullptr, nullptr);
  *LayerData()->GetPixelPtr8(0, 0) = 77;
  // The last two arguments choose the mode: both 0 replaces the selection, so the 77 planted at
  // (0, 0) must fall to 0 although that pixel is not selected.
  Masks()->MagicWand(5, 1, 10, 0, 0);  // replace
  EXPECT_EQ(At(*LayerData(), 0, 0), 0);
  EXPECT_EQ(At(*LayerData(), 3, 2), 255);
  Masks()->MagicWand(0, 0, 10, 1, 0);  // add the left half
  EXPECT_EQ(At(*LayerData(), 0, 0), 255);
  EXPECT_EQ(At(*LayerData(), 5, 2), 255);
  Masks()->MagicWandColor(0, 2, 10, 0, 1);  // take every black pixel away
  EXPECT_EQ(At(*LayerData(), 2, 2), 0);
  EXPECT_EQ(At(*LayerData(), 4, 0), 255);
  // The state before the wand plus one for each of the three calls.
  EXPECT_EQ(LayerHistory()->GetCount(), 4);
  // x = 6 equals the width, the first column outside.
  Masks()->MagicWand(6, 0, 10, 0, 0);  // outside: nothing read, nothing pushed
  Masks()->MagicWand(-1, 0, 10, 0, 0);
  EXPECT_EQ(LayerHistory()->GetCount(), 4);
}

TEST_F(MaskTest, HelperColourCommandsClampAndTruncate) {
  OpenPattern(2, 2);
  // The percentage is clamped to 0..100, then truncated both ways: 50 gives 50 * 255 / 100 = 127,
  // and 127 * 100 / 255 reads back as 49. Setting a value and reading it is therefore not exact.
  const struct {
    int32_t percent, alpha, back;
  } cases[] = {{150, 255, 100}, {-5, 0, 0}, {50, 127, 49}};
  for (const auto& c : cases) {
    uint8_t colour[4] = {1, 2, 3, 4};
    int32_t percent = c.percent;
    Run(55, colour, &percent);
    EXPECT_EQ(P().helperAlpha, c.alpha);
    EXPECT_EQ(P().helperAlphaComplement, 255 - c.alpha);
    uint8_t out[4] = {};
    // Starts at -1, which no case expects, so an answer that was not written is noticed.
    int32_t back = -1;
    Run(56, out, &back);
    EXPECT_EQ(back, c.back);
    // The fourth colour byte also comes back untouched: the percentage is kept apart from it.
    EXPECT_EQ(std::memcmp(out, colour, 4), 0);
  }
}

TEST_F(MaskTest, DeleteAndRenameUndoRedoTheirOwnRecord) {
  OpenPattern(3, 3);
  Run(48);
  Run(48);
  // The pointer stays usable after the delete command because deletion just sets a flag on the
  // record.
  s_TavrixSurface* second = P().currentMask;
  Run(53);
  EXPECT_EQ(Masks()->GetMaskCount(), 1);
  std::string name = "sky";
  Run(58, &Mask(1)->name, &name);
  Masks()->SetCurrentMask(Mask(1));  // another mask current: undo still finds its own
  // Undo runs backwards, the rename first and then the deletion; redo below takes the deletion
  // first.
  engine->UndoPhoto();
  EXPECT_EQ(Mask(1)->name.substr(0, 4), "1 - ");
  engine->UndoPhoto();
  EXPECT_EQ(second->deleted, 0);
  EXPECT_EQ(Masks()->EnumMasks(1, 1), second);
  engine->RedoPhoto();
  EXPECT_EQ(second->deleted, 1);
  engine->RedoPhoto();
  EXPECT_EQ(Mask(1)->name, "sky");
}

TEST_F(MaskTest, FillAndClearCommandsKeepTheMaskLayerHistoryInStep) {
  OpenPattern(4, 3);
  Run(48);
  // A stroke on the mask layer not yet copied into the mask.
  *LayerData()->GetPixelPtr8(1, 1) = 90;
  // Layer and mask differ at this point, 90 against 0, so the fill's undo has to restore two
  // different contents and not copy one over the other.
  const int states = LayerHistory()->GetCount();
  Run(67);
  EXPECT_EQ(LayerHistory()->GetCount(), states + 1);
  EXPECT_EQ(At(*LayerData(), 1, 1), 255);
  Run(68);
  EXPECT_EQ(At(*P().currentMask->image, 2, 2), 0);
  engine->UndoPhoto();  // back to the fill
  EXPECT_EQ(At(*P().currentMask->image, 2, 2), 255);
  EXPECT_EQ(At(*LayerData(), 2, 2), 255);
  engine->UndoPhoto();  // back before the fill: the stroke and the blank mask
  EXPECT_EQ(At(*LayerData(), 1, 1), 90);
  EXPECT_EQ(At(*P().currentMask->image, 1, 1), 0);
  engine->RedoPhoto();
  EXPECT_EQ(At(*LayerData(), 1, 1), 255);
  EXPECT_EQ(At(*P().currentMask->image, 1, 1), 255);
}

TEST_F(MaskTest, InvertCommandsUndoByInvertingAgain) {
  OpenPattern(3, 2);
  Run(48);
  *P().currentMask->image->GetPixelPtr8(2, 1) = 30;
  // The byte was written straight into the mask, so the layer must be brought level before the
  // commands run.
  Masks()->SyncMaskLayer();
  Run(51);
  Run(51);
  Run(52);
  // The two 51 commands cancel out, 30 to 225 to 30, and 52 then leaves 225 in the layer.
  EXPECT_EQ(At(*LayerData(), 2, 1), 225);
  engine->UndoPhoto();
  engine->UndoPhoto();
  // Two undos take back 52 and the second 51, which leaves one inversion in force.
  EXPECT_EQ(At(*P().currentMask->image, 2, 1), 225);
  engine->UndoPhoto();
  EXPECT_EQ(At(*P().currentMask->image, 2, 1), 30);
  EXPECT_EQ(At(*LayerData(), 2, 1), 30);
}

TEST_F(MaskTest, WandAndBlurStepTheMaskLayerOrAreDiscarded) {
  OpenPattern(6, 4);
  Run(48);
  const int before = HistoryCount();
  int32_t x = 2, y = 1, tol = 0, add = 0, sub = 0;
  Run(70, &x, &y, &tol, &add, &sub);
  EXPECT_EQ(HistoryCount(), before + 1);
  EXPECT_EQ(At(*LayerData(), 2, 1), 255);
  x = 6;  // outside: discarded
  Run(71, &x, &y, &tol, &add, &sub);
  EXPECT_EQ(HistoryCount(), before + 1);
  int32_t radius = 3;
  Run(69, &radius);
  EXPECT_EQ(HistoryCount(), before + 2);
  // Counted before undoing: moving back and forth must neither add nor drop states, which the last
  // check confirms.
  const int states = LayerHistory()->GetCount();
  engine->UndoPhoto();  // blur
  engine->UndoPhoto();  // wand
  EXPECT_EQ(At(*LayerData(), 2, 1), 0);
  // One redo brings back the wand step, not the blur, so the selected pixel is exactly 255 again.
  engine->RedoPhoto();
  EXPECT_EQ(At(*LayerData(), 2, 1), 255);
  EXPECT_EQ(LayerHistory()->GetCount(), states);

}

TEST_F(MaskTest, CancelledBlurIsNotRecorded) {
  tvx::test::RecordingUi ui;  // before the layers: their progress objects bind the bar when made
  OpenPattern(6, 4);
  Run(48);
  const int before = HistoryCount();
  const int states = LayerHistory()->GetCount();
  // Reset here so that pumps made while opening the project do not count towards the one at which
  // Esc is pressed.
  ui.pumps = 0;
  ui.escAtPump = 1;
  int32_t radius = 3;
  Run(69, &radius);
  // A cancelled blur must leave both histories alone; a state in just one would put later undos
  // out of step.
  EXPECT_EQ(HistoryCount(), before);
  EXPECT_EQ(LayerHistory()->GetCount(), states);
}

TEST_F(MaskTest, StatusCommandsAnswerOneCellWithTheLastCode) {
  OpenPattern(3, 3);
  const std::string missing = folder.Path() + "none.png";
  auto* first = static_cast<int32_t*>(Run(60, const_cast<char*>(missing.c_str())));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(*first, FMT_ERR_OPEN);
  Run(48);
  const std::string out = folder.Path() + "m.png";
  auto* saved = static_cast<int32_t*>(Run(62, const_cast<char*>(out.c_str())));
  EXPECT_EQ(*saved, FMT_OK);
  auto* again = static_cast<int32_t*>(Run(60, const_cast<char*>(out.c_str())));
  // Both loads answer through the same cell, so a caller must read the code before the next such
  // command overwrites it.
  EXPECT_EQ(again, first);
  EXPECT_EQ(*again, FMT_OK);
  // The blank mask from 48 and the loaded one; the failed load added none.
  EXPECT_EQ(P().maskList->Count(), 2);
}

}  // namespace
