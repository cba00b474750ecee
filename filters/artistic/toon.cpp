#include "filters/artistic/toon.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <immintrin.h>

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

namespace {

// One pixel's window: the image read by rows, the window's bounds and the run's tables.
struct ToonWindow {
  const uint8_t* const* rows;  // rows[wy] points at pixel 0 of row wy of the image read
  const float* rangePair;
  const float* offsetWeights;
  int wx0, wx1, wy0, wy1, q;
};

// The output level of one channel: the weighted mean rounded down to a multiple of the colour step.
inline uint8_t ToonLevel(int64_t sum, double weight, int q) {
  const double level = double(sum) / weight / q;
  const int v = std::clamp(static_cast<int>(std::clamp(level, -1.0, 256.0)), 0, 255);
  return static_cast<uint8_t>(q * v);
}

// The smoothing of one pixel, channel by channel.
void ToonPixelPlain(const ToonWindow& w, int x, int y, uint8_t* d) {
  const uint8_t* c = w.rows[y] + size_t(x) * 4;
  const float* pairB = &w.rangePair[c[0] * 256];
  const float* pairG = &w.rangePair[c[1] * 256];
  const float* pairR = &w.rangePair[c[2] * 256];
  int64_t sumB = 0, sumG = 0, sumR = 0;
  double wB = 0, wG = 0, wR = 0;
  for (int wy = w.wy0; wy < w.wy1; ++wy) {
    const uint8_t* v = w.rows[wy] + size_t(w.wx0) * 4;
    const float* offset = &w.offsetWeights[(wy - y + 100) * 256 + (w.wx0 - x + 100)];
    for (int wx = w.wx0; wx < w.wx1; ++wx, v += 4, ++offset) {
      const double wt = *offset;
      const double b = pairB[v[0]] * wt, gr = pairG[v[1]] * wt, rd = pairR[v[2]] * wt;
      AddTruncated(sumB, v[0] * b);
      AddTruncated(sumG, v[1] * gr);
      AddTruncated(sumR, v[2] * rd);
      wB += b, wG += gr, wR += rd;
    }
  }
  d[0] = ToonLevel(sumB, wB, w.q), d[1] = ToonLevel(sumG, wG, w.q), d[2] = ToonLevel(sumR, wR, w.q), d[3] = 255;
}

// The same pixel with the three channels side by side in the lanes of one vector (the fourth lane
// carries zero weight): the same products, truncations and additions in the same order per channel.
// The truncated sums are held as doubles; they stay whole numbers far below 2^53, so they are exact.
__attribute__((target("avx2"))) void ToonPixelAvx2(const ToonWindow& w, int x, int y, uint8_t* d) {
  const uint8_t* c = w.rows[y] + size_t(x) * 4;
  const float* pairB = &w.rangePair[c[0] * 256];
  const float* pairG = &w.rangePair[c[1] * 256];
  const float* pairR = &w.rangePair[c[2] * 256];
  const __m256d nearOne = _mm256_set1_pd(1.0 - 0x1p-21);
  constexpr int kTrunc = _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC;
  __m256d sum = _mm256_setzero_pd(), weight = _mm256_setzero_pd();
  for (int wy = w.wy0; wy < w.wy1; ++wy) {
    const uint8_t* v = w.rows[wy] + size_t(w.wx0) * 4;
    const float* offset = &w.offsetWeights[(wy - y + 100) * 256 + (w.wx0 - x + 100)];
    for (int wx = w.wx0; wx < w.wx1; ++wx, v += 4, ++offset) {
      const __m256d wt = _mm256_set1_pd(double(*offset));
      const __m256d pair = _mm256_cvtps_pd(_mm_setr_ps(pairB[v[0]], pairG[v[1]], pairR[v[2]], 0.0f));
      int32_t bytes;
      std::memcpy(&bytes, v, 4);
      const __m256d value = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(bytes)));
      const __m256d b = _mm256_mul_pd(pair, wt);
      const __m256d term = _mm256_mul_pd(value, b);
      weight = _mm256_add_pd(weight, b);
      const __m256d whole = _mm256_round_pd(term, kTrunc);
      const __m256d late = _mm256_cmp_pd(_mm256_sub_pd(term, whole), nearOne, _CMP_GE_OQ);
      const __m256d added = _mm256_add_pd(sum, whole);
      sum = _mm256_movemask_pd(late) == 0
                ? added
                : _mm256_blendv_pd(added, _mm256_round_pd(_mm256_add_pd(sum, term), kTrunc), late);
    }
  }
  alignas(32) double s[4], wt[4];
  _mm256_store_pd(s, sum);
  _mm256_store_pd(wt, weight);
  for (int k = 0; k < 3; ++k) d[k] = ToonLevel(static_cast<int64_t>(s[k]), wt[k], w.q);
  d[3] = 255;
}

