// The classic stamping brush: steps along a segment and stamps its tip at regular spacing. Each
// stamp leaves alone, on every row, the columns that earlier stamps of the stroke already spanned.
#pragma once

#include "surface/surface_brush_template.h"

class CSurfaceBrushClassicClass : public CSurfaceBrushTemplateClass {
 public:
  CSurfaceBrushClassicClass() = default;
  ~CSurfaceBrushClassicClass() override;

  void MakeTipImage(CSurfaceData*& out) override;
  void MakeTipOutline(CSurfaceData*& out) override;
  void Stamp(int32_t x, int32_t y) override;
  void Stroke(const s_BrushPressure& from, const s_BrushPressure& to) override;

  // Takes over a 1-byte tip image (deleting the previous tip); the tip's row spans are made from
  // its non-zero bytes. The classic brush has no tip builder of its own.
  void AdoptTip(CSurfaceData* tip);

  float GetSpacing() const { return spacing_; }
  float GetCarry() const { return carry_; }
  float GetOpacity() const { return opacity_; }

 private:
  CSurfaceData* tip_ = nullptr;
  float spacing_ = 1.0f;
  float carry_ = 0.0f;
  float opacity_ = 255.0f;
  float opacityStep_ = 0.0f;
};
