// Render classes transfer a stroke's coverage onto the surface being painted, walking only the
// coverage's row spans: toward one colour, from a clone source, from a clone source displaced by
// an offset, or into the alpha channel. With a mask, the weight is the coverage scaled by the mask.
#pragma once

#include <cstdint>

class CSurfaceData;

class CSurfaceBrushTemplateRenderClass {
 public:
  CSurfaceBrushTemplateRenderClass() = default;
  virtual ~CSurfaceBrushTemplateRenderClass() = default;
  CSurfaceBrushTemplateRenderClass(const CSurfaceBrushTemplateRenderClass&) = delete;
  CSurfaceBrushTemplateRenderClass& operator=(const CSurfaceBrushTemplateRenderClass&) = delete;

  virtual void RenderTo1(CSurfaceData** target);
  virtual void RenderTo4(CSurfaceData** target);
  virtual void RenderTo8(CSurfaceData** target);
  virtual void RenderToOther(CSurfaceData** target);
  virtual void RenderTo1Masked(CSurfaceData** target, CSurfaceData** mask);
  virtual void RenderTo4Masked(CSurfaceData** target, CSurfaceData** mask);
  virtual void RenderTo8Masked(CSurfaceData** target, CSurfaceData** mask);
  virtual void RenderToOtherMasked(CSurfaceData** target, CSurfaceData** mask);
  virtual void SetMask(CSurfaceData** mask) { mask_ = mask; }
  virtual void Render(CSurfaceData** target);

  void SetCoverageSlot(CSurfaceData** slot) { coverage_ = slot; }

 protected:
  CSurfaceData* Coverage() const { return coverage_ ? *coverage_ : nullptr; }
  bool HasMask() const { return mask_ && *mask_; }
  // Calls the routine of the target's depth, masked when a mask is set.
  void Dispatch(CSurfaceData** target);

  CSurfaceData** coverage_ = nullptr;
  CSurfaceData** mask_ = nullptr;
};

// Moves c toward s by weight h (0..255); the shift of the signed product rounds toward minus infinity.
inline uint8_t MoveToward(int c, int s, int h) { return static_cast<uint8_t>(c + ((h * (s - c) + 255) >> 8)); }

class CSurfaceBrushColorRenderClass : public CSurfaceBrushTemplateRenderClass {
 public:
  // The four bytes from the lowest are B, G, R, A.
  void SetColor(int32_t colour);
  void RenderTo1(CSurfaceData** target) override;
  void RenderTo4(CSurfaceData** target) override;
  void RenderTo4Masked(CSurfaceData** target, CSurfaceData** mask) override;
  void Render(CSurfaceData** target) override;

 private:
  uint8_t colour_[4] = {0, 0, 0, 0};
};

class CSurfaceBrushSurfaceRenderClass : public CSurfaceBrushTemplateRenderClass {
 public:
  void SetSource(CSurfaceData** source) { source_ = source; }
  CSurfaceData** GetSource() const { return source_; }
  void RenderTo4(CSurfaceData** target) override;
  void RenderTo4Masked(CSurfaceData** target, CSurfaceData** mask) override;
  void Render(CSurfaceData** target) override;

 private:
  CSurfaceData** source_ = nullptr;
};

class CSurfaceBrushSurfaceOffsetRenderClass : public CSurfaceBrushTemplateRenderClass {
 public:
  void SetSource(CSurfaceData** source, int32_t dx, int32_t dy) {
    source_ = source;
    SetOffset(dx, dy);
  }
  void SetOffset(int32_t dx, int32_t dy) {
    dx_ = dx;
    dy_ = dy;
  }
  void RenderTo4(CSurfaceData** target) override;
  void RenderTo4Masked(CSurfaceData** target, CSurfaceData** mask) override;
  void Render(CSurfaceData** target) override;

 private:
  CSurfaceData** source_ = nullptr;
  int32_t dx_ = 0;
  int32_t dy_ = 0;
};

class CSurfaceBrushAlphaRenderClass : public CSurfaceBrushTemplateRenderClass {
 public:
  void RenderTo4(CSurfaceData** target) override;
  void Render(CSurfaceData** target) override;
};
