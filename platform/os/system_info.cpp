#include "platform/os/system_info.h"

#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

namespace tvx::os {

namespace {
std::atomic<int> g_memoryLoadOverride{-1};
std::atomic<int> g_processorCountOverride{0};
}

int ProcessorCount() {
  const int forced = g_processorCountOverride.load();
  if (forced > 0) return forced;
  cpu_set_t set;
  CPU_ZERO(&set);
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

  FILE* f = std::fopen("/proc/meminfo", "r");
  if (!f) return 0;
  unsigned long long total = 0, available = 0;
  char line[256];
  while (std::fgets(line, sizeof line, f)) {
    unsigned long long v = 0;
    if (std::sscanf(line, "MemTotal: %llu", &v) == 1) total = v;
    else if (std::sscanf(line, "MemAvailable: %llu", &v) == 1) available = v;
  }
  std::fclose(f);
  if (total == 0 || available > total) return 0;
  return static_cast<int>((total - available) * 100 / total);
}

void SetProcessorCountOverride(int count) { g_processorCountOverride.store(count > 0 ? count : 0); }

void SetMemoryLoadOverride(int percent) { g_memoryLoadOverride.store(percent < 0 ? -1 : percent); }

}  // namespace tvx::os
