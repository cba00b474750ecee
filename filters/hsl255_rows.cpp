#include "filters/hsl255.h"

// GCC 12 reports its own AVX-512 intrinsics' undefined start values.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "filters/colour_row_kernels.h"

// The row converters compute from the channels what RgbToHsl255 and HslToRgb look up, so that the
// compiler can keep eight pixels in a vector register (AVX-512 or AVX2 where the processor has it): the
// quotients by float division, the byte scale by the same double product the tables were built
// with; only the hue's ramp and channel order still come from tables (32- and 64-bit entries, which
// vector gathers can read). Built with -fno-trapping-math, so that the selects become blends: the
// values are the same, only the floating-point exception flags (which nothing reads) may differ.
// colour_rows_test compares both with the per-pixel converters over every colour.
//
// Where the processor has AVX-512 (with VBMI), both rows and the mapped row run hand-written kernels
// of sixteen pixels a step instead, and where it has AVX2 and FMA but no AVX-512, kernels of eight;
// the compiled loops (the ...Plain rows) take the tails. The same test holds the kernels and the
// compiled loops to the per-pixel converters.

namespace {

using colour_rows::Byte;

// floor(n / d) for the quotients of the HSL formulas (n < 2^17, 1 <= d <= 510, quotient below 256):
// the float quotient lies within 256 x 2^-24 of n / d, and a quotient that is not whole lies at least
// 1/510 from the next whole number, so truncation gives the floor.
inline uint32_t Quotient(uint32_t n, uint32_t d) {
  return static_cast<uint32_t>(static_cast<float>(n) / static_cast<float>(d));
}

// byte x (1/255) as a float, as the tables hold it.
inline float Unit(uint32_t byte) { return static_cast<float>(double(static_cast<int>(byte)) * (1.0 / 255.0)); }

const colour_rows::ShiftWords& Shifts() {
  static const colour_rows::ShiftWords shifts(hsl255_detail::kTables.shift);
  return shifts;
}

}  // namespace

namespace hsl255_detail {

// Each set of clones stays inside this file and an ordinary function hands on to it: clang 14 names
// an exported set of clones so that no other file can link to it.
static __attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void RgbToHsl255RowPlainClones(
    const uint8_t* __restrict pixels, uint8_t* __restrict hsl, size_t n) {
  for (size_t k = 0; k < n; ++k) {
    uint32_t p;
    std::memcpy(&p, pixels + 4 * k, 4);
    const uint32_t B = p & 255, G = (p >> 8) & 255, R = (p >> 16) & 255, A = p >> 24;
    const uint32_t mx = std::max(R, std::max(G, B)), mn = std::min(R, std::min(G, B));
    const uint32_t d = mx - mn, sum = mx + mn;
    const uint32_t L = (sum + 1) >> 1;  // (sum x 255 + 255) / 510
    // A grey (d = 0) has S 0 and H 170; its divisors are held at 1 so nothing divides by 0.
    const uint32_t rest = (L <= 127 ? sum : 510 - sum) | (d == 0);
    const uint32_t S = d == 0 ? 0 : Quotient(d * 255 + rest / 2, rest);
    // A channel's share ((mx - c) x 42 + d / 2) / d is 0 for the largest and 42 for the smallest (d / 2
    // is below d), so only the middle channel's needs a division.
    const uint32_t dd = d | (d == 0), half = d / 2;
    const int mid = static_cast<int>(Quotient((mx - (R + G + B - mx - mn)) * 42 + half, dd));
    auto share = [&](uint32_t c) { return c == mx ? 0 : c == mn ? 42 : mid; };
    const int rd = share(R), gd = share(G), bd = share(B);
    const int h = R == mx ? bd - gd : G == mx ? 85 + rd - bd : 170 + gd - rd;
    const uint32_t H = d == 0 ? 170 : static_cast<uint32_t>(h) & 255;
    const uint32_t word = H | L << 8 | S << 16 | A << 24;
    std::memcpy(hsl + 4 * k, &word, 4);
  }
}

void RgbToHsl255RowPlain(const uint8_t* __restrict pixels, uint8_t* __restrict hsl, size_t n) {
  RgbToHsl255RowPlainClones(pixels, hsl, n);
}

}  // namespace hsl255_detail

