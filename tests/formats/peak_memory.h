// How much memory a piece of code takes at its peak, allocations of the libraries included, in the
// normal and in the sanitizer builds alike. The code runs in a forked child, whose peak marks start
// at what the process holds at the fork: the growth of the peak virtual size counts every block that
// was mapped, touched or not (a zero-filled buffer costs address space long before it costs pages),
// and the growth of the peak resident size counts what was written.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace fixtures {

// A field of /proc/self/status in bytes (VmSize, VmPeak, VmRSS, VmHWM), or -1.
inline int64_t StatusBytes(const std::string& name) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, name.size() + 1, name + ":") == 0) return std::atoll(line.c_str() + name.size() + 1) * 1024;
  return -1;
}

// Bytes by which the peak memory grew while `run` ran in a child process; what `run` changes stays in
// the child. INT64_MAX when no child could be made or none reported.
inline int64_t PeakGrowth(const std::function<void()>& run) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return INT64_MAX;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    const int64_t size = StatusBytes("VmSize"), resident = StatusBytes("VmRSS");
    run();
    const int64_t growth = std::max(StatusBytes("VmPeak") - size, StatusBytes("VmHWM") - resident);
    const ssize_t written = write(pipeEnds[1], &growth, sizeof growth);
    _exit(written == sizeof growth ? 0 : 1);
  }
  close(pipeEnds[1]);
  int64_t growth = INT64_MAX;
  if (child <= 0 || read(pipeEnds[0], &growth, sizeof growth) != sizeof growth) growth = INT64_MAX;
  close(pipeEnds[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return growth;
}

// Bytes by which the peak resident size grew while `run` ran in this process, for code that cannot
// run in a forked child (the camera-raw decoder's thread pool does not survive a fork): only what was
// written counts. INT64_MAX when the kernel cannot reset the peak.
inline int64_t ResidentPeakGrowth(const std::function<void()>& run) {
  {
    std::ofstream reset("/proc/self/clear_refs");
    reset << "5";
    reset.flush();
    if (!reset) return INT64_MAX;
  }
  const int64_t before = StatusBytes("VmRSS");
  if (before < 0 || StatusBytes("VmHWM") > before + (int64_t(4) << 20)) return INT64_MAX;
  run();
  return StatusBytes("VmHWM") - before;
}

constexpr int64_t kRefusedLoadPeak = int64_t(64) << 20;

}  // namespace fixtures
