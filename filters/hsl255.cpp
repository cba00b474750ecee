#include "filters/hsl255.h"

// The byte HLS conversions of colour_models.cpp are this model exactly (integer forward, float back,
// same constants); one implementation serves both names.
s_Hsl8 RgbToHsl255(const s_Pixel32& pixel) { return RgbToHls(pixel); }

s_Pixel32 HslToRgb(const s_Hsl8& hsl) { return HlsToRgb(hsl); }
