#include "filters/morvek_looks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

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
  // S + S x saturation / 100, held to a byte; hue and lightness stay.
  uint8_t same[256], changed[256];
  for (int v = 0; v < 256; ++v) {
    same[v] = static_cast<uint8_t>(v);
    changed[v] = ClampByte(v + v * saturation_ / 100);
  }
  maps_.emplace(same, same, changed);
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
  std::vector<uint8_t>& buffer = ThreadBuffer[threadIndex];
  buffer.resize(8 * static_cast<size_t>(std::max(r.Width(), 0)));
  ForEachRow(*progress, r, [&](int y) {
    const uint8_t* s = src.GetPixelPtr(r.Left, y);
    uint8_t* d = dst.GetPixelPtr(r.Left, y);
    const int lookEnd = y < bottom ? std::max(r.Left, right) : r.Left;
    const uint8_t* below = y < bottom ? src.GetPixelPtr(r.Left + 1, y + 1) : nullptr;
    // A row at a time: the burnt pixels (with the input's alpha), to HLS and back with the changed
    // saturation by the row converters, then the blend toward the input.
    const size_t n = static_cast<size_t>(lookEnd - r.Left);
    uint8_t* burnt = buffer.data();
    uint8_t* hls = burnt + 4 * n;
    for (size_t i = 0; i < n; ++i) {
      const uint8_t* p = s + 4 * i;
      const uint8_t* q = below + 4 * i;
      for (int c = 0; c < 3; ++c) burnt[4 * i + c] = burn_[level_[p[c] - q[c] + 255]][p[c]];
      burnt[4 * i + 3] = p[3];
    }
    RgbToHsl255Row(burnt, hls, n);
    uint8_t* look = burnt;  // free again: the look comes back into it
    HslToRgbMappedRow(hls, look, n, *maps_);
    if (!blend) {
      std::memcpy(d, look, 4 * n);
    } else {
      // Pixel by pixel, each read before it is written: the destination may be the source.
      for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = s + 4 * i;
        const uint8_t* o = look + 4 * i;
        const int k = Work.Curve[GreyOf(p[2], p[1], p[0])];
        // Held to 0..255: a hand-made curve may pull beyond the input.
        uint8_t out[4] = {0, 0, 0, o[3]};
        for (int c = 0; c < 3; ++c) out[c] = ClampByte(o[c] + (((p[c] - o[c]) * k + 255) >> 8));
        std::memcpy(d + 4 * i, out, 4);
      }
    }
    const int x = lookEnd;
    s += 4 * n, d += 4 * n;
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
