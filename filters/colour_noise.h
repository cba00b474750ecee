// CFilter_Noise32 (39): random colour noise. Each of R, G, B (drawn in that order) moves by
// trunc((r / 32767 - 0.5) x Value[0]) for a fresh r of the worker's random stream (0..32767), limited
// to 0..255. Alpha is not written. Worker count and seed decide the pattern.
#pragma once

#include "filters/filter_template.h"

class CFilter_Noise32 : public CFilterTemplate32 {
 public:
  CFilter_Noise32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
