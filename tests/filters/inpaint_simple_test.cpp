#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <set>

#include "filters/inpaint_simple.h"
#include "filter_test_support.h"
#include "registry_run.h"

namespace {

using tvx::test::Bytes;
using tvx::test::PixelAt;
using tvx::test::Px;

constexpr FilterId kInpaint = 980;

uint32_t Key(const Px& p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

std::unique_ptr<CSurfaceData> MakeMask(int w, int h, const std::function<bool(int, int)>& marked) {
  auto m = std::make_unique<CSurfaceData>(w, h, 1, CMemManager::ModeRam);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) *m->GetPixelPtr8(x, y) = marked(x, y) ? 255 : 0;
  return m;
}

std::vector<uint8_t> MaskBytes(const CSurfaceData& m) {
  std::vector<uint8_t> out;
  for (int y = 0; y < m.GetHeight(); ++y)
    for (int x = 0; x < m.GetWidth(); ++x) out.push_back(*m.GetPixelPtr8(x, y));
  return out;
}

// The checks every finished run must pass: unmarked pixels unchanged, every marked pixel a copy
// (alpha included) of a pixel that was unmarked, the caller's mask cleared.
void ExpectFilled(const CSurfaceData& src, const CSurfaceData& dst, const std::vector<uint8_t>& marked,
                  const CSurfaceData& mask, const char* name) {
  std::set<uint32_t> known;
  const int w = src.GetWidth(), h = src.GetHeight();
  for (int i = 0; i < w * h; ++i)
    if (!marked[i]) known.insert(Key(PixelAt(src, i % w, i / w)));
  int changed = 0, foreign = 0;
  for (int i = 0; i < w * h; ++i) {
    const Px got = PixelAt(dst, i % w, i / w);
    if (!marked[i]) changed += got != PixelAt(src, i % w, i / w);
    else foreign += known.count(Key(got)) == 0;
  }
  EXPECT_EQ(changed, 0) << name;
  EXPECT_EQ(foreign, 0) << name;
  EXPECT_EQ(MaskBytes(mask), std::vector<uint8_t>(marked.size(), 0)) << name;
}

std::unique_ptr<CSurfaceData> RunInpaint(CSurfaceData* src, CSurfaceData* mask) {
  s_FiltriValues v = tvx::test::DefaultValues(kInpaint);
  v.Mask = mask;
  return tvx::test::RunRegistered(kInpaint, src, &v, 8);
}

// A texture of period 5 x 3 whose 15 phases all differ: the only patches that match the known
// surroundings exactly are the aligned ones, so the hole comes back as the texture itself.
Px Texture(int x, int y) {
  return {uint8_t(40 * (x % 5)), uint8_t(60 * (y % 3) + 10), uint8_t((x % 5) * 17 + (y % 3) * 90),
          uint8_t(100 + x % 5 + 10 * (y % 3))};
}

TEST(Inpaint, PeriodicTextureIsContinuedAcrossTheHole) {
  const int w = 48, h = 44;
  auto inHole = [](int x, int y) { return (x >= 19 && x < 28 && y >= 18 && y < 25) || (x == 30 && y == 20); };
  std::vector<Px> image, truth;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      truth.push_back(Texture(x, y));
      image.push_back(inHole(x, y) ? Px{255, 0, 255, 255} : Texture(x, y));
    }
  auto src = tvx::test::MakeSurface(w, h, image);
  auto mask = MakeMask(w, h, inHole);
  auto dst = RunInpaint(src.get(), mask.get());
  int wrong = 0;
  for (int i = 0; i < w * h; ++i) wrong += PixelAt(*dst, i % w, i / w) != truth[i];
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(MaskBytes(*mask), std::vector<uint8_t>(w * h, 0));
}

