// The few line operations the lasso and the composition guides draw with: a pen (style, width,
// copy or XOR mode), MoveTo, LineTo and Rectangle. The window implements it over its paint surface;
// CSurfaceLineCanvas draws into a 4-byte pixel buffer with the classic rules: a line leaves out its
// end point, XOR inverts B, G and R, so drawing the same figure twice restores the pixels.
#pragma once

#include <cstdint>

class CSurfaceData;

enum class PenStyle : uint8_t { Solid = 0, Dash, Dot, DashDot, DashDotDot, Clear, InsideFrame };
enum class PenMode : uint8_t { Copy = 0, Xor };

class CLineCanvas {
 public:
  virtual ~CLineCanvas() = default;
  virtual void SetPenStyle(PenStyle style) = 0;
  virtual void SetPenWidth(int32_t width) = 0;
  virtual void SetPenMode(PenMode mode) = 0;
  virtual void MoveTo(int32_t x, int32_t y) = 0;
  // From the pen position to (x, y), end point excluded; the pen position becomes (x, y).
  virtual void LineTo(int32_t x, int32_t y) = 0;
  // The frame of the rectangle, right and bottom exclusive.
  virtual void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
};

class CSurfaceLineCanvas : public CLineCanvas {
 public:
  // Draws into `target` (4 bytes per pixel, not owned); copy mode writes `colour` (B, G, R, A).
  explicit CSurfaceLineCanvas(CSurfaceData* target, uint32_t colour = 0xFF000000u) : target(target), colour(colour) {}

  void SetPenStyle(PenStyle s) override { style = s; }
  void SetPenWidth(int32_t w) override { width = w < 1 ? 1 : w; }
  void SetPenMode(PenMode m) override { mode = m; }
  void MoveTo(int32_t x, int32_t y) override {
    penX = x;
    penY = y;
  }
  void LineTo(int32_t x, int32_t y) override;
  void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

  PenStyle GetPenStyle() const { return style; }
  PenMode GetPenMode() const { return mode; }
  int32_t GetPenWidth() const { return width; }

 private:
  void Plot(int64_t x, int64_t y);
  // One pixel-wide line from (x0, y0) to (x1, y1), end point excluded, with the style's pattern.
  void ThinLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
  bool PatternOn(int64_t step) const;

  CSurfaceData* target;
  uint32_t colour;
  PenStyle style = PenStyle::Solid;
  PenMode mode = PenMode::Copy;
  int32_t width = 1;
  int32_t penX = 0;
  int32_t penY = 0;
};
