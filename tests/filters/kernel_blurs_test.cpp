#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "filter_test_support.h"
#include "filters/kernel_blurs.h"
#include "registry_run.h"
#include "run_filter.h"
#include "surface/surface_math.h"

namespace {

using tvx::test::At;
using tvx::test::Bgra;
using tvx::test::Bytes;
using tvx::test::DefaultsOf;
using tvx::test::PatternSurface;
using tvx::test::RunFilter;
using tvx::test::Uniform;

TEST(KernelBlurs, SmallImagesAreCopiedAndOnlyTheInsideChanges) {
  for (FilterId id : {603, 604, 605}) {
    const int border = id == 603 ? 1 : 2;
    for (int size : {1, 2, 3, 4, 5, 6}) {
      std::unique_ptr<CSurfaceData> src(PatternSurface(size, size + 1, 4));
      auto dst = RunFilter(id, *src, {}, 1, {1, 2, 3, 4});
      for (int y = 0; y < size + 1; ++y)
        for (int x = 0; x < size; ++x) {
          const bool inside = x >= border && y >= border && x < size - border && y < size + 1 - border;
          if (!inside) {
            EXPECT_EQ(At(*dst, x, y), At(*src, x, y)) << id << " size " << size;
          } else {
            EXPECT_EQ(At(*dst, x, y).A, At(*src, x, y).A);
          }
        }
    }
  }
}

// On a pattern and on a wide harsh picture (bytes 0 or 255: the largest sums), rows long enough
// for the sixteen-byte steps and their tails.
TEST(KernelBlurs, FixedKernelsExactAndSplitFree) {
  std::unique_ptr<CSurfaceData> harsh(PatternSurface(71, 9, 4));
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 71; ++x)
      for (int c = 0; c < 4; ++c)
        harsh->GetPixelPtr(x, y)[c] = ((uint32_t(x * 7 + y * 31 + c) * 2654435761u) >> 20) % 5 ? 255 : 0;
  std::unique_ptr<CSurfaceData> pattern(PatternSurface(13, 11, 4));
  for (CSurfaceData* src : {pattern.get(), harsh.get()}) {
    const int w = src->GetWidth(), h = src->GetHeight();
    auto blur = RunFilter(603, *src, {});
    auto hi = RunFilter(604, *src, {});
    for (int y = 2; y < h - 2; ++y)
      for (int x = 2; x < w - 2; ++x)
        for (int c = 0; c < 3; ++c) {
          static const int k3[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
          static const int k5[5][5] = {{0, 1, 2, 1, 0}, {1, 3, 4, 3, 1}, {2, 4, 8, 4, 2}, {1, 3, 4, 3, 1}, {0, 1, 2, 1, 0}};
          int s3 = 0, s5 = 0;
          for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i) s3 += k3[j + 1][i + 1] * src->GetPixelPtr(x + i, y + j)[c];
          for (int j = -2; j <= 2; ++j)
            for (int i = -2; i <= 2; ++i) s5 += k5[j + 2][i + 2] * src->GetPixelPtr(x + i, y + j)[c];
          ASSERT_EQ(blur->GetPixelPtr(x, y)[c], s3 >> 4);
          ASSERT_EQ(hi->GetPixelPtr(x, y)[c], s5 / 52) << x << "," << y;
        }
  }
  std::unique_ptr<CSurfaceData> src(PatternSurface(13, 11, 4));
  for (FilterId id : {603, 604, 605, 615, 616})
    EXPECT_EQ(Bytes(*RunFilter(id, *src, DefaultsOf(id), 1)), Bytes(*RunFilter(id, *src, DefaultsOf(id), 8))) << id;
}

