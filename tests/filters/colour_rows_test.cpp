// The row converters against the per-pixel ones over every input they can meet: every colour (with
// alpha riding along) for RgbToHsl255Row and RgbToHsvRow, every H, L, S record for HslToRgbRow and
// every H, S, V record for HsvToRgbRow. Rows of odd length reach the vector loops' tails.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "filters/colour_models.h"
#include "filters/hsl255.h"

namespace {

constexpr size_t kAll = size_t(1) << 24;

// Record i of 2^24: its low three bytes are i x step (an odd step, so every three bytes come once),
// its fourth a byte that varies along. Step 1 keeps neighbouring records' upper bytes alike; a large
// step makes every byte differ from record to record, which kernels that move bytes between
// records need.
std::vector<uint8_t> EveryThreeBytes(uint32_t step) {
  std::vector<uint8_t> bytes(4 * kAll);
  for (size_t i = 0; i < kAll; ++i) {
    const uint32_t word = (static_cast<uint32_t>(i) * step & 0xffffff) | static_cast<uint32_t>(i * 37 >> 5) << 24;
    std::memcpy(&bytes[4 * i], &word, 4);
  }
  return bytes;
}

// row(in, out, n) over all 2^24 records in two rows (the second of `tail` records) against one(i).
template <class Row, class One>
void CompareEveryRecord(Row&& row, One&& one, size_t tail, uint32_t step = 1) {
  const std::vector<uint8_t> in = EveryThreeBytes(step);
  std::vector<uint8_t> out(in.size());
  row(in.data(), out.data(), kAll - tail);
  row(&in[4 * (kAll - tail)], &out[4 * (kAll - tail)], tail);
  size_t wrong = 0;
  for (size_t i = 0; i < kAll; ++i) {
    const uint32_t want = one(&in[4 * i]);
    if (std::memcmp(&want, &out[4 * i], 4) != 0 && ++wrong <= 3)
      ADD_FAILURE() << "input " << std::hex << (i * step & 0xffffff);
  }
  EXPECT_EQ(wrong, 0u);
}

template <class T>
uint32_t Word(const T& record) {
  uint32_t w;
  std::memcpy(&w, &record, 4);
  return w;
}

template <class T>
T Record(const uint8_t* bytes) {
  T record;
  std::memcpy(&record, bytes, 4);
  return record;
}

TEST(ColourRows, EveryColourGivesTheBytesOfRgbToHsl255) {
  CompareEveryRecord(RgbToHsl255Row, [](const uint8_t* p) { return Word(RgbToHsl255(p)); }, 3);
}

TEST(ColourRows, EveryRecordGivesTheBytesOfHslToRgb) {
  CompareEveryRecord(HslToRgbRow, [](const uint8_t* p) { return Word(HslToRgb(Record<s_Hsl8>(p))); }, 5);
}

// Where the processor has AVX-512, the HSL rows above take their kernels; these are the paths of the others.
TEST(ColourRows, EveryRecordGivesTheBytesOfHslToRgbWithoutTheKernel) {
  CompareEveryRecord(hsl255_detail::HslToRgbRowPlain,
                     [](const uint8_t* p) { return Word(HslToRgb(Record<s_Hsl8>(p))); }, 5);
  CompareEveryRecord(hsl255_detail::RgbToHsl255RowPlain, [](const uint8_t* p) { return Word(RgbToHsl255(p)); }, 3);
  if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) GTEST_SKIP() << "no AVX2 and FMA here";
  CompareEveryRecord(hsl255_detail::HslToRgbRowAvx2,
                     [](const uint8_t* p) { return Word(HslToRgb(Record<s_Hsl8>(p))); }, 5);
  CompareEveryRecord(hsl255_detail::RgbToHsl255RowAvx2, [](const uint8_t* p) { return Word(RgbToHsl255(p)); }, 3);
}

TEST(ColourRows, EveryColourGivesTheBytesOfRgbToHsv) {
  CompareEveryRecord(RgbToHsvRow, [](const uint8_t* p) { return Word(RgbToHsv(s_Pixel32::From(p))); }, 7);
}

// Where the processor has AVX-512, RgbToHsvRow above takes that kernel; these are the paths of the others.
TEST(ColourRows, EveryColourGivesTheBytesOfRgbToHsvWithoutTheKernel) {
  CompareEveryRecord(colour_models_detail::RgbToHsvRowPlain,
                     [](const uint8_t* p) { return Word(RgbToHsv(s_Pixel32::From(p))); }, 7);
  if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) GTEST_SKIP() << "no AVX2 and FMA here";
  CompareEveryRecord(colour_models_detail::RgbToHsvRowAvx2,
                     [](const uint8_t* p) { return Word(RgbToHsv(s_Pixel32::From(p))); }, 7);
}

