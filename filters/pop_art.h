// Two poster-like colour effects; both write alpha 0.
// - CFilter_PopArt32 (id 32): every colour difference between a pixel and the pixel at the point-
//   mirrored position (the image turned by 180 degrees) is multiplied by the level.
// - CFilter_PopArt232 (id 40): the image repeated in m x m tiles, each channel posterised and mixed
//   half and half with a 16-colour palette that advances by one per tile right and per tile down.
#pragma once

#include "filters/filter_template.h"

class CFilter_PopArt32 : public CFilterTemplate32 {
 public:
  CFilter_PopArt32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_PopArt232 : public CFilterTemplate32 {
 public:
  CFilter_PopArt232();
  // Draws the palette's random start once per run, so every worker uses the same one.
  void Setup(CSurfaceData** source, CSurfaceData** destination, const s_FiltriValues* values) override;
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;

 private:
  int paletteStart_ = 0;
};
