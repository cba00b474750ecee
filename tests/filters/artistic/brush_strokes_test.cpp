#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "filters/colour_models.h"
#include "paint_test_support.h"
#include "platform/os/random.h"

namespace {

using namespace tvx::test;

constexpr Px kPaper{255, 255, 255, 255};

Px StrokeColour(Px sample, double saturation, double value) {
  s_Hsv8 h = RgbToHsv({sample[0], sample[1], sample[2], sample[3]});
  h.S = static_cast<uint8_t>(std::min(int(h.S * saturation), 255));
  h.V = static_cast<uint8_t>(std::min(int(h.V * value), 255));
  const s_Pixel32 c = HsvToRgb(h);
  return {c.B, c.G, c.R, c.A};
}

// On a picture of one colour (pixel (0, 0) aside, the colour of strokes that start on the border)
// every pixel is paper or one of the two stroke colours; the image's edges that a stroke cannot reach
// stay paper. The same seed gives the same picture.
TEST(BrushStrokes, PaperStrokeColoursAndUnpaintedEdges) {
  const Px corner{200, 30, 10, 255}, body{40, 120, 200, 255}, grey{100, 100, 100, 255};
  const struct { FilterId id; double s, v; bool firstEdges; } cases[] = {{123, 1.25f, 1.0, false}, {124, 1.15f, 1.15f, true}};
  for (const auto& c : cases)
    for (int workers : {1, 8})
      for (Px fill : {body, grey}) {
        std::vector<Px> pixels(40 * 30, fill);
        pixels[0] = corner;
        auto src = MakeSurface(40, 30, pixels);
        SetFilterRunSeed(11);
        auto dst = RunPaint(c.id, *src, ValuesOf(c.id, {6, 3}), workers);
        EXPECT_EQ(Bytes(*dst), Bytes(*RunPaint(c.id, *src, ValuesOf(c.id, {6, 3}), workers)));
        SetFilterRunSeed(-1);
        const std::set<Px> allowed{kPaper, StrokeColour(fill, c.s, c.v), StrokeColour(corner, c.s, c.v)};
        std::set<Px> seen;
        bool firstEdgesPainted = false;
        for (int y = 0; y < 30; ++y)
          for (int x = 0; x < 40; ++x) {
            const Px p = PixelAt(*dst, x, y);
            ASSERT_TRUE(allowed.count(p)) << c.id << " at " << x << "," << y;
            seen.insert(p);
            const int unreached = c.firstEdges ? 1 : 2;
            if (x >= 40 - unreached || y >= 30 - unreached || (!c.firstEdges && (x == 0 || y == 0))) {
              EXPECT_EQ(p, kPaper) << c.id << " at " << x << "," << y;
            }
            if ((x == 0 || y == 0) && p != kPaper) firstEdgesPainted = true;
          }
        EXPECT_TRUE(seen.count(StrokeColour(fill, c.s, c.v))) << c.id;
        EXPECT_EQ(firstEdgesPainted, c.firstEdges) << c.id;
        const Px stroke = StrokeColour(fill, c.s, c.v);
        if (fill == grey) {  // a grey stays grey
          EXPECT_TRUE(stroke[0] == stroke[1] && stroke[1] == stroke[2] && stroke[0] >= 100) << c.id;
        }
      }
}

// The drops, read literally: paper, then every drop of the sequence seeded with 1 blended in turn.
std::vector<uint8_t> ReferenceDrops(const CSurfaceData& s, int density, int r) {
  const int W = s.GetWidth(), H = s.GetHeight();
  CSurfaceData d(W, H, 4, CMemManager::ModeRam);
  SetAll(d, 255, 255, 255, 255);
  tvx::os::RandomStream random(1);
  const int drops = (W * H / 200) * (2 * density + 1);
  for (int k = 0; k < drops; ++k) {
    const int x = W * (random.Next() % 1000) / 1000;
    const int y = H * (random.Next() % 1000) / 1000;
    if (!(r < x && x < W - r && r < y && y < H - r)) continue;
    unsigned sum[3] = {0, 0, 0};
    for (int v = y - r; v < y + r; ++v)
      for (int u = x - r; u < x + r; ++u)
        for (int c = 0; c < 3; ++c) sum[c] += s.GetPixelPtr(u, v)[c];
    for (int v = y - r; v < y + r; ++v)
      for (int u = x - r; u < x + r; ++u) {
        uint8_t* p = d.GetPixelPtr(u, v);
        const int dist = static_cast<int>(std::sqrt(double((u - x) * (u - x) + (v - y) * (v - y))));
        if (dist < r)
          for (int c = 0; c < 3; ++c)
            p[c] = static_cast<uint8_t>(std::min((8 - (8 * dist) / (2 * r) + p[c] + int(sum[c] / (4u * r * r + 1))) / 2, 255));
        p[3] = 0;
      }
  }
  return Bytes(d);
}

TEST(ColourDrops, FixedSequenceOnAnyWorkerCount) {
  auto src = Busy(60, 45);
  for (auto [density, r] : {std::pair{1, 4}, {3, 6}, {2, 1}})
    for (int workers : {1, 8})
      EXPECT_EQ(Bytes(*RunPaint(125, *src, ValuesOf(125, {density, r}), workers)), ReferenceDrops(*src, density, r))
          << density << " " << r << " " << workers;
}

// Fewer than 200 pixels, or a side of at most 2r + 1: no drop lands, the paper stays white and opaque.
TEST(ColourDrops, NoDropLeavesPaper) {
  for (auto [w, h, r] : {std::array{19, 10, 4}, {9, 200, 4}, {300, 9, 4}}) {
    auto src = Busy(w, h);
    auto dst = RunPaint(125, *src, ValuesOf(125, {1, r}));
    EXPECT_EQ(Bytes(*dst), std::vector<uint8_t>(size_t(w) * h * 4, 255)) << w << "x" << h;
  }
}

// Poured paint, read literally over the rows top' .. of one region.
void ReferencePour(const CSurfaceData& s, CSurfaceData& d, const s_FilterRegion& rg, int detail) {
  const int W = s.GetWidth(), H = s.GetHeight();
  const int k = 4 * detail;
  const int left = std::max(rg.Left - 2, 0), top = std::max(rg.Top - 2, 0);
  const int right = rg.Right + 2 >= W - 1 ? W - 1 : rg.Right + 2;
  const int bottom = rg.Bottom + 2 >= H - 1 ? H - 1 : rg.Bottom + 2;
  std::vector<int> next(W, 0);
  for (int y = top; y < bottom - 2; ++y)
    for (int u = left; u < right; ++u) {
      if (y < next[u]) continue;
      const uint8_t* c = s.GetPixelPtr(u, y);
      int len = ((77 * c[2] + 150 * c[1] + 29 * c[0]) >> 8) * 16 / k + 4;
      if (y + len >= bottom) len = bottom - y - 1;
      next[u] = y + len;
      for (int t = 0; t < len; ++t)
        if (u >= rg.Left && u < rg.Right && y + t >= rg.Top && y + t < rg.Bottom) {
          uint8_t* p = d.GetPixelPtr(u, y + t);
          const uint8_t* q = s.GetPixelPtr(u, y + t);
          for (int b = 0; b < 4; ++b) p[b] = static_cast<uint8_t>((q[b] >> 1) + (c[b] >> 1));
        }
    }
}

TEST(PouredPaint, RunsOfTheColumnsOnAnyWorkerCount) {
  auto src = Busy(41, 57);
  for (int detail : {2, 20, 200})
    for (int workers : {1, 8}) {
      CSurfaceData expected(41, 57, 4, CMemManager::ModeRam);
      SetAll(expected, 0x5A, 0x5A, 0x5A, 0x5A);
      ReferencePour(*src, expected, {0, 0, 41, 57, 41, 57}, detail);
      EXPECT_EQ(Bytes(*RunPaint(112, *src, ValuesOf(112, {detail}), workers)), Bytes(expected)) << detail << " " << workers;
    }
}

// Black pixels start runs of exactly four rows (seen in the alpha, which the runs average too); a
// region that starts lower starts its runs two rows above itself, not afresh on every row; the last
// two rows are not painted.
TEST(PouredPaint, BlackRunsAndSubRegions) {
  std::vector<Px> pixels;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 6; ++x) pixels.push_back({0, 0, 0, uint8_t(10 * y)});
  auto src = MakeSurface(6, 20, pixels);
  auto dst = RunPaint(112, *src, ValuesOf(112, {20}));
  for (int y = 0; y < 20; ++y) {
    const int start = y / 4 * 4;
    const uint8_t a = y >= 18 ? 0x5A : uint8_t((10 * y >> 1) + (10 * start >> 1));
    EXPECT_EQ(PixelAt(*dst, 3, y)[3], a) << y;
  }
  s_FilterRegion lower{0, 10, 6, 20, 6, 20};
  auto part = RunPaint(112, *src, ValuesOf(112, {20}), 1, &lower);
  EXPECT_EQ(PixelAt(*part, 2, 10)[3], (100 >> 1) + (80 >> 1));
  EXPECT_EQ(PixelAt(*part, 2, 11)[3], (110 >> 1) + (80 >> 1));
  EXPECT_EQ(PixelAt(*part, 2, 12)[3], (120 >> 1) + (120 >> 1));
  // Three rows or fewer: nothing is painted.
  auto flat = Busy(9, 3);
  EXPECT_EQ(Bytes(*RunPaint(112, *flat, ValuesOf(112, {2}))), std::vector<uint8_t>(9 * 3 * 4, 0x5A));
}

}  // namespace