TEST(Nagao32, PicksTheMostUniformRegionFirstOnTies) {
  // Flat: every region has distance 0 and the left region's mean (the pixel) wins.
  auto flat = Uniform(5, 5, {40, 50, 60, 70});
  EXPECT_EQ(At(*RunFilter(605, *flat, {}), 2, 2), (Bgra{40, 50, 60, 70}));
  // Right half bright: the left region is all dark, so the centre keeps the dark mean even though
  // the centre pixel is bright-ish; the top-left region ties with it and comes later.
  auto split = Uniform(5, 5, {0, 0, 0, 255});
  for (int y = 0; y < 5; ++y)
    for (int x = 3; x < 5; ++x) split->GetPixelPtr(x, y)[1] = 210;
  split->GetPixelPtr(2, 2)[1] = 14;  // centre: green 14, alpha 255
  // Left region: six 0s and the centre 14 -> mean 2, distance 12; centre 3x3: 3 x 210 + 14 -> 71.
  const Bgra c = At(*RunFilter(605, *split, {}), 2, 2);
  EXPECT_EQ(c, (Bgra{0, 2, 0, 255}));
}

// Every inner pixel as the plain loops over the nine regions (eight of seven pixels, then the 3x3),
// on a busy picture, a region, and 1 and 8 workers: the piecewise row loops must give these bytes.
TEST(Nagao32, SameBytesAsRegionByRegion) {
  static const int kRegions[8][7][2] = {
      {{-2, -1}, {-2, 0}, {-2, 1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 0}}, {{2, -1}, {2, 0}, {2, 1}, {1, -1}, {1, 0}, {1, 1}, {0, 0}},
      {{-1, 2}, {0, 2}, {1, 2}, {-1, 1}, {0, 1}, {1, 1}, {0, 0}},       {{-1, -2}, {0, -2}, {1, -2}, {-1, -1}, {0, -1}, {1, -1}, {0, 0}},
      {{-2, -2}, {-2, -1}, {-1, -2}, {-1, -1}, {-1, 0}, {0, -1}, {0, 0}}, {{-2, 1}, {-2, 2}, {-1, 2}, {-1, 1}, {-1, 0}, {0, 1}, {0, 0}},
      {{2, -2}, {2, -1}, {1, -2}, {1, -1}, {1, 0}, {0, -1}, {0, 0}},    {{2, 2}, {2, 1}, {1, 2}, {1, 1}, {1, 0}, {0, 1}, {0, 0}}};
  for (auto [w, h] : {std::pair{150, 37}, {69, 9}, {5, 5}, {133, 6}}) {
    auto src = Uniform(w, h, {0, 0, 0, 0});
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Blocks of near-flat colour with noise, so that the regions' distances tie now and then.
        const uint32_t v = (uint32_t(x) * 2654435761u) ^ (uint32_t(y) * 2246822519u);
        uint8_t* p = src->GetPixelPtr(x, y);
        for (int c = 0; c < 4; ++c) p[c] = uint8_t(((x / 7 + y / 5 + c) % 3) * 90 + ((v >> (8 * c)) & 7));
        if (w == 133)  // harsh: bytes 0 or 255, the largest distances
          for (int c = 0; c < 4; ++c) p[c] = (v >> (7 + c)) & 1 ? 255 : 0;
      }
    auto want = Uniform(w, h, {0, 0, 0, 0});
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* d = want->GetPixelPtr(x, y);
        const uint8_t* c = src->GetPixelPtr(x, y);
        if (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) {
          std::copy_n(c, 4, d);
          continue;
        }
        int best[3] = {0, 0, 0}, bestDistance = -1;
        auto consider = [&](const int sum[3], int count) {
          int distance = 0;
          for (int k = 0; k < 3; ++k) distance += std::abs(sum[k] / count - c[k]);
          if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            for (int k = 0; k < 3; ++k) best[k] = sum[k] / count;
          }
        };
        for (const auto& region : kRegions) {
          int sum[3] = {0, 0, 0};
          for (const auto& o : region)
            for (int k = 0; k < 3; ++k) sum[k] += src->GetPixelPtr(x + o[0], y + o[1])[k];
          consider(sum, 7);
        }
        int sum[3] = {0, 0, 0};
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            for (int k = 0; k < 3; ++k) sum[k] += src->GetPixelPtr(x + dx, y + dy)[k];
        consider(sum, 9);
        d[0] = uint8_t(best[0]), d[1] = uint8_t(best[1]), d[2] = uint8_t(best[2]), d[3] = c[3];
      }
    for (int workers : {1, 8}) {
      EXPECT_EQ(Bytes(*RunFilter(605, *src, {}, workers)), Bytes(*want)) << w << "x" << h << " on " << workers;
      s_FilterRegion part{3, 1, w - 1, h - 2, w, h};
      s_FiltriValues v{};
      auto sub = tvx::test::RunRegistered(605, src.get(), &v, workers, &part, 0x5A);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const bool in = x >= part.Left && x < part.Right && y >= part.Top && y < part.Bottom;
          const Bgra expected = in ? At(*want, x, y) : Bgra{0x5A, 0x5A, 0x5A, 0x5A};
          ASSERT_EQ(At(*sub, x, y), expected) << w << "x" << h << " on " << workers << " at " << x << "," << y;
        }
    }
  }
}

