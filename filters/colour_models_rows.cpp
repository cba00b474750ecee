#include "filters/colour_models.h"

// GCC 12 takes the deliberately undefined start value inside its own AVX-512 intrinsics for a fault.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "filters/colour_row_kernels.h"

// The HSV row converters: RgbToHsv and HsvToRgb with their selects as blends, so that the compiler
// keeps several pixels in a vector register (AVX-512 or AVX2 where the processor has it). The tables they read
// hold 32- and 64-bit entries (the byte table is recomputed from the float one), which vector gathers
// can load. Built with -fno-trapping-math so that the selects become blends: the values are the same,
// only the floating-point exception flags (which nothing reads) may differ. colour_rows_test compares
// both with the per-pixel converters over every colour and every HSV record.

namespace {

using colour_rows::Byte;

// The table's unit[x] (x / 255 rounded to a float) is the float quotient for every byte; one vector
// division costs less than a table load per lane. (In RgbToHsvRow the loads stay: with the quotients
// there, the compiler no longer vectorises that loop.)
inline float Unit(uint32_t x) { return static_cast<float>(static_cast<int>(x)) / 255.0f; }

const colour_rows::ShiftWords& Shifts() {
  static const colour_rows::ShiftWords shifts(colour_models_detail::kHsvTables.shift);
  return shifts;
}

}  // namespace

