/*
 * Exercises the pieces beneath the surface code: the cList container, rectangle copies through
 * CCopyRect, the row spans of CViewSurfaceData and the min, max and grey helpers. The tests share
 * no state and use small buffers whose values can be worked out by hand. A copy is started from
 * the destination's GetCopyRect, and pixels beside the copied part are read back too, so that a
 * clipping mistake shows.
 */
#include <gtest/gtest.h>

#include <memory>

#include "surface/clist.h"
#include "surface/copy_rect.h"
#include "surface/surface_data.h"
#include "surface/surface_math.h"
#include "surface/view_surface_data.h"

namespace {

TEST(cList, GetAtFindAndClearKeepTheirQuirks) {
  cList<int*> list;
  EXPECT_EQ(list.GetAt(1), nullptr);
  int a = 1, b = 2, c = 3, absent = 4;
  list.Add(&a);
  list.Add(&b);
  list.Add(&c);
  EXPECT_EQ(list.Count(), 3);
  // Positions count from 1. In this list of three both 0 and 4 lie outside and give the first
  // item, while the empty list above gives null.
  EXPECT_EQ(*list.GetAt(2), &b);
  EXPECT_EQ(*list.GetAt(0), &a);
  EXPECT_EQ(*list.GetAt(4), &a);
  EXPECT_EQ(list.IndexOf(&c), 3);
  EXPECT_EQ(list.IndexOf(&absent), 0);

  // A miss yields the head position, not null, so a caller has to compare the item or ask IndexOf,
  // which returns 0.
  auto pos = list.Find(&absent);
  EXPECT_EQ(pos.element, list.GetHead());
  EXPECT_EQ(pos.started, 1);
  EXPECT_EQ(cList<int*>::Step(pos)->item, &b);  // a caller stepping on visits the second element first

  auto found = list.Find(&b);
  list.Remove(found);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetHead()->next, list.GetTail());
  EXPECT_EQ(list.GetTail()->previous, list.GetHead());

  // Begin(1) walks from the tail to the head: c, then a, then null on both further calls.
  auto back = list.Begin(1);
  EXPECT_EQ(cList<int*>::Step(back)->item, &c);
  EXPECT_EQ(cList<int*>::Step(back)->item, &a);
  EXPECT_EQ(cList<int*>::Step(back), nullptr);
  EXPECT_EQ(cList<int*>::Step(back), nullptr);

  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(a + b + c, 6);  // items are left alive
}

// Pixel (x, y) holds start + x + 10 * y, so a value tells its origin: 101 with start 100 is column
// 1 of row 0.
std::unique_ptr<CSurfaceData> Grey(int w, int h, int start) {
  auto s = std::make_unique<CSurfaceData>(w, h, 1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) *s->GetPixelPtr8(x, y) = static_cast<uint8_t>(start + x + 10 * y);
  return s;
}

TEST(CCopyRect, ClipsAgainstBothBuffers) {
  auto dst = Grey(20, 4, 0);
  auto src = Grey(12, 4, 100);
  // Source x -3, width 10: 7 columns, landing 3 to the right of the destination x.
  dst->GetCopyRect()->Copy(5, 0, *src, -3, 0, 10, 1);
  for (int x = 0; x < 20; ++x) {
    uint8_t expected = (x >= 8 && x < 15) ? static_cast<uint8_t>(100 + x - 8) : static_cast<uint8_t>(x);
    EXPECT_EQ(*dst->GetPixelPtr8(x, 0), expected) << x;
  }
  // Far outside either buffer: nothing is touched.
  dst->GetCopyRect()->Copy(-30000, 2, *src, 0, 0, 65535, 65535);
  dst->GetCopyRect()->Copy(0, 2, *src, 40000, 0, 10, 10);
  EXPECT_EQ(*dst->GetPixelPtr8(0, 2), 20);
  // Destination overhanging the bottom right: only the overlap is copied.
  dst->GetCopyRect()->Copy(18, 3, *src, 0, 0, 5, 5);
  EXPECT_EQ(*dst->GetPixelPtr8(19, 3), 101);
  EXPECT_EQ(*dst->GetPixelPtr8(17, 3), 47);

  // The destination starts two columns left of its buffer, so both rectangles move right by 2 and
  // the width drops from 6 to 4, which Clip returns. From row 1 of 4 only 3 rows remain.
  s_ViewRect d = s_ViewRect::FromSize(-2, 1, 6, 6), s = s_ViewRect::FromSize(1, 0, 6, 6);
  EXPECT_EQ(dst->GetCopyRect()->Clip(d, *src, s), 4);
  EXPECT_EQ(s.x0, 3);
  EXPECT_EQ(d.x0, 0);
  EXPECT_EQ(d.h, 3);
}

