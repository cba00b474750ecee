// The composite engines of the filter lab: each blends a source (a filter's result) into a
// destination (the image built so far), pixel by pixel and channel by channel, weighted by the
// source's alpha: d := d + trunc((B(d, s) - d) * a / 255). The destination's alpha stays.
#pragma once

#include <cstdint>
#include <memory>

class CSurfaceData;

class CTavrix_FilterLabCompositeEngine {
 public:
  virtual ~CTavrix_FilterLabCompositeEngine() = default;
  // Both surfaces 4 bytes a pixel; only the area they share is blended. The base blends nothing.
  virtual void Compose(CSurfaceData* source, CSurfaceData* destination) {
    (void)source;
    (void)destination;
  }
};

#define TVX_COMPOSITE_ENGINE(Name)                                              \
  class Name : public CTavrix_FilterLabCompositeEngine {                         \
   public:                                                                       \
    void Compose(CSurfaceData* source, CSurfaceData* destination) override;      \
  };

TVX_COMPOSITE_ENGINE(CTavrix_FilterLabCompositeEngine_None)      // s: a plain alpha blend
TVX_COMPOSITE_ENGINE(CTavrix_FilterLabCompositeEngine_Average)   // (d + s) >> 1
TVX_COMPOSITE_ENGINE(CTavrix_FilterLabCompositeEngine_Multipli)  // (d * s) >> 8
TVX_COMPOSITE_ENGINE(CTavrix_FilterLabCompositeEngine_Overlay)
TVX_COMPOSITE_ENGINE(CTavrix_FilterLabCompositeEngine_SoftLight)
TVX_COMPOSITE_ENGINE(CTavrix_FilterLabCompositeEngine_Add)       // min(d + s, 255)
TVX_COMPOSITE_ENGINE(CTavrix_FilterLabCompositeEngine_Sub)       // max(d + s - 256, 0)

#undef TVX_COMPOSITE_ENGINE

// Composite mode numbers that have an engine of their own; every other mode but -1 blends like None.
enum : int {
  kCompositeNothing = -1,
  kCompositeNone = 0,
  kCompositeAverage = 1,
  kCompositeMultipli = 2,
  kCompositeOverlay = 9,
  kCompositeSoftLight = 11,
  kCompositeAdd = 20,
  kCompositeSub = 21,
};

// The engine of a mode; null for -1 (no blending).
std::unique_ptr<CTavrix_FilterLabCompositeEngine> MakeFilterLabCompositeEngine(int mode);
