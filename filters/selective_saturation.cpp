#include "filters/selective_saturation.h"

// GCC 12 takes the deliberately undefined start value inside its own AVX-512 intrinsics for a fault.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <immintrin.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "filters/colour_models.h"
#include "filters/colour_rows_loop.h"
#include "filters/pixel_loop.h"
#include "surface/surface_data.h"

namespace {

void AddSaturationSliders(s_FiltriOption& option) {
  option.AddSlider(0, 1, 200, 50, "__LIVELLO__");
  option.AddSlider(1, 0, 255, 20, "__SOGLIA__");
}

// The saturation bytes of a row of HSV records scaled by factor[distance], the distance of each source
// pixel's grey value from `reference` (its grey value itself for a reference below 0), truncated and
// held to 0..255; a record left with no saturation gets the no-hue mark. One plain loop the compiler
// keeps in vector registers.
template <bool kFromReference>
__attribute__((always_inline)) inline void ScaleSaturationLoop(const uint8_t* __restrict pixels,
                                                               uint8_t* __restrict hsv, size_t n,
                                                               const float* __restrict factor, int reference) {
  for (size_t k = 0; k < n; ++k) {
    uint32_t p, w;
    std::memcpy(&p, pixels + 4 * k, 4);
    std::memcpy(&w, hsv + 4 * k, 4);
    const int grey = static_cast<int>((77 * ((p >> 16) & 255) + 150 * ((p >> 8) & 255) + 29 * (p & 255)) >> 8);
    const int distance = kFromReference ? std::abs(grey - reference) : grey;
    const double scaled = ((w >> 8) & 255) * static_cast<double>(factor[distance]);
    // scaled >= 255 gives 255, scaled <= 0 gives 0 (a record whose S was 0 among them).
    const uint32_t S = static_cast<uint32_t>(static_cast<int>(std::min(std::max(0.0, scaled), 255.0)));
    const uint32_t H = S == 0 ? 255 : w & 255;
    w = (w & 0xffff0000u) | H | S << 8;
    std::memcpy(hsv + 4 * k, &w, 4);
  }
}

// The loop built for several processors, once for each kind of distance (clang 14 takes no clones of
// a template).
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void ScaleSaturationRowFromReference(
    const uint8_t* __restrict pixels, uint8_t* __restrict hsv, size_t n, const float* __restrict factor,
    int reference) {
  ScaleSaturationLoop<true>(pixels, hsv, n, factor, reference);
}

__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void ScaleSaturationRowFromGrey(
    const uint8_t* __restrict pixels, uint8_t* __restrict hsv, size_t n, const float* __restrict factor,
    int reference) {
  ScaleSaturationLoop<false>(pixels, hsv, n, factor, reference);
}

template <bool kFromReference>
void ScaleSaturationRow(const uint8_t* pixels, uint8_t* hsv, size_t n, const float* factor, int reference) {
  if constexpr (kFromReference) ScaleSaturationRowFromReference(pixels, hsv, n, factor, reference);
  else ScaleSaturationRowFromGrey(pixels, hsv, n, factor, reference);
}

#define TVX_AVX512 __attribute__((target("avx512f,avx512dq,avx512vl,avx512bw")))

bool HasAvx512() {
  static const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                             __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw");
  return avx512;
}

// True when factor[31 ..] are all the same float, bit for bit: the factor of any distance is then
// factor[min(distance, 31)], which a two-register permute finds (the selective filter's table is 1
// past its threshold, 20 by default).
bool FactorsFitOnePermute(const float (&factor)[256]) {
  for (int i = 32; i < 256; ++i)
    if (std::memcmp(&factor[i], &factor[31], sizeof(float)) != 0) return false;
  return true;
}

// ScaleSaturationRow sixteen records at a time, the factor by a permute of the table's first 32
// entries (FactorsFitOnePermute) instead of a gather; the tail by the plain row. The same operations
// as the plain row: the product of the saturation byte and the factor in double (exact), clamped to
// 0..255 and truncated.
template <bool kFromReference>
TVX_AVX512 void ScaleSaturationRowAvx512(const uint8_t* __restrict pixels, uint8_t* __restrict hsv, size_t n,
                                         const float* __restrict factor, int reference) {
  const __m512 low = _mm512_loadu_ps(factor), high = _mm512_loadu_ps(factor + 16);
  const __m512i m255 = _mm512_set1_epi32(255), last = _mm512_set1_epi32(31), ref = _mm512_set1_epi32(reference);
  const __m512d zero = _mm512_setzero_pd(), top = _mm512_set1_pd(255.0);
  size_t k = 0;
  for (; k + 16 <= n; k += 16) {
    const __m512i p = _mm512_loadu_si512(pixels + 4 * k), w = _mm512_loadu_si512(hsv + 4 * k);
    const __m512i B = _mm512_and_si512(p, m255), G = _mm512_and_si512(_mm512_srli_epi32(p, 8), m255);
    const __m512i R = _mm512_and_si512(_mm512_srli_epi32(p, 16), m255);
    const __m512i grey = _mm512_srli_epi32(
        _mm512_add_epi32(_mm512_add_epi32(_mm512_mullo_epi32(R, _mm512_set1_epi32(77)),
                                          _mm512_mullo_epi32(G, _mm512_set1_epi32(150))),
                         _mm512_mullo_epi32(B, _mm512_set1_epi32(29))),
        8);
    const __m512i distance = kFromReference ? _mm512_abs_epi32(_mm512_sub_epi32(grey, ref)) : grey;
    const __m512 f = _mm512_permutex2var_ps(low, _mm512_min_epu32(distance, last), high);
    const __m512i S0 = _mm512_and_si512(_mm512_srli_epi32(w, 8), m255);
    const __m512d lo = _mm512_mul_pd(_mm512_cvtepi32_pd(_mm512_castsi512_si256(S0)),
                                     _mm512_cvtps_pd(_mm512_castps512_ps256(f)));
    const __m512d hi = _mm512_mul_pd(_mm512_cvtepi32_pd(_mm512_extracti64x4_epi64(S0, 1)),
                                     _mm512_cvtps_pd(_mm512_extractf32x8_ps(f, 1)));
    const __m256i slo = _mm512_cvttpd_epi32(_mm512_min_pd(_mm512_max_pd(lo, zero), top));
    const __m256i shi = _mm512_cvttpd_epi32(_mm512_min_pd(_mm512_max_pd(hi, zero), top));
    const __m512i S = _mm512_inserti64x4(_mm512_castsi256_si512(slo), shi, 1);
    const __mmask16 none = _mm512_cmpeq_epi32_mask(S, _mm512_setzero_si512());
    const __m512i H = _mm512_mask_blend_epi32(none, _mm512_and_si512(w, m255), m255);
    const __m512i out = _mm512_or_si512(_mm512_and_si512(w, _mm512_set1_epi32(int(0xffff0000u))),
                                        _mm512_or_si512(H, _mm512_slli_epi32(S, 8)));
    _mm512_storeu_si512(hsv + 4 * k, out);
  }
  ScaleSaturationRow<kFromReference>(pixels + 4 * k, hsv + 4 * k, n - k, factor, reference);
}

// Entry `index` & 7 of a, or of b where `which` has its sign bit set.
__attribute__((target("avx2"))) inline __m256 PickOfTwo(__m256 a, __m256 b, __m256i index, __m256 which) {
  return _mm256_blendv_ps(_mm256_permutevar8x32_ps(a, index), _mm256_permutevar8x32_ps(b, index), which);
}

// The same eight records at a time in AVX2 registers, the factor from the table's first 32 entries by
// four permutes of eight, chosen by bits 3 and 4 of the index.
template <bool kFromReference>
__attribute__((target("avx2"))) void ScaleSaturationRowAvx2(const uint8_t* __restrict pixels, uint8_t* __restrict hsv,
                                                            size_t n, const float* __restrict factor, int reference) {
  const __m256 f0 = _mm256_loadu_ps(factor), f1 = _mm256_loadu_ps(factor + 8);
  const __m256 f2 = _mm256_loadu_ps(factor + 16), f3 = _mm256_loadu_ps(factor + 24);
  const __m256i m255 = _mm256_set1_epi32(255), last = _mm256_set1_epi32(31), ref = _mm256_set1_epi32(reference);
  const __m256d zero = _mm256_setzero_pd(), top = _mm256_set1_pd(255.0);
  size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + 4 * k));
    const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(hsv + 4 * k));
    // The grey value by two multiply-adds of 16-bit words: B and R, then G and A (whose weight is 0).
    const __m256i words = _mm256_set1_epi32(0x00ff00ff);
    const __m256i BR = _mm256_and_si256(p, words), GA = _mm256_and_si256(_mm256_srli_epi32(p, 8), words);
    const __m256i grey = _mm256_srli_epi32(_mm256_add_epi32(_mm256_madd_epi16(BR, _mm256_set1_epi32(77 << 16 | 29)),
                                                            _mm256_madd_epi16(GA, _mm256_set1_epi32(150))),
                                           8);
    const __m256i distance = kFromReference ? _mm256_abs_epi32(_mm256_sub_epi32(grey, ref)) : grey;
    const __m256i index = _mm256_min_epu32(distance, last);
    // blendv takes each lane's sign bit: bit 3 of the index moved there, then bit 4.
    const __m256 bit3 = _mm256_castsi256_ps(_mm256_slli_epi32(index, 28));
    const __m256 bit4 = _mm256_castsi256_ps(_mm256_slli_epi32(index, 27));
    const __m256 low = PickOfTwo(f0, f1, index, bit3), high = PickOfTwo(f2, f3, index, bit3);
    const __m256 f = _mm256_blendv_ps(low, high, bit4);
    const __m256i S0 = _mm256_and_si256(_mm256_srli_epi32(w, 8), m255);
    __m128i S[2];
    for (int half = 0; half < 2; ++half) {
      const __m256d product =
          _mm256_mul_pd(_mm256_cvtepi32_pd(half ? _mm256_extracti128_si256(S0, 1) : _mm256_castsi256_si128(S0)),
                        _mm256_cvtps_pd(half ? _mm256_extractf128_ps(f, 1) : _mm256_castps256_ps128(f)));
      S[half] = _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(product, zero), top));
    }
    const __m256i saturation = _mm256_set_m128i(S[1], S[0]);
    const __m256i none = _mm256_cmpeq_epi32(saturation, _mm256_setzero_si256());
    const __m256i H = _mm256_or_si256(_mm256_and_si256(w, m255), _mm256_and_si256(none, m255));
    const __m256i out = _mm256_or_si256(_mm256_and_si256(w, _mm256_set1_epi32(int(0xffff0000u))),
                                        _mm256_or_si256(H, _mm256_slli_epi32(saturation, 8)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(hsv + 4 * k), out);
  }
  ScaleSaturationRow<kFromReference>(pixels + 4 * k, hsv + 4 * k, n - k, factor, reference);
}

