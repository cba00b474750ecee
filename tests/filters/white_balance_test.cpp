#include <gtest/gtest.h>

#include "filters/white_balance.h"
#include "filter_test_support.h"
#include "registry_run.h"

namespace {

using tvx::test::Bytes;
using tvx::test::MakeSurface;
using tvx::test::PixelAt;
using tvx::test::Px;
using tvx::test::RunRegistered;

constexpr FilterId kAuto = 37, kSelective = 50;

// Every pair of red and blue bytes once, green and alpha varying: 256 x 256.
std::unique_ptr<CSurfaceData> AllRedBlue() {
  std::vector<Px> image;
  for (int b = 0; b < 256; ++b)
    for (int r = 0; r < 256; ++r) image.push_back({uint8_t(b), uint8_t(r ^ b), uint8_t(r), uint8_t(r + b)});
  return MakeSurface(256, 256, image);
}

TEST(WhiteBalance, NeutralReferenceGivesGainsOfExactlyOne) {
  for (int g = 1; g < 256; ++g) {
    float r = 0, b = 0;
    ASSERT_TRUE(WhiteBalanceGains(RgbToYcc(float(g), float(g), float(g)), r, b));
    EXPECT_EQ(r, 1.0f) << g;
    EXPECT_EQ(b, 1.0f) << g;
  }
  float r = 7, b = 7;
  EXPECT_FALSE(WhiteBalanceGains(RgbToYcc(0, 0, 0), r, b));
  EXPECT_EQ(r, 7.0f);
}

// Reference colour and level against pixels; the alpha byte keeps the destination's 0x5A.
TEST(WhiteBalanceSelective, ScalesRedAndBlueByTheGainsOfTheReference) {
  const struct {
    s_FilterColor ref;  // B, G, R, A
    int level;
    Px in, out;
  } cases[] = {
      {{150, 200, 255, 255}, 0, {150, 200, 255, 9}, {198, 200, 199, 0x5A}},  // gains 0.783 and 1.3205
      {{128, 128, 128, 255}, 100, {100, 7, 100, 9}, {200, 7, 200, 0x5A}},    // K = 2
      {{128, 128, 128, 255}, 100, {128, 7, 255, 9}, {255, 7, 255, 0x5A}},    // clamped at 255
      {{128, 128, 128, 255}, 100000, {40, 7, 40, 9}, {255, 7, 255, 0x5A}},   // 40040 clamps, no 16-bit wrap
      {{150, 200, 255, 255}, -100, {150, 200, 255, 9}, {0, 200, 0, 0x5A}},   // K = 0: only green stays
      {{0, 255, 0, 255}, 0, {100, 100, 100, 9}, {255, 100, 0, 0x5A}},        // pure green: huge blue gain, negative red
  };
  for (const auto& c : cases) {
    s_FiltriValues v = tvx::test::DefaultValues(kSelective);
    v.Color[0] = c.ref;
    v.Value[0] = c.level;
    auto src = MakeSurface(1, 1, {c.in});
    auto dst = RunRegistered(kSelective, src.get(), &v);
    EXPECT_EQ(PixelAt(*dst, 0, 0), c.out) << int(c.ref.R) << "," << int(c.ref.G) << "," << int(c.ref.B) << " level "
                                          << c.level;
  }
}

// A grey or black reference at level 0 copies R, G and B of every pixel; the workers agree.
TEST(WhiteBalanceSelective, NeutralReferenceCopiesTheColours) {
  auto src = AllRedBlue();
  for (uint8_t grey : {0, 1, 77, 128, 255}) {
    s_FiltriValues v = tvx::test::DefaultValues(kSelective);
    v.Color[0] = {grey, grey, grey, 255};
    auto one = RunRegistered(kSelective, src.get(), &v, 1);
    auto eight = RunRegistered(kSelective, src.get(), &v, 8);
    EXPECT_EQ(Bytes(*one), Bytes(*eight));
    int wrong = 0;
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        Px want = PixelAt(*src, x, y);
        want[3] = 0x5A;
        wrong += PixelAt(*one, x, y) != want;
      }
    EXPECT_EQ(wrong, 0) << int(grey);
  }
}

// Only the two bright, nearly neutral pixels make the reference; the gains (0.9602, 1.0417) then
// apply to every pixel of the region.
TEST(AutoWhiteBalance, MeanOfTheBrightNeutralPixelsIsTheReference) {
  //                     B    G    R    A
  const std::vector<Px> image = {{230, 240, 255, 1}, {235, 245, 250, 2}, {0, 0, 255, 3},
                                 {30, 20, 10, 4},    {50, 100, 200, 5},  {40, 40, 40, 6}};
  const std::vector<Px> expect = {{239, 240, 244, 0x5A}, {244, 245, 240, 0x5A}, {0, 0, 244, 0x5A},
                                  {31, 20, 9, 0x5A},     {52, 100, 192, 0x5A},  {41, 40, 38, 0x5A}};
  auto src = MakeSurface(3, 2, image);
  s_FiltriValues v = tvx::test::DefaultValues(kAuto);
  for (int workers : {1, 8}) {
    auto dst = RunRegistered(kAuto, src.get(), &v, workers);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(PixelAt(*dst, i % 3, i / 3), expect[i]) << workers << " pixel " << i;
  }
  // A region of one pixel still takes its reference from the whole image.
  s_FilterRegion corner{2, 1, 3, 2, 3, 2};
  auto dst = RunRegistered(kAuto, src.get(), &v, 1, &corner);
  EXPECT_EQ(PixelAt(*dst, 2, 1), expect[5]);
  EXPECT_EQ(PixelAt(*dst, 0, 0), (Px{0x5A, 0x5A, 0x5A, 0x5A}));
}

