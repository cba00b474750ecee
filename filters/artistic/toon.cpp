#include "filters/artistic/toon.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include <immintrin.h>

#include "filters/colour_row_kernels.h"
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
#pragma GCC diagnostic ignored "-Wuninitialized"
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

// Eight rows at once, one pixel of each in the eight lanes of a vector, one vector per channel. Row
// y0 + k runs r pixels behind row y0 + k - 1 (the pairs above with eight rows), so each pixel reads
// what it reads when the rows run one by one. The rows are copied skewed and transposed: pixel
// (col, y0 + j) at column col + j r, entry j + r, so the eight pixels a tap reads for the eight lanes
// lie side by side and the eight pixels written side by side too; in place, the written pixels go
// back into the copy. Each lane makes the same products, truncations and additions, in the same tap
// order, as `ToonPixelPlain`: a tap outside a lane's window adds a weight of zero, which leaves its
// sums as they were. Rows outside the region and pixels left or right of it are never read.
// The colour weight depends on the levels' difference d alone, through d mod Q: up to 32 distinct
// weights are looked up by register permutes (AVX-512 VBMI), more by gathers.
class ToonBands {
 public:
  static constexpr int kMaxRadius = 20;  // the radius slider's range; the copy grows as r squared

  ToonBands(const s_FilterRegion& g, int r, int q, const float* rangePair, const float* offsetWeights,
            bool permutes)
      : g_(g), r_(r), q_(q), span_(8 + 2 * r), c0_(g.Left - r - r * r), permutes_(permutes && q <= 32) {
    for (int d = 0; d < 256; ++d) {
      difference_[d] = rangePair[d];  // row 0: by the levels' difference
      modulo_[d] = static_cast<uint8_t>(d % q);
    }
    for (int m = 0; m < 32; ++m) weightOfModulo_[m] = m < q ? rangePair[m] : 0.0f;
    offset_.resize(size_t(4) * r * r);
    for (int dy = -r; dy < r; ++dy)
      for (int dx = -r; dx < r; ++dx)
        offset_[size_t(dy + r) * 2 * r + (dx + r)] = offsetWeights[(dy + 100) * 256 + (dx + 100)];
    const int cEnd = g.Right - 1 + 7 * r + (r - 1) + (r - 1) * r;
    // Zeros at first; entries no band fills (outside the region) keep them or an earlier band's pixels,
    // which only lanes that take no weight from them read.
    copy_.resize(size_t(cEnd - c0_ + 1) * span_);
  }

  // One pass over rows y0 .. g.Bottom - 1 of `in` into `dst`; false when the run was stopped.
  bool Pass(const CSurfaceData& in, CSurfaceData& dst, bool inPlace, int y0, CFilterProgress& progress,
            float step);

 private:
  uint32_t* At(int c, int j) { return copy_.data() + size_t(c - c0_) * span_ + (j + r_); }
  template <bool kMasked, bool kPermutes>
  void Step(int x, uint8_t tapMask, const uint8_t* rowMask, const uint8_t* columnMask, uint32_t* out);
  template <bool kMasked>
  void StepOf(int x, uint8_t tapMask, const uint8_t* rowMask, const uint8_t* columnMask, uint32_t* out) {
    if (permutes_) return Step<kMasked, true>(x, tapMask, rowMask, columnMask, out);
    Step<kMasked, false>(x, tapMask, rowMask, columnMask, out);
  }

  const s_FilterRegion g_;
  const int r_, q_, span_, c0_;
  const bool permutes_;
  double difference_[256];
  uint8_t modulo_[256];
  float weightOfModulo_[32];
  std::vector<double> offset_;
  std::vector<uint32_t> copy_;
};

#define TVX_TOON_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq,avx512vbmi")))

// One tap of one channel (picked by `spread`) in the eight lanes: weight = colour weight x offset weight,
// sum = trunc(sum + value x weight), the weights added up.
TVX_TOON_AVX512 inline void ToonTap(__m256i v, __m256i spread, __m512d pair, __m512d w, __m512d& sum, __m512d& weight) {
  constexpr int kTrunc = _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC;
  const __m512d b = _mm512_mul_pd(pair, w);
  weight = _mm512_add_pd(weight, b);
  const __m512d value = _mm512_cvtepi32_pd(_mm256_shuffle_epi8(v, spread));
  sum = _mm512_roundscale_pd(_mm512_add_pd(sum, _mm512_mul_pd(value, b)), kTrunc);
}

