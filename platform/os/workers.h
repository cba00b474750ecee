// Worker threads for work that splits into independent parts.
#pragma once

#include <functional>

namespace tvx::os {

// Runs body(i) for every i in [0, count), each on its own std::thread except the last, which runs on
// the calling thread. A thread that cannot be started runs its part on the calling thread instead.
// Returns when every part has finished.
void RunOnWorkers(int count, const std::function<void(int index)>& body);

// Splits rows [begin, end) into at most `workers` contiguous bands and runs body(first, last) for each
// band (last exclusive) through RunOnWorkers. Runs inline for one worker or a single row.
void ParallelRows(int begin, int end, int workers, const std::function<void(int first, int last)>& body);

}  // namespace tvx::os
