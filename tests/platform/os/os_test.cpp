/*
 * Checks the platform layer: number texts, random streams, memory load, mapped temporary files,
 * the program folder, the worker pool and the per-thread UI hooks. Much of this is state of the
 * whole process, such as the locale, the random seed, the memory override and the installed hooks,
 * so tests that change it either set it afresh or put it back. The worker tests count how often
 * parts ran, using atomics or separate slots so that the counting itself does not race.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/os/mapped_file.h"
#include "platform/os/number_text.h"
#include "platform/os/program_folder.h"
#include "platform/os/random.h"
#include "platform/os/system_info.h"
#include "platform/os/ui_hooks.h"
#include "platform/os/workers.h"
#include "support/temp_folder.h"

namespace {

using namespace tvx::os;

TEST(NumberText, UsesThePointWhateverTheLocale) {
  // A locale with a decimal comma, when the machine has one, must not change the file texts.
  const char* old = std::setlocale(LC_ALL, nullptr);
  // Copied at once, because a later setlocale() may overwrite the text it returned.
  std::string saved = old ? old : "C";
  std::setlocale(LC_ALL, "it_IT.UTF-8");
  EXPECT_EQ(FormatFixed(1.5), "1.500000");
  // -0.125 is exact in binary and lies halfway between two results; the tie goes to the even
  // digit, giving -0.12.
  EXPECT_EQ(FormatFixed(-0.125, 2), "-0.12");
  EXPECT_EQ(FormatInt(-42), "-42");
  double d = 0;
  EXPECT_TRUE(ParseDouble("3.25", d));
  EXPECT_DOUBLE_EQ(d, 3.25);
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(NumberText, ParsesOnlyWholeNumbers) {
  struct Case { const char* text; bool trailing; bool ok; long long value; };
  // Leading spaces and a plus sign are accepted. Text behind the digits is refused unless trailing
  // is set, and the twenty-digit number is refused because it does not fit in a long long.
  const Case cases[] = {
      {"12", false, true, 12},   {"  +7", false, true, 7}, {"-3", false, true, -3},
      {"12abc", false, false, 0}, {"12abc", true, true, 12}, {"", false, false, 0},
      {"x1", false, false, 0},   {"99999999999999999999", false, false, 0},
  };
  for (const auto& c : cases) {
    long long v = 0;
    EXPECT_EQ(ParseInt(c.text, v, c.trailing), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  double d = 0;
  EXPECT_FALSE(ParseDouble("3,25", d));
  int small = 0;
  // 2^32 fits in a long long but not in an int; cut to 32 bits it would pass as 0.
  EXPECT_FALSE(ParseInt("4294967296", small));
}

TEST(Random, FollowsTheClassicSequenceAndRange) {
  Srand(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int e : expected) EXPECT_EQ(Rand(), e);
  // A RandomStream has a state of its own: the draws from Rand() above do not move it, and the
  // same seed gives the same values.
  RandomStream own(1);
  for (int e : expected) EXPECT_EQ(own.Next(), e);
}

// A skipped stream goes on where that many calls of Next() would have left it.
TEST(Random, SkipGoesOnAsThatManyDraws) {
  for (uint32_t seed : {1u, 0xDEADBEEFu})
    for (size_t n : {size_t(0), size_t(1), size_t(2), size_t(1000), size_t(65537), size_t(3000017)}) {
      // Both streams start from the same seed; one skips while the other really draws. Comparing
      // three values afterwards shows that the states agree, not just one number.
      RandomStream skipped(seed), plain(seed);
      skipped.Skip(n);
      for (size_t k = 0; k < n; ++k) plain.Next();
      for (int k = 0; k < 3; ++k) EXPECT_EQ(skipped.Next(), plain.Next()) << seed << " " << n;
    }
}

// Dealt rows hold the values of Next() in turn, and the stream goes on where Next() would have.
TEST(Random, DealGivesTheValuesOfNext) {
  for (uint32_t seed : {1u, 0xDEADBEEFu}) {
    for (int count : {1, 3}) {
      for (size_t n : {size_t(0), size_t(1), size_t(7), size_t(8), size_t(9), size_t(1003)}) {
        RandomStream dealt(seed), plain(seed);
        // One extra element per row, set to 0xFFFF, shows whether Deal writes beyond n.
        std::vector<std::vector<uint16_t>> rows(count, std::vector<uint16_t>(n + 1, 0xFFFF));
        std::vector<uint16_t*> pointers;
        for (auto& row : rows) pointers.push_back(row.data());
        dealt.Deal(pointers.data(), count, n);
        // The values go across the rows first: with three rows, the first three draws land at
        // index 0 of rows 0, 1 and 2, and the fourth at index 1 of row 0.
        for (size_t k = 0; k < n; ++k)
          for (int c = 0; c < count; ++c) ASSERT_EQ(rows[c][k], plain.Next()) << seed << " " << count << " " << n;
        for (int c = 0; c < count; ++c) EXPECT_EQ(rows[c][n], 0xFFFF);  // nothing past the row
        EXPECT_EQ(dealt.Next(), plain.Next()) << seed << " " << count << " " << n;
      }
    }
  }
}

TEST(Random, IsSafeFromManyThreads) {
  Srand(7);
  std::vector<int> seen(8 * 1000);
  // Part i writes just its own thousand slots, so seen needs no lock; Rand() is the one thing the
  // threads share.
  RunOnWorkers(8, [&](int i) {
    for (int k = 0; k < 1000; ++k) seen[i * 1000 + k] = Rand();
  });
  // Every draw of the single sequence is handed out exactly once.
  Srand(7);
  // The order in which threads draw is not fixed and values may repeat, so the two sides are
  // compared as multisets.
  std::multiset<int> expected, got(seen.begin(), seen.end());
  for (int k = 0; k < 8000; ++k) expected.insert(Rand());
  EXPECT_EQ(got, expected);
}

TEST(SystemInfo, MemoryLoadCanBeForced) {
  EXPECT_GE(ProcessorCount(), 1);
  int real = MemoryLoadPercent();
  EXPECT_GE(real, 0);
  EXPECT_LE(real, 100);
  SetMemoryLoadOverride(80);
  EXPECT_EQ(MemoryLoadPercent(), 80);
  // -1 removes the override, and the real load is reported again.
  SetMemoryLoadOverride(-1);
  EXPECT_EQ(MemoryLoadPercent() >= 0, true);
}

TEST(MappedFile, NumberedNamesSkipTakenNamesAndLinks) {
  tvx::test::TempFolder dir;
  std::ofstream(dir.Path() + "5.tmp") << "x";
  std::ofstream(dir.Path() + "victim") << "keep";
  std::filesystem::create_symlink(dir.Path() + "victim", dir.Path() + "6.tmp");
  std::string path;
  // Counting starts at 5, which is a file; 6 is a link to victim. Both names are taken, so 7 is
  // the first free one.
  int fd = CreateNumberedTempFile(dir.Path(), 5, path);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(path, dir.Path() + "7.tmp");
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  MappedFile f;
  ASSERT_TRUE(f.Attach(fd, 4096));
  ASSERT_TRUE(f.Map());
  // The file was created empty, and the part gained by growing it to 4096 bytes reads as zero.
  EXPECT_EQ(f.View()[4095], 0);
  f.View()[0] = 9;
  f.Close();
  std::ifstream in(dir.Path() + "victim");
  std::string text;
  in >> text;
  // Had the link at 6.tmp been followed, the work on the mapped file would have changed this text.
  EXPECT_EQ(text, "keep");
}

TEST(ProgramFolder, CanBeRedirected) {
  std::string before = ProgramFolder();
  {
    tvx::test::TempFolder dir;
    dir.MakeProgramFolder();
    EXPECT_EQ(ProgramFolder(), dir.Path());
    // This TempFolder() is the function of tvx::os, not the test class of the same name.
    EXPECT_EQ(TempFolder(), dir.Path() + "tmp/");
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + "tmp"));
  }
  // The end of the inner block destroyed dir, which undoes the redirection.
  EXPECT_EQ(ProgramFolder(), before);
}

TEST(Workers, ParallelRowsCoversEveryRowOnce) {
  for (int workers : {1, 3, 8, 20}) {
    // 101 rows do not divide evenly by 3, 8 or 20, so the parts differ in size. A row left out
    // would count 0, and one in two parts would count 2.
    std::vector<std::atomic<int>> hits(101);
    ParallelRows(0, 101, workers, [&](int a, int b) {
      for (int y = a; y < b; ++y) hits[y]++;
    });
    for (int y = 0; y < 101; ++y) EXPECT_EQ(hits[y].load(), 1) << "workers " << workers << " row " << y;
  }
}

TEST(Workers, ManyShortRunsBackToBackRunEveryPartOnce) {
  std::atomic<long> sum{0};
  for (int run = 0; run < 2000; ++run)
    RunOnWorkers(1 + run % 9, [&](int i) { sum += i + 1; });
  long expected = 0;
  for (int run = 0; run < 2000; ++run) {
    // Parts 0 to n-1 add 1 to n, which makes n(n+1)/2: a run of 3 parts adds 6.
    const int n = 1 + run % 9;
    expected += n * (n + 1) / 2;
  }
  EXPECT_EQ(sum.load(), expected);
}

TEST(Workers, NestedRunsFinishEvenWhenEveryPoolThreadWaits) {
  // Three levels of runs wider than the pool: every waiting thread must take untaken parts itself.
  const int wide = PoolThreadCount() + 3;
  std::atomic<int> leaves{0};
  RunOnWorkers(wide, [&](int) {
    RunOnWorkers(wide, [&](int) { RunOnWorkers(3, [&](int) { ++leaves; }); });
  });
  // Each level multiplies: with 8 pool threads, wide is 11 and there are 11 * 11 * 3 = 363 leaves.
  EXPECT_EQ(leaves.load(), wide * wide * 3);
}

TEST(Workers, RunsFromTwoThreadsAtOnceStaySeparate) {
  std::vector<int> a(64, 0), b(64, 0);
  std::thread other([&] {
    // Part i takes slots i, i+8, i+16 and so on, so the eight parts share out the 64 slots without
    // overlap. 200 runs then leave 200 in each slot, and a part lost or run for the other caller
    // would show.
    for (int k = 0; k < 200; ++k) RunOnWorkers(8, [&](int i) { for (int j = i; j < 64; j += 8) a[j] += 1; });
  });
  for (int k = 0; k < 200; ++k) RunOnWorkers(8, [&](int i) { for (int j = i; j < 64; j += 8) b[j] += 2; });
  other.join();
  EXPECT_EQ(a, std::vector<int>(64, 200));
  EXPECT_EQ(b, std::vector<int>(64, 400));
}

TEST(Workers, AWaiterLooksAtProgressWhileThePartsRun) {
  std::atomic<bool> release{false};
  WorkBatch batch(4, [&](int) {
    while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  // WaitFor has to return by time and not get caught in a part: the parts end after release is
  // set, and this same thread sets it on the next line.
  EXPECT_FALSE(batch.WaitFor(std::chrono::milliseconds(5)));  // the parts are still running
  release = true;
  while (!batch.WaitFor(std::chrono::milliseconds(5))) {
  }
  SUCCEED();
}

// A batch that wakes few or no pool threads still runs every part once: with none, whoever waits
// (also by WaitFor) runs them; with one, that thread and the waiter share them.
TEST(Workers, FewHelpersStillRunEveryPart) {
  for (int helpers : {0, 1, 3}) {
    std::vector<std::atomic<int>> runs(8);
    WorkBatch batch(8, [&](int i) { ++runs[i]; }, helpers);
    if (helpers == 0) {
      // With no helpers the waiting thread runs the eight parts itself inside this call, so the
      // batch is finished when it returns.
      EXPECT_TRUE(batch.WaitFor(std::chrono::milliseconds(1)));
    } else {
      batch.Wait();
    }
    for (int i = 0; i < 8; ++i) EXPECT_EQ(runs[i].load(), 1) << helpers << " helpers, part " << i;
  }
  // Nested inside a pool thread's part, with no helper for the inner runs.
  std::atomic<int> leaves{0};
  RunOnWorkers(4, [&](int) {
    WorkBatch inner(5, [&](int) { ++leaves; }, 0);
    inner.Wait();
  });
  EXPECT_EQ(leaves.load(), 20);
}

TEST(Workers, AnExceptionInAPartReachesTheCallerAfterEveryPartEnded) {
  std::atomic<int> ended{0};
  EXPECT_THROW(RunOnWorkers(6,
                            [&](int i) {
                              // Counted before the throw, so the failing part is included: 6 means
                              // that the other parts ran too, and ended before the exception came
                              // out.
                              ++ended;
                              if (i == 2) throw std::runtime_error("part failed");
                            }),
               std::runtime_error);
  EXPECT_EQ(ended.load(), 6);
}

}  // namespace

TEST(UiHooks, HeadlessSystemColoursComeFromTheFixedTable) {
  tvx::os::UiHooks& ui = tvx::os::Ui();
  EXPECT_EQ(ui.SystemColor(15), 0xC8D0D4u);  // button face
  EXPECT_EQ(ui.SystemColor(5), 0xFFFFFFu);   // window
  // An index without an entry, below or above the table, gives 0.
  EXPECT_EQ(ui.SystemColor(-1), 0u);
  EXPECT_EQ(ui.SystemColor(31), 0u);
}

TEST(UiHooks, OnlyTheInstallingThreadGetsTheHooks) {
  struct Pumping : tvx::os::UiHooks {
    int PumpMessages() override { return 1; }
  } hooks;
  tvx::os::SetUiHooks(&hooks);
  EXPECT_EQ(&tvx::os::Ui(), &hooks);
  tvx::os::UiHooks* seen = nullptr;
  // Starts at -1 so that the 0 expected below can come only from the call in the worker.
  int pumped = -1;
  std::thread worker([&] {
    seen = &tvx::os::Ui();
    pumped = seen->PumpMessages();
  });
  worker.join();
  // hooks is a local object, so it must be uninstalled before the function ends.
  tvx::os::SetUiHooks(nullptr);
  EXPECT_NE(seen, &hooks);
  EXPECT_EQ(pumped, 0);
}