TEST(CCopyRect, MaskedAndAlphaCopies) {
  CSurfaceData dst(2, 1, 4), src(2, 1, 4), mask(2, 1, 1);
  src.Fill(0, 0, 255, 255);
  *mask.GetPixelPtr8(0, 0) = 128;
  // The mask value is the weight, 128 * 255 / 255 = 128, for alpha as well as colour; weight 0
  // leaves the second pixel alone.
  dst.GetCopyRect()->Copy(0, 0, src, 0, 0, 2, 1, &mask);
  EXPECT_EQ(dst.GetPixelPtr(0, 0)[0], 128);
  EXPECT_EQ(dst.GetPixelPtr(0, 0)[3], 128);
  EXPECT_EQ(dst.GetPixelPtr(1, 0)[0], 0);
  EXPECT_EQ(dst.GetPixelPtr(1, 0)[3], 0);

  CSurfaceData owner(1, 1, 4), clear(1, 1, 4), half(1, 1, 4);
  owner.Fill(10, 20, 30, 255);
  clear.Fill(200, 200, 200, 255);
  clear.SetAlpha(0);
  owner.GetCopyRect()->CopyAlpha(0, 0, clear, 0, 0, 1, 1);
  EXPECT_EQ(owner.GetPixelPtr(0, 0)[2], 10);
  EXPECT_EQ(owner.GetPixelPtr(0, 0)[3], 0);
  half.Fill(0, 120, 255, 255);
  half.SetAlpha(100);
  owner.GetCopyRect()->CopyAlpha(0, 0, half, 0, 0, 1, 1);
  EXPECT_EQ(owner.GetPixelPtr(0, 0)[2], 10 + 100 * (0 - 10) / 255);     // R: 10 - 3 = 7
  EXPECT_EQ(owner.GetPixelPtr(0, 0)[1], 20 + 100 * (120 - 20) / 255);   // G: 59
  EXPECT_EQ(owner.GetPixelPtr(0, 0)[3], 100);

  // A mask smaller than the owner is only read where it exists.
  CSurfaceData wide(8, 3, 1), wsrc(8, 3, 1), small(2, 1, 1);
  wsrc.Fill(90, 0, 0, 255);
  *small.GetPixelPtr8(1, 0) = 255;
  wide.GetCopyRect()->Copy(0, 0, wsrc, 0, 0, 8, 3, &small);
  EXPECT_EQ(*wide.GetPixelPtr8(1, 0), 90);
  EXPECT_EQ(*wide.GetPixelPtr8(5, 0), 0);
  EXPECT_EQ(*wide.GetPixelPtr8(1, 2), 0);
}

TEST(CViewSurfaceData, RecordsSpansAndBounds) {
  CViewSurfaceData v(40, 10);
  // The empty bounds are reversed, so the first span added replaces both ends.
  EXPECT_EQ(v.GetMinRow(), 32767);
  EXPECT_EQ(v.GetMaxRow(), -32768);
  v.Reset();
  // A row keeps one range, not a list: 10 to 20 and 2 to 8 become 2 to 20, gap included.
  v.AddSpan(5, 10, 20);
  v.AddSpan(5, 2, 8);
  int32_t x0, x1;
  v.GetSpan(5, x0, x1);
  EXPECT_EQ(x0, 2);
  EXPECT_EQ(x1, 20);
  EXPECT_EQ(v.GetMinRow(), 5);
  EXPECT_EQ(v.GetMaxRow(), 5);
  EXPECT_EQ(v.GetMinX(), 2);
  EXPECT_EQ(v.GetMaxX(), 20);
  v.GetSpan(4, x0, x1);
  EXPECT_LE(x1 - x0, 0);
}

TEST(SurfaceMath, MinAndMax) {
  EXPECT_EQ(Min3(1, 1, 0), 0);
  EXPECT_EQ(Max3(2, 2, 2), 2);
  EXPECT_EQ(Max3(1, 5, 3), 5);
  EXPECT_EQ(Min3Int(4, -2, 3), -2);
  EXPECT_EQ(GreyOf(255, 255, 255), 255);
}

}  // namespace