// The eight pixels of step x: lane k is pixel (x - k r, y0 + k). Masked, lane k takes tap (dx, dy)
// only where bit k of rowMask[dy + r] and of columnMask[dx + r] are set. `out` gets the eight results.
template <bool kMasked, bool kPermutes>
TVX_TOON_AVX512 void ToonBands::Step(int x, uint8_t tapMask, const uint8_t* rowMask, const uint8_t* columnMask,
                                     uint32_t* out) {
  const int r = r_;
  const __m256i centre = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(At(x, 0)));
  const char z = -1;
  // Byte c of each pixel alone in its 32-bit lane.
  const __m256i spreadB = _mm256_setr_epi8(0, z, z, z, 4, z, z, z, 8, z, z, z, 12, z, z, z, 0, z, z, z, 4, z, z, z, 8,
                                           z, z, z, 12, z, z, z);
  const __m256i spreadG = _mm256_setr_epi8(1, z, z, z, 5, z, z, z, 9, z, z, z, 13, z, z, z, 1, z, z, z, 5, z, z, z, 9,
                                           z, z, z, 13, z, z, z);
  const __m256i spreadR = _mm256_setr_epi8(2, z, z, z, 6, z, z, z, 10, z, z, z, 14, z, z, z, 2, z, z, z, 6, z, z, z,
                                           10, z, z, z, 14, z, z, z);
  // For the permutes: bytes B and G of the eight pixels, then R twice, each alone in a 32-bit lane.
  const __m512i pickBG = _mm512_setr_epi32(0, 4, 8, 12, 16, 20, 24, 28, 1, 5, 9, 13, 17, 21, 25, 29);
  const __m512i pickR = _mm512_setr_epi32(2, 6, 10, 14, 18, 22, 26, 30, 2, 6, 10, 14, 18, 22, 26, 30);
  constexpr __mmask64 kLowBytes = 0x1111111111111111ull;
  const colour_rows::ByteMap modulo(modulo_);
  const __m512 weights0 = _mm512_loadu_ps(weightOfModulo_), weights1 = _mm512_loadu_ps(weightOfModulo_ + 16);
  __m512d sumB = _mm512_setzero_pd(), sumG = sumB, sumR = sumB, weightB = sumB, weightG = sumB, weightR = sumB;
  const double* offset = offset_.data();
  for (int dy = -r; dy < r; ++dy) {
    const uint32_t* row = At(x + dy * r, dy);
    for (int dx = -r; dx < r; ++dx, ++offset) {
      __mmask8 mask = 0xFF;
      if constexpr (kMasked) {
        mask = tapMask & rowMask[dy + r] & columnMask[dx + r];
        if (!mask) continue;
      }
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + ptrdiff_t(dx) * span_));
      const __m256i difference = _mm256_or_si256(_mm256_subs_epu8(v, centre), _mm256_subs_epu8(centre, v));
      __m512d pairB, pairG, pairR;
      if constexpr (kPermutes) {
        const __m512i m = modulo(_mm512_zextsi256_si512(difference));
        const __m512 bg = _mm512_permutex2var_ps(weights0, _mm512_maskz_permutexvar_epi8(kLowBytes, pickBG, m), weights1);
        const __m512 rr = _mm512_permutex2var_ps(weights0, _mm512_maskz_permutexvar_epi8(kLowBytes, pickR, m), weights1);
        pairB = _mm512_cvtps_pd(_mm512_castps512_ps256(bg));
        pairG = _mm512_cvtps_pd(_mm512_extractf32x8_ps(bg, 1));
        pairR = _mm512_cvtps_pd(_mm512_castps512_ps256(rr));
        if constexpr (kMasked) {
          pairB = _mm512_maskz_mov_pd(mask, pairB);
          pairG = _mm512_maskz_mov_pd(mask, pairG);
          pairR = _mm512_maskz_mov_pd(mask, pairR);
        }
      } else {
        const __m512d none = _mm512_setzero_pd();
        pairB = _mm512_mask_i32gather_pd(none, mask, _mm256_shuffle_epi8(difference, spreadB), difference_, 8);
        pairG = _mm512_mask_i32gather_pd(none, mask, _mm256_shuffle_epi8(difference, spreadG), difference_, 8);
        pairR = _mm512_mask_i32gather_pd(none, mask, _mm256_shuffle_epi8(difference, spreadR), difference_, 8);
      }
      const __m512d w = _mm512_set1_pd(*offset);
      ToonTap(v, spreadB, pairB, w, sumB, weightB);
      ToonTap(v, spreadG, pairG, w, sumG, weightG);
      ToonTap(v, spreadR, pairR, w, sumR, weightR);
    }
  }
  const __m512d sum[3] = {sumB, sumG, sumR}, weight[3] = {weightB, weightG, weightR};
  // ToonLevel in every lane: the same divisions, clamps and truncation.
  const __m512d qd = _mm512_set1_pd(q_);
  const __m256i q = _mm256_set1_epi32(q_);
  __m256i pixels = _mm256_set1_epi32(int(0xFF000000u));
  for (int ch = 0; ch < 3; ++ch) {
    __m512d level = _mm512_div_pd(_mm512_div_pd(sum[ch], weight[ch]), qd);
    level = _mm512_min_pd(_mm512_max_pd(level, _mm512_set1_pd(-1.0)), _mm512_set1_pd(256.0));
    __m256i v = _mm512_cvttpd_epi32(level);
    v = _mm256_min_epi32(_mm256_max_epi32(v, _mm256_setzero_si256()), _mm256_set1_epi32(255));
    const __m256i byte = _mm256_and_si256(_mm256_mullo_epi32(v, q), _mm256_set1_epi32(255));  // as uint8_t takes it
    pixels = _mm256_or_si256(pixels, _mm256_slli_epi32(byte, 8 * ch));
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), pixels);
}