namespace colour_models_detail {

// Each set of clones stays inside this file and an ordinary function hands on to it: clang 14 names
// an exported set of clones so that no other file can link to it.
static __attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void RgbToHsvRowPlainClones(
    const uint8_t* __restrict pixels, uint8_t* __restrict hsv, size_t n) {
  const colour_models_detail::HsvTables& t = colour_models_detail::kHsvTables;
  const float* unit = t.unit;
  const double* steps = &t.quotientStep[0][0];
  for (size_t k = 0; k < n; ++k) {
    uint32_t p;
    std::memcpy(&p, pixels + 4 * k, 4);
    const uint32_t B = p & 255, G = (p >> 8) & 255, R = (p >> 16) & 255, A = p >> 24;
    const uint32_t mx = std::max(R, std::max(G, B)), mn = std::min(R, std::min(G, B));
    const float fmx = unit[mx], fmn = unit[mn];
    const uint32_t V = Byte(fmx);
    const float d = static_cast<float>(double(fmx) - fmn);
    // A grey (mx = mn) has S 0 and H 255; its divisors are held at 1 so nothing divides by 0.
    const float sf = fmx != 0.0f ? static_cast<float>(double(d) / (fmx != 0.0f ? fmx : 1.0f)) : 0.0f;
    const uint32_t S = Byte(sf);
    const bool rMax = R == mx, gMax = !rMax && G == mx;
    const uint32_t from = rMax ? G : gMax ? B : R, less = rMax ? B : gMax ? R : G;
    const double q = (double(unit[from]) - unit[less]) / (mx != mn ? d : 1.0f);
    const int which = rMax ? 0 : gMax ? 1 : 2;
    const double sector = rMax ? (q < 0.0 ? 6.0 : 0.0) : gMax ? 2.0 : 4.0;
    int h = static_cast<int>((sector + q) * 42.5);
    h -= q < steps[which * 257 + h];
    h += q >= steps[which * 257 + h + 1];
    const uint32_t H = mx == mn ? 255 : static_cast<uint32_t>(h) & 255;
    const uint32_t word = H | S << 8 | V << 16 | A << 24;
    std::memcpy(hsv + 4 * k, &word, 4);
  }
}

void RgbToHsvRowPlain(const uint8_t* __restrict pixels, uint8_t* __restrict hsv, size_t n) {
  RgbToHsvRowPlainClones(pixels, hsv, n);
}

#define TVX_AVX2 __attribute__((target("avx2,fma")))

using colour_rows::BytesOf255;
using colour_rows::UnitsOf;
using colour_rows::Wide;

// Eight pixels at a time in AVX2 registers by the plain hue formula, with no table (as the AVX-512
// kernel below, whose comment says why each step gives the plain formula's bytes): the hue's
// quotient by a double division, its degrees in floats, then degrees x (1/360) x 255 in doubles,
// truncated. The units are the float quotients x / 255; d and the saturation's quotient are the
// float operations themselves. Conversions between floats and doubles are the costly part here, so
// only the hue takes them. The tail of fewer than eight by the plain row.
TVX_AVX2 void RgbToHsvRowAvx2(const uint8_t* __restrict pixels, uint8_t* __restrict hsv, size_t n) {
  const __m256i m255 = _mm256_set1_epi32(255);
  const __m256 fone = _mm256_set1_ps(1.0f), fzero = _mm256_setzero_ps();
  const __m256d perDegree = _mm256_set1_pd(static_cast<double>(1.0L / 360.0L)), d255 = _mm256_set1_pd(255.0);
  constexpr size_t kChunk = 256;
  alignas(32) float sums[kChunk];  // sector + quotient as a float, by pixel of the chunk
  size_t k = 0;
  while (k + 8 <= n) {
    const size_t m = std::min(kChunk, (n - k) / 8 * 8);
    // Two passes over each chunk, the quotients in the first and the hues in the second: each
    // pass's chain of dependent steps is short enough for the processor to overlap many pixels.
    for (size_t j = 0; j < m; j += 8) {
      const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + 4 * (k + j)));
      const __m256i B = _mm256_and_si256(p, m255), G = _mm256_and_si256(_mm256_srli_epi32(p, 8), m255);
      const __m256i R = _mm256_and_si256(_mm256_srli_epi32(p, 16), m255);
      const __m256i mx = _mm256_max_epi32(R, _mm256_max_epi32(G, B)), mn = _mm256_min_epi32(R, _mm256_min_epi32(G, B));
      const __m256i grey = _mm256_cmpeq_epi32(mx, mn), rMax = _mm256_cmpeq_epi32(R, mx);
      const __m256i gMax = _mm256_andnot_si256(rMax, _mm256_cmpeq_epi32(G, mx));
      // The units rise with the bytes: the largest and smallest unit are those of mx and mn.
      const __m256 uR = UnitsOf(_mm256_cvtepi32_ps(R)), uG = UnitsOf(_mm256_cvtepi32_ps(G));
      const __m256 uB = UnitsOf(_mm256_cvtepi32_ps(B));
      const __m256 fmx = _mm256_max_ps(uR, _mm256_max_ps(uG, uB)), fmn = _mm256_min_ps(uR, _mm256_min_ps(uG, uB));
      const __m256 d = _mm256_sub_ps(fmx, fmn);
      // Black divides by 1 (its d is 0, so is its saturation); a grey's quotient too.
      const __m256 black = _mm256_cmp_ps(fmx, fzero, _CMP_EQ_OQ);
      const __m256 sf = _mm256_div_ps(d, _mm256_blendv_ps(fmx, fone, black));
      const __m256 divisor = _mm256_blendv_ps(d, fone, _mm256_castsi256_ps(grey));
      const __m256 rm = _mm256_castsi256_ps(rMax), gm = _mm256_castsi256_ps(gMax);
      const __m256 uf = _mm256_blendv_ps(_mm256_blendv_ps(uR, uB, gm), uG, rm);
      const __m256 ul = _mm256_blendv_ps(_mm256_blendv_ps(uG, uR, gm), uB, rm);
      // sector: 0 red, 2 green, 4 blue largest.
      const __m256 sector = _mm256_andnot_ps(rm, _mm256_blendv_ps(_mm256_set1_ps(4.0f), _mm256_set1_ps(2.0f), gm));
      for (int half = 0; half < 2; ++half) {
        const __m256d q = _mm256_div_pd(_mm256_sub_pd(Wide(uf, half), Wide(ul, half)), Wide(divisor, half));
        _mm_store_ps(sums + j + 4 * half, _mm256_cvtpd_ps(_mm256_add_pd(Wide(sector, half), q)));
      }
      // A grey's hue byte is 255 already; the second pass ORs the others' in.
      const __m256i HS = _mm256_or_si256(_mm256_and_si256(grey, m255), _mm256_slli_epi32(BytesOf255(sf), 8));
      const __m256i word = _mm256_or_si256(HS, _mm256_or_si256(_mm256_slli_epi32(BytesOf255(fmx), 16),
                                                               _mm256_andnot_si256(_mm256_set1_epi32(0x00ffffff), p)));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(hsv + 4 * (k + j)), word);
    }
    for (size_t j = 0; j < m; j += 8) {
      __m256 degrees = _mm256_mul_ps(_mm256_load_ps(sums + j), _mm256_set1_ps(60.0f));
      const __m256 below = _mm256_cmp_ps(degrees, fzero, _CMP_LT_OQ);
      degrees = _mm256_add_ps(degrees, _mm256_and_ps(below, _mm256_set1_ps(360.0f)));
      __m128i hue[2];
      for (int half = 0; half < 2; ++half)
        hue[half] = _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_mul_pd(Wide(degrees, half), perDegree), d255));
      __m256i* out = reinterpret_cast<__m256i*>(hsv + 4 * (k + j));
      const __m256i H = _mm256_and_si256(_mm256_set_m128i(hue[1], hue[0]), m255);
      _mm256_storeu_si256(out, _mm256_or_si256(_mm256_loadu_si256(out), H));
    }
    k += m;
  }
  RgbToHsvRowPlain(pixels + 4 * k, hsv + 4 * k, n - k);
}

}  // namespace colour_models_detail

