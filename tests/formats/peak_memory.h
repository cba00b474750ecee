// How far a piece of code raises the process's peak resident memory: the kernel's high-water mark is
// reset, the code runs, and the new mark is read. It sees every allocation, the libraries' too, in
// the normal and in the sanitizer builds alike.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace fixtures {

// A field of /proc/self/status in bytes (VmRSS, VmHWM), or -1.
inline int64_t StatusBytes(const std::string& name) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, name.size() + 1, name + ":") == 0) return std::atoll(line.c_str() + name.size() + 1) * 1024;
  return -1;
}

// Bytes by which the peak resident memory grew while `run` ran; -1 (no growth seen) when the kernel
// cannot reset the peak.
inline int64_t PeakGrowth(const std::function<void()>& run) {
  {
    std::ofstream reset("/proc/self/clear_refs");
    reset << "5";
    reset.flush();
    if (!reset) return -1;
  }
  const int64_t before = StatusBytes("VmRSS");
  const int64_t mark = StatusBytes("VmHWM");
  // A mark well above what is resident now was not reset.
  if (before < 0 || mark < 0 || mark > before + (int64_t(4) << 20)) return -1;
  run();
  return StatusBytes("VmHWM") - before;
}

constexpr int64_t kRefusedLoadPeak = int64_t(64) << 20;

}  // namespace fixtures
