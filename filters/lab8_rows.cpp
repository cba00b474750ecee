#include "filters/lab8.h"

// GCC 12 takes the deliberately undefined start value inside its own AVX-512 intrinsics for a fault.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <immintrin.h>

#include <cmath>
#include <cstring>

#include "filters/colour_row_kernels.h"

// RgbToLab8 a row at a time, eight pixels per step with AVX-512 where the processor has it. The
// sums are those of the per-pixel conversion (each product of a linear channel value and its
// weight, added in the same order); the cube roots come from a polynomial instead of the tangent
// table, good to 5e-9 (the table's line to 3e-8), so that no table but the linear values is read.
// A value off every step of its truncation by more than the per-pixel conversion's band truncates
// as the formula with pow does; a pixel with a value within the band is done again by the
// per-pixel conversion, which takes pow there. lab8_rows_test compares the row with the formula
// over every colour. The row runs sixteen pixels a step in single precision (RowAvx512Float, below)
// with a wider band; the eight-pixel double kernel takes the last pixels of a row. Processors with
// AVX2 and FMA but no AVX-512 run the same single-precision arithmetic eight pixels a step
// (RowAvx2Float), the per-pixel conversion taking the last pixels.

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

// The same sixteen pixels at a time in single precision: the linear values as floats, the sums and
// the cube roots (a degree-7 polynomial) in floats. Every value then lies within 2e-4 of the
// formula's (the exhaustive test still passes with a band of 2e-4), so the band for a redo by the
// per-pixel conversion is 1e-3, a five-fold margin; and a pixel with X, Y or Z near epsilon, where
// the formula changes from the linear part to the root, is redone too.
struct FloatTables {
  FloatTables() {
    for (int i = 0; i < 256; ++i) {
      linear[i] = static_cast<float>(detail::kTables.linear[i]);
      uint32_t bits;
      std::memcpy(&bits, &linear[i], 4);
      for (int j = 0; j < 4; ++j) linearByte[j][i] = static_cast<uint8_t>(bits >> (8 * j));
    }
    for (int e = -7; e <= 0; ++e) scale[e + 7] = static_cast<float>(std::cbrt(std::ldexp(1.0, e)));
    for (int e = 8; e < 16; ++e) scale[e] = 0.0f;
  }
  float linear[256];
  uint8_t linearByte[4][256];  // byte j of each linear float
  float scale[16];
};

// The linear floats of the B, G and R bytes of sixteen pixels p: the four bytes of each float by byte
// maps of all 64 bytes of p at once, then gathered into place by shifts.
struct LinearBytes {
  __attribute__((target("avx512f,avx512bw,avx512vbmi"))) explicit LinearBytes(const FloatTables& t)
      : byte0(t.linearByte[0]), byte1(t.linearByte[1]), byte2(t.linearByte[2]), byte3(t.linearByte[3]) {}
  __attribute__((target("avx512f,avx512bw,avx512vbmi"))) void operator()(__m512i p, __m512& b, __m512& g,
                                                                         __m512& r) const {
    const __m512i t0 = byte0(p), t1 = byte1(p), t2 = byte2(p), t3 = byte3(p);
    // Channel c sits in byte c of each pixel's word: byte c of t_j goes to byte j of the float.
    b = _mm512_castsi512_ps(Merge(t0, _mm512_slli_epi32(t1, 8), _mm512_slli_epi32(t2, 16), _mm512_slli_epi32(t3, 24)));
    g = _mm512_castsi512_ps(Merge(_mm512_srli_epi32(t0, 8), t1, _mm512_slli_epi32(t2, 8), _mm512_slli_epi32(t3, 16)));
    r = _mm512_castsi512_ps(Merge(_mm512_srli_epi32(t0, 16), _mm512_srli_epi32(t1, 8), t2, _mm512_slli_epi32(t3, 8)));
  }
  // Byte 0 of a, 1 of b, 2 of c, 3 of d.
  __attribute__((target("avx512f,avx512bw,avx512vbmi"))) static __m512i Merge(__m512i a, __m512i b, __m512i c,
                                                                                __m512i d) {
    const __m512i low = _mm512_ternarylogic_epi32(a, b, _mm512_set1_epi32(0x000000ff), 0xe4);
    const __m512i high = _mm512_ternarylogic_epi32(c, d, _mm512_set1_epi32(0x00ff0000), 0xe4);
    return _mm512_mask_blend_epi16(0xaaaaaaaa, low, high);
  }
  colour_rows::ByteMap byte0, byte1, byte2, byte3;
};