// The sampled kernel's sizes and a hand-made impulse response.
TEST(GaussianLens32, KernelSizes) {
  const struct { int value, n, m; } cases[] = {{10, 3, 1}, {5, 3, 1}, {500, 101, 50}, {-10, 3, 1}, {0, 1, 0}};
  for (const auto& c : cases) {
    GaussianLensKernel k(c.value);
    EXPECT_EQ(k.n, c.n) << c.value;
    EXPECT_EQ(k.m, c.m) << c.value;
    double sum = 0;
    for (float v : k.k) sum += v;
    EXPECT_NEAR(sum, 1.0, 1e-6);
  }
  // sigma 0.75: the side weight samples x = 0.52 .. 1.5, the centre 0.5 .. 1.5.
  double side = 0, centre = 0;
  for (int j = 1; j <= 50; ++j) side += std::exp(-std::pow(0.5 + 0.02 * j, 2) / (2 * 0.5625));
  for (int j = 0; j <= 50; ++j) centre += std::exp(-std::pow(0.5 + 0.02 * j, 2) / (2 * 0.5625));
  side *= 0.02, centre /= 51;
  GaussianLensKernel k(10);
  EXPECT_FLOAT_EQ(k.k[0], static_cast<float>(side / (2 * side + centre)));
  EXPECT_FLOAT_EQ(k.k[1], static_cast<float>(centre / (2 * side + centre)));
}

// Interleaved lines (the column pass: 256 of them, eight at a time in registers, and odd counts with
// lines left over) give each line's bytes as the line blurred alone.
TEST(GaussianLens32, InterleavedLinesAsEachLineAlone) {
  for (int value : {10, 37, 120}) {
    GaussianLensKernel k(value);
    k.BuildTable();
    for (auto [lines, len] : {std::pair{256, 97}, {13, 40}, {8, 29}, {5, 64}, {3, k.n}}) {
      std::vector<uint8_t> in(size_t(lines) * len), out(in.size(), 7), alone(size_t(len), 7);
      std::vector<uint8_t> line(static_cast<size_t>(len));
      for (size_t i = 0; i < in.size(); ++i) in[i] = uint8_t((i * 2654435761u) >> 13);
      k.BlurInterleaved(in.data(), lines, len, out.data());
      for (int c = 0; c < lines; ++c) {
        for (int i = 0; i < len; ++i) line[size_t(i)] = in[size_t(i) * lines + c];
        std::fill(alone.begin(), alone.end(), 7);
        k.BlurInterleaved(line.data(), 1, len, alone.data());
        for (int i = 0; i < len; ++i)
          ASSERT_EQ(out[size_t(i) * lines + c], alone[size_t(i)]) << value << " lines " << lines << " line " << c << " at " << i;
      }
    }
  }
}