namespace {

// HslToRgb of one record from its lightness and saturation as floats, its hue's ramp degrees and
// channel shifts, and its alpha.
inline uint32_t HslPixel(float l, float s, double rampX, uint32_t shift, uint32_t A) {
  const float low = static_cast<float>(double(l) * (1.0 + s));
  const float high = static_cast<float>(double(l) + s - double(l) * s);
  const float m2 = l <= 0.5f ? low : high;
  const float m1 = static_cast<float>(2.0 * l - m2);
  const float ramp = static_cast<float>(m1 + (double(m2) - m1) * rampX * hsl255_detail::kInv60);
  const uint32_t word = Byte(m1) | Byte(m2) << 8 | Byte(ramp) << 16;
  return colour_rows::ShiftWords::Pixel(word, shift, A);
}

}  // namespace

namespace hsl255_detail {

static __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
void HslToRgbRowPlainClones(const uint8_t* __restrict hsl,
                                                                        uint8_t* __restrict pixels, size_t n) {
  const double* rampX = hsl255_detail::kTables.rampX;
  const uint32_t* shifts = Shifts().word;
  for (size_t k = 0; k < n; ++k) {
    uint32_t w;
    std::memcpy(&w, hsl + 4 * k, 4);
    const uint32_t H = w & 255;
    const uint32_t out = HslPixel(Unit((w >> 8) & 255), Unit((w >> 16) & 255), rampX[H], shifts[H], w >> 24);
    std::memcpy(pixels + 4 * k, &out, 4);
  }
}

void HslToRgbRowPlain(const uint8_t* __restrict hsl, uint8_t* __restrict pixels, size_t n) {
  HslToRgbRowPlainClones(hsl, pixels, n);
}

}  // namespace hsl255_detail

namespace {

#define TVX_AVX512 __attribute__((target("avx512f,avx512dq,avx512vl,avx512bw,avx512vbmi")))

// What the kernel reads per hue byte, in one 32-bit word: the ramp's degrees in units of 2^-23 (every
// ramp value of the table is such a multiple below 60, so below 2^29) and, in the top three bits, the
// hue's class: where R, G and B come from. A hue with no channel on a ramp (its ramp degrees are 0)
// takes its bottom channel as the ramp: m1 + (m2 - m1) x 0 x (1/60) is m1 itself. Per class, the
// byte shuffle that puts m1, m2, ramp and alpha of the word m1 | m2 << 8 | ramp << 16 | A << 24 into
// B, G, R, A. `usable` is false if the tables ever left that form (then the plain rows run).
struct HueWords {
  HueWords() {
    const hsl255_detail::Tables& t = hsl255_detail::kTables;
    int classes = 0;
    for (int h = 0; h < 256; ++h) {
      uint8_t shift[3] = {t.shift[h][0], t.shift[h][1], t.shift[h][2]};
      if (shift[0] != 16 && shift[1] != 16 && shift[2] != 16) {
        if (t.rampX[h] != 0.0) usable = false;
        for (uint8_t& c : shift)
          if (c == 0) {
            c = 16;
            break;
          }
      }
      // Output bytes B, G, R, A from word bytes shift(B) / 8, shift(G) / 8, shift(R) / 8, 3.
      const uint32_t control =
          uint32_t(shift[2] / 8) | uint32_t(shift[1] / 8) << 8 | uint32_t(shift[0] / 8) << 16 | 3u << 24;
      int c = 0;
      while (c < classes && shuffle[c] != control) ++c;
      if (c == classes) {
        if (classes == 8) {
          usable = false;
          break;
        }
        shuffle[classes++] = control;
      }
      const double units = t.rampX[h] * 8388608.0;  // x 2^23
      if (units >= 0.0 && units < 536870912.0 && units == static_cast<double>(static_cast<uint32_t>(units)))
        word[h] = static_cast<uint32_t>(units) | uint32_t(c) << 29;
      else
        usable = false;
    }
  }
  uint32_t word[256] = {};
  uint32_t shuffle[16] = {};
  bool usable = true;
};

const HueWords& TheHueWords() {
  static const HueWords words;
  return words;
}

// HslToRgb of sixteen records at a time. m2 and m1 come from single-precision fused steps: each is
// the exact value of the formula rounded once to a float, where the plain formula rounds it through a
// double first; the two agree for every lightness and saturation (the exhaustive test holds that).
// The ramp takes the plain formula's double steps in its order, eight lanes at a time.
struct HslKernel {
  TVX_AVX512 explicit HslKernel(const HueWords& hues) : table(hues.word) {
    shuffle = _mm512_loadu_si512(hues.shuffle);
    laneOffsets = _mm512_set_epi32(0x0c0c0c0c, 0x08080808, 0x04040404, 0, 0x0c0c0c0c, 0x08080808, 0x04040404, 0,
                                   0x0c0c0c0c, 0x08080808, 0x04040404, 0, 0x0c0c0c0c, 0x08080808, 0x04040404, 0);
  }

