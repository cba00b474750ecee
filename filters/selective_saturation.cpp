#include "filters/selective_saturation.h"

#include <algorithm>
#include <cstdlib>

#include "filters/colour_models.h"
#include "filters/colour_rows_loop.h"
#include "surface/surface_data.h"

namespace {

void AddSaturationSliders(s_FiltriOption& option) {
  option.AddSlider(0, 1, 200, 50, "__LIVELLO__");
  option.AddSlider(1, 0, 255, 20, "__SOGLIA__");
}

// Every pixel of the region through HSV with its saturation multiplied by factor[distance(pixel)].
template <class DistanceFn>
void ScaleSaturation(const CFilterTemplate32& f, CFilterProgress& progress, const s_FilterRegion& region,
                     const float (&factor)[256], DistanceFn&& distance) {
  ForEachHsvPixel(**f.Source, **f.Destination, progress, region, [&](s_Hsv8& hsv, const s_Pixel32& pixel) {
    if (hsv.S == 0) hsv.H = 255;  // as RgbToHsv255
    const double scaled = hsv.S * static_cast<double>(factor[distance(pixel)]);
    hsv.S = static_cast<uint8_t>(scaled >= 255.0 ? 255 : scaled > 0.0 ? static_cast<int>(scaled) : 0);
    if (hsv.S == 0) hsv.H = 255;  // no hue left: the grey of V
  });
}

}  // namespace

void BuildSelectiveSaturationFactors(int level, int threshold, float (&factor)[256]) {
  const float b = static_cast<float>(level * 0.01 + 1.0);
  const float step = threshold != 0 ? 1.0f / static_cast<float>(threshold) : 0.0f;
  float h = 0.0f, f = b;
  for (int d = 0; d <= std::min(threshold, 255); ++d) {  // no factor past distance 255
    factor[d] = f;
    h = h + step;
    f = h * h * (1.0f - b) + b;
  }
  for (int d = std::max(threshold, 0); d < 256; ++d) factor[d] = 1.0f;
}

CFilter_RavvivaColoriSelective32::CFilter_RavvivaColoriSelective32() {
  SetIdentity(49, "03.00.00");
  AddSaturationSliders(option);
}

void CFilter_RavvivaColoriSelective32::Setup(CSurfaceData** source, CSurfaceData** destination,
                                             const s_FiltriValues* values) {
  CFilterTemplate32::Setup(source, destination, values);
  BuildSelectiveSaturationFactors(Work.Value[0], Work.Value[1], factor_);
}

void CFilter_RavvivaColoriSelective32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const s_FilterColor& c = Work.Color[0];
  const int reference = GreyOf(s_Pixel32{c.B, c.G, c.R, c.A});
  ScaleSaturation(*this, *progress, *region, factor_,
                  [&](const s_Pixel32& pixel) { return std::abs(GreyOf(pixel) - reference); });
}

CFilter_RavvivaColoriBezier32::CFilter_RavvivaColoriBezier32() {
  SetIdentity(53, "03.00.00");
  AddSaturationSliders(option);
}

void CFilter_RavvivaColoriBezier32::Setup(CSurfaceData** source, CSurfaceData** destination,
                                          const s_FiltriValues* values) {
  CFilterTemplate32::Setup(source, destination, values);
  for (int i = 0; i < 256; ++i) factor_[i] = static_cast<float>(Work.Curve[i] * 0.01 + 1.0);
}

void CFilter_RavvivaColoriBezier32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  ScaleSaturation(*this, *progress, *region, factor_, [](const s_Pixel32& pixel) { return GreyOf(pixel); });
}

TVX_DEFINE_FILTER(CFilter_RavvivaColoriSelective32)
TVX_DEFINE_FILTER(CFilter_RavvivaColoriBezier32)