// Every vector loop the processor has gives each inner position the table loop's double: the sum of
// the table's products in kernel order, rounded once. The loops take the product as the float product
// of the byte and the weight, which is the table's value for every byte and every weight of every
// radius of the slider (checked here whole).
TEST(GaussianLens32, VectorLoopsGiveTheTableSums) {
  for (int value = 0; value <= 500; ++value) {
    GaussianLensKernel k(value);
    k.BuildTable();
    for (int j = 0; j < k.n; ++j)
      for (int v = 0; v < 256; ++v) {
        const float product = static_cast<float>(v) * k.k[size_t(j)];
        ASSERT_EQ(product, k.table[size_t(j) * 256 + size_t(v)]) << value << " tap " << j << " byte " << v;
      }
  }
  const int best = GaussianLensVectorLevel();
  for (int level = 0; level <= best; ++level) {
    GaussianLensVectorLevel() = level;
    for (int value : {5, 35, 95, 395, 500}) {
      GaussianLensKernel k(value);
      k.BuildTable();
      for (auto [lines, len] : {std::pair{4, 300}, {256, 2 * k.n + 5}, {67, k.n + 3}, {4, k.n}}) {
        std::vector<uint8_t> in(size_t(lines) * len), out(in.size(), 7);
        for (size_t i = 0; i < in.size(); ++i) in[i] = uint8_t((i * 2654435761u) >> 13);
        k.BlurInterleaved(in.data(), lines, len, out.data());
        for (int p = k.m; p < len - k.m; ++p)
          for (int c = 0; c < lines; ++c) {
            double sum = 0.0;
            for (int j = 0; j < k.n; ++j) sum += k.table[size_t(j) * 256 + in[size_t(p - k.m + j) * lines + c]];
            ASSERT_EQ(out[size_t(p) * lines + c], static_cast<uint8_t>(std::min(sum + 0.5, 255.0)))
                << "level " << level << ", value " << value << ", lines " << lines << " at " << p << "," << c;
          }
      }
    }
  }
  GaussianLensVectorLevel() = best;
}

TEST(GaussianLens32, LinesRowsColumnsAndEnds) {
  // A 9x9 image with one pixel of 200 in all four channels: the result is the product of the two
  // line blurs, rounded after each pass.
  auto src = Uniform(9, 9, {0, 0, 0, 0});
  std::fill_n(src->GetPixelPtr(4, 4), 4, 200);
  auto dst = RunFilter(615, *src, DefaultsOf(615), 1);
  GaussianLensKernel k(10);
  auto round = [](double v) { return static_cast<int>(v + 0.5); };
  const int row[3] = {round(200 * double(k.k[0])), round(200 * double(k.k[1])), round(200 * double(k.k[2]))};
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int v = round(row[dx + 1] * double(k.k[dy + 1]));
      EXPECT_EQ(At(*dst, 4 + dx, 4 + dy), (Bgra{uint8_t(v), uint8_t(v), uint8_t(v), uint8_t(v)}));
    }
  // Flat lines stay flat at the ends, also when the line is shorter than the kernel.
  for (auto [w, h] : {std::pair{30, 20}, {3, 40}, {1, 1}, {2, 2}, {40, 1}}) {
    auto flat = Uniform(w, h, {255, 1, 128, 77});
    for (FilterId id : {615, 616})
      EXPECT_EQ(Bytes(*RunFilter(id, *flat, DefaultsOf(id, {500}))), Bytes(*flat)) << id << " " << w << "x" << h;
  }
  // A region gives the whole-image result on its pixels and writes nothing else.
  std::unique_ptr<CSurfaceData> pattern(PatternSurface(37, 29, 4));
  auto whole = RunFilter(615, *pattern, DefaultsOf(615, {60}), 3);
  s_FilterRegion part{5, 7, 30, 20, 37, 29};
  auto v = DefaultsOf(615, {60});
  auto dstPart = tvx::test::RunRegistered(615, pattern.get(), &v, 3, &part, 0x5A);
  for (int y = 0; y < 29; ++y)
    for (int x = 0; x < 37; ++x) {
      const bool in = x >= 5 && x < 30 && y >= 7 && y < 20;
      if (in) {
        ASSERT_EQ(At(*dstPart, x, y), At(*whole, x, y)) << x << "," << y;
      } else {
        ASSERT_EQ(At(*dstPart, x, y), (Bgra{0x5A, 0x5A, 0x5A, 0x5A}));
      }
    }
}

