#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "filter_test_support.h"
#include "filters/diffusion_blurs.h"
#include "filters/filter_runner.h"
#include "run_filter.h"
#include "surface/surface_math.h"

namespace {

using tvx::test::At;
using tvx::test::Bgra;
using tvx::test::Bytes;
using tvx::test::DefaultsOf;
using tvx::test::Image;
using tvx::test::PatternSurface;
using tvx::test::RunFilter;
using tvx::test::Uniform;

TEST(DiffusionBlurs, UniformImagesStay) {
  for (FilterId id : {601, 612, 613}) {
    auto src = Uniform(13, 9, {20, 140, 250, 66});
    EXPECT_EQ(Bytes(*RunFilter(id, *src, DefaultsOf(id), 4)), Bytes(*src)) << id;
  }
}

// One row of blue 10, 100, 50: pass 1 reads the source; pass 2 reads the pixels it already rewrote.
TEST(Gaussian32, SecondDifferencesInScanOrder) {
  auto src = Image(3, 1, {{10, 0, 0, 0}, {100, 0, 0, 0}, {50, 0, 0, 0}});
  auto one = RunFilter(601, *src, DefaultsOf(601, {1}));
  // x = 0: 50 + 10 - 20 -> 9 + 10; x = 1: 50 + 10 - 200 -> 68.5; x = 2: 50 + 10 - 100 -> 41.
  EXPECT_EQ(At(*one, 0, 0).B, 19);
  EXPECT_EQ(At(*one, 1, 0).B, 68);
  EXPECT_EQ(At(*one, 2, 0).B, 41);
  auto two = RunFilter(601, *src, DefaultsOf(601, {2}));
  // x = 1 reads x = 0 as already rewritten (23, not 19): 41 + 23 - 136 -> 51.8.
  EXPECT_EQ(At(*two, 0, 0).B, 23);
  EXPECT_EQ(At(*two, 1, 0).B, 51);
  EXPECT_EQ(At(*two, 2, 0).B, 36);
}

TEST(Gaussian32, InterpolatedSamples) {
  const uint8_t v[7] = {0, 30, 200, 90, 10, 255, 40};
  auto src = Uniform(7, 1, {0, 0, 0, 0});
  for (int x = 0; x < 7; ++x) src->GetPixelPtr(x, 0)[2] = v[x];
  auto dst = RunFilter(601, *src, DefaultsOf(601, {1}));
  const double s = 1 + std::exp(0.225);
  for (int x = 0; x < 7; ++x) {
    const double a = x + s, b = x - s;
    const double ahead = a < 6 ? v[int(std::floor(a))] + (a - std::floor(a)) * (v[int(std::floor(a)) + 1] - v[int(std::floor(a))]) : v[6];
    const double behind = b > 0 ? v[int(std::ceil(b))] + (b - std::ceil(b)) * (v[int(std::ceil(b))] - v[int(std::ceil(b)) - 1]) : v[0];
    const double out = std::trunc((ahead + behind - 2.0 * v[x]) * 0.225 + v[x]);
    EXPECT_EQ(At(*dst, x, 0).R, static_cast<uint8_t>(std::clamp(out, 0.0, 255.0))) << x;
  }
}

// Both diffusion blurs as plain loops: samples read one by one from the image as it is at that
// moment (the source in pass 1, then the result in place).
std::vector<uint8_t> DiffusionReference(const CSurfaceData& src, int passes, bool glow) {
  const int w = src.GetWidth(), h = src.GetHeight();
  std::vector<uint8_t> img = Bytes(src), out = img;
  const double k = glow ? 0.3 : 0.225, g = std::exp(k);
  double s = 1.0;
  for (int pass = 1; pass <= passes; ++pass) {
    s = glow ? s * g : s + g;
    const std::vector<uint8_t>& P = pass == 1 ? img : out;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        auto value = [&](int i, int j, int c) -> double {
          const uint8_t* p = &P[(static_cast<size_t>(j) * w + i) * 4];
          return c < 4 ? p[c] : GreyOf(p[2], p[1], p[0]);
        };
        auto second = [&](int c) {
          auto line = [&](bool across, int i) { return across ? value(i, y, c) : value(x, i, c); };
          double sum = 0;
          for (bool across : {true, false}) {
            const int i = across ? x : y, len = across ? w : h;
            const double a = i + s, b = i - s;
            const double ahead = a < len - 1 ? line(across, int(std::floor(a))) + (a - std::floor(a)) * (line(across, int(std::floor(a)) + 1) - line(across, int(std::floor(a))))
                                             : line(across, len - 1);
            const double behind = b > 0 ? line(across, int(std::ceil(b))) + (b - std::ceil(b)) * (line(across, int(std::ceil(b))) - line(across, int(std::ceil(b)) - 1))
                                        : line(across, 0);
            sum += ahead + behind - 2 * value(x, y, c);
          }
          return sum;
        };
        const double delta = glow ? second(4) * k : 0;
        for (int c = 0; c < 4; ++c) {
          const double v = glow ? value(x, y, c) + delta : second(c) * k + value(x, y, c);
          out[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<uint8_t>(std::clamp(std::trunc(v), 0.0, 255.0));
        }
      }
  }
  return out;
}

TEST(DiffusionBlurs, MatchThePlainLoops) {
  std::unique_ptr<CSurfaceData> src(PatternSurface(29, 17, 4));
  for (int passes : {1, 3, 12})
    for (bool glow : {false, true})
      EXPECT_EQ(Bytes(*RunFilter(glow ? 612 : 601, *src, DefaultsOf(glow ? 612 : 601, {passes}))),
                DiffusionReference(*src, passes, glow))
          << passes << (glow ? " glow" : " diffusion");
}

// A picture of noise, so that any row read too early or too late shows.
std::unique_ptr<CSurfaceData> Noise(int w, int h, uint32_t state) {
  std::unique_ptr<CSurfaceData> src(new CSurfaceData(w, h, 4, CMemManager::ModeRam));
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < w * 4; ++i) {
      state = state * 214013u + 2531011u;
      src->GetRowPtr(y)[i] = static_cast<uint8_t>(state >> 16);
    }
  return src;
}

