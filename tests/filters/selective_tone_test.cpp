#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "filters/colour_models.h"
#include "filters/hsl255.h"
#include "filters/hsv255.h"
#include "filters/selective_lightness.h"
#include "filters/selective_saturation.h"
#include "filter_test_support.h"
#include "registry_run.h"

namespace {

using tvx::test::Bytes;
using tvx::test::MakeSurface;
using tvx::test::PixelAt;
using tvx::test::Px;
using tvx::test::RunRegistered;

constexpr FilterId kLightness = 48, kSaturation = 49, kSaturationCurve = 53, kLightnessHsl = 56,
                   kLightnessCurve = 57;

s_FilterColor Grey(uint8_t v) { return {v, v, v, 255}; }

Px RunOne(FilterId id, s_FiltriValues& v, Px pixel) {
  auto src = MakeSurface(1, 1, {pixel});
  return PixelAt(*RunRegistered(id, src.get(), &v), 0, 0);
}

// Greys keep their grey through the HSL model, so the output grey is the new lightness. The
// grey value of a grey colour is the grey itself.
TEST(SelectiveLightness, LightnessFadesWithTheGreyDistance) {
  const struct { uint8_t ref; int level, threshold; uint8_t grey, expect; } cases[] = {
      {128, 0, 20, 60, 60},      // level 0: identity rows
      {100, 100, 20, 100, 200},  // distance 0: twice the lightness
      {128, 100, 20, 128, 255},  //   clamped
      {70, 100, 20, 60, 104},    // distance 10: level 74 (the fade's float steps), 60 x 443.7 / 255
      {50, 100, 20, 40, 69},
      {100, 100, 20, 120, 120},  // distance = threshold: identity
      {128, 100, 20, 100, 100},  // beyond it
      {100, -100, 20, 100, 0},   // black
      {95, -60, 10, 90, 49},     // distance 5: level -45
      {100, 100, 0, 100, 100},   // threshold 0: identity everywhere
      {100, 100, 300, 100, 200}, // a threshold beyond the table's rows
  };
  for (const auto& c : cases) {
    s_FiltriValues v = tvx::test::DefaultValues(kLightness);
    v.Color[0] = Grey(c.ref);
    v.Value[0] = c.level;
    v.Value[1] = c.threshold;
    EXPECT_EQ(RunOne(kLightness, v, {c.grey, c.grey, c.grey, 77}), (Px{c.expect, c.expect, c.expect, 77}))
        << int(c.ref) << " " << c.level << " " << c.threshold << " " << int(c.grey);
  }
}

// Grey 128 against pure red: grey values 128 and 76 lie apart, HSL lightnesses are both 128.
TEST(SelectiveLightness, HslVariantMeasuresTheLightnessDistance) {
  const struct { FilterId id; Px pixel, expect; } cases[] = {
      {kLightness, {128, 128, 128, 9}, {128, 128, 128, 9}},
      {kLightnessHsl, {128, 128, 128, 9}, {0, 0, 0, 9}},
      {kLightnessHsl, {0, 0, 255, 9}, {0, 0, 0, 9}},
      {kLightness, {0, 0, 255, 9}, {0, 0, 0, 9}},
  };
  for (const auto& c : cases) {
    s_FiltriValues v = tvx::test::DefaultValues(c.id);
    v.Color[0] = {0, 0, 255, 255};
    v.Value[0] = -100;
    EXPECT_EQ(RunOne(c.id, v, c.pixel), c.expect) << c.id << " " << int(c.pixel[2]);
  }
}

TEST(SelectiveLightness, CurveMapsTheLightnessByItsLowByte) {
  s_FiltriValues v = tvx::test::DefaultValues(kLightnessCurve);
  for (int i = 0; i < 256; ++i) v.Curve[i] = int16_t(255 - i);
  v.Curve[10] = 300;  // low byte 44
  v.Curve[20] = -1;   // low byte 255
  const struct { uint8_t grey, expect; } cases[] = {{0, 255}, {200, 55}, {10, 44}, {20, 255}};
  for (auto c : cases)
    EXPECT_EQ(RunOne(kLightnessCurve, v, {c.grey, c.grey, c.grey, 3}), (Px{c.expect, c.expect, c.expect, 3}))
        << int(c.grey);
}

// Level 0 and the identity curve leave only the HSL round trip; the workers agree on every filter.
TEST(SelectiveLightness, NeutralSettingsGiveTheRoundTripOnAnyWorkerCount) {
  std::unique_ptr<CSurfaceData> src(tvx::test::PatternSurface(33, 21, 4));
  std::vector<uint8_t> roundTrip;
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 33; ++x) {
      uint8_t out[4];
      HslToRgb(RgbToHsl255(src->GetPixelPtr(x, y))).To(out);
      roundTrip.insert(roundTrip.end(), out, out + 4);
    }
  for (FilterId id : {kLightness, kLightnessHsl, kLightnessCurve}) {
    s_FiltriValues v = tvx::test::DefaultValues(id);
    EXPECT_EQ(Bytes(*RunRegistered(id, src.get(), &v, 8)), roundTrip) << id;
    v.Value[0] = 70;
    v.Value[1] = 90;
    v.Color[0] = {30, 140, 200, 255};
    for (int i = 0; i < 256; ++i) v.Curve[i] = int16_t(i / 2 + 60);
    EXPECT_EQ(Bytes(*RunRegistered(id, src.get(), &v, 1)), Bytes(*RunRegistered(id, src.get(), &v, 8))) << id;
  }
}

