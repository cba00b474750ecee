// The helper lab: weight table, mask, clipping and blends, item editing and ordering, and Preview
// and Apply with normal and inverted spots.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/helper_lab.h"
#include "engine/tavrix_undo_redo.h"
#include "engine_fixtures.h"
#include "filters/filtri.h"
#include "language/language.h"
#include "support/recording_ui.h"
#include "surface/surface_data.h"
#include "surface/surface_undo_redo.h"

namespace {

using tvx::test::InvertFilter;
using tvx::test::PatternBuffer;
using tvx::test::PatternPixel;
using tvx::test::Pixel;
using Lab = CTavrix_HelperLab;
using Item = CTavrix_HelperLabItem;

// ((255 - w) x a + w x b) / 255 on B, G, R; alpha from `a`.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t w) {
  uint32_t out = a & 0xFF000000u;
  for (int k = 0; k < 3; ++k) {
    const uint32_t x = (a >> (8 * k)) & 0xFF, y = (b >> (8 * k)) & 0xFF;
    out |= ((255 - w) * x + w * y) / 255 << (8 * k);
  }
  return out;
}

uint32_t Inverted(uint32_t p) { return (p & 0xFF000000u) | (~p & 0x00FFFFFFu); }

// The weight of a spot of radius r around (cx, cy) at pixel (x, y).
uint32_t Weight(const std::vector<uint8_t>& t, int r, int cx, int cy, int x, int y) {
  const int d = int(std::sqrt(double((cx - x) * (cx - x) + (cy - y) * (cy - y))));
  return d < r ? t[3 * (r - d)] : 0;
}

TEST(HelperLabWeights, TableOfTheMaskRadius) {
  const std::vector<uint8_t> t = Lab::WeightTable(128, 100, 100);
  ASSERT_EQ(t.size(), 385u);
  // Ramp of (256 - 100) x 384 / 256 = 234 entries, then the peak.
  EXPECT_EQ(t[0], 0);
  EXPECT_EQ(t[117], 127);
  EXPECT_EQ(t[231], 251);
  EXPECT_EQ(t[233], 253);
  EXPECT_EQ(t[234], 255);
  EXPECT_EQ(t[384], 255);
  const std::vector<uint8_t> half = Lab::WeightTable(128, 100, 50);
  EXPECT_EQ(half[384], 127);
  EXPECT_EQ(half[117], 63);
  for (uint8_t w : Lab::WeightTable(128, 40, 0)) ASSERT_EQ(w, 0);
  const std::vector<uint8_t> soft = Lab::WeightTable(128, 1, 100);
  EXPECT_EQ((std::vector<int>{soft[0], soft[1], soft[2], soft[3], soft[382], soft[383], soft[384]}),
            (std::vector<int>{0, 0, 1, 2, 255, 255, 255}));
  EXPECT_EQ(Lab::WeightTable(5, 100, 100),
            (std::vector<uint8_t>{0, 28, 56, 85, 113, 141, 170, 198, 226, 255, 255, 255, 255, 255, 255, 255}));
  EXPECT_EQ(Lab::WeightTable(0, 100, 100), std::vector<uint8_t>{255});
}

TEST(HelperLabWeights, MaskPixels) {
  Item item;
  Lab::BuildMask(item);
  struct {
    int k, j, want;
  } cases[] = {{128, 128, 255}, {128, 78, 255}, {128, 77, 251}, {128, 40, 130}, {128, 28, 91},
               {0, 128, 0},     {255, 255, 0},  {100, 100, 255}};
  for (const auto& c : cases) EXPECT_EQ(*item.mask->GetPixelPtr8(c.k, c.j), c.want) << c.k << "," << c.j;
  item.opacity = 0;
  Lab::BuildMask(item);
  EXPECT_EQ(*item.mask->GetPixelPtr8(128, 128), 0);
}