// The passes and rows at once on several workers give the bytes of the rows in turn on one: thin
// pictures, sample distances below one row up to far past the picture, more passes than one group.
TEST(DiffusionBlurs, RowsAtOnceEqualTheRowsInTurn) {
  const struct { int w, h, passes; } cases[] = {{1, 1, 3},  {1, 37, 10}, {37, 1, 10}, {64, 48, 0},  {64, 48, 1},
                                                {64, 48, 2}, {90, 70, 10}, {31, 200, 40}, {200, 9, 25}, {40, 30, 100},
                                                {2, 300, 17}};
  uint32_t seed = 7;
  for (const auto& c : cases) {
    std::unique_ptr<CSurfaceData> src = Noise(c.w, c.h, seed++);
    for (FilterId id : {601, 612}) {
      const std::vector<uint8_t> expected = Bytes(*RunFilter(id, *src, DefaultsOf(id, {c.passes}), 1));
      if (c.passes <= 12 && c.w * c.h < 5000) {
        ASSERT_EQ(expected, DiffusionReference(*src, c.passes, id == 612)) << id << " " << c.w << "x" << c.h;
      }
      for (int workers : {3, 8})
        ASSERT_EQ(Bytes(*RunFilter(id, *src, DefaultsOf(id, {c.passes}), workers)), expected)
            << id << " " << c.w << "x" << c.h << ", " << c.passes << " passes on " << workers;
    }
  }
}

