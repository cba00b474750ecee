// Two single-pass photo looks driven by small tables: a slanted stripe recoloured by eight random
// brightness-and-contrast curves (711), and a vignette that brightens or darkens outside a centred
// circle with a soft edge (755).
#pragma once

#include <cstdint>
#include <vector>

#include "filters/filter_template.h"

class CFilter_FotografiaPlastica32 : public CFilterTemplate32 {
 public:
  CFilter_FotografiaPlastica32();
  // Draws the eight curves once per run, so every band of the run uses the same ones.
  void Setup(CSurfaceData** source, CSurfaceData** destination, const s_FiltriValues* values) override;
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;

 private:
  uint8_t curves_[8][256] = {};
};

class CFilter_FotografiaVignetting32 : public CFilterTemplate32 {
 public:
  CFilter_FotografiaVignetting32();
  // Builds the brightness and falloff tables once per run; Apply only reads them.
  void Setup(CSurfaceData** source, CSurfaceData** destination, const s_FiltriValues* values) override;
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;

 private:
  uint8_t mix_[256][256] = {};  // by falloff a and channel: ((255 - a) Bt[channel] + a channel) / 255
  int64_t radius_ = 0;          // R
  int64_t falloffFirst_ = 0;    // index into the falloff ramp of falloff_[0]
  std::vector<uint16_t> falloff_;  // the entries from falloffFirst_ up to 4R
};
