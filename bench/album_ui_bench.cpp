// A 6000x4000 JPEG dropped from the desktop onto a two-page album spread (A4 pages at 300 dpi)
// shown at fit in a 1920x1080 canvas, in new-object mode: from the drop to the repainted view.
// Beside it, the yardstick: the same file loaded into a photo container (LoadContainerImage) plus
// one album view command (223) with the window's own view arguments. Target: within 1.25x.
// First: the library header names a member like a Qt keyword macro.
#include "album/album_library.h"

#include <QMimeData>
#include <QToolButton>
#include <QUrl>
#include <memory>
#include <string>

#include "album/photo_album.h"
#include "app/album_drop.h"
#include "app/canvas_view.h"
#include "app/frames.h"
#include "app/main_window.h"
#include "bench_qt.h"
#include "bench_window.h"
#include "bench_support.h"
#include "controls/my_scroll_bar.h"
#include "engine/album_project.h"
#include "engine/tavrix_ozm.h"

namespace tvx::bench {
namespace {

// The album view command's arguments as the window last sent them (the pointed-to values copied).
struct s_ViewArguments {
  void* target = nullptr;
  s_ViewRect visiblePart, visibleSize, canvasSize;
  int32_t renderOption = 0, noOverlays = 0;
};

// A window with a 1920 x 1080 canvas in the album workspace, a spread of two A4 pages at 300 dpi
// (4960 x 3508) at fit, new-object mode for dropped photos.
std::unique_ptr<TfrmMain> MakeWindow(s_ViewArguments* view) {
  App();
  auto window = std::make_unique<TfrmMain>();
  SetFullHdCanvas(*window);
  int32_t v[7] = {2480, 3508, 0, 0, 0, 300, 2};
  window->ExecuteCommand(226, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
  window->toolbutCategorieClick(window->WorkspaceButton(wsPhotoAlbum));
  window->frameMainRight->toolbutAlbumBrowserNew->setChecked(true);
  window->mnuZoomFitClick();
  if (view) {
    window->commandSpy = [view](int32_t id, const s_CommandParams& p) {
      if (id != 223) return;
      view->target = p.p1;
      view->visiblePart = *static_cast<const s_ViewRect*>(p.p2);
      view->visibleSize = *static_cast<const s_ViewRect*>(p.p3);
      view->canvasSize = *static_cast<const s_ViewRect*>(p.p4);
      view->renderOption = *static_cast<const int32_t*>(p.p5);
      view->noOverlays = *static_cast<const int32_t*>(p.a);
    };
    window->RefreshView(1, 0, 0);
    window->commandSpy = nullptr;
  }
  return window;
}

int32_t ObjectCount() {
  const s_TavrixPhotoAlbumPage* page = gEngine->GetAlbumProject().currentPage;
  return page && page->objects ? page->objects->Count() : -1;
}

// The drop of the photo file at the middle of the canvas, then the canvas painted. The new object
// is deleted again outside the timing (a deleted object stays in the page's list, hidden, for the
// undo), so every drop lands on a spread that shows nothing else.
void BM_DropPhotoOnSpread(benchmark::State& state) {
  const std::string& path = PhotoJpeg();
  auto window = MakeWindow(nullptr);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
  const int x = window->imgMain->width() / 2, y = window->imgMain->height() / 2;
  if (!imgMainDragOver(*window, &data, x, y)) state.SkipWithError("the canvas refuses the drop");
  int32_t before = ObjectCount();
  // The album view commands a drop sends, reported per drop.
  int64_t views = 0;
  window->commandSpy = [&views](int32_t id, const s_CommandParams&) { views += id == 223 ? 1 : 0; };
  for (auto _ : state) {
    imgMainDragDrop(*window, &data, x, y);
    window->imgMain->repaint();
    state.PauseTiming();
    const int32_t after = ObjectCount();
    window->ExecuteCommand(257);
    state.ResumeTiming();
    if (after != before + 1) {
      state.SkipWithError("the drop made no object");
      break;
    }
    before = after;
  }
  window->commandSpy = nullptr;
  state.counters["views/drop"] = double(views) / double(state.iterations());
}
BENCHMARK(BM_DropPhotoOnSpread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// Yardstick: the file into the photo container of one object on the spread, and one view command.
void BM_LoadContainerAndView(benchmark::State& state) {
  const std::string& path = PhotoJpeg();
  s_ViewArguments view;
  auto window = MakeWindow(&view);
  window->ExecuteCommand(256);
  uint8_t type = 3;
  auto* photo = static_cast<s_TavrixPhotoAlbumContainer*>(window->ExecuteCommand(274, &type));
  if (!photo || !view.target) state.SkipWithError("no photo container or no view arguments");
  for (auto _ : state) {
    if (LoadContainerImage(photo, path.c_str()) != 1) state.SkipWithError("load failed");
    window->ExecuteCommand(223, view.target, &view.visiblePart, &view.visibleSize, &view.canvasSize,
                           &view.renderOption, &view.noOverlays);
  }
}
BENCHMARK(BM_LoadContainerAndView)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
}  // namespace tvx::bench