TEST(HelperLabWeights, ClipSpot) {
  struct {
    int cx, cy, d;
    Lab::s_SpotClip want;
  } cases[] = {
      {5, 5, 4, {3, 3, 0, 0, 4, 4}},    // inside
      {5, 6, 5, {3, 4, 0, 0, 5, 4}},    // odd side: half is 2; cut at the bottom
      {1, 0, 6, {0, 0, 2, 3, 4, 3}},    // cut at the left and top: offsets into the square
      {9, 8, 6, {6, 5, 0, 0, 4, 3}},    // cut at the right (width 10) and bottom (height 8)
      {-1, 4, 10, {0, 0, 6, 1, 4, 8}},  // centre outside, square reaching in
      {20, 4, 6, {0, 0, 0, 0, 0, 0}},   // wholly outside
      {4, -9, 6, {0, 0, 0, 0, 0, 0}},
      {4, 4, 0, {0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const Lab::s_SpotClip got = Lab::ClipSpot(c.cx, c.cy, c.d, 10, 8);
    if (c.want.width == 0) {
      EXPECT_TRUE(got.width <= 0 || got.height <= 0) << c.cx << "," << c.cy;
      continue;
    }
    EXPECT_EQ((std::vector<int>{got.left, got.top, got.offsetX, got.offsetY, got.width, got.height}),
              (std::vector<int>{c.want.left, c.want.top, c.want.offsetX, c.want.offsetY, c.want.width,
                                c.want.height}))
        << c.cx << "," << c.cy << "," << c.d;
  }
}

TEST(HelperLabBlend, FullSizeWeightsAndBlend) {
  Item item;
  CSurfaceData src(12, 11, 4, CMemManager::ModeRam), dst(12, 11, 4, CMemManager::ModeRam);
  src.Fill(200, 200, 200, 255);
  src.SetAlpha(9);
  dst.Fill(100, 100, 100, 255);
  dst.SetAlpha(77);
  Lab::BlendSpot(item, src, dst, 5, 5, 10);
  const std::vector<uint8_t> t = Lab::WeightTable(5, 100, 100);
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 12; ++x)
      ASSERT_EQ(Pixel(dst, x, y), Mix(0x4D646464u, 0x09C8C8C8u, Weight(t, 5, 5, 5, x, y))) << x << "," << y;
  // d = 3 weighs 170: (85 x 100 + 170 x 200) / 255.
  EXPECT_EQ(dst.GetPixelPtr(8, 5)[0], 166);
  EXPECT_EQ(dst.GetPixelPtr(8, 5)[3], 77);
  EXPECT_EQ(dst.GetPixelPtr(5, 0)[0], 100);
}

TEST(HelperLabBlend, MaskedNearestSamples) {
  CSurfaceData mask(256, 256, 1, CMemManager::ModeRam);
  for (int r = 0; r < 256; ++r)
    for (int c = 0; c < 256; ++c) *mask.GetPixelPtr8(c, r) = uint8_t((r + c) / 2);
  CSurfaceData src(6, 5, 4, CMemManager::ModeRam);
  src.Fill(255, 255, 255, 255);
  for (const auto& [cx, cy] : {std::pair{4, 4}, std::pair{1, 2}}) {
    CSurfaceData dst(6, 5, 4, CMemManager::ModeRam);
    dst.Fill(0, 0, 0, 255);
    dst.SetAlpha(3);
    Lab::BlendSpotMasked(src, dst, mask, cx, cy, 8);  // 32 mask pixels per square pixel
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x) {
        const int u = x - (cx - 4), v = y - (cy - 4);
        const uint32_t w = u >= 0 && u < 8 && v >= 0 && v < 8 ? uint32_t((u * 32 + v * 32) / 2) : 0;
        ASSERT_EQ(Pixel(dst, x, y), 0x03000000u | w * 0x010101u) << cx << ": " << x << "," << y;
      }
  }
}

class HelperLabTest : public tvx::test::EngineTest {
 protected:
  void SetUp() override {
    OpenPattern(kW, kH);
    // The view copy the view rendering would make: here the whole image at zoom 1.
    *engine->GetProject().imageLayer->viewSurface->NewHistory() = PatternBuffer(kW, kH);
    Lab().GetFilters()->ReplaceFilter32(std::make_unique<InvertFilter>());
  }
  CTavrix_HelperLab& Lab() { return *engine->GetHelperLab(); }
  CSurfaceData* Preview() { return engine->GetProject().imageLayer->viewSource; }
  void AddSpot(int x, int y, int radius, bool inverted = false) {
    Lab().Add(x, y, InvertFilter::kId, 0, "spot");
    Lab().SetRange(radius);
    if (inverted) Lab().Invert();
  }
  // Every pixel of `s` against expect(x, y).
  template <class F>
  void ExpectPixels(const CSurfaceData& s, F expect) {
    for (int y = 0; y < s.GetHeight(); ++y)
      for (int x = 0; x < s.GetWidth(); ++x) ASSERT_EQ(Pixel(s, x, y), expect(x, y)) << x << "," << y;
  }

