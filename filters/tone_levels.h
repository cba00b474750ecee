// The tone and level filters: each maps the channel values through a curve.
//   CFilter_AdjustRGB32 (25)           adds an offset per channel (Value[0] red, [1] green, [2] blue)
//   CFilter_AutoContrast32 (29)        stretches each channel's range over the whole image to 0..255
//   CFilter_Gamma32 (27)               gamma curve of Value[0] / 100 + 1, on the channels of ChannelMask
//   CFilter_LuminositaContrasto32 (28) brightness Value[0] then contrast Value[1], on ChannelMask
//   CFilter_GrayScale32 (18)           weighted grey plus Value[0] - 128
//   CFilter_Negative32 (19)            255 - c
#pragma once

#include "filters/filter_template.h"

class CFilter_AdjustRGB32 : public CFilterTemplate32 {
 public:
  CFilter_AdjustRGB32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_AutoContrast32 : public CFilterTemplate32 {
 public:
  CFilter_AutoContrast32();
  // Also finds each channel's smallest and largest value over the whole source.
  void Setup(CSurfaceData** source, CSurfaceData** destination, const s_FiltriValues* values) override;
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;

  uint8_t MinB = 255, MinG = 255, MinR = 255;
  uint8_t MaxB = 0, MaxG = 0, MaxR = 0;
};

class CFilter_Gamma32 : public CFilterTemplate32 {
 public:
  CFilter_Gamma32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_LuminositaContrasto32 : public CFilterTemplate32 {
 public:
  CFilter_LuminositaContrasto32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_GrayScale32 : public CFilterTemplate32 {
 public:
  CFilter_GrayScale32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
  // Four pixels per step, alpha 0.
  void ApplyFast(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_Negative32 : public CFilterTemplate32 {
 public:
  CFilter_Negative32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
  // Four pixels per step, alpha 0.
  void ApplyFast(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
