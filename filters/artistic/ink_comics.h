// India ink and comics: black or grey lines where the red channel's ink gradient (ink filters) or
// the colour of a neighbour (comics filters) jumps, on white, on a posterised copy of the photo
// (every byte's low four bits cleared) or on a coarse grey screen. Grid; the pixels depend on the
// source alone.
#pragma once

#include "filters/filter_template.h"

// India ink: opaque black where the gradient one column to the right passes the threshold, else
// opaque white.
class CFilter_China32 : public CFilterTemplate32 {
 public:
  CFilter_China32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Ink outlines (0, alpha 0) over the posterised photo.
class CFilter_ChinaBorder32 : public CFilterTemplate32 {
 public:
  CFilter_ChinaBorder32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Ink outlines over a screen of eight greys (16, 48 .. 240) of a chosen grey mix (Value[1]).
class CFilter_ChinaRetino32 : public CFilterTemplate32 {
 public:
  CFilter_ChinaRetino32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Comics: an opaque grey line where the right or lower neighbour differs by at least the detail in
// all three channels, opaque white elsewhere.
class CFilter_Comics32 : public CFilterTemplate32 {
 public:
  CFilter_Comics32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Comics lines (alpha 0) over the posterised photo.
class CFilter_ComicsBorder32 : public CFilterTemplate32 {
 public:
  CFilter_ComicsBorder32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
