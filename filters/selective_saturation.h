// Saturation changes in the byte HSV model that depend on the pixel's grey value; hue, value and
// the source alpha are kept, and a colour whose saturation ends at 0 comes back as the grey of V.
// - CFilter_RavvivaColoriSelective32 (id 49): multiplies the saturation by 1 + level / 100 for pixels
//   whose grey value is that of colour 1, fading out to 1 at the threshold distance.
// - CFilter_RavvivaColoriBezier32 (id 53): multiplies it by 1 + curve(grey) / 100.
// The factors are built once per run in Setup; Apply only reads them.
#pragma once

#include "filters/filter_template.h"

// Factor by distance 0..255: about b + (1 - b)(d / threshold)^2 with b = 1 + level / 100, and 1 from
// the threshold on.
void BuildSelectiveSaturationFactors(int level, int threshold, float (&factor)[256]);

class CFilter_RavvivaColoriSelective32 : public CFilterTemplate32 {
 public:
  CFilter_RavvivaColoriSelective32();
  void Setup(CSurfaceData** source, CSurfaceData** destination, const s_FiltriValues* values) override;
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;

 private:
  float factor_[256] = {};
};

class CFilter_RavvivaColoriBezier32 : public CFilterTemplate32 {
 public:
  CFilter_RavvivaColoriBezier32();
  void Setup(CSurfaceData** source, CSurfaceData** destination, const s_FiltriValues* values) override;
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;

 private:
  float factor_[256] = {};
};
