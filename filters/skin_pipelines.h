// Skin smoothing pipelines: stages over the whole image, each on its own workers.
//   710 CFilter_FotografiaSkin32: Sobel edge directions of the input (threshold Value[0] x 10), a box
//       blur of radius 10, then CFilter_FotografiaAdSkinComposite32 with Value[0] = Value[1];
//   750 CFilter_FotografiaAdSkin32: the same with the blur radius Value[2];
//   751 CFilter_FotografiaAdSkinModel32: narrow (2n) and wide (2(R - n)) box blurs with
//       n = L x R / 100, mixed with the input by CFilter_FotografiaAdSkinModel32Composite.
// The composites read the input image through the values' mask pointer.
#pragma once

#include <cstdint>
#include <memory>

#include "filters/filter_template.h"

class CFilter_FotografiaSkin32 : public CFilterTemplate32 {
 public:
  CFilter_FotografiaSkin32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

class CFilter_FotografiaAdSkin32 : public CFilterTemplate32 {
 public:
  CFilter_FotografiaAdSkin32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Stage: where the edge map (the stage source) holds no edge above 2 x Value[0] the destination
// becomes the byte-wise mean of itself (the blur) and the input, elsewhere the input.
class CFilter_FotografiaAdSkinComposite32 : public CFilterTemplate32 {
 public:
  CFilter_FotografiaAdSkinComposite32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
  // The edge threshold of a detail value: 2 x its low 16 bits, signed.
  static int Threshold(int32_t detail) { return 2 * static_cast<int16_t>(detail); }
  // The composite over n pixels: edge map e, input o, blur in d (changed in place).
  static void MixRow(const uint8_t* e, const uint8_t* o, uint8_t* d, int n, int threshold);
};

class CFilter_FotografiaAdSkinModel32 : public CFilterTemplate32 {
 public:
  CFilter_FotografiaAdSkinModel32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// Stage: colour = (2 x input + wide blur (the destination) + 2 x narrow blur (the source)) / 5.
class CFilter_FotografiaAdSkinModel32Composite : public CFilterTemplate32 {
 public:
  CFilter_FotografiaAdSkinModel32Composite();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};

// The first stage of the edge-aware pipelines: Sobel edge directions of the pipeline's source
// (threshold its Value[0] x 10) in a new zeroed surface, so that where Sobel writes nothing there is
// no edge. Null when the run was stopped or the surface cannot be made (the destination is then
// marked cancelled).
std::unique_ptr<CSurfaceData> EdgeDirectionStage(CFilterTemplate32& pipeline, CFilterProgress* progress);

// The input image a composite stage reads through its values' mask pointer, or null when the
// pointer is missing or does not fit the stage's source.
const CSurfaceData* StageInput(const CFilterTemplate32& stage);