const FloatTables& TheFloatTables() {
  static const FloatTables tables;
  return tables;
}

// The single-precision cbrt(m) of a mantissa m in [1, 2), by powers of m - 1.5: the degree-7
// Chebyshev interpolant (within 1.4e-7 of the root, Horner's rounding included).
constexpr float kPolyF[8] = {1.1447142681502127f,    0.25438092817468794f,  -0.05653236631602221f,
                             0.020938568834750093f,  -0.009240756147416818f, 0.004512432061012817f,
                             -0.0027568923622425245f, 0.0014999374758417616f};

// Cbrt in single precision, sixteen lanes.
TVX_AVX512 inline __m512 CbrtF(__m512 c, __m512 scale) {
  const __m512 e = _mm512_getexp_ps(c);  // -7..0
  const __m512 x = _mm512_sub_ps(_mm512_getmant_ps(c, _MM_MANT_NORM_1_2, _MM_MANT_SIGN_src), _mm512_set1_ps(1.5f));
  __m512 y = _mm512_set1_ps(kPolyF[7]);
  for (int k = 6; k >= 0; --k) y = _mm512_fmadd_ps(y, x, _mm512_set1_ps(kPolyF[k]));
  const __m512i index = _mm512_cvttps_epi32(_mm512_add_ps(e, _mm512_set1_ps(7.0f)));
  return _mm512_mul_ps(_mm512_permutexvar_ps(index, scale), y);
}

// v > epsilon ? cbrt(v) : Linear(v); `unsure` gets the lanes too near epsilon to choose.
TVX_AVX512 inline __m512 RootF(__m512 v, __m512 epsilon, __m512 scale, __mmask16& unsure) {
  const __m512 c = _mm512_max_ps(v, _mm512_set1_ps(static_cast<float>(detail::Tables::kMinRoot)));
  const __m512 linear = _mm512_fmadd_ps(_mm512_set1_ps(7.787f), v, _mm512_set1_ps(0.13793103448275862f));
  const __m512 off = _mm512_abs_ps(_mm512_sub_ps(v, epsilon));
  unsure |= _mm512_cmp_ps_mask(off, _mm512_mul_ps(epsilon, _mm512_set1_ps(1e-5f)), _CMP_LT_OQ);
  return _mm512_mask_blend_ps(_mm512_cmp_ps_mask(v, epsilon, _CMP_GT_OQ), linear, CbrtF(c, scale));
}

