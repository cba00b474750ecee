/*
 * Recolours pixels near a picked colour and copies the rest byte for byte. Apply first reduces the
 * settings to locals (channel bounds, target hue and saturation, contrast table), then a per-pixel
 * lambda tests the window and rebuilds matches through HSL. It stores nothing in the filter, so
 * parts share only the settings and surfaces.
 */
#include "filters/change_hue_selective.h"

#include "filters/hsl255.h"
#include "filters/pixel_loop.h"
#include "surface/surface_math.h"

CFilter_ChangeHueSelective32::CFilter_ChangeHueSelective32() {
  SetIdentity(51, "03.00.00");
  option.ShowColor1 = 1;
  option.ShowColor2 = 1;
  option.AddSlider(0, -100, 100, 0, "__LUMINOSITA__");
  option.AddSlider(1, -100, 100, 0, "__SATURATION__");
  option.AddSlider(2, -100, 100, 0, "__CONTRASTO__");
  option.AddSlider(3, 0, 255, 0, "__SOGLIA__");
  option.AddColor(0, {127, 127, 127, 255}, "__COLORE__");
  option.AddColor(1, {127, 127, 127, 255}, "__COLORE_DESTINAZIONE__");
}

void CFilter_ChangeHueSelective32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const float lightness = static_cast<float>(Work.Value[0] * 0.01 + 1.0);
  const float saturation = static_cast<float>(Work.Value[1] * 0.01 + 1.0);
  const int contrast = Work.Value[2] + 100, reach = Work.Value[3];
  const s_FilterColor picked = Work.Color[0];
  const s_Pixel32 target{Work.Color[1].B, Work.Color[1].G, Work.Color[1].R, Work.Color[1].A};
  const s_Hsl8 hsl = RgbToHsl255(target);
  // Window per channel, B, G, R.
  const int lo[3] = {ClampByte(picked.B - reach), ClampByte(picked.G - reach), ClampByte(picked.R - reach)};
  // A reach of 40 around 127 selects 87..167; a reach of 0 selects exact matches alone.
  const int hi[3] = {ClampByte(picked.B + reach), ClampByte(picked.G + reach), ClampByte(picked.R + reach)};
  uint8_t table[256];
  // Slider -100 flattens every entry to 128, 0 is the identity, and 100 doubles the distance from
  // 128, so 100 becomes 72.
  for (int i = 0; i < 256; ++i) table[i] = ClampByte(contrast * (i - 128) / 100 + 128);
  // The saturation is the same for every selected pixel.
  const uint8_t s = TruncClampByte(double(hsl.S * hsl.S) * saturation / 255.0);
  ForEachPixel(**Source, **Destination, *progress, *region, [&](const uint8_t* src, uint8_t* d, int, int) {
    const s_Pixel32 in = s_Pixel32::From(src);
    if (in.B < lo[0] || in.B > hi[0] || in.G < lo[1] || in.G > hi[1] || in.R < lo[2] || in.R > hi[2]) {
      in.To(d);
      return;
    }
    // The target's lightness scales the pixel's grey: grey 200 with L 127 and a neutral slider
    // gives 99.
    const uint8_t l = TruncClampByte(double(GreyOf(in.R, in.G, in.B) * hsl.L) * lightness / 255.0);
    s_Pixel32 out = HslToRgb(s_Hsl8{hsl.H, l, s, in.A});
    out.B = table[out.B];
    out.G = table[out.G];
    out.R = table[out.R];
    out.To(d);
  });
}

TVX_DEFINE_FILTER(CFilter_ChangeHueSelective32)
