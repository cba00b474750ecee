// Colour looks computed from each pixel's own channels, written with alpha 0.
//   CFilter_Acqua32 (13)   water: e = (G - B)^2 / k, f = (e - B)^2 / k, g = (e - f)^2 / k as B, G, R,
//                          k = Value[0] + 110
//   CFilter_Africa32 (14)  warm: R = B G / k, G = R B / k, B = G R / k, k = Value[0] + 220
//   CFilter_Ice32 (12)     cold: each channel |c - other two| scaled by 1 + Value[0] x 0.05
// Every result is limited to 255. The divisions are looked up in tables that Setup builds once per
// run from the plain formulas.
#pragma once

#include <cstdint>
#include <vector>

#include "filters/filter_template.h"

class CFilter_Acqua32 : public CFilterTemplate32 {
 public:
  CFilter_Acqua32();
  void Setup(CSurfaceData** source, CSurfaceData** destination, const s_FiltriValues* values) override;
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;

 private:
  std::vector<uint32_t> squareE_;  // v^2 / k by v = |G - B|
  std::vector<uint32_t> squareF_;  // v^2 / k by v = e - B + 255
  std::vector<uint8_t> squareG_;   // v^2 / k by v = |e - f| while below 255; larger v give 255
};

class CFilter_Africa32 : public CFilterTemplate32 {
 public:
  CFilter_Africa32();
  void Setup(CSurfaceData** source, CSurfaceData** destination, const s_FiltriValues* values) override;
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;

 private:
  std::vector<uint8_t> quotient_;  // min(n / k, 255) by n = the product of two channels
};

class CFilter_Ice32 : public CFilterTemplate32 {
 public:
  CFilter_Ice32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
