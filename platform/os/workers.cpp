#include "platform/os/workers.h"

#include <system_error>
#include <thread>
#include <vector>

namespace tvx::os {

void RunOnWorkers(int count, const std::function<void(int)>& body) {
  if (count <= 0) return;
  std::vector<std::thread> threads;
  std::vector<int> inline_parts;
  threads.reserve(count - 1);
  for (int i = 0; i + 1 < count; ++i) {
    try {
      threads.emplace_back(body, i);
    } catch (const std::system_error&) {
      inline_parts.push_back(i);
    }
  }
  body(count - 1);
  for (int i : inline_parts) body(i);
  for (auto& t : threads) t.join();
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
