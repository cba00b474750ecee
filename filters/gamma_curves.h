// Gamma per grey level: from the tone curve (54), or around the grey of a picked colour, fading to
// no change at a grey distance (47). Row k of the table maps a channel value through the gamma of
// grey level (or grey distance) k; it is built once per run in Setup.
#pragma once

#include <cstdint>

#include "filters/filter_template.h"

class CFilter_GammaTable32 : public CFilterTemplate32 {
 public:
  // The destination pixel from the source pixel and the table row of its key (the pixel grey for
  // key 0, else the distance of the pixel grey from `key`); with the channel buttons only one
  // channel changes.
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;

 protected:
  CFilter_GammaTable32() = default;

  uint8_t Table[256][256] = {};
  int ReferenceGrey = -1;  // -1: the row is the pixel grey itself
};

class CFilter_GammaBezier32 : public CFilter_GammaTable32 {
 public:
  CFilter_GammaBezier32();
  void Setup(CSurfaceData** source, CSurfaceData** destination, const s_FiltriValues* values) override;
};

class CFilter_GammaSelective32 : public CFilter_GammaTable32 {
 public:
  CFilter_GammaSelective32();
  void Setup(CSurfaceData** source, CSurfaceData** destination, const s_FiltriValues* values) override;
};
