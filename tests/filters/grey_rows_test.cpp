// The grey filters that go through GreyLevelRow against their plain per-pixel formulas over every
// colour but white (a 4095 x 4097 picture, alpha varying along), on 8 workers whose parts end inside
// the row converter's chunks, and in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "filters/grey_rows.h"
#include "filters/pixel_loop.h"
#include "registry_run.h"
#include "surface/surface_math.h"

namespace {

using tvx::test::DefaultValues;
using tvx::test::RunRegistered;

std::unique_ptr<CSurfaceData> EveryColour() {
  const int w = 4095, h = 4097;
  auto s = std::make_unique<CSurfaceData>(w, h, 4, CMemManager::ModeRam);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t i = uint32_t(y) * w + x;
      const uint32_t word = i | (i * 37 >> 5) << 24;
      std::memcpy(s->GetPixelPtr(x, y), &word, 4);
    }
  return s;
}

// Every pixel of `got` against want(source pixel) as B = G = R = grey and the given alpha.
void ExpectGreys(const CSurfaceData& src, const CSurfaceData& got, const std::function<uint8_t(const uint8_t*)>& grey,
                 bool keepAlpha, const char* what) {
  size_t wrong = 0;
  for (int y = 0; y < src.GetHeight(); ++y)
    for (int x = 0; x < src.GetWidth(); ++x) {
      const uint8_t* s = src.GetPixelPtr(x, y);
      const uint8_t g = grey(s);
      const uint8_t want[4] = {g, g, g, keepAlpha ? s[3] : uint8_t(0)};
      if (std::memcmp(want, got.GetPixelPtr(x, y), 4) != 0 && ++wrong <= 3)
        ADD_FAILURE() << what << " at " << x << "," << y;
    }
  EXPECT_EQ(wrong, 0u) << what;
}

TEST(GreyRows, GreyFiltersKeepTheirPixelFormulas) {
  auto src = EveryColour();
  auto grey = [](const uint8_t* s) { return int(GreyOf(s[2], s[1], s[0])); };
  // 18: the grey plus the slider's offset from 128, limited to 0..255, alpha kept.
  for (int value : {128, 0, 255, 60}) {
    s_FiltriValues v = DefaultValues(18);
    v.Value[0] = value;
    ExpectGreys(*src, *RunRegistered(18, src.get(), &v, 8),
                [&](const uint8_t* s) { return uint8_t(std::clamp(grey(s) + value - 128, 0, 255)); }, true, "18");
  }
  // 52: the grey through the curve, limited to 0..255, alpha 0.
  s_FiltriValues curve = DefaultValues(52);
  for (int i = 0; i < 256; ++i) curve.Curve[i] = int16_t((i * 7) % 320 - 30);
  ExpectGreys(*src, *RunRegistered(52, src.get(), &curve, 8),
              [&](const uint8_t* s) { return ClampByte(curve.Curve[grey(s)]); }, false, "52");
  // 46: the grey through two quadratic segments between the three offsets, alpha 0.
  s_FiltriValues levels = DefaultValues(46);
  levels.Value[0] = -40, levels.Value[1] = 90, levels.Value[2] = -200;
  ExpectGreys(*src, *RunRegistered(46, src.get(), &levels, 8), [&](const uint8_t* s) {
    const int i = grey(s), k = i < 128 ? i : i - 128;
    const float q = static_cast<float>(k * (1.0 / 127.0));
    const float t = static_cast<float>(double(q) * q);
    const int v0 = levels.Value[0], v1 = levels.Value[1], v2 = levels.Value[2];
    return TruncClampByte(i < 128 ? (v0 + i) + double(v1 - v0) * t : (v1 + i) + double(v2 - v1) * t);
  }, false, "46");
}

// One row as its own source and destination, with a tail shorter than a chunk.
TEST(GreyRows, InPlace) {
  uint8_t level[256];
  uint32_t words[256];
  for (int i = 0; i < 256; ++i) level[i] = uint8_t(255 - i);
  GreyWords(level, words);
  std::vector<uint8_t> row(4 * 131), original;
  for (size_t i = 0; i < row.size(); ++i) row[i] = uint8_t(i * 29 + 3);
  original = row;
  GreyLevelRow(row.data(), row.data(), 131, words, 0xFF000000u);
  for (size_t k = 0; k < 131; ++k) {
    const uint8_t* s = &original[4 * k];
    const uint8_t g = uint8_t(255 - GreyOf(s[2], s[1], s[0]));
    EXPECT_EQ(row[4 * k], g);
    EXPECT_EQ(row[4 * k + 1], g);
    EXPECT_EQ(row[4 * k + 2], g);
    EXPECT_EQ(row[4 * k + 3], s[3]);
  }
}

}  // namespace
