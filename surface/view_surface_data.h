// Span table: per row the leftmost and rightmost touched column, and the bounding box of all
// touched rows. The brush engine records every row span as x0 <= x < x1.
#pragma once

#include <cstdint>

class CViewSurfaceData {
 public:
  static constexpr int32_t kEmptyMin = 0x7FFF;
  static constexpr int32_t kEmptyMax = -0x8000;

  CViewSurfaceData(int32_t width, int32_t rows);
  ~CViewSurfaceData();
  CViewSurfaceData(const CViewSurfaceData&) = delete;
  CViewSurfaceData& operator=(const CViewSurfaceData&) = delete;

  bool IsValid() const { return spans_ != nullptr; }
  void Reset();
  // Rows are not checked: callers pass 0..rows-1.
  void AddSpan(int32_t row, int32_t x0, int32_t x1);
  void GetSpan(int32_t row, int32_t& x0, int32_t& x1) const {
    x0 = spans_[2 * row];
    x1 = spans_[2 * row + 1];
  }
  int32_t GetMinRow() const { return minRow_; }
  int32_t GetMaxRow() const { return maxRow_; }
  int32_t GetMinX() const { return minX_; }
  int32_t GetMaxX() const { return maxX_; }
  int32_t GetWidth() const { return width_; }
  int32_t GetRows() const { return rows_; }

 private:
  int32_t* spans_ = nullptr;  // rows + 2 pairs {min x, max x}
  int32_t minRow_ = kEmptyMin, maxRow_ = kEmptyMax, minX_ = kEmptyMin, maxX_ = kEmptyMax;
  int32_t width_ = 0, rows_ = 0;
};
