// The filter lab's composite engines and mask shapes, checked against the formulas by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/filter_lab_composite.h"
#include "engine/filter_lab_masks.h"
#include "surface/surface_data.h"

namespace {

// Builds a four-channel surface in memory with the same pixel everywhere. The bytes lie in the
// order B, G, R, A, so index 3 is the alpha wherever these tests index a pixel.
std::unique_ptr<CSurfaceData> Filled(int w, int h, uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
  auto s = std::make_unique<CSurfaceData>(w, h, 4, CMemManager::ModeRam);
  const uint8_t px[4] = {b, g, r, a};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) std::memcpy(s->GetPixelPtr(x, y), px, 4);
  return s;
}

const uint8_t* At(const CSurfaceData& s, int x, int y) { return s.GetPixelPtr(x, y); }

// Composes a one-pixel source (all channels `s`, alpha `a`) into a one-pixel destination (`d`, alpha 77).
uint8_t ComposeOne(int mode, int d, int s, int a) {
  auto src = Filled(1, 1, uint8_t(s), uint8_t(s), uint8_t(s), uint8_t(a));
  auto dst = Filled(1, 1, uint8_t(d), uint8_t(d), uint8_t(d), 77);
  auto engine = MakeFilterLabCompositeEngine(mode);
  // The factory may return null for a mode. The destination then keeps its value, which is the
  // result expected for mode -1 (200 stays 200).
  if (engine) engine->Compose(src.get(), dst.get());
  EXPECT_EQ(At(*dst, 0, 0)[3], 77) << "destination alpha stays";
  // All three channels get the same input, so they must agree. Blue and red are compared here, and
  // green is returned for the caller to check.
  EXPECT_EQ(At(*dst, 0, 0)[0], At(*dst, 0, 0)[2]);
  return At(*dst, 0, 0)[1];
}

// One row of the table: blend mode, destination value, source value, source alpha and the
// destination value expected afterwards.
struct ComposeCase {
  int mode, d, s, a, expected;
};

TEST(FilterLabCompositeTest, BlendValuesWeightedBySourceAlpha) {
  // Mode 11 with d 100 and s 200 shows the nested truncation: the product is 20000 / 256 = 78, the
  // screen value is 255 - 55 * 155 / 256 = 222, and 78 + 144 * 200 / 256 = 190. Mode 21 at alpha
  // 128 shows the direction of rounding: (44 - 200) * 128 / 255 is -78.3, cut to -78, so 200
  // becomes 122; rounding down would give 121.
  const ComposeCase cases[] = {
      // Full alpha gives the blend value itself.
      {20, 200, 100, 255, 255}, {21, 200, 100, 255, 44},  {2, 200, 100, 255, 78},  {1, 200, 100, 255, 150},
      {9, 255, 127, 255, 253},  {9, 0, 128, 255, 2},      {0, 200, 100, 255, 100}, {11, 100, 200, 255, 190},
      {11, 200, 100, 255, 134},
      // Alpha 0 leaves the destination.
      {0, 200, 10, 0, 200}, {2, 200, 10, 0, 200}, {9, 30, 250, 0, 30}, {11, 30, 250, 0, 30}, {20, 9, 250, 0, 9},
      {21, 250, 250, 0, 250}, {1, 7, 250, 0, 7},
      // Between: d + trunc((B - d) * a / 255), the quotient truncated toward zero.
      {21, 200, 100, 128, 122}, {0, 200, 100, 128, 150}, {20, 200, 100, 128, 227}, {0, 10, 20, 128, 15},
      // Modes without an engine of their own blend like mode 0; -1 blends nothing.
      {3, 200, 100, 255, 100}, {50, 200, 100, 255, 100}, {-7, 200, 100, 255, 100}, {-1, 200, 100, 255, 200},
  };
  for (const ComposeCase& c : cases)
    EXPECT_EQ(ComposeOne(c.mode, c.d, c.s, c.a), c.expected) << "mode " << c.mode << " d " << c.d << " s " << c.s
                                                               << " a " << c.a;
}

