// Soft focus and shot repair pipelines.
//   706 CFilter_FotografiaUnSharpen32: a box blur of radius Value[0], then the truncated mean of the
//       blur and the input per colour byte (CFilter_FotografiaUnSharpenComposite32).
//   754 CFilter_FotografiaAdRiparaScatto32: Sobel edge directions of the input (threshold
//       Value[0] x 10), then CFilter_FotografiaAdRiparaScattoComposite32: each pixel becomes the most
//       frequent grey within tolerance Value[2] of a window of radius Value[1], and edges bring the
//       input back in proportion to the edge map.
#pragma once

#include <cstdint>

#include "filters/filter_template.h"

class CFilter_FotografiaUnSharpen32 : public CFilterTemplate32 {
 public:
  CFilter_FotografiaUnSharpen32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_FotografiaUnSharpenComposite32 : public CFilterTemplate32 {
 public:
  CFilter_FotografiaUnSharpenComposite32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
  // Colour bytes of n pixels of d become the truncated mean of d and s; alpha stays.
  static void MeanRow(const uint8_t* s, uint8_t* d, int n);
};

class CFilter_FotografiaAdRiparaScatto32 : public CFilterTemplate32 {
 public:
  CFilter_FotografiaAdRiparaScatto32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Stage: the stage source is the edge map, the input image comes through the mask pointer;
// Value[0] is the window radius r, Value[1] the grey tolerance t. The window reaches r pixels up and
// left and r - 1 down and right and stops at the worker's region, so the stage always runs on two
// workers.
class CFilter_FotografiaAdRiparaScattoComposite32 : public CFilterTemplate32 {
 public:
  CFilter_FotografiaAdRiparaScattoComposite32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;

 protected:
  // The rows `rows` (inside `clip`) with the windows stopped at `clip`, as a worker whose region is
  // `clip` writes them; progress moves on `step` per row of each pass. False when stopped.
  bool RepairRows(CFilterProgress& progress, const s_FilterRegion& clip, const s_FilterRegion& rows, float step);
};
