#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "filters/colour_models.h"
#include "paint_test_support.h"

namespace {

using namespace tvx::test;

enum Member { kTampone, kAcquarello, kAcquarelloMatita, kOlio, kVetro };
constexpr FilterId kIds[] = {110, 121, 109, 102, 117};

// A literal reading of the dominant-tone window over one region: a bucket table and a total per
// window row, a histogram over the window, the mode updated only when a pixel is added.
void ReferenceDominantTone(const CSurfaceData& s, CSurfaceData& d, const s_FilterRegion& rg, int r, Member member,
                           int threshold) {
  struct Sums { uint32_t b = 0, g = 0, r = 0, n = 0; };
  const int W = s.GetWidth(), H = s.GetHeight();
  std::vector<std::array<Sums, 40>> table(2 * r + 32);
  std::vector<Sums> rowTotal(2 * r + 32);
  uint32_t hist[256];
  s_Pixel32 cur, p1, p2;
  for (int y = rg.Top; y < rg.Bottom; ++y) {
    const int h0 = std::max(y - r, 0), h1 = y + r >= H - 1 ? H - 1 : y + r;
    const int c0 = std::max(rg.Left - r, 0), c1 = rg.Left + r >= W - 1 ? W - 1 : rg.Left + r;
    std::fill(std::begin(hist), std::end(hist), 0u);
    int m = 0;
    for (auto& t : rowTotal) t = Sums();
    for (auto& t : table) std::fill(t.begin(), t.begin() + 32, Sums());
    auto add = [&](int u, int v) {
      const uint8_t* p = s.GetPixelPtr(u, v);
      const int k = (p[0] + p[1] + p[2]) >> 5;
      Sums& b = table[v - h0][k];
      b.b += p[0], b.g += p[1], b.r += p[2], ++b.n;
      Sums& t = rowTotal[v - h0];
      t.b += p[0], t.g += p[1], t.r += p[2], ++t.n;
      if (++hist[k] > hist[m]) m = k;
    };
    for (int v = h0; v < h1; ++v)
      for (int u = c0; u < c1; ++u) add(u, v);
    for (int x = rg.Left; x < rg.Right; ++x) {
      if (x >= r)
        for (int v = h0; v < h1; ++v) {
          const uint8_t* p = s.GetPixelPtr(x - r, v);
          const int k = (p[0] + p[1] + p[2]) >> 5;
          Sums& b = table[v - h0][k];
          b.b -= p[0], b.g -= p[1], b.r -= p[2], --b.n;
          Sums& t = rowTotal[v - h0];
          t.b -= p[0], t.g -= p[1], t.r -= p[2], --t.n;
          --hist[k];
        }
      if (x < W - r)
        for (int v = h0; v < h1; ++v) add(x + r, v);
      Sums D, T;
      for (int v = h0; v < h1; ++v) {
        const Sums& b = table[v - h0][m];
        D.b += b.b, D.g += b.g, D.r += b.r, D.n += b.n;
        const Sums& t = rowTotal[v - h0];
        T.b += t.b, T.g += t.g, T.r += t.r, T.n += t.n;
      }
      if (D.n != 0) {
        const s_Pixel32 md{uint8_t(D.b / D.n), uint8_t(D.g / D.n), uint8_t(D.r / D.n), 0};
        const s_Pixel32 mw{uint8_t(T.b / T.n), uint8_t(T.g / T.n), uint8_t(T.r / T.n), 0};
        auto clampTrunc = [](double v) { return uint8_t(std::clamp(int(v), 0, 255)); };
        auto watercolour = [&] {
          s_Pixel32 mix{uint8_t((md.B + mw.B) >> 1), uint8_t((md.G + mw.G) >> 1), uint8_t((md.R + mw.R) >> 1), cur.A};
          s_Hls8 h = RgbToHls(mix);
          h.L = clampTrunc(h.L * 1.25);
          h.S = clampTrunc(h.S * 0.85);
          return HlsToRgb(h);
        };
        switch (member) {
          case kTampone: cur.B = md.B, cur.G = md.G, cur.R = md.R; break;
          case kAcquarello: cur = watercolour(); break;
          case kAcquarelloMatita: {
            const uint8_t* p = s.GetPixelPtr(x, y);
            s_Pixel32 pencil = mw;
            if (std::abs((mw.R + mw.G + mw.B) - (p[0] + p[1] + p[2])) > threshold) pencil = {mw.R, mw.R, mw.R, 0};
            cur = watercolour();
            cur.B = uint8_t((cur.B + pencil.B) >> 1), cur.G = uint8_t((cur.G + pencil.G) >> 1);
            cur.R = uint8_t((cur.R + pencil.R) >> 1);
            break;
          }
          case kOlio:
          case kVetro: {
            s_Pixel32 sm{uint8_t((p1.B + 2 * md.B + p2.B) >> 2), uint8_t((p1.G + 2 * md.G + p2.G) >> 2),
                         uint8_t((p1.R + 2 * md.R + p2.R) >> 2), cur.A};
            p2 = p1;
            p1 = sm;
            s_Hls8 h = RgbToHls(sm);
            h.S = clampTrunc(h.S * (member == kOlio ? 1.35 : 1.4));
            if (member == kVetro) h.L = clampTrunc(h.L * 1.25);
            cur = HlsToRgb(h);
            break;
          }
        }
      }
      cur.To(d.GetPixelPtr(x, y));
    }
  }
}

std::vector<uint8_t> Reference(const CSurfaceData& s, Member member, int r, int threshold, int bands) {
  CSurfaceData d(s.GetWidth(), s.GetHeight(), 4, CMemManager::ModeRam);
  const s_FilterRegion whole{0, 0, s.GetWidth(), s.GetHeight(), s.GetWidth(), s.GetHeight()};
  for (int i = 0; i < bands; ++i) {
    s_FilterRegion part;
    SplitRegionBands(bands, whole, i, part);
    ReferenceDominantTone(s, d, part, r, member, threshold);
  }
  return Bytes(d);
}

// Every member against the literal reading, on one worker and on eight bands (each band starts its
// colour and smoothing afresh).
TEST(Watercolour, MatchesTheWindowRules) {
  auto src = Busy(29, 19);
  for (int m = kTampone; m <= kVetro; ++m)
    for (int r : {1, 2, 5, 12})
      for (int threshold : {0, 30})
        for (int workers : {1, 8}) {
          if (m != kAcquarelloMatita && threshold != 0) continue;
          auto dst = RunPaint(kIds[m], *src, ValuesOf(kIds[m], {r, threshold}), workers);
          ASSERT_EQ(Bytes(*dst), Reference(*src, Member(m), r, threshold, workers))
              << kIds[m] << " r " << r << " threshold " << threshold << " workers " << workers;
        }
}

// Row after row: the tie keeps the older mode (a, not b), removals do not re-examine the mode, so the
// next single pixel wins (c, not b), and an emptied bucket repeats the last colour (the last c).
TEST(Watercolour, ModeTiesRemovalsAndEmptyBuckets) {
  const Px a{20, 20, 20, 255}, b{50, 50, 50, 255}, c{90, 90, 90, 255}, e{130, 130, 130, 255};
  auto src = MakeSurface(4, 3, {a, b, c, e, a, b, c, e, e, e, e, e});
  auto dst = RunPaint(110, *src, ValuesOf(110, {1}));
  const Px A{20, 20, 20, 0}, C{90, 90, 90, 0};
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(PixelAt(*dst, 0, y), A) << y;
    for (int x = 1; x < 4; ++x) EXPECT_EQ(PixelAt(*dst, x, y), C) << x << "," << y;
  }
}

