#include "filters/vivid_pastel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "filters/colour_models.h"
#include "filters/colour_rows_loop.h"
#include "filters/hsv255.h"
#include "filters/pixel_loop.h"

namespace {

// Each pixel through byte HSV with S and V through byte maps (a record whose S was 0 gets the
// no-hue mark, as RgbToHsv255 gives it); the hue and alpha stay. A row at a time.
void HsvPass(const CSurfaceData& src, CSurfaceData& dst, CFilterProgress& progress, const s_FilterRegion& region,
             const uint8_t* sMap, const uint8_t* vMap) {
  const size_t n = static_cast<size_t>(std::max(region.Width(), 0));
  std::vector<uint8_t> hsv(4 * n);
  ForEachRow(progress, region, [&](int y) {
    RgbToHsvRow(src.GetPixelPtr(region.Left, y), hsv.data(), n);
    MapHsvRow(hsv.data(), n, sMap, vMap);
    HsvToRgbRow(hsv.data(), dst.GetPixelPtr(region.Left, y), n);
  });
}

// The quick looks: gain[i] = floor(i × gain + 0.5), then (j - 128) × contrast / 100 + 128, both
// clamped; alpha 0.
void ChannelTablePass(const CSurfaceData& src, CSurfaceData& dst, CFilterProgress& progress,
                      const s_FilterRegion& region, double gain, int contrast) {
  uint8_t table[256];
  for (int i = 0; i < 256; ++i) {
    const int p = ClampByte(static_cast<int>(std::floor(i * gain + 0.5)));
    table[i] = ClampByte((p - 128) * contrast / 100 + 128);
  }
  ForEachPixel(src, dst, progress, region, [&](const uint8_t* s, uint8_t* d, int, int) {
    d[0] = table[s[0]];
    d[1] = table[s[1]];
    d[2] = table[s[2]];
    d[3] = 0;
  });
}

}  // namespace

CFilter_RavvivaColori32::CFilter_RavvivaColori32() {
  SetIdentity(26, "03.00.00");
  option.ShowChannels = 1;
  option.AddSlider(0, 1, 200, 50, "__LIVELLO__");
}

void CFilter_RavvivaColori32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const float factor = static_cast<float>(Work.Value[0] * 0.01 + 1.05);
  const int mask = Work.ChannelMask;
  // Channels whose bit is clear keep the source byte (B, G, R order); all of them with mask 15.
  const bool keep[3] = {mask != kChannelAll && !(mask & kChannelBlue), mask != kChannelAll && !(mask & kChannelGreen),
                        mask != kChannelAll && !(mask & kChannelRed)};
  // The kept bytes as a mask over the pixel's B, G, R, A bytes (alpha comes from HsvToRgb).
  s_Pixel32 keptBytes{uint8_t(keep[0] ? 255 : 0), uint8_t(keep[1] ? 255 : 0), uint8_t(keep[2] ? 255 : 0), 0};
  uint32_t kept;
  std::memcpy(&kept, &keptBytes, 4);
  uint8_t saturation[256], value[256];  // the scaled S by S; V stays
  for (int i = 0; i < 256; ++i) {
    saturation[i] = TruncClampByte(i * double(factor));
    value[i] = static_cast<uint8_t>(i);
  }
  // A row at a time through the vectorised converters (the bytes of RgbToHsv255 and HsvToRgb); the
  // kept channels are put back from the source afterwards.
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const size_t n = static_cast<size_t>(std::max(region->Width(), 0));
  std::vector<uint8_t> hsv(4 * n), converted(kept != 0 ? 4 * n : 0);
  ForEachRow(*progress, *region, [&](int y) {
    const uint8_t* s = src.GetPixelPtr(region->Left, y);
    uint8_t* d = dst.GetPixelPtr(region->Left, y);
    RgbToHsvRow(s, hsv.data(), n);
    MapHsvRow(hsv.data(), n, saturation, value);
    if (kept == 0) {
      HsvToRgbRow(hsv.data(), d, n);
      return;
    }
    HsvToRgbRow(hsv.data(), converted.data(), n);
    for (size_t k = 0; k < n; ++k) {
      uint32_t source, out;
      std::memcpy(&source, s + 4 * k, 4);
      std::memcpy(&out, &converted[4 * k], 4);
      out = (out & ~kept) | (source & kept);
      std::memcpy(d + 4 * k, &out, 4);
    }
  });
}

CFilter_ColoriPastello32::CFilter_ColoriPastello32() { SetIdentity(23, "03.00.00"); }

void CFilter_ColoriPastello32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  uint8_t saturation[256], value[256];  // S capped at 42 past 52; the raised V by V
  for (int i = 0; i < 256; ++i) {
    saturation[i] = static_cast<uint8_t>(i > 52 ? 42 : i);
    value[i] = std::max<uint8_t>(TruncClampByte(i * double(1.33f)), 80);
  }
  HsvPass(**Source, **Destination, *progress, *region, saturation, value);
}

CFilter_ColoriPennarello32::CFilter_ColoriPennarello32() { SetIdentity(24, "03.00.00"); }

void CFilter_ColoriPennarello32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  uint8_t saturation[256], value[256];  // S raised by half, V at least 85
  for (int i = 0; i < 256; ++i) {
    saturation[i] = static_cast<uint8_t>(std::min(i + i / 2, 255));
    value[i] = static_cast<uint8_t>(std::max(i, 85));
  }
  HsvPass(**Source, **Destination, *progress, *region, saturation, value);
}

CFilter_ColoriPastelloFast32::CFilter_ColoriPastelloFast32() { SetIdentity(59, "03.00.00"); }

void CFilter_ColoriPastelloFast32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  ChannelTablePass(**Source, **Destination, *progress, *region, 1.125, 80);
}

CFilter_ColoriPennarelloFast32::CFilter_ColoriPennarelloFast32() { SetIdentity(60, "03.00.00"); }

void CFilter_ColoriPennarelloFast32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  ChannelTablePass(**Source, **Destination, *progress, *region, 0.925, 130);
}

TVX_DEFINE_FILTER(CFilter_RavvivaColori32)
TVX_DEFINE_FILTER(CFilter_ColoriPastello32)
TVX_DEFINE_FILTER(CFilter_ColoriPennarello32)
TVX_DEFINE_FILTER(CFilter_ColoriPastelloFast32)
TVX_DEFINE_FILTER(CFilter_ColoriPennarelloFast32)
