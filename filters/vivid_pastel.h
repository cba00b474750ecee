// Colourfulness filters: vivid colours (26), pastel (23) and felt-pen colours (24) in byte HSV, and
// quick per-channel versions of the last two looks (59, 60).
#pragma once

#include "filters/filter_template.h"

// Saturation times 1.06..3.05; the channel buttons keep the channels not chosen as they were.
class CFilter_RavvivaColori32 : public CFilterTemplate32 {
 public:
  CFilter_RavvivaColori32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Low saturation, raised value.
class CFilter_ColoriPastello32 : public CFilterTemplate32 {
 public:
  CFilter_ColoriPastello32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Saturation times 1.5, shadows lifted.
class CFilter_ColoriPennarello32 : public CFilterTemplate32 {
 public:
  CFilter_ColoriPennarello32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// A gain, then a contrast around 128, on each channel alone.
class CFilter_ColoriPastelloFast32 : public CFilterTemplate32 {
 public:
  CFilter_ColoriPastelloFast32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_ColoriPennarelloFast32 : public CFilterTemplate32 {
 public:
  CFilter_ColoriPennarelloFast32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
