// CFilter_Noise32 (39): random colour noise. Each of R, G, B (drawn in that order) moves by
// trunc((r / 32767 - 0.5) x Value[0]) for a fresh r of the worker's random stream (0..32767), limited
// to 0..255. Alpha is not written. Worker count and seed decide the pattern.
#pragma once

#include <cstdint>
#include <vector>

#include "filters/filter_template.h"

class CFilter_Noise32 : public CFilterTemplate32 {
 public:
  CFilter_Noise32();
  // The move of every draw, once per run.
  void Setup(CSurfaceData** source, CSurfaceData** destination, const s_FiltriValues* values) override;
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;

 private:
  std::vector<int> move_;  // by draw 0..32767; beyond +-256 every channel ends at 0 or 255 anyway
};
