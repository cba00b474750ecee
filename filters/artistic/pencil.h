// Pencil drawings in grey on white.
#pragma once

#include "filters/filter_template.h"

// Black and white: five grey steps of a brightness measure. Grid.
class CFilter_DisegnoBW32 : public CFilterTemplate32 {
 public:
  CFilter_DisegnoBW32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Pencil: Frei-Chen edge strength in six grey tones, source alpha kept. Grid.
class CFilter_DisegnoMatita32 : public CFilterTemplate32 {
 public:
  CFilter_DisegnoMatita32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Soft pencil: grainy grey steps of the brightness, darkened along Frei-Chen edges; alpha 0. Grid.
class CFilter_DisegnoMatitaSoft32 : public CFilterTemplate32 {
 public:
  CFilter_DisegnoMatitaSoft32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Hatching pencil: short horizontal grey strokes laid along ink-gradient edges on white paper.
// Horizontal bands.
class CFilter_Matita32 : public CFilterTemplate32 {
 public:
  CFilter_Matita32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
