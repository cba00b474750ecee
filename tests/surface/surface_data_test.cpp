/*
 * Tests CSurfaceData, a pixel buffer of 1 or 4 bytes per pixel, and the CSurfaceHistogram computed
 * from it. The helpers Make, Px, SetPx and Number build surfaces and read or write whole pixels as
 * 0xAARRGGBB numbers, so expected results can be written as constants. The larger tests recompute
 * the result with plain loops and count the pixels that differ. Several tests repeat the work on
 * file storage or with several workers, where the bytes must come out the same.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/os/system_info.h"
#include "support/recording_ui.h"
#include "support/temp_folder.h"
#include "surface/copy_rect.h"
#include "surface/surface_data.h"
#include "surface/surface_histogram.h"

namespace {

using Surface = std::unique_ptr<CSurfaceData>;

Surface Make(int w, int h, int bpp, uint8_t mode = CMemManager::ModeAuto) {
  return std::make_unique<CSurfaceData>(w, h, bpp, mode);
}

// The bytes lie in memory as B, G, R, A and are packed as 0xAARRGGBB. Use it on 4-byte surfaces
// only, since it reads four bytes at the pixel.
uint32_t Px(const CSurfaceData& s, int x, int y) {
  const uint8_t* p = s.GetPixelPtr(x, y);
  return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

// The inverse of Px, with the same need for a 4-byte surface.
void SetPx(CSurfaceData& s, int x, int y, uint32_t argb) {
  uint8_t* p = s.GetPixelPtr(x, y);
  p[0] = argb & 0xFF;
  p[1] = (argb >> 8) & 0xFF;
  p[2] = (argb >> 16) & 0xFF;
  p[3] = argb >> 24;
}

// Every pixel gets a distinct value: x + 16 y in blue, y in green.
void Number(CSurfaceData& s) {
  // The blue part must stay below 256 or it would run into green, so 16 by 16 is the largest
  // usable size. Pixel (2, 2) gets 2 + 32 = 34, or 0xFF000222.
  for (int y = 0; y < s.GetHeight(); ++y)
    for (int x = 0; x < s.GetWidth(); ++x) SetPx(s, x, y, 0xFF000000u | (y << 8) | (x + 16 * y));
}

TEST(SurfaceData, StrideAndFreshBuffer) {
  // The stride counts pixels, not bytes: the width rounded up to a multiple of 4, plus 8 spare.
  // Width 5 gives 8 + 8 = 16, and width 0 still gives 8.
  const struct { int width, stride; } cases[] = {{1, 12}, {4, 12}, {5, 16}, {640, 648}, {0, 8}};
  for (auto c : cases) EXPECT_EQ(CSurfaceData::ComputeStride(c.width), c.stride) << c.width;
  for (int bpp : {1, 4}) {
    CSurfaceData s(1, 1, bpp);
    EXPECT_EQ(s.GetStride(), 12);
    EXPECT_EQ(s.IsInside(0, 0), 1);
    EXPECT_EQ(s.IsInside(1, 0), 0);
    EXPECT_EQ(s.IsInside(0, -1), 0);
    // The whole stride is checked, spare columns included, hence 12 pixels of bpp bytes for a
    // width of 1.
    for (int i = 0; i < 12 * bpp; ++i) EXPECT_EQ(s.GetRowPtr(0)[i], 0);
    EXPECT_EQ(s.GetDpi(), std::make_pair(96.0f, 96.0f));
    EXPECT_EQ(s.GetMemoryMode(), 1);
  }
}

TEST(SurfaceData, DpiNeedsBothValues) {
  CSurfaceData s(2, 2, 4);
  // A pair with a zero in it is ignored as a whole; the 300 is not taken over either.
  s.SetDpi(0, 300);
  EXPECT_EQ(s.GetDpi(), std::make_pair(96.0f, 96.0f));
  s.SetDpi(300, 300);
  EXPECT_EQ(s.GetDpi(), std::make_pair(300.0f, 300.0f));
}

TEST(SurfaceData, RefusesUntrustedSizesAndDepths) {
  CSurfaceData s(1, 1, 4);
  // Init returns 1 on success, 0x20000 for a size that is too large and 0 for a negative size or
  // an unsupported depth. A side may reach 65535, and the area 16384 * 16384 pixels; one row more
  // is refused.
  const struct { int w, h, bpp, result; } cases[] = {
      {65535, 1, 4, 1},         {65536, 1, 4, 0x20000}, {1, 65536, 1, 0x20000},
      {16384, 16385, 1, 0x20000}, {-1, 5, 4, 0},          {5, 5, 8, 0}, {5, 5, 3, 0},
  };
  for (auto c : cases) EXPECT_EQ(s.Init(c.w, c.h, c.bpp, CMemManager::ModeAuto), c.result) << c.w << "x" << c.h;
  // A constructor has no result to return, so the same refusals surface as a thrown int.
  EXPECT_THROW(CSurfaceData(70000, 10, 4), int);
  EXPECT_THROW(CSurfaceData(10, 10, 8), int);
  EXPECT_TRUE(CSurfaceData::SizeAllowed(16384, 16384));
  EXPECT_FALSE(CSurfaceData::SizeAllowed(16384, 16385));
}

TEST(SurfaceData, FillOpaqueTranslucentAndGrey) {
  auto s = Make(3, 2, 4);
  s->Fill(0, 0, 0, 255);
  // Red over black at weight 128 gives 128 * 255 / 255 = 0x80, while alpha still reads 255
  // afterwards.
  s->Fill(255, 0, 0, 128);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Px(*s, x, y), 0xFF800000u);
  // Signed, truncating steps toward the target: R 10 -> 84, G 200 -> 126 at 100/255.
  s->Fill(10, 200, 0, 255);
  // Both steps are 100 * 190 / 255 = 74.5, cut to 74 whether the channel rises or falls.
  s->Fill(200, 10, 0, 100);
  EXPECT_EQ(Px(*s, 1, 1), 0xFF547E00u);
  s->Fill(1, 2, 3, 0);
  EXPECT_EQ(Px(*s, 1, 1), 0xFF547E00u);
  auto g = Make(3, 2, 1);
  // A 1-byte surface takes the red argument as its value and ignores the alpha of 0, which would
  // have left a 4-byte surface unchanged.
  g->Fill(200, 10, 10, 0);
  EXPECT_EQ(*g->GetPixelPtr8(2, 1), 200);
}

TEST(SurfaceData, FillRectangleIsNormalisedAndClipped) {
  auto s = Make(12, 30, 1);
  // The left and right edges are given in the wrong order and the size is left at 0. Fill writes
  // the ordered edges and the size 5 by 20 back into the caller's rectangle.
  s_ViewRect r{10, 0, 5, 20, 0, 0};
  s->Fill(9, 0, 0, 255, r);
  EXPECT_EQ(r, (s_ViewRect{5, 0, 10, 20, 5, 20}));
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 12; ++x) EXPECT_EQ(*s->GetPixelPtr8(x, y), (x >= 5 && x < 10 && y < 20) ? 9 : 0);
  // This one ends at row -50, above the surface, so clipping leaves nothing to fill.
  s_ViewRect outside{-100, -100, 1000, -50, 0, 0};
  s->Fill(1, 0, 0, 255, outside);
  EXPECT_EQ(*s->GetPixelPtr8(0, 0), 0);
}

// An opaque fill of an inner rectangle sets exactly its pixels, whatever the storage; the rest keep theirs.
TEST(SurfaceData, OpaqueFillOfAnInnerRectangleTouchesOnlyIt) {
  for (uint8_t mode : {CMemManager::ModeRam, CMemManager::ModeFileForced}) {
    auto s = Make(9, 7, 4, mode);
    Number(*s);
    s_ViewRect r = s_ViewRect::FromSize(2, 1, 5, 4);
    s->Fill(0x12, 0x34, 0x56, 255, r);
    // A full-width fill of the last row, beside the inner rectangle that starts and ends within
    // its rows.
    s_ViewRect row = s_ViewRect::FromSize(0, 6, 9, 1);
    s->Fill(1, 2, 3, 255, row);
    int wrong = 0;
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 9; ++x) {
        uint32_t want = 0xFF000000u | (y << 8) | (x + 16 * y);
        if (x >= 2 && x < 7 && y >= 1 && y < 5) want = 0xFF123456u;
        if (y == 6) want = 0xFF010203u;
        wrong += Px(*s, x, y) != want;
      }
    EXPECT_EQ(wrong, 0) << int(mode);
  }
}

TEST(SurfaceData, FlipAndMirror) {
  auto s = Make(3, 3, 4);
  Number(*s);
  // Rows swap top to bottom, so (1, 0) now shows the old (1, 2), and the middle row of three stays
  // in place.
  s->Flip();
  EXPECT_EQ(Px(*s, 1, 0), 0xFF000221u);
  EXPECT_EQ(Px(*s, 1, 1), 0xFF000111u);
  EXPECT_EQ(Px(*s, 1, 2), 0xFF000001u);
  // Applied on top of the flip: (0, 0) now holds the old (2, 2), the opposite corner.
  s->Mirror();
  EXPECT_EQ(Px(*s, 0, 0), 0xFF000222u);
  EXPECT_EQ(Px(*s, 2, 0), 0xFF000220u);
  auto thin = Make(1, 2, 1);
  *thin->GetPixelPtr8(0, 1) = 5;
  // With one column there is no partner to swap with, and the pixel must survive.
  thin->Mirror();
  EXPECT_EQ(*thin->GetPixelPtr8(0, 1), 5);
}

TEST(SurfaceData, ResizeCanvasByAnchor) {
  auto s = Make(4, 4, 4);
  Number(*s);
  CSurfaceData* out = nullptr;
  // The 4 by 4 source is centred in 8 by 6: (8 - 4) / 2 = 2 columns and (6 - 4) / 2 = 1 row of
  // border, filled with the opaque colour.
  s->ResizeCanvas(out, 0, 0, 8, 6, 0x102030, 1);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(Px(*out, 0, 0), 0xFF102030u);
  EXPECT_EQ(Px(*out, 2, 1), Px(*s, 0, 0));
  EXPECT_EQ(Px(*out, 5, 4), Px(*s, 3, 3));
  EXPECT_EQ(Px(*out, 6, 4), 0xFF102030u);
  // Shrinking with this anchor keeps the bottom right corner, so the new origin is source pixel
  // (2, 2).
  s->ResizeCanvas(out, 0, 0, 2, 2, 0, 24);
  EXPECT_EQ(out->GetWidth(), 2);
  EXPECT_EQ(Px(*out, 0, 0), Px(*s, 2, 2));
  EXPECT_EQ(Px(*out, 1, 1), Px(*s, 3, 3));
  // The surface handed back through out belongs to the caller.
  delete out;
}

TEST(SurfaceData, ResizeCanvasClipsCallerOffsets) {
  auto s = Make(4, 4, 1);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) *s->GetPixelPtr8(x, y) = static_cast<uint8_t>(1 + x + 4 * y);
  CSurfaceData* out = nullptr;
  // The new origin lies at (3, 3) of the source: only its last pixel is left to copy.
  s->ResizeCanvas(out, 3, 3, 4, 4, 0xEE0000, 0);
  // The last source pixel is 1 + 3 + 4 * 3 = 16. The rest takes the red byte of the fill colour,
  // as the surface has 1 byte per pixel.
  EXPECT_EQ(*out->GetPixelPtr8(0, 0), 16);
  EXPECT_EQ(*out->GetPixelPtr8(1, 0), 0xEE);
  s->ResizeCanvas(out, -1000, 50, 4, 4, 0x070000, 0);
  EXPECT_EQ(*out->GetPixelPtr8(0, 0), 7);
  s->ResizeCanvas(out, 0, 0, 70000, 4, 0, 0);
  // A refused size leaves out null, so there is nothing to delete at the end.
  EXPECT_EQ(out, nullptr);
}

TEST(SurfaceData, ConversionsBetweenDepths) {
  auto grey = Make(2, 1, 1);
  *grey->GetPixelPtr8(0, 0) = 100;
  auto colour = Make(3, 2, 4);
  colour->ConvertFrom(*grey);
  // Grey 100 is 0x64 and goes into all four bytes, alpha included.
  EXPECT_EQ(Px(*colour, 0, 0), 0x64646464u);
  SetPx(*colour, 1, 0, 0x80FF8040u);  // R 255, G 128, B 64
  grey->CopyFrom(*colour);
  // The weights 77, 150 and 29 add up to 256, so the shift by 8 keeps the full range: 40691 >> 8 =
  // 158. Alpha takes no part.
  EXPECT_EQ(*grey->GetPixelPtr8(1, 0), (77 * 255 + 150 * 128 + 29 * 64) >> 8);

  colour->ConvertDepth(1);
  EXPECT_EQ(colour->GetBytesPerPixel(), 1);
  EXPECT_EQ(*colour->GetPixelPtr8(1, 0), (77 * 255 + 150 * 128 + 29 * 64) >> 8);
  // Equal channels come back unchanged: 256 * 100 >> 8 = 100.
  EXPECT_EQ(*colour->GetPixelPtr8(0, 0), 100);

  auto alpha = Make(2, 1, 4);
  SetPx(*alpha, 1, 0, 0x7B010203u);
  // Here the new byte is the old alpha, 0x7B, and the colours are dropped.
  alpha->ConvertDepthFromAlpha(1);
  EXPECT_EQ(*alpha->GetPixelPtr8(1, 0), 0x7B);
  // The copier follows the new depth.
  auto m = Make(2, 1, 1);
  *m->GetPixelPtr8(0, 0) = 9;
  alpha->GetCopyRect()->Copy(0, 0, *m, 0, 0, 2, 1);
  EXPECT_EQ(*alpha->GetPixelPtr8(0, 0), 9);
}

TEST(SurfaceData, AlphaOperations) {
  auto s = Make(3, 4, 4);
  auto mask = Make(3, 4, 1);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 3; ++x) *mask->GetPixelPtr8(x, y) = static_cast<uint8_t>(y);
  SetPx(*s, 1, 1, 0x10203040u);
  // From a 1-byte buffer the value itself becomes the alpha, so row 3 gets 3.
  s->CopyAlphaFrom(*mask);
  EXPECT_EQ(s->GetPixelPtr(2, 3)[3], 3);
  auto t = Make(3, 4, 4);
  SetPx(*t, 1, 1, 0x7F000000u);
  s->CopyAlphaFrom(*t);  // from a 4-byte buffer: only alpha changes
  EXPECT_EQ(Px(*s, 1, 1), 0x7F203040u);
  s->SetAlpha(200);
  EXPECT_EQ(s->GetPixelPtr(1, 2)[3], 200);
  // Column 3 is past the width of 3 but inside the stride of 12, so this read stays within the
  // row.
  EXPECT_EQ(s->GetPixelPtr(3, 2)[3], 0);  // spare column untouched
  mask->SetAlpha(9);                       // not a 4-byte buffer: nothing
  EXPECT_EQ(*mask->GetPixelPtr8(0, 0), 0);
}

TEST(SurfaceData, MaskBlendMixesTowardTheReference) {
  auto s = Make(2, 1, 4), ref = Make(2, 1, 4), mask = Make(3, 1, 1);
  SetPx(*s, 0, 0, 0x11C8C8C8u);
  SetPx(*s, 1, 0, 0x11C8C8C8u);
  SetPx(*ref, 0, 0, 0x22000000u);
  SetPx(*ref, 1, 0, 0x22000000u);
  *mask->GetPixelPtr8(0, 0) = 255;
  *mask->GetPixelPtr8(1, 0) = 100;
  // The mask weighs the surface's own pixels against the reference: 255 keeps them, and lower
  // values move toward the reference. Alpha remains 0x11 rather than becoming 0x22.
  s->MaskBlend(*ref, *mask);
  EXPECT_EQ(Px(*s, 0, 0), 0x11C8C8C8u);
  EXPECT_EQ(Px(*s, 1, 0), 0x114E4E4Eu);  // 100 * 200 / 255 = 78
  s->MaskBlend(*ref, *ref);               // a 4-byte "mask" is refused
  EXPECT_EQ(Px(*s, 1, 0), 0x114E4E4Eu);
}

// Every mask value against every filtered value, with old values that differ per channel: each of B,
// G and R is (m * new + (255 - m) * old) / 255, alpha and the 1-byte form alike.
TEST(SurfaceData, MaskBlendIsExactForEveryValue) {
  // The column is the mask value and the row the new value, so 256 by 256 pixels cover all 65536
  // pairs.
  auto s = Make(256, 256, 4), ref = Make(256, 256, 4), mask = Make(256, 256, 1);
  auto s1 = Make(256, 256, 1), ref1 = Make(256, 256, 1);
  auto old = [](int x, int y, int c) { return (x * 7 + y * 3 + c * 85) & 0xFF; };
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      *mask->GetPixelPtr8(x, y) = static_cast<uint8_t>(x);
      SetPx(*s, x, y, 0x5A000000u | uint32_t(y) << 16 | uint32_t(255 - y) << 8 | uint32_t(y ^ 0x55));
      SetPx(*ref, x, y, 0xA5000000u | uint32_t(old(x, y, 2)) << 16 | uint32_t(old(x, y, 1)) << 8 | uint32_t(old(x, y, 0)));
      *s1->GetPixelPtr8(x, y) = static_cast<uint8_t>(y);
      *ref1->GetPixelPtr8(x, y) = static_cast<uint8_t>(old(x, y, 0));
    }
  s->MaskBlend(*ref, *mask);
  s1->MaskBlend(*ref1, *mask);
  int wrong = 0;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      // Listed as B, G, R, so that index c matches the shift by 8 * c below.
      const int news[3] = {y ^ 0x55, 255 - y, y};
      uint32_t want = 0x5A000000u;
      for (int c = 0; c < 3; ++c) want |= uint32_t((x * news[c] + (255 - x) * old(x, y, c)) / 255) << (8 * c);
      wrong += Px(*s, x, y) != want;
      wrong += *s1->GetPixelPtr8(x, y) != (x * y + (255 - x) * old(x, y, 0)) / 255;
    }
  EXPECT_EQ(wrong, 0);
}

TEST(SurfaceData, FileStorageBehavesLikeRam) {
  auto s = Make(5, 3, 4, CMemManager::ModeFileForced);
  EXPECT_EQ(s->GetStorageMode(), CMemManager::ModeFileForced);
  Number(*s);
  // After the unmapping, the next access has to map the file again and find the same pixels.
  s->UnmapPixels();
  auto copy = Make(5, 3, 4, CMemManager::ModeRam);
  copy->CopyPixels(*s);
  for (int x = 0; x < 5; ++x) EXPECT_EQ(Px(*copy, x, 2), Px(*s, x, 2));
  EXPECT_EQ(copy->MoveToFile(), 1);
  EXPECT_EQ(Px(*copy, 4, 2), 0xFF000224u);
  EXPECT_EQ(copy->MoveToRam(), 1);
  EXPECT_EQ(Px(*copy, 4, 2), 0xFF000224u);
}

// A copy over a megabyte goes to the workers in bands of rows: the same bytes as the source, from RAM
// and from a file-backed source, and a copy onto a smaller target takes only what both hold.
TEST(SurfaceData, CopyOnWorkersGivesTheSourceBytes) {
  // 700 * 411 * 4 is 1150800 bytes, and the smaller target of 697 by 406 still needs 1131928, so
  // both copies pass the megabyte. Neither row count divides evenly by the 6 workers.
  constexpr int kW = 700, kH = 411;
  for (const uint8_t mode : {CMemManager::ModeRam, CMemManager::ModeFileForced}) {
    SCOPED_TRACE(int(mode));
    auto s = Make(kW, kH, 4, mode);
    uint32_t seed = 7;
    // The seed steps through unsigned arithmetic that wraps, which fills all four bytes and makes
    // a misplaced band of rows show up.
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) SetPx(*s, x, y, seed = seed * 1664525u + 1013904223u);
    s->UnmapPixels();
    auto copy = Make(kW, kH, 4, CMemManager::ModeRam);
    copy->CopyPixels(*s, 6);
    auto small = Make(kW - 3, kH - 5, 4, CMemManager::ModeRam);
    small->CopyPixels(*s, 6);
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        wrong += Px(*copy, x, y) != Px(*s, x, y);
        if (x < kW - 3 && y < kH - 5) wrong += Px(*small, x, y) != Px(*s, x, y);
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(SurfaceData, TakesFileStorageUnderMemoryPressure) {
  tvx::os::SetMemoryLoadOverride(90);
  auto s = Make(4, 4, 4);
  // The storage is chosen while the surface is made, so the override can end at once and not
  // influence later tests.
  tvx::os::SetMemoryLoadOverride(-1);
  EXPECT_EQ(s->GetStorageMode(), CMemManager::ModeFile);
  CSurfaceData* same = s.get();
  CSurfaceData copy(same);
  EXPECT_EQ(copy.GetWidth(), 4);
  // The copy takes the size of its source but not its file storage.
  EXPECT_EQ(copy.GetStorageMode(), CMemManager::ModeRam);
}

TEST(SurfaceHistogram, CountsRedGreenBlue) {
  CSurfaceHistogram h;
  CSurfaceData* none = nullptr;
  // Without a surface the result is 1, which a real surface can give as well, so it does not mark
  // an error.
  EXPECT_EQ(h.Compute(none), 1);
  auto s = Make(2, 1, 4);
  SetPx(*s, 0, 0, 0xFFFF0000u);
  SetPx(*s, 1, 0, 0xFFFF0000u);
  CSurfaceData* p = s.get();
  // The result is the largest count in any table: both pixels are pure red, so red 255, green 0
  // and blue 0 each reach 2.
  EXPECT_EQ(h.Compute(p), 2);
  EXPECT_EQ(h.Blocks[0][255], 2);
  EXPECT_EQ(h.Blocks[0][0], 0);
  EXPECT_EQ(h.Blocks[1][0], 2);
  EXPECT_EQ(h.Blocks[2][0], 2);
  auto g = Make(2, 2, 1);
  p = g.get();
  // A surface of 1 byte per pixel is not counted and gives 0.
  EXPECT_EQ(h.Compute(p), 0);
}

// Counted in bands on several threads, the tables are those of one pass over every pixel, whatever
// the split (more threads than rows, rows not a multiple of the threads).
TEST(SurfaceHistogram, BandsOnWorkersCountLikeOnePass) {
  for (const auto& [w, h] : {std::pair{37, 29}, std::pair{5, 3}, std::pair{1, 1}}) {
    auto s = Make(w, h, 4);
    uint32_t state = 12345;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        state = state * 214013u + 2531011u;
        SetPx(*s, x, y, state);
      }
    int32_t plain[3][256] = {};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t px = Px(*s, x, y);
        // Blocks 0, 1 and 2 hold red, green and blue, the reverse of the byte order in memory.
        ++plain[0][px >> 16 & 0xFF];
        ++plain[1][px >> 8 & 0xFF];
        ++plain[2][px & 0xFF];
      }
    int plainMax = 0;
    for (const auto& block : plain) plainMax = std::max(plainMax, *std::max_element(block, block + 256));
    CSurfaceData* p = s.get();
    for (const int workers : {1, 2, 3, 8}) {
      SCOPED_TRACE(::testing::Message() << w << "x" << h << " on " << workers);
      CSurfaceHistogram hist;
      // Old counts of 7 in all four blocks would add to the new ones unless Compute clears them
      // first; block 3, which receives no counts, must end at zero too.
      std::fill(&hist.Blocks[0][0], &hist.Blocks[0][0] + 4 * CSurfaceHistogram::kBlockSize, 7);  // left over
      EXPECT_EQ(hist.Compute(p, workers), plainMax);
      for (int b = 0; b < 3; ++b)
        for (int v = 0; v < 256; ++v) ASSERT_EQ(hist.Blocks[b][v], plain[b][v]) << b << " " << v;
      for (int v = 0; v < 256; ++v) ASSERT_EQ(hist.Blocks[3][v], 0);
    }
  }
}

}  // namespace
