#include "platform/os/workers.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace tvx::os {

struct WorkBatch::State {
  std::function<void(int)> body;
  int count = 0;
  int next = 0;  // next part to take; guarded by the pool's mutex
  std::mutex mutex;
  std::condition_variable done;
  int remaining = 0;  // parts not yet ended; guarded by `mutex`
  bool queued = false;  // handed to the pool threads; else only waiters run the parts
  std::exception_ptr error;

  void RunPart(int index) {
    std::exception_ptr failure;
    try {
      body(index);
    } catch (...) {
      failure = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(mutex);
    if (failure && !error) error = failure;
    if (--remaining == 0) done.notify_all();
  }
};

namespace {

thread_local bool tIsPoolThread = false;

class Pool {
 public:
  static Pool& Get() {
    static Pool pool;
    return pool;
  }

  ~Pool() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    for (auto& t : threads) t.join();
  }

  int ThreadCount() const { return static_cast<int>(threads.size()); }

  // Queues `batch` and wakes `helpers` threads (every thread when it is not less than the part count).
  void Submit(const std::shared_ptr<WorkBatch::State>& batch, int helpers) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      queue.push_back(batch);
    }
    if (helpers >= batch->count && batch->count > 1)
      wake.notify_all();
    else
      for (int i = 0; i < helpers; ++i) wake.notify_one();
  }

  // Takes the next untaken part of `batch`; -1 when all are taken.
  int Take(WorkBatch::State& batch) {
    std::lock_guard<std::mutex> lock(mutex);
    return TakeLocked(batch);
  }

  // With no threads (none could be started), parts run where they are waited for.
  bool HasThreads() const { return !threads.empty(); }

 private:
  Pool() {
    const unsigned hardware = std::thread::hardware_concurrency();
    const int wanted = std::max(8, static_cast<int>(hardware));
    for (int i = 0; i < wanted; ++i) {
      try {
        threads.emplace_back([this] { Loop(); });
      } catch (const std::system_error&) {
        break;
      }
    }
  }

  int TakeLocked(WorkBatch::State& batch) {
    if (batch.next >= batch.count) return -1;
    const int index = batch.next++;
    if (batch.next >= batch.count) {
      auto it = std::find_if(queue.begin(), queue.end(), [&](const auto& b) { return b.get() == &batch; });
      if (it != queue.end()) queue.erase(it);
    }
    return index;
  }

  void Loop() {
    tIsPoolThread = true;
    for (;;) {
      std::shared_ptr<WorkBatch::State> batch;
      int index = -1;
      {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [&] { return stopping || !queue.empty(); });
        if (queue.empty()) return;  // stopping with nothing left
        batch = queue.front();
        index = TakeLocked(*batch);
      }
      if (index >= 0) batch->RunPart(index);
    }
  }

  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::shared_ptr<WorkBatch::State>> queue;
  std::vector<std::thread> threads;
  bool stopping = false;
};

void RunUntakenParts(WorkBatch::State& state) {
  Pool& pool = Pool::Get();
  for (int index = pool.Take(state); index >= 0; index = pool.Take(state)) state.RunPart(index);
}

}  // namespace

WorkBatch::WorkBatch(int count, std::function<void(int)> body, int helpers) : state(std::make_shared<State>()) {
  state->body = std::move(body);
  state->count = std::max(0, count);
  state->remaining = state->count;
  if (state->count == 0) return;
  Pool& pool = Pool::Get();
  // With no helper the parts are run by whoever waits for them: nothing is queued.
  if (helpers < 0 || helpers > state->count) helpers = state->count;
  state->queued = pool.HasThreads() && helpers > 0;
  if (state->queued) pool.Submit(state, helpers);
}

WorkBatch::~WorkBatch() {
  RunUntakenParts(*state);
  std::unique_lock<std::mutex> lock(state->mutex);
  state->done.wait(lock, [&] { return state->remaining == 0; });
}

void WorkBatch::Wait() {
  RunUntakenParts(*state);
  {
    std::unique_lock<std::mutex> lock(state->mutex);
    state->done.wait(lock, [&] { return state->remaining == 0; });
  }
  RethrowIfFailed();
}

bool WorkBatch::WaitFor(std::chrono::milliseconds timeout) {
  if (tIsPoolThread || !state->queued) RunUntakenParts(*state);
  std::unique_lock<std::mutex> lock(state->mutex);
  return state->done.wait_for(lock, timeout, [&] { return state->remaining == 0; });
}

void WorkBatch::RethrowIfFailed() {
  std::exception_ptr error;
  {
    std::lock_guard<std::mutex> lock(state->mutex);
    if (state->remaining == 0) error = state->error;
  }
  if (error) std::rethrow_exception(error);
}

int PoolThreadCount() { return Pool::Get().ThreadCount(); }

void RunOnWorkers(int count, const std::function<void(int)>& body) {
  if (count <= 0) return;
  if (count == 1) {
    body(0);
    return;
  }
  // The body outlives the batch: Wait returns only when every part has ended.
  WorkBatch batch(count, [&body](int i) { body(i); });
  batch.Wait();
}

void ParallelRows(int begin, int end, int workers, const std::function<void(int, int)>& body) {
  int rows = end - begin;
  if (rows <= 0) return;
  if (workers > rows) workers = rows;
  if (workers <= 1) {
    body(begin, end);
    return;
  }
  RunOnWorkers(workers, [&](int i) {
    int first = begin + static_cast<int>(static_cast<long long>(rows) * i / workers);
    int last = begin + static_cast<int>(static_cast<long long>(rows) * (i + 1) / workers);
    if (first < last) body(first, last);
  });
}

}  // namespace tvx::os
