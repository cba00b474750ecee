/*
 * Reports processor count, memory load and memory size, each from an atomic override if set, else
 * from the system. The overrides are independent of each other, and the system is asked anew on
 * each call without one. Each query has a fallback, so callers get a usable number instead of an
 * error.
 */
#include "platform/os/system_info.h"

#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

namespace tvx::os {

namespace {
// Here -1 means no override because a load of 0 percent is a valid forced answer; the other two
// use 0 for that.
std::atomic<int> g_memoryLoadOverride{-1};
std::atomic<int> g_processorCountOverride{0};
std::atomic<uint64_t> g_physicalMemoryOverride{0};

// The kB values of the /proc/meminfo lines MemTotal and MemAvailable (0 when absent).
bool ReadMemInfo(unsigned long long& total, unsigned long long& available) {
  FILE* f = std::fopen("/proc/meminfo", "r");
  if (!f) return false;
  total = available = 0;
  char line[256];
  while (std::fgets(line, sizeof line, f)) {
    unsigned long long v = 0;
    if (std::sscanf(line, "MemTotal: %llu", &v) == 1) total = v;
    else if (std::sscanf(line, "MemAvailable: %llu", &v) == 1) available = v;
  }
  std::fclose(f);
  return true;
}
}

int ProcessorCount() {
  const int forced = g_processorCountOverride.load();
  if (forced > 0) return forced;
  cpu_set_t set;
  CPU_ZERO(&set);
  // The affinity mask counts only processors this process may use, which can be fewer than the
  // machine has. The call fails if the kernel's mask is larger than cpu_set_t; then the general
  // count below is used.
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? static_cast<int>(n) : 1;
}

int MemoryLoadPercent() {
  int forced = g_memoryLoadOverride.load();
  if (forced >= 0) return forced > 100 ? 100 : forced;

  unsigned long long total = 0, available = 0;
  // The subtraction is unsigned, so an available figure above the total would wrap. With total
  // 16000 and available 4000 the result is 75.
  if (!ReadMemInfo(total, available) || total == 0 || available > total) return 0;
  return static_cast<int>((total - available) * 100 / total);
}

uint64_t PhysicalMemoryBytes() {
  const uint64_t forced = g_physicalMemoryOverride.load();
  if (forced > 0) return forced;
  unsigned long long total = 0, available = 0;
  if (ReadMemInfo(total, available) && total > 0) return static_cast<uint64_t>(total) * 1024;
  const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
  return pages > 0 && pageSize > 0 ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) : 0;
}

void SetPhysicalMemoryOverride(uint64_t bytes) { g_physicalMemoryOverride.store(bytes); }

void SetProcessorCountOverride(int count) { g_processorCountOverride.store(count > 0 ? count : 0); }

void SetMemoryLoadOverride(int percent) { g_memoryLoadOverride.store(percent < 0 ? -1 : percent); }

}  // namespace tvx::os
