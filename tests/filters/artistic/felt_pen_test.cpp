#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "filters/artistic/felt_pen.h"
#include "filters/artistic/felt_pen_colour.h"
#include "platform/os/random.h"
#include "paint_test_support.h"

namespace {

using namespace tvx::test;

// Value raised to at least 85; saturation x 1.4 (at most 255) then x 0.95; hue 255 x h / 360, with a
// grey's hue 360 giving 255; alpha copied.
TEST(FeltPenColour, WorkedValues) {
  const struct { s_Pixel32 in; s_Hsv8 out; } cases[] = {
      {{0, 0, 255, 9}, {0, 242, 255, 9}},       // red: S 255 -> 357 -> 255 -> 242
      {{50, 0, 0, 8}, {170, 242, 85, 8}},       // dark blue: value 50 raised to 85, hue 240 degrees
      {{100, 100, 100, 7}, {255, 0, 100, 7}},   // grey: no hue
      {{20, 20, 20, 6}, {255, 0, 85, 6}},
      {{0, 0, 0, 5}, {255, 0, 85, 5}},          // black: saturation 0 (no maximum)
      {{200, 100, 100, 4}, {170, 168, 200, 4}}, // S = trunc(255 x 0.5) = 127 -> 177 -> 168
      {{0, 255, 128, 3}, {63, 242, 255, 3}},    // green-yellow: h = 60 x (2 + (0 - 128 / 255)) = 89.88...
  };
  for (const auto& c : cases) {
    const s_Hsv8 got = FeltPenHsv(c.in);
    EXPECT_EQ(got, c.out) << int(c.in.R) << "," << int(c.in.G) << "," << int(c.in.B) << " gives " << int(got.H) << " "
                          << int(got.S) << " " << int(got.V);
  }
}

// Strokes take the pen colour of the pixel under their start; unreached pixels keep the destination,
// and the last row and column never get a stroke. A grey picture gives grey strokes of value 85 or
// more.
TEST(FeltPen, StrokesOfThePenColour) {
  for (int workers : {1, 8})
    for (Px colour : {Px{30, 160, 90, 255}, Px{40, 40, 40, 255}}) {
      auto src = Flat(36, 24, colour);
      SetFilterRunSeed(9);
      auto dst = RunPaint(116, *src, DefaultValues(116), workers);
      SetFilterRunSeed(-1);
      const s_Pixel32 pen = HsvToRgb(FeltPenHsv({colour[0], colour[1], colour[2], colour[3]}));
      const Px stroke{pen.B, pen.G, pen.R, pen.A};
      const Px fill{0x5A, 0x5A, 0x5A, 0x5A};
      int painted = 0;
      for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 36; ++x) {
          const Px p = PixelAt(*dst, x, y);
          EXPECT_TRUE(p == stroke || p == fill) << x << "," << y;
          if (x == 35 || y == 23) {
            EXPECT_EQ(p, fill) << x << "," << y;
          }
          painted += p == stroke;
        }
      EXPECT_GT(painted, 36 * 24 / 2) << workers;
      if (colour[0] == 40) {
        EXPECT_EQ(stroke, (Px{85, 85, 85, 255}));
      }
    }
}

// A stroke ends at the first pixel it paints whose grey differs from its start's by more than 8 x
// the definition: on a picture of two far-apart greys, strokes cross into the other half far less
// than when nothing stops them (the same seed draws the same strokes).
TEST(FeltPen, StrokesStopAtBrightnessJumps) {
  std::vector<Px> pixels;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) pixels.push_back(x < 20 ? Px{60, 60, 60, 255} : Px{220, 220, 220, 255});
  auto src = MakeSurface(40, 40, pixels);
  auto crossings = [&](int definition) {
    SetFilterRunSeed(21);
    auto dst = RunPaint(116, *src, ValuesOf(116, {30, 10, 3, definition}), 1);
    SetFilterRunSeed(-1);
    int n = 0;
    for (int y = 0; y < 39; ++y)
      for (int x = 0; x < 39; ++x) n += (PixelAt(*dst, x, y)[0] == 85) != (x < 20);
    return n;
  };
  const int stopped = crossings(1), free = crossings(32);
  EXPECT_LT(stopped, free) << stopped << " " << free;
}

// The pen as plainly written for one worker over the whole image: the worker's random stream, a
// visited flag per pixel, each stroke painted position by position.
struct OpenPen : CFilter_Pennarello32 {
  using CFilter_Pennarello32::RandomStreamOf;
};

