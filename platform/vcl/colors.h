// Window colours: a `TColor` is 0x00BBGGRR; a negative value names a system colour whose index is
// its low byte (button face = 0xFF00000F). `tagRGBQUAD` is the 4-byte B, G, R, reserved form that
// the gradient routines work on.
#pragma once

#include <QColor>
#include <cstdint>

#include "platform/vcl/export.h"

using TColor = int32_t;

constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF;

constexpr TColor SystemColorConstant(int index) { return clSystemColor | index; }
constexpr TColor clScrollBar = SystemColorConstant(0), clBackground = SystemColorConstant(1),
                 clWindow = SystemColorConstant(5), clWindowText = SystemColorConstant(8),
                 clBtnFace = SystemColorConstant(15), clBtnShadow = SystemColorConstant(16),
                 clGrayText = SystemColorConstant(17), clBtnText = SystemColorConstant(18),
                 clBtnHighlight = SystemColorConstant(20), clInfoBk = SystemColorConstant(24);

struct tagRGBQUAD {
  uint8_t rgbBlue = 0;
  uint8_t rgbGreen = 0;
  uint8_t rgbRed = 0;
  uint8_t rgbReserved = 0;
  bool operator==(const tagRGBQUAD&) const = default;
};

// The stored value's bytes as a quad (system-colour constants are not resolved), reserved 0.
QUENMORA_API tagRGBQUAD ColorToQuad(TColor color);

// The 0x00BBGGRR colour that is painted: system colours resolve through the UI hooks.
QUENMORA_API uint32_t ColorToRGB(TColor color);

// The painted colour as an opaque QColor, and back (alpha dropped).
QUENMORA_API QColor ToQColor(TColor color);
QUENMORA_API TColor FromQColor(const QColor& color);
// ... and as an opaque 0xAARRGGBB pixel of an ARGB32 image.
QUENMORA_API uint32_t ToPixel(TColor color);
