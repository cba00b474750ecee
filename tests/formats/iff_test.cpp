/*
 * Builds small IFF pictures in memory, chunk by chunk, and checks the pixels or the error code the
 * reader returns for them. The builders nest: a chunk wraps its data, and a form wraps its type
 * and the finished chunks. ILBM bodies hold each row as bit planes and PBM bodies hold a byte per
 * pixel, with both kinds of row padded to an even number of bytes.
 */
#include <gtest/gtest.h>

#include "formats/decode_bytes.h"
#include "formats/iff.h"

using namespace fixtures;

namespace {

// The size field counts the data alone; the zero byte that pads odd data to an even length is left
// out of it. Five bytes of text give a size of 5 and a chunk of 8 + 6 bytes.
Bytes Chunk(const char* id, const Bytes& data) {
  Bytes b = Text(id);
  Put32be(b, static_cast<uint32_t>(data.size()));
  Append(b, data);
  if (data.size() & 1) b.push_back(0);
  return b;
}

// Lays out the 20-byte bitmap header: width and height, four zero bytes, then planes, masking and
// compression at offsets 8, 9 and 10. The resize fills the rest with zeros.
Bytes Bmhd(int w, int h, int planes, int compression, int masking = 0) {
  Bytes b;
  Put16be(b, w);
  Put16be(b, h);
  Put32be(b, 0);
  b.push_back(static_cast<uint8_t>(planes));
  b.push_back(static_cast<uint8_t>(masking));
  b.push_back(static_cast<uint8_t>(compression));
  b.resize(20, 0);
  return b;
}

// The form's size includes the four letters of its type, but not the eight bytes of "FORM" and the
// size itself.
Bytes Form(const char* type, const std::vector<Bytes>& chunks) {
  Bytes body = Text(type);
  for (const Bytes& c : chunks) Append(body, c);
  Bytes b = Text("FORM");
  Put32be(b, static_cast<uint32_t>(body.size()));
  Append(b, body);
  return b;
}

const Bytes kMap = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};  // black, red, green, blue

}  // namespace

TEST(Iff, FixturesLoadWithAlphaZero) {
  // 2 planes, 3 pixels wide (a plane row is 2 bytes): pixel indexes 1, 2, 3.
  const Bytes planes2 = {0xA0, 0, 0x60, 0};
  // 24 planes, one pixel: planes 0-7 set (red 255), the rest clear.
  Bytes planes24;
  for (int j = 0; j < 24; ++j) Append(planes24, {uint8_t(j < 8 ? 0x80 : 0), 0});
  const struct { const char* name; Bytes file; std::vector<uint32_t> expect; } cases[] = {
      {"ILBM raw, odd annotation first", Form("ILBM", {Chunk("ANNO", Text("hello")), Chunk("BMHD", Bmhd(3, 1, 2, 0)),
                                                        Chunk("CMAP", kMap), Chunk("BODY", planes2)}),
       {0x00FF0000, 0x0000FF00, 0x000000FF}},
      // The closing run of two is cut at the row end.
      {"ILBM ByteRun1", Form("ILBM", {Chunk("BMHD", Bmhd(3, 1, 2, 1)), Chunk("CMAP", kMap),
                                      Chunk("BODY", {0x02, 0xA0, 0x00, 0x60, 0xFF, 0x00})}),
       {0x00FF0000, 0x0000FF00, 0x000000FF}},
      {"24 planes", Form("ILBM", {Chunk("BMHD", Bmhd(1, 1, 24, 0)), Chunk("BODY", planes24)}), {0x00FF0000}},
      {"map after body", Form("ILBM", {Chunk("BMHD", Bmhd(3, 1, 2, 0)), Chunk("BODY", planes2), Chunk("CMAP", kMap)}),
       {0x00FF0000, 0x0000FF00, 0x000000FF}},
      {"no map: grey levels", Form("ILBM", {Chunk("BMHD", Bmhd(3, 1, 2, 0)), Chunk("BODY", planes2)}),
       {0x00555555, 0x00AAAAAA, 0x00FFFFFF}},
      {"index beyond the map is black", Form("ILBM", {Chunk("BMHD", Bmhd(3, 1, 2, 0)), Chunk("CMAP", Bytes(kMap.begin(), kMap.begin() + 6)),
                                                      Chunk("BODY", planes2)}),
       {0x00FF0000, 0, 0}},
      {"mask plane passed over", Form("ILBM", {Chunk("BMHD", Bmhd(3, 1, 2, 0, 1)), Chunk("CMAP", kMap),
                                               Chunk("BODY", {0xA0, 0, 0x60, 0, 0xFF, 0xFF})}),
       {0x00FF0000, 0x0000FF00, 0x000000FF}},
      // A run that overfills the row is cut at its end.
      {"ByteRun1 overrun", Form("PBM ", {Chunk("BMHD", Bmhd(2, 1, 8, 1)), Chunk("CMAP", kMap), Chunk("BODY", {0x81, 3})}),
       {0x000000FF, 0x000000FF}},
      {"PBM raw", Form("PBM ", {Chunk("BMHD", Bmhd(3, 1, 8, 0)), Chunk("CMAP", kMap), Chunk("BODY", {2, 1, 0, 0})}),
       {0x0000FF00, 0x00FF0000, 0}},
  };
  // In planes2 the first row's bits are 101 and the second's 011; the first plane is the low bit,
  // so the indexes are 1, 2, 3. In ByteRun1 a count n above 128 repeats the next byte 257 - n
  // times: 0xFF gives two and 0x81 gives 128. Without a map, index 1 of two planes is 255 x 1 / 3
  // = 0x55. A mask row taken for a third plane would turn the indexes into 5, 6, 7.
  for (const auto& c : cases) {
    Decoded d = DecodeBytes<CFormat_IFF>(c.file);
    ASSERT_EQ(d.result, FMT_OK) << c.name;
    EXPECT_EQ(Pixels(*d.surface), c.expect) << c.name;
  }
}

