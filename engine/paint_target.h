// The window's canvas that the engine shows its composed view on. The window implements it (a widget
// that keeps the last picture and paints it); tests implement it with a plain buffer.
#pragma once

#include <cstdint>

class IPaintTarget {
 public:
  virtual ~IPaintTarget() = default;

  // Current size of the canvas in pixels.
  virtual int32_t CanvasWidth() const = 0;
  virtual int32_t CanvasHeight() const = 0;
  // The canvas takes width x height pixels.
  virtual void SetCanvasSize(int32_t width, int32_t height) = 0;
  // Copies a 32-bit BGRA picture (rows of `stride` bytes, top row first) to (0, 0) of the canvas,
  // clipped to the canvas, and has it repainted.
  virtual void Present(const uint8_t* bgra, int32_t width, int32_t height, int32_t stride) = 0;
};
