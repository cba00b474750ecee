#include <gtest/gtest.h>

#include <vector>

#include "filters/filter_template.h"

namespace {

class RandomFilter : public CFilterTemplate32 {
 public:
  std::vector<int> Draw(int threadIndex, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(Rand(threadIndex));
    return out;
  }
};

// Each worker draws from its own stream, restarted by every Setup; a fixed seed repeats the run.
TEST(FilterRandom, StreamsPerWorkerRestartAtSetup) {
  SetFilterRunSeed(1234);
  RandomFilter f;
  f.Setup(nullptr, nullptr, nullptr);
  const auto first0 = f.Draw(0, 8), first3 = f.Draw(3, 8);
  f.Setup(nullptr, nullptr, nullptr);
  EXPECT_EQ(f.Draw(3, 8), first3);  // independent of what worker 0 drew before
  EXPECT_EQ(f.Draw(0, 8), first0);
  EXPECT_NE(first0, first3);
  for (int v : first0) {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 32767);
  }
  SetFilterRunSeed(99);
  f.Setup(nullptr, nullptr, nullptr);
  EXPECT_NE(f.Draw(0, 8), first0);
  SetFilterRunSeed(-1);
}

}  // namespace
