/*
 * Maps rows of pixels to grey words through a caller's table, with an AVX2 path and a scalar one
 * chosen at run time. The AVX2 path hands its leftover pixels to the scalar loop, so the two must
 * keep identical arithmetic.
 */
#include "filters/grey_rows.h"

#include <immintrin.h>

#include <cstring>

namespace {

// One pixel at a time.
void GreyLevelRowPlain(const uint8_t* src, uint8_t* dst, size_t n, const uint32_t words[256], uint32_t alphaMask) {
  for (size_t k = 0; k < n; ++k) {
    uint32_t p;
    std::memcpy(&p, src + 4 * k, 4);
    // The weights add up to 256, so the index stays within 0..255. R 200, G 100, B 50 gives 31850
    // >> 8 = 124. The OR can only insert the alpha because the table words have a zero top byte.
    p = words[(77 * ((p >> 16) & 255) + 150 * ((p >> 8) & 255) + 29 * (p & 255)) >> 8] | (p & alphaMask);
    std::memcpy(dst + 4 * k, &p, 4);
  }
}

// Eight pixels at a time with the processor's gather for the table; unaligned loads and stores, each
// eight pixels read before they are written, so source and destination may be one row.
__attribute__((target("avx2"))) void GreyLevelRowAvx2(const uint8_t* src, uint8_t* dst, size_t n,
                                                      const uint32_t words[256], uint32_t alphaMask) {
  const __m256i byte = _mm256_set1_epi32(255), mask = _mm256_set1_epi32(static_cast<int>(alphaMask));
  const __m256i wr = _mm256_set1_epi32(77), wg = _mm256_set1_epi32(150), wb = _mm256_set1_epi32(29);
  const int* table = reinterpret_cast<const int*>(words);
  size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 4 * k));
    const __m256i r = _mm256_and_si256(_mm256_srli_epi32(p, 16), byte);
    const __m256i g = _mm256_and_si256(_mm256_srli_epi32(p, 8), byte);
    const __m256i b = _mm256_and_si256(p, byte);
    const __m256i sum = _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(r, wr), _mm256_mullo_epi32(g, wg)),
                                         _mm256_mullo_epi32(b, wb));
    // The scale of 4 turns each index into a byte offset of a 32-bit entry.
    const __m256i grey = _mm256_i32gather_epi32(table, _mm256_srli_epi32(sum, 8), 4);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 4 * k), _mm256_or_si256(grey, _mm256_and_si256(p, mask)));
  }
  // Finishes the last 0 to 7 pixels, or the whole row when n is below 8.
  GreyLevelRowPlain(src + 4 * k, dst + 4 * k, n - k, words, alphaMask);
}

}  // namespace

void GreyLevelRow(const uint8_t* src, uint8_t* dst, size_t n, const uint32_t words[256], uint32_t alphaMask) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  (avx2 ? GreyLevelRowAvx2 : GreyLevelRowPlain)(src, dst, n, words, alphaMask);
}