// HsvToRgbRow divides by 255 where the per-pixel converter reads the unit table.
TEST(ColourRows, UnitTableHoldsTheFloatQuotients) {
  for (int x = 0; x < 256; ++x)
    EXPECT_EQ(colour_models_detail::kHsvTables.unit[x], static_cast<float>(x) / 255.0f) << x;
  // The vector kernels multiply by the rounded 1 / 255 and correct by the fused residual once.
  for (int x = 0; x < 256; ++x) {
    const float fx = static_cast<float>(x), r = 1.0f / 255.0f, u = fx * r;
    EXPECT_EQ(std::fma(std::fma(-u, 255.0f, fx), r, u), fx / 255.0f) << x;
  }
}

TEST(ColourRows, EveryRecordGivesTheBytesOfHsvToRgb) {
  CompareEveryRecord(HsvToRgbRow, [](const uint8_t* p) { return Word(HsvToRgb(Record<s_Hsv8>(p))); }, 1);
}

// MapHsvRow and its paths below AVX-512 VBMI against mapping each record: identity maps, maps drawn
// at random, maps that send bytes to 0 (so a saturation mapped to 0 keeps its hue; only a saturation
// that was 0 marks it) and maps that reverse or scatter the bytes (every 16-entry part of such a map
// differs from its neighbours).
TEST(ColourRows, EveryRecordThroughHsvMapsGivesTheBytesOfMappingEach) {
  using MapRow = void (*)(uint8_t*, size_t, const uint8_t*, const uint8_t*);
  std::vector<MapRow> rows = {MapHsvRow, colour_models_detail::MapHsvRowPlain};
  if (__builtin_cpu_supports("avx2")) rows.push_back(colour_models_detail::MapHsvRowAvx2);
  std::mt19937 random(17);
  std::uniform_int_distribution<int> byte(0, 255);
  enum Kind { kIdentity, kRandom, kToZero, kReversed };
  for (Kind kind : {kIdentity, kRandom, kToZero, kReversed}) {
    uint8_t sMap[256], vMap[256];
    for (int i = 0; i < 256; ++i) {
      const int reversed = 255 - i;
      sMap[i] = static_cast<uint8_t>(kind == kIdentity   ? i
                                     : kind == kRandom   ? byte(random)
                                     : kind == kToZero   ? (i % 3 == 0 ? 0 : reversed)
                                                         : reversed);
      vMap[i] = static_cast<uint8_t>(kind == kIdentity   ? i
                                     : kind == kRandom   ? byte(random)
                                     : kind == kToZero   ? (i % 5 == 0 ? 0 : i)
                                                         : (i * 7 + 3) & 255);
    }
    for (MapRow mapRow : rows)
      CompareEveryRecord(
          [&](const uint8_t* in, uint8_t* out, size_t n) {
            std::memcpy(out, in, 4 * n);
            mapRow(out, n, sMap, vMap);
          },
          [&](const uint8_t* p) {
            s_Hsv8 hsv = Record<s_Hsv8>(p);
            if (hsv.S == 0) hsv.H = 255;
            hsv.S = sMap[hsv.S];
            hsv.V = vMap[hsv.V];
            return Word(hsv);
          },
          15, 0x9e3779);
  }
}

// The mapped conversion and its AVX2 path against mapping each record, then HslToRgb: identity maps,
// maps drawn at random (any byte to any byte, so every hue, lightness and saturation is reached
// mapped), the lightness alone mapped at random (the maps that keep every byte are skipped), and maps
// that reverse the bytes, all three or the saturation alone. The records' bytes all differ from their
// neighbours', for the kernels that move them between records.
TEST(ColourRows, EveryRecordThroughMapsGivesTheBytesOfMappingThenHslToRgb) {
  using MappedRow = void (*)(const uint8_t*, uint8_t*, size_t, const HslRowMaps&);
  std::vector<MappedRow> rows = {HslToRgbMappedRow};
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
    rows.push_back(hsl255_detail::HslToRgbMappedRowAvx2);
  std::mt19937 random(31);
  std::uniform_int_distribution<int> byte(0, 255);
  // Bit m: map m (hue, lightness, saturation) drawn at random, or reversed.
  const struct { int random, reversed; } kinds[] = {{0, 0}, {7, 0}, {2, 0}, {0, 7}, {0, 4}};
  for (const auto& kind : kinds) {
    uint8_t maps3[3][256];
    for (int m = 0; m < 3; ++m)
      for (int i = 0; i < 256; ++i)
        maps3[m][i] = static_cast<uint8_t>(kind.random >> m & 1     ? byte(random)
                                           : kind.reversed >> m & 1 ? 255 - i
                                                                    : i);
    const uint8_t *hue = maps3[0], *light = maps3[1], *saturation = maps3[2];
    const HslRowMaps maps(hue, light, saturation);
    for (MappedRow mappedRow : rows)
      CompareEveryRecord([&](const uint8_t* in, uint8_t* out, size_t n) { mappedRow(in, out, n, maps); },
                         [&](const uint8_t* p) {
                           s_Hsl8 hsl = Record<s_Hsl8>(p);
                           hsl.H = hue[hsl.H];
                           hsl.L = light[hsl.L];
                           hsl.S = saturation[hsl.S];
                           return Word(HslToRgb(hsl));
                         },
                         9, 0x9e3779);
  }
}

}  // namespace
