// The Sobel edge detector on the red channel, a stage of the photo-correction composites (not in
// the registry; the composite sets Value[1]). Output grey v, alpha 255, where v is
//   Value[1] == 0: the gradient magnitude, at most 255;
//   otherwise: the gradient direction code ((int)atan2(Gx, Gy) + pi/2) x 255 / pi when the magnitude
//   exceeds Value[0] x 10, else 0 (at most 255; a negative code is written as its low byte).
// Only pixels with row in 1..H-3 and column in 1..W-3 are written.
#pragma once

#include "filters/filter_template.h"

class CFilter_EdgeSobel32 : public CFilterTemplate32 {
 public:
  CFilter_EdgeSobel32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
