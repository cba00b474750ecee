// Felt pen and posterize. Grid.
#pragma once

#include "filters/filter_template.h"

// Felt pen: short flat strokes in a bright, saturated version of the colour under their start
// (FeltPenHsv), one per five pixels of the region, starting anywhere in the image; a stroke ends
// where the grey departs from its start's by more than 8 x Value[3]. Pixels that no stroke reaches
// keep the destination's content; the last row and column are never painted.
class CFilter_Pennarello32 : public CFilterTemplate32 {
 public:
  CFilter_Pennarello32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Posterize: each of B, G, R reduced to Value[0] evenly spaced levels; alpha 0.
class CFilter_Posterize32 : public CFilterTemplate32 {
 public:
  CFilter_Posterize32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
