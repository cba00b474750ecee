// Colour to grey, each writing B = G = R = the grey and alpha 0: a mix of the Lab lightness and the
// two colour-opponent components (55), the Lab lightness through the tone curve (58), the pixel
// grey through the tone curve (52), and the pixel grey through three level offsets (46).
#pragma once

#include "filters/filter_template.h"

class CFilter_GrayScalePercettive32 : public CFilterTemplate32 {
 public:
  CFilter_GrayScalePercettive32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_GrayScalePercettiveBezier32 : public CFilterTemplate32 {
 public:
  CFilter_GrayScalePercettiveBezier32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_GrayScaleBezier32 : public CFilterTemplate32 {
 public:
  CFilter_GrayScaleBezier32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Offsets of the dark end, the middle (127 and 128) and the bright end, joined by two quadratic
// segments.
class CFilter_GrayScaleLevel32 : public CFilterTemplate32 {
 public:
  CFilter_GrayScaleLevel32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
