// The radial remaps, the circular wave and the super nova against plain per-pixel references: the
// filters keep per-row and per-column terms in tables, and must give the same bytes as evaluating
// every pixel from scratch, on 1 and 8 workers, over centres, strengths and sizes that reach every
// branch (inside and outside the circle, the centre column, sources off the picture, the centre row
// and column of the nova, bright and dim rays).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

#include "filters/artistic/bubbles_nova.h"
#include "paint_test_support.h"

namespace {

using namespace tvx::test;

// White with alpha 0, written wherever a remap points outside the usable source area.
constexpr uint8_t kEmptyPixel[4] = {255, 255, 255, 0};

std::unique_ptr<CSurfaceData> Blank(int w, int h) { return std::make_unique<CSurfaceData>(w, h, 4, CMemManager::ModeRam); }

// Copies the source pixel at (sx, sy) to d. The last column and the last row already count as off
// the picture: with width 61, sx may be at most 59. A picture one pixel wide or high therefore has
// no usable source at all.
void RemapFrom(const CSurfaceData& src, uint8_t* d, int64_t sx, int64_t sy) {
  if (sx < 0 || sy < 0 || sx >= src.GetWidth() - 1 || sy >= src.GetHeight() - 1) std::memcpy(d, kEmptyPixel, 4);
  else std::memcpy(d, src.GetPixelPtr(int(sx), int(sy)), 4);
}

// Fish-eye (caricature = false) or caricature, every pixel from scratch.
std::unique_ptr<CSurfaceData> RadialReference(const CSurfaceData& src, const s_FiltriValues& v, bool caricature) {
  const int W = src.GetWidth(), H = src.GetHeight();
  auto dst = Blank(W, H);
  // The fish-eye takes its strength as a percentage of the longer side, the caricature as 16
  // pixels per unit. At 61x43, strength 40 gives 24 for the fish-eye and 640 for the caricature.
  const int64_t b = caricature ? 16 * int64_t(v.Value[0]) : int64_t(std::max(W, H)) * v.Value[0] / 100;
  // Centres are in thousandths of the size, so 1000 gives cx = W, one past the last column, and no
  // pixel then lies on the centre column.
  const int64_t cx = int64_t(W) * v.Value[1] / 1000, cy = int64_t(H) * v.Value[2] / 1000;
  const double dw = double(W - b), dh = double(H - b);
  // The root is truncated before it is halved: 61x43 with b = 24 gives sqrt(37² + 19²) = 41.6,
  // then 41, then 20. R may be 0 on tiny pictures; the test r < R then fails, so nothing divides
  // by it.
  const int64_t R = static_cast<int64_t>(std::sqrt(dw * dw + dh * dh)) / 2;
  auto remap = [&](uint8_t* d, int x, int y) {
    const int64_t dx = cx - x, dy = cy - y;
    const float r = std::sqrt(static_cast<float>(double(dx) * double(dx) + double(dy) * double(dy)));
    if (r < float(R) && dx != 0) {
      const float theta = static_cast<float>(std::atan2(double(dy), double(dx)));
      // Both curves leave r = R in place. With R = 20 and r = 10, the fish-eye reads from distance
      // 5 and magnifies the middle, while the caricature reads from about 14.1 and shrinks it.
      const float rho = caricature ? std::sqrt(float(R) * r) : r * r / float(R);
      const double fx = double(cx) - double(rho) * std::cos(double(theta));
      const double fy = double(cy) - double(rho) * std::sin(double(theta));
      // The clamp keeps the conversion to integer in range. The lower bound of -2 still truncates
      // to a negative, so it stays off the picture, while a value such as -0.5 truncates to 0 and
      // reads the first column or row.
      RemapFrom(src, d, static_cast<int64_t>(std::clamp(fx, -2.0, 1e15)), static_cast<int64_t>(std::clamp(fy, -2.0, 1e15)));
    } else {
      std::memcpy(d, src.GetPixelPtr(x, y), 4);
    }
  };
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      uint8_t* d = dst->GetPixelPtr(x, y);
      // The centre column repeats the result of the column to its left. With the centre on column
      // 0 there is no such neighbour, and the source pixel is copied.
      if (x == cx && x > 0) remap(d, x - 1, y);
      else if (x == cx) std::memcpy(d, src.GetPixelPtr(x, y), 4);
      else remap(d, x, y);
    }
  return dst;
}

