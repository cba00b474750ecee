// The felt pen's colour of a pixel as H, S, V, A bytes for HsvToRgb: its own conversion, brighter and
// more saturated than RgbToHsv's. Value at least 85; saturation x 1.4 (at most 255), then x 0.95; a
// grey keeps hue 255 and saturation 0, so it stays grey. Stateless: callable from any worker.
#pragma once

#include "filters/colour_models.h"

s_Hsv8 FeltPenHsv(const s_Pixel32& pixel);
// The same conversion without the value floor and the saturation gain (the canvas texture's).
s_Hsv8 FeltPenHsvPlain(const s_Pixel32& pixel);
