/*
 * Checks the PNM and WBMP readers on byte strings built in memory. A table pairs each good file
 * with the pixels it must give, and the damaged files are matched to one exact result code each.
 * The code is asserted before the surface is dereferenced, so a failed decode ends the test
 * instead of reading a surface that may not exist. A last test covers saving, which both formats
 * must refuse.
 */
#include <gtest/gtest.h>

#include "formats/decode_bytes.h"
#include "formats/pnm.h"
#include "formats/wbmp.h"
#include "support/temp_folder.h"

using namespace fixtures;

namespace {
Bytes Binary(const char* header, const Bytes& data) {
  Bytes b = Text(header);
  Append(b, data);
  return b;
}
}  // namespace

TEST(Pnm, FixturesOfEveryKind) {
  // Samples are scaled to 0..255 by the maximum value and rounded down: 7 of 15 gives 119 (0x77),
  // and 0x8000 of 65535 gives 127 (0x7F). In P4 a set bit is black, and the last six bits of the
  // second byte lie beyond the width of 10, so they must not show.
  const struct { const char* name; Bytes file; std::vector<uint32_t> expect; } cases[] = {
      {"P1 without blanks", Text("P1\n3 1\n010"), {0xFFFFFFFF, 0, 0xFFFFFFFF}},
      {"P2 with comments", Text("P2 # a\n# b\n2 # c\n1\n# d\n4\n0 4\n"), {0x00000000, 0x00FFFFFF}},
      {"P3", Text("P3 1 1 255 10 20 30"), {0x000A141E}},
      {"P4 spare bits", Binary("P4 10 1\n", {0x80, 0x7F}), {0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                                          0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0}},
      {"P5 maxval 15", Binary("P5 2 1 15\n", {15, 7}), {0x00FFFFFF, 0x00777777}},
      {"P5 two-byte samples", Binary("P5 1 1 65535\n", {0x80, 0x00}), {0x007F7F7F}},
      {"P6", Binary("P6 1 1 255\n", {1, 2, 3}), {0x00010203}},
      {"P6 truncated", Binary("P6 2 1 255\n", {1, 2, 3}), {0x00010203, 0}},
  };
  for (const auto& c : cases) {
    Decoded d = DecodeBytes<CFormat_PNM>(c.file);
    ASSERT_EQ(d.result, FMT_OK) << c.name;
    EXPECT_EQ(Pixels(*d.surface), c.expect) << c.name;
  }
}

TEST(Pnm, BadFilesReturnTheirCodes) {
  EXPECT_EQ(DecodeBytes<CFormat_PNM>(Text("P7 1 1 255\n")).result, FMT_ERR_UNSUPPORTED);
  EXPECT_EQ(DecodeBytes<CFormat_PNM>(Text("Q5 1 1 255\n")).result, FMT_ERR_UNSUPPORTED);
  EXPECT_EQ(DecodeBytes<CFormat_PNM>(Binary("P5 1 1 0\n", {3})).result, FMT_ERR_DECODE);
  EXPECT_EQ(DecodeBytes<CFormat_PNM>(Text("P2 0 1 255\n")).result, FMT_ERR_DECODE);
  // The size itself is acceptable here, but no pixel data follows, so the code is a decode error.
  // The next line has numbers too large for the size limit and expects the memory code instead.
  EXPECT_EQ(DecodeBytes<CFormat_PNM>(Text("P6 16000 16000 255\n")).result, FMT_ERR_DECODE);
  EXPECT_EQ(DecodeBytes<CFormat_PNM>(Text("P6 99999999999999999999 7777777777 255\n")).result, FMT_ERR_NOMEM);
  EXPECT_EQ(DecodeBytes<CFormat_PNM>(Text("P2")).result, FMT_ERR_DECODE);
}

TEST(Wbmp, LoadsWithExtensionHeadersAndRefusesBadOnes) {
  // Type 0, fixed header with the extension bit, one extension 0x61 of type 0x60 carrying 6 + 1
  // bytes, width 9 (one byte), height 1; set bits are white.
  const Bytes file = {0, 0x80, 0x61, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 9, 1, 0xA0, 0x80};
  Decoded d = DecodeBytes<CFormat_WBMP>(file);
  ASSERT_EQ(d.result, FMT_OK);
  EXPECT_EQ(Pixels(*d.surface), (std::vector<uint32_t>{0xFFFFFFFF, 0, 0xFFFFFFFF, 0, 0, 0, 0, 0, 0xFFFFFFFF}));
  // A multi-byte width: 0x81 0x00 is 128.
  d = DecodeBytes<CFormat_WBMP>(Bytes{0, 0, 0x81, 0x00, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  ASSERT_EQ(d.result, FMT_OK);
  EXPECT_EQ(d.surface->GetWidth(), 128);

  EXPECT_EQ(DecodeBytes<CFormat_WBMP>(Bytes{1, 0, 1, 1, 0}).result, FMT_ERR_DECODE);
  EXPECT_EQ(DecodeBytes<CFormat_WBMP>(Bytes{0, 0, 0, 1, 0}).result, FMT_ERR_DECODE);
  EXPECT_EQ(DecodeBytes<CFormat_WBMP>(Bytes{0, 0x80}).result, FMT_ERR_DECODE);
  // Each side is 0x83 0xFF 0x7F, which is 3 * 16384 + 127 * 128 + 127 = 65535, with a single byte
  // of data behind it.
  EXPECT_EQ(DecodeBytes<CFormat_WBMP>(Bytes{0, 0, 0x83, 0xFF, 0x7F, 0x83, 0xFF, 0x7F, 0}).result, FMT_ERR_DECODE);
}

TEST(Pnm, SavesOfTheReadOnlyFormatsAreRefusedAndMakeNoFile) {
  tvx::test::TempFolder dir;
  auto s = Surface(2, 2, [](int, int) -> uint32_t { return 0; });
  CSurfaceData* p = s.get();
  CFormat_PNM pnm;
  CFormat_WBMP wbmp;
  // The folder exists, so the refusal cannot come from a bad path.
  EXPECT_EQ(pnm.Save(p, (dir.Path() + "a.pgm").c_str()), FMT_ERR_DISABLED);
  EXPECT_EQ(wbmp.Save(p, (dir.Path() + "a.wbmp").c_str()), FMT_ERR_DISABLED);
  EXPECT_FALSE(FileExists(dir.Path() + "a.pgm"));
  EXPECT_FALSE(FileExists(dir.Path() + "a.wbmp"));
}
