// Wall-clock and monotonic time.
#pragma once

namespace tvx::os {

long long NowSeconds();                           // seconds since the epoch
void LocalDate(int& day, int& month, int& year);  // today's date in local time
double MonotonicSeconds();                        // for measuring durations

}  // namespace tvx::os
