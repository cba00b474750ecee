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