TEST(Iff, FivePlanesIndexTheFirst32Entries) {
  Bytes map(32 * 3, 0);
  // With all five plane bits set the index is 31, the last of 32 entries, and just the red byte of
  // that entry is filled: 200 is 0xC8.
  map[31 * 3] = 200;
  Bytes body;
  for (int j = 0; j < 5; ++j) Append(body, {0x80, 0});
  Decoded d = DecodeBytes<CFormat_IFF>(Form("ILBM", {Chunk("BMHD", Bmhd(1, 1, 5, 0)), Chunk("CMAP", map), Chunk("BODY", body)}));
  ASSERT_EQ(d.result, FMT_OK);
  EXPECT_EQ(Pixel(*d.surface, 0, 0), 0x00C80000u);
}

TEST(Iff, BadFilesReturnTheirCodes) {
  const Bytes body = {0, 0, 0, 0};
  EXPECT_EQ(DecodeBytes<CFormat_IFF>(Form("ILBM", {Chunk("BMHD", Bmhd(1, 1, 16, 0)), Chunk("BODY", body)})).result, FMT_ERR_READ);
  EXPECT_EQ(DecodeBytes<CFormat_IFF>(Form("8SVX", {})).result, FMT_ERR_UNSUPPORTED);
  EXPECT_EQ(DecodeBytes<CFormat_IFF>(Form("ANIM", {})).result, FMT_ERR_UNSUPPORTED);
  EXPECT_EQ(DecodeBytes<CFormat_IFF>(Text("RIFF....ILBM")).result, FMT_ERR_UNSUPPORTED);
  EXPECT_EQ(DecodeBytes<CFormat_IFF>(Form("ILBM", {Chunk("BODY", body)})).result, FMT_ERR_DECODE);
  EXPECT_EQ(DecodeBytes<CFormat_IFF>(Form("ILBM", {Chunk("BMHD", Bmhd(1, 1, 1, 0))})).result, FMT_ERR_DECODE);
  // The declared picture would need billions of pixels from a four-byte body.
  EXPECT_EQ(DecodeBytes<CFormat_IFF>(Form("ILBM", {Chunk("BMHD", Bmhd(60000, 60000, 8, 1)), Chunk("BODY", body)})).result,
            FMT_ERR_DECODE);
  // A FORM size far beyond the file ends the walk at the end of the file; so does a last chunk of
  // odd size without its pad byte. The body is still read.
  Bytes big = Form("ILBM", {Chunk("BMHD", Bmhd(1, 1, 1, 0)), Chunk("BODY", {0x80, 0})});
  // Byte 4 is the top byte of the big-endian form size, so the claimed length jumps to about two
  // gigabytes.
  big[4] = 0x7F;
  Decoded d = DecodeBytes<CFormat_IFF>(big);
  ASSERT_EQ(d.result, FMT_OK);
  EXPECT_EQ(Pixel(*d.surface, 0, 0), 0x00FFFFFFu);
  // Three data bytes need a pad byte, and dropping it leaves the form size one larger than what is
  // there. The one pixel has index 1 of a single plane, which is white without a map.
  Bytes unpadded = Form("ILBM", {Chunk("BMHD", Bmhd(1, 1, 1, 0)), Chunk("BODY", {0x80, 0, 0})});
  unpadded.pop_back();
  d = DecodeBytes<CFormat_IFF>(unpadded);
  ASSERT_EQ(d.result, FMT_OK);
  EXPECT_EQ(Pixel(*d.surface, 0, 0), 0x00FFFFFFu);
}
