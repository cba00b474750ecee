#include "filters/lab8.h"

// GCC 12 takes the deliberately undefined start value inside its own AVX-512 intrinsics for a fault.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <immintrin.h>

#include <cmath>

// RgbToLab8 a row at a time, eight pixels per step with AVX-512 where the processor has it. The
// sums are those of the per-pixel conversion (each product of a linear channel value and its
// weight, added in the same order); the cube roots come from a polynomial instead of the tangent
// table, good to 5e-9 (the table's line to 3e-8), so that no table but the linear values is read.
// A value off every step of its truncation by more than the per-pixel conversion's band truncates
// as the formula with pow does; a pixel with a value within the band is done again by the
// per-pixel conversion, which takes pow there. lab8_rows_test compares the row with the formula
// over every colour.

namespace lab8 {

namespace {

void PlainRow(const uint8_t* pixels, uint32_t* lab, size_t n, double epsilon) {
  for (size_t k = 0; k < n; ++k) {
    uint8_t L, a, b;
    RgbToLab8(pixels + 4 * k, epsilon, L, a, b);
    lab[k] = L | uint32_t(a) << 8 | uint32_t(b) << 16;
  }
}

// cbrt(2^e) for the binades e = -7..0 of the root's range.
struct Scales {
  Scales() {
    for (int e = -7; e <= 0; ++e) scale[e + 7] = std::cbrt(std::ldexp(1.0, e));
  }
  double scale[8];
};

#define TVX_AVX512 __attribute__((target("avx512f,avx512dq,avx512vl,avx512bw")))

// cbrt(c) for kMinRoot <= c < 2: cbrt(2^e) from `scale`, times cbrt(m) of the mantissa m in [1, 2)
// by a polynomial in m - 1.5 (the degree-8 Chebyshev interpolant, within 5e-9 of it).
TVX_AVX512 inline __m512d Cbrt(__m512d c, __m512d scale) {
  static constexpr double kPoly[9] = {1.1447142419855632,    0.2543808743472805,     -0.05652898596018863,
                                      0.020940304996213133,  -0.00930874678243665,   0.004498476047304578,
                                      -0.002320097939474408, 0.001531939409375127,   -0.0008759678421483841};
  const __m512d e = _mm512_getexp_pd(c);  // -7..0
  const __m512d x = _mm512_sub_pd(_mm512_getmant_pd(c, _MM_MANT_NORM_1_2, _MM_MANT_SIGN_src), _mm512_set1_pd(1.5));
  __m512d y = _mm512_set1_pd(kPoly[8]);
  for (int k = 7; k >= 0; --k) y = _mm512_fmadd_pd(y, x, _mm512_set1_pd(kPoly[k]));
  const __m512i index = _mm512_cvttpd_epi64(_mm512_add_pd(e, _mm512_set1_pd(7.0)));
  return _mm512_mul_pd(_mm512_permutexvar_pd(index, scale), y);
}

// v > epsilon ? cbrt(v) : Linear(v).
TVX_AVX512 inline __m512d Root(__m512d v, __m512d epsilon, __m512d scale) {
  const __m512d c = _mm512_max_pd(v, _mm512_set1_pd(detail::Tables::kMinRoot));
  const __m512d linear = _mm512_add_pd(_mm512_mul_pd(_mm512_set1_pd(7.787), v), _mm512_set1_pd(0.13793103448275862));
  return _mm512_mask_blend_pd(_mm512_cmp_pd_mask(v, epsilon, _CMP_GT_OQ), linear, Cbrt(c, scale));
}

// NearStep of each lane.
TVX_AVX512 inline __mmask8 NearStep(__m512d v) {
  const __m512d big = _mm512_set1_pd(6755399441055744.0);
  const __m512d i = _mm512_sub_pd(_mm512_add_pd(v, big), big);
  const __m512d off = _mm512_abs_pd(_mm512_sub_pd(v, i));
  return _mm512_cmp_pd_mask(i, _mm512_setzero_pd(), _CMP_NEQ_UQ) &
         _mm512_cmp_pd_mask(off, _mm512_set1_pd(detail::Tables::kBand), _CMP_LT_OQ);
}

// The byte of a value truncated to an int, kept in a byte, plus `shift`, through the last scaling:
// static_cast<int>(byte * factor), kept in a byte.
TVX_AVX512 inline __m256i Scaled(__m512d v, int shift, double factor) {
  const __m256i byte = _mm256_set1_epi32(255);
  const __m256i i = _mm256_and_si256(_mm256_add_epi32(_mm512_cvttpd_epi32(v), _mm256_set1_epi32(shift)), byte);
  return _mm256_and_si256(_mm512_cvttpd_epi32(_mm512_mul_pd(_mm512_cvtepi32_pd(i), _mm512_set1_pd(factor))), byte);
}

// linear[i] of eight 32-bit indices; the masked form, whose lanes start defined.
TVX_AVX512 inline __m512d Gather(const double* linear, __m256i i) {
  return _mm512_mask_i32gather_pd(_mm512_setzero_pd(), 0xff, i, linear, 8);
}

// (w0 r + w1 g) + w2 b, each product rounded as the per-pixel tables round it.
TVX_AVX512 inline __m512d Weighted(const double (&w)[3], __m512d r, __m512d g, __m512d b) {
  return _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(_mm512_set1_pd(w[0]), r), _mm512_mul_pd(_mm512_set1_pd(w[1]), g)),
                       _mm512_mul_pd(_mm512_set1_pd(w[2]), b));
}

