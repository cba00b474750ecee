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

// Three stages over the whole image, each on 2 threads of its own: the box blur 614 with radius RAGGIO
// from the source into the destination, brightness and contrast (LUMINOSITA, CONTRASTO) in place, and
// the screen stage from the source. Runs on one worker; a stop ends it after the running stage.
class CFilter_Glow32 : public CFilterTemplate32 {
 public:
  CFilter_Glow32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
