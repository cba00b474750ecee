/*
 * Does the number work behind the print panel and keeps no state, so its functions can be called
 * in any order. Typed text becomes a number, millimetres become printer pixels and back, and both
 * conversions compute in double and finish in SaturateToInt32. Each direction truncates, so a
 * round trip can lose a millimetre: 10 mm at 300 dpi is 118 pixels, and 118 pixels read back as 9
 * mm.
 */
#include "panels/print_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace tvx::panels {

int32_t SaturateToInt32(double v) {
  if (std::isnan(v)) return 0;
  v = std::trunc(v);
  // The range is tested before the cast because casting a double outside it to int32_t is
  // undefined; infinities end at the limits too.
  if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

int32_t PrintMmToPixels(int32_t mm, int32_t dpi) {
  const float millimetres = static_cast<float>(mm);
  return SaturateToInt32(static_cast<double>(dpi) * static_cast<double>(millimetres) * 0.03937007874015748);
}

int32_t PrintPixelsToMm(int32_t pixels, int32_t dpi) {
  if (dpi <= 0) return 0;
  return SaturateToInt32(static_cast<double>(pixels) * 25.4 / static_cast<double>(dpi));
}

int32_t ReadWholeNumber(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok, 10);
  return ok ? value : 0;
}

double ReadLeadingNumber(const QString& text) {
  const QString t = text.trimmed();
  qsizetype end = 0;
  if (end < t.size() && (t[end] == '-' || t[end] == '+')) ++end;
  bool point = false;
  while (end < t.size()) {
    const QChar c = t[end];
    if (c.isDigit() && c.unicode() < 128) {
      ++end;
    } else if ((c == '.' || c == ',') && !point) {
      point = true;
      ++end;
    } else {
      break;
    }
  }
  QString number = t.left(end);
  number.replace(',', '.');
  bool ok = false;
  const double value = number.toDouble(&ok);
  return ok ? value : 0.0;
}

float PrintZoomStep(int32_t index) {
  static constexpr std::array<float, 40> kSteps = {
      0.005f, 0.01f, 0.02f, 0.025f, 0.03f, 0.05f, 0.1f, 0.2f, 0.25f, 0.33f, 0.4f, 0.5f, 0.6f, 0.66f,
      0.75f,  0.8f,  0.9f,  1.0f,   1.2f,  1.4f,  1.5f, 1.6f, 1.8f,  2.0f,  2.25f, 2.5f, 2.75f, 3.0f,
      3.5f,   4.0f,  4.5f,  5.0f,   6.0f,  7.0f,  8.0f, 9.0f, 10.0f, 12.0f, 14.0f, 16.0f};
  return kSteps[static_cast<size_t>(std::clamp(index, 0, 39))];
}

}  // namespace tvx::panels