  // byte x (1/255) as the unit table holds it: the product by the rounded reciprocal, corrected once
  // by its residual.
  TVX_AVX512 static __m512 Unit(__m512i bytes) {
    const __m512 x = _mm512_cvtepi32_ps(bytes), r = _mm512_set1_ps(1.0f / 255.0f);
    const __m512 u = _mm512_mul_ps(x, r);
    return _mm512_fmadd_ps(_mm512_fnmadd_ps(u, _mm512_set1_ps(255.0f), x), r, u);
  }
  // The byte of a value in 0..1: times 255, truncated.
  TVX_AVX512 static __m256i Byte(__m512d v) { return _mm512_cvttpd_epi32(_mm512_mul_pd(v, _mm512_set1_pd(255.0))); }

  // m1 | m2 << 8 | ramp << 16 of eight records (bytes not yet masked).
  TVX_AVX512 static __m256i Channels(__m256 m1f, __m256 m2f, __m256i hue) {
    const __m512d m1 = _mm512_cvtps_pd(m1f), m2 = _mm512_cvtps_pd(m2f);
    const __m512d rampX = _mm512_mul_pd(_mm512_cvtepu32_pd(_mm256_and_si256(hue, _mm256_set1_epi32(0x1fffffff))),
                                        _mm512_set1_pd(1.0 / 8388608.0));
    const __m256 ramp = _mm512_cvtpd_ps(_mm512_add_pd(
        m1, _mm512_mul_pd(_mm512_mul_pd(_mm512_sub_pd(m2, m1), rampX), _mm512_set1_pd(hsl255_detail::kInv60))));
    const __m256i b = _mm256_set1_epi32(255);
    return _mm256_or_si256(_mm256_and_si256(Byte(m1), b),
                           _mm256_or_si256(_mm256_slli_epi32(_mm256_and_si256(Byte(m2), b), 8),
                                           _mm256_slli_epi32(_mm256_and_si256(Byte(_mm512_cvtps_pd(ramp)), b), 16)));
  }

  TVX_AVX512 __m512i Pixels(__m512i w) const {
    const __m512i b = _mm512_set1_epi32(255);
    const __m512i hue = _mm512_i32gather_epi32(_mm512_and_si512(w, b), table, 4);
    const __m512 l = Unit(_mm512_and_si512(_mm512_srli_epi32(w, 8), b));
    const __m512 s = Unit(_mm512_and_si512(_mm512_srli_epi32(w, 16), b));
    // l (1 + s) up to half lightness, l + s (1 - l) above it (1 - l is exact there).
    const __m512 low = _mm512_fmadd_ps(l, s, l);
    const __m512 high = _mm512_fmadd_ps(s, _mm512_sub_ps(_mm512_set1_ps(1.0f), l), l);
    const __m512 m2 = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(l, _mm512_set1_ps(0.5f), _CMP_LE_OQ), high, low);
    const __m512 m1 = _mm512_sub_ps(_mm512_add_ps(l, l), m2);
    const __m256i lo = Channels(_mm512_castps512_ps256(m1), _mm512_castps512_ps256(m2), _mm512_castsi512_si256(hue));
    const __m256i hi = Channels(_mm512_extractf32x8_ps(m1, 1), _mm512_extractf32x8_ps(m2, 1),
                                _mm512_extracti64x4_epi64(hue, 1));
    __m512i word = _mm512_inserti64x4(_mm512_castsi256_si512(lo), hi, 1);
    word = _mm512_ternarylogic_epi32(word, w, _mm512_set1_epi32(0x00ffffff), 0xe4);  // alpha from the record
    const __m512i control =
        _mm512_add_epi32(_mm512_permutexvar_epi32(_mm512_srli_epi32(hue, 29), shuffle), laneOffsets);
    return _mm512_shuffle_epi8(word, control);
  }

