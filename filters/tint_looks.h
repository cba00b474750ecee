// Colour looks that map each pixel through its own channels: grey noise (38), night (10), red-eye
// removal (17), sepia (31), solarize (20), colour temperature (61) and fade toward a tone (33).
#pragma once

#include "filters/filter_template.h"

// Adds the same random offset, up to half the level either way, to the three channels.
class CFilter_NoiseGray32 : public CFilterTemplate32 {
 public:
  CFilter_NoiseGray32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Each channel grows with its square over the sum of the two others.
class CFilter_Notte32 : public CFilterTemplate32 {
 public:
  CFilter_Notte32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Pulls red toward the smaller of green and blue.
class CFilter_RedEyeRemove32 : public CFilterTemplate32 {
 public:
  CFilter_RedEyeRemove32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_Seppia32 : public CFilterTemplate32 {
 public:
  CFilter_Seppia32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Channels from the level up are mirrored (255 - c).
class CFilter_Solarize32 : public CFilterTemplate32 {
 public:
  CFilter_Solarize32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Scales the channels by the colour of a black body at the given kelvin.
class CFilter_Temperature32 : public CFilterTemplate32 {
 public:
  CFilter_Temperature32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Mixes the pixel with a flat tone colour; the level is the pixel's share.
class CFilter_Tone32 : public CFilterTemplate32 {
 public:
  CFilter_Tone32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