// The pixel's saturation times `factor`, truncated and limited to 255, through the byte HSV model.
Px Saturated(Px pixel, float factor) {
  s_Hsv8 hsv = RgbToHsv255(s_Pixel32{pixel[0], pixel[1], pixel[2], pixel[3]});
  hsv.S = uint8_t(std::min(255, int(hsv.S * double(factor))));
  if (hsv.S == 0) hsv.H = 255;
  const s_Pixel32 p = HsvToRgb(hsv);
  return {p.B, p.G, p.R, p.A};
}

// R 200, G 120, B 100 has grey value 141; defaults level 50 and threshold 20.
TEST(SelectiveSaturation, SaturationGainFadesWithTheGreyDistance) {
  const Px warm{100, 120, 200, 44};
  const struct { uint8_t ref; Px pixel; float factor; } cases[] = {
      {141, warm, 1.5f},                 // distance 0
      {151, warm, 1.375f},               // distance 10
      {160, warm, 1.0487498f},           // distance 19
      {161, warm, 1.0f},                 // distance 20 and beyond
      {141, {0, 0, 255, 1}, 1.5f},       // full saturation stays 255
      {90, {90, 90, 90, 2}, 1.5f},       // a grey stays grey
      {254, {254, 254, 255, 3}, 1.5f},   // so does a near-grey whose saturation truncates to 0
  };
  for (const auto& c : cases) {
    s_FiltriValues v = tvx::test::DefaultValues(kSaturation);
    v.Color[0] = Grey(c.ref);
    EXPECT_EQ(RunOne(kSaturation, v, c.pixel), Saturated(c.pixel, c.factor)) << int(c.ref) << " " << c.factor;
  }
  s_FiltriValues v = tvx::test::DefaultValues(kSaturation);
  v.Color[0] = Grey(254);
  EXPECT_EQ(RunOne(kSaturation, v, {254, 254, 255, 3}), (Px{255, 255, 255, 3}));
  EXPECT_EQ(RunOne(kSaturation, v, {90, 90, 90, 2}), (Px{90, 90, 90, 2}));
}

// The identity curve multiplies the saturation by 1 + grey / 100.
TEST(SelectiveSaturation, CurveFactorByGreyValue) {
  const struct { Px pixel; float factor; } cases[] = {
      {{30, 40, 60, 5}, 1.44f},     // grey 44
      {{100, 120, 200, 5}, 2.41f},  // grey 141: clamped at 255
      {{0, 0, 1, 5}, 1.0f},         // grey 0
  };
  s_FiltriValues v = tvx::test::DefaultValues(kSaturationCurve);
  for (const auto& c : cases) EXPECT_EQ(RunOne(kSaturationCurve, v, c.pixel), Saturated(c.pixel, c.factor)) << c.factor;
  std::unique_ptr<CSurfaceData> src(tvx::test::PatternSurface(33, 21, 4));
  for (FilterId id : {kSaturation, kSaturationCurve}) {
    s_FiltriValues w = tvx::test::DefaultValues(id);
    w.Color[0] = {30, 140, 200, 255};
    w.Value[1] = 120;
    EXPECT_EQ(Bytes(*RunRegistered(id, src.get(), &w, 1)), Bytes(*RunRegistered(id, src.get(), &w, 8))) << id;
  }
}

