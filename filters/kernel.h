// FilterId 1: an integer convolution of the colour channels with a square kernel of the object's
// own. The window is clipped to the worker's region and the result renormalised, so pixels near a
// part's border depend on the partition.
#pragma once

#include <vector>

#include "filters/filter_template.h"

class CFilter_Kernel32 : public CFilterTemplate32 {
 public:
  CFilter_Kernel32();

  // Weights row-major, size x size: the weight of offset (dx, dy) is at size * (half + dy) + (half + dx)
  // with half = size / 2. divisor 0 means no division. A size below 1 or too few weights remove the
  // kernel (the filter then writes nothing).
  void SetKernel(const std::vector<int>& weights, int size, int divisor, int bias);

  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
  // Without a kernel nothing is written, whatever the parts: one part then.
  int PartsFor(int workers) const override { return kernel_.empty() ? 1 : workers; }

 private:
  std::vector<int> kernel_;
  int size_ = 0;
  int divisor_ = 0;
  int bias_ = 0;
};
