#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "filter_test_support.h"
#include "filters/artistic/emboss_snow.h"
#include "filters/box_blurs.h"
#include "filters/edge_sobel.h"
#include "filters/filter_runner.h"
#include "filters/wrinkle_remover.h"
#include "registry_run.h"
#include "run_filter.h"
#include "support/recording_ui.h"
#include "surface/surface_math.h"

namespace {

using tvx::test::At;
using tvx::test::Bgra;
using tvx::test::Bytes;
using tvx::test::DefaultsOf;
using tvx::test::PatternSurface;
using tvx::test::RunFilter;
using tvx::test::Uniform;

// A photo-like fixture: smooth areas, a sharp edge and some texture, so that every branch is taken.
std::unique_ptr<CSurfaceData> Portrait(int w, int h) {
  auto s = std::make_unique<CSurfaceData>(w, h, 4, CMemManager::ModeRam);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = s->GetPixelPtr(x, y);
      const int base = x < w / 2 ? 60 : 190;
      p[0] = static_cast<uint8_t>(base + (x * 7 + y * 3) % 11);
      p[1] = static_cast<uint8_t>(base - 20 + (x * y) % 9);
      p[2] = static_cast<uint8_t>(base + 30 + (x + 2 * y) % 13);
      p[3] = static_cast<uint8_t>(200 + x % 50);
    }
  return s;
}

// The Sobel direction map of a source into a zeroed surface, as the pipelines build it.
std::unique_ptr<CSurfaceData> EdgeMap(CSurfaceData& src, int level) {
  auto e = Uniform(src.GetWidth(), src.GetHeight(), {0, 0, 0, 0});
  CFilter_EdgeSobel32 sobel;
  s_FiltriValues v;
  v.Value[0] = level;
  v.Value[1] = 1;
  s_FilterRegion whole{0, 0, src.GetWidth(), src.GetHeight(), src.GetWidth(), src.GetHeight()};
  RunFilterThreaded(nullptr, 1, &sobel, &src, e.get(), &whole, &v, nullptr);
  return e;
}

TEST(SkinPipelines, EdgesKeepTheInputAndFlatAreasTakeTheMeanWithTheBlur) {
  auto src = Portrait(40, 30);
  struct Case {
    FilterId id;
    int level, detail, radius, blurRadius;
  } cases[] = {{710, 5, 5, 0, 10}, {710, 1, 2, 0, 10}, {750, 5, 5, 25, 25}, {750, 3, 9, 70, 70}};
  for (const Case& c : cases) {
    auto edges = EdgeMap(*src, c.level);
    auto blur = RunFilter(614, *src, DefaultsOf(614, {c.blurRadius}));
    for (int workers : {1, 8}) {
      auto dst = RunFilter(c.id, *src, DefaultsOf(c.id, {c.level, c.detail, c.radius}), workers);
      for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
          const Bgra e = At(*edges, x, y), b = At(*blur, x, y), o = At(*src, x, y);
          const bool flat = e.B <= 2 * c.detail;
          const Bgra want = flat ? Bgra{uint8_t((b.B >> 1) + (o.B >> 1)), uint8_t((b.G >> 1) + (o.G >> 1)),
                                        uint8_t((b.R >> 1) + (o.R >> 1)), uint8_t((b.A >> 1) + (o.A >> 1))}
                                 : o;
          ASSERT_EQ(At(*dst, x, y), want) << c.id << " at " << x << "," << y << " workers " << workers;
        }
    }
  }
}

TEST(SkinPipelines, SkinModelMixesNarrowAndWideBlursWithoutDarkening) {
  auto src = Portrait(36, 24);
  struct Case {
    int level, radius, narrow, wide;
  } cases[] = {{30, 50, 30, 70}, {1, 10, 0, 20}, {75, 120, 180, 60}};
  for (const Case& c : cases) {
    auto narrow = RunFilter(614, *src, DefaultsOf(614, {c.narrow}));
    auto wide = RunFilter(614, *src, DefaultsOf(614, {c.wide}));
    auto dst = RunFilter(751, *src, DefaultsOf(751, {c.level, c.radius}), 8);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 36; ++x) {
        const Bgra n = At(*narrow, x, y), w = At(*wide, x, y), o = At(*src, x, y);
        ASSERT_EQ(At(*dst, x, y), (Bgra{uint8_t((2 * o.B + w.B + 2 * n.B) / 5), uint8_t((2 * o.G + w.G + 2 * n.G) / 5),
                                       uint8_t((2 * o.R + w.R + 2 * n.R) / 5), w.A}))
            << c.level << "/" << c.radius << " at " << x << "," << y;
      }
  }
  // n = 0: the narrow blur keeps every pixel, so a flat photo keeps its colour (not 60 % of it).
  auto flat = Uniform(8, 8, {100, 150, 200, 255});
  EXPECT_EQ(At(*RunFilter(751, *flat, DefaultsOf(751, {1, 10})), 3, 3), (Bgra{100, 150, 200, 0}));
}