TEST(GaussianLensBezier32, CurveWeightsBlendTowardTheSource) {
  std::unique_ptr<CSurfaceData> src(PatternSurface(21, 17, 4));
  const auto plain = Bytes(*RunFilter(615, *src, DefaultsOf(615, {30})));
  auto v = DefaultsOf(616, {30});
  for (auto& c : v.Curve) c = 0;
  EXPECT_EQ(Bytes(*RunFilter(616, *src, v)), plain);
  for (auto& c : v.Curve) c = 256;  // all the way back: the source's colour, the blurred alpha
  auto back = RunFilter(616, *src, v);
  auto blurred = RunFilter(615, *src, DefaultsOf(615, {30}));
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 21; ++x) {
      const Bgra s = At(*src, x, y);
      ASSERT_EQ(At(*back, x, y), (Bgra{s.B, s.G, s.R, At(*blurred, x, y).A}));
    }
  // A curve that changes with the grey value, over several column blocks, on 1 and 8 workers and over
  // a region: every pixel is the blurred one moved back by its own weight.
  std::unique_ptr<CSurfaceData> wide(PatternSurface(150, 43, 4));
  auto ramp = DefaultsOf(616, {40});
  for (int i = 0; i < 256; ++i) ramp.Curve[i] = static_cast<int16_t>((i * 37) % 300 - 20);
  auto blurredWide = RunFilter(615, *wide, DefaultsOf(615, {40}));
  auto expect = [&](int x, int y) {
    const uint8_t* s = wide->GetPixelPtr(x, y);
    const uint8_t* d = blurredWide->GetPixelPtr(x, y);
    const int weight = ramp.Curve[GreyOf(s[2], s[1], s[0])];
    Bgra want{d[0], d[1], d[2], d[3]};
    uint8_t* out[3] = {&want.B, &want.G, &want.R};
    for (int c = 0; c < 3; ++c) *out[c] = static_cast<uint8_t>(std::clamp(d[c] + ((weight * (s[c] - d[c]) + 255) >> 8), 0, 255));
    return want;
  };
  for (int workers : {1, 8}) {
    auto out = RunFilter(616, *wide, ramp, workers);
    for (int y = 0; y < 43; ++y)
      for (int x = 0; x < 150; ++x) ASSERT_EQ(At(*out, x, y), expect(x, y)) << x << "," << y << " on " << workers;
    s_FilterRegion part{9, 5, 141, 40, 150, 43};
    auto sub = tvx::test::RunRegistered(616, wide.get(), &ramp, workers, &part, 0x5A);
    for (int y = 0; y < 43; ++y)
      for (int x = 0; x < 150; ++x) {
        const bool in = x >= 9 && x < 141 && y >= 5 && y < 40;
        ASSERT_EQ(At(*sub, x, y), in ? expect(x, y) : (Bgra{0x5A, 0x5A, 0x5A, 0x5A})) << x << "," << y;
      }
  }
  // Weights outside 0..256 from a hand-made record stay within bytes.
  for (int16_t w : {int16_t(-2000), int16_t(3000)}) {
    for (auto& c : v.Curve) c = w;
    auto out = RunFilter(616, *src, v);
    for (int y = 0; y < 17; ++y)
      for (int x = 0; x < 21; ++x)
        for (int c = 0; c < 3; ++c) {
          const int s = src->GetPixelPtr(x, y)[c], d = blurred->GetPixelPtr(x, y)[c];
          ASSERT_EQ(out->GetPixelPtr(x, y)[c], std::clamp(d + ((w * (s - d) + 255) >> 8), 0, 255));
        }
  }
}

}  // namespace