std::vector<uint8_t> ReferencePen(const CSurfaceData& src, const s_FiltriValues& v, int64_t seed) {
  OpenPen pen;
  auto dst = Flat(src.GetWidth(), src.GetHeight(), Px{0x5A, 0x5A, 0x5A, 0x5A});
  CSurfaceData* s = const_cast<CSurfaceData*>(&src);
  CSurfaceData* d = dst.get();
  SetFilterRunSeed(seed);
  pen.Setup(&s, &d, &v);
  SetFilterRunSeed(-1);
  tvx::os::RandomStream random = pen.RandomStreamOf(0);
  const int W = src.GetWidth(), H = src.GetHeight();
  std::vector<bool> visited(static_cast<size_t>(W) * H, false);
  float cosines[256], sines[256];
  for (int k = 0; k < 256; ++k) {
    const float a = static_cast<float>((random.Next() % 180) * M_PI / 180.0);
    cosines[k] = static_cast<float>(std::cos(double(a)));
    sines[k] = static_cast<float>(std::sin(double(a)));
  }
  for (int n = 0; n < W * H / 5; ++n) {
    const int x = W * (random.Next() % 1000) / 1000, y = H * (random.Next() % 1000) / 1000;
    const int m = v.Value[0] + random.Next() % (2 * v.Value[1]);
    const s_Pixel32 p = s_Pixel32::From(src.GetPixelPtr(x, y));
    const int t = GreyOf(p);
    const double c = cosines[t / 64], sn = sines[t / 64];
    const s_Pixel32 colour = HsvToRgb(FeltPenHsv(p));
    bool ended = false;
    for (int u = 0; u <= m && !ended; ++u)
      for (int i = 0; i < v.Value[2] && !ended; ++i) {
        const int X = static_cast<int>(x + u * c + i * (1.0 - c)), Y = static_cast<int>(y + u * sn + i * (1.0 - sn));
        if (X < 0 || X >= W - 1 || Y < 0 || Y >= H - 1 || visited[size_t(Y) * W + X]) continue;
        visited[size_t(Y) * W + X] = true;
        colour.To(dst->GetPixelPtr(X, Y));
        ended = std::abs(t - GreyOf(s_Pixel32::From(src.GetPixelPtr(X, Y)))) > 8 * v.Value[3];
      }
  }
  return Bytes(*dst);
}

// On one worker the strokes are exact: a photo-like picture (shading, hard-edged blocks, grain) wider
// than a visited tile and not a whole number of them, at the default values and at long thin strokes
// that a tight definition stops early.
TEST(FeltPen, OneWorkerPaintsThePlainStrokes) {
  auto src = Busy(150, 77);
  for (std::initializer_list<int> values : {std::initializer_list<int>{30, 10, 5, 8}, {60, 40, 2, 1}, {5, 5, 9, 32}}) {
    const s_FiltriValues v = ValuesOf(116, values);
    SetFilterRunSeed(5);
    auto dst = RunPaint(116, *src, v, 1);
    SetFilterRunSeed(-1);
    EXPECT_EQ(Bytes(*dst), ReferencePen(*src, v, 5)) << v.Value[0] << " " << v.Value[1] << " " << v.Value[2];
  }
}

// Posterize: DETTAGLIO levels per channel; 5 gives 0, 65, 130, 196, 255, and 2 splits at 142.
TEST(Posterize, LevelsPerChannel) {
  std::vector<Px> pixels;
  for (int v = 0; v < 256; ++v) pixels.push_back({uint8_t(v), uint8_t(255 - v), uint8_t(v), 255});
  auto src = MakeSurface(16, 16, pixels);
  const struct { int detail; std::vector<int> levels; int firstOfSecond; } cases[] = {
      {5, {0, 65, 130, 196, 255}, 33}, {2, {0, 255}, 142}, {10, {0, 28, 57, 85, 114, 143, 171, 200, 229, 255}, 15}};
  for (const auto& c : cases) {
    auto dst = RunPaint(106, *src, ValuesOf(106, {c.detail}), 8);
    std::set<int> seen;
    for (int v = 0; v < 256; ++v) {
      const Px p = PixelAt(*dst, v % 16, v / 16);
      EXPECT_EQ(p[3], 0);
      seen.insert(p[0]);
      EXPECT_EQ(p[1], PixelAt(*dst, (255 - v) % 16, (255 - v) / 16)[0]);
      EXPECT_EQ(p[0] != 0, v >= c.firstOfSecond) << c.detail << " " << v;
    }
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.end()), c.levels) << c.detail;
  }
}

}  // namespace
