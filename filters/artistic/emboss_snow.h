// Relief filters that compare each pixel with a diagonal neighbour.
//   300 CFilter_Emboss32: |P + E - Q| with Q the pixel down and to the right, E = Value[0] + 100 the
//       mid grey of flat areas; the last column is grey E with alpha 0, the last row all E.
//   301 CFilter_Snow32: P + (P - U) x Value[0] with U the pixel up and to the left; the first row
//       and column are copied.
#pragma once

#include "filters/filter_template.h"

class CFilter_Emboss32 : public CFilterTemplate32 {
 public:
  CFilter_Emboss32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_Snow32 : public CFilterTemplate32 {
 public:
  CFilter_Snow32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
