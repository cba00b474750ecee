#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "filters/hsl255.h"
#include "filters/hue_saturation.h"
#include "run_filter.h"

namespace {

using tvx::test::At;
using tvx::test::Bgra;
using tvx::test::DefaultsOf;
using tvx::test::Image;
using tvx::test::RunFilter;

// Two source pixels used throughout: warm (R 200, G 100, B 50) is H 14, L 125, S 153; cool
// (R 50, G 100, B 200) is H 156, L 125, S 153.
constexpr Bgra kWarm{50, 100, 200, 7};
constexpr Bgra kCool{200, 100, 50, 8};

TEST(HueSaturation, Pixels) {
  const Bgra red{0, 0, 255, 255}, green{0, 255, 0, 255};
  const struct {
    const char* what;
    FilterId id;
    std::initializer_list<int> values;
    Bgra colour;  // Color[0]
    Bgra in0, in1, out0, out1;
  } cases[] = {
      // Identity tables, yet the HSL round trip moves saturated colours a step; greys stay.
      {"hs zero", 30, {0, 0, 0}, {}, {0, 0, 255, 1}, {90, 90, 90, 2}, {1, 1, 255, 1}, {90, 90, 90, 2}},
      // Hue +100 shifts by 127 steps, wrapping by 255 (156 -> 28); -100 by -127 (14 -> 142).
      {"hue +100", 30, {100, 0, 0}, {}, kCool, {90, 90, 90, 2}, {49, 148, 200, 8}, {90, 90, 90, 2}},
      {"hue -100", 30, {-100, 0, 0}, {}, kWarm, {90, 90, 90, 2}, {200, 148, 49, 7}, {90, 90, 90, 2}},
      {"saturation -100", 30, {0, -100, 0}, {}, kWarm, {0, 255, 0, 2}, {125, 125, 125, 7}, {128, 128, 128, 2}},
      {"lightness -100", 30, {0, 0, -100}, {}, kWarm, {255, 255, 255, 2}, {0, 0, 0, 7}, {0, 0, 0, 2}},
      {"lightness +100", 30, {0, 0, 100}, {}, kWarm, {10, 10, 10, 2}, {247, 248, 253, 7}, {20, 20, 20, 2}},
      // ChangeHue: lightness toward the colour's (default grey 127: (125 + 127) / 2 = 126).
      {"change default", 36, {0}, {127, 127, 127, 255}, kWarm, {0, 0, 0, 2}, {50, 100, 201, 7}, {63, 63, 63, 2}},
      {"change -100", 36, {-100}, {127, 127, 127, 255}, kWarm, {255, 255, 255, 2}, {0, 0, 0, 7}, {0, 0, 0, 2}},
      {"change +100 white", 36, {100}, {255, 255, 255, 255}, kWarm, {0, 0, 0, 2}, {255, 255, 255, 7},
       {255, 255, 255, 2}},
      // AddHue: the colour's hue and the mean saturation (grey: saturation halved, hue 170).
      {"add grey", 42, {0}, {127, 127, 127, 255}, kWarm, {90, 90, 90, 2}, {162, 87, 87, 7}, {90, 90, 90, 2}},
      {"add green", 42, {0}, green, kWarm, {0, 0, 0, 2}, {24, 225, 24, 7}, {0, 0, 0, 2}},
      {"add red x2", 42, {50}, red, kWarm, {0, 0, 0, 2}, {0, 0, 250, 7}, {0, 0, 0, 2}},
  };
  for (const auto& c : cases) {
    auto src = Image(2, 1, {c.in0, c.in1});
    s_FiltriValues v = DefaultsOf(c.id, c.values);
    v.Color[0] = {c.colour.B, c.colour.G, c.colour.R, c.colour.A};
    auto dst = RunFilter(c.id, *src, v);
    EXPECT_EQ(At(*dst, 0, 0), c.out0) << c.what;
    EXPECT_EQ(At(*dst, 1, 0), c.out1) << c.what;
  }
}

TEST(HueSaturation, ColourFiltersDefaultToGreyWithoutASwatch) {
  for (FilterId id : {36, 42}) {
    const s_FiltriValues v = DefaultsOf(id);
    EXPECT_EQ(v.Color[0], (s_FilterColor{127, 127, 127, 255})) << id;
    CFiltri registry;
    EXPECT_EQ(registry.GetFilter32(id)->option.ShowColor1, 0) << id;
  }
}

// Hue and saturation pixel by pixel through RgbToHsl255 and HslToRgb with the filter's tables: the
// bytes the row path must give on a random picture, whole and split between workers.
Bgra HueSaturationByPixel(Bgra in, int hue, int saturation, int lightness) {
  const int64_t shift = ((int64_t(hue) * 180) / 100) * 255 / 360;
  auto gain = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v * 255 / 100, -255, 255)); };
  const int sGain = gain(saturation), lGain = gain(lightness);
  s_Hsl8 hsl = RgbToHsl255(s_Pixel32{in.B, in.G, in.R, in.A});
  int64_t h = hsl.H + shift;
  if (h < 0) h += 255;
  else if (h > 255) h -= 255;
  hsl.H = static_cast<uint8_t>(h);
  hsl.S = static_cast<uint8_t>(std::clamp(hsl.S * (sGain + 255) / 255, 0, 255));
  hsl.L = static_cast<uint8_t>(std::clamp(hsl.L * (lGain + 255) / 255, 0, 255));
  const s_Pixel32 out = HslToRgb(hsl);
  return {out.B, out.G, out.R, out.A};
}

