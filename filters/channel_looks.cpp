/*
 * Three colour looks that compute each output pixel from the source pixel at the same place. Acqua
 * and Africa turn their slider into a divisor and fill member tables in Setup, which must run
 * before Apply indexes them; Apply only reads those tables. Ice needs no Setup, as each Apply
 * builds its small table on the stack. All three share the local ForEachPixel for the walk over
 * the region.
 */
#include "filters/channel_looks.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "surface/surface_data.h"

namespace {

// Every pixel of the region: look(source pixel, destination pixel) writes B, G, R; alpha becomes 0.
template <class LookFn>
void ForEachPixel(CFilterProgress& progress, const s_FilterRegion& region, const CSurfaceData& source,
                  CSurfaceData& destination, LookFn&& look) {
  // Each look reads the source bytes it needs before writing, so source and destination may be the
  // same pixel.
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

}  // namespace

CFilter_Acqua32::CFilter_Acqua32() {
  SetIdentity(13, "03.00.00");
  option.AddSlider(0, 1, 30, 15, "__DETTAGLIO__");
}

void CFilter_Acqua32::Setup(CSurfaceData** source, CSurfaceData** destination, const s_FiltriValues* values) {
  // Work.Value is read just below, so the base Setup has to come first.
  CFilterTemplate32::Setup(source, destination, values);
  const uint64_t k = static_cast<uint64_t>(Divisor(Work.Value[0], 110));
  auto square = [k](int64_t v) { return static_cast<uint64_t>(v * v) / k; };
  squareE_.resize(256);
  for (int v = 0; v < 256; ++v) squareE_[v] = static_cast<uint32_t>(square(v));
  // e - B runs from -255 to the largest e; (65,025 + 255)^2 / 1 still fits 32 bits.
  squareF_.resize(squareE_[255] + 256);
  // Entry i holds the square for e - B = i - 255. With k = 125, e reaches 520, so the 776 entries
  // end exactly at the largest index, 520 + 255.
  for (size_t i = 0; i < squareF_.size(); ++i) squareF_[i] = static_cast<uint32_t>(square(int64_t(i) - 255));
  squareG_.clear();
  // Clearing first keeps a repeated Setup from appending to old entries. With k = 125 the table
  // stops after v = 178 (253), since 179 already gives 256.
  for (int64_t v = 0; square(v) < 255; ++v) squareG_.push_back(static_cast<uint8_t>(square(v)));
}

void CFilter_Acqua32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const uint32_t* squareE = squareE_.data();
  const uint32_t* squareF = squareF_.data();
  const uint8_t* squareG = squareG_.data();
  const uint32_t gLimit = static_cast<uint32_t>(squareG_.size());
  ForEachPixel(*progress, *region, **Source, **Destination, [&](const uint8_t* s, uint8_t* d) {
    // Both e and f go on unclamped; only the written bytes are limited. With k = 125, B = 40 and G
    // = 140 give e = 80, f = 12 and a red of 36. Source red is not used.
    const uint32_t e = squareE[s[1] > s[0] ? s[1] - s[0] : s[0] - s[1]];
    const uint32_t f = squareF[e + 255 - s[0]];
    const uint32_t ef = e > f ? e - f : f - e;
    d[0] = static_cast<uint8_t>(std::min<uint32_t>(e, 255));
    d[1] = static_cast<uint8_t>(std::min<uint32_t>(f, 255));
    d[2] = ef < gLimit ? squareG[ef] : 255;
  });
}

CFilter_Africa32::CFilter_Africa32() {
  SetIdentity(14, "03.00.00");
  option.AddSlider(0, 1, 50, 25, "__DETTAGLIO__");
}

void CFilter_Africa32::Setup(CSurfaceData** source, CSurfaceData** destination, const s_FiltriValues* values) {
  CFilterTemplate32::Setup(source, destination, values);
  const int k = Divisor(Work.Value[0], 220);
  quotient_.resize(255 * 255 + 1);
  // With k = 245, the product 200 x 100 gives 81, and 65,025 gives 265, stored as 255.
  for (int n = 0; n <= 255 * 255; ++n) quotient_[n] = static_cast<uint8_t>(std::min(n / k, 255));
}

void CFilter_Africa32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const uint8_t* q = quotient_.data();
  ForEachPixel(*progress, *region, **Source, **Destination, [q](const uint8_t* s, uint8_t* d) {
    const int b = s[0], g = s[1], r = s[2];
    d[2] = q[b * g];
    d[1] = q[r * b];
    d[0] = q[g * r];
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
  // Clamping precedes the cast because the scaled value can exceed a byte: 250 x 1.5 = 375 becomes
  // 255.
  for (int i = 0; i < 768; ++i) table[i] = static_cast<uint8_t>(std::clamp(double(i) * factor, 0.0, 255.0));
  ForEachPixel(*progress, *region, **Source, **Destination, [&table](const uint8_t* s, uint8_t* d) {
    const int b = s[0], g = s[1], r = s[2];
    // A grey c yields |c - 2c| = c in every channel, so greys stay grey and only brighten by the
    // factor.
    d[2] = table[std::abs(r - g - b)];
    d[1] = table[std::abs(g - b - r)];
    d[0] = table[std::abs(b - r - g)];
  });
}

TVX_DEFINE_FILTER(CFilter_Acqua32)
TVX_DEFINE_FILTER(CFilter_Africa32)
TVX_DEFINE_FILTER(CFilter_Ice32)