TVX_AVX512 void RowAvx512(const uint8_t* pixels, uint32_t* lab, size_t n, double epsilon) {
  static const Scales scales;
  const double* linear = detail::kTables.linear;
  const __m256i byte = _mm256_set1_epi32(255);
  const __m512d eps = _mm512_set1_pd(epsilon), scale = _mm512_loadu_pd(scales.scale);
  size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + 4 * k));
    const __m512d b = Gather(linear, _mm256_and_si256(p, byte));
    const __m512d g = Gather(linear, _mm256_and_si256(_mm256_srli_epi32(p, 8), byte));
    const __m512d r = Gather(linear, _mm256_and_si256(_mm256_srli_epi32(p, 16), byte));
    const __m512d X = _mm512_mul_pd(Weighted(detail::kWeights[0], r, g, b), _mm512_set1_pd(1.0521110608435826));
    const __m512d Y = Weighted(detail::kWeights[1], r, g, b);
    const __m512d Z = _mm512_mul_pd(Weighted(detail::kWeights[2], r, g, b), _mm512_set1_pd(0.9184170164304805));
    const __m512d fx = Root(X, eps, scale), fy = Root(Y, eps, scale), fz = Root(Z, eps, scale);
    const __m512d vl = _mm512_sub_pd(_mm512_mul_pd(_mm512_set1_pd(116.0), fy), _mm512_set1_pd(16.0));
    const __m512d va = _mm512_mul_pd(_mm512_set1_pd(500.0), _mm512_sub_pd(fx, fy));
    const __m512d vb = _mm512_mul_pd(_mm512_set1_pd(200.0), _mm512_sub_pd(fy, fz));
    const __m256i a = _mm256_slli_epi32(Scaled(va, 120, 1.0625), 8), b8 = _mm256_slli_epi32(Scaled(vb, 120, 1.0625), 16);
    const __m256i word = _mm256_or_si256(Scaled(vl, 0, 2.55), _mm256_or_si256(a, b8));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(lab + k), word);
    for (unsigned redo = NearStep(vl) | NearStep(va) | NearStep(vb); redo != 0; redo &= redo - 1) {
      const size_t lane = static_cast<size_t>(__builtin_ctz(redo));
      PlainRow(pixels + 4 * (k + lane), lab + k + lane, 1, epsilon);
    }
  }
  PlainRow(pixels + 4 * k, lab + k, n - k, epsilon);
}

}  // namespace

void RgbToLab8Row(const uint8_t* pixels, uint32_t* lab, size_t n, double epsilon) {
  static const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                             __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw");
  (avx512 && epsilon >= detail::Tables::kMinRoot ? RowAvx512 : PlainRow)(pixels, lab, n, epsilon);
}

}  // namespace lab8