// Irregular holes on a non-repeating image, and the degenerate cases: no candidate patch at all
// (small or thin images), a flat image (every priority 0), a hole on the image edge, a single known
// pixel.
TEST(Inpaint, EveryRunEndsWithTheHoleFilledFromKnownPixels) {
  const struct {
    const char* name;
    int w, h;
    std::function<bool(int, int)> marked;
    bool flat;
  } cases[] = {
      {"disk", 41, 37, [](int x, int y) { return (x - 20) * (x - 20) + (y - 17) * (y - 17) < 30; }, false},
      {"two blobs", 50, 40, [](int x, int y) { return (x / 4 + y / 5) % 7 == 0 && x > 10 && x < 40; }, false},
      {"edge strip", 40, 30, [](int x, int y) { return x < 3 || y == 29; }, false},
      {"small image", 10, 10, [](int x, int y) { return x >= 3 && x < 6 && y >= 4 && y < 7; }, false},
      {"one column", 1, 12, [](int, int y) { return y >= 4 && y < 8; }, false},
      {"one row", 12, 1, [](int x, int) { return x < 5; }, false},
      {"flat", 30, 30, [](int x, int y) { return x >= 10 && x < 20 && y >= 12 && y < 15; }, true},
      {"one known pixel", 5, 5, [](int x, int y) { return x != 3 || y != 1; }, false},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CSurfaceData> src(tvx::test::PatternSurface(c.w, c.h, 4));
    if (c.flat) tvx::test::SetAll(*src, 90, 90, 90, 255);
    auto mask = MakeMask(c.w, c.h, c.marked);
    const auto marked = MaskBytes(*mask);
    auto dst = RunInpaint(src.get(), mask.get());
    ExpectFilled(*src, *dst, marked, *mask, c.name);
  }
}

// A mask that cannot be read, or one with nothing to do, leaves a copy of the image and the mask.
TEST(Inpaint, UnusableOrTrivialMaskGivesACopy) {
  std::unique_ptr<CSurfaceData> src(tvx::test::PatternSurface(20, 20, 4));
  auto wide = std::make_unique<CSurfaceData>(20, 20, 4, CMemManager::ModeRam);
  wide->GetPixelPtr(5, 5)[0] = 255;
  const struct { const char* name; std::unique_ptr<CSurfaceData> mask; } cases[] = {
      {"none", nullptr},
      {"four bytes per pixel", std::move(wide)},
      {"smaller", MakeMask(19, 20, [](int, int) { return true; })},
      {"taller", MakeMask(20, 21, [](int x, int) { return x == 3; })},
      {"nothing marked", MakeMask(20, 20, [](int, int) { return false; })},
      {"everything marked", MakeMask(20, 20, [](int, int) { return true; })},
  };
  for (const auto& c : cases) {
    const auto before = c.mask ? Bytes(*c.mask) : std::vector<uint8_t>();
    auto dst = RunInpaint(src.get(), c.mask.get());
    EXPECT_EQ(Bytes(*dst), Bytes(*src)) << c.name;
    if (c.mask) {
      EXPECT_EQ(Bytes(*c.mask), before) << c.name;
    }
  }
}

// A stopped run keeps the user's painting; a finished one ends at 100 with the mask cleared.
TEST(Inpaint, CancelLeavesTheMaskAndProgressEndsAt100) {
  std::unique_ptr<CSurfaceData> src(tvx::test::PatternSurface(30, 30, 4));
  auto dstSurface = std::make_unique<CSurfaceData>(30, 30, 4, CMemManager::ModeRam);
  for (bool stop : {true, false}) {
    auto mask = MakeMask(30, 30, [](int x, int y) { return x > 10 && x < 16 && y > 12 && y < 20; });
    const auto before = MaskBytes(*mask);
    CFilter_InpaintSimple32 filter;
    s_FiltriValues v = filter.option.Values;
    v.Mask = mask.get();
    CSurfaceData* s = src.get();
    CSurfaceData* d = dstSurface.get();
    filter.Setup(&s, &d, &v);
    std::atomic<bool> stopFlag{stop};
    CFilterProgress progress(&stopFlag);
    s_FilterRegion region{0, 0, 30, 30, 30, 30};
    filter.Apply(&progress, &region, 0);
    filter.Cleanup();
    EXPECT_EQ(progress.Get(), 100.0f);
    if (stop) {
      EXPECT_EQ(MaskBytes(*mask), before);
    } else {
      ExpectFilled(*src, *dstSurface, before, *mask, "finished");
    }
  }
}

}  // namespace
