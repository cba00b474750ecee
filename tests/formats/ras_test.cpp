/*
 * Tests the Sun raster reader on files assembled from a 32-byte header and literal data. It covers
 * the depths, the colour map, both byte orders and the run-length encoding, then the result codes
 * for damaged headers. The last test decodes two files in a row to show that no decoder state
 * survives from one to the next.
 */
#include <gtest/gtest.h>

#include "formats/decode_bytes.h"
#include "formats/ras.h"

using namespace fixtures;

namespace {
// Eight big-endian words. The fifth, the data length, is always 0, so the good files also require
// that a zero length is accepted.
Bytes Header(uint32_t w, uint32_t h, uint32_t depth, uint32_t type, uint32_t mapType, uint32_t mapLength) {
  Bytes b;
  for (uint32_t v : {0x59A66A95u, w, h, depth, 0u, type, mapType, mapLength}) Put32be(b, v);
  return b;
}
Bytes With(Bytes b, const Bytes& data) {
  Append(b, data);
  return b;
}
}  // namespace

TEST(Ras, FixturesOfEachDepthAndEncoding) {
  // Rows are padded to an even number of bytes, which is why the three-pixel map case ends in a
  // spare 0. The map is stored by plane, reds {10, 20}, greens {30, 40}, blues {50, 60}, so index
  // 1 is 20, 40, 60 or 0x14283C.
  const struct { const char* name; Bytes file; std::vector<uint32_t> expect; } cases[] = {
      {"8-bit grey ramp", With(Header(2, 1, 8, 1, 0, 0), {0, 200}), {0x00000000, 0x00C8C8C8}},
      {"8-bit map, index beyond it black", With(Header(3, 1, 8, 1, 1, 6), {10, 20, 30, 40, 50, 60, 1, 0, 7, 0}),
       {0x0014283C, 0x000A1E32, 0}},
      // 5 pixels of 3 bytes: 15 bytes and a pad byte per row.
      {"24-bit pad", With(Header(5, 2, 24, 1, 0, 0), [] { Bytes b(32, 0); b[0] = 255; b[16] = 9; return b; }()),
       {0x000000FF, 0, 0, 0, 0, 0x00000009, 0, 0, 0, 0}},
      {"24-bit RGB order", With(Header(1, 1, 24, 3, 0, 0), {255, 0, 0, 0}), {0x00FF0000}},
      {"32-bit alpha first", With(Header(1, 1, 32, 1, 0, 0), {0x40, 1, 2, 3}), {0x40030201}},
      {"1-bit unpacked", With(Header(10, 1, 1, 1, 0, 0), {0xA0, 0x40}),
       {0x00FFFFFF, 0, 0x00FFFFFF, 0, 0, 0, 0, 0, 0, 0x00FFFFFF}},
      // 0x80 0x00 is one byte 0x80; 0x80 0x03 0x41 is four bytes 0x41; a run continues
      // through the pad byte into the next row.
      {"byte-encoded", With(Header(3, 2, 8, 2, 0, 0), {0x80, 0x00, 0x80, 0x03, 0x41, 0x80, 0x02, 0x07}),
       {0x00808080, 0x00414141, 0x00414141, 0x00414141, 0x00070707, 0x00070707}},
  };
  for (const auto& c : cases) {
    Decoded d = DecodeBytes<CFormat_RAS>(c.file);
    ASSERT_EQ(d.result, FMT_OK) << c.name;
    EXPECT_EQ(Pixels(*d.surface), c.expect) << c.name;
  }
}

TEST(Ras, BadFilesReturnTheirCodes) {
  for (int i = 0; i < 4; ++i) {
    Bytes b = With(Header(1, 1, 8, 1, 0, 0), {0, 0});
    // Flips one bit in each of the four signature bytes in turn, so a check that skips any of them
    // fails.
    b[i] ^= 1;
    EXPECT_EQ(DecodeBytes<CFormat_RAS>(b).result, FMT_ERR_DECODE) << i;
  }
  EXPECT_EQ(DecodeBytes<CFormat_RAS>(With(Header(1, 1, 8, 6, 0, 0), {0, 0})).result, FMT_ERR_DECODE);
  EXPECT_EQ(DecodeBytes<CFormat_RAS>(Header(1, 1, 8, 1, 1, 0x7FFFFFFF)).result, FMT_ERR_DECODE);
  EXPECT_EQ(DecodeBytes<CFormat_RAS>(Header(16000, 16000, 32, 2, 0, 0)).result, FMT_ERR_DECODE);
  EXPECT_EQ(DecodeBytes<CFormat_RAS>(Header(0xFFFFFFFF, 0xFFFFFFFF, 32, 2, 0, 0)).result, FMT_ERR_NOMEM);
  EXPECT_EQ(DecodeBytes<CFormat_RAS>(Bytes{0x59, 0xA6}).result, FMT_ERR_DECODE);
}

TEST(Ras, ARunLeftOverByOneFileDoesNotLeakIntoTheNext) {
  // The first file ends inside a long run; the second, plain file must not see it.
  Decoded first = DecodeBytes<CFormat_RAS>(With(Header(1, 1, 8, 2, 0, 0), {0x80, 0xFF, 0x33}));
  ASSERT_EQ(first.result, FMT_OK);
  // Type 2 again, so it passes through the same run decoding. 1 and 2 are literal bytes, and a
  // leftover run would show as 0x33.
  Decoded second = DecodeBytes<CFormat_RAS>(With(Header(2, 1, 8, 2, 0, 0), {1, 2}));
  ASSERT_EQ(second.result, FMT_OK);
  EXPECT_EQ(Pixels(*second.surface), (std::vector<uint32_t>{0x00010101, 0x00020202}));
}
