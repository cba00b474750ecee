/*
 * Checks four looks that put random marks on a photo: 700 and 721 tint and scratch it, 701 cracks
 * it and 702 burns dark spots into it. Scratches and burns are verified by replaying the random
 * stream: StreamOf gives the test the draws for a seed, and FixedSeed makes the filter run under
 * that seed, so the number and order of draws must match as well as the arithmetic. Cracks are not
 * replayed, only held to a set of possible brightness levels. The closing part compares region
 * runs on several worker counts with serial reference drawings that share Tint with the earlier
 * tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "filters/colour_models.h"
#include "filters/filter_runner.h"
#include "looks_test_support.h"
#include "point_filter_support.h"

namespace {

using Px = s_Pixel32;  // B, G, R, A
using tvx::test::DefaultsOf;
using tvx::test::Describe;
using tvx::test::FixedSeed;
using tvx::test::Pattern;
using tvx::test::RunRegistered;

TEST(OldPhotoLooks, Descriptors) {
  const std::string sepia = " | 0:__STATOUSURA__:5..40=10 | 1:__COLORE__:0..40=10 | 2:__DENSITA__:1..20=10";
  EXPECT_EQ(Describe(700), "03.00.00 0,0,0,0 p0 m0" + sepia);
  EXPECT_EQ(Describe(721), "03.00.00 0,0,0,0 p0 m0" + sepia);
  EXPECT_EQ(Describe(701), "03.00.00 0,0,0,0 p1 m0 | 0:__STATOUSURA__:3..30=3");
  // Both burn sliders are lengths, scaled with the image.
  EXPECT_EQ(Describe(702), "03.00.00 0,0,0,0 p0 m0 | 0:__DENSITA__:1..20=4 (not a plain integer slider)"
                           " | 1:__DIMENSIONE__:4..50=12 (not a plain integer slider)");
  // A set flag lets ScaleFiltriValues shrink the slot for a reduced copy, so a preview's burns
  // keep their proportion to the picture.
  EXPECT_EQ(DefaultsOf(702).ScaleFlag[0], 1);
  EXPECT_EQ(DefaultsOf(702).ScaleFlag[1], 1);
}

// The tint in single precision: c = 0.995 - colour x 0.005 and d = 0.9 c as floats. On a picture three
// pixels wide no scratch can land, so the tint shows alone.
TEST(OldPhotoLooks, SepiaTintIsExactInSinglePrecision) {
  // Pixels are in B, G, R, A order, so red holds the bare grey, green grey x c and blue grey x d.
  // For colour 10 and grey 200, c = 0.945 gives green 188 and d = 0.8505 gives blue 170.1,
  // truncated to 170.
  const struct { int colour; Px in, out; const char* what; } cases[] = {
      {0, {50, 100, 200, 77}, {111, 123, 124, 77}, "grey 124, c = 0.995"},
      {0, {200, 200, 200, 5}, {179, 199, 200, 5}, "200 x 0.995f is just above 199"},
      {10, {200, 200, 200, 5}, {170, 188, 200, 5}, "200 x 0.945f is just below 189"},
      {40, {255, 255, 255, 255}, {182, 202, 255, 255}, "c = 0.795, d = 0.7155"},
      {40, {0, 0, 0, 0}, {0, 0, 0, 0}, "black stays black, alpha from the source"},
  };
  for (FilterId id : {700, 721})
    for (const auto& c : cases) {
      s_FiltriValues v = DefaultsOf(id);
      v.Value[1] = c.colour;
      const auto out = RunRegistered(id, 3, 2, {c.in, c.in, c.in, c.in, c.in, c.in}, v);
      for (const Px& p : out) EXPECT_EQ(p, c.out) << id << ": " << c.what;
    }
}

Px Tint(const Px& p, int colour) {
  const float c = static_cast<float>(0.995 - colour * 0.005);
  const float d = static_cast<float>(double(c) * 0.9);
  const int g = GreyOf(p);
  return {static_cast<uint8_t>(g * double(d)), static_cast<uint8_t>(g * double(c)), static_cast<uint8_t>(g), p.A};
}

// One scratch (a 12 x 10 picture at density 1 holds one), under several seeds: start, length and angle
// are the stream's first four draws; each pixel of the scratch inside the allowed area has its HSV value scaled by the ramp.
TEST(OldPhotoLooks, ScratchFollowsTheStreamInOrder) {
  const int W = 12, H = 10;
  const std::vector<Px> in = Pattern(W, H);
  s_FiltriValues v = DefaultsOf(700);
  // Wear 5 gives lengths of 5 to 14, and 120 pixels x density 1 / 100 gives the single scratch.
  // Colour keeps its default of 10.
  v.Value[0] = 5, v.Value[2] = 1;
  int scratches = 0;
  for (uint32_t s = 1; s < 30; ++s) {
    const uint32_t seedValue = s * 7919u * 7717u;
    std::vector<Px> expected;
    for (const Px& p : in) expected.push_back(Tint(p, v.Value[1]));
    tvx::os::RandomStream stream = tvx::test::StreamOf(seedValue);
    // Declarators in one declaration are evaluated left to right, so x0 surely takes the first
    // draw and y0 the second. As arguments of one call their order would be unspecified. A first
    // draw of 537 gives x0 = 537 x 12 / 1000 = 6.
    const int x0 = (stream.Next() % 1000) * W / 1000, y0 = (stream.Next() % 1000) * H / 1000;
    const int length = stream.Next() % 10 + 5;
    const double angle = (stream.Next() % 180) * std::numbers::pi / 180;
    int i = 0;
    // The end is included, so length 5 makes six steps. The offset is truncated toward zero before
    // it is added to the start. At 45 degrees steps 0 and 1 both have offset 0,0, so one pixel can
    // be scaled twice, the second time from its already changed value.
    for (int t = 0; t <= length; ++t) {
      const int x = x0 + static_cast<int>(t * std::cos(angle)), y = y0 + static_cast<int>(t * std::sin(angle));
      // Skipped steps leave i alone, so the ramp starts at the first pixel that is really drawn
      // and not at the scratch's start.
      if (x < 1 || x >= W - 2 || y < 1 || y >= H - 1) continue;
      Px& p = expected[size_t(y) * W + x];
      s_Hsv8 hsv = RgbToHsv(p);
      // The ramp runs from 0.9 at i = 0 up to 1.1 at i = 16 and back, so a scratch is darker at
      // its ends and lighter in the middle. The factor is narrowed to float before the double
      // product, as that can change the truncated byte.
      const double scaled = hsv.V * double(static_cast<float>(std::sin(i * std::numbers::pi / 32) * 0.2 + 0.9));
      hsv.V = scaled >= 255 ? 255 : static_cast<uint8_t>(scaled);
      p = HsvToRgb(hsv);
      i = (i + 1) % 32;
    }
    // A scratch has at most 15 steps here, so i cannot wrap round to 0, and i > 0 means that at
    // least one pixel was drawn. The count keeps the test from passing on seeds whose scratches
    // all miss the picture.
    scratches += i > 0;
    // Both runs below happen under one FixedSeed and must equal the same picture, so a run has to
    // start its stream afresh and not continue the previous one.
    const FixedSeed seed(seedValue);
    EXPECT_EQ(RunRegistered(700, W, H, in, v, 1), expected) << "seed " << seedValue;
    EXPECT_EQ(RunRegistered(700, W, H, in, v, 8), expected) << "seed " << seedValue;
  }
  EXPECT_GT(scratches, 10);
}

// The marks of the four looks on a bigger picture: the same bytes on 1 and 8 workers under one seed,
// other bytes under another; alpha always the source's; marks only where the look may draw them.
TEST(OldPhotoLooks, MarksDependOnTheSeedOnlyAndStayInTheirArea) {
  const int W = 64, H = 48;
  const std::vector<Px> in = Pattern(W, H);
  // The crack brightness runs through a fixed sequence of floats, one value per step of a crack
  // (at most 30 x 3 - 1 + 4 x 3 steps at the default wear).
  std::set<float> crackLevels;
  // The levels are built by repeated float addition because the rounding of the sums decides where
  // the step turns. The turn comes after a limit is passed, so a value near 1.016 (0.666 + 7 x
  // 0.05) belongs to the set too.
  float k = 0.666f, step = 0.05f;
  for (int s = 0; s < 101; ++s, k += step) {
    crackLevels.insert(k);
    if (k > 1 || k < 0.666) step = -step;
  }
  for (FilterId id : {700, 721, 701, 702}) {
    const s_FiltriValues v = DefaultsOf(id);
    std::vector<Px> one, eight, other;
    {
      const FixedSeed seed(11);
      one = RunRegistered(id, W, H, in, v, 1);
      eight = RunRegistered(id, W, H, in, v, 8);
    }
    {
      const FixedSeed seed(12);
      other = RunRegistered(id, W, H, in, v, 8);
    }
    EXPECT_EQ(one, eight) << id;
    EXPECT_NE(one, other) << id;
    int marked = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const Px s = in[size_t(y) * W + x];
        // The pixel as it would be without a mark: tinted for the scratch looks, the source for
        // the others. A mark that happens to leave the bytes unchanged is not counted.
        const Px first = id == 700 || id == 721 ? Tint(s, v.Value[1]) : s;
        const Px out = one[size_t(y) * W + x];
        ASSERT_EQ(out.A, s.A) << id << " at " << x << "," << y;
        if (out == first) continue;
        ++marked;
        const std::string at = std::to_string(id) + " at " + std::to_string(x) + "," + std::to_string(y);
        if (id == 700 || id == 721) {
          EXPECT_TRUE(x >= 1 && x < W - 2 && y >= 1 && y < H - 1) << at;
        } else if (id == 701) {
          // Cracks may use one more column on the right than scratches, which stop before W - 2.
          ASSERT_TRUE(x >= 1 && x < W - 1 && y >= 1 && y < H - 1) << at;
          bool fits = false;
          for (float k : crackLevels) {
            // A crack averages the byte with 255 x k: 100 at k = 0.666 gives (100 + 169.83) / 2,
            // truncated to 134. The three channels must fit the same k, applied once to the source
            // bytes.
            auto level = [&](uint8_t c) { return static_cast<uint8_t>(std::min(255.0, (c + 255 * double(k)) * 0.5)); };
            fits |= out.R == level(s.R) && out.G == level(s.G) && out.B == level(s.B);
          }
          EXPECT_TRUE(fits) << at;
        } else {
          // At the default radius 12 the largest red factor is about 0.99786 x 1.0025 = 1.00035,
          // slightly above 1. Truncation to a byte still keeps red from rising above the source.
          EXPECT_TRUE(out.R <= s.R && out.G <= s.G && out.B <= s.B) << at << ": a burn only darkens";
        }
      }
    EXPECT_GT(marked, 0) << id;
  }
}

// Too small for one crack (under 1000 pixels) or one burn (under 1250): the plain copy.
TEST(OldPhotoLooks, SmallPicturesGetNoCrackAndNoBurn) {
  // For 702 the area is divided by 1250 before the density multiplies it, so 49 x 25 = 1225 gives
  // 0 burns at any density.
  const struct { FilterId id; int w, h; } cases[] = {{701, 33, 30}, {702, 49, 25}, {702, 1, 1}, {701, 1, 1}};
  for (const auto& c : cases) {
    const std::vector<Px> in = Pattern(c.w, c.h);
    EXPECT_EQ(RunRegistered(c.id, c.w, c.h, in, DefaultsOf(c.id), 8), in) << c.id << " " << c.w << "x" << c.h;
  }
}

// One burn (50 x 25 pixels at density 1): centre from the stream, falloff sin(j pi/4/r + pi/4),
// factors 1.0025, 0.925 and 0.9125 as floats, the spot cut at the picture's border.
TEST(OldPhotoLooks, BurnSpotIsExact) {
  const int W = 50, H = 25, r = 9;
  const std::vector<Px> in = Pattern(W, H);
  s_FiltriValues v = DefaultsOf(702);
  v.Value[0] = 1, v.Value[1] = r;
  int spots = 0;
  for (uint32_t s = 1; s < 40; ++s) {
    const uint32_t seedValue = s * 104729u * 977u;
    tvx::os::RandomStream stream = tvx::test::StreamOf(seedValue);
    const int x = W * (stream.Next() % 10000) / 10000, y = H * (stream.Next() % 10000) / 10000;
    std::vector<Px> expected = in;
    // A centre in column 0 or row 0 draws nothing. With H = 25 that takes a second draw below 400
    // (mod 10000), so a few seeds have no spot and the final count asks for more than 30 of 39.
    if (x > 0 && y > 0) {
      ++spots;
      for (int j = std::max(0, y - r); j < std::min(H, y + r); ++j)
        for (int i = std::max(0, x - r); i < std::min(W, x + r); ++i) {
          // The distance is truncated before the test, so an offset of (8, 4), 8.94 away, counts
          // as 8 and is still drawn.
          const int d = static_cast<int>(std::sqrt(double((i - x) * (i - x) + (j - y) * (j - y))));
          if (d >= r) continue;
          // With r = 9 each unit of distance adds 5 degrees to 45, so the factor grows from 0.707
          // at the centre to 0.996 at distance 8. A centre byte of 200 becomes 141 in red, 130 in
          // green and 129 in blue.
          const double t = static_cast<float>(std::sin(d * (std::numbers::pi / 4 / r) + std::numbers::pi / 4));
          Px& p = expected[size_t(j) * W + i];
          p.R = static_cast<uint8_t>(std::min(255.0, t * double(1.0025f) * p.R));
          p.G = static_cast<uint8_t>(t * double(0.925f) * p.G);
          p.B = static_cast<uint8_t>(t * double(0.9125f) * p.B);
        }
    }
    const FixedSeed seed(seedValue);
    EXPECT_EQ(RunRegistered(702, W, H, in, v, 4), expected) << "seed " << seedValue << " centre " << x << "," << y;
  }
  EXPECT_GT(spots, 30);
}

// A run over part of the picture draws its marks inside that part only.
TEST(OldPhotoLooks, MarksStayInsideTheRunsRegion) {
  const FixedSeed seed(3);
  const int W = 60, H = 50;
  const std::vector<Px> in = Pattern(W, H);
  for (FilterId id : {700, 721, 701, 702}) {
    CSurfaceData source(W, H, 4, CMemManager::ModeRam), destination(W, H, 4, CMemManager::ModeRam);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        in[size_t(y) * W + x].To(source.GetPixelPtr(x, y));
        // The destination starts with a known pixel, so a write outside the region shows up as a
        // change.
        tvx::test::kDestinationBefore.To(destination.GetPixelPtr(x, y));
      }
    s_FiltriValues v = DefaultsOf(id);
    v.Value[0] = v.Value[0] * 3;  // long marks, so that they would cross the region's edges
    // Left, top, right, bottom, then the size of the whole picture. Right and bottom are
    // exclusive.
    s_FilterRegion region{10, 12, 45, 40, W, H};
    CFiltri registry;
    CSurfaceData* s = &source;
    CSurfaceData* d = &destination;
    registry.ApplyRect(id, &s, &d, &v, &region, 0);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const bool inside = x >= 10 && x < 45 && y >= 12 && y < 40;
        if (!inside) {
          ASSERT_EQ(s_Pixel32::From(destination.GetPixelPtr(x, y)), tvx::test::kDestinationBefore) << id;
        }
      }
  }
}

}  // namespace

// ---- The marks drawn in row bands on the workers against the plain serial drawing ----

struct Canvas {
  int w, h;
  std::vector<Px> pixels;
  // Does no bounds check, so callers must clip to the picture first.
  Px& At(int64_t x, int64_t y) { return pixels[size_t(y) * w + size_t(x)]; }
};

// 700 and 721 as one worker drew them: tint the region, then each scratch in turn from one stream.
std::vector<Px> SepiaScratchReference(FilterId id, int W, int H, const std::vector<Px>& in, const s_FiltriValues& v,
                                      uint32_t seedValue, const s_FilterRegion& r) {
  Canvas c{W, H, std::vector<Px>(in.size(), tvx::test::kDestinationBefore)};
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) c.At(x, y) = Tint(in[size_t(y) * W + x], v.Value[1]);
  tvx::os::RandomStream stream = tvx::test::StreamOf(seedValue);
  uint8_t J[32][256];
  // Only 721 takes these 32 x 256 draws, and it takes them before the first scratch, so leaving
  // them out or moving them would shift all later draws. An entry is its index plus -5 to 4, held
  // within 0 to 255.
  if (id == 721)
    for (auto& row : J)
      for (int k = 0; k < 256; ++k) row[k] = static_cast<uint8_t>(std::clamp(k + stream.Next() % 10 - 5, 0, 255));
  // The floor of 1 gives even a 1 x 1 picture a scratch, where 1 x 10 / 100 would be 0.
  const int64_t count = std::max<int64_t>(1, int64_t(r.Right - r.Left) * (r.Bottom - r.Top) * v.Value[2] / 100);
  const int usura = v.Value[0];
  for (int64_t k = 0; k < count; ++k) {
    int64_t x0, y0;
    // 700 places its starts inside the region in thousandths, while 721 spreads them over the
    // whole picture in ten-thousandths, so a 721 scratch may start outside the region and run into
    // it.
    if (id == 700) {
      x0 = (stream.Next() % 1000) * int64_t(r.Right - r.Left) / 1000 + r.Left;
      y0 = (stream.Next() % 1000) * int64_t(r.Bottom - r.Top) / 1000 + r.Top;
    } else {
      x0 = int64_t(W) * (stream.Next() % 10000) / 10000;
      y0 = int64_t(H) * (stream.Next() % 10000) / 10000;
    }
    // The inner maximum avoids a modulo by zero at wear 0. Wear 400 on 700 x 400 draws 400 to
    // 1199, cut at 1102.
    const int64_t length = std::min<int64_t>(stream.Next() % std::max(1, 2 * usura) + usura, W + H + 2);
    const double angle = (stream.Next() % 180) * std::numbers::pi / 180;
    int i = 0;
    for (int64_t t = 0; t <= length; ++t) {
      const int64_t x = x0 + static_cast<int64_t>(t * std::cos(angle)), y = y0 + static_cast<int64_t>(t * std::sin(angle));
      if (x < 1 || x >= W - 2 || y < 1 || y >= H - 1) continue;
      if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) {
        Px& p = c.At(x, y);
        if (id == 700) {
          s_Hsv8 hsv = RgbToHsv(p);
          const double scaled = hsv.V * double(static_cast<float>(std::sin(i * std::numbers::pi / 32) * 0.2 + 0.9));
          hsv.V = scaled >= 255 ? 255 : static_cast<uint8_t>(scaled);
          p = HsvToRgb(hsv);
        } else {
          // The byte is looked up in the ramp position's row and raised by 5 percent in integers:
          // an entry of 203 becomes 213, and 250 is capped at 255.
          auto lighten = [&](uint8_t& b) { b = static_cast<uint8_t>(std::min(255, J[i][b] * 105 / 100)); };
          lighten(p.R), lighten(p.G), lighten(p.B);
        }
      }
      // Advances for pixels outside the region too, as long as they lie in the picture's drawable
      // area. The ramp inside the region therefore does not depend on where the region cuts the
      // scratch.
      i = (i + 1) % 32;
    }
  }
  return c.pixels;
}

// 702 as one worker drew it: copy the region, then each burn in turn from one stream.
std::vector<Px> BurnReference(int W, int H, const std::vector<Px>& in, const s_FiltriValues& v, uint32_t seedValue,
                              const s_FilterRegion& r) {
  Canvas c{W, H, std::vector<Px>(in.size(), tvx::test::kDestinationBefore)};
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) c.At(x, y) = in[size_t(y) * W + x];
  tvx::os::RandomStream stream = tvx::test::StreamOf(seedValue);
  // Whole units of 1250 pixels are counted first: the 85 x 48 region has 4080 / 1250 = 3, so
  // density 20 gives 60 burns.
  const int64_t count = int64_t(v.Value[0]) * (int64_t(r.Bottom - r.Top) * (r.Right - r.Left) / 1250);
  const int radius = v.Value[1];
  for (int64_t k = 0; k < count; ++k) {
    const int64_t x = int64_t(W) * (stream.Next() % 10000) / 10000, y = int64_t(H) * (stream.Next() % 10000) / 10000;
    // Both draws are already taken, so a skipped burn does not shift the centres of the later
    // ones.
    if (x <= 0 || y <= 0) continue;
    // Clipping limits only which pixels are visited. The distance is still measured from the true
    // centre, so a cut spot keeps its falloff. Overlapping burns read the already darkened byte,
    // which makes their order matter.
    for (int64_t j = std::max<int64_t>({y - radius, 0, r.Top}); j < std::min<int64_t>({y + radius, H, r.Bottom}); ++j)
      for (int64_t i = std::max<int64_t>({x - radius, 0, r.Left}); i < std::min<int64_t>({x + radius, W, r.Right}); ++i) {
        const int64_t d = static_cast<int64_t>(std::sqrt(double((i - x) * (i - x) + (j - y) * (j - y))));
        if (d >= radius) continue;
        const double t = static_cast<float>(std::sin(double(d) * (std::numbers::pi / 4 / radius) + std::numbers::pi / 4));
        Px& p = c.At(i, j);
        p.R = static_cast<uint8_t>(std::min(255.0, t * double(1.0025f) * p.R));
        p.G = static_cast<uint8_t>(t * double(0.925f) * p.G);
        p.B = static_cast<uint8_t>(t * double(0.9125f) * p.B);
      }
  }
  return c.pixels;
}

// Runs a filter on part of a picture and returns the whole destination, so the comparison also
// covers the pixels outside the region. Values and region are passed to ApplyRect from local
// copies, and the worker count goes back to 1 afterwards.
std::vector<Px> RunOnRegion(FilterId id, int W, int H, const std::vector<Px>& in, s_FiltriValues v,
                            const s_FilterRegion& region, int workers) {
  CSurfaceData source(W, H, 4, CMemManager::ModeRam), destination(W, H, 4, CMemManager::ModeRam);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      in[size_t(y) * W + x].To(source.GetPixelPtr(x, y));
      tvx::test::kDestinationBefore.To(destination.GetPixelPtr(x, y));
    }
  SetWorkerThreadCount(workers);
  CFiltri registry;
  CSurfaceData* s = &source;
  CSurfaceData* d = &destination;
  s_FilterRegion r = region;
  registry.ApplyRect(id, &s, &d, &v, &r, 0);
  SetWorkerThreadCount(1);
  std::vector<Px> out;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) out.push_back(s_Pixel32::From(destination.GetPixelPtr(x, y)));
  return out;
}

// Long, dense marks cross the bands' edges many times; thin pictures leave bands of one row or none;
// the largest case holds more marks than one batch of draws. Every worker count gives the plain
// serial drawing's bytes.
TEST(OldPhotoLooks, BandedMarksEqualTheSerialDrawing) {
  // v0 to v2 fill the slider slots: wear, colour and density for the scratch looks, but density
  // and radius for 702, whose third value stays 0.
  const struct { FilterId id; int w, h; int v0, v1, v2; s_FilterRegion region; } cases[] = {
      {700, 64, 48, 30, 10, 20, {0, 0, 64, 48, 64, 48}},
      {700, 97, 61, 40, 0, 10, {5, 7, 90, 55, 97, 61}},
      {700, 1, 1, 10, 10, 10, {0, 0, 1, 1, 1, 1}},
      {700, 3, 40, 40, 10, 20, {0, 0, 3, 40, 3, 40}},
      {700, 45, 3, 40, 10, 20, {0, 0, 45, 3, 45, 3}},
      {721, 64, 48, 30, 10, 20, {0, 0, 64, 48, 64, 48}},
      {721, 97, 61, 40, 40, 10, {5, 7, 90, 55, 97, 61}},
      {721, 1, 37, 10, 10, 10, {0, 0, 1, 37, 1, 37}},
      {721, 37, 1, 10, 10, 10, {0, 0, 37, 1, 37, 1}},
      {721, 1100, 800, 5, 10, 20, {0, 0, 1100, 800, 1100, 800}},  // 176000 scratches
      {721, 700, 400, 400, 10, 1, {0, 0, 700, 400, 700, 400}},  // scratches cut at width + height + 2
      {700, 700, 400, 400, 10, 1, {20, 10, 690, 380, 700, 400}},
      {702, 64, 48, 20, 30, 0, {0, 0, 64, 48, 64, 48}},
      {702, 97, 61, 20, 12, 0, {5, 7, 90, 55, 97, 61}},
      {702, 1, 1, 20, 12, 0, {0, 0, 1, 1, 1, 1}},
      {702, 2, 700, 20, 5, 0, {0, 0, 2, 700, 2, 700}},
      {702, 700, 2, 20, 5, 0, {0, 0, 700, 2, 700, 2}},
      {702, 1100, 800, 200, 4, 0, {0, 0, 1100, 800, 1100, 800}},  // 140800 burns
  };
  for (const auto& c : cases) {
    const std::vector<Px> in = Pattern(c.w, c.h);
    s_FiltriValues v = DefaultsOf(c.id);
    v.Value[0] = c.v0, v.Value[1] = c.v1, v.Value[2] = c.v2;
    // Pictures over 200000 pixels run under one seed only, which limits the time spent on the
    // serial drawing.
    const bool big = c.w * c.h > 200000;
    for (uint32_t seedValue : {1u, 977u, 3141592653u}) {
      if (big && seedValue != 977u) continue;
      const std::vector<Px> expected = c.id == 702 ? BurnReference(c.w, c.h, in, v, seedValue, c.region)
                                                   : SepiaScratchReference(c.id, c.w, c.h, in, v, seedValue, c.region);
      const FixedSeed seed(seedValue);
      for (int workers : {1, 3, 8})
        ASSERT_EQ(RunOnRegion(c.id, c.w, c.h, in, v, c.region, workers), expected)
            << c.id << " " << c.w << "x" << c.h << " seed " << seedValue << " on " << workers;
    }
  }
}