// A w x h picture of random colours and alphas, with some greys.
std::unique_ptr<CSurfaceData> RandomPicture(int w, int h) {
  std::mt19937 random(30);
  std::uniform_int_distribution<int> byte(0, 255);
  auto src = std::make_unique<CSurfaceData>(w, h, 4, CMemManager::ModeRam);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = src->GetPixelPtr(x, y);
      p[0] = static_cast<uint8_t>(byte(random));
      p[1] = (x + y) % 5 == 0 ? p[0] : static_cast<uint8_t>(byte(random));  // some greys
      p[2] = (x + y) % 5 == 0 ? p[0] : static_cast<uint8_t>(byte(random));
      p[3] = static_cast<uint8_t>(byte(random));
    }
  return src;
}

TEST(HueSaturation, RandomPictureGivesThePerPixelBytes) {
  const int w = 53, h = 29;
  auto src = RandomPicture(w, h);
  const int settings[][3] = {{0, 0, 0}, {100, -100, 100}, {-100, 100, -100}, {37, 58, -21}, {-63, -17, 44}};
  for (const auto& s : settings) {
    for (int workers : {1, 3}) {
      auto dst = RunFilter(30, *src, DefaultsOf(30, {s[0], s[1], s[2]}), workers);
      int wrong = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) wrong += !(At(*dst, x, y) == HueSaturationByPixel(At(*src, x, y), s[0], s[1], s[2]));
      EXPECT_EQ(wrong, 0) << s[0] << " " << s[1] << " " << s[2] << " on " << workers << " workers";
    }
  }
}

// ChangeHue (the lightness toward the colour's) and AddHue (the colour's hue, the mean saturation)
// against the per-pixel formula on the random picture, whole and split between workers.
TEST(HueSaturation, ColourFiltersOnARandomPictureGiveThePerPixelBytes) {
  const int w = 53, h = 29;
  auto src = RandomPicture(w, h);
  const struct { FilterId id; int value; Bgra colour; } cases[] = {
      {36, 0, {127, 127, 127, 255}}, {36, -70, {10, 200, 60, 255}}, {36, 100, {255, 255, 255, 255}},
      {42, 0, {127, 127, 127, 255}}, {42, 50, {0, 0, 255, 255}},    {42, -100, {200, 30, 90, 255}}};
  for (const auto& c : cases) {
    s_FiltriValues v = DefaultsOf(c.id, {c.value});
    v.Color[0] = {c.colour.B, c.colour.G, c.colour.R, c.colour.A};
    const s_Hsl8 target = RgbToHsl255(s_Pixel32{c.colour.B, c.colour.G, c.colour.R, c.colour.A});
    const double factor = static_cast<float>(1.0 + (c.id == 36 ? 0.01 : 0.02) * c.value);
    auto mean = [&](int a, int b) {
      return static_cast<uint8_t>(static_cast<int>(std::clamp((a + b) * 0.5 * factor, 0.0, 255.0)));
    };
    for (int workers : {1, 3}) {
      auto dst = RunFilter(c.id, *src, v, workers);
      int wrong = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const Bgra in = At(*src, x, y);
          s_Hsl8 hsl = RgbToHsl255(s_Pixel32{in.B, in.G, in.R, in.A});
          if (c.id == 36) {
            hsl.L = mean(hsl.L, target.L);
          } else {
            hsl.S = mean(hsl.S, target.S);
            hsl.H = target.H;
          }
          const s_Pixel32 out = HslToRgb(hsl);
          wrong += !(At(*dst, x, y) == Bgra{out.B, out.G, out.R, out.A});
        }
      EXPECT_EQ(wrong, 0) << c.id << " " << c.value << " on " << workers << " workers";
    }
  }
}

}  // namespace