TEST(SoftFocus, MeanOfTheBlurAndTheInput) {
  auto src = Portrait(320, 12);
  for (int radius : {5, 200, 300}) {
    auto blur = RunFilter(614, *src, DefaultsOf(614, {radius}));
    for (int workers : {1, 8}) {
      auto dst = RunFilter(706, *src, DefaultsOf(706, {radius}), workers);
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 320; ++x) {
          const Bgra b = At(*blur, x, y), o = At(*src, x, y);
          ASSERT_EQ(At(*dst, x, y),
                    (Bgra{uint8_t((b.B + o.B) >> 1), uint8_t((b.G + o.G) >> 1), uint8_t((b.R + o.R) >> 1), 0}))
              << radius << " on " << workers;
        }
    }
  }
}

// The shot-repair composite as a plain loop over the two halves of the stage.
std::vector<uint8_t> ShotRepairReference(CSurfaceData& src, int level, int r, int t) {
  const int w = src.GetWidth(), h = src.GetHeight();
  auto edges = EdgeMap(src, level);
  auto out = Uniform(w, h, {0, 0, 0, 0});
  const int cw = (w + 1) / 2;
  for (int part = 0; part < 2; ++part) {
    const int left = part * cw, right = std::min(left + cw, w);
    for (int y = 0; y < h; ++y)
      for (int x = left; x < right; ++x) {
        int count[256] = {}, best = 0;
        const uint8_t* o = src.GetPixelPtr(x, y);
        const int g0 = GreyOf(o[2], o[1], o[0]);
        const uint8_t* chosen = nullptr;
        for (int wy = std::max(y - r, 0); wy < std::min(y + r, h); ++wy)
          for (int wx = std::max(x - r, left); wx < std::min(x + r, right); ++wx) {
            const uint8_t* p = src.GetPixelPtr(wx, wy);
            const int g = GreyOf(p[2], p[1], p[0]);
            if (++count[g] > best && std::abs(g0 - g) < t) best = count[g], chosen = p;
          }
        std::copy_n(chosen, 4, out->GetPixelPtr(x, y));
      }
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* d = out->GetPixelPtr(x, y);
      const uint8_t* o = src.GetPixelPtr(x, y);
      const int e = edges->GetPixelPtr(x, y)[2];
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(d[c] + (o[c] - d[c]) * e / 255);
      d[3] = o[3];
    }
  return Bytes(*out);
}

TEST(ShotRepair, ModeOfSimilarTonesThenEdgesFromTheInput) {
  auto src = Portrait(30, 20);
  struct Case {
    int level, r, t;
  } cases[] = {{2, 2, 10}, {1, 1, 1}, {5, 3, 40}, {100, 4, 100}};
  for (const Case& c : cases) {
    const auto want = ShotRepairReference(*src, c.level, c.r, c.t);
    for (int workers : {1, 8})
      EXPECT_EQ(Bytes(*RunFilter(754, *src, DefaultsOf(754, {c.level, c.r, c.t}), workers)), want)
          << c.level << "/" << c.r << "/" << c.t << " workers " << workers;
  }
  // Wider and narrower pictures, windows over the halves' borders and over the bands of rows that
  // the workers take (the greys are worked out per band).
  for (auto [w, h, r] : {std::tuple{131, 47, 5}, {131, 47, 30}, {1, 9, 2}, {3, 64, 4}}) {
    auto wide = Portrait(w, h);
    const auto want = ShotRepairReference(*wide, 3, r, 25);
    for (int workers : {1, 3, 8})
      EXPECT_EQ(Bytes(*RunFilter(754, *wide, DefaultsOf(754, {3, r, 25}), workers)), want)
          << w << "x" << h << " r " << r << " workers " << workers;
  }
  // Radius or tolerance below 1 from a hand-made record pick like 1.
  EXPECT_EQ(Bytes(*RunFilter(754, *src, DefaultsOf(754, {2, 0, -3}))), ShotRepairReference(*src, 2, 1, 1));
}