// Esc before or while the rows run at once: every waiting row leaves.
TEST(DiffusionBlurs, EscStopsTheRowsRunningAtOnce) {
  std::unique_ptr<CSurfaceData> src(PatternSurface(600, 400, 4));
  CSurfaceData dst(600, 400, 4, CMemManager::ModeRam);
  s_FilterRegion whole{0, 0, 600, 400, 600, 400};
  SetWorkerThreadCount(8);
  for (FilterId id : {601, 612})
    for (int delayMs : {0, 1, 5}) {
      s_FiltriValues values = DefaultsOf(id, {100});
      std::unique_ptr<CFilterTemplate32> filter(id == 601 ? static_cast<CFilterTemplate32*>(new CFilter_Gaussian32)
                                                          : new CFilter_GaussianGlow32);
      std::atomic<bool> stop{delayMs == 0};
      CFilterProgress progress(&stop);
      std::thread esc([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        stop = true;
      });
      RunFilterThreaded(nullptr, 1, filter.get(), src.get(), &dst, &whole, &values, &progress);
      esc.join();
      EXPECT_TRUE(stop.load()) << id << ", Esc after " << delayMs << " ms";
    }
  SetWorkerThreadCount(1);
}

TEST(GaussianGlow32, GreyDiffusionMovesAlphaWithTheColour) {
  auto src = Uniform(9, 7, {0, 0, 0, 128});
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) std::fill_n(src->GetPixelPtr(x, y), 3, static_cast<uint8_t>(60 + x * x * 2 + y * 5));
  auto dst = RunFilter(612, *src, DefaultsOf(612, {3}));
  int moved = 0;
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) {
      const Bgra s = At(*src, x, y), d = At(*dst, x, y);
      EXPECT_EQ(d.B, d.G);
      EXPECT_EQ(d.R - s.R + 128, d.A) << x << "," << y;
      moved += d.A != 128;
    }
  EXPECT_GT(moved, 0);
  // A hundred passes sample far past the image (s = e^30) and stay inside it.
  std::unique_ptr<CSurfaceData> pattern(PatternSurface(11, 6, 4));
  auto far = RunFilter(612, *pattern, DefaultsOf(612, {100}));
  EXPECT_EQ(far->GetWidth(), 11);
}

TEST(LensBaby32, MeanWithTheZoomedImage) {
  std::unique_ptr<CSurfaceData> src(PatternSurface(5, 5, 4));
  auto dst = RunFilter(613, *src, DefaultsOf(613, {1}));
  // f = 8 / 4, z = 2, i = 0.5, offsets trunc(trunc(2.5) x 0.5) = 1.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      const Bgra p = At(*src, x, y), q = At(*src, 1 + x / 2, int(1 + y * 0.5));
      ASSERT_EQ(At(*dst, x, y), (Bgra{uint8_t((p.B + q.B) >> 1), uint8_t((p.G + q.G) >> 1), uint8_t((p.R + q.R) >> 1),
                                     uint8_t((p.A + q.A) >> 1)}))
          << x << "," << y;
    }
  EXPECT_EQ(At(*dst, 2, 2), At(*src, 2, 2));
}

// Narrow images: one column is copied; two columns zoom by 5 per pass, far past int, and stay inside.
TEST(LensBaby32, NarrowImages) {
  for (auto [w, h, n] : {std::tuple{1, 1, 10}, {1, 7, 75}, {2, 2, 75}, {2, 9, 2000}, {3, 1, 75}}) {
    std::unique_ptr<CSurfaceData> src(PatternSurface(w, h, 4));
    auto dst = RunFilter(613, *src, DefaultsOf(613, {n}));
    if (w == 1) {
      EXPECT_EQ(Bytes(*dst), Bytes(*src)) << w << "x" << h;
    }
  }
}