TEST(FilterLabCompositeTest, EveryDestinationSourceAndAlphaTruncatesTowardZero) {
  // Destination value on x, source value on y, one alpha a run: the plain blend d + trunc((s - d) * a / 255).
  auto src = std::make_unique<CSurfaceData>(256, 256, 4, CMemManager::ModeRam);
  auto dst = std::make_unique<CSurfaceData>(256, 256, 4, CMemManager::ModeRam);
  // Both surfaces are refilled for each alpha, because Compose writes its result into the
  // destination and the next run needs the original values.
  for (int a = 0; a < 256; ++a) {
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        // The second channel holds inverted values, so its difference is x - y where the first has
        // y - x. Each pixel with x and y unequal therefore checks a rising and a falling blend at
        // once.
        const uint8_t s[4] = {uint8_t(y), uint8_t(255 - y), uint8_t(y), uint8_t(a)};
        const uint8_t d[4] = {uint8_t(x), uint8_t(255 - x), uint8_t(x), 9};
        std::memcpy(src->GetPixelPtr(x, y), s, 4);
        std::memcpy(dst->GetPixelPtr(x, y), d, 4);
      }
    CTavrix_FilterLabCompositeEngine_None().Compose(src.get(), dst.get());
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        const uint8_t* p = At(*dst, x, y);
        // Integer division in C++ truncates toward zero, so the expression itself states the rule.
        // For x 200, y 100 and alpha 128, -12800 / 255 is -50 and the result is 150.
        ASSERT_EQ(p[0], x + (y - x) * a / 255) << x << " " << y << " " << a;
        ASSERT_EQ(p[1], (255 - x) + (x - y) * a / 255) << x << " " << y << " " << a;
        ASSERT_EQ(p[3], 9);
      }
  }
}

TEST(FilterLabCompositeTest, ChannelsBlendApartAndOnlyTheSharedAreaIsWritten) {
  // The source is 3x2 and the destination 2x3, so neither contains the other and they share only
  // the top left 2x2 pixels.
  auto src = Filled(3, 2, 10, 20, 30, 255);
  auto dst = Filled(2, 3, 100, 200, 250, 9);
  CTavrix_FilterLabCompositeEngine_Add().Compose(src.get(), dst.get());
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) {
      const uint8_t* p = At(*dst, x, y);
      EXPECT_EQ(p[0], 110);
      EXPECT_EQ(p[1], 220);
      // 250 + 30 is 280, which is held at 255 and must not wrap to 24.
      EXPECT_EQ(p[2], 255);
      EXPECT_EQ(p[3], 9);
    }
  // Row 2 lies below the source and must keep its original value.
  EXPECT_EQ(At(*dst, 0, 2)[0], 100);
  CTavrix_FilterLabCompositeEngine().Compose(src.get(), dst.get());  // the base blends nothing
  EXPECT_EQ(At(*dst, 0, 0)[0], 110);
}

// The alpha bytes of one row.
std::vector<int> AlphaRow(const CSurfaceData& s, int y) {
  std::vector<int> row;
  for (int x = 0; x < s.GetWidth(); ++x) row.push_back(At(s, x, y)[3]);
  return row;
}

// The counterpart of AlphaRow for the shape whose ramp runs down the columns.
std::vector<int> AlphaColumn(const CSurfaceData& s, int x) {
  std::vector<int> column;
  for (int y = 0; y < s.GetHeight(); ++y) column.push_back(At(s, x, y)[3]);
  return column;
}

TEST(FilterLabMaskTest, UniformStrengthFromOpacity) {
  const struct {
    int opacity, alpha;
  } cases[] = {{50, 127}, {100, 255}, {0, 0}, {1, 2}};
  // The alpha is opacity * 255 / 100, truncated: 50 gives 127 from 127.5, and 1 gives 2 from 2.55.
  // The colour bytes must come through unchanged.
  for (const auto& c : cases) {
    auto t = Filled(3, 2, 1, 2, 3, 99);
    ApplyFilterLabMaskShape(kMaskUniform, c.opacity, t.get(), nullptr);
    EXPECT_EQ(AlphaRow(*t, 1), std::vector<int>(3, c.alpha)) << c.opacity;
    EXPECT_EQ(At(*t, 2, 1)[0], 1);
    EXPECT_EQ(At(*t, 2, 1)[2], 3);
  }
}