  static constexpr int kW = 40, kH = 30;
};

TEST_F(HelperLabTest, EditingItems) {
  EXPECT_EQ(Lab().GetItem(), nullptr);
  EXPECT_EQ(Lab().GetReg(), nullptr);
  Lab().SetRange(5);  // no current item: nothing happens
  Lab().Invert();
  Lab().Add(3, 4, InvertFilter::kId, 12, "first");
  Item* a = Lab().GetItem();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name, "first");
  EXPECT_EQ((std::vector<int>{a->x, a->y, a->radius, a->hardness, a->opacity, a->inverted, a->captionId}),
            (std::vector<int>{3, 4, 10, 100, 100, 0, 12}));
  EXPECT_STREQ(Lab().GetCaption(*a), engine->GetLanguage()->GetText(12));
  struct {
    int radius, hardness, opacity;
    std::vector<int> want;
  } clamps[] = {{-4, 0, -1, {0, 1, 0}}, {70000, 500, 101, {65535, 100, 100}}, {300, 50, 50, {300, 50, 50}}};
  for (const auto& c : clamps) {
    Lab().SetRange(c.radius);
    Lab().SetHardness(c.hardness);
    Lab().SetOpacity(c.opacity);
    EXPECT_EQ((std::vector<int>{a->radius, a->hardness, a->opacity}), c.want);
  }
  EXPECT_EQ(*a->mask->GetPixelPtr8(128, 128), 127);  // the mask follows opacity 50
  Lab().Invert();
  Lab().Invert();
  EXPECT_EQ(a->inverted, 0);
  s_FiltriValues values;
  values.Value[2] = 42;
  Lab().SetReg(&values);
  EXPECT_EQ(Lab().GetReg()->Value[2], 42);

  Lab().Add(0, 0, 0, 0, nullptr);
  Item* b = Lab().GetItem();
  EXPECT_EQ(Lab().GetListNumber(), 2);
  EXPECT_EQ(b->name, "");
  Lab().SetItem(nullptr);
  EXPECT_EQ(Lab().GetItem(), b);
  Item stranger;
  Lab().SetItem(&stranger);
  Lab().SetName(&stranger, "x");
  EXPECT_EQ(Lab().GetItem(), b);
  EXPECT_EQ(stranger.name, "");
  Lab().SetName(a, "renamed");  // not the current one
  EXPECT_EQ(a->name, "renamed");
  Lab().SetItem(a);
  EXPECT_EQ(Lab().GetItem(), a);

  Lab().Delete();
  EXPECT_EQ(Lab().GetItem(), b);
  Lab().Delete();
  EXPECT_EQ(Lab().GetItem(), nullptr);
  EXPECT_EQ(Lab().GetListNumber(), 0);
  Lab().Delete();  // empty: nothing happens
  AddSpot(1, 1, 3);
  AddSpot(2, 2, 3);
  Lab().Clear();
  EXPECT_EQ(Lab().GetItem(), nullptr);
  EXPECT_EQ(Lab().GetListNumber(), 0);
}

TEST_F(HelperLabTest, MovingItems) {
  std::vector<Item*> made;
  for (int i = 0; i < 4; ++i) {
    Lab().Add(i, 0, 0, 0, nullptr);
    made.push_back(Lab().GetItem());
  }
  auto order = [&] {
    std::vector<int> xs;
    for (auto* e = Lab().GetList()->GetHead(); e; e = e->next) xs.push_back(e->item->x);
    return xs;
  };
  Item stranger;
  Lab().MoveItem(made[1], made[1]);
  Lab().MoveItem(made[1], nullptr);
  Lab().MoveItem(&stranger, made[1]);
  Lab().MoveItem(made[1], &stranger);
  EXPECT_EQ(order(), (std::vector<int>{0, 1, 2, 3}));
  Lab().MoveItem(made[0], made[3]);  // head onto tail: last
  EXPECT_EQ(order(), (std::vector<int>{1, 2, 3, 0}));
  Lab().MoveItem(made[0], made[1]);  // tail onto head: first
  EXPECT_EQ(order(), (std::vector<int>{0, 1, 2, 3}));
  Lab().MoveItem(made[1], made[2]);  // before the target: right after it
  EXPECT_EQ(order(), (std::vector<int>{0, 2, 1, 3}));
  Lab().MoveItem(made[3], made[2]);  // after the target: right before it
  EXPECT_EQ(order(), (std::vector<int>{0, 3, 2, 1}));
  EXPECT_EQ(Lab().GetItem(), made[3]);
  EXPECT_EQ(Lab().GetList()->GetTail()->item, made[1]);
}

