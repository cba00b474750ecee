// The cut-out tool keeps the project's cut-out layer ready: a 1-byte surface of the image size (kept
// with its pixels while the size stays) and a view surface, which the cut-out brush paints.
#pragma once

#include <cstdint>

class CSurfaceData;
class CTavrixOzm;

class CTavrix_Scontorno {
 public:
  explicit CTavrix_Scontorno(CTavrixOzm* engine) : engine(engine) {}

  void New();
  void CreateSurfaces(int32_t width, int32_t height);
  CSurfaceData* GetSurface() const;
  CSurfaceData* GetSurfacePreview() const;

 private:
  CTavrixOzm* engine;
  int32_t reserved = 0;
};