TEST(FilterLabMaskTest, MaskLayerScaledOverTheCommonArea) {
  auto t = Filled(3, 2, 0, 0, 0, 99);
  // The mask is narrower and taller than the target, so the common area is 2x2. Pixel (0, 1) is
  // not set, and its expected alpha of 0 relies on a new surface starting out zeroed.
  CSurfaceData mask(2, 3, 1, CMemManager::ModeRam);
  *mask.GetPixelPtr8(0, 0) = 255;
  *mask.GetPixelPtr8(1, 0) = 100;
  *mask.GetPixelPtr8(1, 1) = 200;
  ApplyFilterLabMaskShape(kMaskLayer, 50, t.get(), &mask);
  EXPECT_EQ(AlphaRow(*t, 0), (std::vector<int>{127, 49, 99}));  // 100 * 127 / 255 = 49; column 2 keeps its alpha
  // The two 99s have different origins. The middle one is computed, 200 * 127 / 255 = 99, while
  // the last one is the starting alpha of a column outside the mask.
  EXPECT_EQ(AlphaRow(*t, 1), (std::vector<int>{0, 99, 99}));

  auto kept = Filled(2, 2, 0, 0, 0, 42);
  // Without a mask surface the layer shape has nothing to apply and leaves the alpha alone.
  ApplyFilterLabMaskShape(kMaskLayer, 100, kept.get(), nullptr);
  EXPECT_EQ(AlphaRow(*kept, 0), (std::vector<int>{42, 42}));
}

