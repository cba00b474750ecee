// Byte HSV of a pixel for the saturation filters: like RgbToHsv, but every colour whose saturation
// byte truncates to 0 (a grey, or a near-grey such as R 255, G 254, B 254) gets the no-hue mark
// H = 255, so that HsvToRgb gives the grey of V back instead of black.
#pragma once

#include "filters/colour_models.h"

inline s_Hsv8 RgbToHsv255(const s_Pixel32& pixel) {
  s_Hsv8 hsv = RgbToHsv(pixel);
  if (hsv.S == 0) hsv.H = 255;
  return hsv;
}
