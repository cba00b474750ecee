// CFilter_Toon32 (144): a flat cartoon look. P passes (RAGGIO) of an edge-preserving weighted mean
// over a window reaching r (DEFINIZIONEIMMAGINE) pixels before the centre and r - 1 after it, clipped
// to the worker's region; weights are distance weight x colour weight, where the colour weight falls
// with the level difference but starts again every Q (COLORE) levels. Each channel comes out rounded
// down to a multiple of Q, alpha 255. Passes after the first work in place on the destination.
// LIVELLO scales the distance weights.
#pragma once

#include <cstdint>
#include <memory>

#include "filters/filter_template.h"

class CFilter_Toon32 : public CFilterTemplate32 {
 public:
  CFilter_Toon32();
  ~CFilter_Toon32() override;

  // The tables are built once per run, here, before the workers start.
  void Setup(CSurfaceData** source, CSurfaceData** destination, const s_FiltriValues* values) override;
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;

  // Range tables: base[n] = exp(-(n / 255) / sigma), pair[j * 256 + k] = 100 x base[|j - k| mod period].
  // Only shape 2 exists.
  void BuildRangeTable(int period, float sigma, uint8_t shape);
  // Distance tables: base[d] = exp(-d / (2 scale)) for d = 0..200, offset weight of (dx, dy) in
  // -100..100 = base[trunc(sqrt(dx^2 + dy^2))]. Nothing happens for a scale of 0.
  void BuildSpatialTable(float scale);

  // The widest pixel loop the filter may use, all with the same results: the channel-by-channel one,
  // one pixel's channels in an AVX2 vector, two rows' pixels in an AVX-512 vector, or eight rows' in
  // eight-lane AVX-512 vectors with the colour weights gathered or (AVX-512 VBMI) permuted. It starts
  // at what the processor has; tests lower it to run every loop.
  enum : int { kPlain, kPixelAvx2, kRowPairs, kBandsGathered, kBandsPermuted };
  static int& VectorLevel();

  static constexpr int kMaxRadius = 100;
  float OffsetWeight(int dx, int dy) const { return offsetWeights_[(dy + 100) * 256 + (dx + 100)]; }
  float RangeWeight(int j, int k) const { return rangePair_[j * 256 + k]; }

 private:
  std::unique_ptr<float[]> rangeBase_, rangePair_, distanceBase_, offsetWeights_;
};