// No pixel passes the test (a dark image, or a threshold above every pixel): gains of 1.
TEST(AutoWhiteBalance, NothingBrightEnoughCopiesTheColours) {
  for (int threshold : {150, 255}) {
    s_FiltriValues v = tvx::test::DefaultValues(kAuto);
    v.Value[0] = threshold;
    auto dark = MakeSurface(2, 1, {{30, 20, 10, 4}, {0, 0, 255, 3}});
    auto dst = RunRegistered(kAuto, dark.get(), &v);
    EXPECT_EQ(PixelAt(*dst, 0, 0), (Px{30, 20, 10, 0x5A}));
    EXPECT_EQ(PixelAt(*dst, 1, 0), (Px{0, 0, 255, 0x5A}));
  }
}

// Over every colour, at levels that take none, some and nearly all of them, every vector loop finds the
// plain loop's reference to the bit (rows of 4099 pixels, so that each ends with the plain steps).
TEST(AutoWhiteBalance, VectorLoopFindsThePlainReference) {
  const int w = 4099, h = 4093;
  auto all = std::make_unique<CSurfaceData>(w, h, 4, CMemManager::ModeRam);
  for (int y = 0; y < h; ++y) {
    uint8_t* p = all->GetRowPtr(y);
    for (int x = 0; x < w; ++x) {
      const uint32_t c = uint32_t(y * w + x) & 0xFFFFFFu;
      p[4 * x] = uint8_t(c), p[4 * x + 1] = uint8_t(c >> 8), p[4 * x + 2] = uint8_t(c >> 16), p[4 * x + 3] = 255;
    }
  }
  const int best = WhiteBalanceVectorLevel();
  for (int threshold : {-300, 1, 60, 150, 250, 255}) {
    s_Ycc plain;
    WhiteBalanceVectorLevel() = 0;
    const bool anyPlain = AutoWhiteBalanceReference(*all, threshold, plain);
    for (int level = 1; level <= best; ++level) {
      s_Ycc fast;
      WhiteBalanceVectorLevel() = level;
      const bool anyFast = AutoWhiteBalanceReference(*all, threshold, fast);
      ASSERT_EQ(anyPlain, anyFast) << threshold << " level " << level;
      EXPECT_EQ(plain.Y, fast.Y) << threshold << " level " << level;
      EXPECT_EQ(plain.Cb, fast.Cb) << threshold << " level " << level;
      EXPECT_EQ(plain.Cr, fast.Cr) << threshold << " level " << level;
    }
  }
  WhiteBalanceVectorLevel() = best;
}

// The gains applied sixteen pixels at a time by every vector loop give the plain bytes for every value of every
// channel, in a region that starts at an odd column and ends with a few plain steps; alpha stays as
// the destination held it.
TEST(WhiteBalance, VectorGainsGiveThePlainBytes) {
  auto src = std::make_unique<CSurfaceData>(263, 256, 4, CMemManager::ModeRam);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 263; ++x) {
      uint8_t* p = src->GetPixelPtr(x, y);
      p[0] = uint8_t(x), p[1] = uint8_t(x ^ y), p[2] = uint8_t(y), p[3] = uint8_t(x * 7);
    }
  const int best = WhiteBalanceVectorLevel();
  s_FilterRegion part{3, 0, 262, 256, 263, 256};
  for (FilterId id : {kAuto, kSelective}) {
    s_FiltriValues v = tvx::test::DefaultValues(id);
    v.Value[0] = id == kAuto ? 60 : 40;
    v.Color[0] = {200, 180, 150, 255};
    WhiteBalanceVectorLevel() = 0;
    const auto plain = Bytes(*RunRegistered(id, src.get(), &v, 1, &part));
    for (int level = 1; level <= best; ++level) {
      WhiteBalanceVectorLevel() = level;
      EXPECT_EQ(Bytes(*RunRegistered(id, src.get(), &v, 1, &part)), plain) << id << " level " << level;
    }
  }
  WhiteBalanceVectorLevel() = best;
}

// The reference of a large colourful image does not depend on the worker count.
TEST(AutoWhiteBalance, WorkersAgree) {
  auto src = AllRedBlue();
  s_FiltriValues v = tvx::test::DefaultValues(kAuto);
  v.Value[0] = 60;
  EXPECT_EQ(Bytes(*RunRegistered(kAuto, src.get(), &v, 1)), Bytes(*RunRegistered(kAuto, src.get(), &v, 8)));
  EXPECT_NE(Bytes(*RunRegistered(kAuto, src.get(), &v, 1)), Bytes(*RunRegistered(kSelective, src.get(), &v, 1)));
}

}  // namespace
