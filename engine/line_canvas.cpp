/*
 * Draws pen lines and frames into a 4-byte pixel buffer. LineTo builds a wide line from parallel
 * thin ones, and ThinLine asks PatternOn about each step; Rectangle walks its frame without a
 * pattern. Both end in Plot, which clips and applies the pen mode.
 */
#include "engine/line_canvas.h"

#include <cstdlib>
#include <cstring>

#include "surface/surface_data.h"

void CSurfaceLineCanvas::Plot(int64_t x, int64_t y) {
  // Clipping in 64 bits comes before the casts to int.
  if (!target || x < 0 || y < 0 || x >= target->GetWidth() || y >= target->GetHeight()) return;
  uint8_t* p = target->GetPixelPtr(static_cast<int>(x), static_cast<int>(y));
  if (mode == PenMode::Xor) {
    // Alpha, p[3], stays as it is.
    p[0] = uint8_t(~p[0]);
    p[1] = uint8_t(~p[1]);
    p[2] = uint8_t(~p[2]);
  } else {
    std::memcpy(p, &colour, 4);
  }
}

bool CSurfaceLineCanvas::PatternOn(int64_t step) const {
  switch (style) {
    case PenStyle::Clear: return false;
    case PenStyle::Dash: return step % 24 < 18;
    case PenStyle::Dot: return step % 6 < 3;
    // 18 on, 6 off, 3 on, 3 off.
    case PenStyle::DashDot: return step % 30 < 18 || (step % 30 >= 24 && step % 30 < 27);
    case PenStyle::DashDotDot: {
      const int64_t s = step % 36;
      return s < 18 || (s >= 24 && s < 27) || (s >= 30 && s < 33);
    }
    default: return true;
  }
}

void CSurfaceLineCanvas::ThinLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  const int64_t dx = std::llabs(x1 - x0), dy = -std::llabs(y1 - y0);
  const int64_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  // From (0,0) to (3,1) err starts at 3 - 1 = 2, and the pixels are (0,0), (1,0) and (2,1). The
  // pattern restarts with each line.
  int64_t err = dx + dy, step = 0;
  while (x0 != x1 || y0 != y1) {
    if (PatternOn(step++)) Plot(x0, y0);
    const int64_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void CSurfaceLineCanvas::LineTo(int32_t x, int32_t y) {
  // A wide pen draws parallel lines across the minor direction.
  const bool mostlyHorizontal = std::llabs(int64_t(x) - penX) >= std::llabs(int64_t(y) - penY);
  // Width 3 gives offsets -1 to 1, width 4 gives -1 to 2.
  for (int32_t i = -(width - 1) / 2; i <= width / 2; ++i) {
    if (mostlyHorizontal) ThinLine(penX, int64_t(penY) + i, x, int64_t(y) + i);
    else ThinLine(int64_t(penX) + i, penY, int64_t(x) + i, y);
  }
  penX = x;
  penY = y;
}

void CSurfaceLineCanvas::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (style == PenStyle::Clear) return;
  // Each frame pixel once, so an XOR frame drawn twice disappears.
  for (int32_t i = 0; i < width; ++i) {
    const int64_t l = int64_t(left) + i, t = int64_t(top) + i, r = int64_t(right) - 1 - i, b = int64_t(bottom) - 1 - i;
    // Stops when the rings meet, so an empty rectangle draws nothing.
    if (l > r || t > b) break;
    for (int64_t x = l; x <= r; ++x) Plot(x, t);
    // A frame one row high would otherwise be inverted twice and vanish.
    if (b != t)
      for (int64_t x = l; x <= r; ++x) Plot(x, b);
    for (int64_t y = t + 1; y < b; ++y) {
      Plot(l, y);
      if (r != l) Plot(r, y);
    }
  }
}
