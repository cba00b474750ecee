// The hard, detailed, desaturated look (753): each pixel is burnt with the difference to its
// lower-right neighbour, then its saturation changed in HLS; and the same look blended back toward
// the input by the tone curve at the input's grey (770).
#pragma once

#include <cstdint>
#include <optional>

#include "filters/filter_template.h"
#include "filters/hsl255.h"

class CFilter_FotografiaAdMorvek32 : public CFilterTemplate32 {
 public:
  CFilter_FotografiaAdMorvek32();
  void Setup(CSurfaceData** source, CSurfaceData** destination, const s_FiltriValues* values) override;
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;

 protected:
  // The look over the region; with `blend` each pixel then moves back toward the input by the curve.
  void ApplyLook(CFilterProgress* progress, s_FilterRegion* region, int threadIndex, bool blend);

 private:
  int offset_ = 0;              // c = 8 x colour level
  int saturation_ = 0;          // percent
  uint8_t level_[511] = {};     // a by p - n + 255
  uint8_t burn_[256][256] = {}; // the burnt channel by a and p
  std::optional<HslRowMaps> maps_;  // the saturation change, for the row conversion back
};

class CFilter_FotografiaAdMorvekBezier32 : public CFilter_FotografiaAdMorvek32 {
 public:
  CFilter_FotografiaAdMorvekBezier32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
