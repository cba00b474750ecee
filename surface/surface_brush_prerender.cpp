#include "surface/surface_brush_prerender.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "surface/surface_data.h"
#include "surface/view_surface_data.h"

void CSurfaceBrushTemplatePreRenderClass::Apply(CSurfaceData**) {}
void CSurfaceBrushTemplatePreRenderClass::Begin(CSurfaceData**) {}

void CSurfaceBrushEdgePreRenderClass::Begin(CSurfaceData** target) {
  if (!target || !*target || !Coverage()) return;
  CSurfaceData** source = sampleSource_ && *sampleSource_ ? sampleSource_ : target;
  const CSurfaceData& src = **source;
  // Colours are compared as B, G, R; and a stroke begun off the picture has no reference colour,
  // so its coverage is left as the brush made it.
  if (src.GetBytesPerPixel() != 4 || !src.IsInside(start_.x, start_.y)) return;
  const uint8_t* p = src.GetPixelPtr(start_.x, start_.y);
  std::copy(p, p + 4, reference_);
  BuildFalloff();
  if (!HasMask()) Apply(source);
}

void CSurfaceBrushEdgePreRenderClass::BuildFalloff() {
  int k = 0;
  if (tolerance_ == 0) tolerance_ = 1;
  else k = (3 * tolerance_) / 4;
  // Tolerances beyond the table are never set; keep every index inside it all the same.
  const int t = std::clamp(tolerance_, 1, 256);
  k = std::clamp(k, 0, 256);
  for (int i = 0; i <= k; ++i) falloff_[i] = 256;
  const int step = 256 / (t - k + 1);
  for (int i = k; i <= t; ++i) falloff_[i] = 255 - ((i - k) * step * 255) / 256;
  for (int i = t + 1; i <= 256; ++i) falloff_[i] = 0;
  if (!softEdges_)
    for (int i = 0; i <= t; ++i) falloff_[i] = 256;
}

void CSurfaceBrushEdgePreRenderClass::Apply(CSurfaceData** sourceSlot) {
  CSurfaceData* cov = Coverage();
  if (!cov || !sourceSlot || !*sourceSlot) return;
  const CSurfaceData& src = **sourceSlot;
  if (src.GetBytesPerPixel() != 4) return;
  const CViewSurfaceData* spans = cov->GetViewSurfaceData();
  const int s0 = reference_[0] + reference_[1] + reference_[2];
  // A source smaller than the coverage is read only where it exists.
  const int lastRow = std::min(spans->GetMaxRow(), std::min(src.GetHeight(), cov->GetHeight()) - 1);
  const int width = std::min(src.GetWidth(), cov->GetWidth());
  for (int y = std::max(spans->GetMinRow(), 0); y <= lastRow; ++y) {
    int32_t x0, x1;
    spans->GetSpan(y, x0, x1);
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width);
    if (x1 - x0 <= 0) continue;
    uint8_t* c = cov->GetRowPtr(y);
    const uint8_t* s = src.GetRowPtr(y);
    for (int x = x0; x < x1; ++x) {
      const int d = std::abs(s0 - (s[4 * x] + s[4 * x + 1] + s[4 * x + 2])) / 3;
      c[x] = static_cast<uint8_t>(std::min(255, (c[x] * falloff_[d]) >> 8));
    }
  }
  if (softEdges_) Smooth();
}

void CSurfaceBrushEdgePreRenderClass::Smooth() {
  CSurfaceData* cov = Coverage();
  if (!cov) return;
  const CViewSurfaceData* spans = cov->GetViewSurfaceData();
  const int W = cov->GetWidth(), H = cov->GetHeight();
  const int yEnd = std::min(spans->GetMaxRow(), H - 1);
  for (int y = std::max(spans->GetMinRow(), 1); y < yEnd; ++y) {
    int32_t x0, x1;
    spans->GetSpan(y, x0, x1);
    if (x1 - x0 <= 0) continue;
    const uint8_t* up = cov->GetRowPtr(y - 1);
    uint8_t* row = cov->GetRowPtr(y);
    const uint8_t* down = cov->GetRowPtr(y + 1);
    const int xEnd = std::min(x1, W - 1);
    // In place: the row above and the pixel to the left are already smoothed.
    for (int x = std::max(x0, 1); x < xEnd; ++x)
      row[x] = static_cast<uint8_t>((up[x - 1] + 2 * up[x] + up[x + 1] + 2 * row[x - 1] + 4 * row[x] + 2 * row[x + 1] +
                                     down[x - 1] + 2 * down[x] + down[x + 1]) >> 4);
  }
}