// Every pixel of the region through HSV with its saturation multiplied by factor[distance(pixel)]:
// a row at a time through the vectorised converters.
template <bool kFromReference>
void ScaleSaturation(const CFilterTemplate32& f, CFilterProgress& progress, const s_FilterRegion& region,
                     const float (&factor)[256], int reference) {
  const CSurfaceData& src = **f.Source;
  CSurfaceData& dst = **f.Destination;
  const size_t n = static_cast<size_t>(std::max(region.Width(), 0));
  std::vector<uint8_t> hsv(4 * n);
  static const bool avx512 = HasAvx512(), avx2 = __builtin_cpu_supports("avx2");
  const bool permute = (avx512 || avx2) && FactorsFitOnePermute(factor);
  ForEachRow(progress, region, [&](int y) {
    const uint8_t* s = src.GetPixelPtr(region.Left, y);
    RgbToHsvRow(s, hsv.data(), n);
    if (permute && avx512)
      ScaleSaturationRowAvx512<kFromReference>(s, hsv.data(), n, factor, reference);
    else if (permute)
      ScaleSaturationRowAvx2<kFromReference>(s, hsv.data(), n, factor, reference);
    else
      ScaleSaturationRow<kFromReference>(s, hsv.data(), n, factor, reference);
    HsvToRgbRow(hsv.data(), dst.GetPixelPtr(region.Left, y), n);
  });
}

}  // namespace

