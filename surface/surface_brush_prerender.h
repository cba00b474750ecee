// Pre-render classes reshape a stroke's coverage just before it is rendered. The edge class keeps
// paint inside a region of similar colour: it takes the colour under the stroke's first point as a
// reference and weakens the coverage wherever the picture differs from it by more than a tolerance.
#pragma once

#include <cstdint>

#include "surface/surface_brush_template.h"

class CSurfaceData;

class CSurfaceBrushTemplatePreRenderClass {
 public:
  CSurfaceBrushTemplatePreRenderClass() = default;
  virtual ~CSurfaceBrushTemplatePreRenderClass() = default;
  CSurfaceBrushTemplatePreRenderClass(const CSurfaceBrushTemplatePreRenderClass&) = delete;
  CSurfaceBrushTemplatePreRenderClass& operator=(const CSurfaceBrushTemplatePreRenderClass&) = delete;

  virtual void Apply(CSurfaceData** source);
  virtual void SetMask(CSurfaceData** mask) { mask_ = mask; }
  virtual void Begin(CSurfaceData** target);

  void SetStartPoint(int32_t x, int32_t y, int32_t v0, int32_t v1, int32_t v2) {
    start_.x = x;
    start_.y = y;
    start_.value[0] = v0;
    start_.value[1] = v1;
    start_.value[2] = v2;
  }
  void SetCoverageSlot(CSurfaceData** slot) { coverage_ = slot; }
  const s_BrushPressure& GetStartPoint() const { return start_; }

 protected:
  CSurfaceData* Coverage() const { return coverage_ ? *coverage_ : nullptr; }
  bool HasMask() const { return mask_ && *mask_; }

  CSurfaceData** coverage_ = nullptr;
  CSurfaceData** mask_ = nullptr;
  s_BrushPressure start_;
};

class CSurfaceBrushEdgePreRenderClass : public CSurfaceBrushTemplatePreRenderClass {
 public:
  void Apply(CSurfaceData** source) override;
  void Begin(CSurfaceData** target) override;

  void SetParams(int32_t tolerance, int32_t softEdges) {
    tolerance_ = tolerance;
    softEdges_ = softEdges;
  }
  // The surface whose colours are compared; null compares the painted surface itself.
  void SetSampleSource(CSurfaceData** source) { sampleSource_ = source; }
  CSurfaceData** GetSampleSource() const { return sampleSource_; }
  void BuildFalloff();
  void Smooth();

  int32_t GetTolerance() const { return tolerance_; }
  const int32_t* GetFalloff() const { return falloff_; }
  const uint8_t* GetReferenceColour() const { return reference_; }

 private:
  uint8_t reference_[4] = {0, 0, 0, 0};
  int32_t tolerance_ = 64;
  int32_t softEdges_ = 0;
  CSurfaceData** sampleSource_ = nullptr;
  int32_t falloff_[257] = {};
};
