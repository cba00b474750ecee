#include "filters/artistic/glow.h"

#include <memory>

#include "filters/box_blurs.h"
#include "filters/filter_runner.h"
#include "filters/pixel_loop.h"
#include "filters/stage_runner.h"
#include "filters/tone_tables.h"
#include "surface/surface_data.h"

CFilter_GlowComposite32::CFilter_GlowComposite32() {
  SetIdentity(902, "03.00.00");
  option.AddSlider(0, -100, 100, 0, "__LUMINOSITA__");
  option.AddSlider(1, -100, 100, 0, "__CONTRASTO__");
  option.AddSlider(2, 1, 50, 15, "__RAGGIO__");
}

namespace {

// The screen of colour byte d over s, rounded.
inline uint8_t Screen(unsigned d, unsigned s) {
  const unsigned t = (255u - d) * (255u - s) + 128u;
  return static_cast<uint8_t>(255u - ((t + (t >> 8)) >> 8));
}

}  // namespace

void CFilter_GlowComposite32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  ForEachPixel(**Source, **Destination, *progress, *region, [](const uint8_t* s, uint8_t* d, int, int) {
    for (int ch = 0; ch < 3; ++ch) d[ch] = Screen(d[ch], s[ch]);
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
  // Brightness and contrast (the table of filter 28 on the channels of the mask) and the screen over
  // the source are per pixel: they finish each blurred row while it is in the cache, in place of two
  // passes of their own. The running-window blur gives the same bytes however it is split.
  const ToneTable tone = ComposeTones(BrightnessTone(Work.Value[0]), ContrastTone(Work.Value[1]));
  const ToneTable identity = IdentityTone();
  const int mask = Work.ChannelMask;
  const ToneTable* tables[3] = {mask & kChannelBlue ? &tone : &identity, mask & kChannelGreen ? &tone : &identity,
                                mask & kChannelRed ? &tone : &identity};
  auto blur = std::make_unique<CFilter_GaussianSimple32>();
  blur->FinishRow = [&](int y, int x0, int x1) {
    const uint8_t* s = src->GetPixelPtr(x0, y);
    uint8_t* d = dst->GetPixelPtr(x0, y);
    for (int x = x0; x < x1; ++x, s += 4, d += 4) {
      for (int ch = 0; ch < 3; ++ch) d[ch] = Screen((*tables[ch])[d[ch]], s[ch]);
      d[3] = s[3];
    }
  };
  s_FiltriValues blurValues = Work;
  blurValues.Value[0] = Work.Value[2];
  RunFilterThreaded(this, PipelineStageThreads(true), blur.get(), src, dst, &whole, &blurValues, progress);
  progress->Finish();
}

TVX_DEFINE_FILTER(CFilter_Glow32)