std::unique_ptr<CSurfaceData> CircularWaveReference(const CSurfaceData& src, const s_FiltriValues& v) {
  const int W = src.GetWidth(), H = src.GetHeight();
  auto dst = Blank(W, H);
  const int64_t cx = int64_t(W) * v.Value[2] / 1000, cy = int64_t(H) * v.Value[3] / 1000;
  const double diagonal = std::sqrt(double(W) * W + double(H) * H);
  // Half the diagonal in whole pixels, 37 at 61x43. The minimum of 1 keeps the division below
  // defined for a 1x1 picture, where the half truncates to 0.
  const int64_t half = std::max<int64_t>(static_cast<int64_t>(static_cast<int64_t>(diagonal) * 0.5), 1);
  const float A = static_cast<float>(v.Value[0]);
  // Value[1] is in degrees per pixel of distance from the centre, turned into radians here.
  const float step = static_cast<float>(v.Value[1] * 3.14159265358979323846 / 180.0);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const int64_t dx = cx - x, dy = cy - y;
      const float r = std::sqrt(static_cast<float>(double(dx) * double(dx) + double(dy) * double(dy)));
      // The shift grows with the distance and is cut to whole pixels: A = 12, half = 37 and r = 20
      // give 6. Close to the centre it is 0, so those pixels point at themselves.
      const double m = std::trunc(double(A) * double(r) / double(half));
      // The product is rounded to float before the sine and cosine widen it; computing it in
      // double could change the truncated source position.
      const float angle = r * step;
      const double fx = std::sin(double(angle)) * m + x;
      const double fy = std::cos(double(angle)) * m + y;
      RemapFrom(src, dst->GetPixelPtr(x, y), static_cast<int64_t>(std::clamp(fx, -2.0, 1e15)),
                static_cast<int64_t>(std::clamp(fy, -2.0, 1e15)));
    }
  return dst;
}

// The nova with the ray table of `nova` (drawn by its Setup).
std::unique_ptr<CSurfaceData> SuperNovaReference(const CSurfaceData& src, const s_FiltriValues& v,
                                                 const CFilter_SuperNova32& nova) {
  const int W = src.GetWidth(), H = src.GetHeight();
  auto dst = Blank(W, H);
  const int64_t cx = int64_t(W) * v.Value[0] / 1000, cy = int64_t(H) * v.Value[1] / 1000;
  const int64_t hw = W / 2, hh = H / 2;
  // Half the diagonal, scaled by a percentage: 61x43 gives 36, and 10 percent of that gives 3. One
  // percent would give 0, so 1 is the least, as R is a divisor below.
  const int64_t R = std::max<int64_t>(static_cast<int64_t>(std::sqrt(double(hw * hw + hh * hh))) * v.Value[2] / 100, 1);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const uint8_t* s = src.GetPixelPtr(x, y);
      uint8_t* d = dst->GetPixelPtr(x, y);
      const double u = double(x - cx) / double(R), w = double(y - cy) / double(R);
      const double dist = std::sqrt(u * u + w * w);
      // The centre row and column skip the arc tangent and use ray position 0.
      const double t = u != 0.0 && w != 0.0 ? (std::atan2(u, w) * 0.5 * M_PI + 0.51) * double(R) : 0.0;
      const int64_t i = static_cast<int64_t>(std::floor(t));
      const double f = t - double(i);
      // Positions left of zero are mirrored, not wrapped: i = -33 leaves remainder -1 and picks
      // ray 1. The next ray after 31 is 0.
      const int j = static_cast<int>(std::abs(i % 32)), j2 = (j + 1) % 32;
      const double mix = (1.0 - f) * nova.Brightness[j] + f * nova.Brightness[j2];
      const double ray = mix * mix;
      // The glow falls with distance and passes 1 at about 0.9 R. The small addend keeps it finite
      // at the centre itself.
      const double g = 0.9 / (dist + 0.001);
      const double gc = std::clamp(g, 0.0, 1.0);
      const double light = std::min(1.0, std::max(0.0, ray * g)) * 255;
      std::memcpy(d, s, 4);
      const uint8_t* cj = reinterpret_cast<const uint8_t*>(&nova.RayColour[j]);
      const uint8_t* cj2 = reinterpret_cast<const uint8_t*>(&nova.RayColour[j2]);
      for (int ch = 0; ch < 3; ++ch) {
        const double col = (1.0 - f) * cj[ch] + f * cj2[ch];
        // Within the glow's core the ray colour is amplified and replaces the source; further out
        // it is mixed with the source in proportion gc. The ray's light is added to either result.
        // Alpha keeps the value copied above.
        const int64_t val = g > 1.0 ? std::clamp<int64_t>(static_cast<int64_t>(std::min(col * g, 1e6)), 0, 255)
                                    : static_cast<int64_t>(d[ch] * (1.0 - gc) + col * gc);
        d[ch] = static_cast<uint8_t>(std::clamp<int64_t>(static_cast<int64_t>(light + double(val)), 0, 255));
      }
    }
  return dst;
}

struct Size {
  int w, h;
};
// Odd, square and very flat sizes, plus single pixels and lines, where radii reach their lower
// limits and no usable remap source exists.
const Size kSizes[] = {{61, 43}, {40, 40}, {1, 1}, {1, 9}, {9, 1}, {200, 7}};

