// Bubbles (round lenses with a shading and a soft overlay rim) and the super nova (a bright star with
// thin coloured rays around a chosen point).
#pragma once

#include "filters/colour_models.h"
#include "filters/filter_template.h"

// Bubbles: Value[1] + 1 lenses of diameter up to Value[0], strength Value[2]; never overlapping. One
// pass over the whole image on one worker; alpha 0 but on lens pixels.
class CFilter_Bolle32 : public CFilterTemplate32 {
 public:
  CFilter_Bolle32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Super nova at (Value[0], Value[1]) per mille of the width and height, radius Value[2] percent of
// the half diagonal. The ray table is drawn once per run in Setup, so every worker draws the same
// star. Grid.
class CFilter_SuperNova32 : public CFilterTemplate32 {
 public:
  CFilter_SuperNova32();
  void Setup(CSurfaceData** source, CSurfaceData** destination, const s_FiltriValues* values) override;
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;

  // The mean of six draws of worker `threadIndex`'s stream scaled to 0..1: bell-shaped around 0.5.
  long double GaussianRandom(int threadIndex);

  // The ray table of the run.
  double Brightness[32] = {};
  s_Pixel32 RayColour[32] = {};
};