  const uint32_t* table;
  __m512i shuffle, laneOffsets;
};

TVX_AVX512 void HslToRgbRowAvx512(const uint8_t* hsl, uint8_t* pixels, size_t n, const HueWords& hues) {
  const HslKernel kernel(hues);
  for (size_t k = 0; k + 16 <= n; k += 16)
    _mm512_storeu_si512(pixels + 4 * k, kernel.Pixels(_mm512_loadu_si512(hsl + 4 * k)));
}

// HslToRgbMappedRow: the records' H, L and S through the maps, then the kernel.
TVX_AVX512 void HslToRgbMappedRowAvx512(const uint8_t* hsl, uint8_t* pixels, size_t n, const HslRowMaps& maps,
                                        const HueWords& hues) {
  const HslKernel kernel(hues);
  const colour_rows::ByteMap hue(maps.bytes[0]), light(maps.bytes[1]), saturation(maps.bytes[2]);
  const __mmask64 hueBytes = 0x1111111111111111ull, lightBytes = hueBytes << 1, saturationBytes = hueBytes << 2;
  // A map that keeps every byte is not looked up at all.
  const bool mapHue = maps.changes & 1, mapLight = maps.changes & 2, mapSaturation = maps.changes & 4;
  for (size_t k = 0; k + 16 <= n; k += 16) {
    __m512i w = _mm512_loadu_si512(hsl + 4 * k);
    if (mapHue) w = _mm512_mask_blend_epi8(hueBytes, w, hue(w));
    if (mapLight) w = _mm512_mask_blend_epi8(lightBytes, w, light(w));
    if (mapSaturation) w = _mm512_mask_blend_epi8(saturationBytes, w, saturation(w));
    _mm512_storeu_si512(pixels + 4 * k, kernel.Pixels(w));
  }
}

bool HasAvx512Vbmi() {
  static const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                             __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw") &&
                             __builtin_cpu_supports("avx512vbmi");
  return avx512;
}

// RgbToHsl255 sixteen pixels at a time, the same steps as the compiled loop: L by a shift, S and the
// middle channel's share by float divisions (exact for these quotients, see Quotient).
TVX_AVX512 inline __m512i Quotients(__m512i num, __m512i den) {
  return _mm512_cvttps_epi32(_mm512_div_ps(_mm512_cvtepi32_ps(num), _mm512_cvtepi32_ps(den)));
}

// A channel's share of the hue: 0 for the largest, 42 for the smallest, else the middle one's.
TVX_AVX512 inline __m512i Share(__m512i c, __m512i mx, __m512i mn, __m512i mid) {
  return _mm512_mask_blend_epi32(_mm512_cmpeq_epi32_mask(c, mx),
                                 _mm512_mask_blend_epi32(_mm512_cmpeq_epi32_mask(c, mn), mid, _mm512_set1_epi32(42)),
                                 _mm512_setzero_si512());
}

