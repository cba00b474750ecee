/*
 * Pins down how a filter registry maps ids to filter objects at two pixel depths and what happens
 * when an image is run through it. Lookup tests compare dynamic types and addresses, so they show
 * which object sits in a slot. Run tests pass a patterned source and a fresh, zeroed destination
 * to the registry, then compare bytes, dpi and the cancelled flag. Each test builds its own
 * registry, since freeing or replacing filters changes it for good.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <typeinfo>

#include "filters/filtri.h"
#include "filters/kernel.h"
#include "filters/nessuno.h"
#include "filter_test_support.h"

namespace {

using tvx::test::Bytes;
using tvx::test::PatternSurface;

TEST(Registry, LookupsFallBackToThePassThrough) {
  CFiltri registry;
  EXPECT_EQ(typeid(*registry.GetFilter32(1)), typeid(CFilter_Kernel32));
  for (FilterId id : {0, 2, 4000, -1, 5000})
    EXPECT_EQ(typeid(*registry.GetFilter32(id)), typeid(CFilter_Nessuno32)) << id;
  for (FilterId id : {0, 615, -1})
    EXPECT_EQ(typeid(*registry.GetFilter8(id)), typeid(CFilter_Nessuno8)) << id;

  // Selecting makes the filter current and returns the address of that filter's own option, not a
  // copy, so the pointer is tied to the filter object.
  s_FiltriOption* o = registry.SelectFilter32(1);
  EXPECT_EQ(registry.GetCurrentFilter32(), registry.GetFilter32(1));
  ASSERT_EQ(o, &registry.GetFilter32(1)->option);
  EXPECT_EQ(o->FilterId, 1);
  EXPECT_EQ(o->Count, 0);
  EXPECT_EQ(o->Head, nullptr);
  EXPECT_STREQ(registry.GetFilter32(1)->Version, "03.00.00");

  // Freed tables stay empty: a later lookup gives null instead of making the filters again.
  registry.FreeFilters32();
  EXPECT_EQ(registry.GetFilter32(1), nullptr);
  EXPECT_EQ(registry.SelectFilter32(1), nullptr);
}

// A registry makes its filter objects on first use: every slot then holds what a registry filled at
// once holds, for either depth asked first, and a filter put in before any use keeps its slot.
TEST(Registry, FiltersMadeOnFirstUseMatchThoseMadeAtOnce) {
  CFiltri eager;
  eager.InitFilters32();
  eager.InitFilters8();
  // Compares both depths slot by slot, leaving out id `skip`; -1 skips nothing because the ids
  // start at 0. A failed ASSERT leaves only this lambda, not the test around it.
  auto sameSlots = [&](const CFiltri& lazy, FilterId skip) {
    for (FilterId id = 0; id <= kMaxFilterId; ++id) {
      if (id == skip) continue;
      const CFilterTemplate32* a = eager.GetFilter32(id);
      const CFilterTemplate32* b = lazy.GetFilter32(id);
      ASSERT_TRUE(a && b) << id;
      EXPECT_EQ(typeid(*a), typeid(*b)) << id;
      EXPECT_EQ(a->option.FilterId, b->option.FilterId) << id;
      EXPECT_EQ(a->option.Count, b->option.Count) << id;
      EXPECT_STREQ(a->Version, b->Version) << id;
      const CFilterTemplate8* c = eager.GetFilter8(id);
      const CFilterTemplate8* d = lazy.GetFilter8(id);
      ASSERT_TRUE(c && d) << id;
      EXPECT_EQ(typeid(*c), typeid(*d)) << id;
      EXPECT_EQ(c->option.FilterId, d->option.FilterId) << id;
    }
  };
  {
    CFiltri lazy;
    sameSlots(lazy, -1);
  }
  {
    CFiltri lazy;
    ASSERT_NE(lazy.GetFilter8(0), nullptr);  // the other depth first
    sameSlots(lazy, -1);
  }
  {
    CFiltri lazy;
    auto replacement = std::make_unique<CFilter_Nessuno32>();
    // The slot is chosen by option.FilterId, so it must be set before the call. Ownership then
    // moves to the registry, and the raw pointer is kept only to prove that the later filling did
    // not overwrite slot 1.
    replacement->option.FilterId = 1;
    const CFilterTemplate32* put = replacement.get();
    lazy.ReplaceFilter32(std::move(replacement));
    EXPECT_EQ(lazy.GetFilter32(1), put);
    sameSlots(lazy, 1);
  }
}

// Each line of the registry table must land in the slot of its own FilterId: a class of the wrong
// depth or two classes on one id would lose a filter.
TEST(Registry, EveryTableEntryHasItsOwnSlot) {
  CFiltri registry;
  for (auto make : CFiltri::Table32()) {
    // The factory hands over a new object, which the unique_ptr frees. If two classes shared an
    // id, the slot could hold only one of them and the type comparison would fail for the other.
    std::unique_ptr<CFilterTemplateBase> f(make());
    ASSERT_NE(dynamic_cast<CFilterTemplate32*>(f.get()), nullptr) << typeid(*f).name();
    EXPECT_EQ(typeid(*registry.GetFilter32(f->option.FilterId)), typeid(*f)) << typeid(*f).name();
  }
  for (auto make : CFiltri::Table8()) {
    std::unique_ptr<CFilterTemplateBase> f(make());
    ASSERT_NE(dynamic_cast<CFilterTemplate8*>(f.get()), nullptr) << typeid(*f).name();
    EXPECT_EQ(typeid(*registry.GetFilter8(f->option.FilterId)), typeid(*f)) << typeid(*f).name();
  }
}

// An unregistered id copies the image (pixels and dpi) on both depths; without any filter object
// the registry copies it itself.
TEST(Registry, UnregisteredIdCopiesTheSource) {
  for (int bpp : {4, 1}) {
    for (bool emptyTables : {false, true}) {
      CFiltri registry;
      if (emptyTables) {
        registry.FreeFilters32();
        registry.FreeFilters8();
      }
      std::unique_ptr<CSurfaceData> src(PatternSurface(13, 7, bpp));
      src->SetDpi(300, 150);
      std::unique_ptr<CSurfaceData> dst(new CSurfaceData(13, 7, bpp, CMemManager::ModeRam));
      CSurfaceData* s = src.get();
      CSurfaceData* d = dst.get();
      s_FiltriValues v;
      registry.Apply(2, &s, &d, &v, 0);
      EXPECT_EQ(Bytes(*dst), Bytes(*src)) << bpp << " " << emptyTables;
      EXPECT_EQ(dst->GetDpi(), std::make_pair(300.0f, 150.0f));
      EXPECT_FALSE(dst->IsCancelled());
    }
  }
}

TEST(Registry, RegionOnlyIsWrittenAndClippedToTheBuffer) {
  CFiltri registry;
  std::unique_ptr<CSurfaceData> src(PatternSurface(10, 10, 4));
  std::unique_ptr<CSurfaceData> dst(new CSurfaceData(10, 10, 4, CMemManager::ModeRam));
  CSurfaceData* s = src.get();
  CSurfaceData* d = dst.get();
  s_FiltriValues v;
  // Left, top, right, bottom, then the image size. Clipped to the 10 x 10 buffer, x 6..40 becomes
  // 6..9 and y -3..4 becomes 0..3, so 16 pixels are copied and the rest stay zero.
  s_FilterRegion region{6, -3, 40, 4, 10, 10};
  registry.ApplyRect(0, &s, &d, &v, &region, 0);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool inside = x >= 6 && y < 4;
      static const uint8_t zero[4] = {0, 0, 0, 0};
      const uint8_t* expected = inside ? src->GetPixelPtr(x, y) : zero;
      EXPECT_EQ(std::memcmp(dst->GetPixelPtr(x, y), expected, 4), 0) << x << "," << y;
    }
}

TEST(Registry, DestinationThatDoesNotFitIsNotWritten) {
  CFiltri registry;
  std::unique_ptr<CSurfaceData> src(PatternSurface(10, 10, 4));
  // One column too few, one row too many and the wrong depth: a larger destination is refused as
  // well, so the size must match exactly.
  const struct { int w, h, bpp; } cases[] = {{9, 10, 4}, {10, 11, 4}, {10, 10, 1}};
  for (auto c : cases) {
    std::unique_ptr<CSurfaceData> dst(new CSurfaceData(c.w, c.h, c.bpp, CMemManager::ModeRam));
    CSurfaceData* s = src.get();
    CSurfaceData* d = dst.get();
    registry.Apply(0, &s, &d, nullptr, 0);
    EXPECT_TRUE(dst->IsCancelled());
    EXPECT_EQ(Bytes(*dst), std::vector<uint8_t>(size_t(c.w) * c.h * c.bpp, 0));
  }
}

}  // namespace
