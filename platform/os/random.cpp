#include "platform/os/random.h"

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

}  // namespace tvx::os
