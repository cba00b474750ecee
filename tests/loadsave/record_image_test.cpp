/*
 * Writes small images as raw, PNG and JPEG payloads into a memory stream and reads them back
 * through the record reader. Pattern makes the image, Written turns it into a record, a payload
 * and an end record, and ReadBack decodes that and checks where the stream stands afterwards. The
 * last test feeds hand-made records whose sizes or bytes are wrong and tells damaged payloads,
 * where reading cannot go on, from undecodable ones, where it can.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "classi/loadsave/record_image.h"
#include "loadsave/loadsave_support.h"

using tvx::test::Bytes;
using tvx::test::RecordStream;
using namespace std::string_literals;
using tvx::test::Keys;

namespace {

// A 3 x 2 buffer whose every byte differs.
std::unique_ptr<CSurfaceData> Pattern(int bpp) {
  auto image = std::make_unique<CSurfaceData>(3, 2, bpp);
  // With four bytes a pixel, row 0 runs 1, 8, 15 up to 78 and row 1 from 41 to 118. As 40 is no
  // multiple of 7, no value occurs twice, and a swapped row or channel shows up.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3 * bpp; ++x)
      (bpp == 1 ? image->GetPixelPtr8(0, y) : image->GetRowPtr(y))[x] = static_cast<uint8_t>(40 * y + 7 * x + 1);
  return image;
}

// Copies width x bytes per pixel from each row, so padding at a row's end stays out of the
// comparison. One-byte images need their own row accessor.
std::string Pixels(const CSurfaceData& image) {
  std::string bytes;
  const int bpp = image.GetBytesPerPixel();
  for (int y = 0; y < image.GetHeight(); ++y) {
    const uint8_t* row = bpp == 1 ? image.GetPixelPtr8(0, y) : image.GetRowPtr(y);
    bytes.append(reinterpret_cast<const char*>(row), static_cast<size_t>(image.GetWidth()) * bpp);
  }
  return bytes;
}

std::string Written(const CSurfaceData& image, PayloadKind kind) {
  CIOManagerMem mem;
  mem.Open();
  CRecordWriter w(mem, Keys());
  // The key has to agree with the kind, since the reader is told the kind separately: 211 is the
  // raw surface key, 212 the PNG one and 213 the JPEG one.
  WriteImagePayload(w, kind == PayloadKind::Raw ? 211 : kind == PayloadKind::Png ? 212 : 213, image, kind);
  w.WriteEnd();
  EXPECT_TRUE(w.Ok());
  return Bytes(mem);
}

// Reads an image record and its payload, then checks that the next record is the end record.
int ReadBack(const std::string& bytes, PayloadKind kind, int bpp, std::unique_ptr<CSurfaceData>& out) {
  RecordStream s(bytes, &Keys());
  s.reader.ReadRecord();
  s.reader.MatchKey();
  // The three reads are separate declarators and so run left to right: width, height, byte count.
  // As arguments of a single call their order would not be fixed.
  const int32_t w = s.reader.ReadInt(), h = s.reader.ReadInt(), n = s.reader.ReadInt();
  const int result = ReadImagePayload(s.reader, kind, w, h, n, bpp, out);
  // An undecodable payload has still been consumed whole, so the end record must come next. After
  // a damaged one the position means nothing and is not checked.
  if (result != kPayloadDamaged) {
    EXPECT_GT(s.reader.ReadRecord(), 0u);
    EXPECT_EQ(s.reader.MatchKey(), 99999);
  }
  return result;
}

}  // namespace

TEST(RecordImage, RawPayloadsAreTheRowsWithoutPaddingAndComeBackExactly) {
  for (int bpp : {4, 1}) {
    const auto image = Pattern(bpp);
    const std::string bytes = Written(*image, PayloadKind::Raw);
    // The byte count is 3 x 2 x 4 = 24 for colour and 6 for a mask; the payload starts right after
    // the NUL that ends the record.
    EXPECT_EQ(bytes, "[SURFACE IMAGE RAW] 3 2 " + std::to_string(6 * bpp) + " \0"s + Pixels(*image) + "[END]\0"s);
    std::unique_ptr<CSurfaceData> back;
    ASSERT_EQ(ReadBack(bytes, PayloadKind::Raw, bpp, back), kPayloadRead);
    EXPECT_EQ(back->GetBytesPerPixel(), bpp);
    EXPECT_EQ(Pixels(*back), Pixels(*image));
  }
}

TEST(RecordImage, EncodedPayloadsDecodeFromTheirBytes) {
  // PNG keeps every byte, of a mask too (back to one byte a pixel); JPEG masks come back as masks.
  for (int bpp : {4, 1}) {
    const auto image = Pattern(bpp);
    std::unique_ptr<CSurfaceData> back;
    const std::string png = Written(*image, PayloadKind::Png);
    // In a PNG the chunk name is followed by four bytes of width and four of height, which puts
    // the bit depth 12 bytes from the name's start and the colour type at 13.
    const size_t ihdr = png.find("IHDR");
    ASSERT_NE(ihdr, std::string::npos);
    EXPECT_EQ(png[ihdr + 12], 8);                 // bit depth
    EXPECT_EQ(png[ihdr + 13], bpp == 1 ? 0 : 6);  // grey, or RGBA
    ASSERT_EQ(ReadBack(png, PayloadKind::Png, bpp, back), kPayloadRead) << bpp;
    EXPECT_EQ(Pixels(*back), Pixels(*image)) << bpp;
    // JPEG is lossy, so size and depth are compared here but not the pixels.
    ASSERT_EQ(ReadBack(Written(*image, PayloadKind::Jpg), PayloadKind::Jpg, bpp, back), kPayloadRead) << bpp;
    EXPECT_EQ(back->GetBytesPerPixel(), bpp);
    EXPECT_EQ(back->GetWidth(), 3);
    EXPECT_EQ(back->GetHeight(), 2);
  }
}

TEST(RecordImage, HostilePayloads) {
  const std::string end = "[END]\0"s;
  // In the third row 2 x 2 x 4 = 16 is the right count, but only 8 payload bytes and the 6 of the
  // end record follow. In the fourth 65536 x 1 x 4 = 262144 also agrees, so the size limit alone
  // refuses it.
  const struct { std::string record; std::string payload; PayloadKind kind; int result; } cases[] = {
      {"[SURFACE IMAGE RAW] 0 2 0 ", "", PayloadKind::Raw, kPayloadDamaged},
      {"[SURFACE IMAGE RAW] 2 1 7 ", "1234567", PayloadKind::Raw, kPayloadDamaged},     // n is not w x h x 4
      {"[SURFACE IMAGE RAW] 2 2 16 ", "12345678", PayloadKind::Raw, kPayloadDamaged},   // bytes missing
      {"[SURFACE IMAGE RAW] 65536 1 262144 ", "", PayloadKind::Raw, kPayloadDamaged},    // beyond the limits
      {"[SURFACE IMAGE RAW] 2147483647 2147483647 -4 ", "", PayloadKind::Raw, kPayloadDamaged},
      {"[SURFACE IMAGE PNG] 1 1 2000000000 ", "\x89PNG", PayloadKind::Png, kPayloadDamaged},
      {"[SURFACE IMAGE PNG] 1 1 -1 ", "", PayloadKind::Png, kPayloadDamaged},
      {"[SURFACE IMAGE PNG] 1 1 9 ", "not a png", PayloadKind::Png, kPayloadUndecodable},
      {"[SURFACE IMAGE JPG] 1 1 9 ", "\xFF\xD8\xFFnot a!", PayloadKind::Jpg, kPayloadUndecodable},
      {"[SURFACE IMAGE JPG] 1 1 0 ", "", PayloadKind::Jpg, kPayloadUndecodable},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CSurfaceData> out;
    EXPECT_EQ(ReadBack(c.record + '\0' + c.payload + end, c.kind, 4, out), c.result) << c.record;
    EXPECT_EQ(out, nullptr);
  }
  // A PNG cut short inside its payload does not decode, and what follows it is still read.
  const auto image = Pattern(4);
  std::string png = Written(*image, PayloadKind::Png);
  // The payload length is what remains without the record, its NUL and the end record; the first
  // NUL in the stream is the one that closes the record.
  const size_t n = png.size() - end.size() - png.find('\0') - 1;
  // The second half is overwritten with zeros, not removed, so the announced length stays true and
  // the end record keeps its place.
  png.replace(png.find('\0') + 1 + n / 2, n - n / 2, std::string(n - n / 2, '\0'));
  std::unique_ptr<CSurfaceData> out;
  EXPECT_EQ(ReadBack(png, PayloadKind::Png, 4, out), kPayloadUndecodable);
}
