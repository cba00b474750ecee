/*
 * Tests loading and saving of TGA pictures. Loads are driven from headers and data built in
 * memory, and the expected pixels are listed from the top row down whatever order the file stores.
 * Saving is checked twice, first byte by byte against the same header builder and then by loading
 * the file back. The remaining tests pin the result codes and make sure a failed save leaves no
 * file behind.
 */
#include <gtest/gtest.h>

#include "formats/decode_bytes.h"
#include "formats/tga.h"
#include "support/temp_folder.h"

using namespace fixtures;

namespace {

// Writes the 18-byte little-endian header. The zeros are the first map entry and the picture's x
// and y origin. Image id and map bytes are not added here; a caller that declares them must append
// them itself, before the pixels.
Bytes Header(int type, int w, int h, int depth, int descriptor, int idLength = 0, int mapType = 0,
             int mapLength = 0, int mapBits = 0) {
  Bytes b = {static_cast<uint8_t>(idLength), static_cast<uint8_t>(mapType), static_cast<uint8_t>(type)};
  Put16le(b, 0);
  Put16le(b, mapLength);
  b.push_back(static_cast<uint8_t>(mapBits));
  Put16le(b, 0);
  Put16le(b, 0);
  Put16le(b, w);
  Put16le(b, h);
  b.push_back(static_cast<uint8_t>(depth));
  b.push_back(static_cast<uint8_t>(descriptor));
  return b;
}

Bytes With(Bytes b, const Bytes& data) {
  Append(b, data);
  return b;
}

}  // namespace

