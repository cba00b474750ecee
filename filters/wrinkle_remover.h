// 752 CFilter_FotografiaAdWrinkelsRemover32: the input blurred (radius Value[1]) laid with an overlay
// blend over a blurred, noise-roughened emboss relief of the input (level Value[0]). Its stages:
// CFilter_FotografiaAdWrinkelsRemoverNoise32 (grey noise of +-Value[0] on the red byte, written in
// place into the stage source) and CFilter_FotografiaAdWrinkelsRemoverComposite32 (the overlay).
#pragma once

#include <cstdint>

#include "filters/filter_template.h"

class CFilter_FotografiaAdWrinkelsRemover32 : public CFilterTemplate32 {
 public:
  CFilter_FotografiaAdWrinkelsRemover32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_FotografiaAdWrinkelsRemoverNoise32 : public CFilterTemplate32 {
 public:
  CFilter_FotografiaAdWrinkelsRemoverNoise32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Overlay of the stage source s (the blurred input) on the destination d (the blurred relief):
// d < 128: d s >> 7, else 255 - ((255 - d)(255 - s) >> 7).
class CFilter_FotografiaAdWrinkelsRemoverComposite32 : public CFilterTemplate32 {
 public:
  CFilter_FotografiaAdWrinkelsRemoverComposite32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
  // The overlay of n pixels: d over the base s, colour bytes only.
  static void OverlayRow(const uint8_t* s, uint8_t* d, int n);
};
