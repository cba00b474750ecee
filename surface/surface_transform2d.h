// Draws a source image mapped onto a four-cornered shape into a target image: the quad's edges are
// walked row by row into one span per target row (16.16 fixed point, source positions at both
// ends), and one span routine per blend mode steps along each span, samples the source with
// wrap-around (the source tiles) and blends. Both images have 4 bytes per pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "surface/surface_blend_spans.h"
#include "surface/surface_draw.h"  // s_Point

class CSurfaceData;

// One corner: target position (pixels) and source position (pixels).
struct s_QuadVertex {
  double x = 0, y = 0;
  float u = 0, v = 0;
};

class CSurfaceTransform2D {
 public:
  static constexpr int32_t kNoMaxRow = -100000000;
  static constexpr int32_t kNoMinRow = 100000000;

  CSurfaceTransform2D() = default;
  CSurfaceTransform2D(const CSurfaceTransform2D&) = delete;
  CSurfaceTransform2D& operator=(const CSurfaceTransform2D&) = delete;

  // Draws the quad with corners `corners` (unscaled image pixels, scaled by `scale` and moved by
  // the scaled offset) into the target. `texCoords` holds four (u, v) pairs, 0..1 across the
  // source, or is null for (0,0), (1,0), (1,1), (0,1). Blend modes 0..28; anything else draws as 0.
  // Opacity in percent (0..100). Returns the target surface (null when the target slot is empty).
  CSurfaceData* RenderQuad(CSurfaceData** source, const s_Point corners[4], const float* texCoords, int offsetX,
                           int offsetY, int8_t blendMode, int opacity, CSurfaceData** target, double scale);

  // Adds one edge to the row spans and the touched row range.
  void WalkEdge(const CSurfaceData& target, s_QuadVertex a, s_QuadVertex b, s_QuadSpan* spans);
  // Orders, clips and wraps every span of the row range for the span routine.
  void PrepareSpans(const CSurfaceData& target, s_QuadSpan* spans, int sourceWidth, int sourceHeight);

  int32_t GetMinRow() const { return minRow_; }
  int32_t GetMaxRow() const { return maxRow_; }
  void ResetRowRange() {
    maxRow_ = kNoMaxRow;
    minRow_ = kNoMinRow;
  }
  void SetRowRange(int32_t minRow, int32_t maxRow) {
    minRow_ = minRow;
    maxRow_ = maxRow;
  }
  // Rows of the quad drawn in bands on up to this many workers (1: on the calling thread); each row
  // is drawn alone, so the pixels are the same for any count.
  void SetWorkers(int workers) { workers_ = workers < 1 ? 1 : workers; }

 private:
  int32_t maxRow_ = kNoMaxRow;
  int32_t minRow_ = kNoMinRow;
  CSurfaceData** source_ = nullptr;
  int32_t weight_[256] = {};
  QuadSpanRoutine spanRoutine_ = nullptr;
  int workers_ = 1;
};
