// The mask shapes of the filter lab: a new alpha channel for a filter's result, so that the
// composite step blends the result in only where the shape lets it. Ten shapes (0 uniform, 1 the
// project's mask layer, 2..9 soft edges, lenses and bands), scaled by the mask's opacity in percent.
// The waves and lenses take their steps in single precision and evaluate the rest in extended
// precision, so the edges land on the same pixels whatever the image.
#pragma once

#include <cstdint>

class CSurfaceData;

enum : int {
  kMaskUniform = 0,
  kMaskLayer = 1,
  kMaskVerticalWave = 2,
  kMaskHorizontalWave = 3,
  kMaskRightDiagonal = 4,
  kMaskLeftDiagonal = 5,
  kMaskCenter = 6,
  kMaskCircle = 7,
  kMaskCentralLine = 8,
  kMaskCentralWave = 9,
};

// Rewrites the alpha bytes of the 4-byte target by shape `combination` at strength `opacity`
// (percent); B, G and R stay. `maskImage` (1 byte a pixel, or null) is read by shape 1 only. Any
// other shape number, a null target or a target that is not 4 bytes deep leaves everything as it is.
void ApplyFilterLabMaskShape(int combination, int32_t opacity, CSurfaceData* target, const CSurfaceData* maskImage);
