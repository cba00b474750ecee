// What the HSL and HSV row converters share (hsl255_rows.cpp, colour_models_rows.cpp).
#pragma once

#include <immintrin.h>

#include <cstdint>

namespace colour_rows {

// The byte of a float in 0..1 as the per-pixel converters take it: times 255 in double, truncated.
inline uint32_t Byte(float v) { return static_cast<uint32_t>(static_cast<int>(double(v) * 255.0)) & 255; }

// A table of R, G and B shifts by hue byte, packed into one 32-bit word per hue, which a vector
// gather can load.
struct ShiftWords {
  explicit ShiftWords(const uint8_t (&shift)[256][3]) {
    for (int h = 0; h < 256; ++h) word[h] = uint32_t(shift[h][0]) | uint32_t(shift[h][1]) << 8 | uint32_t(shift[h][2]) << 16;
  }
  // The channels of `packed` by the shifts of one hue: B, G, R bytes and alpha A as a pixel word.
  static uint32_t Pixel(uint32_t packed, uint32_t shift, uint32_t A) {
    const uint32_t R = (packed >> (shift & 255)) & 255, G = (packed >> ((shift >> 8) & 255)) & 255;
    const uint32_t B = (packed >> (shift >> 16)) & 255;
    return B | G << 8 | R << 16 | A << 24;
  }
  uint32_t word[256];
};

// A 256-byte map in four registers, and its entries for the 64 bytes of v: two 128-byte halves by
// AVX-512 VBMI permutes, the half chosen by each byte's top bit. Only for code built for, and run
// on, processors with AVX-512 F, BW and VBMI.
struct ByteMap {
  __attribute__((target("avx512f,avx512bw,avx512vbmi"))) explicit ByteMap(const uint8_t* map) {
    for (int i = 0; i < 4; ++i) part[i] = _mm512_loadu_si512(map + 64 * i);
  }
  __attribute__((target("avx512f,avx512bw,avx512vbmi"))) __m512i operator()(__m512i v) const {
    const __m512i low = _mm512_permutex2var_epi8(part[0], v, part[1]);
    const __m512i high = _mm512_permutex2var_epi8(part[2], v, part[3]);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), low, high);
  }
  __m512i part[4];
};

// x / 255 rounded to a float (the unit table's value) for bytes x held as floats: the product by the
// rounded reciprocal, then one correction by its residual, which is exact for all 256 bytes.
__attribute__((target("avx2,fma"))) inline __m256 UnitsOf(__m256 x) {
  const __m256 r = _mm256_set1_ps(1.0f / 255.0f);
  const __m256 u = _mm256_mul_ps(x, r);
  return _mm256_fmadd_ps(_mm256_fnmadd_ps(u, _mm256_set1_ps(255.0f), x), r, u);
}

// The bytes of eight floats v in 0..1, v x 255 (exact in double) truncated: the float product
// truncated, less one where it rounded up to the next whole number (the fused v x 255 - k has the
// sign of the exact difference). No conversion through doubles.
__attribute__((target("avx2,fma"))) inline __m256i BytesOf255(__m256 v) {
  const __m256 k255 = _mm256_set1_ps(255.0f);
  const __m256 k = _mm256_round_ps(_mm256_mul_ps(v, k255), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
  const __m256 over = _mm256_cmp_ps(_mm256_fmsub_ps(v, k255, k), _mm256_setzero_ps(), _CMP_LT_OQ);
  return _mm256_add_epi32(_mm256_cvttps_epi32(k), _mm256_castps_si256(over));
}

// The doubles of four floats, the low or high half of v.
__attribute__((target("avx2,fma"))) inline __m256d Wide(__m256 v, int half) {
  return _mm256_cvtps_pd(half ? _mm256_extractf128_ps(v, 1) : _mm256_castps256_ps128(v));
}

// The B, G and R bytes of eight B, G, R, A pixels in 32-bit lanes.
struct ChannelLanes {
  __m256i B, G, R;
};
__attribute__((target("avx2"))) inline ChannelLanes ChannelsOf(__m256i pixels) {
  const __m256i b = _mm256_set1_epi32(255);
  return {_mm256_and_si256(pixels, b), _mm256_and_si256(_mm256_srli_epi32(pixels, 8), b),
          _mm256_and_si256(_mm256_srli_epi32(pixels, 16), b)};
}

// A 256-byte map for AVX2 byte shuffles, which look up 16 entries by a byte's low four bits and give
// 0 for a byte whose top bit is set. For bytes x below 128, the shuffle of step i takes x + 112 - 16 i
// (saturated), whose top bit is clear exactly while x < 16 (i + 1), so steps x / 16 .. 7 answer; each
// step's table is the difference (XOR) of two neighbouring 16-entry parts, which the answers sum back
// to part x / 16. Bytes from 128 take the same steps on x - 128 with the upper parts. Both 128-bit
// lanes of a register look up at once: the low one in one map, the high one in another.
struct ShuffleMaps {
  __attribute__((target("avx2"))) ShuffleMaps(const uint8_t* lowLaneMap, const uint8_t* highLaneMap) {
    for (int half = 0; half < 2; ++half) {
      __m256i next = _mm256_setzero_si256();
      for (int i = 7; i >= 0; --i) {
        const int at = 128 * half + 16 * i;
        const __m256i part = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(highLaneMap + at),
                                                 reinterpret_cast<const __m128i*>(lowLaneMap + at));
        step[half][i] = _mm256_xor_si256(part, next);
        next = part;
      }
    }
  }
  __attribute__((target("avx2"))) __m256i operator()(__m256i x) const {
    __m256i low = _mm256_setzero_si256(), high = _mm256_setzero_si256();
    const __m256i upper = _mm256_xor_si256(x, _mm256_set1_epi8(char(0x80)));
    for (int i = 0; i < 8; ++i) {
      const __m256i offset = _mm256_set1_epi8(static_cast<char>(112 - 16 * i));
      low = _mm256_xor_si256(low, _mm256_shuffle_epi8(step[0][i], _mm256_adds_epu8(x, offset)));
      high = _mm256_xor_si256(high, _mm256_shuffle_epi8(step[1][i], _mm256_adds_epu8(upper, offset)));
    }
    return _mm256_xor_si256(low, high);
  }
  __m256i step[2][8];
};

