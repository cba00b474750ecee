/*
 * Checks how a filter region is divided among workers, first by calling the split functions
 * directly and then through the mode dispatch of the 8-bit and 32-bit filter bases. A table pins
 * exact rectangles, and a sweep then counts how often each pixel is covered. Rectangles are
 * half-open: right and bottom lie just outside the part.
 */
#include <gtest/gtest.h>

#include <vector>

#include "filters/filter_region.h"
#include "filters/filter_template.h"

namespace {

struct Rect {
  int l, t, r, b;
};

// The expectations don't abort, so one bad part reports each wrong edge. The label identifies the
// case, since the reported line is in this helper.
void ExpectPart(const s_FilterRegion& p, Rect e, const char* what) {
  EXPECT_EQ(p.Left, e.l) << what;
  EXPECT_EQ(p.Top, e.t) << what;
  EXPECT_EQ(p.Right, e.r) << what;
  EXPECT_EQ(p.Bottom, e.b) << what;
}

using SplitFn = void (*)(int, const s_FilterRegion&, int, s_FilterRegion&);

TEST(Split, KnownParts) {
  // Grid parts run down a column before moving right: with 4 parts of 101 x 50, part 1 is the
  // lower left and part 2 the upper right. Sizes round up, so the left column takes 51 of 101. The
  // expected bands start on even rows: 7 rows in 3 bands put part 1 at row 4, not 3.
  const struct {
    SplitFn split;
    int count, index;
    Rect whole, part;
    const char* what;
  } cases[] = {
      {SplitRegionGrid, 4, 1, {0, 0, 101, 50}, {0, 25, 51, 50}, "grid 4 part 1"},
      {SplitRegionGrid, 4, 2, {0, 0, 101, 50}, {51, 0, 101, 25}, "grid 4 part 2"},
      {SplitRegionGrid, 2, 1, {10, 5, 21, 9}, {16, 5, 21, 9}, "grid 2 offset region"},
      {SplitRegionGrid, 6, 2, {0, 0, 10, 10}, {0, 8, 5, 10}, "grid 6 keeps the last row"},
      {SplitRegionGrid, 6, 3, {0, 0, 10, 10}, {5, 0, 10, 4}, "grid 6 column 1"},
      {SplitRegionBands, 2, 0, {0, 0, 5, 7}, {0, 0, 5, 4}, "bands of 7 rows in 2"},
      {SplitRegionBands, 2, 1, {0, 0, 5, 7}, {0, 4, 5, 7}, "bands of 7 rows in 2"},
      {SplitRegionBands, 3, 1, {0, 0, 5, 7}, {0, 4, 5, 7}, "bands of 7 rows in 3"},
      {SplitRegionBands, 6, 2, {0, 0, 5, 6}, {0, 4, 5, 6}, "6 rows in 6 bands: 2, 2, 2, 0, 0, 0"},
      {SplitRegionBands, 6, 3, {0, 0, 5, 6}, {0, 6, 5, 6}, "6 rows in 6 bands: 2, 2, 2, 0, 0, 0"},
      {SplitRegionStrips, 4, 3, {0, 0, 10, 3}, {9, 0, 10, 3}, "strips of 10 columns in 4"},
      {SplitRegionGrid, 9, 4, {1, 2, 3, 4}, {1, 2, 3, 4}, "9 parts: whole region"},
      {SplitRegionBands, 1, 0, {1, 2, 3, 4}, {1, 2, 3, 4}, "1 part: whole region"},
      {SplitRegionStrips, 0, 0, {1, 2, 3, 4}, {1, 2, 3, 4}, "0 parts: whole region"},
  };
  for (const auto& c : cases) {
    // The picture size differs from the region's size, so a split that filled it in from the
    // rectangle would fail.
    s_FilterRegion whole{c.whole.l, c.whole.t, c.whole.r, c.whole.b, 640, 480}, part;
    c.split(c.count, whole, c.index, part);
    ExpectPart(part, c.part, c.what);
    EXPECT_EQ(part.WholeWidth, 640) << c.what;
    EXPECT_EQ(part.WholeHeight, 480) << c.what;
  }
}

// Every pixel of the region belongs to exactly one part, for every mode, count and a few awkward sizes.
TEST(Split, PartsCoverTheRegionExactlyOnce) {
  const Rect regions[] = {{0, 0, 101, 50}, {3, 4, 10, 11}, {0, 0, 1, 1}, {0, 0, 7, 1}, {0, 0, 1, 9},
                          {2, 2, 2, 9},    {0, 0, 6, 6},   {5, 1, 17, 14}};
  const SplitFn splits[] = {SplitRegionGrid, SplitRegionBands, SplitRegionStrips};
  for (SplitFn split : splits) {
    for (int n = 1; n <= 8; ++n) {
      for (const Rect& r : regions) {
        // The counters start at the origin, not at the region's corner, so pixels left of or above
        // the region are checked to stay at 0. The region 2,2,2,9 has no width and must get no
        // hits.
        const int w = r.r, h = r.b;
        std::vector<int> hits(static_cast<size_t>(w) * h, 0);
        s_FilterRegion whole{r.l, r.t, r.r, r.b, 0, 0};
        for (int i = 0; i < n; ++i) {
          s_FilterRegion p;
          split(n, whole, i, p);
          for (int y = p.Top; y < p.Bottom; ++y)
            for (int x = p.Left; x < p.Right; ++x) ++hits[static_cast<size_t>(y) * w + x];
        }
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            const bool inside = x >= r.l && x < r.r && y >= r.t && y < r.b;
            ASSERT_EQ(hits[static_cast<size_t>(y) * w + x], inside ? 1 : 0)
                << "n " << n << " pixel " << x << "," << y << " region " << r.l << "," << r.t << "," << r.r << ","
                << r.b;
          }
      }
    }
  }
}

class Filter8 : public CFilterTemplate8 {};
class Filter32 : public CFilterTemplate32 {};

TEST(Split, ModeSelectsTheRuleAndAnUnknownModeLeavesThePart) {
  s_FilterRegion whole{0, 0, 10, 8, 10, 8};
  Filter32 f32;
  Filter8 f8;
  const struct { int mode; Rect part32, part8; } cases[] = {
      {kPartitionGrid, {5, 0, 10, 8}, {5, 0, 10, 8}},
      {kPartitionRows, {0, 4, 10, 8}, {0, 4, 10, 8}},
      {kPartitionColumns, {5, 0, 10, 8}, {0, 0, 0, 0}},  // the 8-bit base knows modes 0 and 1 only
      {7, {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    f32.PartitionMode = f8.PartitionMode = static_cast<uint8_t>(c.mode);
    // Fresh parts for each case: an unknown mode writes nothing, and a part reused from the
    // previous case would still hold its rectangle instead of zeros.
    s_FilterRegion p32, p8;
    f32.SplitRegionByMode(2, &whole, 1, &p32);
    f8.SplitRegionByMode(2, &whole, 1, &p8);
    ExpectPart(p32, c.part32, "32-bit");
    ExpectPart(p8, c.part8, "8-bit");
  }
}

}  // namespace