void BuildSelectiveSaturationFactors(int level, int threshold, float (&factor)[256]) {
  const float b = static_cast<float>(level * 0.01 + 1.0);
  const float step = threshold != 0 ? 1.0f / static_cast<float>(threshold) : 0.0f;
  float h = 0.0f, f = b;
  for (int d = 0; d <= std::min(threshold, 255); ++d) {  // no factor past distance 255
    factor[d] = f;
    h = h + step;
    f = h * h * (1.0f - b) + b;
  }
  for (int d = std::max(threshold, 0); d < 256; ++d) factor[d] = 1.0f;
}

CFilter_RavvivaColoriSelective32::CFilter_RavvivaColoriSelective32() {
  SetIdentity(49, "03.00.00");
  AddSaturationSliders(option);
}

void CFilter_RavvivaColoriSelective32::Setup(CSurfaceData** source, CSurfaceData** destination,
                                             const s_FiltriValues* values) {
  CFilterTemplate32::Setup(source, destination, values);
  BuildSelectiveSaturationFactors(Work.Value[0], Work.Value[1], factor_);
}

void CFilter_RavvivaColoriSelective32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const s_FilterColor& c = Work.Color[0];
  const int reference = GreyOf(s_Pixel32{c.B, c.G, c.R, c.A});
  ScaleSaturation<true>(*this, *progress, *region, factor_, reference);
}

CFilter_RavvivaColoriBezier32::CFilter_RavvivaColoriBezier32() {
  SetIdentity(53, "03.00.00");
  AddSaturationSliders(option);
}

void CFilter_RavvivaColoriBezier32::Setup(CSurfaceData** source, CSurfaceData** destination,
                                          const s_FiltriValues* values) {
  CFilterTemplate32::Setup(source, destination, values);
  for (int i = 0; i < 256; ++i) factor_[i] = static_cast<float>(Work.Curve[i] * 0.01 + 1.0);
}

void CFilter_RavvivaColoriBezier32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  ScaleSaturation<false>(*this, *progress, *region, factor_, -1);
}

TVX_DEFINE_FILTER(CFilter_RavvivaColoriSelective32)
TVX_DEFINE_FILTER(CFilter_RavvivaColoriBezier32)
