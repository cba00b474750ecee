#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "classi/loadsave/record_keys.h"

TEST(RecordKeys, RegistryHoldsEveryKeyInOrder) {
  CTavrixPhotoOzmLoadSaveProject keys(nullptr);
  ASSERT_EQ(keys.Count(), 180u);
  const s_LoadSaveKey* k = keys.Keys();
  EXPECT_STREQ(k[0].text, "[PROJECT THUMB]");
  EXPECT_EQ(k[0].id, 1);
  EXPECT_STREQ(k[179].text, "[END]");
  for (uint32_t i = 0; i < keys.Count(); ++i) {
    EXPECT_EQ(k[i].length, std::strlen(k[i].text)) << k[i].text;
    if (k[i].id == 20000) {
      EXPECT_EQ(k[i + 1].id, 20224);  // the album closer right behind its opener
    }
  }
  const struct { int32_t id; const char* text; } cases[] = {
      {99999, "[END]"}, {20224, "[PHOTOALBUM END]"}, {101, "[LAYER NAME]"}, {10012, "[FILTERLAB COMMANDFILTER FILTERS CHANNEL]"},
      {1053, "[LAYER TEXT FONT PIXELPERINCH]"}, {9008, "[GUIDES END]"}, {11, nullptr}, {-1, nullptr}};
  for (const auto& c : cases) {
    const char* text = keys.GetKeyText(c.id);
    if (c.text) EXPECT_STREQ(text, c.text) << c.id;
    else EXPECT_EQ(text, nullptr) << c.id;
  }
}

TEST(RecordKeys, FormatRecordFillsOurFormatInTheCLocale) {
  CTavrixPhotoOzmLoadSaveProject keys(nullptr);
  EXPECT_EQ(keys.FormatRecord(10, nullptr), "[PROJECT DIM]");
  EXPECT_EQ(keys.FormatRecord(10, " %d %d ", {640, 480}), "[PROJECT DIM] 640 480 ");
  EXPECT_EQ(keys.FormatRecord(104, " %d ", {-7}), "[LAYER OPACITY] -7 ");
  EXPECT_EQ(keys.FormatRecord(107, " %6.8f ", {1.5}), "[LAYER ROTATE ANGLE] 1.50000000 ");
  EXPECT_EQ(keys.FormatRecord(105, " %6.8f %6.8f ", {-0.000000004, 123456.789}),
            "[LAYER SIZE] -0.00000000 123456.78900000 ");
  // Rounded as printf rounds: the double nearest 0.123456785 lies below the halfway point.
  EXPECT_EQ(keys.FormatRecord(62, " %6.8f ", {0.123456785}), "[PROJECT PAPER RATIO] 0.12345678 ");
  EXPECT_EQ(keys.FormatRecord(62, " %6.8f ", {static_cast<double>(0.3f)}), "[PROJECT PAPER RATIO] 0.30000001 ");
  // Width pads as printf pads, non-finite values included.
  EXPECT_EQ(keys.FormatRecord(62, "%6.1f|%-4d|%%", {2.0, 3}), "[PROJECT PAPER RATIO]   2.0|3   |%");
  EXPECT_EQ(keys.FormatRecord(62, " %6.8f ", {1.0 / 0.0}), "[PROJECT PAPER RATIO]    inf ");
}

TEST(RecordKeys, FormatRecordRefusesWhatDoesNotFit) {
  CTavrixPhotoOzmLoadSaveProject keys(nullptr);
  const struct { int32_t id; const char* format; std::initializer_list<s_RecordValue> values; } cases[] = {
      {11, " %d ", {1}},          // no such key
      {10, " %d ", {1.0}},        // a real for an integer
      {10, " %f ", {1}},          // an integer for a real
      {10, " %d %d ", {1}},       // a value missing
      {10, " %d ", {1, 2}},       // a value left over
      {10, nullptr, {1}},         // values without a format
      {10, " %s ", {1}},          // a conversion we do not write
      {10, " %.2d ", {1}},        // precision on an integer
  };
  for (const auto& c : cases) EXPECT_EQ(keys.FormatRecord(c.id, c.format, c.values), "") << c.id << " " << (c.format ? c.format : "null");
}
