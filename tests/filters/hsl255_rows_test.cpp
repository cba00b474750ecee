// The row converters against the per-pixel ones over every input they can meet: every colour (with
// alpha riding along) for RgbToHsl255Row, every H, L, S record for HslToRgbRow. Rows of odd length
// reach the vector loops' tails.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "filters/hsl255.h"

namespace {

constexpr size_t kAll = size_t(1) << 24;

// Record i of 2^24: its low three bytes are i, its fourth a byte that varies along.
std::vector<uint8_t> EveryThreeBytes() {
  std::vector<uint8_t> bytes(4 * kAll);
  for (size_t i = 0; i < kAll; ++i) {
    const uint32_t word = static_cast<uint32_t>(i) | static_cast<uint32_t>(i * 37 >> 5) << 24;
    std::memcpy(&bytes[4 * i], &word, 4);
  }
  return bytes;
}

TEST(Hsl255Rows, EveryColourGivesTheBytesOfRgbToHsl255) {
  const std::vector<uint8_t> pixels = EveryThreeBytes();
  std::vector<uint8_t> hsl(pixels.size());
  RgbToHsl255Row(pixels.data(), hsl.data(), kAll - 3);
  RgbToHsl255Row(&pixels[4 * (kAll - 3)], &hsl[4 * (kAll - 3)], 3);
  size_t wrong = 0;
  for (size_t i = 0; i < kAll; ++i) {
    const s_Hsl8 want = RgbToHsl255(&pixels[4 * i]);
    if (std::memcmp(&want, &hsl[4 * i], 4) != 0 && ++wrong <= 3) ADD_FAILURE() << "colour " << std::hex << i;
  }
  EXPECT_EQ(wrong, 0u);
}

TEST(Hsl255Rows, EveryRecordGivesTheBytesOfHslToRgb) {
  const std::vector<uint8_t> hsl = EveryThreeBytes();
  std::vector<uint8_t> pixels(hsl.size());
  HslToRgbRow(hsl.data(), pixels.data(), kAll - 5);
  HslToRgbRow(&hsl[4 * (kAll - 5)], &pixels[4 * (kAll - 5)], 5);
  size_t wrong = 0;
  for (size_t i = 0; i < kAll; ++i) {
    s_Hsl8 record;
    std::memcpy(&record, &hsl[4 * i], 4);
    const s_Pixel32 want = HslToRgb(record);
    if (std::memcmp(&want, &pixels[4 * i], 4) != 0 && ++wrong <= 3) ADD_FAILURE() << "record " << std::hex << i;
  }
  EXPECT_EQ(wrong, 0u);
}

}  // namespace
