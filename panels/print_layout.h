// Page arithmetic of the print panel: millimetres and printer pixels, the whole numbers typed in
// its edits, and the print zoom steps. Sizes come from the user and the printer driver, so every
// conversion saturates to the int32 range instead of overflowing.
#pragma once

#include <QString>
#include <cstdint>

namespace tvx::panels {

// trunc(v) within the int32 range (NaN gives 0).
int32_t SaturateToInt32(double v);
// Printer pixels of `mm` millimetres at `dpi`: trunc(dpi x float(mm) x 1/25.4).
int32_t PrintMmToPixels(int32_t mm, int32_t dpi);
// Whole millimetres of `pixels` at `dpi`: trunc(pixels x 25.4 / dpi); 0 when dpi is not positive.
int32_t PrintPixelsToMm(int32_t pixels, int32_t dpi);
// The text as a whole number (optional sign, digits, spaces around); anything else, or a number
// outside int32, counts as 0.
int32_t ReadWholeNumber(const QString& text);
// The leading decimal number of `text` ("33 %" gives 33, "12.5x" 12.5, "x" 0); a comma counts as a
// point.
double ReadLeadingNumber(const QString& text);
// The print zoom of step `index`, clamped to 0..39.
float PrintZoomStep(int32_t index);

}  // namespace tvx::panels
