/*
 * Checks the PCX reader and writer against bytes assembled by hand, so a mistake shared by both
 * sides cannot cancel out. Load cases append run-length data to a 128-byte header; the save case
 * compares the written header and first row before reading the file back.
 */
#include <gtest/gtest.h>

#include "formats/decode_bytes.h"
#include "formats/pcx.h"
#include "support/temp_folder.h"

using namespace fixtures;

namespace {

// The minima stay 0 and the maxima are little-endian w - 1 and h - 1, so a width of 3 is stored as
// 2. Bytes from 66 on also stay 0.
Bytes Header(int version, int bits, int planes, int w, int h) {
  Bytes b(128, 0);
  b[0] = 10;
  b[1] = static_cast<uint8_t>(version);
  b[2] = 1;
  b[3] = static_cast<uint8_t>(bits);
  b[8] = static_cast<uint8_t>((w - 1) & 0xFF), b[9] = static_cast<uint8_t>((w - 1) >> 8);
  b[10] = static_cast<uint8_t>((h - 1) & 0xFF), b[11] = static_cast<uint8_t>((h - 1) >> 8);
  b[65] = static_cast<uint8_t>(planes);
  return b;
}

Bytes Encoded(const Bytes& plane) {
  std::vector<uint8_t> out;
  CFormat_PCX::EncodePlane(plane.data(), static_cast<int>(plane.size()), out);
  return out;
}

}  // namespace

TEST(Pcx, PlaneEncodingRunsAndLiterals) {
  // A count byte is 192 plus a run length of at most 63, so 100 sevens become 255 (63) and 229
  // (37). A lone 200 needs the prefix 193, since a byte from 192 up would read as a count.
  const struct { Bytes plane; Bytes expect; } cases[] = {
      {Bytes(100, 7), {255, 7, 229, 7}},
      {{200}, {193, 200}},
      {{100}, {100}},
      {{1, 2, 2, 192}, {1, 194, 2, 193, 192}},
  };
  for (const auto& c : cases) EXPECT_EQ(Encoded(c.plane), c.expect);
}

TEST(Pcx, FixturesLoadWithAlphaZero) {
  // 24-bit: one row of 2 pixels, planes red, green, blue; a run crosses from red into green.
  Bytes rgb = Header(5, 8, 3, 2, 1);
  // 0xC3 yields three tens: both reds and the first green. Then 20 is the second green, 30 and 40
  // are the blues, and 50 is surplus.
  Append(rgb, {0xC3, 10, 20, 30, 40, 50});
  Decoded d = DecodeBytes<CFormat_PCX>(rgb);
  ASSERT_EQ(d.result, FMT_OK);
  EXPECT_EQ(Pixels(*d.surface), (std::vector<uint32_t>{0x000A0A1E, 0x000A1428}));

  // 8-bit with the palette at the end: entry 1 is red. A run longer than the row is cut there.
  Bytes pal = Header(5, 8, 1, 3, 2);
  // 0xC5 yields five ones; row 0 takes three, the other two are dropped, and row 1 starts at the
  // next byte.
  Append(pal, {0xC5, 1, 0, 1, 0});
  Bytes palette(769, 0);
  palette[0] = 12;
  palette[1 + 3] = 255;
  Append(pal, palette);
  d = DecodeBytes<CFormat_PCX>(pal);
  ASSERT_EQ(d.result, FMT_OK);
  EXPECT_EQ(Pixels(*d.surface), (std::vector<uint32_t>{0x00FF0000, 0x00FF0000, 0x00FF0000, 0, 0x00FF0000, 0}));
}

TEST(Pcx, BadFilesReturnTheirCodes) {
  EXPECT_EQ(DecodeBytes<CFormat_PCX>(Header(3, 8, 3, 2, 2)).result, FMT_ERR_OPEN);
  EXPECT_EQ(DecodeBytes<CFormat_PCX>(Bytes{10, 5, 1, 8}).result, FMT_ERR_DECODE);
  Bytes inverted = Header(5, 8, 3, 2, 2);
  inverted[4] = 9;  // x min beyond x max
  EXPECT_EQ(DecodeBytes<CFormat_PCX>(inverted).result, FMT_ERR_DECODE);
  EXPECT_EQ(DecodeBytes<CFormat_PCX>(Header(5, 8, 3, 60000, 60000)).result, FMT_ERR_DECODE);
}

TEST(Pcx, SaveWritesTheHeaderAndRoundTripsAnOddWidth) {
  tvx::test::TempFolder dir;
  auto s = Surface(3, 2, [](int x, int y) -> uint32_t { return 0xFF000000u | uint32_t(x * 90) << 16 | uint32_t(y * 200) << 8 | 5; });
  CSurfaceData* p = s.get();
  const std::string path = dir.Path() + "a.pcx";
  CFormat_PCX pcx;
  ASSERT_EQ(pcx.Save(p, path.c_str()), FMT_OK);
  const Bytes b = ReadFile(path);
  Bytes header = Header(5, 8, 3, 3, 2);
  header[12] = 75, header[14] = 75, header[66] = 4, header[68] = 1, header[70] = 3, header[72] = 2;
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 128), header);
  // Row 0: red 0, 90, 180; green 0, 0, 0; blue 5, 5, 5: three bytes a plane, not four.
  EXPECT_EQ(Bytes(b.begin() + 128, b.begin() + 128 + 7), (Bytes{0, 90, 180, 195, 0, 195, 5}));
  CSurfaceData* back = nullptr;
  ASSERT_EQ(pcx.Load(back, path.c_str()), FMT_OK);
  std::unique_ptr<CSurfaceData> owned(back);
  std::vector<uint32_t> expect = Pixels(*s);
  for (uint32_t& v : expect) v &= 0x00FFFFFF;  // loads with alpha 0
  EXPECT_EQ(Pixels(*back), expect);
}
