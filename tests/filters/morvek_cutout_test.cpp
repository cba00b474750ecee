#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "filters/hsl255.h"
#include "filters/pixel_loop.h"
#include "looks_test_support.h"
#include "point_filter_support.h"
#include "registry_run.h"
#include "surface/surface_math.h"

namespace {

using Px = s_Pixel32;  // B, G, R, A
using tvx::test::DefaultsOf;
using tvx::test::Describe;
using tvx::test::kDestinationBefore;
using tvx::test::Pattern;
using tvx::test::RunRegistered;

TEST(MorvekLooks, Descriptors) {
  const char* sliders = " | 0:__COLORE__:-16..16=0 | 1:__SATURATION__:-100..100=-50";
  EXPECT_EQ(Describe(753), std::string("03.00.00 0,0,0,0 p0 m1") + sliders);
  EXPECT_EQ(Describe(770), std::string("03.00.00 0,0,0,0 p0 m1") + sliders);
}

// A 2 x 2 picture: the top-left pixel p = (R 200, G 100, B 50) against its lower-right neighbour
// n = (100, 100, 100). Burnt with c = 0: R 255 - 55 x 256 / 100 = 115, G 0 (a = 0), B 0; HLS (0, 58, 255).
// The other three pixels are the last column and row: they keep the source.
TEST(MorvekLooks, WorkedExamples) {
  const Px p{50, 100, 200, 33}, n{100, 100, 100, 44}, other{1, 2, 3, 4};
  const std::vector<Px> in = {p, other, other, n};
  const struct { FilterId id; int colour, saturation; int16_t curve; Px out; const char* what; } cases[] = {
      {753, 0, -50, 0, {28, 28, 87, 33}, "S 255 - 127 = 128"},
      {753, 0, -100, 0, {58, 58, 58, 33}, "S 0: the grey of L"},
      {753, 0, 100, 0, {0, 0, 116, 33}, "S doubled, held at 255: m2 = 2 L"},
      {770, 0, -50, -1, {39, 63, 142, 33}, "identity curve: k = grey 124"},
      {770, 0, -50, 0, {28, 28, 87, 33}, "curve 0: the look stays"},
      {770, 0, -50, 1000, {114, 255, 255, 33}, "a hand-made curve: G and R held at 255"},
      {770, 0, -50, -1000, {0, 0, 0, 33}, "and at 0"},
  };
  for (const auto& c : cases) {
    s_FiltriValues v = DefaultsOf(c.id);
    v.Value[0] = c.colour, v.Value[1] = c.saturation;
    if (c.curve != -1)
      for (auto& k : v.Curve) k = c.curve;
    const std::vector<Px> out = RunRegistered(c.id, 2, 2, in, v);
    EXPECT_EQ(out[0], c.out) << c.what;
    EXPECT_EQ(out[1], other) << c.what;
    EXPECT_EQ(out[2], other) << c.what;
    EXPECT_EQ(out[3], n) << c.what;
  }
}

// A flat area with colour 0 burns to black; the look is the same on any number of workers, and a
// hand-made colour level beyond the slider still gives bytes.
TEST(MorvekLooks, FlatAreasBurnToBlackAndWorkersAgree) {
  const int W = 23, H = 17;
  const std::vector<Px> flat(W * H, Px{90, 140, 30, 200});
  const std::vector<Px> out = RunRegistered(753, W, H, flat, DefaultsOf(753), 8);
  for (int y = 0; y < H - 1; ++y)
    for (int x = 0; x < W - 1; ++x) EXPECT_EQ(out[size_t(y) * W + x], (Px{0, 0, 0, 200}));
  const std::vector<Px> in = Pattern(W, H);
  for (FilterId id : {753, 770})
    for (int colour : {-16, 0, 5, 16, 4000}) {
      s_FiltriValues v = DefaultsOf(id);
      v.Value[0] = colour;
      EXPECT_EQ(RunRegistered(id, W, H, in, v, 1), RunRegistered(id, W, H, in, v, 8)) << id << " " << colour;
    }
}

// The look from its formulas, a pixel at a time through RgbToHsl255 and HslToRgb.
std::vector<Px> MorvekReference(const std::vector<Px>& in, int W, int H, const s_FiltriValues& v, bool blend) {
  const int c = static_cast<int16_t>(8 * static_cast<int64_t>(v.Value[0]));
  const int saturation = static_cast<int16_t>(v.Value[1]);
  auto burn = [&](int p, int n) {
    const int a = ClampByte(std::min(255, std::abs(p - n + c)) + c);
    return a == 0 ? uint8_t(0) : ClampByte(255 - (255 - p) * 256 / a);
  };
  std::vector<Px> out = in;
  for (int y = 0; y + 1 < H; ++y)
    for (int x = 0; x + 1 < W; ++x) {
      const Px p = in[size_t(y) * W + x], n = in[size_t(y + 1) * W + x + 1];
      s_Hsl8 hls = RgbToHsl255(Px{burn(p.B, n.B), burn(p.G, n.G), burn(p.R, n.R), p.A});
      hls.S = ClampByte(hls.S + hls.S * saturation / 100);
      Px o = HslToRgb(hls);
      o.A = p.A;
      if (blend) {
        const int k = v.Curve[GreyOf(p.R, p.G, p.B)];
        o.B = ClampByte(o.B + (((p.B - o.B) * k + 255) >> 8));
        o.G = ClampByte(o.G + (((p.G - o.G) * k + 255) >> 8));
        o.R = ClampByte(o.R + (((p.R - o.R) * k + 255) >> 8));
      }
      out[size_t(y) * W + x] = o;
    }
  return out;
}

// Both looks, converted a row at a time, give the bytes of the plain formulas: colour levels and
// saturations across the sliders and beyond, a curve that changes with the grey, 1 and 8 workers, and
// a region (which keeps the rest of the destination).
TEST(MorvekLooks, SameBytesAsPixelByPixel) {
  const int W = 67, H = 23;
  const std::vector<Px> in = Pattern(W, H);
  auto surface = std::make_unique<CSurfaceData>(W, H, 4, CMemManager::ModeRam);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) in[size_t(y) * W + x].To(surface->GetPixelPtr(x, y));
  for (FilterId id : {753, 770})
    for (auto [colour, saturation] : {std::pair{0, -50}, {-16, 100}, {7, -100}, {16, 37}, {-3, 250}}) {
      s_FiltriValues v = DefaultsOf(id);
      v.Value[0] = colour, v.Value[1] = saturation;
      for (int i = 0; i < 256; ++i) v.Curve[i] = static_cast<int16_t>((i * 53) % 400 - 60);
      const std::vector<Px> want = MorvekReference(in, W, H, v, id == 770);
      for (int workers : {1, 8})
        ASSERT_EQ(RunRegistered(id, W, H, in, v, workers), want) << id << " " << colour << " " << saturation;
      s_FilterRegion part{5, 3, 60, 22, W, H};
      auto sub = RunRegistered(id, surface.get(), &v, 3, &part, 0x5A);
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          const bool inside = x >= 5 && x < 60 && y >= 3 && y < 22;
          const Px w = want[size_t(y) * W + x];
          const tvx::test::Px expect = inside ? tvx::test::Px{w.B, w.G, w.R, w.A} : tvx::test::Px{0x5A, 0x5A, 0x5A, 0x5A};
          ASSERT_EQ(tvx::test::PixelAt(*sub, x, y), expect) << id << " " << x << "," << y;
        }
    }
}