TEST(FilterLabMaskTest, ShapesOnSmallImages) {
  // With s = -5 and e = 0 the step is 255 / 5 = 51, giving 0, 51, 102, 153 and 204. Ten full
  // pixels follow, and the right half is then mirrored from the left.
  const std::vector<int> lens = {0, 51, 102, 153, 204, 255, 255, 255, 255, 255,
                                 255, 255, 255, 255, 255, 204, 153, 102, 51, 0};
  const struct {
    const char* what;
    int mode, w, h, y;
    std::vector<int> row;
  } cases[] = {
      // Centre of the band at trunc(10 + 20 * 0.04) = 10, ramp over 8..11 with k = 63.75.
      {"vertical wave", kMaskVerticalWave, 20, 4, 0,
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 63, 127, 191, 255, 255, 255, 255, 255, 255, 255, 255}},
      {"right diagonal, top row", kMaskRightDiagonal, 10, 10, 0, {0, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
      {"right diagonal, bottom row", kMaskRightDiagonal, 10, 10, 9, {0, 0, 0, 0, 0, 0, 0, 0, 0, 255}},
      {"left diagonal, top row", kMaskLeftDiagonal, 10, 10, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 255}},
      {"left diagonal, bottom row", kMaskLeftDiagonal, 10, 10, 9, {0, 127, 255, 255, 255, 255, 255, 255, 255, 255}},
      // Middle row of a square: s = -5, the ramp starts at pixel 0 and the full run is shifted by 5.
      {"centre lens", kMaskCenter, 20, 20, 10, lens},
      {"circle", kMaskCircle, 20, 20, 10, lens},
      // e = 4, s raised from 2 to 5: no ramp, only pixels 5 and 6 get the full value.
      {"central line", kMaskCentralLine, 12, 3, 1, {0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 0}},
      {"central wave", kMaskCentralWave, 12, 3, 2, {0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    // The starting alpha of 7 appears in none of the expected rows, so every zero in them must
    // have been written by the shape.
    auto t = Filled(c.w, c.h, 0, 0, 0, 7);
    ApplyFilterLabMaskShape(c.mode, 100, t.get(), nullptr);
    EXPECT_EQ(AlphaRow(*t, c.y), c.row) << c.what;
  }
}

TEST(FilterLabMaskTest, HorizontalWaveRunsDownEachColumn) {
  auto t = Filled(4, 20, 0, 0, 0, 7);
  ApplyFilterLabMaskShape(kMaskHorizontalWave, 100, t.get(), nullptr);
  // Column 0 has the cosine at 1 and the height is 20, so the numbers are those of the vertical
  // wave case, with rows in place of columns.
  EXPECT_EQ(AlphaColumn(*t, 0),
            (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 63, 127, 191, 255, 255, 255, 255, 255, 255, 255, 255}));
}

TEST(FilterLabMaskTest, CentralWaveFollowsThePreviousRow) {
  // Row 0: e = 33 (no amplitude yet); row y: a = e(y - 1) / 8, e = trunc(33 - sin(y * 3pi / H) * a).
  auto t = Filled(100, 10, 0, 0, 0, 7);
  // Each row takes its amplitude from the edge position of the row above, so the rows have to be
  // computed from top to bottom. Row 1 has the value 4 from 33 / 8 in integers.
  ApplyFilterLabMaskShape(kMaskCentralWave, 100, t.get(), nullptr);
  // Row 0: s = 33 - 8 = 25, k = 255 / 8 = 31.875: zeros to 24, ramp 25..32, full 33..51, mirrored.
  const std::vector<int> row0 = AlphaRow(*t, 0);
  EXPECT_EQ(row0[24], 0);
  EXPECT_EQ(row0[26], 31);
  // Seven steps into the ramp: 7 * 31.875 = 223.125, truncated. Pixel 67 is its mirror image, 99 -
  // 67 = 32.
  EXPECT_EQ(row0[32], 223);
  EXPECT_EQ(row0[33], 255);
  EXPECT_EQ(row0[66], 255);
  EXPECT_EQ(row0[67], 223);
  EXPECT_EQ(row0[99], 0);
  // Row 1: a = 4, sin(0.9424778) = 0.809: e = trunc(33 - 3.236) = 29, s = 29 - 7 = 22.
  const std::vector<int> row1 = AlphaRow(*t, 1);
  EXPECT_EQ(row1[21], 0);
  EXPECT_EQ(row1[23], 36);  // k = 255 / 7 = 36.428...
  EXPECT_EQ(row1[29], 255);
}

TEST(FilterLabMaskTest, UnknownShapesAndBadTargetsChangeNothing) {
  // None of these numbers belongs to a shape. The starting alpha of 42 must survive, so an unknown
  // mode does not fall back to the uniform mask.
  for (int mode : {10, 50, -1, -128}) {
    auto t = Filled(5, 5, 0, 0, 0, 42);
    ApplyFilterLabMaskShape(mode, 100, t.get(), nullptr);
    EXPECT_EQ(AlphaRow(*t, 2), std::vector<int>(5, 42)) << mode;
  }
  ApplyFilterLabMaskShape(kMaskUniform, 100, nullptr, nullptr);
  // A one-channel surface has no alpha byte to write, so the call must leave it as it is.
  CSurfaceData grey(4, 4, 1, CMemManager::ModeRam);
  ApplyFilterLabMaskShape(kMaskUniform, 100, &grey, nullptr);
  EXPECT_EQ(*grey.GetPixelPtr8(1, 1), 0);
  for (int mode = 0; mode <= 9; ++mode) {  // images narrower than the shapes' margins stay in bounds
    auto t = Filled(1, 1, 0, 0, 0, 42);
    ApplyFilterLabMaskShape(mode, 100, t.get(), nullptr);
    auto empty = std::make_unique<CSurfaceData>(0, 0, 4, CMemManager::ModeRam);
    ApplyFilterLabMaskShape(mode, 100, empty.get(), nullptr);
  }
}


// The blend value of one channel, written out plainly for the comparison below.
int PlainBlend(int mode, int d, int s) {
  switch (mode) {
    case kCompositeAverage: return (d + s) / 2;
    // The division is by 256, not 255, so even 255 * 255 yields 254.
    case kCompositeMultipli: return d * s / 256;
    // The source value selects the branch, not the destination. With d 255, s 127 takes the first
    // and gives 253; with d 0, s 128 takes the second and gives 255 - 127 * 255 / 128 = 2.
    case kCompositeOverlay: return s < 128 ? s * d / 128 : 255 - (255 - s) * (255 - d) / 128;
    case kCompositeSoftLight: {
      // Both parts are truncated before they are mixed. Merging the divisions into one would
      // change the result for some values.
      const int m = s * d / 256, screen = 255 - (255 - s) * (255 - d) / 256;
      return m + (screen - m) * s / 256;
    }
    case kCompositeAdd: return d + s > 255 ? 255 : d + s;
    // The sum less 256, held at 0 from below: 200 + 100 gives 44, and sums up to 256 give 0.
    case kCompositeSub: return d + s < 256 ? 0 : d + s - 256;
    default: return s;
  }
}

TEST(FilterLabCompositeTest, EveryEngineMatchesThePlainFormulaForEveryValueAndAlpha) {
  // Every destination and source value under one alpha a run, each channel its own mapping of the
  // two values. Rows of 263 pixels end in a part of a wide step and of a narrow one; rows of 5
  // pixels hold every pair in their first four, so the narrow steps see all of them too (under the
  // alphas where rounding turns, the wide layout takes every alpha).
  std::vector<int> everyAlpha(256);
  for (int a = 0; a < 256; ++a) everyAlpha[a] = a;
  const std::vector<int> someAlphas = {0, 1, 2, 3, 51, 127, 128, 129, 200, 253, 254, 255};
  // Each mapping is a permutation of 0..255; the third is one because 7 is odd. Every channel
  // therefore still meets every pair of destination and source values, but in a different
  // arrangement, so mixing up channels shows.
  auto channel = [](int v, int c) { return c == 0 ? v : c == 1 ? 255 - v : (v * 7 + 3) & 255; };
  const struct {
    int w, h;
    int (*d)(int x, int y);
    int (*s)(int x, int y);
    const std::vector<int>& alphas;
  } layouts[] = {
      {263, 256, [](int x, int) { return x & 255; }, [](int, int y) { return y; }, everyAlpha},
      {5, 16384, [](int x, int y) { return (y * 4 + (x & 3)) & 255; },
       [](int x, int y) { return (y * 4 + (x & 3)) >> 8; }, someAlphas},
  };
  // In the first layout 263 is 256 + 7, so the last seven columns repeat the values 0..6. In the
  // second, y * 4 + (x & 3) counts through all 65536 pairs, with the destination in the low eight
  // bits and the source in the high eight. Its fifth column repeats the first.
  for (const auto& layout : layouts) {
    const int w = layout.w, h = layout.h;
    auto src = std::make_unique<CSurfaceData>(w, h, 4, CMemManager::ModeRam);
    auto start = std::make_unique<CSurfaceData>(w, h, 4, CMemManager::ModeRam);
    auto dst = std::make_unique<CSurfaceData>(w, h, 4, CMemManager::ModeRam);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int d = layout.d(x, y), s = layout.s(x, y);
        const uint8_t sp[4] = {uint8_t(channel(s, 0)), uint8_t(channel(s, 1)), uint8_t(channel(s, 2)), 0};
        // The destination alpha varies from pixel to pixel, so an engine that writes a constant or
        // the source alpha there is noticed.
        const uint8_t dp[4] = {uint8_t(channel(d, 0)), uint8_t(channel(d, 1)), uint8_t(channel(d, 2)), uint8_t(x + y)};
        std::memcpy(src->GetPixelPtr(x, y), sp, 4);
        std::memcpy(start->GetPixelPtr(x, y), dp, 4);
      }
    for (int mode : {kCompositeNone, kCompositeAverage, kCompositeMultipli, kCompositeOverlay, kCompositeSoftLight,
                     kCompositeAdd, kCompositeSub}) {
      auto engine = MakeFilterLabCompositeEngine(mode);
      for (int a : layout.alphas) {
        for (int y = 0; y < h; ++y) {
          // Only the alpha bytes of the source change between runs; its colours are set once per
          // layout.
          uint8_t* row = src->GetRowPtr(y);
          for (int x = 0; x < w; ++x) row[x * 4 + 3] = uint8_t(a);
        }
        // Compose works in place, so the destination goes back to its start values before each
        // run.
        dst->CopyPixels(*start);
        engine->Compose(src.get(), dst.get());
        for (int y = 0; y < h; ++y) {
          const uint8_t* before = start->GetRowPtr(y);
          const uint8_t* after = dst->GetRowPtr(y);
          const uint8_t* source = src->GetRowPtr(y);
          for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 3; ++c) {
              const int d = before[x * 4 + c], s = source[x * 4 + c];
              // A plain comparison keeps the test framework out of the inner loop until there is a
              // mismatch. FAIL then leaves the test at once, so the message names the first wrong
              // value.
              if (after[x * 4 + c] != d + (PlainBlend(mode, d, s) - d) * a / 255)
                FAIL() << "mode " << mode << " d " << d << " s " << s << " a " << a << " channel " << c << " width "
                       << w << ": " << int(after[x * 4 + c]);
            }
            if (after[x * 4 + 3] != before[x * 4 + 3]) FAIL() << "alpha at " << x << ", " << y;
          }
        }
      }
    }
  }
}

