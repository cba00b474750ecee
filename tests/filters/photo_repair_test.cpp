#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "filter_test_support.h"
#include "run_filter.h"
#include "surface/surface_math.h"

namespace {

using tvx::test::Bytes;
using tvx::test::DefaultsOf;
using tvx::test::PatternSurface;
using tvx::test::RunFilter;
using tvx::test::Uniform;

// The repair as a plain single-threaded loop: fill, k - 1 passes per round k, blend.
std::vector<uint8_t> RepairReference(const CSurfaceData& src, int v0, int n, int v2, int v3) {
  const int w = src.GetWidth(), h = src.GetHeight();
  const float dt = static_cast<float>(v0 * 0.01), wt = static_cast<float>(v2 * 0.01), rest = 1.0f - wt;
  const int t = static_cast<int>(std::trunc(v3 * 255 * 0.01));
  std::vector<std::vector<int>> planes(3, std::vector<int>(static_cast<size_t>(w) * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) planes[c][y * w + x] = src.GetPixelPtr(x, y)[2 - c];
  for (int k = 1; k < n; ++k)
    for (auto& P : planes) {
      std::vector<int> Q = P;  // the frame keeps the plane's values
      for (int s = 1; s < k; ++s) {
        for (int x = s; x < w - 1 - s; ++x)
          for (int y = s; y < h - 1 - s; ++y) {
            auto p = [&](int i, int j) { return P[j * w + i]; };
            const int m = p(x, y);
            const double dx = (p(x + s, y) - p(x - s, y)) * 0.5, dy = (p(x, y + s) - p(x, y - s)) * 0.5;
            const double dxx = p(x + s, y) - 2 * m + p(x - s, y), dyy = p(x, y + s) - 2 * m + p(x, y - s);
            const double dxy = (p(x + s, y + s) + p(x - s, y - s) - p(x - s, y + s) - p(x + s, y - s)) * 0.25;
            const double c = ((dy * dy + 1) * dxx - dx * dy * dxy + (dx * dx + 1) * dyy) / (dx * dx + 1 + dy * dy);
            Q[y * w + x] = std::clamp(static_cast<int>(std::trunc(m + dt * c + 0.5)), 0, 255);
          }
        P = Q;
      }
    }
  std::vector<uint8_t> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* s = src.GetPixelPtr(x, y);
      const int p[3] = {planes[2][y * w + x], planes[1][y * w + x], planes[0][y * w + x]};
      const int d = Max3Int(std::abs(s[2] - p[2]), std::abs(s[1] - p[1]), std::abs(s[0] - p[0]));
      for (int c = 0; c < 3; ++c) {
        double v = s[c];
        if (d >= t) v = std::trunc(p[c] * double(wt) + s[c] * double(rest));
        else if (d >= t / 2) v = std::trunc(p[c] * double(rest) + s[c] * double(wt));
        out.push_back(static_cast<uint8_t>(std::clamp(v, 0.0, 255.0)));
      }
      out.push_back(s[3]);
    }
  return out;
}

TEST(PhotoRepair, MatchesThePlainPassesOnAnyWorkerCount) {
  std::unique_ptr<CSurfaceData> src(PatternSurface(23, 19, 4));
  struct Case {
    int dt, n, w, t;
  } cases[] = {{45, 5, 75, 1}, {100, 3, 75, 1}, {30, 7, 20, 10}, {80, 4, 100, 40}, {45, 5, 75, 100}};
  for (const Case& c : cases) {
    const auto want = RepairReference(*src, c.dt, c.n, c.w, c.t);
    for (int workers : {1, 8})
      EXPECT_EQ(Bytes(*RunFilter(705, *src, DefaultsOf(705, {c.dt, c.n, c.w, c.t}), workers)), want)
          << c.dt << "/" << c.n << "/" << c.w << "/" << c.t << " workers " << workers;
  }
  // Large enough for the passes to be split over workers.
  src.reset(PatternSurface(96, 90, 4));
  for (const Case& c : {Case{45, 5, 75, 1}}) {
    const auto want = RepairReference(*src, c.dt, c.n, c.w, c.t);
    for (int workers : {1, 8})
      EXPECT_EQ(Bytes(*RunFilter(705, *src, DefaultsOf(705, {c.dt, c.n, c.w, c.t}), workers)), want)
          << c.dt << "/" << c.n << "/" << c.w << "/" << c.t << " workers " << workers;
  }
}

// Harsh bytes (0, 255 and noise), rows of every length left over after four-pixel steps: the
// curvature steps take their largest values and every clamp.
TEST(PhotoRepair, HarshPicturesMatchThePlainPasses) {
  for (auto [w, h] : {std::pair{37, 29}, {12, 40}, {70, 11}}) {
    std::unique_ptr<CSurfaceData> src(PatternSurface(w, h, 4));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 4; ++c) {
          const uint32_t v = (uint32_t(x * 131 + y * 71 + c * 29) * 2654435761u) >> 24;
          src->GetPixelPtr(x, y)[c] = uint8_t(v < 90 ? 0 : v > 170 ? 255 : v);
        }
    for (int dt : {100, 7})
      for (int workers : {1, 8})
        EXPECT_EQ(Bytes(*RunFilter(705, *src, DefaultsOf(705, {dt, 6, 75, 1}), workers)), RepairReference(*src, dt, 6, 75, 1))
            << w << "x" << h << " dt " << dt << " workers " << workers;
  }
}

// One or two rounds run no pass (round k runs k - 1): the photo comes back as it was, as does a
// flat one after any number of rounds.
TEST(PhotoRepair, NoPassOrNoChangeKeepsThePhoto) {
  std::unique_ptr<CSurfaceData> src(PatternSurface(15, 11, 4));
  for (int n : {1, 2, 0, -4}) EXPECT_EQ(Bytes(*RunFilter(705, *src, DefaultsOf(705, {45, n}))), Bytes(*src)) << n;
  auto flat = Uniform(12, 9, {33, 66, 99, 120});
  EXPECT_EQ(Bytes(*RunFilter(705, *flat, DefaultsOf(705, {100, 20}), 8)), Bytes(*flat));
}

// Planes narrower than the frame of a round: the frame copy stays inside them.
TEST(PhotoRepair, TinyImages) {
  for (auto [w, h] : {std::pair{1, 1}, {2, 2}, {3, 7}, {9, 2}}) {
    std::unique_ptr<CSurfaceData> src(PatternSurface(w, h, 4));
    EXPECT_EQ(Bytes(*RunFilter(705, *src, DefaultsOf(705, {100, 20, 75, 1}), 8)), RepairReference(*src, 100, 20, 75, 1))
        << w << "x" << h;
  }
}

}  // namespace