TEST(WrinkleRemover, NoiseAndOverlayStages) {
  tvx::test::FixedSeed seed(7);
  auto relief = Portrait(17, 9);
  auto before = std::make_unique<CSurfaceData>(17, 9, 4, CMemManager::ModeRam);
  before->CopyPixels(*relief);
  CFilter_FotografiaAdWrinkelsRemoverNoise32 noise;
  s_FiltriValues v;
  v.Value[0] = 10;
  s_FilterRegion whole{0, 0, 17, 9, 17, 9};
  RunFilterThreaded(nullptr, 2, &noise, relief.get(), relief.get(), &whole, &v, nullptr);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 17; ++x) {
      const Bgra b = At(*before, x, y), a = At(*relief, x, y);
      EXPECT_EQ(a.B, a.R);
      EXPECT_EQ(a.G, a.R);
      EXPECT_EQ(a.A, b.A);
      EXPECT_GE(a.R - b.R, -10);
      EXPECT_LE(a.R - b.R, 9);
    }
  // Overlay: dark relief multiplies, bright relief screens; mid grey keeps the blur within 2 levels.
  const struct { uint8_t d, s, out; } overlay[] = {
      {0, 200, 0}, {127, 255, 253}, {128, 0, 2}, {255, 0, 255}, {64, 100, 50}, {200, 100, 189}, {128, 77, 79}, {127, 77, 76}};
  for (const auto& o : overlay) {
    auto s = Uniform(1, 1, {o.s, o.s, o.s, 9});
    auto d = Uniform(1, 1, {o.d, o.d, o.d, 33});
    CFilter_FotografiaAdWrinkelsRemoverComposite32 composite;
    s_FilterRegion one{0, 0, 1, 1, 1, 1};
    RunFilterThreaded(nullptr, 1, &composite, s.get(), d.get(), &one, &v, nullptr);
    EXPECT_EQ(At(*d, 0, 0), (Bgra{o.out, o.out, o.out, 33})) << int(o.d) << " " << int(o.s);
  }
}

// The overlay row (four pixels a step, then one at a time) gives the formula for every pair of
// bytes and leaves the alpha bytes.
TEST(WrinkleRemover, OverlayRowEveryPairOfBytes) {
  for (int n : {1, 4, 7, 259}) {
    std::vector<uint8_t> s(4 * static_cast<size_t>(n)), d(s.size()), want(s.size());
    for (int start = 0; start < 65536; start += 3 * n) {
      for (int i = 0; i < 4 * n; ++i) {
        const int pair = (start + i) & 0xFFFF;
        s[i] = static_cast<uint8_t>(pair), d[i] = static_cast<uint8_t>(pair >> 8);
        const int dc = d[i], sc = s[i];
        want[i] = i % 4 == 3 ? d[i] : static_cast<uint8_t>(dc < 128 ? (dc * sc) >> 7 : 255 - (((255 - dc) * (255 - sc)) >> 7));
      }
      CFilter_FotografiaAdWrinkelsRemoverComposite32::OverlayRow(s.data(), d.data(), n);
      ASSERT_EQ(d, want) << n << " " << start;
    }
  }
}

TEST(WrinkleRemover, RepeatsUnderOneSeedAndIgnoresDetail) {
  tvx::test::FixedSeed seed(11);
  auto src = Portrait(33, 21);
  const auto one = Bytes(*RunFilter(752, *src, DefaultsOf(752, {27, 12, 100}), 1));
  EXPECT_EQ(Bytes(*RunFilter(752, *src, DefaultsOf(752, {27, 12, 100}), 8)), one);
  EXPECT_EQ(Bytes(*RunFilter(752, *src, DefaultsOf(752, {27, 12, 400}), 1)), one);
  EXPECT_NE(Bytes(*RunFilter(752, *src, DefaultsOf(752, {60, 12, 100}), 1)), one);
}