// The cut-out on a 4 x 2 picture: the trimap quantised in place and the alpha resolved by the level;
// border pixels are processed like the rest.
TEST(CutoutFilter, TrimapBecomesAlpha) {
  EXPECT_EQ(Describe(950), "03.00.00 0,0,0,0 p0 m1 | 0:__LIVELLO__:1..255=40 | 1:__SMOOTH__:0..100=50");
  const std::vector<uint8_t> marks = {7, 8, 190, 191, 0, 128, 255, 100};
  const std::vector<uint8_t> quantised = {0, 128, 128, 255, 0, 128, 255, 128};
  const std::vector<Px> in = Pattern(4, 2);
  const struct { int level; uint8_t undecided; } cases[] = {{40, 0}, {2, 0}, {255, 0}, {1, 255}, {0, 255}, {-7, 255}};
  for (const auto& c : cases) {
    CSurfaceData trimap(4, 2, 1, CMemManager::ModeRam);
    for (int i = 0; i < 8; ++i) *trimap.GetPixelPtr8(i % 4, i / 4) = marks[i];
    s_FiltriValues v = DefaultsOf(950);
    v.Value[0] = c.level;
    v.Mask = &trimap;
    for (int pass = 0; pass < 2; ++pass) {  // a quantised trimap quantises to itself
      const std::vector<Px> out = RunRegistered(950, 4, 2, in, v, 8);
      for (int i = 0; i < 8; ++i) {
        const uint8_t a = quantised[i] == 128 ? c.undecided : quantised[i];
        EXPECT_EQ(out[i], (Px{in[i].B, in[i].G, in[i].R, a})) << "level " << c.level << " pixel " << i;
        EXPECT_EQ(*trimap.GetPixelPtr8(i % 4, i / 4), quantised[i]) << i;
      }
    }
  }
}

