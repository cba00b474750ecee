/*
 * Provides calendar time from the system clock and durations from the steady clock, which does not
 * jump when the system time is changed. Timing code reads a replaceable counter through an atomic
 * pointer that is never null.
 */
#include "platform/os/clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace tvx::os {

long long NowSeconds() { return static_cast<long long>(std::time(nullptr)); }

void LocalDate(int& day, int& month, int& year) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  day = tm.tm_mday;
  // The C library counts months from 0 and years from 1900, so 0 and 124 become 1 and 2024.
  month = tm.tm_mon + 1;
  year = tm.tm_year + 1900;
}

double MonotonicSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Must match the unit of Read: a difference of 1500000000 counts is 1.5 seconds.
int64_t HighResCounter::Frequency() { return 1000000000; }

int64_t HighResCounter::Read() {
  using namespace std::chrono;
  return static_cast<int64_t>(duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
}

namespace {

HighResCounter g_monotonicCounter;
std::atomic<HighResCounter*> g_counter{&g_monotonicCounter};

}  // namespace

HighResCounter& Counter() { return *g_counter.load(); }

HighResCounter* SetCounter(HighResCounter* counter) {
  HighResCounter* previous = g_counter.exchange(counter ? counter : &g_monotonicCounter);
  // The default is reported as null, so passing the result back to SetCounter restores the earlier
  // state in either case.
  return previous == &g_monotonicCounter ? nullptr : previous;
}

}  // namespace tvx::os
