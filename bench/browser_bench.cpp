// The folder browser on a folder of 6000x4000 JPEGs (one generated photo under many names, hard
// links, so the disk holds it once), offscreen. Read each browser figure against the loader alone
// in the same run: the same fitted loads on the same number of workers, with no window at all.
//   BM_LoaderAlone: time to the first 20 thumbnails and to all of them.
//   BM_BrowserFill: from SelectPath to the first 20 and to all, and the longest stretch the
//     user-interface thread was busy (one 60 Hz frame is 16.7 ms).
//   BM_FolderChange: a second folder chosen mid-fill, time to its first thumbnail, beside the
//     time of one fitted load on each worker while all of them run (BM_LoaderAlone's
//     load_per_worker_ms).
// TVX_BROWSER_BENCH_FILES sets the number of files (500).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QListWidget>
#include <QTreeWidget>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/browser/folder_roots.h"
#include "app/browser/thumbnail_system.h"
#include "app/browser/tree_view_thumb.h"
#include "bench_qt.h"
#include "bench_support.h"
#include "formats/file_format.h"
#include "platform/os/system_info.h"
#include "platform/vcl/image_list.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

using tvx::bench::App;

int FileCount() {
  const char* text = std::getenv("TVX_BROWSER_BENCH_FILES");
  const int count = text ? std::atoi(text) : 500;
  return count > 0 ? count : 500;
}

int Workers() { return std::min(std::max(tvx::os::ProcessorCount(), 1), 8); }

// <tmp>/photos/ with the files p0000.jpg ..., and <tmp>/other/ with a tenth of them.
class PhotoFolder {
 public:
  PhotoFolder() {
    base_ = (fs::temp_directory_path() / ("tvx-browser-bench-" + std::to_string(getpid()))).string() + "/";
    fs::create_directories(base_ + "photos");
    fs::create_directories(base_ + "other");
    const std::string photo = base_ + "photo.jpg";
    CSurfaceData* surface = new CSurfaceData(tvx::bench::kW, tvx::bench::kH, 4, CMemManager::ModeRam);
    surface->CopyPixels(*tvx::bench::Photo());
    CFileFormat writer;
    writer.Save(surface, photo.c_str());
    delete surface;
    for (int i = 0; i < FileCount(); ++i) {
      char name[32];
      std::snprintf(name, sizeof(name), "p%04d.jpg", i);
      names_.push_back(name);
      fs::create_hard_link(photo, base_ + "photos/" + name);
      if (i % 10 == 0) fs::create_hard_link(photo, base_ + "other/" + name);
    }
  }
  ~PhotoFolder() {
    std::error_code error;
    fs::remove_all(base_, error);
  }
  const std::string& Base() const { return base_; }
  const std::vector<std::string>& Names() const { return names_; }

 private:
  std::string base_;
  std::vector<std::string> names_;
};

PhotoFolder& Photos() {
  static PhotoFolder folder;
  return folder;
}

class BenchRoots : public IFolderRoots {
 public:
  std::vector<TFolderRoot> UserFolders() override {
    return {{"Desktop", Photos().Base() + "none/"}, {"Documents", Photos().Base()}};
  }
  std::string ComputerName() override { return "bench"; }
  std::vector<TFolderRoot> Volumes() override { return {}; }
};

void BM_LoaderAlone(benchmark::State& state) {
  const std::vector<std::string>& names = Photos().Names();
  const std::string folder = Photos().Base() + "photos/";
  double first20 = 0, all = 0, one = 0;
  for (auto _ : state) {
    std::atomic<size_t> next{0};
    std::atomic<int> made{0};
    std::atomic<int64_t> first20Ns{0};
    const auto start = Clock::now();
    std::vector<std::thread> workers;
    for (int w = 0; w < Workers(); ++w)
      workers.emplace_back([&] {
        CFileFormat reader;
        for (size_t i = next++; i < names.size(); i = next++) {
          CSurfaceData* out = nullptr;
          reader.LoadImageFitted(out, (folder + names[i]).c_str(), 128, 128, 2);
          delete out;
          if (++made == 20) first20Ns = (Clock::now() - start).count();
        }
      });
    for (std::thread& worker : workers) worker.join();
    all = Ms(Clock::now() - start);
    first20 = first20Ns / 1e6;
    const auto single = Clock::now();
    CFileFormat reader;
    CSurfaceData* out = nullptr;
    reader.LoadImageFitted(out, (folder + names[0]).c_str(), 128, 128, 2);
    delete out;
    one = Ms(Clock::now() - single);
  }
  state.counters["first20_ms"] = first20;
  state.counters["all_ms"] = all;
  state.counters["one_load_ms"] = one;
  // One fitted load on each worker while all of them run: the yardstick of a folder change.
  state.counters["load_per_worker_ms"] = all * Workers() / static_cast<double>(names.size());
  state.counters["workers"] = Workers();
}
BENCHMARK(BM_LoaderAlone)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Processor time of the calling thread, in ms: all of it, and in user mode only (the kernel's share
// includes reclaiming memory for other processes when the machine is short of it).
double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double ThreadUserMs() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3;
}

