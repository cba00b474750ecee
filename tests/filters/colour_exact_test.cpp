// The table-driven colour conversions against verbatim copies of the plain ones they replaced, for
// every one of the 2^24 inputs: bytes in, bytes out, so this is the whole proof that not a single
// output byte changed.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>

#include "filters/colour_models.h"
#include "filters/filter_template.h"
#include "filters/hsl255.h"
#include "filters/hsv255.h"
#include "filters/lab8.h"
#include "platform/os/workers.h"
#include "tests/filters/colour_reference.h"

namespace {

// same(a, b, c) for every byte triple, spread over 8 workers by the first byte. Returns the number
// of triples that differ and names the first one found.
template <class Same>
int64_t CountDifferences(Same&& same, std::string& first) {
  std::atomic<int64_t> wrong{0};
  std::mutex m;
  tvx::os::RunOnWorkers(8, [&](int worker) {
    int64_t local = 0;
    for (int a = worker; a < 256; a += 8)
      for (int b = 0; b < 256; ++b)
        for (int c = 0; c < 256; ++c) {
          if (same(uint8_t(a), uint8_t(b), uint8_t(c))) continue;
          if (local++ == 0) {
            std::lock_guard<std::mutex> lock(m);
            if (first.empty()) first = std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c);
          }
        }
    wrong += local;
  });
  return wrong;
}

// Alpha varies with the input, so that a conversion that drops or mixes it shows.
uint8_t AlphaOf(uint8_t a, uint8_t b, uint8_t c) { return uint8_t(a ^ (b * 3) ^ (c * 7)); }

TEST(ColourExact, HsvToRgbEveryHsv) {
  std::string first;
  const int64_t wrong = CountDifferences(
      [](uint8_t h, uint8_t s, uint8_t v) {
        const s_Hsv8 hsv{h, s, v, AlphaOf(h, s, v)};
        return HsvToRgb(hsv) == reference::HsvToRgb(hsv);
      },
      first);
  EXPECT_EQ(wrong, 0) << "first H,S,V: " << first;
}

TEST(ColourExact, RgbToHsvEveryColour) {
  std::string first;
  const int64_t wrong = CountDifferences(
      [](uint8_t r, uint8_t g, uint8_t b) {
        const s_Pixel32 px{b, g, r, AlphaOf(r, g, b)};
        return RgbToHsv(px) == reference::RgbToHsv(px) && RgbToHsv255(px) == reference::RgbToHsv255(px);
      },
      first);
  EXPECT_EQ(wrong, 0) << "first R,G,B: " << first;
}

TEST(ColourExact, Hsl255EveryInput) {
  std::string first;
  const int64_t wrong = CountDifferences(
      [](uint8_t a, uint8_t b, uint8_t c) {
        const uint8_t alpha = AlphaOf(a, b, c);
        const s_Pixel32 px{c, b, a, alpha};
        const s_Hsl8 hsl{a, b, c, alpha};
        return RgbToHsl255(px) == reference::RgbToHsl255(px) && HslToRgb(hsl) == reference::HslToRgb(hsl);
      },
      first);
  EXPECT_EQ(wrong, 0) << "first triple: " << first;
}

TEST(ColourExact, RgbToLab8EveryColour) {
  const CFilterTemplate32::CFilterTemplate32Color helper;
  const reference::LabHelper plain;
  std::string first;
  const int64_t wrong = CountDifferences(
      [&](uint8_t r, uint8_t g, uint8_t b) {
        const uint8_t px[4] = {b, g, r, 0};
        uint8_t l1, a1, b1, l2, a2, b2;
        helper.RgbToLab8(px, l1, a1, b1);
        plain.RgbToLab8(px, l2, a2, b2);
        return l1 == l2 && a1 == a2 && b1 == b2 && lab8::Lightness8(px, helper.Epsilon) == l2;
      },
      first);
  EXPECT_EQ(wrong, 0) << "first R,G,B: " << first;
}

}  // namespace
