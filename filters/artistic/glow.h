// The glow: the picture blurred, brightened and laid over itself in screen mode, and its screen stage.
//
// The glow's screen stage: the blurred, brightened copy in the destination laid over the source in
// screen mode. Not registered: the glow makes it for its last stage.
#pragma once

#include "filters/filter_template.h"

// Per channel 255 - (255 - d)(255 - s) / 255 with rounding; alpha the source's. Grid.
class CFilter_GlowComposite32 : public CFilterTemplate32 {
 public:
  CFilter_GlowComposite32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// The box blur 614 with radius RAGGIO from the source into the destination, then per pixel
// brightness and contrast (LUMINOSITA, CONTRASTO, as filter 28) and the screen stage's formula over
// the source, each blurred row finished as it is written. Runs on one worker; the blur on all.
class CFilter_Glow32 : public CFilterTemplate32 {
 public:
  CFilter_Glow32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
