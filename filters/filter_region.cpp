/*
 * Cuts a region into one part per worker, as a grid, as horizontal bands or as vertical strips.
 * Each splitter works out a nominal box from the part's index, then clips it to the whole region.
 * Parts of one run do not overlap and together cover the region, provided every index below the
 * same count is used.
 */
#include "filters/filter_region.h"

#include <algorithm>

namespace {

// Band size for a side of `size` cut into `count` bands; 0 for a count that does not cut.
int BandSize(int count, int size) {
  // Sizes round up so the bands reach the far edge. Counts 3, 5 and 7 cut like 2, 4 and 6, leaving
  // the last part empty.
  switch (count) {
    case 2: case 3: return (size + 1) / 2;
    case 4: case 5: return (size + 3) / 4;
    case 6: case 7: return (size + 7) / 6;
    case 8: return (size + 7) / 8;
    default: return 0;
  }
}

// Must accept only counts that BandSize handles, since a band size of 0 would leave every part
// empty.
bool Cuts(int count) { return count >= 2 && count <= 8; }

// Right and bottom are clipped against the part's own left and top, so a box past the edge becomes
// empty, never inverted: 102..119 in 0..100 gives 100..100.
void Finish(const s_FilterRegion& whole, int left, int top, int right, int bottom, s_FilterRegion& part) {
  auto clip = [](int v, int lo, int hi) { return std::min(std::max(v, lo), hi); };
  const int lo = std::max(whole.Left, 0), to = std::max(whole.Top, 0);
  const int ro = std::max(whole.Right, lo), bo = std::max(whole.Bottom, to);
  part.Left = clip(left, lo, ro);
  part.Top = clip(top, to, bo);
  part.Right = clip(right, part.Left, ro);
  part.Bottom = clip(bottom, part.Top, bo);
  part.WholeWidth = whole.WholeWidth;
  part.WholeHeight = whole.WholeHeight;
}

void WholeRegion(const s_FilterRegion& whole, s_FilterRegion& part) {
  Finish(whole, whole.Left, whole.Top, whole.Right, whole.Bottom, part);
}

}  // namespace

// Indices run down the first column, then the second: for 101 x 90 and 6 parts, index 4 is column
// 1, row 1, covering 51..101 by 30..60.
void SplitRegionGrid(int count, const s_FilterRegion& whole, int index, s_FilterRegion& part) {
  if (!Cuts(count)) return WholeRegion(whole, part);
  const int w = whole.Width(), h = whole.Height();
  const int cw = (w + 1) / 2;
  // Rows of the grid: 1, 2, 3 or 4; the row height rounds up so no row of the region is lost.
  const int rows = count <= 3 ? 1 : count <= 5 ? 2 : count <= 7 ? 3 : 4;
  const int rh = (h + rows - 1) / rows;
  const int column = index / rows, row = index % rows;
  const int left = whole.Left + column * cw, top = whole.Top + row * rh;
  Finish(whole, left, top, left + cw, rows == 1 ? whole.Bottom : top + rh, part);
}

void SplitRegionBands(int count, const s_FilterRegion& whole, int index, s_FilterRegion& part) {
  if (!Cuts(count)) return WholeRegion(whole, part);
  const int bh = BandSize(count, whole.Height());
  const int top = whole.Top + index * bh;
  Finish(whole, whole.Left, top, whole.Right, top + bh, part);
}

// Narrow regions leave surplus strips empty: width 10 in 8 parts gives strips of 2, so indices 5
// to 7 get nothing.
void SplitRegionStrips(int count, const s_FilterRegion& whole, int index, s_FilterRegion& part) {
  if (!Cuts(count)) return WholeRegion(whole, part);
  const int bw = BandSize(count, whole.Width());
  const int left = whole.Left + index * bw;
  Finish(whole, left, whole.Top, left + bw, whole.Bottom, part);
}
