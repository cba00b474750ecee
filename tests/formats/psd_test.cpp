/*
 * Builds small PSD files in memory and checks the pixels or the result code the reader gives for
 * them. One builder writes a whole file from a few parameters, so a bad file differs from a good
 * one in just the argument under test. Channel data is planar: all of the first channel, then all
 * of the second, and so on.
 */
#include <gtest/gtest.h>

#include "formats/decode_bytes.h"
#include "formats/psd.h"

using namespace fixtures;

namespace {

// Height goes before width in the file, the reverse of the parameter order, and all numbers are
// big-endian.
Bytes Psd(int channels, int w, int h, int depth, int mode, int compression, const Bytes& data) {
  Bytes b = Text("8BPS");
  Put16be(b, 1);
  b.resize(b.size() + 6, 0);
  Put16be(b, channels);
  Put32be(b, h);
  Put32be(b, w);
  Put16be(b, depth);
  Put16be(b, mode);
  Put32be(b, 0);
  Put32be(b, 3);  // image resources: three bytes skipped
  Append(b, {9, 9, 9});
  Put32be(b, 0);
  Put16be(b, compression);
  // Run-length files carry a two-byte length per row and channel ahead of the data. They stay zero
  // here, so the expected pixels require a reader that does not depend on them.
  if (compression == 1) b.resize(b.size() + size_t(h) * channels * 2, 0);
  Append(b, data);
  return b;
}

}  // namespace

TEST(Psd, FixturesOfEachDepthModeAndCompression) {
  // In the raw RGB case the planes are {1, 2}, {3, 4}, {5, 6}, so pixel 0 is 1, 3, 5. In the
  // run-length case 0xFE repeats 7 three times, 0x00 copies one byte and 0xFD repeats four times.
  // CMYK is expected with its fourth channel in the alpha byte: 40 is 0x28.
  const struct { const char* name; Bytes file; std::vector<uint32_t> expect; } cases[] = {
      {"RGB raw, opaque", Psd(3, 2, 1, 8, 3, 0, {1, 2, 3, 4, 5, 6}), {0xFF010305, 0xFF020406}},
      {"RGBA raw", Psd(4, 1, 1, 8, 3, 0, {1, 2, 3, 0x40}), {0x40010203}},
      // A run crosses from row 0 into row 1 of the same plane.
      {"RGB run-length", Psd(3, 2, 2, 8, 3, 1, {0xFE, 7, 0x00, 8, 0xFD, 1, 0xFD, 2}),
       {0xFF070102, 0xFF070102, 0xFF070102, 0xFF080102}},
      {"grey 16-bit", Psd(1, 1, 1, 16, 1, 0, {0x80, 0x40}), {0xFF808080}},
      {"grey with alpha: only the first channel", Psd(2, 1, 1, 8, 1, 0, {9, 0}), {0xFF090909}},
      {"CMYK", Psd(4, 1, 1, 8, 4, 0, {10, 20, 30, 40}), {0x280A141E}},
      {"truncated", Psd(3, 2, 1, 8, 3, 0, {1, 2}), {0xFF010000, 0xFF020000}},
  };
  for (const auto& c : cases) {
    Decoded d = DecodeBytes<CFormat_PSD>(c.file);
    ASSERT_EQ(d.result, FMT_OK) << c.name;
    EXPECT_EQ(Pixels(*d.surface), c.expect) << c.name;
  }
}

TEST(Psd, BadFilesReturnTheirCodes) {
  const Bytes data(16, 0);
  EXPECT_EQ(DecodeBytes<CFormat_PSD>(Psd(17, 1, 1, 8, 3, 0, data)).result, FMT_ERR_UNSUPPORTED);
  EXPECT_EQ(DecodeBytes<CFormat_PSD>(Psd(1, 1, 1, 8, 2, 0, data)).result, FMT_ERR_UNSUPPORTED);
  EXPECT_EQ(DecodeBytes<CFormat_PSD>(Psd(3, 1, 1, 32, 3, 0, data)).result, FMT_ERR_UNSUPPORTED);
  EXPECT_EQ(DecodeBytes<CFormat_PSD>(Psd(3, 1, 1, 8, 3, 2, data)).result, FMT_ERR_UNSUPPORTED);  // ZIP
  EXPECT_EQ(DecodeBytes<CFormat_PSD>(Psd(3, 1, 1, 8, 3, 9, data)).result, FMT_ERR_DECODE);
  EXPECT_EQ(DecodeBytes<CFormat_PSD>(Psd(3, 0, 1, 8, 3, 0, data)).result, FMT_ERR_DECODE);
  // No channel at all would make a large picture of nothing but fill values out of a few bytes.
  EXPECT_EQ(DecodeBytes<CFormat_PSD>(Psd(0, 16000, 16000, 8, 3, 1, data)).result, FMT_ERR_DECODE);
  EXPECT_EQ(DecodeBytes<CFormat_PSD>(Psd(3, 70000, 1, 8, 3, 0, data)).result, FMT_ERR_NOMEM);
  // These sides pass the size limit that 70000 exceeds, but 16 bytes cannot fill them.
  EXPECT_EQ(DecodeBytes<CFormat_PSD>(Psd(3, 16000, 16000, 8, 3, 0, data)).result, FMT_ERR_DECODE);
  Bytes version = Psd(3, 1, 1, 8, 3, 0, data);
  // Byte 5 is the low byte of the big-endian version, right after the four-byte signature.
  version[5] = 2;
  EXPECT_EQ(DecodeBytes<CFormat_PSD>(version).result, FMT_ERR_UNSUPPORTED);
  EXPECT_EQ(DecodeBytes<CFormat_PSD>(Text("8BPS")).result, FMT_ERR_UNSUPPORTED);
}
