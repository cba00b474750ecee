#include "filters/channel_looks.h"

#include <algorithm>
#include <array>

#include "surface/surface_data.h"

namespace {

// Every pixel of the region: look(source pixel, destination pixel) writes B, G, R; alpha becomes 0.
template <class LookFn>
void ForEachPixel(CFilterProgress& progress, const s_FilterRegion& region, const CSurfaceData& source,
                  CSurfaceData& destination, LookFn&& look) {
  ForEachRow(progress, region, [&](int y) {
    const uint8_t* s = source.GetPixelPtr(region.Left, y);
    uint8_t* d = destination.GetPixelPtr(region.Left, y);
    for (int x = region.Left; x < region.Right; ++x, s += 4, d += 4) {
      look(s, d);
      d[3] = 0;
    }
  });
}

// The divisor of Acqua and Africa from the slider value; kept at 1 or more, so that a value from
// outside the slider's range cannot divide by zero or turn the results negative.
int Divisor(int32_t value, int base) { return static_cast<int>(std::clamp<int64_t>(int64_t(value) + base, 1, 1 << 20)); }

uint8_t Top255(int v) { return static_cast<uint8_t>(std::min(v, 255)); }

}  // namespace

CFilter_Acqua32::CFilter_Acqua32() {
  SetIdentity(13, "03.00.00");
  option.AddSlider(0, 1, 30, 15, "__DETTAGLIO__");
}

void CFilter_Acqua32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const int k = Divisor(Work.Value[0], 110);
  ForEachPixel(*progress, *region, **Source, **Destination, [k](const uint8_t* s, uint8_t* d) {
    // 64 bits (and the last square unsigned): with the smallest divisor the values grow past 32 bits.
    const int64_t e = int64_t(s[1] - s[0]) * (s[1] - s[0]) / k;
    const int64_t f = (e - s[0]) * (e - s[0]) / k;
    const uint64_t ef = static_cast<uint64_t>(e > f ? e - f : f - e);
    const uint64_t g = ef * ef / static_cast<uint64_t>(k);
    d[0] = static_cast<uint8_t>(std::min<int64_t>(e, 255));
    d[1] = static_cast<uint8_t>(std::min<int64_t>(f, 255));
    d[2] = static_cast<uint8_t>(std::min<uint64_t>(g, 255));
  });
}

CFilter_Africa32::CFilter_Africa32() {
  SetIdentity(14, "03.00.00");
  option.AddSlider(0, 1, 50, 25, "__DETTAGLIO__");
}

void CFilter_Africa32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const int k = Divisor(Work.Value[0], 220);
  ForEachPixel(*progress, *region, **Source, **Destination, [k](const uint8_t* s, uint8_t* d) {
    const int b = s[0], g = s[1], r = s[2];
    d[2] = Top255(b * g / k);
    d[1] = Top255(r * b / k);
    d[0] = Top255(g * r / k);
  });
}

CFilter_Ice32::CFilter_Ice32() {
  SetIdentity(12, "03.00.00");
  option.AddSlider(0, 1, 20, 10, "__DETTAGLIO__");
}

void CFilter_Ice32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const float factor = static_cast<float>(Work.Value[0] * 0.05 + 1.0);
  // |c - the other two| runs up to 510.
  std::array<uint8_t, 768> table;
  for (int i = 0; i < 768; ++i) table[i] = static_cast<uint8_t>(std::clamp(double(i) * factor, 0.0, 255.0));
  ForEachPixel(*progress, *region, **Source, **Destination, [&table](const uint8_t* s, uint8_t* d) {
    const int b = s[0], g = s[1], r = s[2];
    d[2] = table[std::abs(r - g - b)];
    d[1] = table[std::abs(g - b - r)];
    d[0] = table[std::abs(b - r - g)];
  });
}

TVX_DEFINE_FILTER(CFilter_Acqua32)
TVX_DEFINE_FILTER(CFilter_Africa32)
TVX_DEFINE_FILTER(CFilter_Ice32)
