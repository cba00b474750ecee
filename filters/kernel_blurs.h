// Blurs by fixed and computed kernels:
//   603 CFilter_GaussianBlur32: 3x3 binomial (1 2 1 / 2 4 2 / 1 2 1) >> 4, border copied;
//   604 CFilter_GaussianBlurHi32: a 5x5 kernel of sum 52, two-pixel border copied;
//   605 CFilter_Nagao32: the mean of the most uniform of nine regions of the 5x5 neighbourhood;
//   615 CFilter_GaussianLens32: a separable Gaussian of sigma Value[0] / 20 + 0.25 from a finely
//       sampled kernel, rows then columns, all four channels;
//   616 CFilter_GaussianLensBezier32: the same, blended back toward the source by the tone curve
//       of the source's grey value.
#pragma once

#include <vector>

#include "filters/filter_template.h"

class CFilter_GaussianBlur32 : public CFilterTemplate32 {
 public:
  CFilter_GaussianBlur32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_GaussianBlurHi32 : public CFilterTemplate32 {
 public:
  CFilter_GaussianBlurHi32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_Nagao32 : public CFilterTemplate32 {
 public:
  CFilter_Nagao32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// The sampled Gaussian kernel of a radius value and the blur of one line with it.
struct GaussianLensKernel {
  explicit GaussianLensKernel(int radiusValue);
  // Blurs `len` values of one channel, read at `in[i * inStep]`, into `out[i * outStep]`.
  void BlurLine(const uint8_t* in, int inStep, int len, uint8_t* out, int outStep) const;
  // The product table, built on first need (only lines at least as long as the kernel use it).
  void BuildTable();

  int n = 1, m = 0;
  std::vector<float> k;      // normalised weights
  std::vector<float> table;  // table[j * 256 + v] = v * k[j]
};

// The two passes run on the process's worker count themselves: rows, then columns.
class CFilter_GaussianLens32 : public CFilterTemplate32 {
 public:
  CFilter_GaussianLens32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_GaussianLensBezier32 : public CFilterTemplate32 {
 public:
  CFilter_GaussianLensBezier32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
