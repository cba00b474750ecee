// Geometric distortions: every destination pixel is a source pixel taken from another place, or empty
// (B = G = R = 255, alpha 0) where that place lies off the picture.
#pragma once

#include "filters/filter_template.h"

// Waves: each column shifted down (or up) by trunc(sin(x degrees) x Value[0]) - 6 rows; the rows a
// column leaves are opaque white. Grid.
class CFilter_Wave32 : public CFilterTemplate32 {
 public:
  CFilter_Wave32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Reeded glass: vertical strips of width Value[0], each showing the picture from a shifted column.
// The image's last column and any column no strip reaches keep the destination. Horizontal bands.
class CFilter_Bath32 : public CFilterTemplate32 {
 public:
  CFilter_Bath32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Radial remaps around the centre (Value[1], Value[2] in thousandths of the width and height) inside
// a circle whose size depends on Value[0]: the fish-eye magnifies, the caricature shrinks. Grid.
class CFilter_FishEye32 : public CFilterTemplate32 {
 public:
  CFilter_FishEye32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_Caricature32 : public CFilterTemplate32 {
 public:
  CFilter_Caricature32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// The picture wrapped round a vertical cylinder of strength Value[0]. Grid.
class CFilter_Cylinder32 : public CFilterTemplate32 {
 public:
  CFilter_Cylinder32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// A swirl around the centre (Value[2], Value[3]): the displacement grows to Value[0] at half the
// diagonal and turns by Value[1] degrees per pixel of distance. Grid.
class CFilter_CircularWave32 : public CFilterTemplate32 {
 public:
  CFilter_CircularWave32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