TVX_AVX512 inline __mmask16 NearStepF(__m512 v) {
  const __m512 i = _mm512_roundscale_ps(v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  const __m512 off = _mm512_abs_ps(_mm512_sub_ps(v, i));
  return _mm512_cmp_ps_mask(i, _mm512_setzero_ps(), _CMP_NEQ_UQ) &
         _mm512_cmp_ps_mask(off, _mm512_set1_ps(detail::kFloatBand), _CMP_LT_OQ);
}

TVX_AVX512 inline __m512 WeightedF(const double (&w)[3], __m512 r, __m512 g, __m512 b) {
  const __m512 w0 = _mm512_set1_ps(static_cast<float>(w[0])), w1 = _mm512_set1_ps(static_cast<float>(w[1]));
  return _mm512_fmadd_ps(_mm512_set1_ps(static_cast<float>(w[2])), b, _mm512_fmadd_ps(w1, g, _mm512_mul_ps(w0, r)));
}

__attribute__((target("avx512f,avx512dq,avx512vl,avx512bw,avx512vbmi"))) void RowAvx512Float(const uint8_t* pixels,
                                                                                              uint32_t* lab, size_t n,
                                                                                              double epsilon) {
  const FloatTables& tables = TheFloatTables();
  const LinearBytes linearOf(tables);
  const __m512i byte = _mm512_set1_epi32(255);
  const __m512 eps = _mm512_set1_ps(static_cast<float>(epsilon)), scale = _mm512_loadu_ps(tables.scale);
  const colour_rows::ByteMap lightness(detail::kTables.lightness), opponent(detail::kTables.opponent);
  size_t k = 0;
  for (; k + 16 <= n; k += 16) {
    __m512 b, g, r;
    linearOf(_mm512_loadu_si512(pixels + 4 * k), b, g, r);
    const __m512 X = _mm512_mul_ps(WeightedF(detail::kWeights[0], r, g, b), _mm512_set1_ps(1.0521110608435826f));
    const __m512 Y = WeightedF(detail::kWeights[1], r, g, b);
    const __m512 Z = _mm512_mul_ps(WeightedF(detail::kWeights[2], r, g, b), _mm512_set1_ps(0.9184170164304805f));
    __mmask16 unsure = 0;
    const __m512 fx = RootF(X, eps, scale, unsure), fy = RootF(Y, eps, scale, unsure);
    const __m512 fz = RootF(Z, eps, scale, unsure);
    const __m512 vl = _mm512_fmsub_ps(_mm512_set1_ps(116.0f), fy, _mm512_set1_ps(16.0f));
    const __m512 va = _mm512_mul_ps(_mm512_set1_ps(500.0f), _mm512_sub_ps(fx, fy));
    const __m512 vb = _mm512_mul_ps(_mm512_set1_ps(200.0f), _mm512_sub_ps(fy, fz));
    // The truncated values kept in bytes (a and b moved by 120), then the last scalings by byte maps.
    const __m512i shift = _mm512_set1_epi32(120);
    const __m512i ia = _mm512_and_si512(_mm512_add_epi32(_mm512_cvttps_epi32(va), shift), byte);
    const __m512i ib = _mm512_and_si512(_mm512_add_epi32(_mm512_cvttps_epi32(vb), shift), byte);
    const __m512i bytes = _mm512_or_si512(_mm512_and_si512(_mm512_cvttps_epi32(vl), byte),
                                          _mm512_or_si512(_mm512_slli_epi32(ia, 8), _mm512_slli_epi32(ib, 16)));
    const __m512i word = _mm512_mask_blend_epi8(0x1111111111111111ull, opponent(bytes), lightness(bytes));
    _mm512_storeu_si512(lab + k, word);
    for (unsigned redo = unsure | NearStepF(vl) | NearStepF(va) | NearStepF(vb); redo != 0; redo &= redo - 1) {
      const size_t lane = static_cast<size_t>(__builtin_ctz(redo));
      PlainRow(pixels + 4 * (k + lane), lab + k + lane, 1, epsilon);
    }
  }
  RowAvx512(pixels + 4 * k, lab + k, n - k, epsilon);
}

#define TVX_AVX2 __attribute__((target("avx2,fma")))

// The single-precision kernel again, eight pixels at a time with AVX2 and FMA: the same operations
// in the same order, so the same floats, with the linear values loaded from their table, the
// exponent and mantissa of the cube root's argument taken from its bits, and the last scalings
// computed (L as the table makes it, in double; a and b times 1.0625, exactly 17 / 16). Pixels whose
// values lie within `band` of a truncation step are redone by the per-pixel conversion.
TVX_AVX2 inline __m256 CbrtF(__m256 c, __m256 scale) {
  // c is a normal float in [kMinRoot, 2): its biased exponent less 120 is the index of cbrt(2^e).
  const __m256i bits = _mm256_castps_si256(c);
  const __m256i index = _mm256_sub_epi32(_mm256_srli_epi32(bits, 23), _mm256_set1_epi32(127 - 7));
  const __m256 m = _mm256_castsi256_ps(
      _mm256_or_si256(_mm256_and_si256(bits, _mm256_set1_epi32(0x007fffff)), _mm256_set1_epi32(0x3f800000)));
  const __m256 x = _mm256_sub_ps(m, _mm256_set1_ps(1.5f));
  __m256 y = _mm256_set1_ps(kPolyF[7]);
  for (int k = 6; k >= 0; --k) y = _mm256_fmadd_ps(y, x, _mm256_set1_ps(kPolyF[k]));
  return _mm256_mul_ps(_mm256_permutevar8x32_ps(scale, index), y);
}

TVX_AVX2 inline __m256 Abs(__m256 v) { return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), v); }

