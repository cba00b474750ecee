// FilterId 51: recolours the pixels whose R, G and B all lie within a window around a picked colour
// (Color[0] ± threshold): they take the hue and saturation of a second colour (Color[1]), keep their
// own grey as lightness, and pass through a contrast table. Other pixels are copied.
#pragma once

#include "filters/filter_template.h"

class CFilter_ChangeHueSelective32 : public CFilterTemplate32 {
 public:
  CFilter_ChangeHueSelective32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
