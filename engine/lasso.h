// The lasso: the corners of a polygon clicked on the picture, drawn as the user goes and filled into
// the mask layer (set, add or subtract).
#pragma once

#include <cstdint>

#include "surface/clist.h"
#include "surface/surface_draw.h"

class CLineCanvas;
class CSurfaceData;
class CTavrixOzm;
enum class PenStyle : uint8_t;

class CTavrix_Lazo {
 public:
  enum : uint8_t { kModeSet = 0, kModeAdd = 1, kModeSubtract = 2 };

  explicit CTavrix_Lazo(CTavrixOzm* engine);
  ~CTavrix_Lazo();
  CTavrix_Lazo(const CTavrix_Lazo&) = delete;
  CTavrix_Lazo& operator=(const CTavrix_Lazo&) = delete;

  void Clear();
  // Appends a copy unless it equals the last point.
  void AddPoint(const s_Point& point);
  // Appends a copy whatever the last point is.
  void AppendPoint(const s_Point& point);
  // Even-odd scan-line fill of the closed polygon into a 1-byte buffer: mode 0 writes the value, 1
  // ORs it in, 2 subtracts it (stopping at 0).
  void Rasterize(CSurfaceData** target, uint8_t value, uint8_t mode) const;
  // The open polygon in XOR mode, and with `current` a rubber band from it to the last corner.
  void Draw(CLineCanvas& canvas, double zoom, const s_Point& offset, PenStyle style, const s_Point* current) const;
  const cList<s_Point*>& GetPoints() const { return *points; }

 private:
  CTavrixOzm* engine;
  int32_t reserved = 0;
  cList<s_Point*>* points;
};