// A normal spot blends its filtered source in; an inverted one later turns the rest of the picture
// into its own filtered source (keeping the picture's alpha) and keeps the earlier result inside.
TEST_F(HelperLabTest, ApplyNormalThenInvertedSpot) {
  AddSpot(10, 10, 6);
  AddSpot(30, 20, 5, true);
  Lab().SetHardness(60);
  Lab().SetOpacity(80);
  CSurfaceData* before = Image()->GetData();
  ASSERT_TRUE(Lab().Apply());
  ASSERT_NE(Image()->GetData(), before);
  const std::vector<uint8_t> t1 = Lab().WeightTable(6, 100, 100), t2 = Lab().WeightTable(5, 60, 80);
  ExpectPixels(*Image()->GetData(), [&](int x, int y) {
    const uint32_t p = PatternPixel(x, y);
    const uint32_t first = Mix(p, Inverted(p), Weight(t1, 6, 10, 10, x, y));
    return Mix(Inverted(p), first, Weight(t2, 5, 30, 20, x, y));
  });
  // The work surfaces are back at the view size, and the items stay.
  EXPECT_EQ(Lab().GetSource()->GetWidth(), kW);
  EXPECT_EQ(Lab().GetListNumber(), 2);
}

TEST_F(HelperLabTest, ApplyEdgeCases) {
  // Empty list: one new state identical to the image.
  ASSERT_TRUE(Lab().Apply());
  EXPECT_EQ(Image()->GetHistory()->GetCount(), 2);
  ExpectPixels(*Image()->GetData(), PatternPixel);
  // Radius 0, opacity 0 and a spot wholly outside change nothing.
  AddSpot(5, 5, 0);
  AddSpot(5, 5, 8);
  Lab().SetOpacity(0);
  AddSpot(-50, 10, 8);
  ASSERT_TRUE(Lab().Apply());
  ExpectPixels(*Image()->GetData(), PatternPixel);
  // An inverted one wholly outside turns the whole picture into its filtered source.
  AddSpot(100, 100, 8, true);
  ASSERT_TRUE(Lab().Apply());
  ExpectPixels(*Image()->GetData(), [](int x, int y) { return Inverted(PatternPixel(x, y)); });
}

TEST_F(HelperLabTest, PreviewOnTheViewCopy) {
  int32_t origin[2] = {4, 2};
  double zoom = 0.5;
  Lab().Preview(origin, &zoom);  // before Init: nothing to read, nothing written
  EXPECT_EQ(Preview(), nullptr);
  Lab().Init();
  ASSERT_NE(Preview(), nullptr);
  AddSpot(20, 12, 8);
  AddSpot(0, 0, 1);  // 2 x 1 x 0.5 = 1 pixel
  AddSpot(0, 0, 0);  // skipped
  Lab().Preview(origin, &zoom);
  // Centre ((20 - 4) x 0.5, (12 - 2) x 0.5) = (8, 5), side 8: the mask read at 32 pixels a step.
  Item& spot = *Lab().GetList()->GetHead()->item;
  ExpectPixels(*Preview(), [&](int x, int y) {
    const uint32_t p = PatternPixel(x, y);
    uint32_t w = 0;
    if (x >= 4 && x < 12 && y >= 1 && y < 9) w = *spot.mask->GetPixelPtr8((x - 4) * 32, (y - 1) * 32);
    const uint32_t once = Mix(p, Inverted(p), w);
    // The one-pixel spot at (-2, -1) lies outside the view.
    return once;
  });
  // The image itself is untouched.
  ExpectPixels(*Image()->GetData(), PatternPixel);
  EXPECT_EQ(Image()->GetHistory()->GetCount(), 1);
}

