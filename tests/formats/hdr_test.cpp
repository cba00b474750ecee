/*
 * Checks the Radiance HDR reader and writer against hand-made bytes. Headers and pixel bytes are
 * joined and decoded from memory, while saves go through a real file in a temporary folder and are
 * read back. A stored pixel is three mantissas and a shared exponent: a channel is mantissa / 256
 * x 2^(exponent - 128), divided by the header's exposure, with 1.0 becoming 255.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "formats/decode_bytes.h"
#include "formats/format_io.h"
#include "formats/hdr.h"
#include "support/temp_folder.h"

using namespace fixtures;

namespace {

const char kHeader[] = "#?RADIANCE\n# Made with 3DTavrixOzm 1.0\nFORMAT=32-bit_rle_rgbe\nEXPOSURE=1.000000\n\n";

Bytes File(const char* header, const Bytes& pixels) {
  Bytes b = Text(header);
  Append(b, pixels);
  return b;
}

// Runs one plane through the writer's run-length coder into a memory stream. The flush comes
// before the copy, and the copy before the return, because the buffer belongs to the local stream.
Bytes Rle(const Bytes& plane) {
  CIOManagerMem mem;
  mem.Open();
  CByteWriter w(&mem);
  CFormat_HDR::WriteRgbeBytesRle(w, plane.data(), static_cast<int>(plane.size()));
  w.Flush();
  return Bytes(mem.GetBuffer(), mem.GetBuffer() + mem.Size());
}

// The file is read while the temporary folder still exists. A failed save is recorded but does not
// stop the test; a missing file then reads as an empty vector.
Bytes Saved(CSurfaceData* s) {
  tvx::test::TempFolder dir;
  const std::string path = dir.Path() + "a.hdr";
  CFormat_HDR hdr;
  EXPECT_EQ(hdr.Save(s, path.c_str()), FMT_OK);
  return ReadFile(path);
}

}  // namespace

// A count byte above 128 repeats the next byte count - 128 times; one up to 128 announces that
// many literals. So 133, 3 is five threes, and 130 sevens split into 127 (255) and 3 (131). A pair
// counts as a run right before a longer run (130, 5), but joins the literals when other bytes
// follow it (3, 1, 1, 2).
TEST(Hdr, RunLengthPacketsOfOnePlane) {
  const struct { Bytes plane; Bytes expect; } cases[] = {
      {Bytes(8, 128), {136, 128}},
      {{1, 1, 2, 3, 3, 3, 3, 3, 4}, {3, 1, 1, 2, 133, 3, 1, 4}},
      {{5, 5, 9, 9, 9, 9}, {130, 5, 132, 9}},
      {Bytes(130, 7), {255, 7, 131, 7}},
  };
  for (const auto& c : cases) EXPECT_EQ(Rle(c.plane), c.expect);
  // 130 different bytes exceed one literal packet: 1 + 128 bytes, then 1 + 2, which makes 132.
  Bytes literals(130);
  for (int i = 0; i < 130; ++i) literals[i] = static_cast<uint8_t>(i);
  const Bytes out = Rle(literals);
  ASSERT_EQ(out.size(), 132u);
  EXPECT_EQ(out[0], 128);
  EXPECT_EQ(out[129], 2);
}

TEST(Hdr, SaveWritesTheHeaderFlatNarrowRowsAndRunLengthWideOnes) {
  // Even in a locale with a decimal comma the header keeps its point.
  const char* old = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  // Seven pixels are stored flat, four bytes each. White is 128, 128, 128, 129, since 128 / 256 x
  // 2 = 1, and the six black pixels are all zeros.
  auto narrow = Surface(7, 1, [](int x, int) -> uint32_t { return x == 0 ? 0xFFFFFFFF : 0; });
  Bytes b = Saved(narrow.get());
  Bytes expect = Text(kHeader);
  Append(expect, Text("-Y 1 +X 7\n"));
  Append(expect, {128, 128, 128, 129});
  expect.resize(expect.size() + 6 * 4, 0);
  EXPECT_EQ(b, expect);

  // From eight pixels on, a row opens with 2, 2 and its width in two bytes, then holds each of the
  // four planes as its own packets: 136 is a run of eight.
  auto wide = Surface(8, 1, [](int, int) -> uint32_t { return 0xFFFFFFFF; });
  b = Saved(wide.get());
  expect = Text(kHeader);
  Append(expect, Text("-Y 1 +X 8\n"));
  Append(expect, {2, 2, 0, 8, 136, 128, 136, 128, 136, 128, 136, 129});
  EXPECT_EQ(b, expect);
  if (old) std::setlocale(LC_NUMERIC, "C");
}

TEST(Hdr, ReadingToneMapsEachChannelAndKeepsAlphaZero) {
  // 2, 0.5, 0.5 after the exposure: red clips, the others round; a black pixel has everything 0.
  const struct { const char* header; Bytes pixels; std::vector<uint32_t> expect; } cases[] = {
      {"#?RGBE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 2\n", {128, 32, 32, 130, 0, 0, 0, 0}, {0x00FF8080, 0}},
      {"#?RADIANCE\nFORMAT=32-bit_rle_rgbe\nEXPOSURE=2\n\n-Y 1 +X 1\n", {128, 64, 0, 129}, {0x00804000}},
      {"#?RADIANCE\nEXPOSURE=4\nFORMAT=32-bit_rle_rgbe\nEXPOSURE=2\nGAMMA=2.2\n\n-Y 1 +X 1\n", {128, 64, 0, 129}, {0x00804000}},
      // The other resolution order: 3 rows of 2 pixels.
      {"#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n+X 3 +Y 2\n", Bytes(24, 0), {0, 0, 0, 0, 0, 0}},
  };
  // In the first case 128 with exponent 130 gives 2 and 32 gives 0.5, which rounds from 127.5 to
  // 0x80. With EXPOSURE=2, 128 and 64 at exponent 129 give 0.5 and 0.25, so 0x80 and 0x40. The
  // third case shows that a later EXPOSURE replaces the earlier one and that GAMMA changes
  // nothing.
  for (const auto& c : cases) {
    Decoded d = DecodeBytes<CFormat_HDR>(File(c.header, c.pixels));
    ASSERT_EQ(d.result, FMT_OK) << c.header;
    EXPECT_EQ(Pixels(*d.surface), c.expect) << c.header;
  }
  // A wide file whose scanline does not start with 2, 2 is read flat.
  Bytes flat;
  for (int x = 0; x < 8; ++x) Append(flat, {128, 128, 128, 129});
  Decoded d = DecodeBytes<CFormat_HDR>(File("#?X\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 8\n", flat));
  ASSERT_EQ(d.result, FMT_OK);
  EXPECT_EQ(Pixel(*d.surface, 7, 0), 0x00FFFFFFu);
}

TEST(Hdr, SaveThenLoadKeepsThePixels) {
  tvx::test::TempFolder dir;
  // Twenty pixels are wide enough for run-length rows. The shared exponent costs the channels some
  // precision, hence the tolerance of 1; alpha is left out because reading sets it to 0.
  auto s = Surface(20, 3, [](int x, int y) -> uint32_t { return 0xFF000000u | uint32_t(x * 12) << 16 | uint32_t(y * 100) << 8 | 200; });
  CSurfaceData* p = s.get();
  const std::string path = dir.Path() + "a.hdr";
  CFormat_HDR hdr;
  ASSERT_EQ(hdr.Save(p, path.c_str()), FMT_OK);
  CSurfaceData* back = nullptr;
  ASSERT_EQ(hdr.Load(back, path.c_str()), FMT_OK);
  std::unique_ptr<CSurfaceData> owned(back);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 20; ++x)
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(back->GetPixelPtr(x, y)[c], s->GetPixelPtr(x, y)[c], 1) << x << "," << y;
}

TEST(Hdr, BadFilesReturnTheirCodes) {
  const char* bad[] = {
      "#?RADIANCE\nFORMAT=32-bit_rle_xyze\n\n-Y 1 +X 1\n",
      "#?RADIANCE\r\nFORMAT=32-bit_rle_rgbe\r\n\r\n-Y 1 +X 1\r\n",
      "RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 1\n",
      "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1\n",
      "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 0 +X 1\n",
      "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y -3 +X 1\n",
      "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 16000 +X 16000\n",
      "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n",
  };
  for (const char* h : bad) EXPECT_EQ(DecodeBytes<CFormat_HDR>(File(h, Bytes(16, 0))).result, FMT_ERR_DECODE) << h;
  std::string longLine = "#?RADIANCE\n# " + std::string(300, 'x') + "\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 1\n";
  EXPECT_EQ(DecodeBytes<CFormat_HDR>(File(longLine.c_str(), Bytes(4, 0))).result, FMT_ERR_DECODE);
  // This header fails with the memory code although no pixel data follows it, while 16000 x 16000
  // above gives the decode code.
  EXPECT_EQ(DecodeBytes<CFormat_HDR>(File("#?R\nFORMAT=32-bit_rle_rgbe\n\n-Y 70000 +X 1\n", {})).result, FMT_ERR_NOMEM);
  // Data errors: a short file, a run-length scanline of the wrong width, a zero count.
  const char* h8 = "#?R\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 8\n";
  EXPECT_EQ(DecodeBytes<CFormat_HDR>(File(h8, {1, 2, 3})).result, FMT_ERR_DECODE);
  EXPECT_EQ(DecodeBytes<CFormat_HDR>(File(h8, {2, 2, 0, 9, 137, 1})).result, FMT_ERR_DECODE);
  Decoded d = DecodeBytes<CFormat_HDR>(File(h8, {2, 2, 0, 8, 0, 1}));
  EXPECT_EQ(d.result, FMT_ERR_DECODE);
  EXPECT_NE(d.surface, nullptr);  // what was made stays with the caller
}