// The shapes written out plainly, one alpha byte at a time, for the comparison below.
void PlainWalk(CSurfaceData& t, int y, long long s, long long e, long long limit, int a, bool mirror) {
  const int w = t.GetWidth();
  uint8_t* row = t.GetRowPtr(y);
  // The slope is rounded to float once and then used in long double products; both steps affect
  // where a ramp value is truncated. With e equal to s there is no ramp, and the branch avoids
  // dividing by zero.
  const float k = e != s ? static_cast<float>(static_cast<long double>(a) / (e - s)) : static_cast<float>(a);
  long long x = 0;
  // Does nothing for a negative s. The ramp then still starts with i = 0 at pixel 0, which shifts
  // everything after it to the right by -s.
  for (; x < s && x < w; ++x) row[x * 4 + 3] = 0;
  // The cast to a byte keeps the low eight bits, so strengths outside 0..255 wrap. When e is below
  // s the loop is skipped.
  for (long long i = 0; i < e - s && x < w; ++i, ++x)
    row[x * 4 + 3] = static_cast<uint8_t>(static_cast<long long>(static_cast<long double>(i) * k));
  // The length of the full run is counted from e, but it starts wherever the loops above stopped,
  // which need not be pixel e.
  for (long long i = 0; i < limit - e && x < w; ++i, ++x) row[x * 4 + 3] = static_cast<uint8_t>(a);
  // Copies from the right edge inwards within the same row. Once x passes the middle it reads
  // pixels that are already mirrored and writes back equal values, so only the right half changes.
  if (mirror)
    for (long long x = w - 1; x >= e + 1 && x >= 0; --x) row[x * 4 + 3] = row[(w - 1 - x) * 4 + 3];
}