// Two pixels whose windows have the same shape, A at (x, y) and B at (x + bx, y + by), each in one half
// of an AVX-512 vector laid out as above: the same operations per lane as `ToonPixelAvx2`. (GCC 12 warns
// about the undefined first operand inside its own AVX-512 conversion intrinsics; that operand is unused.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
__attribute__((target("avx512f"))) void ToonPairAvx512(const ToonWindow& w, int x, int y, int bx, int by,
                                                         uint8_t* dA, uint8_t* dB) {
  const uint8_t* cA = w.rows[y] + size_t(x) * 4;
  const uint8_t* cB = w.rows[y + by] + size_t(x + bx) * 4;
  const float* pA0 = &w.rangePair[cA[0] * 256];
  const float* pA1 = &w.rangePair[cA[1] * 256];
  const float* pA2 = &w.rangePair[cA[2] * 256];
  const float* pB0 = &w.rangePair[cB[0] * 256];
  const float* pB1 = &w.rangePair[cB[1] * 256];
  const float* pB2 = &w.rangePair[cB[2] * 256];
  const __m512d nearOne = _mm512_set1_pd(1.0 - 0x1p-21);
  constexpr int kTrunc = _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC;
  __m512d sum = _mm512_setzero_pd(), weight = _mm512_setzero_pd();
  for (int wy = w.wy0; wy < w.wy1; ++wy) {
    const uint8_t* a = w.rows[wy] + size_t(w.wx0) * 4;
    const uint8_t* b = w.rows[wy + by] + size_t(w.wx0 + bx) * 4;
    const float* offset = &w.offsetWeights[(wy - y + 100) * 256 + (w.wx0 - x + 100)];
    for (int wx = w.wx0; wx < w.wx1; ++wx, a += 4, b += 4, ++offset) {
      const __m512d wt = _mm512_set1_pd(double(*offset));
      const __m512d pair = _mm512_cvtps_pd(
          _mm256_setr_ps(pA0[a[0]], pA1[a[1]], pA2[a[2]], 0.0f, pB0[b[0]], pB1[b[1]], pB2[b[2]], 0.0f));
      uint32_t bytesA, bytesB;
      std::memcpy(&bytesA, a, 4);
      std::memcpy(&bytesB, b, 4);
      const __m128i bytes = _mm_cvtsi64_si128(static_cast<int64_t>(bytesA | uint64_t(bytesB) << 32));
      const __m512d value = _mm512_cvtepi32_pd(_mm256_cvtepu8_epi32(bytes));
      const __m512d range = _mm512_mul_pd(pair, wt);
      const __m512d term = _mm512_mul_pd(value, range);
      weight = _mm512_add_pd(weight, range);
      const __m512d whole = _mm512_roundscale_pd(term, kTrunc);
      const __mmask8 late = _mm512_cmp_pd_mask(_mm512_sub_pd(term, whole), nearOne, _CMP_GE_OQ);
      const __m512d added = _mm512_add_pd(sum, whole);
      sum = late == 0 ? added
                      : _mm512_mask_blend_pd(late, added, _mm512_roundscale_pd(_mm512_add_pd(sum, term), kTrunc));
    }
  }
  alignas(64) double s[8], wt[8];
  _mm512_store_pd(s, sum);
  _mm512_store_pd(wt, weight);
  for (int k = 0; k < 3; ++k) {
    dA[k] = ToonLevel(static_cast<int64_t>(s[k]), wt[k], w.q);
    dB[k] = ToonLevel(static_cast<int64_t>(s[k + 4]), wt[k + 4], w.q);
  }
  dA[3] = dB[3] = 255;
}
#pragma GCC diagnostic pop