TVX_AVX512 void RgbToHsl255RowAvx512(const uint8_t* pixels, uint8_t* hsl, size_t n) {
  const __m512i b = _mm512_set1_epi32(255), one = _mm512_set1_epi32(1), share42 = _mm512_set1_epi32(42);
  for (size_t k = 0; k + 16 <= n; k += 16) {
    const __m512i p = _mm512_loadu_si512(pixels + 4 * k);
    const __m512i B = _mm512_and_si512(p, b), G = _mm512_and_si512(_mm512_srli_epi32(p, 8), b);
    const __m512i R = _mm512_and_si512(_mm512_srli_epi32(p, 16), b);
    const __m512i mx = _mm512_max_epu32(R, _mm512_max_epu32(G, B)), mn = _mm512_min_epu32(R, _mm512_min_epu32(G, B));
    const __m512i d = _mm512_sub_epi32(mx, mn), sum = _mm512_add_epi32(mx, mn);
    const __m512i L = _mm512_srli_epi32(_mm512_add_epi32(sum, one), 1);
    const __mmask16 grey = _mm512_cmpeq_epi32_mask(d, _mm512_setzero_si512());
    const __mmask16 dark = _mm512_cmple_epu32_mask(L, _mm512_set1_epi32(127));
    const __m512i bright = _mm512_sub_epi32(_mm512_set1_epi32(510), sum);
    const __m512i rest = _mm512_mask_blend_epi32(grey, _mm512_mask_blend_epi32(dark, bright, sum), one);
    const __m512i S = _mm512_maskz_mov_epi32(static_cast<__mmask16>(~grey),
        Quotients(_mm512_add_epi32(_mm512_mullo_epi32(d, b), _mm512_srli_epi32(rest, 1)), rest));
    const __m512i dd = _mm512_mask_blend_epi32(grey, d, one), half = _mm512_srli_epi32(d, 1);
    const __m512i middle = _mm512_sub_epi32(_mm512_sub_epi32(_mm512_add_epi32(R, _mm512_add_epi32(G, B)), mx), mn);
    const __m512i mid =
        Quotients(_mm512_add_epi32(_mm512_mullo_epi32(_mm512_sub_epi32(mx, middle), share42), half), dd);
    const __m512i rd = Share(R, mx, mn, mid), gd = Share(G, mx, mn, mid), bd = Share(B, mx, mn, mid);
    const __mmask16 rMax = _mm512_cmpeq_epi32_mask(R, mx), gMax = _mm512_cmpeq_epi32_mask(G, mx);
    const __m512i fromR = _mm512_sub_epi32(bd, gd);
    const __m512i fromG = _mm512_add_epi32(_mm512_set1_epi32(85), _mm512_sub_epi32(rd, bd));
    const __m512i fromB = _mm512_add_epi32(_mm512_set1_epi32(170), _mm512_sub_epi32(gd, rd));
    __m512i H = _mm512_mask_blend_epi32(rMax, _mm512_mask_blend_epi32(gMax, fromB, fromG), fromR);
    H = _mm512_mask_blend_epi32(grey, _mm512_and_si512(H, b), _mm512_set1_epi32(170));
    const __m512i word = _mm512_or_si512(_mm512_or_si512(H, _mm512_slli_epi32(L, 8)),
                                         _mm512_or_si512(_mm512_slli_epi32(S, 16),
                                                         _mm512_andnot_si512(_mm512_set1_epi32(0x00ffffff), p)));
    _mm512_storeu_si512(hsl + 4 * k, word);
  }
}

#define TVX_AVX2 __attribute__((target("avx2,fma")))

// HslToRgb of eight records at a time with AVX2 and FMA, HslKernel's steps: the hue words loaded one
// by one (faster on these processors than a gather), the ramp four lanes at a time in doubles.
struct HslKernelAvx2 {
  TVX_AVX2 explicit HslKernelAvx2(const HueWords& hues) {
    shuffle = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(hues.shuffle));  // the eight classes
    laneOffsets = _mm256_set_epi32(0x0c0c0c0c, 0x08080808, 0x04040404, 0, 0x0c0c0c0c, 0x08080808, 0x04040404, 0);
  }

  // m1 | m2 << 8 | ramp << 16 of eight records: the ramp by the plain formula's double steps, four
  // lanes at a time, each byte from its float without doubles.
  TVX_AVX2 static __m256i Channels(__m256 m1, __m256 m2, __m256i hue) {
    // The ramp units are below 2^29, so the signed conversion reads them.
    const __m256i units = _mm256_and_si256(hue, _mm256_set1_epi32(0x1fffffff));
    __m128 ramp[2];
    for (int half = 0; half < 2; ++half) {
      const __m256d low = colour_rows::Wide(m1, half), high = colour_rows::Wide(m2, half);
      const __m256d rampX = _mm256_mul_pd(
          _mm256_cvtepi32_pd(half ? _mm256_extracti128_si256(units, 1) : _mm256_castsi256_si128(units)),
          _mm256_set1_pd(1.0 / 8388608.0));
      ramp[half] = _mm256_cvtpd_ps(_mm256_add_pd(
          low, _mm256_mul_pd(_mm256_mul_pd(_mm256_sub_pd(high, low), rampX), _mm256_set1_pd(hsl255_detail::kInv60))));
    }
    // m1 = 2 l - m2 is never below 0 (m2 is at most 2 l rounded), nor is the ramp above it, so each
    // byte is the plain row's truncation.
    const __m256i rampBytes = colour_rows::BytesOf255(_mm256_set_m128(ramp[1], ramp[0]));
    return _mm256_or_si256(colour_rows::BytesOf255(m1),
                           _mm256_or_si256(_mm256_slli_epi32(colour_rows::BytesOf255(m2), 8),
                                           _mm256_slli_epi32(rampBytes, 16)));
  }

  // The pixels of records w (their hue bytes unread) whose hue words are `hue`.
  TVX_AVX2 __m256i Pixels(__m256i w, __m256i hue) const {
    const __m256i b = _mm256_set1_epi32(255);
    const __m256 l = colour_rows::UnitsOf(_mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(w, 8), b)));
    const __m256 s = colour_rows::UnitsOf(_mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(w, 16), b)));
    const __m256 low = _mm256_fmadd_ps(l, s, l);
    const __m256 high = _mm256_fmadd_ps(s, _mm256_sub_ps(_mm256_set1_ps(1.0f), l), l);
    const __m256 m2 = _mm256_blendv_ps(high, low, _mm256_cmp_ps(l, _mm256_set1_ps(0.5f), _CMP_LE_OQ));
    const __m256 m1 = _mm256_sub_ps(_mm256_add_ps(l, l), m2);
    // Alpha from the record.
    const __m256i word = _mm256_blendv_epi8(Channels(m1, m2, hue), w, _mm256_set1_epi32(int(0xff000000u)));
    const __m256i control =
        _mm256_add_epi32(_mm256_permutevar8x32_epi32(shuffle, _mm256_srli_epi32(hue, 29)), laneOffsets);
    return _mm256_shuffle_epi8(word, control);
  }

  __m256i shuffle, laneOffsets;
};

