/*
 * Checks which pixels the flood fill, the colour selection and the magic wand pick, using images
 * small enough to trace by hand. Bound stores an image in an undo history and binds the drawing
 * object to it; Fill and Select then return the mask bytes in row order for comparison with
 * literal lists. The wand tests pass in a mask that already has values, so they check how the new
 * selection merges with the old one. The last test covers when the binding is made and what
 * happens with no image.
 */
#include "surface/surface_draw.h"

#include <gtest/gtest.h>

#include <memory>

#include "surface/surface_data.h"
#include "surface/surface_undo_redo.h"
#include "surface_fixtures.h"

namespace {

using tvx::test::MakeSurface;
using tvx::test::Pixels;

// A history holding one image, with the access object bound to it.
struct Bound {
  CSurfaceUndoRedo history{30};
  // Keeps the address of history, so history must stay declared above it: members are built in
  // declaration order and destroyed in reverse.
  CSurfaceDraw draw{&history, nullptr};
  Bound(int w, int h, int bpp, const std::vector<uint32_t>& px) {
    *history.Reset(6, nullptr, nullptr) = MakeSurface(w, h, bpp, px).release();
    // Has to follow the store above, since Begin binds the state that is current at the time of
    // the call.
    draw.Begin(0);
  }
  // The mask starts as 7, a value no expected list contains, so a pixel the fill failed to write
  // would show up instead of passing as 0.
  std::vector<uint32_t> Fill(int x, int y, int tolerance) {
    auto sel = MakeSurface(draw.GetTarget()->GetWidth(), draw.GetTarget()->GetHeight(), 1,
                           std::vector<uint32_t>(size_t(draw.GetTarget()->GetPixelCount()), 7));
    draw.FloodFill(x, y, tolerance, sel.get());
    return Pixels(*sel);
  }
  std::vector<uint32_t> Select(uint32_t colour, int tolerance) {
    auto sel = MakeSurface(draw.GetTarget()->GetWidth(), draw.GetTarget()->GetHeight(), 1,
                           std::vector<uint32_t>(size_t(draw.GetTarget()->GetPixelCount()), 7));
    draw.SelectColor(colour, tolerance, sel.get());
    return Pixels(*sel);
  }
};

constexpr uint32_t S = 255;

TEST(SurfaceDraw, FloodFillIsFourConnectedAndSelectColorIsNot) {
  const uint32_t r = 0xFFFF0000u, k = 0xFF000000u;
  Bound b(3, 3, 4, {r, k, k,  //
                    k, r, k,  //
                    k, k, r});
  EXPECT_EQ(b.Fill(0, 0, 0), (std::vector<uint32_t>{S, 0, 0, 0, 0, 0, 0, 0, 0}));
  // The fill takes (1,0), (2,0) and (2,1). The other three black pixels touch this group only
  // across the red diagonal, so they stay out.
  EXPECT_EQ(b.Fill(1, 0, 0), (std::vector<uint32_t>{0, S, S, 0, 0, S, 0, 0, 0}));  // one black corner
  EXPECT_EQ(b.Select(r, 0), (std::vector<uint32_t>{S, 0, 0, 0, S, 0, 0, 0, S}));
}

TEST(SurfaceDraw, ToleranceWindowPerChannelIgnoringAlpha) {
  // Along one row from the seed 100: 110, 121, then a pixel whose green alone is out of reach.
  auto px = [](uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
  };
  // Largest channel distances from the seed are 0, 10, 21, 31 and 0. The last pixel equals the
  // seed but lies behind the 31, so Select finds it at tolerance 0 while Fill needs 31 to get
  // there.
  Bound b(5, 1, 4, {px(100, 100, 100), px(110, 90, 105, 0), px(121, 100, 100), px(100, 131, 100), px(100, 100, 100)});
  // At -1 the window is empty: Select returns nothing, yet Fill still marks its seed.
  const struct { int tolerance; std::vector<uint32_t> fill, select; } cases[] = {
      {0, {S, 0, 0, 0, 0}, {S, 0, 0, 0, S}},
      {10, {S, S, 0, 0, 0}, {S, S, 0, 0, S}},
      {21, {S, S, S, 0, 0}, {S, S, S, 0, S}},
      {31, {S, S, S, S, S}, {S, S, S, S, S}},
      {255, {S, S, S, S, S}, {S, S, S, S, S}},
      {1000000, {S, S, S, S, S}, {S, S, S, S, S}},
      {-1, {S, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(b.Fill(0, 0, c.tolerance), c.fill) << c.tolerance;
    EXPECT_EQ(b.Select(px(100, 100, 100, 9), c.tolerance), c.select) << c.tolerance;
  }
}

TEST(SurfaceDraw, GreySurfacesCompareTheSingleValue) {
  Bound b(4, 1, 1, {50, 55, 61, 0});
  // The window 45 to 55 includes its ends: 55 is taken and 61 is not.
  EXPECT_EQ(b.Fill(0, 0, 5), (std::vector<uint32_t>{S, S, 0, 0}));
  EXPECT_EQ(b.Fill(3, 0, 255), (std::vector<uint32_t>{S, S, S, S}));
  EXPECT_EQ(b.Select(0x00373737u, 6), (std::vector<uint32_t>{S, S, S, 0}));  // 55 +- 6
}

TEST(SurfaceDraw, OnePixelIsSelectedWhateverTheTolerance) {
  Bound b(1, 1, 4, {0xFF123456u});
  for (int t : {-5, 0, 300}) EXPECT_EQ(b.Fill(0, 0, t), (std::vector<uint32_t>{S})) << t;
}

TEST(SurfaceDraw, WandCombinesIntoTheMask) {
  const uint32_t w = 0xFFFFFFFFu, k = 0xFF000000u;
  Bound b(4, 1, 4, {w, w, k, w});
  const std::vector<uint32_t> before = {0, 100, 255, 30};
  const struct { uint8_t combine; int x; std::vector<uint32_t> after; } cases[] = {
      {1, 0, {S, S, 255, 30}},      // add: OR with 255 255 0 0
      {2, 0, {0, 0, 255, 30}},      // subtract, never below 0
      {0, 0, {S, S, 0, 0}},         // replace
      {7, 0, {S, S, 0, 0}},         // any other value replaces
      {1, -1, before},              // a seed outside: an empty selection
      {2, 4, before},
      {0, 9, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    // Made anew for each case because the wand writes its result into the mask it is given.
    auto mask = MakeSurface(4, 1, 1, before);
    b.draw.MagicWand(c.x, 0, 0, mask.get(), c.combine);
    EXPECT_EQ(Pixels(*mask), c.after) << int(c.combine) << " at " << c.x;
  }
  auto mask = MakeSurface(4, 1, 1, before);
  // Unlike the seeded wand, this also reaches the white pixel behind the black one: 30 becomes
  // 255.
  b.draw.MagicWandColor(w, 0, mask.get(), 1);
  EXPECT_EQ(Pixels(*mask), (std::vector<uint32_t>{S, S, 255, S}));
  // Works on the mask the add left behind; 255 - 255 gives 0, and the black pixel's 255 is kept.
  b.draw.MagicWandColor(w, 0, mask.get(), 2);
  EXPECT_EQ(Pixels(*mask), (std::vector<uint32_t>{0, 0, 255, 0}));
}

TEST(SurfaceDraw, BeginBindsTheCurrentStateOnly) {
  Bound b(2, 1, 1, {10, 10});
  b.history.PushSurface(MakeSurface(2, 1, 1, {10, 200}).release());
  EXPECT_EQ(b.Fill(0, 0, 0), (std::vector<uint32_t>{S, S}));  // still the first buffer
  b.draw.Begin(0);
  EXPECT_EQ(b.Fill(0, 0, 0), (std::vector<uint32_t>{S, 0}));
  b.draw.End();

  // With no image in the history the wand must leave the mask as it was. Fill can't be used here,
  // as it takes its size from GetTarget().
  CSurfaceUndoRedo empty(30);
  CSurfaceDraw none(&empty, nullptr);
  none.Begin(0);
  auto mask = MakeSurface(2, 1, 1, {5, 6});
  none.MagicWand(0, 0, 10, mask.get(), 1);
  EXPECT_EQ(Pixels(*mask), (std::vector<uint32_t>{5, 6}));
}

}  // namespace
