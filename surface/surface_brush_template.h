// The base of the brush classes: a brush owns a tip (one dab, built from size, opacity and
// hardness), can show it as a grey image and as an outline (the brush cursor), and turns each
// pointer segment of a stroke into coverage: a 1-byte surface of the image size, bound by the
// stroke engine, with its row spans recording what the stroke touched.
#pragma once

#include <cstdint>

class CSurfaceData;

// One point of a stroke: pixel position and three values carried along with it.
struct s_BrushPressure {
  int32_t x = 0;
  int32_t y = 0;
  int32_t value[3] = {0, 0, 0};
};

// Adds tip value t to coverage byte c: full strength fills what is left, zero changes nothing.
inline uint8_t AccumulateCoverage(int c, int t) { return static_cast<uint8_t>(c + (((255 - c) * t + 255) >> 8)); }

class CSurfaceBrushTemplateClass {
 public:
  CSurfaceBrushTemplateClass();
  virtual ~CSurfaceBrushTemplateClass() = default;
  CSurfaceBrushTemplateClass(const CSurfaceBrushTemplateClass&) = delete;
  CSurfaceBrushTemplateClass& operator=(const CSurfaceBrushTemplateClass&) = delete;

  virtual void SetTip(int32_t reserved, int32_t size, int32_t opacity, int32_t hardness);
  // Both delete what `out` holds and, when the brush has a tip, store a new 4-byte image that the
  // caller then owns.
  virtual void MakeTipImage(CSurfaceData*& out);
  virtual void MakeTipOutline(CSurfaceData*& out);
  virtual void Stamp(int32_t x, int32_t y);
  virtual void Stroke(const s_BrushPressure& from, const s_BrushPressure& to);

  // Bound by the stroke engine at the start of every stroke.
  void SetCoverageSlot(CSurfaceData** slot) { coverage_ = slot; }
  CSurfaceData** GetCoverageSlot() const { return coverage_; }
  int32_t GetTipWidth() const { return tipWidth_; }
  int32_t GetTipHeight() const { return tipHeight_; }
  const s_BrushPressure& GetCurrentPoint() const { return current_; }

 protected:
  // The coverage surface, or null when none is bound.
  CSurfaceData* Coverage() const { return coverage_ ? *coverage_ : nullptr; }
  // Grey image of a 1-byte tip: B = G = R = tip byte, alpha 0.
  static void TipToImage(const CSurfaceData& tip, CSurfaceData*& out);
  // White image with the tip's outline in black (all four bytes 0): a pixel of value >= minValue
  // that lies on the border or has a 4-neighbour below `neighbourBelow`.
  static void TipToOutline(const CSurfaceData& tip, CSurfaceData*& out, int minValue, int neighbourBelow);

  int32_t tipWidth_ = 0;
  int32_t tipHeight_ = 0;
  s_BrushPressure current_;
  CSurfaceData** coverage_ = nullptr;
  // Stroke stamps through this, so a derived class's Stamp is the one called.
  void (CSurfaceBrushTemplateClass::*stampCallback_)(int32_t, int32_t);
  // Calls the stamp routine in force.
  void StampAt(int32_t x, int32_t y) {
    CSurfaceBrushTemplateClass* self = this;
    const auto stamp = stampCallback_;
    (self->*stamp)(x, y);
  }
};
