/*
 * Produces one pseudo-random sequence in two ways: from a process-wide atomic state and from
 * private streams. Both use the same step function, and Jump folds many steps into one
 * multiplication and addition, which lets Skip and the AVX2 path of Deal land on the states that
 * single steps would reach.
 */
#include "platform/os/random.h"

#include <immintrin.h>

#include <atomic>

namespace tvx::os {

namespace {
std::atomic<uint32_t> g_state{1};
}

void Srand(uint32_t seed) { g_state.store(seed, std::memory_order_relaxed); }

int Rand() {
  uint32_t old = g_state.load(std::memory_order_relaxed);
  uint32_t next;
  do {
    next = NextRandState(old);
  } while (!g_state.compare_exchange_weak(old, next, std::memory_order_relaxed));
  return RandValue(next);
}

namespace {

// The state k steps on from s is factor s + offset (modulo 2^32), by powers of the one step.
struct Jump {
  explicit Jump(size_t k) {
    uint32_t a = 214013u, c = 2531011u;  // 1, 2, 4, ... steps
    for (; k != 0; k >>= 1) {
      if (k & 1) factor *= a, offset = offset * a + c;
      // Doubling the step: a(as + c) + c = a²s + (ca + c). The new c needs the old a, so c is
      // updated first.
      c = c * a + c, a *= a;
    }
  }
  uint32_t operator()(uint32_t s) const { return factor * s + offset; }
  uint32_t factor = 1, offset = 0;
};

__attribute__((target("avx2"))) uint32_t DealAvx2(uint32_t state, uint16_t* const* rows, int count, size_t n) {
  const size_t blocks = n / 8, steps = static_cast<size_t>(count);
  const Jump block(8 * steps);
  const __m256i factor = _mm256_set1_epi32(static_cast<int>(block.factor));
  const __m256i offset = _mm256_set1_epi32(static_cast<int>(block.offset));
  const __m256i mask = _mm256_set1_epi32(0x7FFF);
  for (int c = 0; c < count; ++c) {
    alignas(32) uint32_t first[8];  // lane j: the state of value c + j count
    // With count 2, lanes 0 and 1 of row 1 start 2 and 4 steps on.
    for (size_t j = 0; j < 8; ++j) first[j] = Jump(j * steps + static_cast<size_t>(c) + 1)(state);
    __m256i lanes = _mm256_load_si256(reinterpret_cast<const __m256i*>(first));
    for (size_t b = 0; b < blocks; ++b) {
      const __m256i values = _mm256_and_si256(_mm256_srli_epi32(lanes, 16), mask);
      // Packing the two halves separately keeps the eight values in order; they are at most 32767,
      // so saturation changes none.
      const __m128i packed = _mm_packus_epi32(_mm256_castsi256_si128(values), _mm256_extracti128_si256(values, 1));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(rows[c] + 8 * b), packed);
      lanes = _mm256_add_epi32(_mm256_mullo_epi32(lanes, factor), offset);
    }
  }
  state = Jump(8 * blocks * steps)(state);
  for (size_t k = 8 * blocks; k < n; ++k)
    for (int c = 0; c < count; ++c) {
      state = NextRandState(state);
      rows[c][k] = static_cast<uint16_t>(RandValue(state));
    }
  return state;
}

}  // namespace

void RandomStream::Skip(size_t count) { state_ = Jump(count)(state_); }

void RandomStream::Deal(uint16_t* const* rows, int count, size_t n) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2 && count > 0) {
    state_ = DealAvx2(state_, rows, count, n);
    return;
  }
  for (size_t k = 0; k < n; ++k)
    for (int c = 0; c < count; ++c) rows[c][k] = static_cast<uint16_t>(Next());
}

}  // namespace tvx::os
