// Painting from marks: straight brush strokes on white paper, round colour drops and vertical runs of
// poured paint.
#pragma once

#include "filters/filter_template.h"

// Random straight strokes (one per five pixels of the region) of length L .. 3L - 1 and width T in
// the source colour under their start with the saturation x 1.25, on white paper. Grid.
class CFilter_Pennellate32 : public CFilterTemplate32 {
 public:
  CFilter_Pennellate32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// The same strokes with saturation and value x 1.15, reaching the image's first row and column.
class CFilter_PennellateOlio32 : public CFilterTemplate32 {
 public:
  CFilter_PennellateOlio32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Round drops of the local mean colour blended onto white paper, in a fixed sequence over the whole
// image (the same picture on every run); one worker.
class CFilter_GoccieColore32 : public CFilterTemplate32 {
 public:
  CFilter_GoccieColore32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Poured paint: every column is cut into vertical runs whose length grows with the brightness of
// their first pixel; each run averages the source with its first pixel. Vertical bands.
class CFilter_TemperaColata32 : public CFilterTemplate32 {
 public:
  CFilter_TemperaColata32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
