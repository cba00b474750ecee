/*
 * Scales and moves the four corners, turns them into vertices and walks the edges of two triangles
 * so that each target row collects its outermost left and right crossing. Those spans are then
 * clipped to the target, and the span routine chosen by blend mode draws them row by row. The
 * steps share the touched row range: it must be reset before the edges, grown while they are
 * walked, and clamped before it indexes the span array.
 */
#include "surface/surface_transform2d.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/os/workers.h"
#include "surface/surface_data.h"

namespace {

// Positions beyond this magnitude are pinned to it: far enough outside any buffer (side <= 65,535)
// that the visible part of a quad is unchanged in practice, near enough that the 16.16 values and
// their products stay well inside 64 bits.
constexpr double kMaxPosition = 1073741824.0;  // 2^30

// Drops the fraction toward zero, so 2.7 gives 2 and -2.7 gives -2. NaN is caught first because
// clamp would let it through and converting it to an integer is undefined.
int64_t TruncPosition(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int64_t>(std::clamp(v, -kMaxPosition, kMaxPosition));
}

}  // namespace

CSurfaceData* CSurfaceTransform2D::RenderQuad(CSurfaceData** sourceSlot, const s_Point corners[4],
                                              const float* texCoords, int offsetX, int offsetY, int8_t blendMode,
                                              int opacity, CSurfaceData** targetSlot, double scale) {
  // WalkEdge merges into the existing range, so rows left from an earlier quad would widen this
  // one. The early returns below also leave the range reset.
  ResetRowRange();
  source_ = sourceSlot;
  CSurfaceData* target = targetSlot ? *targetSlot : nullptr;
  CSurfaceData* source = sourceSlot ? *sourceSlot : nullptr;
  if (!target || !source || !corners) return target;
  if (target->GetBytesPerPixel() != 4 || source->GetBytesPerPixel() != 4) return target;
  const int W = target->GetWidth(), H = target->GetHeight();
  const int sw = source->GetWidth(), sh = source->GetHeight();
  if (W <= 0 || H <= 0 || sw <= 0 || sh <= 0) return target;

  // The scaled offset is cut to whole pixels before it joins the corners: offset 3 at scale 0.5
  // moves by 1, while a corner at 5 keeps its fraction and lands on 3.5.
  const double ox = static_cast<double>(TruncPosition(offsetX * scale));
  const double oy = static_cast<double>(TruncPosition(offsetY * scale));
  static const float kDefaultTex[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  const float* tex = texCoords ? texCoords : kDefaultTex;

  std::vector<s_QuadSpan> spans(static_cast<size_t>(H));
  s_QuadVertex v[4];
  for (int i = 0; i < 4; ++i) {
    v[i].x = corners[i].x * scale + ox;
    v[i].y = corners[i].y * scale + oy;
    // A coordinate of 1 means the last pixel and not the width: 1 on a source 100 wide gives 99.
    v[i].u = static_cast<float>(sw - 1) * tex[2 * i];
    v[i].v = static_cast<float>(sh - 1) * tex[2 * i + 1];
  }
  // The triangles (0, 1, 2) and (0, 2, 3); the diagonal is walked once for each.
  static const int kEdges[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 2}, {2, 3}, {3, 0}};
  for (const auto& e : kEdges) WalkEdge(*target, v[e[0]], v[e[1]], spans.data());

  // A range no edge has touched clamps to H - 1 down to 0, so on a target of two or more rows the
  // loops below do not run.
  minRow_ = std::clamp(minRow_, 0, H - 1);
  maxRow_ = std::clamp(maxRow_, 0, H - 1);
  spanRoutine_ = GetQuadSpanRoutine(blendMode);
  PrepareSpans(*target, spans.data(), sw, sh);

  // Percentages beyond 0..100 would give weights outside a byte.
  const int op = std::clamp(opacity, 0, 100);
  for (int i = 0; i < 256; ++i) weight_[i] = i * op / 100;

  source->MapPixels();
  target->MapPixels();
  std::vector<const uint8_t*> rows(static_cast<size_t>(sh));
  for (int y = 0; y < sh; ++y) rows[y] = source->GetRowPtr(y);
  const s_QuadSource src{rows.data(), sw, sh, weight_};
  // The row range is inclusive but the worker bands are half-open, hence the + 1. A single row is
  // not worth splitting.
  if (workers_ > 1 && maxRow_ > minRow_) {
    tvx::os::ParallelRows(minRow_, maxRow_ + 1, workers_, [&](int first, int last) {
      for (int r = first; r < last; ++r) spanRoutine_(src, *target, r, spans[r]);
    });
  } else {
    for (int r = minRow_; r <= maxRow_; ++r) spanRoutine_(src, *target, r, spans[r]);
  }
  return target;
}

