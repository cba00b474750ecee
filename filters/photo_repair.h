// 705 CFilter_FotografiaRepair32: repairs a photo by curvature-driven diffusion of each colour plane
// (time step Value[0] / 100, rounds Value[1]), then blends smoothed and input pixels by how much the
// smoothing moved them (threshold T = Value[3] x 2.55, weight w = Value[2] / 100): a change of T or
// more takes w of the smoothed pixel, from T / 2 up to T takes 1 - w, smaller changes none.
// The whole image is one run; its fill, each diffusion pass and the blend are split over the
// process's workers, and every pass reads only the plane as it was before the pass.
#pragma once

#include <cstdint>
#include <vector>

#include "filters/filter_template.h"

class CFilter_FotografiaRepair32 : public CFilterTemplate32 {
 public:
  class CFilter_FotografiaRepair32_Repair {
   public:
    // Passes at distances 1 .. k - 1 over a W x H plane (indexed x + y W) in place, each computed
    // from the plane as it was before the pass. False when the run was stopped.
    bool Diffuse(const CSurfaceData* source, uint8_t* plane, float dt, int k, const s_FilterRegion* region,
                 int workers, CFilterProgress* progress);

   private:
    int32_t unused_[2] = {0, 0};
    std::vector<uint8_t> out_;  // the passes' second buffer over the whole plane, kept for the run
  };

  CFilter_FotografiaRepair32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