TVX_TOON_AVX512 bool ToonBands::Pass(const CSurfaceData& in, CSurfaceData& dst, bool inPlace, int y0,
                                     CFilterProgress& progress, float step) {
  const int r = r_, L = g_.Left, R = g_.Right, T = g_.Top, B = g_.Bottom;
  std::vector<uint8_t> rowMask(size_t(2) * r), columnMask(size_t(2) * r);
  for (; y0 < B; y0 += 8) {
    if (progress.Stopped()) return false;
    const int rows = std::min(8, B - y0);
    for (int k = 0; k < rows; ++k) progress.Add(step);
    for (int j = std::max(-r, T - y0); j < std::min(rows + r - 1, B - y0); ++j) {
      const uint8_t* s = in.GetPixelPtr(L, y0 + j);
      for (int col = L; col < R; ++col, s += 4) std::memcpy(At(col + j * r, j), s, 4);
    }
    // Lane k takes row offset dy where row y0 + k + dy lies in the region.
    for (int dy = -r; dy < r; ++dy) {
      uint8_t bits = 0;
      for (int k = 0; k < rows; ++k) bits |= uint8_t((y0 + k + dy >= T && y0 + k + dy < B) << k);
      rowMask[dy + r] = bits;
    }
    const bool rowsWhole = rows == 8 && y0 - r >= T && y0 + 7 + r <= B;
    uint8_t* d[8];
    for (int k = 0; k < rows; ++k) d[k] = dst.GetPixelPtr(0, y0 + k);
    alignas(32) uint32_t out[8];
    const int last = R - 1 + (rows - 1) * r;
    for (int x = L; x <= last; ++x) {
      if (((x - L) & 255) == 255 && progress.Stopped()) return false;
      uint8_t lanes = 0;
      for (int k = 0; k < rows; ++k) lanes |= uint8_t((x - k * r >= L && x - k * r < R) << k);
      if (rowsWhole && x - 7 * r - r >= L && x + r <= R) {
        StepOf<false>(x, 0xFF, nullptr, nullptr, out);
      } else {
        for (int dx = -r; dx < r; ++dx) {
          uint8_t bits = 0;
          for (int k = 0; k < rows; ++k) bits |= uint8_t((x - k * r + dx >= L && x - k * r + dx < R) << k);
          columnMask[dx + r] = bits;
        }
        StepOf<true>(x, lanes, rowMask.data(), columnMask.data(), out);
      }
      for (int k = 0; k < rows; ++k)
        if (lanes >> k & 1) std::memcpy(d[k] + size_t(x - k * r) * 4, &out[k], 4);
      if (inPlace) _mm256_mask_storeu_epi32(At(x, 0), lanes, _mm256_load_si256(reinterpret_cast<const __m256i*>(out)));
    }
  }
  return true;
}
#pragma GCC diagnostic pop

}  // namespace

int& CFilter_Toon32::VectorLevel() {
  static int level = [] {
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq"))
      return __builtin_cpu_supports("avx512vbmi") ? kBandsPermuted : kBandsGathered;
    if (__builtin_cpu_supports("avx512f")) return kRowPairs;
    return __builtin_cpu_supports("avx2") ? kPixelAvx2 : kPlain;
  }();
  return level;
}

void CFilter_Toon32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const ToonParams p = ParamsOf(Work);
  const s_FilterRegion& g = *region;
  if (g.IsEmpty()) return progress->Finish();
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int level = VectorLevel();
  const auto pixel = level >= kPixelAvx2 ? ToonPixelAvx2 : ToonPixelPlain;
  const float step = 100.0f / static_cast<float>(p.passes * g.Height());
  const int r = p.radius;
  std::vector<const uint8_t*> rows(static_cast<size_t>(g.Bottom));
  ToonWindow w{rows.data(), rangePair_.get(), offsetWeights_.get(), 0, 0, 0, 0, p.step};
  const bool pairs = level >= kRowPairs;
  // The window of (x, y) clipped to the part.
  auto windowAt = [&g, r](ToonWindow& at, int x, int y) {
    at.wx0 = std::max(x - r, g.Left), at.wx1 = std::min(x + r, g.Right);
    at.wy0 = std::max(y - r, g.Top), at.wy1 = std::min(y + r, g.Bottom);
  };
  std::optional<ToonBands> bands;
  if (level >= kBandsGathered && r <= ToonBands::kMaxRadius)
    bands.emplace(g, r, p.step, rangePair_.get(), offsetWeights_.get(), level >= kBandsPermuted);
  for (int pass = 0; pass < p.passes; ++pass) {
    // The first pass reads the source; later passes work in place, row after row.
    const CSurfaceData& in = pass == 0 ? src : dst;
    if (bands) {
      const bool inPlace = pass > 0 || in.GetPixelPtr(0, g.Top) == dst.GetPixelPtr(0, g.Top);
      if (!bands->Pass(in, dst, inPlace, g.Top, *progress, step)) return progress->Finish();
      continue;
    }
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
