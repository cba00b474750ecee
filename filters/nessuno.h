// FilterId 0 of both depths: copies the source into the destination. The registry hands it out for
// every id whose slot is empty, so running an unregistered id copies the image.
#pragma once

#include "filters/filter_template.h"

class CFilter_Nessuno32 : public CFilterTemplate32 {
 public:
  CFilter_Nessuno32();
  int PartsFor(int workers) const override;
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
  void ApplyFast(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_Nessuno8 : public CFilterTemplate8 {
 public:
  CFilter_Nessuno8();
  int PartsFor(int workers) const override;
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
