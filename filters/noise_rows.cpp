/*
 * Adds noise to a row of 4-byte pixels: each colour channel gets the offset its draw selects from
 * a shared table, then is clamped to a byte. NoiseRow picks the AVX2 or the plain loop by
 * processor; both give the same bytes and leave the destination's alpha as it was.
 */
#include "filters/noise_rows.h"

#include <immintrin.h>

#include "filters/pixel_loop.h"

namespace {

void NoiseRowPlain(const uint8_t* s, uint8_t* d, size_t n, const uint16_t* blue, const uint16_t* green,
                   const uint16_t* red, const int* offsets) {
  for (size_t k = 0; k < n; ++k, s += 4, d += 4) {
    // The draws are indices into offsets, so the table needs an entry for every value drawn.
    const int b = s[0] + offsets[blue[k]], g = s[1] + offsets[green[k]], r = s[2] + offsets[red[k]];
    d[0] = ClampByte(b);
    d[1] = ClampByte(g);
    d[2] = ClampByte(r);
  }
}

// The byte of each pixel word at `shift`, plus o, clamped to a byte and put back at `shift`.
__attribute__((target("avx2"))) inline __m256i ShiftedChannel(__m256i p, int shift, __m256i o) {
  const __m256i byte = _mm256_set1_epi32(255);
  // The sum is a signed 32-bit value, so 250 + 20 clamps to 255 and 5 - 20 to 0 without spilling
  // into neighbouring channels.
  const __m256i v = _mm256_add_epi32(_mm256_and_si256(_mm256_srli_epi32(p, shift), byte), o);
  return _mm256_slli_epi32(_mm256_min_epi32(_mm256_max_epi32(v, _mm256_setzero_si256()), byte), shift);
}

__attribute__((target("avx2"))) inline __m256i Offsets(const uint16_t* draws, const int* offsets) {
  // Zero extension keeps draws above 32767 from becoming negative indices.
  const __m256i index = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(draws)));
  return _mm256_i32gather_epi32(offsets, index, 4);
}

// Eight pixels at a time, the offsets by gather.
__attribute__((target("avx2"))) void NoiseRowAvx2(const uint8_t* s, uint8_t* d, size_t n, const uint16_t* blue,
                                                  const uint16_t* green, const uint16_t* red, const int* offsets) {
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  // Equal pointers mean the same draws for all three channels, so one gather serves them all.
  const bool one = blue == green && green == red;
  size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * k));
    // The store below writes whole pixels, so the destination's alpha has to be read first and
    // merged back.
    const __m256i a = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + 4 * k)), alpha);
    const __m256i ob = Offsets(blue + k, offsets);
    const __m256i og = one ? ob : Offsets(green + k, offsets), oR = one ? ob : Offsets(red + k, offsets);
    const __m256i out = _mm256_or_si256(_mm256_or_si256(ShiftedChannel(p, 0, ob), ShiftedChannel(p, 8, og)),
                                        _mm256_or_si256(ShiftedChannel(p, 16, oR), a));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 4 * k), out);
  }
  // With n = 19, two blocks cover 16 pixels and this call does the last 3.
  NoiseRowPlain(s + 4 * k, d + 4 * k, n - k, blue + k, green + k, red + k, offsets);
}

}  // namespace

void NoiseRow(const uint8_t* src, uint8_t* dst, size_t n, const uint16_t* blue, const uint16_t* green,
              const uint16_t* red, const int* offsets) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  (avx2 ? NoiseRowAvx2 : NoiseRowPlain)(src, dst, n, blue, green, red, offsets);
}
