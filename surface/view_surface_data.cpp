/*
 * Collects, row by row, the widest column range touched and one bounding box over all rows; Reset
 * must run before the first AddSpan, because the constructor leaves the table at zero, and a zero
 * minimum would win over every positive x0.
 */
#include "surface/view_surface_data.h"

#include <algorithm>
#include <new>

#include "surface/global_param.h"

CViewSurfaceData::CViewSurfaceData(int32_t width, int32_t rows) : width_(width), rows_(rows) {
  // A negative row count still allocates the two spare pairs.
  size_t pairs = static_cast<size_t>(rows < 0 ? 0 : rows) + 2;
  spans_ = new (std::nothrow) int32_t[2 * pairs]();
  if (!spans_) ShowOutOfMemory();
}

CViewSurfaceData::~CViewSurfaceData() { delete[] spans_; }

void CViewSurfaceData::Reset() {
  minRow_ = minX_ = kEmptyMin;
  maxRow_ = maxX_ = kEmptyMax;
  if (!spans_) return;
  for (int32_t r = 0; r < rows_; ++r) {
    spans_[2 * r] = kEmptyMin;
    spans_[2 * r + 1] = kEmptyMax;
  }
}

void CViewSurfaceData::AddSpan(int32_t row, int32_t x0, int32_t x1) {
  int32_t& lo = spans_[2 * row];
  int32_t& hi = spans_[2 * row + 1];
  lo = std::min(lo, x0);
  hi = std::max(hi, x1);
  minRow_ = std::min(minRow_, row);
  maxRow_ = std::max(maxRow_, row);
  minX_ = std::min(minX_, x0);
  maxX_ = std::max(maxX_, x1);
}