bool toonPlainPixels = false;

}  // namespace

void CFilter_Toon32::UsePlainPixels(bool plain) { toonPlainPixels = plain; }

void CFilter_Toon32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const ToonParams p = ParamsOf(Work);
  const s_FilterRegion& g = *region;
  if (g.IsEmpty()) return progress->Finish();
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  static const bool avx2 = __builtin_cpu_supports("avx2");
  const auto pixel = avx2 && !toonPlainPixels ? ToonPixelAvx2 : ToonPixelPlain;
  const float step = 100.0f / static_cast<float>(p.passes * g.Height());
  const int r = p.radius;
  std::vector<const uint8_t*> rows(static_cast<size_t>(g.Bottom));
  ToonWindow w{rows.data(), rangePair_.get(), offsetWeights_.get(), 0, 0, 0, 0, p.step};
  static const bool avx512 = __builtin_cpu_supports("avx512f");
  const bool pairs = avx512 && !toonPlainPixels;
  // The window of (x, y) clipped to the part.
  auto windowAt = [&g, r](ToonWindow& at, int x, int y) {
    at.wx0 = std::max(x - r, g.Left), at.wx1 = std::min(x + r, g.Right);
    at.wy0 = std::max(y - r, g.Top), at.wy1 = std::min(y + r, g.Bottom);
  };
  for (int pass = 0; pass < p.passes; ++pass) {
    // The first pass reads the source; later passes work in place, row after row.
    const CSurfaceData& in = pass == 0 ? src : dst;
    for (int y = g.Top; y < g.Bottom; ++y) rows[y] = in.GetPixelPtr(0, y);
    for (int y = g.Top; y < g.Bottom;) {
      if (progress->Stopped()) return progress->Finish();
      if (!pairs || y + 1 == g.Bottom) {
        progress->Add(step);
        uint8_t* d = dst.GetPixelPtr(g.Left, y);
        for (int x = g.Left; x < g.Right; ++x, d += 4) {
          windowAt(w, x, y);
          pixel(w, x, y, d);
        }
        ++y;
        continue;
      }
      // Rows y and y + 1 together, the lower one r pixels behind: (x - r, y + 1) then reads row y only
      // left of x, already done, and row y + 1 only from x - r on, not yet rewritten, and (x, y) reads row
      // y + 1 only from x - r on, so each pixel sees exactly what it sees when the rows run one by one.
      progress->Add(step);
      progress->Add(step);
      uint8_t* const rowA = dst.GetPixelPtr(0, y);
      uint8_t* const rowB = dst.GetPixelPtr(0, y + 1);
      ToonWindow wB = w;
      for (int x = g.Left; x < g.Right + r; ++x) {
        const bool hasA = x < g.Right, hasB = x - r >= g.Left && x - r < g.Right;
        uint8_t* const dA = hasA ? rowA + size_t(x) * 4 : nullptr;
        uint8_t* const dB = hasB ? rowB + size_t(x - r) * 4 : nullptr;
        if (hasA) windowAt(w, x, y);
        if (hasB) windowAt(wB, x - r, y + 1);
        if (hasA && hasB && w.wx0 - x == wB.wx0 - (x - r) && w.wx1 - x == wB.wx1 - (x - r) &&
            w.wy0 - y == wB.wy0 - (y + 1) && w.wy1 - y == wB.wy1 - (y + 1)) {
          ToonPairAvx512(w, x, y, -r, 1, dA, dB);
          continue;
        }
        if (hasA) pixel(w, x, y, dA);
        if (hasB) pixel(wB, x - r, y + 1, dB);
      }
      y += 2;
    }
  }
  progress->Finish();
}

TVX_DEFINE_FILTER(CFilter_Toon32)
