/*
 * Checks filters 210 (rain drops) and 906 (bubbles) byte for byte against slow references that
 * finish one stamp before starting the next. Each reference starts from a copy of the source with
 * alpha 0. For each stamp it draws a diameter, searches for a free centre, lays a magnifying lens
 * and then smooths the disc with a ring around it. The map of taken pixels, the picture so far and
 * the random stream all carry over between stamps, so one extra draw or a swapped step changes
 * what follows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "artistic_test_support.h"
#include "filters/artistic/rain_drops.h"
#include "platform/os/random.h"
#include "paint_test_support.h"

namespace {

using namespace tvx::test;

std::unique_ptr<CSurfaceData> ClearAlphaCopy(const CSurfaceData& src) {
  const int W = src.GetWidth(), H = src.GetHeight();
  auto dst = std::make_unique<CSurfaceData>(W, H, 4, CMemManager::ModeRam);
  for (int y = 0; y < H; ++y) {
    std::memcpy(dst->GetPixelPtr(0, y), src.GetPixelPtr(0, y), 4 * size_t(W));
    // Alpha stays 0 wherever no lens lands. The lens copies all four bytes, so its pixels bring
    // the source's alpha back, and the smoothing pass writes only the three colours.
    for (int x = 0; x < W; ++x) dst->GetPixelPtr(x, y)[3] = 0;
  }
  return dst;
}

// Rain drops one drop after the other, a pixel at a time, the blur summing its whole box for every
// pixel: the filter paints drops on several workers with running sums and must give these bytes.
std::unique_ptr<CSurfaceData> RainReference(const CSurfaceData& src, const s_FiltriValues& v, uint32_t seed) {
  const int W = src.GetWidth(), H = src.GetHeight();
  auto out = ClearAlphaCopy(src);
  CSurfaceData& dst = *out;
  tvx::os::RandomStream random(seed);
  const int64_t D = v.Value[0], N = std::max(v.Value[1], 1);
  const double k = std::max(v.Value[2], 1) * 0.01;
  std::vector<uint8_t> taken(size_t(W) * H, 0);
  auto inside = [&](int64_t x, int64_t y) { return x >= 0 && y >= 0 && x < W && y < H; };
  // The bound is inclusive: N = 40 tries 41 drops.
  for (int64_t drop = 0; drop <= N; ++drop) {
    const int64_t s = int64_t(random.Next() * double(D - 5) / 32767.0 + 5.0), rhoMax = s / 2;
    if (rhoMax < 1) continue;
    // Chosen so that the rim maps to itself: at r = rhoMax, (exp(r / c) - 1) / k is rhoMax again.
    // Inside, the source point lies nearer the centre, which magnifies. With rhoMax = 50 and k =
    // 0.5, c is about 15.3 and a pixel 25 from the centre shows the source about 8 from it.
    const double c = double(rhoMax) / std::log(double(rhoMax) * k + 1.0);
    int64_t x0 = 0, y0 = 0;
    bool placed = false;
    for (int attempt = 0; attempt < 10000 && !placed; ++attempt) {
      // Column before row, in separate statements, so the order of the two draws is fixed. The
      // factor stops at 0.9999, so with W = 200 the largest column is 198.
      x0 = int64_t((random.Next() % 10000) * double(W - 1) * 0.0001);
      y0 = int64_t((random.Next() % 10000) * double(H - 1) * 0.0001);
      placed = !SquareTaken(taken, W, H, x0, y0, rhoMax);
    }
    // One drop without a free place ends the whole loop, not just that drop.
    if (!placed) break;
    // The square has s cells a side, so an even size is lopsided: s = 10 covers -5..4, s = 11
    // covers -5..5.
    for (int64_t dy = -rhoMax; dy < s - rhoMax; ++dy)
      for (int64_t dx = -rhoMax; dx < s - rhoMax; ++dx) {
        const double r = std::sqrt(double(dx) * double(dx) + double(dy) * double(dy));
        if (r > double(rhoMax)) continue;
        const double theta = dx == 0 ? 0.0 : std::atan2(double(dy), double(dx));
        const double rho = (std::exp(r / c) - 1.0) / k;
        // The offset is cut towards zero before the centre is added: -8.2 gives x0 - 8, while
        // cutting the sum could give x0 - 9.
        const int64_t sx = x0 + int64_t(rho * std::cos(theta)), sy = y0 + int64_t(rho * std::sin(theta));
        const int64_t X = x0 + dx, Y = y0 + dy;
        if (!inside(sx, sy) || !inside(X, Y)) continue;
        uint8_t* d = dst.GetPixelPtr(int(X), int(Y));
        // Read from the source, not from dst, so a lens never magnifies an earlier drop.
        std::memcpy(d, src.GetPixelPtr(int(sx), int(sy)), 4);
        taken[size_t(Y) * W + X] = 1;
        const int shade = RainDropRimShade(r, int(rhoMax), theta);
        for (int ch = 0; ch < 3; ++ch) d[ch] = uint8_t(std::clamp(d[ch] + shade, 0, 255));
      }
    // Half the side of the blur box: 1 for s below 25, 5 for s = 100, which is an 11 x 11 box.
    const int64_t e = s / 25 + 1;
    for (int64_t dy = -rhoMax - e; dy < s - rhoMax + e; ++dy)
      for (int64_t dx = -rhoMax - e; dx < s - rhoMax + e; ++dx) {
        if (std::sqrt(double(dx) * double(dx) + double(dy) * double(dy)) > 1.1 * double(rhoMax)) continue;
        const int64_t X = x0 + dx, Y = y0 + dy;
        if (!inside(X, Y)) continue;
        double sum[3] = {0, 0, 0};
        int64_t count = 0;
        // The box is clipped to the image and the mean taken over what is left, 4 pixels in a
        // corner when e = 1. It reads dst while the pass is writing it, so pixels above and to the
        // left are already blurred and the scan order is part of the result.
        for (int64_t by = std::max<int64_t>(Y - e, 0); by <= std::min<int64_t>(Y + e, H - 1); ++by)
          for (int64_t bx = std::max<int64_t>(X - e, 0); bx <= std::min<int64_t>(X + e, W - 1); ++bx) {
            const uint8_t* p = dst.GetPixelPtr(int(bx), int(by));
            sum[0] += p[0], sum[1] += p[1], sum[2] += p[2];
            ++count;
          }
        uint8_t* d = dst.GetPixelPtr(int(X), int(Y));
        for (int ch = 0; ch < 3; ++ch) d[ch] = uint8_t(sum[ch] / double(count));
      }
  }
  return out;
}

// Bubbles the same way: lens, then the rim's overlay of the local average, a pixel at a time.
std::unique_ptr<CSurfaceData> BubblesReference(const CSurfaceData& src, const s_FiltriValues& v, uint32_t seed) {
  const int W = src.GetWidth(), H = src.GetHeight();
  auto out = ClearAlphaCopy(src);
  CSurfaceData& dst = *out;
  tvx::os::RandomStream random(seed);
  const int64_t size = v.Value[0], count = std::max(v.Value[1], 1);
  const float detail = float(std::max(v.Value[2], 1) * 0.01);
  std::vector<uint8_t> taken(size_t(W) * H, 0);
  auto inside = [&](int64_t x, int64_t y) { return x >= 0 && y >= 0 && x < W && y < H; };
  for (int64_t bubble = 0; bubble <= count; ++bubble) {
    const int64_t d = int64_t(random.Next() * (double(size - 5) * (1.0 / 32767)) + 5), r = d / 2;
    // A radius of 0 would divide by log(1) = 0. Such a bubble skips the lens but, unlike a rain
    // drop, still draws its position and blends its centre pixel.
    const float K = r > 0 ? float(double(r) / std::log(double(r) * detail + 1.0)) : 1.0f;
    int64_t X = 0, Y = 0;
    int attempts = 0;
    bool busy;
    do {
      X = int64_t(random.Next() * ((W - 1) * (1.0 / 32767)));
      Y = int64_t(random.Next() * ((H - 1) * (1.0 / 32767)));
      busy = SquareTaken(taken, W, H, X, Y, r);
      ++attempts;
    } while (busy && attempts < 10000);
    // Only the count is tested, so a place found on the 10000th try also ends the loop, where the
    // rain would use it.
    if (attempts >= 10000) break;
    for (int64_t dy = -r; r > 0 && dy < d - r; ++dy)
      for (int64_t dx = -r; dx < d - r; ++dx) {
        // The mix of float and double here differs from the rain's plain doubles; changing a type
        // can move a rounding and so a byte.
        const float dist = std::sqrt(float(double(dx) * double(dx) + double(dy) * double(dy)));
        if (dist > float(r) || !inside(X + dx, Y + dy)) continue;
        const float a = dx != 0 ? float(std::atan2(double(dy), double(dx))) : 0.0f;
        const double s = (std::exp(double(dist / K)) - 1.0) / double(detail);
        const int64_t sx = X + int64_t(std::cos(double(a)) * s), sy = Y + int64_t(std::sin(double(a)) * s);
        if (!inside(sx, sy)) continue;
        uint8_t* p = dst.GetPixelPtr(int(X + dx), int(Y + dy));
        std::memcpy(p, src.GetPixelPtr(int(sx), int(sy)), 4);
        taken[size_t(Y + dy) * W + (X + dx)] = 1;
        const int h = RainDropRimShade(dist, int(r), a) / 2;
        for (int ch = 0; ch < 3; ++ch) p[ch] = uint8_t(std::clamp(p[ch] + h, 0, 255));
      }
    const int64_t q = d / 25 + 1;
    for (int64_t dy = -r - q; dy < d - r + q; ++dy)
      for (int64_t dx = -r - q; dx < d - r + q; ++dx) {
        const float dist = std::sqrt(float(double(dx) * double(dx) + double(dy) * double(dy)));
        const int64_t x = X + dx, y = Y + dy;
        if (dist > 1.1 * double(r) || !inside(x, y)) continue;
        float sum[3] = {0, 0, 0};
        int64_t n = 0;
        for (int64_t bv = std::max<int64_t>(y - q, 0); bv <= std::min<int64_t>(y + q, H - 1); ++bv)
          for (int64_t bu = std::max<int64_t>(x - q, 0); bu <= std::min<int64_t>(x + q, W - 1); ++bu) {
            const uint8_t* p = dst.GetPixelPtr(int(bu), int(bv));
            sum[0] += p[0], sum[1] += p[1], sum[2] += p[2];
            ++n;
          }
        uint8_t* p = dst.GetPixelPtr(int(x), int(y));
        const uint8_t* base = src.GetPixelPtr(int(x), int(y));
        for (int ch = 0; ch < 3; ++ch) {
          const int avg = int(sum[ch] / float(n)), b = base[ch];
          // An overlay of the average on the source pixel: b = 100, avg = 50 gives 5000 >> 7 = 39;
          // b = 200, avg = 180 gives 255 - (4125 >> 7) = 223. Both branches stay within a byte.
          p[ch] = uint8_t(b < 128 ? (b * avg) >> 7 : 255 - (((255 - b) * (255 - avg)) >> 7));
        }
      }
  }
  return out;
}

// Many drops and bubbles crossing one another, the image's edges and every band of rows, large and
// small, from several seeds, on thin and tiny images too: the same bytes on 1 and 8 workers as one
// stamp after another.
TEST(LensStamps, SameBytesAsOneStampAfterAnother) {
  struct Size {
    int w, h;
  };
  const Size sizes[] = {{1, 1}, {1, 9}, {9, 1}, {64, 48}, {200, 150}, {301, 97}};
  // Size, count and lens strength. A size of 3 turns the range round, giving diameters from 5 down
  // to 3; 250 allows stamps wider than most of the images.
  const int values[][3] = {{100, 100, 50}, {30, 40, 50}, {12, 250, 1}, {250, 5, 250}, {3, 20, 50}};
  for (FilterId id : {210, 906})
    for (const Size& size : sizes)
      for (const auto& value : values)
        for (uint32_t seed : {1u, 7u, 4242u}) {
          auto src = Busy(size.w, size.h, int(seed));
          const s_FiltriValues v = ValuesOf(id, {value[0], value[1], value[2]});
          const auto want = Bytes(*(id == 210 ? RainReference(*src, v, seed) : BubblesReference(*src, v, seed)));
          for (int workers : {1, 8}) {
            // Seeded again before each run, with the seed the reference's stream started from.
            SetFilterRunSeed(seed);
            auto dst = RunPaint(id, *src, v, workers);
            SetFilterRunSeed(-1);
            ASSERT_EQ(Bytes(*dst), want) << id << " " << size.w << "x" << size.h << " values " << value[0] << ","
                                         << value[1] << "," << value[2] << " seed " << seed << " on " << workers;
          }
        }
}

}  // namespace
