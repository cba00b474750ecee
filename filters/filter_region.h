// Regions of work and the rules that cut a region into the parts of the workers.
#pragma once

struct s_FilterRegion {
  int Left = 0;
  int Top = 0;
  int Right = 0;   // exclusive
  int Bottom = 0;  // exclusive
  int WholeWidth = 0;
  int WholeHeight = 0;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Left >= Right || Top >= Bottom; }
};

// Partition modes of a filter.
enum : int { kPartitionGrid = 0, kPartitionRows = 1, kPartitionColumns = 2 };

// Part `index` of `count` parts of `whole`. Every part carries the whole region's width and height and
// is clipped to the whole region, so a surplus part is empty. Counts outside 2..8 give the whole region.
// Grid: 2 columns of (w + 1) / 2 by 1, 2, 3 or 4 rows for 2-3, 4-5, 6-7 and 8 parts.
void SplitRegionGrid(int count, const s_FilterRegion& whole, int index, s_FilterRegion& part);
// Horizontal bands over the full width.
void SplitRegionBands(int count, const s_FilterRegion& whole, int index, s_FilterRegion& part);
// Vertical bands over the full height.
void SplitRegionStrips(int count, const s_FilterRegion& whole, int index, s_FilterRegion& part);
