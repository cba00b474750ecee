// The EXIF lines of the project through the four EXIF commands.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine_fixtures.h"

namespace {

using Lines = std::vector<std::string>;

// Each helper drives one command through Run: 19 returns a pointer to the flag, while 20 and 22
// fill a list of lines. Camera returns a reference into the open project's own record, so a test
// can change a field and read the lines again without reloading anything.
class ExifOpsTest : public tvx::test::EngineTest {
 protected:
  // A project whose record holds one camera's data.
  s_ExifInfo& Camera() {
    OpenPattern(4, 4);
    s_ExifInfo& e = engine->GetProject().exif;
    std::strcpy(e.Version, "0230");
    std::strcpy(e.Make, "Canon");
    std::strcpy(e.Model, "EOS 5D");
    std::strcpy(e.DateTime, "2024:01:02 03:04:05");
    e.Width = 4000;
    e.Height = 3000;
    e.FlashValue = 25;
    e.FocalLength = 50;
    // Printed in millimetres: 1.5 * 25.4 gives the expected "38.10 mm".
    e.CCDWidth = 1.5f;  // inches
    e.ExposureTime = 0.004f;
    e.ApertureFNumber = 2.8f;
    e.Distance = 3.25f;
    e.ExposureMode = 1;
    e.ISOEquivalent = 5;
    e.ExposureBias = -0.33f;
    e.Brightness = 1.5f;
    e.WhiteBalance = 0;
    e.DistanceRange = 3;
    e.ExposureProgram = 2;
    e.MeteringMode = 5;
    e.IsExif = 1;
    return e;
  }
  Lines Exif() {
    // The list starts with a stale entry. Since the tests compare whole lists, this shows that the
    // command replaces the old content and does not append to it.
    Lines lines{"old"};
    EXPECT_EQ(Run(20, &lines), nullptr);
    return lines;
  }
  Lines Gps() {
    Lines lines{"old"};
    Run(22, &lines);
    return lines;
  }
  // The returned cell is read without a null check, so this helper needs command 19 to answer with
  // a cell even when the project has no EXIF; there the flag reads 0.
  int32_t IsExif() { return *static_cast<const int32_t*>(Run(19)); }
};

TEST_F(ExifOpsTest, WithoutExifEveryLineSaysNoData) {
  OpenPattern(4, 4);
  EXPECT_EQ(IsExif(), 0);
  EXPECT_EQ(Exif(), Lines(20, "No Data"));
  EXPECT_EQ(Gps(), Lines(5, "No Data"));
}

TEST_F(ExifOpsTest, TwentyLinesOfACamera) {
  Camera();
  EXPECT_EQ(IsExif(), 1);
  // The order is part of the contract. Later tests pick lines by index, such as 6 for the flash, 9
  // for the exposure time and 11 for the distance.
  const Lines expected = {"0230",
                          "Canon",
                          "EOS 5D",
                          "2024:01:02 03:04:05",
                          "4000",
                          "3000",
                          "Yes: Auto",
                          "50.0 mm",
                          "38.10 mm",
                          "(1/250) s",
                          "f/2.8",
                          "3.25 m",
                          "Manual",
                          " 5 ",
                          "-0.33 ",
                          "1.50 ",
                          "Auto",
                          "Distant",
                          "Exposure Program : Normal program",
                          "Pattern"};
  EXPECT_EQ(Exif(), expected);
  // EXIF without a GPS block.
  EXPECT_EQ(Gps(), Lines(5, "No Data"));
}

TEST_F(ExifOpsTest, LineTextsByValue) {
  s_ExifInfo& e = Camera();
  struct Case {
    float exposure;
    int32_t flash;
    const char* exposureText;
    const char* flashText;
  };
  // Exposure times of 0.5 and below print as a rounded reciprocal, for example 1 / 0.005 as
  // "(1/200) s". 0.8 and 2.5 print as decimals, and 0 leaves the line empty.
  const Case cases[] = {
      {0.004f, -1, "(1/250) s", "No Info"},
      {0.8f, 24, "0.800 s", "No : Auto"},
      {0.005f, 16, "(1/200) s", "No "},
      {0.5f, 3, "(1/2) s", "No Info"},
      {2.5f, 95, "2.500 s", "Yes: Auto Red Eye Reducion Mode with Light detected "},
      {0, 7, "", "Yes: Strobe light detected"},
      {1e-12f, 0, "(1/2147483647) s", "No "},  // the reciprocal held to the int range
  };
  for (const Case& c : cases) {
    e.ExposureTime = c.exposure;
    e.FlashValue = c.flash;
    const Lines lines = Exif();
    // Fatal on purpose, because the next lines index into the list.
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[9], c.exposureText) << c.exposure;
    EXPECT_EQ(lines[6], c.flashText) << c.flash;
  }

  // Values outside the tables: open lines stay empty, the others have their stated text.
  e.Distance = -1;
  e.ExposureMode = 3;
  e.WhiteBalance = 2;
  e.DistanceRange = 0;
  e.ExposureProgram = 9;
  e.MeteringMode = 255;
  // A value of 100 prints without the leading space that 5 has in " 5 ".
  e.ISOEquivalent = 100;
  const Lines lines = Exif();
  EXPECT_EQ(lines[11], "Infinite");
  EXPECT_EQ(lines[12], "");
  EXPECT_EQ(lines[13], "100 ");
  EXPECT_EQ(lines[16], "");
  EXPECT_EQ(lines[17], "");
  EXPECT_EQ(lines[18], "No Info for Exposure Program");
  EXPECT_EQ(lines[19], "Default");
}

TEST_F(ExifOpsTest, GpsLinesAndClear) {
  s_ExifInfo& e = Camera();
  // The GPS lines depend on this flag; with only the camera data set they all say "No Data".
  e.Gps.GpsPresent = 1;
  std::strcpy(e.Gps.Latitude, "N 45d 27m 35.12s");
  std::strcpy(e.Gps.Longitude, "E  9d 11m  0s");
  std::strcpy(e.Gps.Altitude, "-123.40m");
  std::strcpy(e.Gps.TimeStamp, "14h  5m  9s");
  std::strcpy(e.Gps.Satellites, "5");
  EXPECT_EQ(Gps(), (Lines{"N 45d 27m 35.12s", "E  9d 11m  0s", "-123.40m", "14h  5m  9s", "5"}));

  EXPECT_EQ(Run(21), nullptr);
  EXPECT_EQ(IsExif(), 0);
  // Read through the reference taken before the clear, so the command must reset the record in
  // place.
  EXPECT_EQ(e.Gps.GpsPresent, 0);
  EXPECT_EQ(Exif(), Lines(20, "No Data"));
  EXPECT_EQ(Gps(), Lines(5, "No Data"));
}

}  // namespace
