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

// The sampled Gaussian kernel of a radius value and the blur of lines with it. Every output is
// rounded from a double sum of its terms taken in kernel order, whichever loop computes it.
struct GaussianLensKernel {
  explicit GaussianLensKernel(int radiusValue);
  // The product table, needed where a line is at least as long as the kernel.
  void BuildTable();
  // The positions of a line of `len` values (read at in[i * inStep]) that the whole kernel does not
  // cover: the first and last m, or all of them on a line shorter than the kernel.
  void BlurEnds(const uint8_t* in, int inStep, int len, uint8_t* out, int outStep) const;
  // The other positions of `lines` interleaved lines (value i of line c at in[i * lines + c]).
  void BlurInterleaved(const uint8_t* in, int lines, int len, uint8_t* out) const;

  int n = 1, m = 0;
  std::vector<float> k;       // normalised weights
  std::vector<double> table;  // table[j * 256 + v] = v * k[j] rounded to float
};

// The vector loop BlurInterleaved may use: 2 AVX-512, 1 AVX2, 0 none (the table loop). It starts at
// what the processor has; tests lower it to run every loop.
int& GaussianLensVectorLevel();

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