// The words of the hue bytes of eight records.
TVX_AVX2 inline __m256i HueWordsOf(const uint8_t* records, const uint32_t* words) {
  return _mm256_setr_epi32(int(words[records[0]]), int(words[records[4]]), int(words[records[8]]),
                           int(words[records[12]]), int(words[records[16]]), int(words[records[20]]),
                           int(words[records[24]]), int(words[records[28]]));
}

TVX_AVX2 size_t HslToRgbKernelAvx2(const uint8_t* hsl, uint8_t* pixels, size_t n, const HueWords& hues) {
  const HslKernelAvx2 kernel(hues);
  size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(hsl + 4 * k));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + 4 * k),
                        kernel.Pixels(w, HueWordsOf(hsl + 4 * k, hues.word)));
  }
  return k;
}

// Sixteen records a step: the lightness and saturation maps by one ShuffleMaps (where either moves a
// byte), the hue map folded into the hue words.
TVX_AVX2 size_t HslToRgbMappedKernelAvx2(const uint8_t* hsl, uint8_t* pixels, size_t n, const HslRowMaps& maps,
                                         const HueWords& hues) {
  uint32_t hueWords[256];
  for (int i = 0; i < 256; ++i) hueWords[i] = hues.word[maps.bytes[0][i]];
  const HslKernelAvx2 kernel(hues);
  const colour_rows::ShuffleMaps lightAndSaturation(maps.bytes[1], maps.bytes[2]);
  const bool mapped = maps.changes & 6;
  const __m256i keep = _mm256_set1_epi32(int(0xff0000ffu));
  size_t k = 0;
  for (; k + 16 <= n; k += 16) {
    const __m256i* at = reinterpret_cast<const __m256i*>(hsl + 4 * k);
    __m256i a = _mm256_loadu_si256(at), b = _mm256_loadu_si256(at + 1);
    if (mapped) {
      const colour_rows::MiddleBytes ls = colour_rows::MapMiddleBytes(lightAndSaturation, a, b);
      a = _mm256_or_si256(_mm256_and_si256(a, keep), ls.first);
      b = _mm256_or_si256(_mm256_and_si256(b, keep), ls.second);
    }
    __m256i* out = reinterpret_cast<__m256i*>(pixels + 4 * k);
    _mm256_storeu_si256(out, kernel.Pixels(a, HueWordsOf(hsl + 4 * k, hueWords)));
    _mm256_storeu_si256(out + 1, kernel.Pixels(b, HueWordsOf(hsl + 4 * k + 32, hueWords)));
  }
  return k;
}

