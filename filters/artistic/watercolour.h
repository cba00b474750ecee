// Watercolour, dab, oil and glass-drawing filters. All five paint every pixel with the mean colour of
// the most crowded brightness bucket ((B + G + R) >> 5, 24 buckets) of a window of radius r around it
// (columns x - r + 1 .. x + r, rows y - r .. y + r - 1, clipped to the image and to rows 0 .. H - 2),
// then colour that mean their own way. A pixel whose bucket has emptied repeats the previous colour.
// Output alpha is 0. Horizontal bands.
#pragma once

#include "filters/filter_template.h"

// Mean of the dominant bucket and the window mean mixed, lifted (lightness x 1.25, saturation x 0.85).
class CFilter_Acquarello32 : public CFilterTemplate32 {
 public:
  CFilter_Acquarello32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// The watercolour averaged with a pencil colour: the window mean, or its red grey where the pixel's
// channel sum differs from the window's by more than the threshold (Value[1]).
class CFilter_AcquarelloMatita32 : public CFilterTemplate32 {
 public:
  CFilter_AcquarelloMatita32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Dabbed paint: the plain mean of the dominant bucket.
class CFilter_Tampone32 : public CFilterTemplate32 {
 public:
  CFilter_Tampone32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Oil: the bucket mean smoothed along the scan order, saturation x 1.35.
class CFilter_Olio32 : public CFilterTemplate32 {
 public:
  CFilter_Olio32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Painting on glass: as oil with saturation x 1.4 and lightness x 1.25; the radius is the whole value.
class CFilter_DisegnoVetro32 : public CFilterTemplate32 {
 public:
  CFilter_DisegnoVetro32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