void CSurfaceTransform2D::WalkEdge(const CSurfaceData& target, s_QuadVertex a, s_QuadVertex b, s_QuadSpan* spans) {
  // An edge within one row adds nothing, since its ends also belong to the neighbouring edges.
  // This test also keeps the division by rows from dividing by zero.
  if (TruncPosition(a.y) == TruncPosition(b.y)) return;
  if (b.y < a.y) std::swap(a, b);
  int64_t y0 = TruncPosition(a.y);
  const int64_t y1 = TruncPosition(b.y);
  int64_t X = TruncPosition(a.x) * 65536, U = TruncPosition(a.u) * 65536, V = TruncPosition(a.v) * 65536;
  const int64_t rows = y1 - y0;
  // Step per row in 16.16: from x 0 to 10 over 4 rows it is 163840, or 2.5, giving x = 0, 2, 5, 7,
  // 10.
  const int64_t dX = (TruncPosition(b.x - a.x) * 65536) / rows;
  const int64_t dU = (TruncPosition(b.u - a.u) * 65536) / rows;
  const int64_t dV = (TruncPosition(b.v - a.v) * 65536) / rows;
  if (y1 < 0) return;
  // Skips the rows above the target in one step. As y1 is not negative here, -y0 is at most rows,
  // so the product stays within the edge's full difference.
  if (y0 < 0) {
    X += -y0 * dX;
    U += -y0 * dU;
    V += -y0 * dV;
    y0 = 0;
  }
  const int64_t H = target.GetHeight();
  const int64_t last = std::min(y1, H - 1);  // rows below the target add nothing
  for (int64_t r = y0; r <= last; ++r, X += dX, U += dU, V += dV) {
    s_QuadSpan& s = spans[r];
    const int64_t x = X >> 16, u = U >> 16, v = V >> 16;
    // The first crossing sets both ends; later ones can only push an end outward. Source positions
    // move together with their x, or the texture would slide along the row.
    if (s.IsEmpty()) {
      s.leftX = s.rightX = x;
      s.leftU = s.rightU = u;
      s.leftV = s.rightV = v;
    } else if (x < s.leftX) {
      s.leftX = x;
      s.leftU = u;
      s.leftV = v;
    } else if (x > s.rightX) {
      s.rightX = x;
      s.rightU = u;
      s.rightV = v;
    }
  }
  // Rows are pinned to +-2^30, so they fit 32 bits.
  maxRow_ = static_cast<int32_t>(std::max<int64_t>({maxRow_, y0, y1}));
  minRow_ = static_cast<int32_t>(std::min<int64_t>({minRow_, y0, y1}));
}

void CSurfaceTransform2D::PrepareSpans(const CSurfaceData& target, s_QuadSpan* spans, int sourceWidth,
                                       int sourceHeight) {
  const int64_t W = target.GetWidth();
  // A negative end moves to size - (value mod size), the remainder taking the dividend's sign.
  auto wrap = [](int64_t& value, int64_t size) {
    if (value < 0) value = size - value % size;
  };
  for (int r = minRow_; r <= maxRow_; ++r) {
    s_QuadSpan& s = spans[r];
    if (s.leftX > s.rightX) {
      std::swap(s.leftX, s.rightX);
      std::swap(s.leftU, s.rightU);
      std::swap(s.leftV, s.rightV);
    }
    const int64_t n = s.rightX - s.leftX;
    // This must precede the divisions by n below.
    if (n <= 0 || s.rightX < 0 || s.leftX > W - 1) {
      // One pixel wide, or wholly beside the target.
      s.MakeEmpty();
      continue;
    }
    const int64_t dU = ((s.rightU - s.leftU) * 65536) / n;
    const int64_t dV = ((s.rightV - s.leftV) * 65536) / n;
    int64_t U = s.leftU * 65536, V = s.leftV * 65536;
    // Moves the source position along with the clipped end: x -4..12 with u 0..32 steps by 2, so
    // at x = 0 u becomes 8. On a target 10 wide the right end then becomes x = 9, u = 26.
    if (s.leftX < 0) {
      U += -s.leftX * dU;
      V += -s.leftX * dV;
      s.leftX = 0;
      s.leftU = U >> 16;
      s.leftV = V >> 16;
    }
    if (s.rightX > W - 1) {
      s.rightX = W - 1;
      s.rightU = (U + (s.rightX - s.leftX) * dU) >> 16;
      s.rightV = (V + (s.rightX - s.leftX) * dV) >> 16;
    }
    // Clipping can shrink a span to one pixel, as -5..0 becomes 0..0; it is dropped like the
    // narrow ones above.
    if (s.rightX - s.leftX <= 0) {
      s.MakeEmpty();
      continue;
    }
    wrap(s.leftU, sourceWidth);
    wrap(s.rightU, sourceWidth);
    wrap(s.leftV, sourceHeight);
    wrap(s.rightV, sourceHeight);
  }
}
