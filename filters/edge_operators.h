// Pixel operators shared by the painting and drawing filters: 3x3 edge operators on the red
// channel, the five-step threshold ladder and the grown bounds of a region.
#pragma once

#include <cstdint>

#include "filters/filter_region.h"

class CSurfaceData;

// The red bytes of the 3x3 block around a centre: T row y-1, M row y, B row y+1.
struct s_Red3x3 {
  int TL, TC, TR, ML, C, MR, BL, BC, BR;
  // The caller keeps (x-1..x+1, y-1..y+1) inside the surface's rows and stride.
  static s_Red3x3 Read(const CSurfaceData& source, int x, int y);
};

int EdgeInkGradient(const s_Red3x3& p);  // side columns and corners, each component / 3
int EdgeFreiChen(const s_Red3x3& p);     // sqrt(2)-weighted centre row and column
int EdgeKirsch(const s_Red3x3& p);       // north and east compass masks
int EdgeLaplacian(const s_Red3x3& p);    // 4-neighbour Laplacian, sqrt(2 P^2)

// Thresholds t_i = base + i x step (i = 0..4), each kept in a byte.
struct s_ThresholdLadder {
  uint8_t T[5];
  s_ThresholdLadder(int base, int step);
  // The tone of magnitude m: 0 when m > t_4, 1 when m > t_3, ... 4 when m > t_0, else 5 (the last).
  int ToneOf(int m) const;
};

// `region` grown by g on every side: left and top no lower than 0, right and bottom no higher than
// the last column and row of a width x height image (the last one, not one past it).
s_FilterRegion GrowBounds(const s_FilterRegion& region, int g, int width, int height);