// RootF of eight lanes; `unsure` gets the lanes too near epsilon to choose, as all ones.
TVX_AVX2 inline __m256 RootF(__m256 v, __m256 epsilon, __m256 scale, __m256& unsure) {
  const __m256 c = _mm256_max_ps(v, _mm256_set1_ps(static_cast<float>(detail::Tables::kMinRoot)));
  const __m256 linear = _mm256_fmadd_ps(_mm256_set1_ps(7.787f), v, _mm256_set1_ps(0.13793103448275862f));
  const __m256 off = Abs(_mm256_sub_ps(v, epsilon));
  unsure = _mm256_or_ps(unsure, _mm256_cmp_ps(off, _mm256_mul_ps(epsilon, _mm256_set1_ps(1e-5f)), _CMP_LT_OQ));
  return _mm256_blendv_ps(linear, CbrtF(c, scale), _mm256_cmp_ps(v, epsilon, _CMP_GT_OQ));
}

// NearStepF of eight lanes with the given band, as all ones.
TVX_AVX2 inline __m256 NearStepF(__m256 v, __m256 band) {
  const __m256 i = _mm256_round_ps(v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  const __m256 off = Abs(_mm256_sub_ps(v, i));
  return _mm256_and_ps(_mm256_cmp_ps(i, _mm256_setzero_ps(), _CMP_NEQ_UQ), _mm256_cmp_ps(off, band, _CMP_LT_OQ));
}

TVX_AVX2 inline __m256 WeightedF(const double (&w)[3], __m256 r, __m256 g, __m256 b) {
  const __m256 w0 = _mm256_set1_ps(static_cast<float>(w[0])), w1 = _mm256_set1_ps(static_cast<float>(w[1]));
  return _mm256_fmadd_ps(_mm256_set1_ps(static_cast<float>(w[2])), b, _mm256_fmadd_ps(w1, g, _mm256_mul_ps(w0, r)));
}

// static_cast<int>(i * 2.55) of eight lanes, in double as the lightness table has it.
TVX_AVX2 inline __m256i Lightness(__m256i i) {
  const __m256d factor = _mm256_set1_pd(2.55);
  const __m128i low = _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(i)), factor));
  const __m128i high = _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(i, 1)), factor));
  return _mm256_set_m128i(high, low);
}

