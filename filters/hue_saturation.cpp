#include "filters/hue_saturation.h"

#include <algorithm>
#include <array>
#include <vector>

#include "filters/colour_rows_loop.h"
#include "filters/hsl255.h"
#include "surface/surface_data.h"

namespace {

// (a + b) x 0.5 x factor truncated, limited to 0..255 (a factor below 0, which no slider gives,
// ends at 0 rather than wrapping).
uint8_t ScaledMean(int a, int b, float factor) {
  // Limited first, then truncated by the conversion: the same as truncating first.
  return static_cast<uint8_t>(static_cast<int>(std::clamp((a + b) * 0.5 * double(factor), 0.0, 255.0)));
}

s_Hsl8 HslOf(const s_FilterColor& c) { return RgbToHsl255(s_Pixel32{c.B, c.G, c.R, c.A}); }

// A slider value as a share of 255: v x 255 / 100, limited to -255..255.
int Gain(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v * 255 / 100, -255, 255)); }

}  // namespace

CFilter_AddHue32::CFilter_AddHue32() {
  SetIdentity(42, "03.00.00");
  option.AddColor(0, {127, 127, 127, 255}, "__COLORE__");
}

void CFilter_AddHue32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const float factor = static_cast<float>(1.0 + 0.02 * Work.Value[0]);
  const s_Hsl8 target = HslOf(Work.Color[0]);
  std::array<uint8_t, 256> hueT, lightT, satT;  // every hue to the colour's, L kept, the new S by S
  for (int j = 0; j < 256; ++j) {
    hueT[j] = target.H;
    lightT[j] = static_cast<uint8_t>(j);
    satT[j] = ScaledMean(j, target.S, factor);
  }
  ForEachHslRowMapped(**Source, **Destination, *progress, *region, HslRowMaps(hueT.data(), lightT.data(), satT.data()));
}

CFilter_ChangeHue32::CFilter_ChangeHue32() {
  SetIdentity(36, "03.00.00");
  option.AddSlider(0, -100, 100, 0, "__LUMINOSITA__");
  option.AddColor(0, {127, 127, 127, 255}, "__COLORE__");
}

void CFilter_ChangeHue32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const float factor = static_cast<float>(1.0 + 0.01 * Work.Value[0]);
  const uint8_t targetL = HslOf(Work.Color[0]).L;
  std::array<uint8_t, 256> same, lightT;  // the new L by L; H and S kept
  for (int j = 0; j < 256; ++j) {
    same[j] = static_cast<uint8_t>(j);
    lightT[j] = ScaledMean(j, targetL, factor);
  }
  ForEachHslRowMapped(**Source, **Destination, *progress, *region, HslRowMaps(same.data(), lightT.data(), same.data()));
}

CFilter_HueSaturation32::CFilter_HueSaturation32() {
  SetIdentity(30, "03.00.00");
  option.OptionFlag = 1;
  option.AddSlider(0, -100, 100, 0, "__HUE__");
  option.AddSlider(1, -100, 100, 0, "__SATURATION__");
  option.AddSlider(2, -100, 100, 0, "__LUMINOSITA__");
}

void CFilter_HueSaturation32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  // The hue turns by shift steps of the 0..255 circle, wrapping by 255; saturation and lightness
  // scale by (gain + 255) / 255.
  const int64_t shift = ((int64_t(Work.Value[0]) * 180) / 100) * 255 / 360;
  const int sGain = Gain(Work.Value[1]), lGain = Gain(Work.Value[2]);
  std::array<uint8_t, 256> hueT, satT, lightT;
  for (int j = 0; j < 256; ++j) {
    int64_t hue = j + shift;
    if (hue < 0) hue += 255;
    else if (hue > 255) hue -= 255;
    hueT[j] = static_cast<uint8_t>(hue);  // a byte, like the hue it indexes
    satT[j] = static_cast<uint8_t>(std::clamp(j * (sGain + 255) / 255, 0, 255));
    lightT[j] = static_cast<uint8_t>(std::clamp(j * (lGain + 255) / 255, 0, 255));
  }
  ForEachHslRowMapped(**Source, **Destination, *progress, *region, HslRowMaps(hueT.data(), lightT.data(), satT.data()));
}

TVX_DEFINE_FILTER(CFilter_AddHue32)
TVX_DEFINE_FILTER(CFilter_ChangeHue32)
TVX_DEFINE_FILTER(CFilter_HueSaturation32)
