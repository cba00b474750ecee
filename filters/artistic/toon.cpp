#include "filters/artistic/toon.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "surface/surface_data.h"

namespace {

// The run's parameters as the filter reads them: radius and passes are 16-bit values.
struct ToonParams {
  int radius, passes, step;
  float scale;
};

// A radius above 100 would read past the offset table and 0 would leave an empty window; passes,
// the colour step and the distance scale below 1 count as 1.
ToonParams ParamsOf(const s_FiltriValues& v) {
  return {std::clamp<int>(static_cast<int16_t>(v.Value[0]), 1, CFilter_Toon32::kMaxRadius),
          std::max<int>(static_cast<int16_t>(v.Value[1]), 1), std::max<int32_t>(v.Value[2], 1),
          static_cast<float>(std::max<int32_t>(v.Value[3], 1))};
}

// sum = trunc(sum + term), as one double addition would give it, for a term >= 0 and sums below 2^31.
// Below 2^31 a double's step is at most 2^-22, so the addition can round up to the next integer only
// when the term's fraction lies within 2^-23 of 1; elsewhere the integer parts add exactly, and the
// running sum no longer waits on a conversion at every pixel.
inline void AddTruncated(int64_t& sum, double term) {
  const auto whole = static_cast<int64_t>(term);
  if (term - double(whole) < 1.0 - 0x1p-21)
    sum += whole;
  else
    sum = static_cast<int64_t>(double(sum) + term);
}

}  // namespace

CFilter_Toon32::CFilter_Toon32()
    : rangeBase_(new float[264]()),
      rangePair_(new float[67600]()),
      distanceBase_(new float[264]()),
      offsetWeights_(new float[67600]()) {
  SetIdentity(144, "03.00.00");
  option.AddSlider(0, 1, 20, 5, "__DEFINIZIONEIMMAGINE__", kSliderLength);
  option.AddSlider(1, 1, 10, 2, "__RAGGIO__");
  option.AddSlider(2, 1, 100, 25, "__COLORE__");
  option.AddSlider(3, 1, 100, 100, "__LIVELLO__");
}

CFilter_Toon32::~CFilter_Toon32() = default;

void CFilter_Toon32::BuildRangeTable(int period, float sigma, uint8_t shape) {
  if (shape != 2 || period < 1) return;
  for (int n = 0; n < 256; ++n)
    rangeBase_[n] = static_cast<float>(std::exp(-double(static_cast<float>(n / 255.0)) / sigma));
  for (int j = 0; j < 256; ++j)
    for (int k = 0; k < 256; ++k)
      rangePair_[j * 256 + k] = static_cast<float>(100.0 * rangeBase_[std::abs(j - k) % period]);
}

void CFilter_Toon32::BuildSpatialTable(float scale) {
  if (scale == 0.0f) return;
  for (int d = 0; d <= 200; ++d) distanceBase_[d] = static_cast<float>(std::exp(-double(d) / (2.0 * scale)));
  for (int dy = -100; dy <= 100; ++dy)
    for (int dx = -100; dx <= 100; ++dx)
      offsetWeights_[(dy + 100) * 256 + (dx + 100)] =
          distanceBase_[static_cast<int>(std::sqrt(double(dx * dx + dy * dy)))];
}

void CFilter_Toon32::Setup(CSurfaceData** source, CSurfaceData** destination, const s_FiltriValues* values) {
  CFilterTemplate32::Setup(source, destination, values);
  const ToonParams p = ParamsOf(Work);
  float sigma = static_cast<float>(p.step * 0.0025 + 0.15);
  if (sigma < 0.00001f) sigma = 0.00001f;
  BuildRangeTable(p.step, sigma, 2);
  BuildSpatialTable(p.scale);
}

void CFilter_Toon32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const ToonParams p = ParamsOf(Work);
  const s_FilterRegion& g = *region;
  if (g.IsEmpty()) return progress->Finish();
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const float step = 100.0f / static_cast<float>(p.passes * g.Height());
  const int r = p.radius, q = p.step;
  for (int pass = 0; pass < p.passes; ++pass) {
    // The first pass reads the source; later passes work in place, row after row.
    const CSurfaceData& in = pass == 0 ? src : dst;
    for (int y = g.Top; y < g.Bottom; ++y) {
      if (progress->Stopped()) return progress->Finish();
      progress->Add(step);
      const int wy0 = std::max(y - r, g.Top), wy1 = std::min(y + r, g.Bottom);
      for (int x = g.Left; x < g.Right; ++x) {
        const int wx0 = std::max(x - r, g.Left), wx1 = std::min(x + r, g.Right);
        const uint8_t* c = in.GetPixelPtr(x, y);
        const float* pairB = &rangePair_[c[0] * 256];
        const float* pairG = &rangePair_[c[1] * 256];
        const float* pairR = &rangePair_[c[2] * 256];
        int64_t sumB = 0, sumG = 0, sumR = 0;
        double wB = 0, wG = 0, wR = 0;
        for (int wy = wy0; wy < wy1; ++wy) {
          const uint8_t* v = in.GetPixelPtr(wx0, wy);
          const float* offset = &offsetWeights_[(wy - y + 100) * 256 + (wx0 - x + 100)];
          for (int wx = wx0; wx < wx1; ++wx, v += 4, ++offset) {
            const double w = *offset;
            const double b = pairB[v[0]] * w, gr = pairG[v[1]] * w, rd = pairR[v[2]] * w;
            AddTruncated(sumB, v[0] * b);
            AddTruncated(sumG, v[1] * gr);
            AddTruncated(sumR, v[2] * rd);
            wB += b, wG += gr, wR += rd;
          }
        }
        auto out = [q](int64_t sum, double weight) {
          const double level = double(sum) / weight / q;
          const int v = std::clamp(static_cast<int>(std::clamp(level, -1.0, 256.0)), 0, 255);
          return static_cast<uint8_t>(q * v);
        };
        uint8_t* d = dst.GetPixelPtr(x, y);
        d[0] = out(sumB, wB), d[1] = out(sumG, wG), d[2] = out(sumR, wR), d[3] = 255;
      }
    }
  }
  progress->Finish();
}

TVX_DEFINE_FILTER(CFilter_Toon32)
