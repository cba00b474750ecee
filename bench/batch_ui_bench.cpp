// The batch workspace's Execute (options record, engine run, report) on 20 JPEGs of 3000 x 2000 with
// code 2 (JPEG at quality 75), beside the engine's batch run alone on the same files: photos per
// second; the workspace should add nothing measurable (within 1.05x).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/browser/folder_trees.h"
#include "app/browser/tree_view_thumb.h"
#include "app/main_window.h"
#include "bench_qt.h"
#include "bench_support.h"
#include "controls/my_static_text.h"
#include "engine/tavrix_ozm.h"
#include "filters/batch.h"
#include "formats/format_codes.h"
#include "formats/jpg.h"
#include "panels/batch_panel.h"
#include "platform/os/ui_hooks.h"

namespace tvx::bench {
namespace {

namespace fs = std::filesystem;
// Also fixes the log size both benchmarks check for: one line per photo plus one more, so 21 lines
// for a complete run.
constexpr int kPhotos = 20;

// The source folder with the 20 photos (written once) and an empty destination folder.
struct Folders {
  // Both paths end in "/", added when the folders are built.
  std::string source, destination;
};

// The first call does the work and later calls return the same paths, so both benchmarks read the
// same files. The output folder is emptied only on that first call, not between iterations.
const Folders& BatchFolders() {
  static const Folders folders = [] {
    const fs::path root = fs::temp_directory_path() / "tvx_bench_batch_ui";
    fs::remove_all(root);
    fs::create_directories(root / "in");
    fs::create_directories(root / "out");
    std::unique_ptr<CSurfaceData> photo = SmoothPhoto(3000, 2000);
    const fs::path first = root / "in" / "photo00.jpg";
    CSurfaceData* picture = photo.get();
    if (CFormat_JPG().Save(picture, first.c_str()) != FMT_OK) std::abort();
    // Copies of one encoded file give every photo the same bytes and so the same decoding work.
    // The padding keeps two digits: photo01 to photo09, then photo10 to photo19.
    for (int i = 1; i < kPhotos; ++i) {
      const std::string name = (i < 10 ? "photo0" : "photo") + std::to_string(i) + ".jpg";
      fs::copy_file(first, root / "in" / name);
    }
    return Folders{(root / "in").string() + "/", (root / "out").string() + "/"};
  }();
  return folders;
}

// Builds the window once and shares it between the benchmarks. App() has to come first, because Qt
// widgets need a live QApplication.
TfrmMain& Window() {
  static std::unique_ptr<TfrmMain> window = [] {
    App();
    return std::make_unique<TfrmMain>();
  }();
  return *window;
}

// The total over all iterations divided by the elapsed time: 3 iterations make 60 photos, so 6
// seconds would show as 10 photos/s.
void SetPhotoRate(benchmark::State& state) {
  state.counters["photos/s"] = benchmark::Counter(double(kPhotos) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_BatchEngineAlone(benchmark::State& state) {
  const Folders& f = BatchFolders();
  // Called here so that the window is built before gEngine is read and outside the timed loop.
  TfrmMain& window = Window();
  CTavrixBatch* batch = gEngine->GetBatch();
  (void)window;
  for (auto _ : state) {
    s_BatchOptions options;
    options.Code = 2;
    options.ProgressBar = tvx::os::Ui().MainProgressBar();
    // A fresh log per iteration, so its size counts this run alone.
    std::vector<std::string> log;
    batch->Execute(f.source.c_str(), f.destination.c_str(), &options, &log);
    if (log.size() != kPhotos + 1) state.SkipWithError("the run did not convert every photo");
  }
  SetPhotoRate(state);
}
BENCHMARK(BM_BatchEngineAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_BatchWorkspaceExecute(benchmark::State& state) {
  const Folders& f = BatchFolders();
  TfrmMain& window = Window();
  TBatchPanel* panel = window.panelBatch;
  // The folders and the conversion are chosen once, before timing, so the loop measures only the
  // Execute click.
  gThumbBatchSource->SelectPath(f.source);
  gThumbBatchDest->SelectPath(f.destination);
  panel->stBatchConvert_Click(panel->stBatchConvert_JPGOptimize);
  size_t lines = 0;
  // Takes the report in place of the panel's own display and keeps just its line count for the
  // check below.
  panel->showReport = [&lines](const std::vector<std::string>& log) { lines = log.size(); };
  for (auto _ : state) {
    panel->butBatchExecuteClick();
    if (lines != kPhotos + 1) state.SkipWithError("the run did not convert every photo");
  }
  SetPhotoRate(state);
}
BENCHMARK(BM_BatchWorkspaceExecute)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace tvx::bench