// Over a busy picture (every grey distance, saturations that clamp and that truncate to 0), both
// filters against the per-pixel formula, pixel by pixel, on 1 and 8 workers; odd widths reach the
// row loops' tails.
TEST(SelectiveSaturation, PictureAsPixelByPixel) {
  for (int width : {613, 7}) {
    std::unique_ptr<CSurfaceData> src(tvx::test::PatternSurface(width, 89, 4));
    const struct { FilterId id; int level, threshold; } settings[] = {
        {kSaturation, 50, 20}, {kSaturation, 200, 255}, {kSaturation, 1, 0}, {kSaturationCurve, 0, 0},
        {kSaturation, 120, 31}, {kSaturation, 120, 32},  // the table fits one permute up to threshold 31
        {kSaturationCurve, 1, 0}};                          // level 1 here: a curve flat from entry 31
    for (const auto& c : settings) {
      s_FiltriValues v = tvx::test::DefaultValues(c.id);
      v.Value[0] = c.level;
      v.Value[1] = c.threshold;
      v.Color[0] = {30, 140, 200, 255};
      for (int i = 0; i < 256; ++i) v.Curve[i] = int16_t(c.level == 1 && i >= 31 ? 40 : (i * 37) % 300 - 90);
      float factor[256];
      if (c.id == kSaturation)
        BuildSelectiveSaturationFactors(c.level, c.threshold, factor);
      else
        for (int i = 0; i < 256; ++i) factor[i] = static_cast<float>(v.Curve[i] * 0.01 + 1.0);
      const int reference = GreyOf(200, 140, 30);  // R, G, B of Color[0]
      for (int workers : {1, 8}) {
        auto out = RunRegistered(c.id, src.get(), &v, workers);
        for (int y = 0; y < src->GetHeight(); ++y)
          for (int x = 0; x < width; ++x) {
            const Px p = PixelAt(*src, x, y);
            const int grey = GreyOf(p[2], p[1], p[0]);
            const float f = factor[c.id == kSaturation ? std::abs(grey - reference) : grey];
            ASSERT_EQ(PixelAt(*out, x, y), Saturated(p, f)) << c.id << " " << c.level << " " << x << "," << y;
          }
      }
    }
  }
}

// Every colour (alpha riding along) through the selective filter at its default settings and two
// references, against the per-pixel formula: the factor then comes from a short table, every grey
// distance and saturation byte is met.
TEST(SelectiveSaturation, EveryColourAsPixelByPixel) {
  constexpr int kSide = 4096;
  auto src = std::make_unique<CSurfaceData>(kSide, kSide, 4, CMemManager::ModeRam);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const uint32_t c = uint32_t(y) * kSide + uint32_t(x), word = c | (c * 7u) << 24;
      std::memcpy(src->GetPixelPtr(x, y), &word, 4);
    }
  for (uint8_t ref : {0, 140}) {
    s_FiltriValues v = tvx::test::DefaultValues(kSaturation);
    v.Color[0] = Grey(ref);
    float factor[256];
    BuildSelectiveSaturationFactors(v.Value[0], v.Value[1], factor);
    auto out = RunRegistered(kSaturation, src.get(), &v, 1);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const Px p = PixelAt(*src, x, y);
        const float f = factor[std::abs(GreyOf(p[2], p[1], p[0]) - ref)];
        ASSERT_EQ(PixelAt(*out, x, y), Saturated(p, f)) << int(ref) << " " << x << "," << y;
      }
  }
}

}  // namespace