TEST(RemapReference, FishEyeAndCaricature) {
  for (const Size& size : kSizes) {
    auto src = Busy(size.w, size.h, 3);
    for (bool caricature : {false, true}) {
      const FilterId id = caricature ? 203 : 202;
      for (int detail : {1, 5, 40, 100})
        for (auto [px, py] : {std::pair{500, 500}, {0, 0}, {1000, 1000}, {137, 911}, {999, 2}}) {
          const s_FiltriValues v = ValuesOf(id, {detail, px, py});
          // One reference serves both worker counts, so they are also held equal to each other.
          const auto want = Bytes(*RadialReference(*src, v, caricature));
          for (int workers : {1, 8})
            ASSERT_EQ(Bytes(*RunPaint(id, *src, v, workers)), want)
                << id << " " << size.w << "x" << size.h << " detail " << detail << " at " << px << "," << py
                << " on " << workers;
        }
    }
  }
}

TEST(RemapReference, CircularWave) {
  for (const Size& size : kSizes) {
    auto src = Busy(size.w, size.h, 5);
    for (auto [a, step] : {std::pair{12, 12}, {1, 1}, {50, 50}, {50, 3}, {7, 45}})
      for (auto [px, py] : {std::pair{500, 500}, {0, 0}, {1000, 1000}, {137, 911}}) {
        const s_FiltriValues v = ValuesOf(208, {a, step, px, py});
        const auto want = Bytes(*CircularWaveReference(*src, v));
        for (int workers : {1, 8})
          ASSERT_EQ(Bytes(*RunPaint(208, *src, v, workers)), want)
              << size.w << "x" << size.h << " " << a << "/" << step << " at " << px << "," << py << " on " << workers;
      }
  }
}

// A photo-sized picture: hundreds of thousands of angles, where a fast trigonometric path that
// strayed from the library's results would show.
TEST(RemapReference, LargePicture) {
  auto src = Busy(1031, 769, 9);
  for (auto [px, py] : {std::pair{500, 500}, {137, 911}}) {
    for (bool caricature : {false, true}) {
      const FilterId id = caricature ? 203 : 202;
      const s_FiltriValues v = ValuesOf(id, {5, px, py});
      EXPECT_EQ(Bytes(*RunPaint(id, *src, v, 8)), Bytes(*RadialReference(*src, v, caricature))) << id;
    }
    const s_FiltriValues v = ValuesOf(208, {12, 12, px, py});
    EXPECT_EQ(Bytes(*RunPaint(208, *src, v, 8)), Bytes(*CircularWaveReference(*src, v)));
  }
}

TEST(RemapReference, SuperNova) {
  for (const Size& size : kSizes) {
    auto src = Busy(size.w, size.h, 7);
    for (int radius : {1, 10, 37, 100})
      for (auto [px, py] : {std::pair{500, 500}, {1, 0}, {1000, 1000}, {137, 911}}) {
        const s_FiltriValues v = ValuesOf(908, {px, py, radius});
        SetFilterRunSeed(11);
        CFilter_SuperNova32 nova;
        CSurfaceData* probe = src.get();
        // Setup draws the ray table that the reference reads. It is given the filter's own values
        // instead of v, so the comparison relies on the draw not depending on centre or radius.
        nova.Setup(&probe, &probe, &nova.option.Values);
        const auto want = Bytes(*SuperNovaReference(*src, v, nova));
        // Only after the reference has read the table.
        nova.Cleanup();
        for (int workers : {1, 8}) {
          // Seeding again before each run makes the filter draw the same rays as the table above.
          SetFilterRunSeed(11);
          ASSERT_EQ(Bytes(*RunPaint(908, *src, v, workers)), want)
              << size.w << "x" << size.h << " radius " << radius << " at " << px << "," << py << " on " << workers;
        }
        // Replaces the fixed seed so that it does not carry over into what runs next.
        SetFilterRunSeed(-1);
      }
  }
}

// A photo-sized nova: its ray positions come from a fast arc tangent with the library's where the
// bound leaves a byte open; any pixel decided wrongly would show here.
TEST(RemapReference, LargeSuperNova) {
  auto src = Busy(1031, 769, 13);
  for (int seed : {11, 12, 13})
    for (auto [px, py, radius] : {std::tuple{500, 500, 10}, {137, 911, 37}, {1000, 0, 100}}) {
      // At this size the three radii give R = 64, 237 and 642, and the last centre lies just past
      // the right edge.
      const s_FiltriValues v = ValuesOf(908, {px, py, radius});
      SetFilterRunSeed(seed);
      CFilter_SuperNova32 nova;
      CSurfaceData* probe = src.get();
      nova.Setup(&probe, &probe, &nova.option.Values);
      const auto want = Bytes(*SuperNovaReference(*src, v, nova));
      nova.Cleanup();
      SetFilterRunSeed(seed);
      EXPECT_EQ(Bytes(*RunPaint(908, *src, v, 8)), want) << "seed " << seed << " at " << px << "," << py;
      SetFilterRunSeed(-1);
    }
}

}  // namespace
