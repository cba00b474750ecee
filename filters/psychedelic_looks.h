// Psychedelic colour fields: three filters whose channel gains grow with the pixel's place in the
// image (11, 21, 22) and one that takes the colours from the angles between channels (15).
#pragma once

#include "filters/filter_template.h"

class CFilter_Psiche32 : public CFilterTemplate32 {
 public:
  CFilter_Psiche32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_Psiche232 : public CFilterTemplate32 {
 public:
  CFilter_Psiche232();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_Psiche332 : public CFilterTemplate32 {
 public:
  CFilter_Psiche332();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_Strange32 : public CFilterTemplate32 {
 public:
  CFilter_Strange32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
