#include "filters/wrinkle_remover.h"

#include <algorithm>

#include "filters/artistic/emboss_snow.h"
#include "filters/box_blurs.h"
#include "filters/pixel_loop.h"
#include "filters/stage_runner.h"
#include "surface/surface_data.h"

CFilter_FotografiaAdWrinkelsRemover32::CFilter_FotografiaAdWrinkelsRemover32() {
  SetIdentity(752, "03.00.00");
  Multithread = 0;
  option.AddSlider(0, 1, 128, 27, "__LIVELLO__");
  option.AddSlider(1, 10, 500, 50, "__RAGGIO__", kSliderLength);
  option.AddSlider(2, 10, 500, 100, "__DETTAGLIO__");
}

void CFilter_FotografiaAdWrinkelsRemover32::Apply(CFilterProgress* progress, s_FilterRegion*, int) {
  CSurfaceData* src = *Source;
  CSurfaceData* dst = *Destination;
  auto blurred = NewStageSurface(src);
  auto relief = blurred ? NewStageSurface(src) : nullptr;
  if (!relief) {
    dst->SetCancelled();
    progress->Finish();
    return;
  }
  CFilter_GaussianSimple32 blur;
  CFilter_Emboss32 emboss;
  CFilter_FotografiaAdWrinkelsRemoverNoise32 noise;
  CFilter_FotografiaAdWrinkelsRemoverComposite32 overlay;
  const int threads = PipelineStageThreads(true);
  s_FiltriValues v = Work;
  auto stage = [&](CFilterTemplate32* f, int value, CSurfaceData* from, CSurfaceData* to, int count, bool last) {
    v.Value[0] = value;
    if (!RunStage(this, count, f, from, to, v, progress)) return false;
    if (!last) progress->Set(0);
    return true;
  };
  // The noise draws from each worker's own stream: its pixels depend on the split, so two workers.
  stage(&blur, Work.Value[1], src, blurred.get(), threads, false) &&
      stage(&emboss, Work.Value[0], src, relief.get(), threads, false) &&
      stage(&noise, 10, relief.get(), relief.get(), 2, false) &&
      stage(&blur, Work.Value[1], relief.get(), dst, threads, false) &&
      stage(&overlay, Work.Value[2], blurred.get(), dst, threads, true);
  progress->Finish();
}

CFilter_FotografiaAdWrinkelsRemoverNoise32::CFilter_FotografiaAdWrinkelsRemoverNoise32() {
  SetIdentity(752, "03.00.00");
  option.AddSlider(0, 1, 50, 5, "__LIVELLO__");
}

void CFilter_FotografiaAdWrinkelsRemoverNoise32::Apply(CFilterProgress* progress, s_FilterRegion* region,
                                                       int threadIndex) {
  CSurfaceData& surface = **Source;  // rewritten in place; the stage destination is not written
  const int a = std::max(Work.Value[0], 1);
  ForEachRow(*progress, *region, [&](int y) {
    uint8_t* p = surface.GetPixelPtr(region->Left, y);
    for (int x = region->Left; x < region->Right; ++x, p += 4) {
      const int v = Rand(threadIndex) % (2 * a) + p[2] - a;
      p[0] = p[1] = p[2] = ClampByte(v);
    }
  });
}

CFilter_FotografiaAdWrinkelsRemoverComposite32::CFilter_FotografiaAdWrinkelsRemoverComposite32() {
  SetIdentity(752, "03.00.00");
  option.AddSlider(0, 1, 50, 5, "__LIVELLO__");
}

void CFilter_FotografiaAdWrinkelsRemoverComposite32::Apply(CFilterProgress* progress, s_FilterRegion* region,
                                                           int) {
  ForEachPixel(**Source, **Destination, *progress, *region, [](const uint8_t* s, uint8_t* d, int, int) {
    for (int c = 0; c < 3; ++c)
      d[c] = static_cast<uint8_t>(d[c] < 128 ? (d[c] * s[c]) >> 7 : 255 - (((255 - d[c]) * (255 - s[c])) >> 7));
  });
}

TVX_DEFINE_FILTER(CFilter_FotografiaAdWrinkelsRemover32)