// Rows long enough for the blocks of sixteen: every trimap value at every place in a block (rows
// shifted against each other), both undecided alphas, 1 and 8 workers, and a region that starts
// inside a block and ends in a tail; against the value tables pixel by pixel.
TEST(CutoutFilter, LongRowsGiveTheBytesOfTheTables) {
  const int W = 53, H = 19;
  const std::vector<Px> in = Pattern(W, H);
  auto marksAt = [](int x, int y) { return static_cast<uint8_t>((x * 7 + y * 29 + (x * y) % 11) & 0xFF); };
  auto quantise = [](uint8_t m) { return static_cast<uint8_t>(m < 8 ? 0 : m > 190 ? 255 : 128); };
  auto source = std::make_unique<CSurfaceData>(W, H, 4, CMemManager::ModeRam);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) in[size_t(y) * W + x].To(source->GetPixelPtr(x, y));
  const s_FilterRegion whole{0, 0, W, H, W, H}, part{3, 2, 50, 17, W, H};
  for (int level : {40, 1})
    for (int workers : {1, 8})
      for (const s_FilterRegion& region : {whole, part}) {
        CSurfaceData trimap(W, H, 1, CMemManager::ModeRam);
        for (int y = 0; y < H; ++y)
          for (int x = 0; x < W; ++x) *trimap.GetPixelPtr8(x, y) = marksAt(x, y);
        s_FiltriValues v = DefaultsOf(950);
        v.Value[0] = level;
        v.Mask = &trimap;
        s_FilterRegion r = region;
        const auto out = RunRegistered(950, source.get(), &v, workers, &r, 0x5A);
        for (int y = 0; y < H; ++y)
          for (int x = 0; x < W; ++x) {
            const bool inside = x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
            const uint8_t m = marksAt(x, y), q = quantise(m);
            const uint8_t a = q == 128 ? (level >= 2 ? 0 : 255) : q;
            const Px p = in[size_t(y) * W + x];
            const tvx::test::Px want = inside ? tvx::test::Px{p.B, p.G, p.R, a} : tvx::test::Px{0x5A, 0x5A, 0x5A, 0x5A};
            ASSERT_EQ(tvx::test::PixelAt(*out, x, y), want) << level << " " << workers << " " << x << "," << y;
            ASSERT_EQ(*trimap.GetPixelPtr8(x, y), inside ? q : m) << x << "," << y;
          }
      }
}

// Without a usable trimap the region is a copy of the source; an unusable one is left alone.
TEST(CutoutFilter, MissingOrUnfitTrimapCopiesTheSource) {
  const std::vector<Px> in = Pattern(5, 3);
  std::vector<std::unique_ptr<CSurfaceData>> trimaps;
  trimaps.push_back(nullptr);
  trimaps.push_back(std::make_unique<CSurfaceData>(5, 3, 4, CMemManager::ModeRam));
  trimaps.push_back(std::make_unique<CSurfaceData>(4, 3, 1, CMemManager::ModeRam));
  trimaps.push_back(std::make_unique<CSurfaceData>(5, 4, 1, CMemManager::ModeRam));
  for (auto& t : trimaps) {
    if (t) *t->GetPixelPtr8(0, 0) = 100;
    s_FiltriValues v = DefaultsOf(950);
    v.Mask = t.get();
    EXPECT_EQ(RunRegistered(950, 5, 3, in, v, 4), in);
    if (t) {
      EXPECT_EQ(*t->GetPixelPtr8(0, 0), 100);
    }
  }
}

}  // namespace
