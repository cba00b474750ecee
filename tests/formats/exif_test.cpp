/*
 * Runs CFormat_Exif over JPEG files assembled in memory and compares the s_ExifInfo it fills. Jpeg
 * joins segments behind the start marker, and Read walks them up to the scan header, which is why
 * files meant to succeed end in kScan. Two kinds of damage are kept apart: a broken segment chain
 * fails the call, while a broken Exif block only leaves IsExif at 0 and the walk goes on to the
 * frame size.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "formats/exif.h"
#include "formats/fixtures.h"
#include "support/exif_block.h"
#include "support/temp_folder.h"

using namespace fixtures;

namespace {

Bytes Jpeg(const std::vector<Bytes>& segments) {
  Bytes b = {0xFF, 0xD8};
  for (const Bytes& s : segments) b.insert(b.end(), s.begin(), s.end());
  return b;
}

// Height 0x0BB8 = 3000 comes before width 0x0FA0 = 4000, and the 3 after them is the component
// count. 0xC2, the progressive frame marker, is the value expected in Process.
const Bytes kFrame = Segment(0xC2, {8, 0x0B, 0xB8, 0x0F, 0xA0, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
const Bytes kScan = Segment(0xDA, {1, 1, 0, 0, 63, 0});

int Read(const Bytes& file, s_ExifInfo& info) {
  CFormat_Exif exif;
  CIOManagerMem mem(const_cast<uint8_t*>(file.data()), static_cast<int64_t>(file.size()));
  return exif.ReadJpegSections(&mem, &info);
}

}  // namespace

TEST(Exif, CameraBlockInBothByteOrders) {
  s_ExifInfo byOrder[2];
  for (int mm = 0; mm < 2; ++mm) {
    s_ExifInfo& e = byOrder[mm];
    // The filler makes fields that the reader leaves unset show up as wrong values. It also gives
    // padding bytes the same known content in both structs, which the memcmp at the end relies on.
    std::memset(&e, 0x5A, sizeof e);
    ASSERT_EQ(Read(Jpeg({App1(CameraBlock(mm).Build()), kFrame, kScan}), e), FMT_OK) << mm;
    EXPECT_EQ(e.IsExif, 1);
    EXPECT_STREQ(e.Make, "Canon");
    EXPECT_STREQ(e.Model, "EOS 5D Mark IV with a very long model n");  // 39 characters
    EXPECT_EQ(e.Orientation, 6);
    EXPECT_FLOAT_EQ(e.XResolution, 72.0f);
    // One centimetre in inches, 1 / 2.54.
    EXPECT_FLOAT_EQ(e.ResolutionUnit, 0.3937008f);
    EXPECT_FLOAT_EQ(e.ExposureTime, 1.0f / 64);
    EXPECT_FLOAT_EQ(e.ApertureFNumber, 4.0f);
    EXPECT_EQ(e.ISOEquivalent, 4000);
    EXPECT_FLOAT_EQ(e.CCDWidth, 1.5f);
    EXPECT_EQ(e.FlashUsed, 1);
    // Bit 0 of the flash value says whether it fired. 0x19 has it set; the 0x10 of the next test
    // does not, so FlashUsed is 0 there.
    EXPECT_EQ(e.FlashValue, 0x19);
    EXPECT_FLOAT_EQ(e.ExposureBias, -1.0f / 3);
    EXPECT_STREQ(e.DateTime, "2024:01:02 03:04:05");
    EXPECT_STREQ(e.Version, "0230");
    EXPECT_STREQ(e.Comments, "Hello");
    EXPECT_EQ(e.Width, 4000);
    EXPECT_EQ(e.Height, 3000);
    EXPECT_EQ(e.IsColor, 1);
    EXPECT_EQ(e.Process, 0xC2);
    EXPECT_EQ(e.Gps.GpsPresent, 1);
    EXPECT_STREQ(e.Gps.Latitude, "N 45d 27m 35.12s");
    EXPECT_STREQ(e.Gps.Longitude, "E  9d 11m  0s");
    EXPECT_STREQ(e.Gps.Altitude, "-123.40m");
    EXPECT_STREQ(e.Gps.TimeStamp, "14h  5m  9s");
    EXPECT_STREQ(e.Gps.Satellites, "5");
  }
  EXPECT_EQ(std::memcmp(&byOrder[0], &byOrder[1], sizeof(s_ExifInfo)), 0);
}

TEST(Exif, ApexAndIsoRules) {
  // An F-number and an exposure time given directly win over the APEX values; ISO 100 stays.
  Tiff t(false);
  // The APEX values would give other results: shutter speed 6 means 2^-6 = 1/64 s and aperture 4
  // means 2^(4/2) = 4.0. The expected 0.004 and 2.8 are the direct 1/250 and 28/10. Type 10 is the
  // signed rational.
  t.dirs = {{t.Rationals(33434, {{1, 250}}), t.Rationals(37377, {{6, 1}}, 10), t.Rationals(33437, {{28, 10}}),
             t.Rationals(37378, {{4, 1}}), t.Short(34855, 100), t.Short(37385, 0x10)}};
  s_ExifInfo e;
  ASSERT_EQ(Read(Jpeg({App1(t.Build()), kScan}), e), FMT_OK);
  EXPECT_FLOAT_EQ(e.ExposureTime, 0.004f);
  EXPECT_FLOAT_EQ(e.ApertureFNumber, 2.8f);
  EXPECT_EQ(e.ISOEquivalent, 100);
  EXPECT_EQ(e.FlashUsed, 0);
  EXPECT_EQ(e.FlashValue, 0x10);
  EXPECT_EQ(e.Gps.GpsPresent, 0);
}

TEST(Exif, NoApp1CommentAndAltitudeWithoutReference) {
  s_ExifInfo e;
  ASSERT_EQ(Read(Jpeg({Segment(0xE0, {'J', 'F', 'I', 'F', 0}), Segment(0xFE, {'a', '\r', '\n', 'b', 7}),
                       Segment(0xFE, {'x'}), kFrame, kScan}), e), FMT_OK);
  EXPECT_EQ(e.IsExif, 0);
  // The carriage return is dropped, the line feed stays and the control byte 7 turns into a
  // question mark. The second comment segment does not replace the first.
  EXPECT_STREQ(e.Comments, "a\nb?");
  EXPECT_EQ(e.Width, 4000);
  EXPECT_STREQ(e.Make, "");

  Tiff t(true);
  // The first directory holds just a pointer to the GPS directory, number 1 in the list, whose
  // altitude and latitude come without their reference tags.
  t.dirs = {{t.Pointer(34853, 1)}, {t.Rationals(6, {{1234, 10}}), t.Rationals(2, {{45, 1}, {1, 1}})}};
  ASSERT_EQ(Read(Jpeg({App1(t.Build()), kScan}), e), FMT_OK);
  EXPECT_EQ(e.IsExif, 1);
  EXPECT_EQ(e.FlashValue, -1);  // no flash tag
  EXPECT_STREQ(e.Gps.Altitude, "");          // no reference tag: the text stays empty
  EXPECT_STREQ(e.Gps.Latitude, "? ?");        // a latitude of two values is skipped
}

// A position in fractional degrees or minutes, or with a full 60 seconds or minutes, is shown in
// whole degrees and minutes with the seconds carried; a plain one keeps its own decimals.
TEST(Exif, GpsPositionsCarryIntoWholeDegreesAndMinutes) {
  // Traced: 92/10 degrees is 9 degrees and 0.2 * 60 = 12 minutes; 275/10 minutes is 27 minutes and
  // 30 seconds. 59 minutes and 60 seconds carry twice, to 10 degrees. 59.996 seconds must not be
  // rounded up to 60. The leading question mark stands for the absent reference tag.
  const struct {
    std::vector<std::pair<int32_t, int32_t>> dms;
    const char* shown;
  } cases[] = {
      {{{92, 10}, {0, 1}, {0, 1}}, "?  9d 12m  0s"},
      {{{9, 1}, {11, 1}, {60, 1}}, "?  9d 12m  0s"},
      {{{9, 1}, {11, 1}, {59996, 1000}}, "?  9d 11m 59.996s"},
      {{{9, 1}, {11, 1}, {599996, 10000}}, "?  9d 11m 59.9996s"},
      {{{9, 1}, {59, 1}, {60, 1}}, "? 10d  0m  0s"},
      {{{9, 1}, {60, 1}, {0, 1}}, "? 10d  0m  0s"},
      {{{45, 1}, {275, 10}, {0, 1}}, "? 45d 27m 30s"},
      {{{45, 1}, {27, 1}, {3512, 100}}, "? 45d 27m 35.12s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    Tiff t(true);
    t.dirs = {{t.Pointer(34853, 1)}, {t.Rationals(4, c.dms)}};
    s_ExifInfo e;
    ASSERT_EQ(Read(Jpeg({App1(t.Build()), kScan}), e), FMT_OK);
    EXPECT_STREQ(e.Gps.Longitude, c.shown);
  }
}

TEST(Exif, SegmentWalkFailures) {
  s_ExifInfo e, before;
  std::memset(&before, 0x33, sizeof before);
  // A segment length counts its own two bytes, so 1 is impossible. In the six-byte case five fill
  // bytes are added and kScan's own 0xFF is the sixth, one short of the run that fails.
  const struct { const char* name; Bytes file; int result; } cases[] = {
      {"not a jpeg", {0x89, 'P', 'N', 'G'}, FMT_FAILED},
      {"empty", {}, FMT_FAILED},
      {"seven fill bytes", {0xFF, 0xD8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, FMT_FAILED},
      {"six fill bytes then a segment", Jpeg({Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, kScan}), FMT_OK},
      {"end before the scan", {0xFF, 0xD8, 0xFF, 0xD9, 0, 2}, FMT_FAILED},
      {"length below 2", {0xFF, 0xD8, 0xFF, 0xE2, 0, 1}, FMT_FAILED},
      {"file ends", Jpeg({kFrame}), FMT_FAILED},
  };
  for (const auto& c : cases) {
    e = before;
    EXPECT_EQ(Read(c.file, e), c.result) << c.name;
    // A failed walk must leave the caller's info byte for byte as it was.
    if (c.result != FMT_OK) {
      EXPECT_EQ(std::memcmp(&e, &before, sizeof e), 0) << c.name;
    }
  }
  // Without a limit on segments this file would just run out and give FMT_FAILED, like the "file
  // ends" case; the different code shows that the count stopped the walk.
  std::vector<Bytes> many(101, Segment(0xE2, {1}));
  EXPECT_EQ(Read(Jpeg(many), e), FMT_ERR_DECODE);

  CFormat_Exif exif;
  EXPECT_EQ(exif.ReadJpegSections("/nonexistent.jpg", &e), FMT_ERR_OPEN);
}

TEST(Exif, BrokenBlocksOnlyClearTheFlag) {
  Tiff good = CameraBlock(false);
  const Bytes tiff = good.Build();
  struct Case {
    const char* name;
    Bytes block;
  };
  std::vector<Case> cases;
  Bytes b = tiff;
  b[0] = 'X';
  cases.push_back({"byte order", b});
  b = tiff;
  b[2] = 43;
  cases.push_back({"mark", b});
  b = tiff;
  // 8 header bytes and a 2-byte entry count come first; within an entry the format follows the
  // 2-byte tag, and the value offset starts at byte 8.
  b[8 + 2 + 2] = 99;  // first entry's format
  cases.push_back({"format", b});
  b = tiff;
  b[8 + 2 + 8] = 0xF0, b[8 + 2 + 9] = 0xFF;  // first entry's value offset far outside
  cases.push_back({"offset", b});
  // 40 bytes hold the header, the entry count and two whole 12-byte entries; the third is cut in
  // the middle.
  cases.push_back({"cut", Bytes(tiff.begin(), tiff.begin() + 40)});
  // A directory that points at itself: nesting is cut off at level 4.
  Tiff loop(false);
  loop.dirs = {{loop.Pointer(34665, 1)}, {loop.Pointer(34665, 1)}};
  cases.push_back({"loop", loop.Build()});
  for (const Case& c : cases) {
    s_ExifInfo e;
    ASSERT_EQ(Read(Jpeg({App1(c.block), kFrame, kScan}), e), FMT_OK) << c.name;
    EXPECT_EQ(e.IsExif, 0) << c.name;
    EXPECT_EQ(e.Width, 4000) << c.name;  // the walk goes on after the block
  }
}

TEST(Exif, ManyLinkedDirectoriesEndQuickly) {
  // Five levels of directories whose every entry points at the next level: a thousand to the fourth
  // power visits unless the walk is cut off.
  Tiff t(false);
  t.dirs.resize(5);
  for (int level = 0; level < 5; ++level)
    for (int i = 0; i < 1000; ++i) t.dirs[level].push_back(level < 4 ? t.Pointer(34665, level + 1) : t.Short(274, 1));
  const Bytes tiff = t.Build();
  // Five directories of 1000 entries at 12 bytes make about 60000 bytes. The block has to fit into
  // one APP1 segment, whose length field has 16 bits.
  ASSERT_LT(tiff.size(), 65000u);
  s_ExifInfo e;
  ASSERT_EQ(Read(Jpeg({App1(tiff), kScan}), e), FMT_OK);
  EXPECT_EQ(e.IsExif, 0);
}

TEST(Exif, ClearInfo) {
  s_ExifInfo e;
  ASSERT_EQ(Read(Jpeg({App1(CameraBlock(false).Build()), kFrame, kScan}), e), FMT_OK);
  ASSERT_EQ(e.IsExif, 1);
  CFormat_Exif exif;
  // Clearing zeroes the whole struct, so FlashValue becomes 0 and not the -1 that a read without a
  // flash tag gives.
  EXPECT_EQ(exif.ClearInfo(&e), 1);
  s_ExifInfo zero;
  std::memset(&zero, 0, sizeof zero);
  EXPECT_EQ(std::memcmp(&e, &zero, sizeof e), 0);
}

TEST(Exif, ReadsFromAFile) {
  tvx::test::TempFolder dir;
  const std::string path = dir.Path() + "e.jpg";
  WriteFile(path, Jpeg({App1(CameraBlock(true).Build()), kFrame, kScan}));
  CFormat_Exif exif;
  s_ExifInfo e;
  ASSERT_EQ(exif.ReadJpegSections(path.c_str(), &e), FMT_OK);
  EXPECT_STREQ(e.Make, "Canon");
}
