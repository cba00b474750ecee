// Felt pen and posterize. Grid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "filters/filter_template.h"

// Felt pen: short flat strokes in a bright, saturated version of the colour under their start
// (FeltPenHsv), one per five pixels of the region, starting anywhere in the image; a stroke ends
// where the grey departs from its start's by more than 8 x Value[3]. Pixels that no stroke reaches
// keep the destination's content; the last row and column are never painted.
class CFilter_Pennarello32 : public CFilterTemplate32 {
 public:
  CFilter_Pennarello32();
  // The grey of every source pixel, once per run before the workers start.
  void Setup(CSurfaceData** source, CSurfaceData** destination, const s_FiltriValues* values) override;
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
  // Frees the greys.
  void Cleanup() override;

 private:
  // The greys in tiles of 8 x 8 pixels, one cache line each, so that a stroke's test of the pixels it
  // paints reads a few lines instead of one source row each.
  std::vector<uint8_t> greys_;
  size_t greyTilesAcross_ = 0;
  size_t GreyAt(int x, int y) const { return ((size_t(y >> 3) * greyTilesAcross_ + size_t(x >> 3)) << 6) + ((y & 7) << 3) + (x & 7); }
};

// Posterize: each of B, G, R reduced to Value[0] evenly spaced levels; alpha 0.
class CFilter_Posterize32 : public CFilterTemplate32 {
 public:
  CFilter_Posterize32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