// The remover equals its stages run one after another (the overlay now finishes the last blur's rows).
// The relief and its noise run on every worker, each band of rows starting the two halves' streams
// where the two-part noise stage would be: odd and even widths, one column, bands of one row.
TEST(WrinkleRemover, EqualsItsStagesInTurn) {
  tvx::test::FixedSeed seed(5);
  for (auto [w, h, level, radius] : {std::tuple{61, 37, 27, 12}, {61, 37, 90, 40}, {130, 70, 27, 50}, {1, 9, 27, 3},
                                     {2, 5, 128, 2}, {37, 8, 1, 3}}) {
    auto src = Portrait(w, h);
    s_FilterRegion whole{0, 0, w, h, w, h};
    s_FiltriValues v = DefaultsOf(752, {level, radius, 100});
    auto blurred = Uniform(w, h, {0, 0, 0, 0}), relief = Uniform(w, h, {0, 0, 0, 0}), want = Uniform(w, h, {0, 0, 0, 0});
    CFilter_GaussianSimple32 blur;
    CFilter_Emboss32 emboss;
    CFilter_FotografiaAdWrinkelsRemoverNoise32 noise;
    CFilter_FotografiaAdWrinkelsRemoverComposite32 overlay;
    v.Value[0] = radius;
    RunFilterThreaded(nullptr, 1, &blur, src.get(), blurred.get(), &whole, &v, nullptr);
    v.Value[0] = level;
    RunFilterThreaded(nullptr, 1, &emboss, src.get(), relief.get(), &whole, &v, nullptr);
    v.Value[0] = 10;
    RunFilterThreaded(nullptr, 2, &noise, relief.get(), relief.get(), &whole, &v, nullptr);
    v.Value[0] = radius;
    RunFilterThreaded(nullptr, 1, &blur, relief.get(), want.get(), &whole, &v, nullptr);
    v.Value[0] = 100;
    RunFilterThreaded(nullptr, 1, &overlay, blurred.get(), want.get(), &whole, &v, nullptr);
    for (int workers : {1, 3, 8})
      EXPECT_EQ(Bytes(*RunFilter(752, *src, DefaultsOf(752, {level, radius, 100}), workers)), Bytes(*want))
          << w << "x" << h << " " << level << "/" << radius << " on " << workers;
  }
}

// The chains equal their filters run one after another, whatever the worker count and region.
TEST(EnhanceChains, StagesInOrderOnSnapshots) {
  auto src = Portrait(41, 29);
  auto chain = [&](std::initializer_list<FilterId> ids, const s_FiltriValues& v) {
    std::unique_ptr<CSurfaceData> cur = std::make_unique<CSurfaceData>(41, 29, 4, CMemManager::ModeRam);
    cur->CopyPixels(*src);
    for (FilterId id : ids) cur = RunFilter(id, *cur, v);
    return Bytes(*cur);
  };
  auto v703 = DefaultsOf(703, {35});
  const auto want703 = chain({605, 603, 605, 26, 603, 605}, v703);
  const auto want730 = chain({603, 605, 604}, DefaultsOf(730));
  for (int workers : {1, 3, 8}) {
    EXPECT_EQ(Bytes(*RunFilter(703, *src, v703, workers)), want703) << workers;
    EXPECT_EQ(Bytes(*RunFilter(730, *src, DefaultsOf(730), workers)), want730) << workers;
  }
  s_FilterRegion part{3, 4, 10, 9, 41, 29};
  auto v = DefaultsOf(730);
  EXPECT_EQ(Bytes(*tvx::test::RunRegistered(730, src.get(), &v, 8, &part)), want730);
}

// Esc while a composite runs: every stage thread has ended when the registry returns, the
// destination is cancelled, and the sanitizer build sees no leaked temporary.
TEST(RetouchPipelines, EscStopsEveryStage) {
  auto src = Portrait(300, 200);
  for (FilterId id : {710, 750, 751, 706, 754, 752, 703, 730, 705, 615, 616, 601, 612, 613}) {
    tvx::test::RecordingUi ui;
    ui.escAtPump = 1;  // the first look at the progress, 10 ms into the run or at its end
    auto v = DefaultsOf(id);
    if (id == 705) v.Value[1] = 20;
    auto dst = tvx::test::RunRegistered(id, src.get(), &v, 4);
    EXPECT_TRUE(dst->IsCancelled()) << id;
  }
}

}  // namespace
