// Cartoon and erode.
#pragma once

#include "filters/filter_template.h"

// Cartoon: flat colours of the source hue, saturation 220 and a lightness of the red channel stepped
// by Q (Value[1]) plus Bo (Value[2]), darkened along outlines that come from the strongest response
// of sixteen oriented 7x7 Gabor kernels on each of R, G and B. Value[0] is shown but not used. Grid.
class CFilter_Cartoon32 : public CFilterTemplate32 {
 public:
  CFilter_Cartoon32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;

  // Fills the bank for the kernel half-size: kernel k at angle k x pi / 8, each made to sum to zero.
  void BuildGaborBank(float sigma, float wavelength, float phase, float aspect);

  // The vector loop of the responses: 2 AVX-512, 1 AVX2, 0 none (the plain loop), all with the same
  // sums. It starts at what the processor has; tests lower it to run every loop.
  static int& VectorLevel();

  int n = 3;                   // kernel half-size
  float Bank[10][10][16] = {};  // [u + n][v + n][k]: u horizontal, v vertical offset
};

// Erode: the smallest value of each of B, G and R over an e x e window (e = Value[0]) whose top-left
// corner is e / 2 up and left of the pixel; alpha 0. Horizontal bands.
class CFilter_Erode32 : public CFilterTemplate32 {
 public:
  CFilter_Erode32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