// The zoomed mean as one worker ran it: the passes one after another, each row in order, each pixel
// of the destination read just before its own write.
std::vector<uint8_t> LensBabyReference(const std::vector<uint8_t>& src, int w, int h, int passes) {
  std::vector<uint8_t> dst(src.size());
  const double f = (w + 3.0) / (w - 1.0);
  double z = 1.0;
  auto hold = [](double v, int last) { return !(v > 0.0) ? 0 : v >= last ? last : static_cast<int>(v); };
  for (int p = 1; p <= passes; ++p) {
    z *= f;
    const double inv = w / (w * z);
    const double ox = std::trunc(std::trunc((w * z - w) * 0.5) * inv);
    const double oy = std::trunc(std::trunc((h * z - h) * 0.5) * inv);
    const std::vector<uint8_t>& P = p == 1 ? src : dst;
    for (int y = 0; y < h; ++y) {
      const int qy = hold(std::trunc(oy + y * inv), h - 1);
      for (int x = 0; x < w; ++x) {
        const int qx = hold(ox + std::trunc(x * inv), w - 1);
        for (int c = 0; c < 4; ++c)
          dst[(size_t(y) * w + x) * 4 + c] =
              static_cast<uint8_t>((P[(size_t(qy) * w + qx) * 4 + c] + P[(size_t(y) * w + x) * 4 + c]) >> 1);
      }
    }
  }
  return dst;
}

// The passes run at once on the workers, each some rows behind the one before: every worker count
// gives the serial bytes, on noise (so that any row read too early or too late shows), for images
// whose passes overlap a lot, thin ones and zooms far past the image.
TEST(LensBaby32, PassesAtOnceEqualThePassesInTurn) {
  const struct { int w, h, passes; } cases[] = {{160, 120, 10}, {97, 301, 75}, {301, 23, 33}, {2, 9, 2000},
                                                {3, 1, 75},     {2, 2, 75},    {1224, 40, 12}, {64, 48, 1},
                                                {40, 30, 300}};
  uint32_t state = 12345;
  for (const auto& c : cases) {
    std::unique_ptr<CSurfaceData> src(new CSurfaceData(c.w, c.h, 4, CMemManager::ModeRam));
    std::vector<uint8_t> in;
    for (int y = 0; y < c.h; ++y)
      for (int i = 0; i < c.w * 4; ++i) {
        state = state * 214013u + 2531011u;
        in.push_back(static_cast<uint8_t>(state >> 16));
        src->GetRowPtr(y)[i] = in.back();
      }
    const std::vector<uint8_t> expected = LensBabyReference(in, c.w, c.h, c.passes);
    for (int workers : {1, 3, 8}) {
      auto dst = RunFilter(613, *src, DefaultsOf(613, {c.passes}), workers);
      std::vector<uint8_t> out;
      for (int y = 0; y < c.h; ++y) out.insert(out.end(), dst->GetRowPtr(y), dst->GetRowPtr(y) + c.w * 4);
      ASSERT_EQ(out, expected) << c.w << "x" << c.h << ", " << c.passes << " passes on " << workers;
    }
  }
}

// Esc before or while the passes run at once: every pass leaves, whichever row it waits for. A
// hand-made count of passes far past any use takes no more memory than a few hundred.
TEST(LensBaby32, EscStopsThePassesRunningAtOnce) {
  std::unique_ptr<CSurfaceData> src(PatternSurface(600, 400, 4));
  CSurfaceData dst(600, 400, 4, CMemManager::ModeRam);
  s_FilterRegion whole{0, 0, 600, 400, 600, 400};
  SetWorkerThreadCount(8);
  for (auto [passes, delayMs] : {std::pair{75, 0}, {75, 1}, {75, 5}, {2147483647, 20}}) {
    const s_FiltriValues v = DefaultsOf(613, {passes});
    CFilter_LensBaby32 lens;
    std::atomic<bool> stop{delayMs == 0};
    CFilterProgress progress(&stop);
    std::thread esc([&stop, ms = delayMs] {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      stop = true;
    });
    s_FiltriValues values = v;
    RunFilterThreaded(nullptr, 1, &lens, src.get(), &dst, &whole, &values, &progress);
    esc.join();
    EXPECT_TRUE(stop.load()) << passes << " passes, Esc after " << delayMs << " ms";
  }
  SetWorkerThreadCount(1);
}

}  // namespace