// RgbToHsl255 eight pixels at a time, the AVX-512 kernel's steps.
__attribute__((target("avx2"))) inline __m256i QuotientsAvx2(__m256i num, __m256i den) {
  return _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(num), _mm256_cvtepi32_ps(den)));
}

__attribute__((target("avx2"))) inline __m256i ShareAvx2(__m256i c, __m256i mx, __m256i mn, __m256i mid) {
  const __m256i share = _mm256_blendv_epi8(mid, _mm256_set1_epi32(42), _mm256_cmpeq_epi32(c, mn));
  return _mm256_andnot_si256(_mm256_cmpeq_epi32(c, mx), share);
}

__attribute__((target("avx2"))) size_t RgbToHsl255KernelAvx2(const uint8_t* pixels, uint8_t* hsl, size_t n) {
  const __m256i b = _mm256_set1_epi32(255), one = _mm256_set1_epi32(1), share42 = _mm256_set1_epi32(42);
  size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + 4 * k));
    const auto [B, G, R] = colour_rows::ChannelsOf(p);
    const __m256i mx = _mm256_max_epu32(R, _mm256_max_epu32(G, B)), mn = _mm256_min_epu32(R, _mm256_min_epu32(G, B));
    const __m256i d = _mm256_sub_epi32(mx, mn), sum = _mm256_add_epi32(mx, mn);
    const __m256i L = _mm256_srli_epi32(_mm256_add_epi32(sum, one), 1);
    const __m256i grey = _mm256_cmpeq_epi32(d, _mm256_setzero_si256());
    const __m256i light = _mm256_cmpgt_epi32(L, _mm256_set1_epi32(127));
    const __m256i bright = _mm256_sub_epi32(_mm256_set1_epi32(510), sum);
    const __m256i rest = _mm256_blendv_epi8(_mm256_blendv_epi8(sum, bright, light), one, grey);
    const __m256i S = _mm256_andnot_si256(
        grey, QuotientsAvx2(_mm256_add_epi32(_mm256_mullo_epi32(d, b), _mm256_srli_epi32(rest, 1)), rest));
    const __m256i dd = _mm256_blendv_epi8(d, one, grey), half = _mm256_srli_epi32(d, 1);
    const __m256i middle = _mm256_sub_epi32(_mm256_sub_epi32(_mm256_add_epi32(R, _mm256_add_epi32(G, B)), mx), mn);
    const __m256i mid =
        QuotientsAvx2(_mm256_add_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(mx, middle), share42), half), dd);
    const __m256i rd = ShareAvx2(R, mx, mn, mid), gd = ShareAvx2(G, mx, mn, mid), bd = ShareAvx2(B, mx, mn, mid);
    const __m256i rMax = _mm256_cmpeq_epi32(R, mx), gMax = _mm256_cmpeq_epi32(G, mx);
    const __m256i fromR = _mm256_sub_epi32(bd, gd);
    const __m256i fromG = _mm256_add_epi32(_mm256_set1_epi32(85), _mm256_sub_epi32(rd, bd));
    const __m256i fromB = _mm256_add_epi32(_mm256_set1_epi32(170), _mm256_sub_epi32(gd, rd));
    __m256i H = _mm256_blendv_epi8(_mm256_blendv_epi8(fromB, fromG, gMax), fromR, rMax);
    H = _mm256_blendv_epi8(_mm256_and_si256(H, b), _mm256_set1_epi32(170), grey);
    const __m256i word = _mm256_or_si256(_mm256_or_si256(H, _mm256_slli_epi32(L, 8)),
                                         _mm256_or_si256(_mm256_slli_epi32(S, 16),
                                                         _mm256_andnot_si256(_mm256_set1_epi32(0x00ffffff), p)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(hsl + 4 * k), word);
  }
  return k;
}

bool HasAvx2Fma() {
  static const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return avx2;
}

}  // namespace

namespace hsl255_detail {

void HslToRgbRowAvx2(const uint8_t* hsl, uint8_t* pixels, size_t n) {
  const HueWords& hues = TheHueWords();
  const size_t k = hues.usable ? HslToRgbKernelAvx2(hsl, pixels, n, hues) : 0;
  HslToRgbRowPlain(hsl + 4 * k, pixels + 4 * k, n - k);
}

void RgbToHsl255RowAvx2(const uint8_t* pixels, uint8_t* hsl, size_t n) {
  const size_t k = RgbToHsl255KernelAvx2(pixels, hsl, n);
  RgbToHsl255RowPlain(pixels + 4 * k, hsl + 4 * k, n - k);
}

}  // namespace hsl255_detail

