// The EXIF listing of the project: the panel shows these lines beside the captions of the catalogue,
// line n beside caption n. The texts are not translated.
#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/tavrix_ozm.h"
#include "formats/exif.h"
#include "platform/os/number_text.h"

namespace {

// These counts must equal the number of texts that GetExif and GetExifGPS list, or the lines
// without data would no longer match the captions.
constexpr int kExifLines = 20;
constexpr int kGpsLines = 5;
constexpr const char* kNoData = "No Data";

template <size_t N>
std::string Text(const char (&field)[N]) {
  // The length stops at N, so a field that fills its array without a closing zero is not read past
  // its end.
  return std::string(field, strnlen(field, N));
}

// Only ever lengthens: "7" at width 3 gets two leading spaces, while a text wider than the width
// comes back whole, never cut.
std::string PadLeft(std::string text, size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// printf's "%<width>.<decimals>f" in the C locale.
std::string Fixed(double value, int width, int decimals) {
  // The width counts the point and the decimals: 5 at width 4 with 1 decimal gives "5.0" with one
  // leading space.
  return PadLeft(tvx::os::FormatFixed(value, decimals), static_cast<size_t>(width));
}

// Tries the listed values first and falls back on whether the number is odd or even. The order
// matters, since every listed value is odd and would otherwise end as "No Info".
std::string FlashText(int32_t value) {
  static const struct {
    int32_t value;
    const char* text;
  } kFired[] = {
      {5, "Yes: Strobe light not detected"},
      {7, "Yes: Strobe light detected"},
      {9, "Yes: Manual"},
      {13, "Yes: Manual light not detected"},
      {15, "Yes: Manual light detected"},
      {25, "Yes: Auto"},
      {29, "Yes: Auto  light not detected"},
      {31, "Yes: Auto  light detected"},
      {65, "Yes: Red Eye Reducion Mode"},
      {69, "Yes: Red Eye Reducion Mode without Light detected "},
      {71, "Yes: Red Eye Reducion Mode with Light detected "},
      {73, "Yes: Manual Red Eye Reducion Mode"},
      {77, "Yes: Manual Red Eye Reducion Mode without Light detected "},
      {79, "Yes: Manual Red Eye Reducion Mode with Light detected "},
      {89, "Yes: Auto Red Eye Reducion Mode"},
      {93, "Yes: Auto Red Eye Reducion Mode without Light detected "},
      {95, "Yes: Auto Red Eye Reducion Mode with Light detected "},
  };
  if (value < 0) return "No Info";
  for (const auto& f : kFired)
    if (f.value == value) return f.text;
  // Negative values have already left, so the remainder is 0 or 1 here. An unlisted odd value such
  // as 11 gives "No Info"; an even one such as 16 gives "No ", and 24 alone adds "Auto".
  if (value % 2 == 1) return "No Info";
  return value == 24 ? "No : Auto" : "No ";
}

std::string ExposureText(float time) {
  const double t = time;
  // A zero time gives an empty text and must leave before the division below.
  if (t == 0) return "";
  std::string text = t >= 0.01 ? Fixed(t, 5, 3) + " s" : Fixed(t, 6, 4) + " s";
  // Times up to half a second are shown as a fraction instead of decimals. Adding 0.5 before the
  // cast rounds to the nearest whole number: 0.0167 gives 59.88 + 0.5 = 60.38, so "(1/60) s",
  // while 2 stays "2.000 s".
  if (t <= 0.5) {
    // The reciprocal of a tiny time is held to the int range.
    const double r = std::clamp(1.0 / t + 0.5, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
    text = "(1/" + tvx::os::FormatInt(static_cast<int32_t>(r)) + ") s";
  }
  return text;
}

// The text of `value` among `texts` starting at `first`, or `other`.
template <size_t N>
std::string Pick(int32_t value, int32_t first, const char* const (&texts)[N], const char* other) {
  // The lower bound is tested first, so the index below cannot be negative. With three texts and a
  // first value of 1, values 1 to 3 pick a text, while 0 and 4 give the fallback.
  if (value < first || value - first >= static_cast<int32_t>(N)) return other;
  return texts[value - first];
}

}  // namespace

// Replaces the caller's lines with exactly kExifLines texts, with or without data. A value that
// has no text still fills its line, because a dropped line would move the later ones beside the
// wrong captions. A negative distance reads "Infinite".
void CTavrixOzm::GetExif(std::vector<std::string>* lines) const {
  if (!lines) return;
  lines->clear();
  const s_ExifInfo& e = project.exif;
  if (!e.IsExif) {
    lines->assign(kExifLines, kNoData);
    return;
  }
  // In these tables a text's position is its value minus the first value given to Pick, so the
  // order must not change.
  static const char* const kExposureModes[] = {"Data not detected", "Manual", "Auto bracketing "};
  static const char* const kWhiteBalances[] = {"Auto", "Manual"};
  static const char* const kDistanceRanges[] = {"Macro", "Close", "Distant"};
  static const char* const kPrograms[] = {
      "Exposure Program : Manual",
      "Exposure Program : Normal program",
      "Exposure Program : Aperture priority",
      "Exposure Program : Shutter priority",
      "Exposure Program : Creative program (biased toward depth of field)",
      "Exposure Program : Action program (biased toward fast shutter speed)",
      "Exposure Program : Portrait mode (for closeup photos with the background out of focus)",
      "Exposure Program : Landscape mode (for landscape photos with the background in focus)",
  };
  static const char* const kMetering[] = {"Default", "Average", "CenterWeightedAverage", "Spot",
                                          "MultiSpot", "Pattern", "Partial"};
  // A width of 0.9 inches gives 0.9 * 25.4 = 22.86, shown as "22.86 mm".
  constexpr double kMmPerInch = 25.4;
  *lines = {
      Text(e.Version),
      Text(e.Make),
      Text(e.Model),
      Text(e.DateTime),
      tvx::os::FormatInt(e.Width),
      tvx::os::FormatInt(e.Height),
      FlashText(e.FlashValue),
      Fixed(e.FocalLength, 4, 1) + " mm",
      Fixed(e.CCDWidth * kMmPerInch, 4, 2) + " mm",  // the reader keeps the width in inches
      ExposureText(e.ExposureTime),
      "f/" + Fixed(e.ApertureFNumber, 3, 1),
      e.Distance >= 0 ? Fixed(e.Distance, 4, 2) + " m" : "Infinite",
      Pick(e.ExposureMode, 0, kExposureModes, ""),
      PadLeft(tvx::os::FormatInt(e.ISOEquivalent), 2) + " ",
      Fixed(e.ExposureBias, 4, 2) + " ",
      Fixed(e.Brightness, 4, 2) + " ",
      Pick(e.WhiteBalance, 0, kWhiteBalances, ""),
      Pick(e.DistanceRange, 1, kDistanceRanges, ""),
      Pick(e.ExposureProgram, 1, kPrograms, "No Info for Exposure Program"),
      Pick(e.MeteringMode, 0, kMetering, "Default"),
  };
}

void CTavrixOzm::GetExifGPS(std::vector<std::string>* lines) const {
  if (!lines) return;
  lines->clear();
  const s_ExifInfo& e = project.exif;
  // Both marks are needed: a photo with EXIF data but no position also gets the kGpsLines
  // placeholder lines.
  if (!e.IsExif || !e.Gps.GpsPresent) {
    lines->assign(kGpsLines, kNoData);
    return;
  }
  *lines = {Text(e.Gps.Latitude), Text(e.Gps.Longitude), Text(e.Gps.Altitude), Text(e.Gps.TimeStamp),
            Text(e.Gps.Satellites)};
}

void CTavrixOzm::ClearExif() {
  // The local object only lends its ClearInfo, which is given the project's own record.
  CFormat_Exif exif;
  exif.ClearInfo(&project.exif);
}
