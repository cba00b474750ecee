#include "platform/os/clock.h"

#include <chrono>
#include <ctime>

namespace tvx::os {

long long NowSeconds() { return static_cast<long long>(std::time(nullptr)); }

void LocalDate(int& day, int& month, int& year) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  day = tm.tm_mday;
  month = tm.tm_mon + 1;
  year = tm.tm_year + 1900;
}

double MonotonicSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace tvx::os
