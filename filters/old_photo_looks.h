// Old-photo looks: sepia with light scratches (700, and its table-driven twin 721), damaged photo
// with light cracks (701) and burnt photo with dark spots (702).
//
// Each is one logical run on one worker (Multithread 0): the tint or copy pass is spread over the
// workers by the nested runner, then the marks are drawn from this worker's own seeded stream, in
// their fixed order, clipped to the run's region. 700, 721 and 702 draw their marks in bands of rows
// on the workers, each band every mark in that same order but only on its own rows (a mark changes
// each pixel on its own); 701 draws on this worker. The bytes therefore depend on the seed only,
// never on the number of workers or on which worker ran first.
#pragma once

#include <cstdint>

#include "filters/filter_template.h"

// The sepia tint of the old-photo looks as a stage of their own: R = grey, G = G[grey], B = B[grey],
// alpha from the source. Not registered; the looks run it through the nested runner.
class CFilter_SepiaTintStage : public CFilterTemplate32 {
 public:
  // The tables of the colour level (0..40; other values give a tint all the same).
  void SetColour(int colour);
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
  // The tint of the region's pixels from `src` into `dst` (Apply on its own source and destination).
  void Tint(const CSurfaceData& src, CSurfaceData& dst, CFilterProgress& progress, const s_FilterRegion& region) const;

  uint8_t Green[256] = {};
  uint8_t Blue[256] = {};
};

// Shared by the four looks: the first pass on the nested runner.
class COldPhotoLook : public CFilterTemplate32 {
 protected:
  // Runs `stage` over the region on `workers` workers (0: the global worker count, one up to a
  // preview's size); false when the run was stopped (Esc), in which case the progress is already
  // finished.
  bool RunFirstPass(CFilterTemplate32& stage, CFilterProgress* progress, s_FilterRegion* region, int workers = 0);
};

// The two sepia looks: the tint, then the scratches.
class CSepiaScratchLook : public COldPhotoLook {
 protected:
  explicit CSepiaScratchLook(FilterId id);
  // Tints the region, then draws the scratches (each band of rows tints its own rows first):
  // start(W, H, r, drawX, drawY) gives a scratch's start point from its first two draws of the
  // stream; makeDraw() gives each band of rows (on its own worker) the function draw(pixel, i) that
  // marks one pixel with the scratch's running index i (0..31).
  template <class StartFn, class MakeDrawFn>
  void TintAndScratch(CFilterProgress* progress, s_FilterRegion* region, int threadIndex, StartFn&& start,
                      MakeDrawFn&& makeDraw);

  CFilter_SepiaTintStage tint_;
};

class CFilter_FotografiaAntica32 : public CSepiaScratchLook {
 public:
  CFilter_FotografiaAntica32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_FotografiaAntica32Fast : public CSepiaScratchLook {
 public:
  CFilter_FotografiaAntica32Fast();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_FotografiaRovinata32 : public COldPhotoLook {
 public:
  CFilter_FotografiaRovinata32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_FotografiaBruciata32 : public COldPhotoLook {
 public:
  CFilter_FotografiaBruciata32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
