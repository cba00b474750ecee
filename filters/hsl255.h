// The byte HSL model of the hue, saturation and lightness filters and of the colour filters built on
// them: a colour is H, L, S, A bytes, the hue 0..255 for a full turn (red 0, green 85, blue 170) and a
// grey gets H 170 and S 0. RgbToHsl255 works in integers, HslToRgb in single-precision floats with the
// channels truncated to bytes. Alpha passes through both. Stateless: callable from any worker thread.
#pragma once

#include "filters/colour_models.h"

// The same H, L, S, A record as the HLS conversions of colour_models.h.
using s_Hsl8 = s_Hls8;

s_Hsl8 RgbToHsl255(const s_Pixel32& pixel);
s_Pixel32 HslToRgb(const s_Hsl8& hsl);

// The four bytes B, G, R, A at `pixel`.
inline s_Hsl8 RgbToHsl255(const uint8_t* pixel) { return RgbToHsl255(s_Pixel32::From(pixel)); }
