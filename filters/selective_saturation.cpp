#include "filters/selective_saturation.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "filters/colour_models.h"
#include "filters/colour_rows_loop.h"
#include "filters/pixel_loop.h"
#include "surface/surface_data.h"

namespace {

void AddSaturationSliders(s_FiltriOption& option) {
  option.AddSlider(0, 1, 200, 50, "__LIVELLO__");
  option.AddSlider(1, 0, 255, 20, "__SOGLIA__");
}

// The saturation bytes of a row of HSV records scaled by factor[distance], the distance of each source
// pixel's grey value from `reference` (its grey value itself for a reference below 0), truncated and
// held to 0..255; a record left with no saturation gets the no-hue mark. One plain loop the compiler
// keeps in vector registers.
template <bool kFromReference>
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void ScaleSaturationRow(
    const uint8_t* __restrict pixels, uint8_t* __restrict hsv, size_t n, const float* __restrict factor, int reference) {
  for (size_t k = 0; k < n; ++k) {
    uint32_t p, w;
    std::memcpy(&p, pixels + 4 * k, 4);
    std::memcpy(&w, hsv + 4 * k, 4);
    const int grey = static_cast<int>((77 * ((p >> 16) & 255) + 150 * ((p >> 8) & 255) + 29 * (p & 255)) >> 8);
    const int distance = kFromReference ? std::abs(grey - reference) : grey;
    const double scaled = ((w >> 8) & 255) * static_cast<double>(factor[distance]);
    // scaled >= 255 gives 255, scaled <= 0 gives 0 (a record whose S was 0 among them).
    const uint32_t S = static_cast<uint32_t>(static_cast<int>(std::min(std::max(0.0, scaled), 255.0)));
    const uint32_t H = S == 0 ? 255 : w & 255;
    w = (w & 0xffff0000u) | H | S << 8;
    std::memcpy(hsv + 4 * k, &w, 4);
  }
}

// Every pixel of the region through HSV with its saturation multiplied by factor[distance(pixel)]:
// a row at a time through the vectorised converters.
template <bool kFromReference>
void ScaleSaturation(const CFilterTemplate32& f, CFilterProgress& progress, const s_FilterRegion& region,
                     const float (&factor)[256], int reference) {
  const CSurfaceData& src = **f.Source;
  CSurfaceData& dst = **f.Destination;
  const size_t n = static_cast<size_t>(std::max(region.Width(), 0));
  std::vector<uint8_t> hsv(4 * n);
  ForEachRow(progress, region, [&](int y) {
    const uint8_t* s = src.GetPixelPtr(region.Left, y);
    RgbToHsvRow(s, hsv.data(), n);
    ScaleSaturationRow<kFromReference>(s, hsv.data(), n, factor, reference);
    HsvToRgbRow(hsv.data(), dst.GetPixelPtr(region.Left, y), n);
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
  ScaleSaturation<true>(*this, *progress, *region, factor_, reference);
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
  ScaleSaturation<false>(*this, *progress, *region, factor_, -1);
}

TVX_DEFINE_FILTER(CFilter_RavvivaColoriSelective32)
TVX_DEFINE_FILTER(CFilter_RavvivaColoriBezier32)
