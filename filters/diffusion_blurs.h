// Blurs that repeat a cheap step N = Value[0] times over the whole image, in scan order: the first
// pass reads the source, every later pass reads and writes the destination in place, so a pixel
// sees the neighbours this pass has already rewritten.
//   601 CFilter_Gaussian32: each channel moves by 0.225 x its second differences, sampled at a
//       distance 1 + p e^0.225 in pass p;
//   612 CFilter_GaussianGlow32: the grey value's second differences (x 0.3, distance e^(0.3 p))
//       are added to every channel;
//   613 CFilter_LensBaby32: the mean of the image and a copy zoomed about its centre.
#pragma once

#include "filters/filter_template.h"

class CFilter_Gaussian32 : public CFilterTemplate32 {
 public:
  CFilter_Gaussian32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_GaussianGlow32 : public CFilterTemplate32 {
 public:
  CFilter_GaussianGlow32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_LensBaby32 : public CFilterTemplate32 {
 public:
  CFilter_LensBaby32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
