// The simple cut-out (950): a painted trimap (the values' mask, one byte per pixel of the source's
// size: below 8 background, above 190 foreground, the rest undecided) becomes the picture's alpha.
// The trimap is quantised in place to 0, 128 and 255; the destination gets the source's colours with
// the quantised value as alpha, undecided pixels resolved to transparent (level 2 and up) or opaque
// (level 1, and any level below it).
#pragma once

#include "filters/filter_template.h"

class CFilter_ScontornoSimple32 : public CFilterTemplate32 {
 public:
  CFilter_ScontornoSimple32();
  // Without a usable trimap (none, not one byte deep, or not the source's size) the region is copied.
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