// The longest single stretch of work of the user-interface thread, in its own processor time, and
// on the clock (which also counts the time the shared machine gave to other threads, and for a
// pass of the event loop the wait for the next event).
struct Busiest {
  double wallMs = 0, cpuMs = 0, userMs = 0;
  template <class Work>
  void Measure(Work work) {
    const auto wall = Clock::now();
    const double cpu = ThreadCpuMs(), user = ThreadUserMs();
    work();
    wallMs = std::max(wallMs, Ms(Clock::now() - wall));
    cpuMs = std::max(cpuMs, ThreadCpuMs() - cpu);
    userMs = std::max(userMs, ThreadUserMs() - user);
  }
};

// Runs the event loop until `done`, sleeping while no event is pending as the program's loop does.
template <class Done>
void PumpUntil(Done done, Busiest& busiest) {
  while (!done()) busiest.Measure([] { QApplication::processEvents(QEventLoop::WaitForMoreEvents); });
}

void BM_BrowserFill(benchmark::State& state) {
  App();
  const int count = static_cast<int>(Photos().Names().size());
  double first20 = 0, all = 0;
  Busiest busiest;
  for (auto _ : state) {
    QTreeWidget tree;
    QListWidget list;
    list.setViewMode(QListView::IconMode);
    list.setSortingEnabled(true);
    list.resize(1000, 700);
    list.show();
    TImageList images;
    CTreeViewThumb browser(&tree, &list, &images, std::make_unique<BenchRoots>());
    browser.SetFilters({".jpg"});
    browser.Thumbnails()->SetWorkerCount(Workers());
    QApplication::processEvents();
    const auto start = Clock::now();
    busiest.Measure([&] { browser.SelectPath(Photos().Base() + "photos/"); });
    PumpUntil([&] { return list.count() >= std::min(20, count); }, busiest);
    first20 = Ms(Clock::now() - start);
    PumpUntil([&] { return list.count() >= count || !browser.Thumbnails()->IsFilling(); }, busiest);
    all = Ms(Clock::now() - start);
  }
  state.counters["first20_ms"] = first20;
  state.counters["all_ms"] = all;
  state.counters["ui_busiest_ms"] = busiest.wallMs;
  state.counters["ui_busiest_cpu_ms"] = busiest.cpuMs;
  state.counters["ui_busiest_user_ms"] = busiest.userMs;
}
BENCHMARK(BM_BrowserFill)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_FolderChange(benchmark::State& state) {
  App();
  double change = 0;
  Busiest busiest;
  for (auto _ : state) {
    QTreeWidget tree;
    QListWidget list;
    list.setSortingEnabled(true);
    TImageList images;
    CTreeViewThumb browser(&tree, &list, &images, std::make_unique<BenchRoots>());
    browser.SetFilters({".jpg"});
    browser.Thumbnails()->SetWorkerCount(Workers());
    browser.SelectPath(Photos().Base() + "photos/");
    PumpUntil([&] { return list.count() >= 2 * Workers(); }, busiest);
    const auto start = Clock::now();
    busiest.Measure([&] { browser.SelectPath(Photos().Base() + "other/"); });
    PumpUntil([&] { return list.count() >= 1; }, busiest);
    change = Ms(Clock::now() - start);
    browser.Thumbnails()->StopFill();
  }
  state.counters["first_of_new_ms"] = change;
  state.counters["ui_busiest_ms"] = busiest.wallMs;
  state.counters["ui_busiest_cpu_ms"] = busiest.cpuMs;
  state.counters["ui_busiest_user_ms"] = busiest.userMs;
}
BENCHMARK(BM_FolderChange)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