namespace {

#define TVX_AVX512 __attribute__((target("avx512f,avx512dq,avx512vl,avx512bw,fma")))

// x / 255 rounded to a float (the unit table's value) for bytes x: the product by the rounded
// reciprocal, then one correction by its residual, which is exact for all 256 bytes.
TVX_AVX512 inline __m256 UnitOf(__m256i x) {
  const __m256 fx = _mm256_cvtepi32_ps(x), r = _mm256_set1_ps(1.0f / 255.0f);
  const __m256 u = _mm256_mul_ps(fx, r);
  return _mm256_fmadd_ps(_mm256_fnmadd_ps(u, _mm256_set1_ps(255.0f), fx), r, u);
}

// The bytes of floats in 0..1 times 255 in double, truncated.
TVX_AVX512 inline __m256i BytesOf(__m256 v) {
  return _mm512_cvttpd_epi32(_mm512_mul_pd(_mm512_cvtps_pd(v), _mm512_set1_pd(255.0)));
}

// RgbToHsv eight pixels at a time by the plain hue formula, with no table: the hue's quotient by a
// double division, its degrees in floats, then degrees x (1/360) x 255 in doubles, truncated. Where
// the last product is not a whole number it lies at least 6e-10 from one (the degrees are floats of
// at least 0.23 or exactly 0), far beyond the rounding of either way of computing it; at the whole
// numbers (degrees 24 m) both give the same byte. Single-precision steps that the plain formula
// rounds through a double (the difference of two floats, the saturation's quotient, the degrees
// times 60 or plus 360) give the same float: the double holds the exact value or, for the quotient,
// rounds it innocuously (53 >= 2 x 24 + 2 bits).
TVX_AVX512 void RgbToHsvRowAvx512(const uint8_t* pixels, uint8_t* hsv, size_t n) {
  const __m256i low = _mm256_set1_epi32(255);
  const __m512d perDegree = _mm512_set1_pd(static_cast<double>(1.0L / 360.0L)), k255 = _mm512_set1_pd(255.0);
  size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + 4 * k));
    const __m256i B = _mm256_and_si256(p, low), G = _mm256_and_si256(_mm256_srli_epi32(p, 8), low);
    const __m256i R = _mm256_and_si256(_mm256_srli_epi32(p, 16), low);
    const __m256i mx = _mm256_max_epu32(R, _mm256_max_epu32(G, B)), mn = _mm256_min_epu32(R, _mm256_min_epu32(G, B));
    const __mmask8 grey = _mm256_cmpeq_epi32_mask(mx, mn), rMax = _mm256_cmpeq_epi32_mask(R, mx);
    const __mmask8 gMax = _mm256_mask_cmpeq_epi32_mask(static_cast<__mmask8>(~rMax), G, mx);
    const __m256i from = _mm256_mask_blend_epi32(rMax, _mm256_mask_blend_epi32(gMax, R, B), G);
    const __m256i less = _mm256_mask_blend_epi32(rMax, _mm256_mask_blend_epi32(gMax, G, R), B);
    const __m256 fmx = UnitOf(mx), d = _mm256_sub_ps(fmx, UnitOf(mn));
    // Black divides by 1 (its d is 0, so is its saturation).
    const __mmask8 black = _mm256_cmpeq_epi32_mask(mx, _mm256_setzero_si256());
    const __m256 sf = _mm256_div_ps(d, _mm256_mask_blend_ps(black, fmx, _mm256_set1_ps(1.0f)));
    const __m512d numerator = _mm512_sub_pd(_mm512_cvtps_pd(UnitOf(from)), _mm512_cvtps_pd(UnitOf(less)));
    const __m512d q = _mm512_div_pd(numerator, _mm512_mask_blend_pd(grey, _mm512_cvtps_pd(d), _mm512_set1_pd(1.0)));
    const __m512d sector = _mm512_mask_blend_pd(rMax, _mm512_mask_blend_pd(gMax, _mm512_set1_pd(4.0), _mm512_set1_pd(2.0)),
                                                _mm512_setzero_pd());
    __m256 degrees = _mm256_mul_ps(_mm512_cvtpd_ps(_mm512_add_pd(sector, q)), _mm256_set1_ps(60.0f));
    const __mmask8 below = _mm256_cmp_ps_mask(degrees, _mm256_setzero_ps(), _CMP_LT_OQ);
    degrees = _mm256_mask_add_ps(degrees, below, degrees, _mm256_set1_ps(360.0f));
    const __m256i hue = _mm512_cvttpd_epi32(_mm512_mul_pd(_mm512_mul_pd(_mm512_cvtps_pd(degrees), perDegree), k255));
    const __m256i H = _mm256_mask_blend_epi32(grey, _mm256_and_si256(hue, low), low);
    const __m256i word = _mm256_or_si256(_mm256_or_si256(H, _mm256_slli_epi32(BytesOf(sf), 8)),
                                         _mm256_or_si256(_mm256_slli_epi32(BytesOf(fmx), 16),
                                                         _mm256_andnot_si256(_mm256_set1_epi32(0x00ffffff), p)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(hsv + 4 * k), word);
  }
  colour_models_detail::RgbToHsvRowPlain(pixels + 4 * k, hsv + 4 * k, n - k);
}

