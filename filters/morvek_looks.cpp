#include "filters/morvek_looks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "filters/hsl255.h"
#include "filters/pixel_loop.h"
#include "surface/surface_data.h"

namespace {

void AddMorvekSliders(s_FiltriOption& option) {
  option.AddSlider(0, -16, 16, 0, "__COLORE__");
  option.AddSlider(1, -100, 100, -50, "__SATURATION__");
}

}  // namespace

CFilter_FotografiaAdMorvek32::CFilter_FotografiaAdMorvek32() {
  SetIdentity(753, "03.00.00");
  AddMorvekSliders(option);
}

void CFilter_FotografiaAdMorvek32::Setup(CSurfaceData** source, CSurfaceData** destination,
                                         const s_FiltriValues* values) {
  CFilterTemplate32::Setup(source, destination, values);
  // Both levels are 16-bit quantities.
  offset_ = static_cast<int16_t>(8 * static_cast<int64_t>(Work.Value[0]));
  saturation_ = static_cast<int16_t>(Work.Value[1]);
  // u = min(255, |p - n + c|), a = u + c within 0..255: by the difference p - n.
  for (int diff = -255; diff <= 255; ++diff)
    level_[diff + 255] = ClampByte(std::min(255, std::abs(diff + offset_)) + offset_);
  // b = 0 for a = 0, else max(0, 255 - (255 - p) 256 / a).
  for (int a = 0; a < 256; ++a)
    for (int p = 0; p < 256; ++p) burn_[a][p] = a == 0 ? 0 : ClampByte(255 - (255 - p) * 256 / a);
}

void CFilter_FotografiaAdMorvek32::ApplyLook(CFilterProgress* progress, s_FilterRegion* region, int threadIndex,
                                             bool blend) {
  ColorHelperFor(threadIndex);
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int W = src.GetWidth(), H = src.GetHeight();
  const s_FilterRegion r = *region;
  // The last column and row of the image have no lower-right neighbour: they keep the input.
  const int right = r.Right + 1 >= W ? W - 1 : r.Right;
  const int bottom = r.Bottom + 1 >= H ? H - 1 : r.Bottom;
  ForEachRow(*progress, r, [&](int y) {
    const uint8_t* s = src.GetPixelPtr(r.Left, y);
    uint8_t* d = dst.GetPixelPtr(r.Left, y);
    const int lookEnd = y < bottom ? std::max(r.Left, right) : r.Left;
    const uint8_t* below = y < bottom ? src.GetPixelPtr(r.Left + 1, y + 1) : nullptr;
    int x = r.Left;
    for (; x < lookEnd; ++x, s += 4, d += 4, below += 4) {
      s_Pixel32 burnt;
      burnt.B = burn_[level_[s[0] - below[0] + 255]][s[0]];
      burnt.G = burn_[level_[s[1] - below[1] + 255]][s[1]];
      burnt.R = burn_[level_[s[2] - below[2] + 255]][s[2]];
      s_Hsl8 hls = RgbToHsl255(burnt);
      hls.S = ClampByte(hls.S + hls.S * saturation_ / 100);
      s_Pixel32 out = HslToRgb(hls);
      out.A = s[3];
      if (blend) {
        const int k = Work.Curve[GreyOf(s[2], s[1], s[0])];
        // Held to 0..255: a hand-made curve may pull beyond the input.
        out.B = ClampByte(out.B + (((s[0] - out.B) * k + 255) >> 8));
        out.G = ClampByte(out.G + (((s[1] - out.G) * k + 255) >> 8));
        out.R = ClampByte(out.R + (((s[2] - out.R) * k + 255) >> 8));
      }
      out.To(d);
    }
    if (x < r.Right) std::memcpy(d, s, size_t(r.Right - x) * 4);
  });
}

void CFilter_FotografiaAdMorvek32::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  ApplyLook(progress, region, threadIndex, false);
}

CFilter_FotografiaAdMorvekBezier32::CFilter_FotografiaAdMorvekBezier32() {
  SetIdentity(770, "03.00.00");
}

void CFilter_FotografiaAdMorvekBezier32::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  ApplyLook(progress, region, threadIndex, true);
}

TVX_DEFINE_FILTER(CFilter_FotografiaAdMorvek32)
TVX_DEFINE_FILTER(CFilter_FotografiaAdMorvekBezier32)
