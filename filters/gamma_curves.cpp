#include "filters/gamma_curves.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "filters/pixel_loop.h"
#include "surface/surface_math.h"

namespace {

// Exponents beyond this would overflow 255^e (the curve's lowest entries); the row is then the
// steepest curve that still computes.
constexpr double kMinGammaDenominator = 0.01;

// row[j] = floor(min((j + offset)^e × 255^-e × 255, 255) + 0.5).
void GammaRow(uint8_t* row, double e, double offset) {
  const double m = std::pow(255.0, -e) * 255.0;
  for (int j = 0; j < 256; ++j) row[j] = static_cast<uint8_t>(std::floor(std::min(std::pow(j + offset, e) * m, 255.0) + 0.5));
}

}  // namespace

void CFilter_GammaTable32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const int mask = Work.ChannelMask;
  // With the channel buttons, the last chosen of red, green, blue decides (B, G, R byte index).
  int only = -1;
  if (mask != kChannelAll) {
    if (mask & kChannelBlue) only = 0;
    else if (mask & kChannelGreen) only = 1;
    else if (mask & kChannelRed) only = 2;
    else only = 3;  // no colour channel chosen: the pixel is copied
  }
  const int ref = ReferenceGrey;
  ForEachPixel(**Source, **Destination, *progress, *region, [&](const uint8_t* s, uint8_t* d, int, int) {
    const int grey = GreyOf(s[2], s[1], s[0]);
    const uint8_t* row = Table[ref < 0 ? grey : std::abs(grey - ref)];
    uint8_t out[4] = {s[0], s[1], s[2], s[3]};
    if (only < 0) {
      out[0] = row[out[0]];
      out[1] = row[out[1]];
      out[2] = row[out[2]];
    } else if (only < 3) {
      out[only] = row[out[only]];
    }
    d[0] = out[0], d[1] = out[1], d[2] = out[2], d[3] = out[3];
  });
}

CFilter_GammaBezier32::CFilter_GammaBezier32() {
  SetIdentity(54, "03.00.00");
  option.OptionFlag = 1;
  option.ShowChannels = 1;
  option.ShowColor1 = 1;
  option.AddSlider(0, -500, 1000, 0, "__LIVELLO__");
  option.AddSlider(1, 0, 255, 20, "__SOGLIA__");
}

void CFilter_GammaBezier32::Setup(CSurfaceData** source, CSurfaceData** destination, const s_FiltriValues* values) {
  CFilter_GammaTable32::Setup(source, destination, values);
  ReferenceGrey = -1;
  for (int k = 0; k < 256; ++k) {
    // Curve entries at or below -74 would make the denominator zero, negative or too small.
    const double denominator = std::max(Work.Curve[k] * 0.0135 + 1.0, kMinGammaDenominator);
    GammaRow(Table[k], 1.0 / denominator, 0.0);
  }
}

CFilter_GammaSelective32::CFilter_GammaSelective32() {
  SetIdentity(47, "03.00.00");
  option.OptionFlag = 1;
  option.ShowChannels = 1;
  option.ShowColor1 = 1;
  option.AddSlider(0, -500, 1000, 0, "__LIVELLO__");
  option.AddSlider(1, 0, 255, 20, "__SOGLIA__");
}

void CFilter_GammaSelective32::Setup(CSurfaceData** source, CSurfaceData** destination,
                                     const s_FiltriValues* values) {
  CFilter_GammaTable32::Setup(source, destination, values);
  const int reach = Work.Value[1];
  float a = static_cast<float>(Work.Value[0] * 0.01 + 1.0);
  if (a < 0.01f) a = 0.01f;
  const float g = a;
  const float c = reach != 0 ? static_cast<float>(1.0 / reach) : 0.0f;
  float s = 0.0f;
  // Rows 0..reach fade from the full gamma toward 1; only distances 0..255 occur.
  for (int i = 0; i <= std::min(reach, 255); ++i) {
    GammaRow(Table[i], 1.0 / a, 0.5);
    s = static_cast<float>(double(s) + c);
    a = static_cast<float>(g + (1.0 - g) * (double(s) * s));
  }
  for (int i = std::max(reach, 0); i < 256; ++i)
    for (int j = 0; j < 256; ++j) Table[i][j] = static_cast<uint8_t>(j);
  ReferenceGrey = GreyOf(Work.Color[0].R, Work.Color[0].G, Work.Color[0].B);
}

TVX_DEFINE_FILTER(CFilter_GammaBezier32)
TVX_DEFINE_FILTER(CFilter_GammaSelective32)