TEST_F(HelperLabTest, InvertedPreviewKeepsTheSpotInside) {
  Lab().Init();
  AddSpot(20, 15, 64, true);
  int32_t origin[2] = {0, 0};
  double zoom = 0.25;  // side 32 around (5, 3)
  Lab().Preview(origin, &zoom);
  const Item& spot = *Lab().GetItem();
  ExpectPixels(*Preview(), [&](int x, int y) {
    const uint32_t p = PatternPixel(x, y);
    const int u = x + 11, v = y + 13;
    const uint32_t w = u >= 0 && u < 32 && v >= 0 && v < 32 ? *spot.mask->GetPixelPtr8(u * 8, v * 8) : 0;
    return Mix(Inverted(p), p, w);
  });
}

// A filter run cut short with Esc: Apply pushes nothing, Preview keeps the old preview.
TEST_F(HelperLabTest, CancelledRunsStop) {
  // The filter runs learn of Esc through the hooks installed when the engine was made.
  tvx::test::RecordingUi ui;
  engine = std::make_unique<CTavrixOzm>(s_TavrixFont{"Sans", 12, 0});
  SetUp();
  Lab().Init();
  AddSpot(20, 15, 6);
  int32_t origin[2] = {0, 0};
  double zoom = 1;
  Lab().Preview(origin, &zoom);
  std::vector<uint32_t> shown;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) shown.push_back(Pixel(*Preview(), x, y));
  Lab().SetRange(12);
  ui.pumps = 0;
  ui.escAtPump = 1;
  Lab().Preview(origin, &zoom);
  ExpectPixels(*Preview(), [&](int x, int y) { return shown[size_t(y) * kW + x]; });
  ui.pumps = 0;
  EXPECT_FALSE(Lab().Apply());
  EXPECT_EQ(Image()->GetHistory()->GetCount(), 1);
  ExpectPixels(*Image()->GetData(), PatternPixel);
  // Without Esc the next runs go through on clean surfaces.
  ui.escAtPump = 0;
  ASSERT_TRUE(Lab().Apply());
  EXPECT_EQ(Image()->GetHistory()->GetCount(), 2);
  engine.reset();  // before the hooks it was made with
}

TEST_F(HelperLabTest, ClosingTheProjectClearsTheItems) {
  AddSpot(1, 1, 3);
  engine->CloseProject();
  EXPECT_EQ(Lab().GetListNumber(), 0);
  EXPECT_EQ(Lab().GetItem(), nullptr);
  EXPECT_FALSE(Lab().Apply());  // no image: nothing read, nothing pushed
}

// The commands, through the dispatcher.
enum : int32_t {
  kInit = 77, kInvert, kAdd, kDelete, kGetItem, kGetListNumber, kGetList, kRange, kPosition, kHardness, kMoveItem,
  kOpacity, kSetItem, kSetName, kGetReg, kSetReg, kPreview, kClear, kApply
};
constexpr int32_t kUndo = 35, kRedo = 36;

class HelperLabCommandTest : public HelperLabTest {
 protected:
  Item* AddByCommand(int32_t x, int32_t y, const char* name) {
    int32_t xy[2] = {x, y};
    FilterId filter = InvertFilter::kId;
    int32_t caption = 7;
    Run(kAdd, xy, &filter, &caption, const_cast<char*>(name));
    return static_cast<Item*>(Run(kGetItem));
  }
  int32_t Count() { return *static_cast<int32_t*>(Run(kGetListNumber)); }
  int Recorded() { return engine->GetPhotoHistory()->Count(); }
};

