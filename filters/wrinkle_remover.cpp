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
  const int threads = PipelineStageThreads(true);
  s_FiltriValues v = Work;
  auto stage = [&](CFilterTemplate32* f, int value, CSurfaceData* from, CSurfaceData* to, int count, bool last) {
    v.Value[0] = value;
    if (!RunStage(this, count, f, from, to, v, progress)) return false;
    if (!last) progress->Set(0);
    return true;
  };
  // The noise draws from each worker's own stream: its pixels depend on the split, so two workers.
  // The overlay is per pixel: it finishes each row of the last blur while the row is in the cache.
  CFilter_GaussianSimple32 lastBlur;
  const CSurfaceData* base = blurred.get();
  lastBlur.FinishRow = [base, dst](int y, int x0, int x1) {
    CFilter_FotografiaAdWrinkelsRemoverComposite32::OverlayRow(base->GetPixelPtr(x0, y), dst->GetPixelPtr(x0, y),
                                                               x1 - x0);
  };
  stage(&blur, Work.Value[1], src, blurred.get(), threads, false) &&
      stage(&emboss, Work.Value[0], src, relief.get(), threads, false) &&
      stage(&noise, 10, relief.get(), relief.get(), 2, false) &&
      stage(&lastBlur, Work.Value[1], relief.get(), dst, threads, true);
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
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  ForEachRow(*progress, *region, [&](int y) {
    OverlayRow(src.GetPixelPtr(region->Left, y), dst.GetPixelPtr(region->Left, y), region->Width());
  });
}

void CFilter_FotografiaAdWrinkelsRemoverComposite32::OverlayRow(const uint8_t* s, uint8_t* d, int n) {
  for (int i = 0; i < n; ++i, s += 4, d += 4)
    for (int c = 0; c < 3; ++c)
      d[c] = static_cast<uint8_t>(d[c] < 128 ? (d[c] * s[c]) >> 7 : 255 - (((255 - d[c]) * (255 - s[c])) >> 7));
}

TVX_DEFINE_FILTER(CFilter_FotografiaAdWrinkelsRemover32)
