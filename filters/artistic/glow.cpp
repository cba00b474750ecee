#include "filters/artistic/glow.h"

#include "filters/pixel_loop.h"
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
