// Light effects scattered at random places: sparkles and star dust (star-shaped spots whose
// brightness is raised, in HSV) and water drops (round spots tinted toward the local average with a
// bluish cast).
#pragma once

#include <vector>

#include "filters/filter_template.h"

// The star of size d: (2d + 1)^2 factors, 1.0 but on a cross through the centre rising from 1.05 at its
// ends to `hi` at the centre, and on two shorter diagonals falling from `hi`. Row by row.
std::vector<float> StarKernel(int d, float hi);

// Sparkles: Value[0] stars per 1000 pixels of Value[1]; one pass over the whole image on one worker
// (stars across the region's edge change only its own pixels). Grid.
class CFilter_Brillantini32 : public CFilterTemplate32 {
 public:
  CFilter_Brillantini32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Star dust: the same stars, brighter, plus random bright specks in their background; every worker
// draws only the stars that fall wholly inside its region, so the result depends on the worker count.
class CFilter_BrillantiniStarDust32 : public CFilterTemplate32 {
 public:
  CFilter_BrillantiniStarDust32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Water drops: 2 x Value[0] drops per 1000 pixels of radius Value[1], in the same places at every run
// on images of one size; alpha 0 on every drop's square. One pass on one worker. Grid.
class CFilter_Goccia32 : public CFilterTemplate32 {
 public:
  CFilter_Goccia32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
