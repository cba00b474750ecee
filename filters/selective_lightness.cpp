#include "filters/selective_lightness.h"

#include <algorithm>
#include <cstdlib>

#include "filters/colour_models.h"
#include "filters/colour_rows_loop.h"
#include "filters/hsl255.h"
#include "surface/surface_data.h"

namespace {

void AddLightnessSliders(s_FiltriOption& option) {
  option.AddSlider(0, -100, 100, 0, "__LUMINOSITA__");
  option.AddSlider(1, 0, 255, 20, "__SOGLIA__");
}

// Every pixel of the region through HSL with its lightness replaced by lightness(hsl, pixel).
template <class LightnessFn>
void MapLightness(const CFilterTemplate32& f, CFilterProgress& progress, const s_FilterRegion& region,
                  LightnessFn&& lightness) {
  ForEachHslPixel(**f.Source, **f.Destination, progress, region,
                  [&](s_Hsl8& hsl, const s_Pixel32& pixel) { hsl.L = lightness(hsl, pixel); });
}

}  // namespace

void BuildSelectiveLightnessTable(int level, int threshold, s_LightnessTable& table) {
  // Far beyond the slider's -100..100 every amount clamps anyway; the bound keeps the fade in range.
  level = std::clamp(level, -1000000, 1000000);
  const float step = threshold != 0 ? 1.0f / static_cast<float>(threshold) : 0.0f;
  float h = 0.0f;
  int g = level;
  // Rows past 255 do not exist: a threshold beyond the slider's range only stretches the fade.
  const int last = std::min(threshold, 255);
  for (int d = 0; d <= last; ++d) {
    const double amount = std::clamp(static_cast<double>(g) * 255 * 0.01, -255.0, 255.0);
    for (int i = 0; i < 256; ++i)
      table.Row[d][i] = static_cast<uint8_t>(std::clamp(static_cast<int>(i * (amount + 255.0) / 255.0), 0, 255));
    h = h + step;
    g = static_cast<int>(h * h * static_cast<float>(-level) + static_cast<float>(level));
  }
  for (int d = std::max(threshold, 0); d < 256; ++d)
    for (int i = 0; i < 256; ++i) table.Row[d][i] = static_cast<uint8_t>(i);
}

CFilterSelectiveLightness32::CFilterSelectiveLightness32(FilterId id) {
  SetIdentity(id, "03.00.00");
  option.OptionFlag = 1;
  option.ShowColor1 = 1;
  AddLightnessSliders(option);
}

void CFilterSelectiveLightness32::Setup(CSurfaceData** source, CSurfaceData** destination,
                                          const s_FiltriValues* values) {
  CFilterTemplate32::Setup(source, destination, values);
  BuildSelectiveLightnessTable(Work.Value[0], Work.Value[1], LightnessTable);
}

void CFilter_LuminositaSelective32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const s_FilterColor& c = Work.Color[0];
  const int reference = GreyOf(s_Pixel32{c.B, c.G, c.R, c.A});
  MapLightness(*this, *progress, *region, [&](const s_Hsl8& hsl, const s_Pixel32& pixel) {
    return LightnessTable.Row[std::abs(GreyOf(pixel) - reference)][hsl.L];
  });
}

void CFilter_LuminositaHSLSelective32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const s_FilterColor& c = Work.Color[0];
  const int reference = RgbToHsl255(s_Pixel32{c.B, c.G, c.R, c.A}).L;
  // The new L depends on L alone: one map, H and S kept.
  uint8_t same[256], light[256];
  for (int i = 0; i < 256; ++i) {
    same[i] = static_cast<uint8_t>(i);
    light[i] = LightnessTable.Row[std::abs(i - reference)][i];
  }
  ForEachHslRowMapped(**Source, **Destination, *progress, *region, HslRowMaps(same, light, same));
}

CFilter_LuminositaHSLBezier32::CFilter_LuminositaHSLBezier32() {
  SetIdentity(57, "03.00.00");
  option.OptionFlag = 1;
  AddLightnessSliders(option);
}

void CFilter_LuminositaHSLBezier32::Setup(CSurfaceData** source, CSurfaceData** destination,
                                          const s_FiltriValues* values) {
  CFilterTemplate32::Setup(source, destination, values);
  for (int i = 0; i < 256; ++i) LightnessTable[i] = static_cast<uint8_t>(Work.Curve[i]);  // the low byte
}

void CFilter_LuminositaHSLBezier32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  MapLightness(*this, *progress, *region,
               [&](const s_Hsl8& hsl, const s_Pixel32&) { return LightnessTable[hsl.L]; });
}

TVX_DEFINE_FILTER(CFilter_LuminositaSelective32)
TVX_DEFINE_FILTER(CFilter_LuminositaHSLSelective32)
TVX_DEFINE_FILTER(CFilter_LuminositaHSLBezier32)