// Images one pixel high or wide and a radius of 0 have empty windows: black with alpha 0 everywhere.
TEST(Watercolour, EmptyWindowsPaintBlack) {
  for (auto [w, h, r] : {std::array{1, 7, 5}, {7, 1, 5}, {6, 5, 0}, {6, 5, 256}})
    for (FilterId id : kIds) {
      if (id == 117 && r == 256) continue;
      auto src = Busy(w, h);
      auto dst = RunPaint(id, *src, ValuesOf(id, {r}), 2);
      EXPECT_EQ(Bytes(*dst), std::vector<uint8_t>(size_t(w) * h * 4, 0)) << id << " " << w << "x" << h << " r " << r;
    }
}

// The glass drawing takes the whole value as its radius: negative as 0, past the image's larger side
// as that side; the others take the low byte (300 is 44).
TEST(Watercolour, RadiusReading) {
  auto src = Busy(21, 13);
  auto vetro = [&](int r) { return Bytes(*RunPaint(117, *src, ValuesOf(117, {r}))); };
  EXPECT_EQ(vetro(-4), vetro(0));
  EXPECT_EQ(vetro(300), vetro(21));
  EXPECT_NE(vetro(20), vetro(21));
  for (FilterId id : {110, 121, 109, 102})
    EXPECT_EQ(Bytes(*RunPaint(id, *src, ValuesOf(id, {300}))), Bytes(*RunPaint(id, *src, ValuesOf(id, {44})))) << id;
}

}  // namespace
