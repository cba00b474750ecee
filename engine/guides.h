// Composition guides over a rectangle of the picture: thirds, the golden section and the two golden
// diagonals, drawn in XOR mode.
#pragma once

#include <cstdint>

#include "surface/surface_draw.h"

class CLineCanvas;
class CTavrixOzm;
enum class PenStyle : uint8_t;

class CTavrix_ProporzioniDivine {
 public:
  enum : int32_t { kThirds = 115, kGoldenSection = 116, kGoldenDiagonal = 117, kGoldenDiagonalMirrored = 118 };

  explicit CTavrix_ProporzioniDivine(CTavrixOzm* engine) : engine(engine) {}

  void Draw(CLineCanvas& canvas, double zoom, const s_Point& offset, PenStyle style) const;
  void SaveRect();
  int32_t* GetRect() { return rect; }
  void SetRect(const int32_t values[6]);
  // A new or opened project's guides: over the whole w x h image, one pixel wide.
  void CoverImage(int32_t width, int32_t height);

  int32_t enabled = 0;
  int32_t penWidth = 0;
  int32_t layout = kThirds;

 private:
  CTavrixOzm* engine;
  int32_t rect[6] = {};  // left, top, right, bottom, width, height
  int32_t savedRect[6] = {};
};