bool HasAvx512() {
  static const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                             __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw") &&
                             __builtin_cpu_supports("fma");
  return avx512;
}

}  // namespace

void RgbToHsvRow(const uint8_t* pixels, uint8_t* hsv, size_t n) {
  static const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  if (HasAvx512())
    RgbToHsvRowAvx512(pixels, hsv, n);
  else if (avx2)
    colour_models_detail::RgbToHsvRowAvx2(pixels, hsv, n);
  else
    colour_models_detail::RgbToHsvRowPlain(pixels, hsv, n);
}

static __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
void HsvToRgbRowClones(const uint8_t* __restrict hsv,
                                                                   uint8_t* __restrict pixels, size_t n) {
  const colour_models_detail::HsvTables& t = colour_models_detail::kHsvTables;
  const double* falling = t.falling;
  const uint32_t* shifts = Shifts().word;
  for (size_t k = 0; k < n; ++k) {
    uint32_t w;
    std::memcpy(&w, hsv + 4 * k, 4);
    const uint32_t H = w & 255, S = (w >> 8) & 255, V = (w >> 16) & 255, A = w >> 24;
    const float sf = Unit(S), vf = Unit(V);
    const uint32_t pb = Byte(static_cast<float>((1.0 - double(sf)) * vf));
    const uint32_t qt = Byte(static_cast<float>((1.0 - double(sf) * falling[H]) * vf));
    const uint32_t word = S == 0 && H != 255 ? 0 : Byte(vf) | pb << 8 | qt << 16;
    const uint32_t out = colour_rows::ShiftWords::Pixel(word, shifts[H], A);
    std::memcpy(pixels + 4 * k, &out, 4);
  }
}

void HsvToRgbRow(const uint8_t* __restrict hsv, uint8_t* __restrict pixels, size_t n) {
  HsvToRgbRowClones(hsv, pixels, n);
}

namespace {

// The entries of a 256-byte table for the 64 bytes of v: two 128-byte halves by permutes, the half
// chosen by each byte's top bit.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) inline __m512i LookUpBytes(const __m512i (&table)[4], __m512i v) {
  const __m512i low = _mm512_permutex2var_epi8(table[0], v, table[1]);
  const __m512i high = _mm512_permutex2var_epi8(table[2], v, table[3]);
  return _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), low, high);
}

