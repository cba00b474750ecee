// Charcoal and chalk: the strength of local edges on the red channel turned into a few grey tones
// through a five-step threshold ladder. Grid.
#pragma once

#include "filters/filter_template.h"

// Charcoal: Laplacian tones 50 .. 180 on white, dark pixels hatched in a rhythm; source alpha kept.
class CFilter_Carboncino32 : public CFilterTemplate32 {
 public:
  CFilter_Carboncino32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Coloured charcoal: the charcoal tone averaged with the source colour; the region's border pixels
// repeat their inner neighbours.
class CFilter_CarboncinoColorato32 : public CFilterTemplate32 {
 public:
  CFilter_CarboncinoColorato32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Chalk on a blackboard: light Kirsch-edge strokes on a random dark grain; alpha 0.
class CFilter_Gesso2Lavagna32 : public CFilterTemplate32 {
 public:
  CFilter_Gesso2Lavagna32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