// The byte shuffles of MapRecordBytes: per 128-bit lane, bytes kLow then kHigh of its four records
// into the first eight bytes; back, the mapped bytes of the lane's first and second four records
// from dwords 0 (kLow) and 2 (kHigh), or 1 and 3, to their places; -1 gives 0.
template <int kLow, int kHigh>
struct RecordByteShuffles {
  constexpr RecordByteShuffles() {
    for (int i = 0; i < 32; ++i) gather[i] = first[i] = second[i] = -1;
    for (int lane = 0; lane < 32; lane += 16)
      for (int i = 0; i < 4; ++i) {
        gather[lane + i] = static_cast<char>(4 * i + kLow);
        gather[lane + 4 + i] = static_cast<char>(4 * i + kHigh);
        first[lane + 4 * i + kLow] = static_cast<char>(i);
        first[lane + 4 * i + kHigh] = static_cast<char>(8 + i);
        second[lane + 4 * i + kLow] = static_cast<char>(4 + i);
        second[lane + 4 * i + kHigh] = static_cast<char>(12 + i);
      }
  }
  alignas(32) char gather[32]{}, first[32]{}, second[32]{};
};

// Bytes kLow and kHigh (kLow < kHigh) of sixteen four-byte records (a: the first eight, b: the next)
// through `maps`, byte kLow by its low-lane map and byte kHigh by its high-lane one: the mapped bytes
// in place, all others 0.
struct MiddleBytes {
  __m256i first, second;
};
template <int kLow, int kHigh>
__attribute__((target("avx2"))) inline MiddleBytes MapRecordBytes(const ShuffleMaps& maps, __m256i a, __m256i b) {
  static constexpr RecordByteShuffles<kLow, kHigh> kShuffles;
  const __m256i gather = _mm256_load_si256(reinterpret_cast<const __m256i*>(kShuffles.gather));
  const __m256i first = _mm256_load_si256(reinterpret_cast<const __m256i*>(kShuffles.first));
  const __m256i second = _mm256_load_si256(reinterpret_cast<const __m256i*>(kShuffles.second));
  // Dwords: lane 0 L0-3 L8-11 H0-3 H8-11, lane 1 L4-7 L12-15 H4-7 H12-15; then L in lane 0, H in 1.
  const __m256i mixed = _mm256_unpacklo_epi32(_mm256_shuffle_epi8(a, gather), _mm256_shuffle_epi8(b, gather));
  const __m256i mapped = _mm256_permute4x64_epi64(maps(_mm256_permute4x64_epi64(mixed, 0xd8)), 0xd8);
  return {_mm256_shuffle_epi8(mapped, first), _mm256_shuffle_epi8(mapped, second)};
}

// Bytes 1 (S) and 2 (V) of sixteen records.
__attribute__((target("avx2"))) inline MiddleBytes MapMiddleBytes(const ShuffleMaps& maps, __m256i a, __m256i b) {
  return MapRecordBytes<1, 2>(maps, a, b);
}

}  // namespace colour_rows
