// Worker threads for work that splits into independent parts.
//
// One pool of threads is started on first use and stopped at exit; every threaded run hands its parts
// to it. A thread that waits for its parts runs the ones nobody has taken yet, so runs nested inside a
// part never wait on threads that are all busy waiting themselves.
#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <memory>

namespace tvx::os {

// The parts of one run handed to the pool: body(i) for every i in [0, count). The parts start as
// soon as pool threads are free. Destroying a batch waits for all its parts.
class WorkBatch {
 public:
  // Wakes at most `helpers` sleeping pool threads for the parts (all of them when negative): small
  // work is over before many threads could wake up, so it wakes fewer; each woken thread runs parts
  // until none is left. With no helper, only waiters run the parts. The parts are the same whoever
  // runs them.
  WorkBatch(int count, std::function<void(int index)> body, int helpers = -1);
  ~WorkBatch();
  WorkBatch(const WorkBatch&) = delete;
  WorkBatch& operator=(const WorkBatch&) = delete;

  // Runs parts nobody has taken on this thread, then waits until every part has ended. Rethrows the
  // first exception a part threw.
  void Wait();
  // Waits at most `timeout` without running parts here (the calling thread stays free to look at
  // progress), unless the caller is itself a pool thread, which runs the untaken parts first so
  // nested runs cannot starve the pool. True when every part has ended.
  bool WaitFor(std::chrono::milliseconds timeout);
  // Rethrows the first exception a part threw, once every part has ended.
  void RethrowIfFailed();

  struct State;

 private:
  std::shared_ptr<State> state;
};

// Runs body(i) for every i in [0, count) on the pool, the calling thread taking parts too, and
// returns when every part has finished.
void RunOnWorkers(int count, const std::function<void(int index)>& body);

// Splits rows [begin, end) into at most `workers` contiguous bands and runs body(first, last) for each
// band (last exclusive) through RunOnWorkers. Runs inline for one worker or a single row.
void ParallelRows(int begin, int end, int workers, const std::function<void(int first, int last)>& body);

// Number of threads of the pool (started on first use).
int PoolThreadCount();

}  // namespace tvx::os
