/*
 * Converts between TColor, whose lowest byte is red, and the blue-first or ARGB forms used for
 * painting. ToQColor goes through ToPixel and that through ColorToRGB, so system colours are
 * resolved in one place.
 */
#include "platform/vcl/colors.h"

#include "platform/os/ui_hooks.h"

tagRGBQUAD ColorToQuad(TColor color) {
  const auto v = static_cast<uint32_t>(color);
  return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 0};
}

uint32_t ColorToRGB(TColor color) {
  if (color < 0) return tvx::os::Ui().SystemColor(color & 0xFF) & 0xFFFFFF;
  return static_cast<uint32_t>(color) & 0xFFFFFF;
}

uint32_t ToPixel(TColor color) {
  const uint32_t c = ColorToRGB(color);
  // Swaps red and blue: clRed, 0x0000FF, becomes 0xFFFF0000.
  return 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

QColor ToQColor(TColor color) { return QColor::fromRgb(ToPixel(color)); }

TColor FromQColor(const QColor& color) {
  return static_cast<TColor>(color.red() | color.green() << 8 | color.blue() << 16);
}