// Truncates toward zero, which differs from rounding down for negative values: -0.5 becomes 0.
int PlainTrunc(long double v) { return static_cast<int>(v); }

void PlainShape(int mode, int opacity, CSurfaceData& t, const CSurfaceData& mask) {
  using ld = long double;
  // Not held to 0..255: opacity 150 gives 382 and -20 gives -51. Stored as bytes these become 126
  // and 205.
  const int a = static_cast<int>(static_cast<long long>(opacity) * 255 / 100);
  const int W = t.GetWidth(), H = t.GetHeight();
  // The angle step is rounded to float here, before the row or column index multiplies it. Keeping
  // it in higher precision could move a truncated position by one pixel.
  const auto step = [](ld angle, int n) { return static_cast<float>(angle / n); };
  const auto cosAt = [](int i, float w) { return static_cast<ld>(std::cos(static_cast<double>(ld(i) * w))); };
  const auto sinAt = [](int i, float w) { return static_cast<ld>(std::sin(static_cast<double>(ld(i) * w))); };
  // Half of the shorter side, kept as a fraction: a 5x5 image gives 2.5.
  const float half = static_cast<float>(std::min(W * 0.5, H * 0.5));
  // Carries the edge of the last row into the next one for the central wave. It starts at 0, so
  // row 0 has no amplitude.
  int previous = 0;
  for (int y = 0; y < H; ++y) {
    switch (mode) {
      case kMaskLayer:
        if (y < mask.GetHeight())
          for (int x = 0; x < std::min(W, mask.GetWidth()); ++x)
            t.GetRowPtr(y)[x * 4 + 3] = static_cast<uint8_t>(mask.GetRowPtr(y)[x] * a / 255);
        break;
      case kMaskHorizontalWave:
        for (int x = 0; x < W; ++x) {
          // The angle is 8 pi, so the centre line goes through four full waves across the width.
          // It depends on x alone and comes out the same for each row of a column.
          const int c = PlainTrunc(ld(H / 2) + ld(H) * cosAt(x, step(ld(25.132741228718345), W)) * ld(0.04));
          // The margin is an integer division: with fewer than ten rows it is 0, s equals e and
          // the edge has no ramp.
          const int s = c - H / 10, e = c + H / 10;
          const float k = e != s ? static_cast<float>(ld(a) / (e - s)) : static_cast<float>(a);
          uint8_t v = static_cast<uint8_t>(a);
          if (y < s) v = 0;
          else if (y < e) v = static_cast<uint8_t>(static_cast<long long>(ld(y - s) * k));
          t.GetRowPtr(y)[x * 4 + 3] = v;
        }
        break;
      case kMaskVerticalWave: {
        const int c = PlainTrunc(ld(W / 2) + ld(W) * cosAt(y, step(ld(25.132741228718345), H)) * ld(0.04));
        PlainWalk(t, y, c - W / 10, c + W / 10, W, a, false);
        break;
      }
      case kMaskRightDiagonal:
      case kMaskLeftDiagonal: {
        const float r = static_cast<float>(ld(W) / H);
        const int c = mode == kMaskLeftDiagonal ? PlainTrunc(ld(W) - ld(y) * r) : PlainTrunc(ld(y) * r);
        // The end is held to the last pixel, so the bottom row of a 10x10 right diagonal has s 8
        // and e 9: the ramp is the single value 0 at pixel 8, and pixel 9 gets the full alpha.
        PlainWalk(t, y, std::clamp(c - W / 10, 0, W), std::min(c + W / 10, W - 1), W, a, false);
        break;
      }
      case kMaskCenter: {
        // The edge moves from the middle column at row 0 out towards the side at half height,
        // where the sine is 1, and then back again.
        const int e = PlainTrunc(ld(W / 2) - sinAt(y, step(ld(3.141592653589793), H)) * half);
        PlainWalk(t, y, e - PlainTrunc(ld(half) * ld(0.5)), e, (W + 1) / 2, a, true);
        break;
      }
      case kMaskCircle: {
        const ld sine = sinAt(y, step(ld(3.141592653589793), H));
        // The ramp lies between a full-size outline and one of half that size. Where the sine is 0
        // both meet at the middle column and no ramp is left.
        const int p = PlainTrunc(ld(W / 2) - sine * half), q = PlainTrunc(ld(W / 2) - sine * half * ld(0.5));
        PlainWalk(t, y, std::min(p, q), std::max(p, q), (W + 1) / 2, a, true);
        break;
      }
      case kMaskCentralLine:
        // The start is never less than 5. At width 12 that puts it behind the end, which is 4, so
        // there is no ramp and the full run begins at pixel 5.
        PlainWalk(t, y, std::max(W / 3 - W / 3 / 2, 5), W / 3, W / 2 + 2, a, true);
        break;
      case kMaskCentralWave: {
        const int e = PlainTrunc(ld(W / 3) - sinAt(y, step(ld(9.42477796076938), H)) * ld(previous / 8));
        PlainWalk(t, y, std::max(e - e / 4, 5), e, W / 2 + 2, a, true);
        previous = e;
        break;
      }
      default: break;
    }
  }
}

