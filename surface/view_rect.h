// Six int32 describing a rectangle: x0, y0 (left, top), x1, y1 (right, bottom, exclusive), w, h.
#pragma once

#include <cstdint>

struct s_ViewRect {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0, w = 0, h = 0;

  static s_ViewRect FromSize(int32_t x, int32_t y, int32_t w, int32_t h) { return {x, y, x + w, y + h, w, h}; }
  // Orders the corners and writes width and height back.
  void Normalise() {
    if (x0 > x1) { int32_t t = x0; x0 = x1; x1 = t; }
    if (y0 > y1) { int32_t t = y0; y0 = y1; y1 = t; }
    w = Span(x0, x1);
    h = Span(y0, y1);
  }
  static int32_t Span(int32_t a, int32_t b) {
    int64_t d = static_cast<int64_t>(b) - a;
    return d > INT32_MAX ? INT32_MAX : static_cast<int32_t>(d);
  }
  bool operator==(const s_ViewRect&) const = default;
};
