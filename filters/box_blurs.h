// Box-mean blurs: each output pixel is the plain (truncated) mean of a window of source pixels.
//   614 CFilter_GaussianSimple32 / CFilter_GaussianSimple8: the running window of radius r, rows
//       y - r .. y + r - 1 (never the image's last row) and columns x - r + 1 .. x + r; the 8-bit
//       form computes every second column and averages the others.
//   600 CFilter_Median32: the mean of the square [x - e, x + e) x [y - e, y + e), e = Value[0] / 2.
//   607 CFilter_SoftBlur32: a 3x3 mean for darker pixels (R + G + B <= 381), 7x7 for brighter ones.
//   611 CFilter_GaussianBox32: the mean of twelve 2x2 samples on the diagonals at d, d / 2, d / 4.
// An empty window (radius 0, a one-pixel-high or -wide image) keeps the pixel's own colour.
#pragma once

#include <functional>

#include "filters/filter_template.h"

class CFilter_GaussianSimple32 : public CFilterTemplate32 {
 public:
  CFilter_GaussianSimple32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;

  // When set, called for each row of a part once its pixels x0..x1-1 of row y are written, while they
  // are still in the cache: a pipeline's per-pixel stage after the blur runs there instead of a pass
  // of its own. It may change only those destination pixels.
  std::function<void(int y, int x0, int x1)> FinishRow;
};

class CFilter_GaussianSimple8 : public CFilterTemplate8 {
 public:
  CFilter_GaussianSimple8();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_Median32 : public CFilterTemplate32 {
 public:
  CFilter_Median32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_SoftBlur32 : public CFilterTemplate32 {
 public:
  CFilter_SoftBlur32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_GaussianBox32 : public CFilterTemplate32 {
 public:
  // Kept for the record layout of the family; it has no work of its own.
  class CFilter_GaussianBox32Compute {};

  CFilter_GaussianBox32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