TEST(FilterLabMaskTest, ShapesMatchAPlainWalkOnManySizesAndOpacities) {
  // Every alpha starts from a pattern, so pixels a shape leaves alone are seen to keep theirs; the
  // widths cover rows shorter than, equal to and not a multiple of the four-pixel steps, and some
  // heights and opacities give ramps that single precision would truncate differently.
  const int sizes[][2] = {{1, 1}, {2, 3}, {3, 7}, {5, 5}, {7, 12}, {8, 8}, {9, 30}, {13, 11}, {16, 40},
                          {37, 23}, {64, 64}, {101, 57}, {250, 90}, {643, 37}};
  for (const auto& size : sizes) {
    const int w = size[0], h = size[1];
    // One column wider than the target and, except at height 1, one row shorter. This covers
    // clipping on the right as well as target rows without a mask row.
    CSurfaceData mask(w + 1, h - (h > 1), 1, CMemManager::ModeRam);
    for (int y = 0; y < mask.GetHeight(); ++y)
      for (int x = 0; x < mask.GetWidth(); ++x) *mask.GetPixelPtr8(x, y) = uint8_t(x * 31 + y * 7);
    for (int mode : {kMaskLayer, kMaskVerticalWave, kMaskHorizontalWave, kMaskRightDiagonal, kMaskLeftDiagonal,
                     kMaskCenter, kMaskCircle, kMaskCentralLine, kMaskCentralWave}) {
      // The list goes beyond 0..100 because the shapes must agree with the plain version on
      // strengths that wrap as bytes too.
      for (int opacity : {100, 60, 37, 11, 4, 1, 0, 150, -20}) {
        auto fast = Filled(w, h, 1, 2, 3, 0), plain = Filled(w, h, 1, 2, 3, 0);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            fast->GetPixelPtr(x, y)[3] = plain->GetPixelPtr(x, y)[3] = uint8_t(x * 13 + y * 5 + 1);
        ApplyFilterLabMaskShape(mode, opacity, fast.get(), &mask);
        PlainShape(mode, opacity, *plain, mask);
        // Whole rows are compared, so a changed colour byte fails the test just like a wrong
        // alpha.
        for (int y = 0; y < h; ++y)
          ASSERT_EQ(std::memcmp(fast->GetRowPtr(y), plain->GetRowPtr(y), size_t(w) * 4), 0)
              << "shape " << mode << " opacity " << opacity << " size " << w << "x" << h << " row " << y;
      }
    }
  }
}

}  // namespace
