// The project's pseudo-random generator: the classic C runtime sequence (range 0..32767),
// seedable for tests and safe to call from worker threads. Use it instead of rand().
#pragma once

#include <cstddef>
#include <cstdint>

namespace tvx::os {

constexpr int kRandMax = 32767;

// One step of the classic sequence: the next state, and the value a state gives.
constexpr uint32_t NextRandState(uint32_t state) { return state * 214013u + 2531011u; }
constexpr int RandValue(uint32_t state) { return static_cast<int>((state >> 16) & 0x7FFF); }

// The process-wide generator.
void Srand(uint32_t seed);
int Rand();

// A generator of one's own with the same sequence, for code that wants a private stream.
class RandomStream {
 public:
  explicit RandomStream(uint32_t seed = 1) : state_(seed) {}
  void Seed(uint32_t seed) { state_ = seed; }
  int Next() {
    state_ = NextRandState(state_);
    return RandValue(state_);
  }
  // The next count x n values dealt in turn to `count` rows of n: row c gets values c, c + count,
  // c + 2 count, ... as calls of Next() give them, and the stream moves on count x n steps. Eight
  // values of a row at a time where the processor has AVX2 (each lane jumps 8 x count steps).
  void Deal(uint16_t* const* rows, int count, size_t n);
  // Moves the stream on `count` steps at once, as `count` calls of Next() would.
  void Skip(size_t count);

 private:
  uint32_t state_;
};

}  // namespace tvx::os
