#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/artistic/cartoon_erode.h"
#include "filters/colour_models.h"
#include "paint_test_support.h"

namespace {

using namespace tvx::test;

TEST(Cartoon, EveryGaborKernelSumsToZero) {
  CFilter_Cartoon32 cartoon;
  for (int k = 0; k < 16; ++k) {
    double sum = 0, energy = 0;
    for (int u = 0; u < 7; ++u)
      for (int v = 0; v < 7; ++v) sum += cartoon.Bank[u][v][k], energy += std::fabs(cartoon.Bank[u][v][k]);
    EXPECT_NEAR(sum, 0.0, 1e-5) << k;
    EXPECT_GT(energy, 1.0) << k;
  }
}

// The cartoon read plainly, pixel by pixel: the sixteen responses of each channel summed tap by tap
// (u, then v) in a float, the strongest positive one giving the outline level; then the lightness
// from the stepped red channel.
std::vector<uint8_t> ReferenceCartoon(const CSurfaceData& s, int q, int offset) {
  CFilter_Cartoon32 bank;
  const int W = s.GetWidth(), H = s.GetHeight(), n = 3;
  CSurfaceData d(W, H, 4, CMemManager::ModeRam);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      int e = 0;
      if (x >= n && x < W - n - 1 && y >= n && y < H - n - 1) {
        int best[3] = {0, 0, 0};
        for (int c = 0; c < 3; ++c)
          for (int k = 0; k < 16; ++k) {
            float acc = 0.0f;
            for (int u = -n; u <= n; ++u)
              for (int v = -n; v <= n; ++v)
                acc = static_cast<float>(double(acc) + double(s.GetPixelPtr(x - u, y - v)[2 - c]) * bank.Bank[u + n][v + n][k]);
            best[c] = std::max(best[c], static_cast<int>(acc));
          }
        e = std::clamp(255 - (best[0] + best[1] + best[2]) / 3, 0, 255);
      }
      const uint8_t* p = s.GetPixelPtr(x, y);
      s_Hls8 hls = RgbToHls(s_Pixel32::From(p));
      hls.L = static_cast<uint8_t>(std::clamp((p[2] / q) * q * e / 255 + offset, 0, 255));
      hls.S = 220;
      HlsToRgb(hls).To(d.GetPixelPtr(x, y));
    }
  return Bytes(d);
}

TEST(Cartoon, MatchesThePlainSumsOnAnyWorkerCount) {
  auto src = Busy(26, 21);
  for (auto [q, offset] : {std::pair{8, 0}, {32, -20}, {5, 64}})
    for (int workers : {1, 3, 8})
      EXPECT_EQ(Bytes(*RunPaint(137, *src, ValuesOf(137, {10, q, offset}), workers)), ReferenceCartoon(*src, q, offset))
          << q << " " << offset << " " << workers;
  // Rows long enough for the 64- and 32-pixel vector loops, with pixels left over for the plain one;
  // every loop the processor has.
  auto wide = Busy(150, 11);
  const int best = CFilter_Cartoon32::VectorLevel();
  for (int level = 0; level <= best; ++level) {
    CFilter_Cartoon32::VectorLevel() = level;
    EXPECT_EQ(Bytes(*RunPaint(137, *wide, ValuesOf(137, {10, 8, 0}), 1)), ReferenceCartoon(*wide, 8, 0)) << level;
  }
  CFilter_Cartoon32::VectorLevel() = best;
  // The detail slider is shown but changes nothing.
  EXPECT_EQ(Bytes(*RunPaint(137, *src, ValuesOf(137, {1, 8, 0}))), Bytes(*RunPaint(137, *src, ValuesOf(137, {128, 8, 0}))));
}

// On a flat image every response is 0, so the level is 255 and the lightness the stepped red plus the
// offset; within 3 pixels of the left and top edges and 4 of the right and bottom the level is 0 and
// the lightness the offset alone. A grey gets hue 170 at saturation 220.
TEST(Cartoon, FlatImageAndItsFrame) {
  const Px grey{77, 77, 77, 200};
  auto src = Flat(12, 10, grey);
  for (auto [q, offset] : {std::pair{8, 0}, {32, 10}, {7, -64}}) {
    auto dst = RunPaint(137, *src, ValuesOf(137, {10, q, offset}), 4);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 12; ++x) {
        const bool inner = x >= 3 && x < 8 && y >= 3 && y < 6;
        const int l = std::clamp((inner ? 77 / q * q : 0) + offset, 0, 255);
        const s_Pixel32 c = HlsToRgb({170, uint8_t(l), 220, 200});
        EXPECT_EQ(PixelAt(*dst, x, y), (Px{c.B, c.G, c.R, c.A})) << q << " at " << x << "," << y;
      }
  }
}

// Erode read plainly: the smallest of each channel over the e x e window whose corner is e / 2 up
// and left, clipped to the image; 255 for an empty window; alpha 0.
std::vector<uint8_t> ReferenceErode(const CSurfaceData& s, int e) {
  const int W = s.GetWidth(), H = s.GetHeight(), o = e / 2;
  CSurfaceData d(W, H, 4, CMemManager::ModeRam);
  for (int i = 0; i < H; ++i)
    for (int j = 0; j < W; ++j) {
      uint8_t m[3] = {255, 255, 255};
      for (int v = std::max(i - o, 0); v < std::min(i - o + e, H); ++v)
        for (int u = std::max(j - o, 0); u < std::min(j - o + e, W); ++u)
          for (int c = 0; c < 3; ++c) m[c] = std::min(m[c], s.GetPixelPtr(u, v)[c]);
      uint8_t* p = d.GetPixelPtr(j, i);
      p[0] = m[0], p[1] = m[1], p[2] = m[2], p[3] = 0;
    }
  return Bytes(d);
}

TEST(Erode, MatchesThePlainWindowMinimum) {
  for (auto [w, h] : {std::pair{27, 19}, {1, 13}, {13, 1}, {5, 40}})
    for (int e : {-2, 0, 1, 2, 3, 4, 5, 8, 13, 50})
      for (int workers : {1, 8}) {
        auto src = Busy(w, h, e);
        EXPECT_EQ(Bytes(*RunPaint(105, *src, ValuesOf(105, {e}), workers)), ReferenceErode(*src, e))
            << w << "x" << h << " e " << e << " workers " << workers;
      }
}

}  // namespace
