/*
 * Checks four painting filters byte for byte: two stroke styles (123 and 124), drops (125) and
 * poured paint (112). Each reference function repaints the picture in the plainest way, and the
 * tests compare its bytes with those from RunPaint. The stroke and drop references match only
 * while they take random numbers in the same order and round at the same places as the filters.
 * Strokes depend on the seed and the number of parts, whereas drops and pours must come out the
 * same on 1 or 8 workers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "filters/colour_models.h"
#include "filters/edge_operators.h"
#include "filters/filter_region.h"
#include "filters/pixel_loop.h"
#include "paint_test_support.h"
#include "platform/os/random.h"

namespace {

using namespace tvx::test;

constexpr Px kPaper{255, 255, 255, 255};

// Samples are in B, G, R, A order. The factors are float constants widened to double, so 20 *
// 1.15f is 22.9999995 and truncates to 22. The cap comes before the cast, since 210 * 1.25 = 262
// would otherwise wrap to 6.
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
        // Reset before the ASSERT below, which leaves the test on failure and would otherwise
        // leave the seed fixed for later tests.
        SetFilterRunSeed(-1);
        // Strokes overwrite instead of blending, so no in-between colour may appear even where
        // they cross.
        const std::set<Px> allowed{kPaper, StrokeColour(fill, c.s, c.v), StrokeColour(corner, c.s, c.v)};
        std::set<Px> seen;
        bool firstEdgesPainted = false;
        for (int y = 0; y < 30; ++y)
          for (int x = 0; x < 40; ++x) {
            const Px p = PixelAt(*dst, x, y);
            ASSERT_TRUE(allowed.count(p)) << c.id << " at " << x << "," << y;
            seen.insert(p);
            // On 40 x 30, style 123 must leave columns 0, 38 and 39 and rows 0, 28 and 29 as
            // paper; style 124 only column 39 and row 29.
            const int unreached = c.firstEdges ? 1 : 2;
            if (x >= 40 - unreached || y >= 30 - unreached || (!c.firstEdges && (x == 0 || y == 0))) {
              EXPECT_EQ(p, kPaper) << c.id << " at " << x << "," << y;
            }
            // Strokes fall at random, so one painted pixel in the first row or column is enough to
            // show that the style reaches them.
            if ((x == 0 || y == 0) && p != kPaper) firstEdgesPainted = true;
          }
        EXPECT_TRUE(seen.count(StrokeColour(fill, c.s, c.v))) << c.id;
        EXPECT_EQ(firstEdgesPainted, c.firstEdges) << c.id;
        const Px stroke = StrokeColour(fill, c.s, c.v);
        // A grey has saturation 0, which scaling leaves at 0; value 100 stays 100 in style 123 and
        // becomes 114 in style 124.
        if (fill == grey) {  // a grey stays grey
          EXPECT_TRUE(stroke[0] == stroke[1] && stroke[1] == stroke[2] && stroke[0] >= 100) << c.id;
        }
      }
}

// The strokes, read literally: per part, its own random stream; each stroke's points written pixel by
// pixel where they fall inside the part, stepped in by the style's inset from the bounds grown by 2.
std::vector<uint8_t> ReferenceStrokes(const CSurfaceData& src, const s_FilterRegion& whole, int parts, uint32_t seed,
                                      int length, int width, int inset, float saturation, float value) {
  const int W = src.GetWidth(), H = src.GetHeight();
  CSurfaceData d(W, H, 4, CMemManager::ModeRam);
  // Pixels outside `whole` keep this fill, so the byte comparison also catches a write outside the
  // region.
  SetAll(d, 0x5A, 0x5A, 0x5A, 0x5A);
  for (int part = 0; part < parts; ++part) {
    s_FilterRegion r = whole;
    SplitRegionGrid(parts, whole, part, r);
    if (r.IsEmpty()) continue;
    // Part 0 uses the seed itself and later parts an offset that wraps in 32 bits. A different
    // number of parts therefore gives a different picture, which is why the caller passes its
    // worker count as `parts`.
    tvx::os::RandomStream random(seed + 0x9E3779B9u * uint32_t(part));
    const s_FilterRegion g = GrowBounds(r, 2, W, H);
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) std::fill_n(d.GetPixelPtr(x, y), 4, 255);
    // Between neighbouring parts the grown bounds normally lie beyond the part, so the part's own
    // border is the limit; the inset shows at the image's edges.
    const int xMin = std::max(g.Left + inset, r.Left), xEnd = std::min(g.Right - inset, r.Right);
    const int yMin = std::max(g.Top + inset, r.Top), yEnd = std::min(g.Bottom - inset, r.Bottom);
    const int64_t w = r.Width(), h = r.Height();
    // One stroke per five pixels, rounded down: a part of 83 x 57 gets 946, a part of fewer than
    // five pixels none.
    for (int64_t n = 0; n < w * h / 5; ++n) {
      // The four draws must stay in the order x, y, length, angle, or every later stroke changes.
      // Positions go in thousandths of the part: draw 500 in a width of 83 gives column 41, and
      // draw 999 still falls inside.
      const int x = static_cast<int>((random.Next() % 1000) * w / 1000 + r.Left);
      const int y = static_cast<int>((random.Next() % 1000) * h / 1000 + r.Top);
      // From length to 3 * length - 1, so 8 to 23 for length 8.
      const int64_t len = random.Next() % (2 * length) + length;
      const int angle = random.Next() % 180;
      const double c = static_cast<float>(std::cos(angle * M_PI * (1.0 / 180.0)));
      const double s = static_cast<float>(std::sin(angle * M_PI * (1.0 / 180.0)));
      const bool inside = x >= g.Left + 1 && x < g.Right - 1 && y >= g.Top + 1 && y < g.Bottom - 1;
      // A start on the rim of the grown bounds takes the colour of their top left corner, not of
      // its own pixel.
      const uint8_t* p = inside ? src.GetPixelPtr(x, y) : src.GetPixelPtr(g.Left, g.Top);
      s_Hsv8 hsv = RgbToHsv({p[0], p[1], p[2], p[3]});
      hsv.S = TruncClampByte(hsv.S * double(saturation));
      hsv.V = TruncClampByte(hsv.V * double(value));
      const s_Pixel32 colour = HsvToRgb(hsv);
      // Past half its length a stroke loses one point on each side: width 4 goes from j = 0..3 to
      // j = 1..2, and width 2 stops there altogether.
      for (int64_t i = 0; i <= len; ++i)
        for (int j = i > len / 2 ? 1 : 0; j < width - (i > len / 2 ? 1 : 0); ++j) {
          // The cast truncates toward zero, so -0.5 lands on column 0. Clamping to -2 keeps far
          // negative points outside the part and the cast in range.
          const int px = static_cast<int>(std::clamp(x + i * c + j * (1.0 - c), -2.0, 1e9));
          const int py = static_cast<int>(std::clamp(y + i * s + j * (1.0 - s), -2.0, 1e9));
          if (px >= xMin && px < xEnd && py >= yMin && py < yEnd) colour.To(d.GetPixelPtr(px, py));
        }
    }
  }
  return Bytes(d);
}

TEST(BrushStrokes, SameBytesAsPointByPoint) {
  auto src = Busy(83, 57, 2);
  const struct { FilterId id; int inset; float s, v; } cases[] = {{123, 1, 1.25f, 1.0f}, {124, 0, 1.15f, 1.15f}};
  for (const auto& c : cases)
    // Regions one pixel wide or high at the image's far edges leave the strokes nothing to paint.
    for (s_FilterRegion whole : {s_FilterRegion{0, 0, 83, 57, 83, 57}, s_FilterRegion{5, 9, 70, 57, 83, 57},
                                 s_FilterRegion{82, 0, 83, 57, 83, 57}, s_FilterRegion{0, 56, 83, 57, 83, 57}})
      for (int workers : {1, 8})
        for (auto [length, width] : {std::pair{8, 4}, {3, 2}, {20, 7}}) {
          SetFilterRunSeed(31);
          s_FilterRegion region = whole;
          auto dst = RunPaint(c.id, *src, ValuesOf(c.id, {length, width}), workers, &region);
          SetFilterRunSeed(-1);
          EXPECT_EQ(Bytes(*dst), ReferenceStrokes(*src, whole, workers, 31, length, width, c.inset, c.s, c.v))
              << c.id << " on " << workers << " workers, " << length << "x" << width << ", left " << whole.Left;
        }
}

// The drops, read literally: paper, then every drop of the sequence seeded with 1 blended in turn.
std::vector<uint8_t> ReferenceDrops(const CSurfaceData& s, int density, int r) {
  const int W = s.GetWidth(), H = s.GetHeight();
  CSurfaceData d(W, H, 4, CMemManager::ModeRam);
  SetAll(d, 255, 255, 255, 255);
  // The seed is constant, so this picture does not depend on SetFilterRunSeed.
  tvx::os::RandomStream random(1);
  // The division comes first: 60 x 45 at density 1 gives 13 * 3 = 39 drops, and an image under 200
  // pixels gives 0.
  const int drops = (W * H / 200) * (2 * density + 1);
  for (int k = 0; k < drops; ++k) {
    const int x = W * (random.Next() % 1000) / 1000;
    const int y = H * (random.Next() % 1000) / 1000;
    // Skipped only after both draws, so a rejected drop still uses up its two random numbers.
    if (!(r < x && x < W - r && r < y && y < H - r)) continue;
    unsigned sum[3] = {0, 0, 0};
    for (int v = y - r; v < y + r; ++v)
      for (int u = x - r; u < x + r; ++u)
        for (int c = 0; c < 3; ++c) sum[c] += s.GetPixelPtr(u, v)[c];
    for (int v = y - r; v < y + r; ++v)
      for (int u = x - r; u < x + r; ++u) {
        uint8_t* p = d.GetPixelPtr(u, v);
        // The disc is tested on the truncated distance. For r = 4 over a flat 100 the mean is 6400
        // / 65 = 98, so the centre of a first drop on paper becomes (8 + 255 + 98) / 2 = 180.
        // Later drops blend with earlier ones, so their order matters.
        const int dist = static_cast<int>(std::sqrt(double((u - x) * (u - x) + (v - y) * (v - y))));
        if (dist < r)
          for (int c = 0; c < 3; ++c)
            p[c] = static_cast<uint8_t>(std::min((8 - (8 * dist) / (2 * r) + p[c] + int(sum[c] / (4u * r * r + 1))) / 2, 255));
        // Alpha is cleared over the whole square, including the corners outside the disc whose
        // colour stays.
        p[3] = 0;
      }
  }
  return Bytes(d);
}

TEST(ColourDrops, FixedSequenceOnAnyWorkerCount) {
  auto src = Busy(60, 45);
  for (auto [density, r] : {std::pair{1, 4}, {3, 6}, {2, 1}})
    for (int workers : {1, 3, 8})
      EXPECT_EQ(Bytes(*RunPaint(125, *src, ValuesOf(125, {density, r}), workers)), ReferenceDrops(*src, density, r))
          << density << " " << r << " " << workers;
}

// Fewer than 200 pixels, or a side of at most 2r + 1: no drop lands, the paper stays white and opaque.
TEST(ColourDrops, NoDropLeavesPaper) {
  // 19 x 10 is 190 pixels, so no drop is drawn; the other two draw 27 and 39, but a side of 9 with
  // r = 4 rejects them all.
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
  // For each column, the first row where a new run may start.
  std::vector<int> next(W, 0);
  for (int y = top; y < bottom - 2; ++y)
    for (int u = left; u < right; ++u) {
      if (y < next[u]) continue;
      const uint8_t* c = s.GetPixelPtr(u, y);
      // Brighter starting pixels run longer: white gives 255 * 16 / 8 + 4 = 514 rows at detail 2
      // but 9 at detail 200; black gives 4 at any detail.
      int len = ((77 * c[2] + 150 * c[1] + 29 * c[0]) >> 8) * 16 / k + 4;
      if (y + len >= bottom) len = bottom - y - 1;
      next[u] = y + len;
      // Runs are followed above and beside the region too, but only pixels inside it are written.
      for (int t = 0; t < len; ++t)
        if (u >= rg.Left && u < rg.Right && y + t >= rg.Top && y + t < rg.Bottom) {
          uint8_t* p = d.GetPixelPtr(u, y + t);
          const uint8_t* q = s.GetPixelPtr(u, y + t);
          // Each half is shifted before adding, so the sum cannot overflow, and two values of 255
          // give 254.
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
      // One pass over the whole image, with no split into parts: eight workers must not restart
      // the runs at their borders.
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
    // Row 7 belongs to the run from row 4, so its alpha is 35 + 20 = 55.
    const int start = y / 4 * 4;
    const uint8_t a = y >= 18 ? 0x5A : uint8_t((10 * y >> 1) + (10 * start >> 1));
    EXPECT_EQ(PixelAt(*dst, 3, y)[3], a) << y;
  }
  // Growing the region by two puts the first run at row 8: rows 10 and 11 average with alpha 80,
  // and row 12 starts the next run.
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