void HslToRgbRow(const uint8_t* hsl, uint8_t* pixels, size_t n) {
  const HueWords& hues = TheHueWords();
  if (HasAvx512Vbmi() && hues.usable) {
    const size_t vector = n / 16 * 16;
    if (vector != 0) HslToRgbRowAvx512(hsl, pixels, vector, hues);
    hsl255_detail::HslToRgbRowPlain(hsl + 4 * vector, pixels + 4 * vector, n - vector);
  } else if (HasAvx2Fma()) {
    hsl255_detail::HslToRgbRowAvx2(hsl, pixels, n);
  } else {
    hsl255_detail::HslToRgbRowPlain(hsl, pixels, n);
  }
}

HslRowMaps::HslRowMaps(const uint8_t* hue, const uint8_t* light, const uint8_t* saturation) {
  for (int i = 0; i < 256; ++i) {
    bytes[0][i] = hue[i];
    bytes[1][i] = light[i];
    bytes[2][i] = saturation[i];
    lightness[i] = Unit(light[i]);
    this->saturation[i] = Unit(saturation[i]);
    rampX[i] = hsl255_detail::kTables.rampX[hue[i]];
    shift[i] = Shifts().word[hue[i]];
    for (int m = 0; m < 3; ++m)
      if (bytes[m][i] != i) changes |= static_cast<uint8_t>(1 << m);
  }
}

namespace {

__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void HslToRgbMappedRowPlain(
    const uint8_t* __restrict hsl, uint8_t* __restrict pixels, size_t n, const HslRowMaps& maps) {
  const float* lightness = maps.lightness;
  const float* saturation = maps.saturation;
  const double* rampX = maps.rampX;
  const uint32_t* shifts = maps.shift;
  for (size_t k = 0; k < n; ++k) {
    uint32_t w;
    std::memcpy(&w, hsl + 4 * k, 4);
    const uint32_t H = w & 255;
    const uint32_t out = HslPixel(lightness[(w >> 8) & 255], saturation[(w >> 16) & 255], rampX[H], shifts[H], w >> 24);
    std::memcpy(pixels + 4 * k, &out, 4);
  }
}

}  // namespace

namespace hsl255_detail {

void HslToRgbMappedRowAvx2(const uint8_t* hsl, uint8_t* pixels, size_t n, const HslRowMaps& maps) {
  const HueWords& hues = TheHueWords();
  const size_t k = hues.usable ? HslToRgbMappedKernelAvx2(hsl, pixels, n, maps, hues) : 0;
  HslToRgbMappedRowPlain(hsl + 4 * k, pixels + 4 * k, n - k, maps);
}

}  // namespace hsl255_detail

void HslToRgbMappedRow(const uint8_t* hsl, uint8_t* pixels, size_t n, const HslRowMaps& maps) {
  const HueWords& hues = TheHueWords();
  if (HasAvx512Vbmi() && hues.usable) {
    const size_t vector = n / 16 * 16;
    if (vector != 0) HslToRgbMappedRowAvx512(hsl, pixels, vector, maps, hues);
    HslToRgbMappedRowPlain(hsl + 4 * vector, pixels + 4 * vector, n - vector, maps);
  } else if (HasAvx2Fma()) {
    hsl255_detail::HslToRgbMappedRowAvx2(hsl, pixels, n, maps);
  } else {
    HslToRgbMappedRowPlain(hsl, pixels, n, maps);
  }
}

void RgbToHsl255Row(const uint8_t* pixels, uint8_t* hsl, size_t n) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (HasAvx512Vbmi()) {
    const size_t vector = n / 16 * 16;
    if (vector != 0) RgbToHsl255RowAvx512(pixels, hsl, vector);
    hsl255_detail::RgbToHsl255RowPlain(pixels + 4 * vector, hsl + 4 * vector, n - vector);
  } else if (avx2) {
    hsl255_detail::RgbToHsl255RowAvx2(pixels, hsl, n);
  } else {
    hsl255_detail::RgbToHsl255RowPlain(pixels, hsl, n);
  }
}