// MapHsvRow sixteen records at a time.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void MapHsvRowVbmi(uint8_t* hsv, size_t n,
                                                                             const uint8_t* sMap, const uint8_t* vMap) {
  __m512i s[4], v[4];
  for (int i = 0; i < 4; ++i) {
    s[i] = _mm512_loadu_si512(sMap + 64 * i);
    v[i] = _mm512_loadu_si512(vMap + 64 * i);
  }
  const __m512i hueByte = _mm512_set1_epi32(0x000000ff), sByte = _mm512_set1_epi32(0x0000ff00);
  const __m512i vByte = _mm512_set1_epi32(0x00ff0000);
  for (size_t k = 0; k + 16 <= n; k += 16) {
    const __m512i w = _mm512_loadu_si512(hsv + 4 * k);
    const __mmask16 grey = _mm512_testn_epi32_mask(w, sByte);
    __m512i out = _mm512_ternarylogic_epi32(w, LookUpBytes(s, w), sByte, 0xd8);   // S from the saturation map
    out = _mm512_ternarylogic_epi32(out, LookUpBytes(v, w), vByte, 0xd8);          // V from the value map
    out = _mm512_mask_or_epi32(out, grey, out, hueByte);                            // no saturation: no hue
    _mm512_storeu_si512(hsv + 4 * k, out);
  }
}

bool HasVbmi() {
  static const bool vbmi = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                           __builtin_cpu_supports("avx512vbmi");
  return vbmi;
}

// Eight records w with S and V from `mapped` (the mapped bytes in place, the others 0); H and A stay,
// but a record whose S was 0 gets the no-hue mark.
__attribute__((target("avx2"))) inline __m256i MappedRecords(__m256i w, __m256i mapped) {
  const __m256i grey = _mm256_cmpeq_epi32(_mm256_and_si256(w, _mm256_set1_epi32(0xff00)), _mm256_setzero_si256());
  const __m256i kept = _mm256_and_si256(w, _mm256_set1_epi32(int(0xff0000ffu)));
  return _mm256_or_si256(_mm256_or_si256(kept, _mm256_and_si256(grey, _mm256_set1_epi32(255))), mapped);
}

}  // namespace

namespace colour_models_detail {

void MapHsvRowPlain(uint8_t* hsv, size_t n, const uint8_t* sMap, const uint8_t* vMap) {
  for (size_t k = 0; k < n; ++k) {
    uint8_t* record = hsv + 4 * k;  // H, S, V, A
    if (record[1] == 0) record[0] = 255;
    record[1] = sMap[record[1]];
    record[2] = vMap[record[2]];
  }
}

// MapHsvRow sixteen records at a time, their S and V bytes by one ShuffleMaps. The tail of fewer
// than sixteen by the plain row.
__attribute__((target("avx2"))) void MapHsvRowAvx2(uint8_t* hsv, size_t n, const uint8_t* sMap, const uint8_t* vMap) {
  const colour_rows::ShuffleMaps maps(sMap, vMap);
  size_t k = 0;
  for (; k + 16 <= n; k += 16) {
    __m256i* at = reinterpret_cast<__m256i*>(hsv + 4 * k);
    const __m256i a = _mm256_loadu_si256(at), b = _mm256_loadu_si256(at + 1);
    const colour_rows::MiddleBytes mapped = colour_rows::MapMiddleBytes(maps, a, b);
    _mm256_storeu_si256(at, MappedRecords(a, mapped.first));
    _mm256_storeu_si256(at + 1, MappedRecords(b, mapped.second));
  }
  MapHsvRowPlain(hsv + 4 * k, n - k, sMap, vMap);
}

}  // namespace colour_models_detail

void MapHsvRow(uint8_t* hsv, size_t n, const uint8_t* sMap, const uint8_t* vMap) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (HasVbmi()) {
    const size_t vector = n / 16 * 16;
    if (vector != 0) MapHsvRowVbmi(hsv, vector, sMap, vMap);
    colour_models_detail::MapHsvRowPlain(hsv + 4 * vector, n - vector, sMap, vMap);
  } else if (avx2) {
    colour_models_detail::MapHsvRowAvx2(hsv, n, sMap, vMap);
  } else {
    colour_models_detail::MapHsvRowPlain(hsv, n, sMap, vMap);
  }
}
