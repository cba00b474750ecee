// The two fixed sharpening filters. Both leave the image's outer rows and columns as the source has
// them (those pixels lack neighbours) and write the other pixels with alpha 0.
//   CFilter_Sharpen32 (400)  soft: C + (4C - left - right - up - down) / 2 per channel
//   CFilter_Sharp32 (401)    strong: 9C - the eight neighbours per channel
#pragma once

#include "filters/filter_template.h"

class CFilter_Sharpen32 : public CFilterTemplate32 {
 public:
  CFilter_Sharpen32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_Sharp32 : public CFilterTemplate32 {
 public:
  CFilter_Sharp32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
