// The filter lab's composite engines and mask shapes, checked against the formulas by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/filter_lab_composite.h"
#include "engine/filter_lab_masks.h"
#include "surface/surface_data.h"

namespace {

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
  if (engine) engine->Compose(src.get(), dst.get());
  EXPECT_EQ(At(*dst, 0, 0)[3], 77) << "destination alpha stays";
  EXPECT_EQ(At(*dst, 0, 0)[0], At(*dst, 0, 0)[2]);
  return At(*dst, 0, 0)[1];
}

struct ComposeCase {
  int mode, d, s, a, expected;
};

TEST(FilterLabCompositeTest, BlendValuesWeightedBySourceAlpha) {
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
  for (int a = 0; a < 256; ++a) {
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        const uint8_t s[4] = {uint8_t(y), uint8_t(255 - y), uint8_t(y), uint8_t(a)};
        const uint8_t d[4] = {uint8_t(x), uint8_t(255 - x), uint8_t(x), 9};
        std::memcpy(src->GetPixelPtr(x, y), s, 4);
        std::memcpy(dst->GetPixelPtr(x, y), d, 4);
      }
    CTavrix_FilterLabCompositeEngine_None().Compose(src.get(), dst.get());
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        const uint8_t* p = At(*dst, x, y);
        ASSERT_EQ(p[0], x + (y - x) * a / 255) << x << " " << y << " " << a;
        ASSERT_EQ(p[1], (255 - x) + (x - y) * a / 255) << x << " " << y << " " << a;
        ASSERT_EQ(p[3], 9);
      }
  }
}

TEST(FilterLabCompositeTest, ChannelsBlendApartAndOnlyTheSharedAreaIsWritten) {
  auto src = Filled(3, 2, 10, 20, 30, 255);
  auto dst = Filled(2, 3, 100, 200, 250, 9);
  CTavrix_FilterLabCompositeEngine_Add().Compose(src.get(), dst.get());
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) {
      const uint8_t* p = At(*dst, x, y);
      EXPECT_EQ(p[0], 110);
      EXPECT_EQ(p[1], 220);
      EXPECT_EQ(p[2], 255);
      EXPECT_EQ(p[3], 9);
    }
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

std::vector<int> AlphaColumn(const CSurfaceData& s, int x) {
  std::vector<int> column;
  for (int y = 0; y < s.GetHeight(); ++y) column.push_back(At(s, x, y)[3]);
  return column;
}

TEST(FilterLabMaskTest, UniformStrengthFromOpacity) {
  const struct {
    int opacity, alpha;
  } cases[] = {{50, 127}, {100, 255}, {0, 0}, {1, 2}};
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
  CSurfaceData mask(2, 3, 1, CMemManager::ModeRam);
  *mask.GetPixelPtr8(0, 0) = 255;
  *mask.GetPixelPtr8(1, 0) = 100;
  *mask.GetPixelPtr8(1, 1) = 200;
  ApplyFilterLabMaskShape(kMaskLayer, 50, t.get(), &mask);
  EXPECT_EQ(AlphaRow(*t, 0), (std::vector<int>{127, 49, 99}));  // 100 * 127 / 255 = 49; column 2 keeps its alpha
  EXPECT_EQ(AlphaRow(*t, 1), (std::vector<int>{0, 99, 99}));

  auto kept = Filled(2, 2, 0, 0, 0, 42);
  ApplyFilterLabMaskShape(kMaskLayer, 100, kept.get(), nullptr);
  EXPECT_EQ(AlphaRow(*kept, 0), (std::vector<int>{42, 42}));
}

TEST(FilterLabMaskTest, ShapesOnSmallImages) {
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
    auto t = Filled(c.w, c.h, 0, 0, 0, 7);
    ApplyFilterLabMaskShape(c.mode, 100, t.get(), nullptr);
    EXPECT_EQ(AlphaRow(*t, c.y), c.row) << c.what;
  }
}

TEST(FilterLabMaskTest, HorizontalWaveRunsDownEachColumn) {
  auto t = Filled(4, 20, 0, 0, 0, 7);
  ApplyFilterLabMaskShape(kMaskHorizontalWave, 100, t.get(), nullptr);
  EXPECT_EQ(AlphaColumn(*t, 0),
            (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 63, 127, 191, 255, 255, 255, 255, 255, 255, 255, 255}));
}

TEST(FilterLabMaskTest, CentralWaveFollowsThePreviousRow) {
  // Row 0: e = 33 (no amplitude yet); row y: a = e(y - 1) / 8, e = trunc(33 - sin(y * 3pi / H) * a).
  auto t = Filled(100, 10, 0, 0, 0, 7);
  ApplyFilterLabMaskShape(kMaskCentralWave, 100, t.get(), nullptr);
  // Row 0: s = 33 - 8 = 25, k = 255 / 8 = 31.875: zeros to 24, ramp 25..32, full 33..51, mirrored.
  const std::vector<int> row0 = AlphaRow(*t, 0);
  EXPECT_EQ(row0[24], 0);
  EXPECT_EQ(row0[26], 31);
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
  for (int mode : {10, 50, -1, -128}) {
    auto t = Filled(5, 5, 0, 0, 0, 42);
    ApplyFilterLabMaskShape(mode, 100, t.get(), nullptr);
    EXPECT_EQ(AlphaRow(*t, 2), std::vector<int>(5, 42)) << mode;
  }
  ApplyFilterLabMaskShape(kMaskUniform, 100, nullptr, nullptr);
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

}  // namespace
