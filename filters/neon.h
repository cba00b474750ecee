// CFilter_Neon32 (34): glowing edges. Each channel becomes sqrt(((P - F)^2 + (P - O)^2) x 2^Value[1]),
// limited to 255, where F and O are the source pixels Value[0] columns to the right and rows below
// (nearer at the right and bottom edges, so they stay on the image). Alpha is not written.
#pragma once

#include "filters/filter_template.h"

class CFilter_Neon32 : public CFilterTemplate32 {
 public:
  CFilter_Neon32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