TVX_AVX2 void RowAvx2Float(const uint8_t* pixels, uint32_t* lab, size_t n, double epsilon, float band) {
  const FloatTables& tables = TheFloatTables();
  const __m256i byte = _mm256_set1_epi32(255), shift = _mm256_set1_epi32(120);
  const __m256 eps = _mm256_set1_ps(static_cast<float>(epsilon)), scale = _mm256_loadu_ps(tables.scale);
  const __m256 near = _mm256_set1_ps(band);
  size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    // Loaded one by one: AVX2's gathers take longer on the processors we run.
    const uint8_t* q = pixels + 4 * k;
    const float* t = tables.linear;
    const __m256 b = _mm256_setr_ps(t[q[0]], t[q[4]], t[q[8]], t[q[12]], t[q[16]], t[q[20]], t[q[24]], t[q[28]]);
    const __m256 g = _mm256_setr_ps(t[q[1]], t[q[5]], t[q[9]], t[q[13]], t[q[17]], t[q[21]], t[q[25]], t[q[29]]);
    const __m256 r = _mm256_setr_ps(t[q[2]], t[q[6]], t[q[10]], t[q[14]], t[q[18]], t[q[22]], t[q[26]], t[q[30]]);
    const __m256 X = _mm256_mul_ps(WeightedF(detail::kWeights[0], r, g, b), _mm256_set1_ps(1.0521110608435826f));
    const __m256 Y = WeightedF(detail::kWeights[1], r, g, b);
    const __m256 Z = _mm256_mul_ps(WeightedF(detail::kWeights[2], r, g, b), _mm256_set1_ps(0.9184170164304805f));
    __m256 unsure = _mm256_setzero_ps();
    const __m256 fx = RootF(X, eps, scale, unsure), fy = RootF(Y, eps, scale, unsure);
    const __m256 fz = RootF(Z, eps, scale, unsure);
    const __m256 vl = _mm256_fmsub_ps(_mm256_set1_ps(116.0f), fy, _mm256_set1_ps(16.0f));
    const __m256 va = _mm256_mul_ps(_mm256_set1_ps(500.0f), _mm256_sub_ps(fx, fy));
    const __m256 vb = _mm256_mul_ps(_mm256_set1_ps(200.0f), _mm256_sub_ps(fy, fz));
    // The truncated values kept in bytes (a and b moved by 120), then the last scalings.
    const __m256i il = _mm256_and_si256(_mm256_cvttps_epi32(vl), byte);
    const __m256i ia = _mm256_and_si256(_mm256_add_epi32(_mm256_cvttps_epi32(va), shift), byte);
    const __m256i ib = _mm256_and_si256(_mm256_add_epi32(_mm256_cvttps_epi32(vb), shift), byte);
    const __m256i sa = _mm256_srli_epi32(_mm256_add_epi32(_mm256_slli_epi32(ia, 4), ia), 4);
    const __m256i sb = _mm256_srli_epi32(_mm256_add_epi32(_mm256_slli_epi32(ib, 4), ib), 4);
    const __m256i word = _mm256_or_si256(
        _mm256_and_si256(Lightness(il), byte),
        _mm256_or_si256(_mm256_slli_epi32(_mm256_and_si256(sa, byte), 8), _mm256_slli_epi32(_mm256_and_si256(sb, byte), 16)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(lab + k), word);
    const __m256 redo = _mm256_or_ps(_mm256_or_ps(unsure, NearStepF(vl, near)),
                                     _mm256_or_ps(NearStepF(va, near), NearStepF(vb, near)));
    for (unsigned lanes = static_cast<unsigned>(_mm256_movemask_ps(redo)); lanes != 0; lanes &= lanes - 1) {
      const size_t lane = static_cast<size_t>(__builtin_ctz(lanes));
      PlainRow(pixels + 4 * (k + lane), lab + k + lane, 1, epsilon);
    }
  }
  PlainRow(pixels + 4 * k, lab + k, n - k, epsilon);
}

bool HasAvx512() {
  static const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                             __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw");
  return avx512;
}

}  // namespace

void detail::RgbToLab8RowDouble(const uint8_t* pixels, uint32_t* lab, size_t n, double epsilon) {
  (HasAvx512() && epsilon >= detail::Tables::kMinRoot ? RowAvx512 : PlainRow)(pixels, lab, n, epsilon);
}

bool detail::HasAvx2Fma() {
  static const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return avx2;
}

void detail::RgbToLab8RowAvx2(const uint8_t* pixels, uint32_t* lab, size_t n, double epsilon, float band) {
  if (epsilon >= detail::Tables::kMinRoot)
    RowAvx2Float(pixels, lab, n, epsilon, band);
  else
    PlainRow(pixels, lab, n, epsilon);
}

void RgbToLab8Row(const uint8_t* pixels, uint32_t* lab, size_t n, double epsilon) {
  static const bool vbmi = HasAvx512() && __builtin_cpu_supports("avx512vbmi");
  // Processors with AVX-512 but not VBMI keep its double kernel.
  static const bool avx2 = !HasAvx512() && detail::HasAvx2Fma();
  if (vbmi && epsilon >= detail::Tables::kMinRoot)
    RowAvx512Float(pixels, lab, n, epsilon);
  else if (avx2)
    detail::RgbToLab8RowAvx2(pixels, lab, n, epsilon, detail::kFloatBand);
  else
    detail::RgbToLab8RowDouble(pixels, lab, n, epsilon);
}

}  // namespace lab8
