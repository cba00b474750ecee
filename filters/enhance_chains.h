// Fixed chains of filters run one after another over the whole image on the process's workers:
//   703 CFilter_FotografiaMigliora32: Nagao, binomial blur, Nagao, vivid colours (Value[0]), binomial
//       blur, Nagao;
//   730 CFilter_FotografiaDeRetinatura32: binomial blur, Nagao, 5x5 blur (removes print screens).
// Each later neighbourhood stage reads a copy of the previous result, so its workers never read
// pixels another worker is writing.
#pragma once

#include "filters/filter_template.h"

class CFilter_FotografiaMigliora32 : public CFilterTemplate32 {
 public:
  CFilter_FotografiaMigliora32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_FotografiaDeRetinatura32 : public CFilterTemplate32 {
 public:
  CFilter_FotografiaDeRetinatura32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