TEST(Tga, FixturesLoadWithTheirRowOrderDepthAndAlpha) {
  // Descriptor bit 0x20 means the top row comes first and 0x10 means columns run from right to
  // left. Pixels are stored blue first, so {1, 2, 3} becomes 0xFF030201. A 16-bit pixel holds five
  // bits per colour, shifted up by three: 0x7FFF gives F8 in each. In a packet byte the top bit
  // marks a run and the low seven bits hold the count less one, so 0x82 is a run of three.
  const struct {
    const char* name;
    Bytes file;
    std::vector<uint32_t> expect;  // rows from the top
  } cases[] = {
      {"24-bit bottom-up", With(Header(2, 2, 2, 24, 0), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
       {0xFF090807, 0xFF0C0B0A, 0xFF030201, 0xFF060504}},
      {"24-bit top-down", With(Header(2, 2, 2, 24, 0x20), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
       {0xFF030201, 0xFF060504, 0xFF090807, 0xFF0C0B0A}},
      {"mirrored", With(Header(2, 2, 1, 24, 0x30), {1, 2, 3, 4, 5, 6}), {0xFF060504, 0xFF030201}},
      {"32-bit keeps alpha", With(Header(2, 1, 1, 32, 0), {1, 2, 3, 0x40}), {0x40030201}},
      {"16-bit", With(Header(2, 2, 1, 16, 0), {0xFF, 0x7F, 0x1F, 0x00}), {0xFFF8F8F8, 0xFF0000F8}},
      {"grey", With(Header(3, 1, 1, 8, 0), {77}), {0xFF4D4D4D}},
      {"image id skipped", With(Header(2, 1, 1, 24, 0, 5), {9, 9, 9, 9, 9, 1, 2, 3}), {0xFF030201}},
      {"colour map looked up", With(Header(1, 2, 1, 8, 0, 0, 1, 2, 24), {1, 2, 3, 4, 5, 6, 1, 0}),
       {0xFF060504, 0xFF030201}},
      // A run of three crosses the row end and continues on the next row with the same value; a
      // raw packet of three does the same with the next pixels of the stream.
      {"run across rows", With(Header(10, 2, 2, 24, 0x20), {0x82, 1, 2, 3, 0x00, 4, 5, 6}),
       {0xFF030201, 0xFF030201, 0xFF030201, 0xFF060504}},
      {"raw packet across rows", With(Header(10, 2, 2, 24, 0x20), {0x02, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0x80, 4, 4, 4}),
       {0xFF010101, 0xFF020202, 0xFF030303, 0xFF040404}},
      // Pixels the file does not hold stay all zero.
      {"truncated", With(Header(2, 2, 1, 24, 0), {1, 2, 3}), {0xFF030201, 0}},
  };
  for (const auto& c : cases) {
    Decoded d = DecodeBytes<CFormat_TGA>(c.file);
    ASSERT_EQ(d.result, FMT_OK) << c.name;
    EXPECT_EQ(Pixels(*d.surface), c.expect) << c.name;
    EXPECT_EQ(d.surface->GetDpi().first, 96.0f);
  }
}

TEST(Tga, AColourMapOfMoreThan256EntriesIsReadPastNotIntoTheTable) {
  Bytes b = Header(1, 1, 1, 8, 0, 0, 1, 300, 24);
  // Entries 256 to 299 wrap to the values 0 to 43. If reading stopped after 256 entries without
  // skipping the rest, the pixel index would be taken from entry 256, which is 0, and the pixel
  // would come out black instead of white.
  for (int i = 0; i < 300; ++i) Append(b, {uint8_t(i), uint8_t(i), uint8_t(i)});
  b.push_back(255);
  Decoded d = DecodeBytes<CFormat_TGA>(b);
  ASSERT_EQ(d.result, FMT_OK);
  EXPECT_EQ(Pixel(*d.surface, 0, 0), 0xFFFFFFFFu);
}

TEST(Tga, BadFilesReturnTheirCodes) {
  // An unknown image type gives FMT_FAILED, not the decode error used for broken headers below.
  EXPECT_EQ(DecodeBytes<CFormat_TGA>(Header(4, 1, 1, 24, 0)).result, FMT_FAILED);
  EXPECT_EQ(DecodeBytes<CFormat_TGA>(Header(0, 1, 1, 24, 0)).result, FMT_FAILED);
  EXPECT_EQ(DecodeBytes<CFormat_TGA>(Bytes{0, 0, 2, 0}).result, FMT_ERR_DECODE);
  EXPECT_EQ(DecodeBytes<CFormat_TGA>(Header(2, 0, 5, 24, 0)).result, FMT_ERR_DECODE);
  // A 60000 x 60000 picture cannot come from a few bytes.
  EXPECT_EQ(DecodeBytes<CFormat_TGA>(With(Header(10, 60000, 60000, 24, 0), {0xFF, 1, 2, 3})).result, FMT_ERR_DECODE);
  CFormat_TGA tga;
  CSurfaceData* s = nullptr;
  EXPECT_EQ(tga.Load(s, "/nonexistent/x.tga"), FMT_ERR_OPEN);
}

TEST(Tga, SaveWritesTheHeaderAndTheRowsBottomFirst) {
  tvx::test::TempFolder dir;
  // Alpha holds the column and green the row, so a swapped or flipped pixel shows in the bytes.
  auto s = Surface(40, 30, [](int x, int y) -> uint32_t { return uint32_t(x) << 24 | uint32_t(y) << 8 | 7; });
  CSurfaceData* p = s.get();
  const std::string path = dir.Path() + "a.tga";
  CFormat_TGA tga;
  ASSERT_EQ(tga.Save(p, path.c_str()), FMT_OK);
  const Bytes b = ReadFile(path);
  ASSERT_EQ(b.size(), 18u + 40 * 30 * 4);
  // Descriptor 0 means bottom row first, and it is also what the save must write for 32-bit
  // pixels.
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 18), Header(2, 40, 30, 32, 0));
  // The first pixel of the file is the bottom-left one, stored B, G, R, A.
  EXPECT_EQ(Bytes(b.begin() + 18, b.begin() + 26), (Bytes{7, 29, 0, 0, 7, 29, 0, 1}));
  // The rows are reversed in the file only; the caller's surface must keep its own order.
  EXPECT_EQ(Pixel(*s, 3, 2), 0x03000207u);  // unchanged

  CSurfaceData* back = nullptr;
  ASSERT_EQ(tga.Load(back, path.c_str()), FMT_OK);
  // Load hands back a raw pointer, so it is owned here before any later check can leave the test.
  std::unique_ptr<CSurfaceData> owned(back);
  EXPECT_EQ(Pixels(*back), Pixels(*s));
}

TEST(Tga, AFailedSaveLeavesNoFile) {
  tvx::test::TempFolder dir;
  auto s = Surface(2, 2, [](int, int) -> uint32_t { return 0; });
  CSurfaceData* p = s.get();
  CFormat_TGA tga;
  // The parent folder does not exist, so the file cannot be opened for writing.
  EXPECT_EQ(tga.Save(p, (dir.Path() + "missing/a.tga").c_str()), FMT_ERR_OPEN);
  EXPECT_FALSE(FileExists(dir.Path() + "missing/a.tga"));
}