namespace {

// The lightness filters over a busy picture against the per-pixel formula (RgbToHsl255, the table row
// of the distance or the curve's low byte, HslToRgb), on 1 and 8 workers; odd widths reach the row
// loops' tails.
TEST(SelectiveLightness, PictureAsPixelByPixel) {
  for (int width : {613, 7}) {
    std::unique_ptr<CSurfaceData> src(tvx::test::PatternSurface(width, 89, 4));
    const struct { FilterId id; int level, threshold; s_FilterColor colour; } settings[] = {
        {kLightness, 50, 20, {30, 140, 200, 255}},  {kLightness, -100, 255, {90, 90, 90, 255}},
        {kLightness, 100, 0, {0, 0, 0, 255}},       {kLightness, 80, 300, {60, 60, 60, 255}},
        {kLightness, -40, -5, {30, 140, 200, 255}}, {kLightnessHsl, 60, 40, {30, 140, 200, 255}},
        {kLightnessHsl, -35, 255, {250, 5, 128, 255}}, {kLightnessHsl, 100, 3, {255, 255, 255, 255}},
        {kLightnessCurve, 0, 0, {0, 0, 0, 255}}};  // the curve: low bytes of (37 i) % 300 - 90
    for (const auto& c : settings) {
      s_FiltriValues v = tvx::test::DefaultValues(c.id);
      v.Value[0] = c.level;
      v.Value[1] = c.threshold;
      v.Color[0] = c.colour;
      for (int i = 0; i < 256; ++i) v.Curve[i] = int16_t((i * 37) % 300 - 90);
      auto table = std::make_unique<s_LightnessTable>();
      BuildSelectiveLightnessTable(c.level, c.threshold, *table);
      const s_Pixel32 colour{c.colour.B, c.colour.G, c.colour.R, c.colour.A};
      const int reference = c.id == kLightness ? GreyOf(colour) : RgbToHsl255(colour).L;
      for (int workers : {1, 8}) {
        auto out = RunRegistered(c.id, src.get(), &v, workers);
        for (int y = 0; y < src->GetHeight(); ++y)
          for (int x = 0; x < width; ++x) {
            const Px p = PixelAt(*src, x, y);
            const s_Pixel32 pixel{p[0], p[1], p[2], p[3]};
            s_Hsl8 hsl = RgbToHsl255(pixel);
            const int distance = std::abs((c.id == kLightness ? GreyOf(pixel) : hsl.L) - reference);
            hsl.L = c.id == kLightnessCurve ? static_cast<uint8_t>(v.Curve[hsl.L]) : table->Row[distance][hsl.L];
            const s_Pixel32 want = HslToRgb(hsl);
            ASSERT_EQ(PixelAt(*out, x, y), (Px{want.B, want.G, want.R, want.A}))
                << c.id << " " << c.level << " " << c.threshold << " at " << x << "," << y << " on " << workers;
          }
      }
    }
  }
}

// The AVX2 row of the grey-distance filter against the compiled loop over every colour (alpha riding
// along) beside records whose lightness does not follow the colour: tables that fade, that are the
// identity from the first row on, that reach past the last row, and references at both ends.
TEST(SelectiveLightness, GreyDistanceRowOfEveryColourAsThePlainLoop) {
  if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "no AVX2 here";
  constexpr size_t kAll = size_t(1) << 24, kTail = 13;
  std::vector<uint8_t> pixels(4 * kAll), records(4 * kAll);
  for (size_t i = 0; i < kAll; ++i) {
    const uint32_t c = static_cast<uint32_t>(i), pixel = c | (c * 7u) << 24, record = c * 0x9e3779b1u;
    std::memcpy(&pixels[4 * i], &pixel, 4);
    std::memcpy(&records[4 * i], &record, 4);
  }
  const struct { int level, threshold, reference; } settings[] = {
      {50, 20, 140}, {-100, 255, 0}, {100, 0, 90}, {80, 300, 255}, {-40, -5, 30}, {7, 256, 200}};
  auto table = std::make_unique<s_LightnessTable>();
  for (const auto& c : settings) {
    BuildSelectiveLightnessTable(c.level, c.threshold, *table);
    const int identityFrom = std::clamp(c.threshold, 0, 256);
    std::vector<uint8_t> want = records, got = records;
    selective_lightness_detail::GreyDistanceLightnessPlain(pixels.data(), want.data(), kAll, *table, c.reference);
    selective_lightness_detail::GreyDistanceLightnessAvx2(pixels.data(), got.data(), kAll - kTail, *table,
                                                          c.reference, identityFrom);
    selective_lightness_detail::GreyDistanceLightnessAvx2(&pixels[4 * (kAll - kTail)], &got[4 * (kAll - kTail)],
                                                          kTail, *table, c.reference, identityFrom);
    EXPECT_TRUE(want == got) << c.level << " " << c.threshold << " " << c.reference;
  }
}

}  // namespace
