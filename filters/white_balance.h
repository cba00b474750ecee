// White balance: red and blue are scaled by two gains that make a reference colour neutral in the
// Y, Cb, Cr space; green is copied and the alpha byte is left as the destination holds it.
// - CFilter_AutoWhiteBalance32 (id 37): the reference is the mean of the bright, nearly colourless
//   pixels of the whole image (Y - |Cb| - |Cr| above the level), gathered once per run in Setup.
// - CFilter_WhiteBalanceSelective32 (id 50): the reference is colour 1, the level weakens or
//   strengthens the correction.
#pragma once

#include "filters/filter_template.h"

struct s_Ycc {
  float Y = 0, Cb = 0, Cr = 0;
};

// Y, Cb, Cr of a colour, each stored as a float.
s_Ycc RgbToYcc(float r, float g, float b);

// The red and blue gains that turn `reference` neutral. False (gains untouched) when the two
// quotients have a zero denominator, as for a black reference.
bool WhiteBalanceGains(const s_Ycc& reference, float& gainR, float& gainB);

// The reference of the automatic balance: the mean Y, Cb and Cr of the pixels of `src` whose
// Y - |Cb| - |Cr| is above `threshold`. False when there is none.
bool AutoWhiteBalanceReference(const CSurfaceData& src, int threshold, s_Ycc& reference);
// The vector loops the mean and the gains may use, all with the same results: 2 AVX-512 (eight
// pixels a step for the mean, sixteen by VBMI permutes for the gains, each where the processor has
// it, else the AVX2 loop), 1 AVX2 (four pixels a step for the mean, sixteen by byte shuffles for the
// gains), 0 none. It starts at what the processor has; tests lower it to run every loop.
int& WhiteBalanceVectorLevel();

class CFilter_AutoWhiteBalance32 : public CFilterTemplate32 {
 public:
  CFilter_AutoWhiteBalance32();
  void Setup(CSurfaceData** source, CSurfaceData** destination, const s_FiltriValues* values) override;
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;

 private:
  float gainR_ = 1.0f, gainB_ = 1.0f;
};

class CFilter_WhiteBalanceSelective32 : public CFilterTemplate32 {
 public:
  CFilter_WhiteBalanceSelective32();
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override;
};