TEST_F(HelperLabCommandTest, EditingCommands) {
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(Run(kGetItem), nullptr);
  EXPECT_EQ(Run(kGetReg), nullptr);
  Item* a = AddByCommand(3, 4, "a");
  AddByCommand(5, 6, "b");
  Item* c = AddByCommand(7, 8, nullptr);
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(Run(kGetList), Lab().GetList());
  EXPECT_EQ((std::vector<int>{c->x, c->y, c->filterId, c->captionId}), (std::vector<int>{7, 8, InvertFilter::kId, 7}));
  EXPECT_EQ(a->name, "a");

  int32_t radius = 40, hardness = 30, opacity = 20, xy[2] = {11, 12};
  Run(kRange, &radius);
  Run(kHardness, &hardness);
  Run(kOpacity, &opacity);
  Run(kPosition, xy);
  Run(kInvert);
  EXPECT_EQ((std::vector<int>{c->radius, c->hardness, c->opacity, c->x, c->y, c->inverted}),
            (std::vector<int>{40, 30, 20, 11, 12, 1}));
  Run(kRange);  // a missing argument is ignored
  EXPECT_EQ(c->radius, 40);

  auto* values = static_cast<s_FiltriValues*>(Run(kGetReg));
  ASSERT_EQ(values, &c->values);
  s_FiltriValues changed = *values;
  changed.Value[0] = 99;
  Run(kSetReg, &changed);
  EXPECT_EQ(c->values.Value[0], 99);

  Run(kSetItem);  // null keeps the current item
  EXPECT_EQ(Run(kGetItem), c);
  Run(kSetItem, a);
  EXPECT_EQ(Run(kGetItem), a);
  Run(kMoveItem, a, a);
  EXPECT_EQ(Lab().GetList()->GetHead()->item, a);
  Run(kMoveItem, a, c);
  EXPECT_EQ(Lab().GetList()->GetTail()->item, a);

  Run(kDelete);
  EXPECT_EQ(Count(), 2);
  Run(kClear);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(Run(kGetItem), nullptr);
  EXPECT_EQ(Recorded(), 0);  // none of these is recorded
}

TEST_F(HelperLabCommandTest, RenameUndoAndRedo) {
  Item* a = AddByCommand(1, 1, "old");
  Item* slot = a;
  Run(kSetName, &slot, const_cast<char*>("new"));
  EXPECT_EQ(a->name, "new");
  EXPECT_EQ(Recorded(), 1);
  Run(kUndo);
  EXPECT_EQ(a->name, "old");
  Run(kRedo);
  EXPECT_EQ(a->name, "new");
  // An item deleted since: Undo leaves everything alone; a stale item is never renamed.
  Run(kDelete);
  Run(kUndo);
  Item* gone = a;
  Run(kSetName, &gone, const_cast<char*>("x"));
  Item* none = nullptr;
  Run(kSetName, &none, const_cast<char*>("x"));
  Run(kSetName, nullptr, const_cast<char*>("x"));
  EXPECT_EQ(Count(), 0);
}

TEST_F(HelperLabCommandTest, ApplyUndoAndRedo) {
  Run(kInit);
  AddByCommand(20, 15, "spot");
  int32_t radius = 7;
  Run(kRange, &radius);
  int32_t origin[2] = {0, 0};
  double zoom = 1;
  Run(kPreview, origin, &zoom);
  ASSERT_NE(Preview(), nullptr);
  EXPECT_NE(Pixel(*Preview(), 20, 15), PatternPixel(20, 15));

  Run(kApply);
  EXPECT_EQ(Recorded(), 1);
  const uint32_t applied = Pixel(*Image()->GetData(), 20, 15);
  EXPECT_EQ(applied, Inverted(PatternPixel(20, 15)));
  Run(kUndo);
  ExpectPixels(*Image()->GetData(), PatternPixel);
  EXPECT_EQ(Count(), 1);  // the spots stay
  Run(kRedo);
  EXPECT_EQ(Pixel(*Image()->GetData(), 20, 15), applied);
  // An apply with no spots is recorded too.
  Run(kClear);
  Run(kApply);
  EXPECT_EQ(Recorded(), 2);
}

TEST_F(HelperLabCommandTest, CancelledApplyIsDiscarded) {
  tvx::test::RecordingUi ui;
  engine = std::make_unique<CTavrixOzm>(s_TavrixFont{"Sans", 12, 0});
  SetUp();
  AddByCommand(20, 15, "spot");
  ui.pumps = 0;
  ui.escAtPump = 1;
  Run(kApply);
  EXPECT_EQ(Recorded(), 0);
  EXPECT_EQ(Image()->GetHistory()->GetCount(), 1);
  engine.reset();
}

}  // namespace
