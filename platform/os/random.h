// The project's pseudo-random generator: the classic C runtime sequence (range 0..32767),
// seedable for tests and safe to call from worker threads. Use it instead of rand().
#pragma once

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

 private:
  uint32_t state_;
};

}  // namespace tvx::os
