// Filters in the byte HSL model (hsl255.h); each pixel goes to H, L, S and back.
//   CFilter_AddHue32 (42)          every pixel takes the hue of Color[0] and the mean of its own and
//                                  Color[0]'s saturation (times 1 + Value[0] / 50)
//   CFilter_ChangeHue32 (36)       lightness becomes the mean of the pixel's and Color[0]'s, times
//                                  1 + Value[0] / 100
//   CFilter_HueSaturation32 (30)   hue shift Value[0], saturation Value[1] and lightness Value[2]
//                                  scales, each -100..100
#pragma once

#include "filters/filter_template.h"

class CFilter_AddHue32 : public CFilterTemplate32 {
 public:
  CFilter_AddHue32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_ChangeHue32 : public CFilterTemplate32 {
 public:
  CFilter_ChangeHue32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_HueSaturation32 : public CFilterTemplate32 {
 public:
  CFilter_HueSaturation32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
