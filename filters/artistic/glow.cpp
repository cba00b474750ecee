#include "filters/artistic/glow.h"

#include <memory>

#include "filters/box_blurs.h"
#include "filters/filter_runner.h"
#include "filters/pixel_loop.h"
#include "filters/stage_runner.h"
#include "filters/tone_levels.h"
#include "surface/surface_data.h"

CFilter_GlowComposite32::CFilter_GlowComposite32() {
  SetIdentity(902, "03.00.00");
  option.AddSlider(0, -100, 100, 0, "__LUMINOSITA__");
  option.AddSlider(1, -100, 100, 0, "__CONTRASTO__");
  option.AddSlider(2, 1, 50, 15, "__RAGGIO__");
}

void CFilter_GlowComposite32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  ForEachPixel(**Source, **Destination, *progress, *region, [](const uint8_t* s, uint8_t* d, int, int) {
    for (int ch = 0; ch < 3; ++ch) {
      const unsigned t = (255u - d[ch]) * (255u - s[ch]) + 128u;
      d[ch] = static_cast<uint8_t>(255u - ((t + (t >> 8)) >> 8));
    }
    d[3] = s[3];
  });
}

CFilter_Glow32::CFilter_Glow32() {
  SetIdentity(902, "03.00.00");
  Multithread = 0;
  option.AddSlider(0, -100, 100, 0, "__LUMINOSITA__");
  option.AddSlider(1, -100, 100, 0, "__CONTRASTO__");
  option.AddSlider(2, 1, 50, 15, "__RAGGIO__", kSliderLength);
}

void CFilter_Glow32::Apply(CFilterProgress* progress, s_FilterRegion*, int) {
  CSurfaceData* src = *Source;
  CSurfaceData* dst = *Destination;
  s_FilterRegion whole{0, 0, src->GetWidth(), src->GetHeight(), src->GetWidth(), src->GetHeight()};
  // The stage objects live only for this run and go on every way out.
  auto blur = std::make_unique<CFilter_GaussianSimple32>();
  auto tone = std::make_unique<CFilter_LuminositaContrasto32>();
  auto screen = std::make_unique<CFilter_GlowComposite32>();
  // The running-window blur and the two per-pixel stages give the same bytes however they are split.
  const int threads = PipelineStageThreads(true);

  s_FiltriValues blurValues = Work;
  blurValues.Value[0] = Work.Value[2];
  RunFilterThreaded(this, threads, blur.get(), src, dst, &whole, &blurValues, progress);
  if (progress->Stopped()) return;
  progress->Set(0);
  s_FiltriValues toneValues = Work;
  RunFilterThreaded(this, threads, tone.get(), dst, dst, &whole, &toneValues, progress);
  if (progress->Stopped()) return;
  progress->Set(0);
  s_FiltriValues screenValues = Work;
  RunFilterThreaded(this, threads, screen.get(), src, dst, &whole, &screenValues, progress);
  progress->Finish();
}

TVX_DEFINE_FILTER(CFilter_Glow32)
