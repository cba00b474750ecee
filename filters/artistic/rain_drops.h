// Rain drops: round water drops of random size and place over the whole image, each a small lens
// that magnifies the picture under it, with a light and shadow rim, softened by a small blur. Drops
// never overlap. One pass over the whole image on one worker; pixels outside the drops keep the
// source colour with alpha 0.
#pragma once

#include <cstdint>
#include <vector>

#include "filters/filter_template.h"

// The rim shade of a lens pixel at distance r from the centre of a drop of radius rhoMax, at angle
// theta (radians, negative above the centre).
int RainDropRimShade(double r, int rhoMax, double theta);

// What the lens effects share: whether any cell of the occupancy map (one byte per pixel, 0 or 1,
// W wide) in the square of half-side r around (x, y) is set.
bool SquareTaken(const std::vector<uint8_t>& taken, int W, int H, int64_t x, int64_t y, int64_t r);

class CFilter_RainDrop32 : public CFilterTemplate32 {
 public:
  CFilter_RainDrop32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
