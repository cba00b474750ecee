// Wall-clock and monotonic time.
#pragma once

#include <cstdint>

namespace tvx::os {

long long NowSeconds();                           // seconds since the epoch
void LocalDate(int& day, int& month, int& year);  // today's date in local time
double MonotonicSeconds();                        // for measuring durations

// The high-resolution counter that timing runs read: counts and counts per second. The default
// counts nanoseconds of the monotonic clock; tests install their own.
class HighResCounter {
 public:
  virtual ~HighResCounter() = default;
  // Counts per second; 0 when there is no counter.
  virtual int64_t Frequency();
  virtual int64_t Read();
};

// The counter in force (the monotonic clock until SetCounter).
HighResCounter& Counter();
// Installs `counter` (not owned); null restores the monotonic clock. Returns the previous one (null for the clock).
HighResCounter* SetCounter(HighResCounter* counter);

}  // namespace tvx::os
