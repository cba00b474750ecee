/*
 * Converts through RgbToHsv, then changes H alone, leaving S and V untouched.
 */
#include "filters/hsv255.h"

s_Hsv8 RgbToHsv255(const s_Pixel32& pixel) {
  s_Hsv8 hsv = RgbToHsv(pixel);
  if (hsv.S == 0) hsv.H = 255;
  return hsv;
}
