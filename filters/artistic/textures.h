// Regular patterns of cells: canvas, mosaic and halftone. Cells are u x u squares aligned to
// multiples of u from the top-left corner (u = Value[0]); cells at the right and bottom edges may be
// narrower. A worker writes only its region's pixels of the cells that overlap it. Grid.
#pragma once

#include "filters/filter_template.h"

// Canvas: each cell striped downwards from its corner pixel's colour to a more saturated, brighter
// one; the first row shows the cell's last stripe colour. The corner's alpha is kept.
class CFilter_Tela32 : public CFilterTemplate32 {
 public:
  CFilter_Tela32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Mosaic: each tile a round glow of its corner pixel's colour, lightest at its centre; alpha 0.
class CFilter_Mosaico32 : public CFilterTemplate32 {
 public:
  CFilter_Mosaico32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Halftone: black or white by the 8 x 8 Bayer matrix, each entry covering Value[0] x Value[0] pixels;
// alpha 0.
class CFilter_Halftone32 : public CFilterTemplate32 {
 public:
  CFilter_Halftone32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// The 8 x 8 ordered-dither matrix, entries 0..63.
extern const uint8_t kBayer8[8][8];
