#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "filters/colour_models.h"
#include "filters/hsv255.h"
#include "filters/pixel_loop.h"
#include "point_filter_support.h"

namespace {

using Px = s_Pixel32;  // B, G, R, A
using tvx::test::DefaultsOf;
using tvx::test::Describe;
using tvx::test::RunOne;

TEST(VividPastel, Descriptors) {
  EXPECT_EQ(Describe(26), "03.00.00 0,1,0,0 p0 m1 | 0:__LIVELLO__:1..200=50");
  for (FilterId id : {23, 24, 59, 60}) EXPECT_EQ(Describe(id), "03.00.00 0,0,0,0 p0 m1") << id;
}

// The HSV filters: expected pixels as HsvToRgb of the byte HSV that the filter must reach. The
// source colours in byte HSV: (B 30, G 100, R 200) is H 17, S 216, V 200; (20, 50, 100) is
// H 15, S 204, V 100; (90, 100, 110) is H 21, S 46, V 110.
TEST(VividPastel, HsvFilters) {
  const struct { FilterId id; std::function<void(s_FiltriValues&)> set; Px in, out; const char* what; } cases[] = {
      {26, {}, {77, 77, 77, 200}, {77, 77, 77, 200}, "vivid: grey stays grey"},
      {26, {}, {254, 254, 255, 200}, {255, 255, 255, 200}, "vivid: a near-grey stays grey, not black"},
      {26, {}, {30, 100, 200, 9}, HsvToRgb({17, 255, 200, 9}), "vivid: default factor 1.55, clamped"},
      {26, [](auto& v) { v.Value[0] = 1; }, {30, 100, 200, 9}, HsvToRgb({17, 228, 200, 9}), "vivid: 216 x 1.06"},
      {26, [](auto& v) { v.ChannelMask = 1; }, {30, 100, 200, 9}, {30, 100, HsvToRgb({17, 255, 200, 9}).R, 9},
       "vivid: red only"},
      {26, [](auto& v) { v.ChannelMask = 6; }, {30, 100, 200, 9},
       {HsvToRgb({17, 255, 200, 9}).B, HsvToRgb({17, 255, 200, 9}).G, 200, 9}, "vivid: green and blue"},
      {26, [](auto& v) { v.ChannelMask = 0; }, {30, 100, 200, 9}, {30, 100, 200, 9}, "vivid: no channel"},
      {23, {}, {0, 0, 255, 9}, HsvToRgb({0, 42, 255, 9}), "pastel: full red to saturation 42"},
      {23, {}, {0, 0, 0, 9}, {80, 80, 80, 9}, "pastel: value at least 80"},
      {23, {}, {20, 50, 100, 9}, HsvToRgb({15, 42, 133, 9}), "pastel: value x 1.33"},
      {23, {}, {90, 100, 110, 9}, HsvToRgb({21, 46, 146, 9}), "pastel: low saturation kept"},
      {24, {}, {0, 0, 0, 9}, {85, 85, 85, 9}, "felt pen: black to grey 85"},
      {24, {}, {20, 50, 100, 9}, HsvToRgb({15, 255, 100, 9}), "felt pen: 204 + 102 limited"},
      {24, {}, {90, 100, 110, 9}, HsvToRgb({21, 69, 110, 9}), "felt pen: 46 + 23"},
  };
  for (const auto& c : cases) {
    s_FiltriValues v = DefaultsOf(c.id);
    if (c.set) c.set(v);
    EXPECT_EQ(RunOne(c.id, c.in, v), c.out) << c.what;
  }
}

TEST(VividPastel, FastTables) {
  const struct { FilterId id; Px in, out; } cases[] = {
      {59, {0, 0, 0, 9}, {26, 26, 26, 0}},          {59, {255, 100, 200, 9}, {229, 116, 205, 0}},
      {60, {0, 0, 0, 9}, {0, 0, 0, 0}},             {60, {255, 100, 200, 9}, {255, 83, 202, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(RunOne(c.id, c.in, DefaultsOf(c.id)), c.out) << c.id;
}

// A random picture with greys, near-greys and saturated colours: the pixels that take the no-hue
// mark, the hue wrap and the clamped saturation all occur.
std::vector<Px> MixedPicture(int w, int h, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> byte(0, 255), kind(0, 3), step(0, 2);
  std::vector<Px> pixels;
  for (int i = 0; i < w * h; ++i) {
    const auto v = static_cast<uint8_t>(byte(random));
    const auto a = static_cast<uint8_t>(byte(random));
    switch (kind(random)) {
      case 0: pixels.push_back({v, v, v, a}); break;
      case 1: {
        auto near = [&] { return static_cast<uint8_t>(std::clamp(v + step(random) - 1, 0, 255)); };
        pixels.push_back({near(), near(), v, a});
        break;
      }
      default:
        pixels.push_back({static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random)), v, a});
    }
  }
  return pixels;
}

// Colour boost pixel by pixel through the per-pixel converters: the byte results the row path must
// give for every pixel, value and channel mask.
Px VividByPixel(Px in, int value, int mask) {
  const auto factor = static_cast<float>(value * 0.01 + 1.05);
  s_Hsv8 hsv = RgbToHsv255(in);
  hsv.S = TruncClampByte(hsv.S * double(factor));
  Px out = HsvToRgb(hsv);
  if (mask != 15) {
    if (!(mask & 1)) out.R = in.R;
    if (!(mask & 2)) out.G = in.G;
    if (!(mask & 4)) out.B = in.B;
  }
  return out;
}

TEST(VividPastel, VividRowsGiveThePerPixelBytes) {
  const int w = 67, h = 23;  // an odd width: the rows' vector tails
  const std::vector<Px> pixels = MixedPicture(w, h, 26);
  for (int value : {1, 50, 137, 200}) {
    for (int mask : {15, 0, 1, 2, 4, 3, 5, 6, 7}) {
      s_FiltriValues v = DefaultsOf(26);
      v.Value[0] = value;
      v.ChannelMask = mask;
      for (int workers : {1, 3}) {
        const std::vector<Px> out = tvx::test::RunRegistered(26, w, h, pixels, v, workers);
        int wrong = 0;
        for (size_t i = 0; i < pixels.size(); ++i) wrong += !(out[i] == VividByPixel(pixels[i], value, mask));
        EXPECT_EQ(wrong, 0) << "value " << value << " mask " << mask << " workers " << workers;
      }
    }
  }
}

// Pastel and felt pen over the mixed picture against their formulas pixel by pixel.
TEST(VividPastel, PastelAndFeltPenRowsGiveThePerPixelBytes) {
  const int w = 67, h = 23;
  const std::vector<Px> pixels = MixedPicture(w, h, 23);
  const auto pastel = [](s_Hsv8 hsv) {
    if (hsv.S > 52) hsv.S = 42;
    hsv.V = std::max<uint8_t>(TruncClampByte(hsv.V * double(1.33f)), 80);
    return hsv;
  };
  const auto feltPen = [](s_Hsv8 hsv) {
    hsv.V = std::max<uint8_t>(hsv.V, 85);
    hsv.S = static_cast<uint8_t>(std::min(hsv.S + hsv.S / 2, 255));
    return hsv;
  };
  for (FilterId id : {23, 24}) {
    for (int workers : {1, 3}) {
      const std::vector<Px> out = tvx::test::RunRegistered(id, w, h, pixels, DefaultsOf(id), workers);
      int wrong = 0;
      for (size_t i = 0; i < pixels.size(); ++i) {
        const s_Hsv8 hsv = RgbToHsv255(pixels[i]);
        wrong += !(out[i] == HsvToRgb(id == 23 ? pastel(hsv) : feltPen(hsv)));
      }
      EXPECT_EQ(wrong, 0) << id << " workers " << workers;
    }
  }
}

}  // namespace
