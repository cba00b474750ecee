/*
 * Checks how a preset store files copies of filter values under a filter id and hands them back by
 * position, and which ids it turns away.
 */
#include <gtest/gtest.h>

#include "filters/presets.h"

namespace {

s_FiltriValues WithValue(int v) {
  s_FiltriValues values;
  values.Value[0] = v;
  return values;
}

TEST(Presets, IndexIsOneBasedInTheOrderAdded) {
  CTavrixPresettingFilter store;
  EXPECT_EQ(store.HasPresets(27), 0);
  for (int i = 1; i <= 3; ++i) {
    s_FiltriValues v = WithValue(i);
    store.Add(27, "SAME", 0, &v);
    v.Value[0] = 99;  // the store keeps its own copy
  }
  EXPECT_EQ(store.HasPresets(27), 1);
  // A value of -1 marks a position that must give null: 4 is past the three presets added, 0 and
  // -1 lie before the first.
  const struct { int n, value; } cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, -1}, {0, -1}, {-1, -1}};
  for (auto c : cases) {
    const s_FiltriValues* p = store.GetPreset(27, c.n);
    if (c.value < 0) {
      EXPECT_EQ(p, nullptr) << c.n;
    } else {
      ASSERT_NE(p, nullptr) << c.n;
      EXPECT_EQ(p->Value[0], c.value) << c.n;
    }
  }
  auto* list = store.GetPresetList(27);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Count(), 3);
  EXPECT_EQ((*list->GetAt(2))->Name, "SAME");  // same names are all kept
}

TEST(Presets, IdsOutsideTheTableAreRefused) {
  CTavrixPresettingFilter store;
  const s_FiltriValues v = WithValue(5);
  for (FilterId id : {-1, 4001, 5000}) {
    store.Add(id, "FOG", 0, &v);
    EXPECT_EQ(store.HasPresets(id), 0) << id;
    EXPECT_EQ(store.GetPreset(id, 1), nullptr) << id;
    EXPECT_EQ(store.GetPresetList(id), nullptr) << id;
  }
  // 4000 is the last id accepted, right below the refused 4001. Its single entry is reached with
  // GetAt(1), so the list counts from 1 as GetPreset does.
  store.Add(4000, "NIGHT", 7, &v);
  ASSERT_NE(store.GetPreset(4000, 1), nullptr);
  EXPECT_EQ(store.GetPreset(4000, 1)->Value[0], 5);
  EXPECT_EQ((*store.GetPresetList(4000)->GetAt(1))->Number, 7);
}

}  // namespace
