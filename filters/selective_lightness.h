// Lightness changes in the byte HSL model that depend on the pixel's own tone; hue, saturation and
// the source alpha are kept.
// - CFilter_LuminositaSelective32 (id 48): brightens or darkens (level -100..100) the pixels whose
//   grey value lies near that of colour 1, fading out to nothing at the threshold distance.
// - CFilter_LuminositaHSLSelective32 (id 56): the same with the distance between HSL lightnesses.
// - CFilter_LuminositaHSLBezier32 (id 57): the lightness mapped through the tone curve.
// The tables are built once per run in Setup; Apply only reads them.
#pragma once

#include <cstdint>

#include "filters/filter_template.h"

// Rows by distance 0..255 of lightness maps 0..255.
struct s_LightnessTable {
  uint8_t Row[256][256];
};

// Row d scales the lightness by about level x (1 - (d / threshold)^2) percent; rows from the
// threshold on are the identity.
void BuildSelectiveLightnessTable(int level, int threshold, s_LightnessTable& table);

namespace selective_lightness_detail {
// The lightness of each HSL record of a row (B, G, R, A pixels and their H, L, S, A records) replaced
// by the table's entry for its pixel's grey distance from `reference` and its lightness: the compiled
// loop, and the path of processors with AVX2 (only for those), which skips the table's rows from
// identityFrom (0..256) on, the identity there.
void GreyDistanceLightnessPlain(const uint8_t* pixels, uint8_t* hsl, size_t n, const s_LightnessTable& table,
                                int reference);
void GreyDistanceLightnessAvx2(const uint8_t* pixels, uint8_t* hsl, size_t n, const s_LightnessTable& table,
                               int reference, int identityFrom);
}  // namespace selective_lightness_detail

// What the two selective lightness filters share: options, sliders and the table of the run.
class CFilterSelectiveLightness32 : public CFilterTemplate32 {
 public:
  void Setup(CSurfaceData** source, CSurfaceData** destination, const s_FiltriValues* values) override;

 protected:
  explicit CFilterSelectiveLightness32(FilterId id);
  s_LightnessTable LightnessTable;
};

class CFilter_LuminositaSelective32 : public CFilterSelectiveLightness32 {
 public:
  CFilter_LuminositaSelective32() : CFilterSelectiveLightness32(48) {}
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_LuminositaHSLSelective32 : public CFilterSelectiveLightness32 {
 public:
  CFilter_LuminositaHSLSelective32() : CFilterSelectiveLightness32(56) {}
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_LuminositaHSLBezier32 : public CFilterTemplate32 {
 public:
  CFilter_LuminositaHSLBezier32();
  void Setup(CSurfaceData** source, CSurfaceData** destination, const s_FiltriValues* values) override;
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;

 private:
  uint8_t LightnessTable[256] = {};
};
