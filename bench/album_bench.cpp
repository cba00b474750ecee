// Rendering an album for print: 20 spreads of two A4 pages at 300 dpi (4960 x 3508 pixels), each with
// three linked 6000x4000 JPEG photos (one under a mask, one in a frame picture), rendered in final
// quality 0, 1 and 2 on one worker and on all, beside the JPEG encode (quality 100) of the same
// rendered spread in the same run. The row drawing alone is measured on 1 to 8 workers.
// TVX_ALBUM_BENCH_SPREADS overrides the number of spreads (the rates are per page either way).
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "album/album_object.h"
#include "album/album_render.h"
#include "album/album_render_hd.h"
#include "album/photo_album.h"
#include "bench_support.h"
#include "engine/options.h"
#include "engine/tavrix_ozm.h"
#include "formats/file_format.h"
#include "formats/jpg.h"
#include "platform/os/program_folder.h"
#include "platform/os/system_info.h"

namespace {

constexpr int kPageW = 2480, kPageH = 3508, kDpi = 300;  // A4 at 300 dpi

int Spreads() {
  const char* v = std::getenv("TVX_ALBUM_BENCH_SPREADS");
  const int n = v ? std::atoi(v) : 20;
  return std::clamp(n, 1, 20);
}

// A w x h picture from a per-pixel function of (x, y) giving B, G, R, A.
template <class F>
std::unique_ptr<CSurfaceData> Picture(int w, int h, F f) {
  auto s = std::make_unique<CSurfaceData>(w, h, 4, CMemManager::ModeRam);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f(x, y, s->GetPixelPtr(x, y));
  return s;
}

// The album, its photo files, a mask and a frame picture, made once in a temporary program folder.
struct Fixture {
  Fixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tvx-album-render-bench-XXXXXX").string();
    folder = std::string(::mkdtemp(pattern.data())) + "/";
    tvx::os::SetProgramFolder(folder);
    CFileFormat format;
    format.SetJpegQuality(90);
    for (int i = 0; i < 3; ++i) {
      std::unique_ptr<CSurfaceData> photo = tvx::bench::SmoothPhoto(tvx::bench::kW, tvx::bench::kH);
      // Each photo its own colours, so the three files differ.
      for (int y = 0; y < tvx::bench::kH; ++y) std::rotate(photo->GetRowPtr(y), photo->GetRowPtr(y) + 4 * 500 * i, photo->GetRowPtr(y) + 4 * tvx::bench::kW);
      CSurfaceData* p = photo.get();
      photos.push_back(folder + "photo" + std::to_string(i) + ".jpg");
      format.Save(p, photos.back().c_str());
    }
    // The mask: an oval of white on black, soft at its edge.
    std::unique_ptr<CSurfaceData> mask = Picture(1500, 1000, [](int x, int y, uint8_t* p) {
      const double dx = (x - 750) / 750.0, dy = (y - 500) / 500.0, r = dx * dx + dy * dy;
      const uint8_t v = uint8_t(std::clamp((1.0 - r) * 1020.0, 0.0, 255.0));
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    });
    // The frame: an opaque patterned border around a transparent window.
    std::unique_ptr<CSurfaceData> frame = Picture(2000, 1500, [](int x, int y, uint8_t* p) {
      const bool border = x < 150 || x >= 1850 || y < 150 || y >= 1350;
      p[0] = uint8_t(40 + (x / 20 + y / 20) % 2 * 120);
      p[1] = uint8_t(60 + x % 97);
      p[2] = uint8_t(90 + y % 113);
      p[3] = border ? 255 : 0;
    });
    maskPath = folder + "mask.png";
    framePath = folder + "frame.png";
    CSurfaceData* m = mask.get();
    CSurfaceData* f = frame.get();
    format.Save(m, maskPath.c_str());
    format.Save(f, framePath.c_str());

    RegisterAlbum();
    engine = std::make_unique<CTavrixOzm>(s_TavrixFont{"Sans", 12, 0});
    album = engine->GetAlbum();
    album->NewAlbum(kPageW, kPageH, 0, 0, 0, kDpi, Spreads());
    s_TavrixPhotoAlbumProject& project = engine->GetAlbumProject();
    int s = 0;
    for (auto* e = project.pages->GetHead(); e; e = e->next) {
      if (e->item == project.cover.page) continue;
      spreads.push_back(e->item);
      project.currentPage = e->item;
      e->item->background->image->color = {235, 240, 245, 255};
      const int shift = 10 * s++;
      // Left page: a plain photo and a masked one; right page: a framed photo.
      AddPhoto(0, {200 + shift, 300, 2080, 1400}, nullptr, nullptr);
      AddPhoto(1, {200, 2000 - shift, 2080, 1300}, &maskPath, nullptr);
      AddPhoto(2, {kPageW + 200, 400 + shift, 2080, 2800}, nullptr, &framePath);
    }
  }
  ~Fixture() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  struct Rect {
    int x, y, w, h;
  };
  // A linked container: a small stand-in preview (it only says the container is drawn) and the file.
  static void Link(s_TavrixPhotoAlbumContainer* c, const std::string& path, Rect r) {
    c->ResetToRect(r.x, r.y, r.w, r.h);
    delete c->previewSurface;
    c->previewSurface = new CSurfaceData(8, 8, c->depth);
    c->link = path;
    c->linked = 1;
  }
  void AddPhoto(int photo, Rect r, const std::string* maskFile, const std::string* frameFile) {
    album->GetObjects()->AddObject();
    s_TavrixPhotoAlbumObject* o = engine->GetAlbumProject().selectedObject;
    o->frame->ResetToRect(r.x, r.y, r.w, r.h);
    Link(o->image, photos[size_t(photo)], {r.x - 20, r.y - 20, r.w + 40, r.h + 40});
    if (maskFile) Link(o->mask, *maskFile, {r.x + r.w / 8, r.y + r.h / 8, 3 * r.w / 4, 3 * r.h / 4});
    if (frameFile) Link(o->frame, *frameFile, r);
  }

  std::string folder, maskPath, framePath;
  std::vector<std::string> photos;
  std::unique_ptr<CTavrixOzm> engine;
  CTavrix_PhotoAlbum* album = nullptr;
  std::vector<s_TavrixPhotoAlbumPage*> spreads;
};

Fixture& F() {
  static Fixture fixture;
  return fixture;
}

int AllWorkers() { return std::clamp(tvx::os::ProcessorCount(), 1, 8); }

void SetPageRate(benchmark::State& state, int pages) {
  state.counters["pages/s"] = benchmark::Counter(double(pages) * state.iterations(), benchmark::Counter::kIsRate);
}

// Final render of every spread (decodes of the full-size pictures included); arguments: quality,
// workers (0 = all).
void BM_AlbumFinalRender(benchmark::State& state) {
  Fixture& f = F();
  const int workers = state.range(1) ? int(state.range(1)) : AllWorkers();
  f.engine->GetOptions()->effectiveWorkers = workers;
  char label[64];
  std::snprintf(label, sizeof label, "quality %d, %d workers", int(state.range(0)), workers);
  state.SetLabel(label);
  for (auto _ : state)
    for (s_TavrixPhotoAlbumPage* page : f.spreads) {
      std::unique_ptr<CSurfaceData> s(f.album->RenderPage(page, 0, int8_t(state.range(0)), 1, 1));
      if (!s) state.SkipWithError("render failed");
    }
  SetPageRate(state, int(f.spreads.size()));
}
BENCHMARK(BM_AlbumFinalRender)
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The yardstick: JPEG quality 100 encode of a rendered spread, once per spread.
void BM_AlbumSpreadEncode(benchmark::State& state) {
  Fixture& f = F();
  f.engine->GetOptions()->effectiveWorkers = AllWorkers();
  std::unique_ptr<CSurfaceData> spread(f.album->RenderPage(f.spreads[0], 0, 0, 1, 1));
  CSurfaceData* s = spread.get();
  CFormat_JPG jpg;
  jpg.SetQuality(100);
  for (auto _ : state)
    for (size_t i = 0; i < f.spreads.size(); ++i) {
      uint8_t* bytes = nullptr;
      int64_t length = 0;
      if (jpg.SaveMemory(s, bytes, length) != FMT_OK) state.SkipWithError("encode failed");
      delete[] bytes;
    }
  SetPageRate(state, int(f.spreads.size()));
}
BENCHMARK(BM_AlbumSpreadEncode)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Part of a page's cost: the decode of its three full-size photos, once per spread.
void BM_AlbumPhotoDecodes(benchmark::State& state) {
  Fixture& f = F();
  CFileFormat format;
  for (auto _ : state)
    for (size_t i = 0; i < f.spreads.size(); ++i)
      for (const std::string& photo : f.photos) {
        CSurfaceData* s = nullptr;
        if (format.Load(s, photo.c_str()) != FMT_OK) state.SkipWithError("decode failed");
        delete s;
      }
  SetPageRate(state, int(f.spreads.size()));
}
BENCHMARK(BM_AlbumPhotoDecodes)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The row drawing alone: a 6000x4000 photo drawn over a whole spread with the nine-tap sampler, on
// 1 to 8 workers (spans rebuilt outside the timing).
void BM_AlbumPhotoRows(benchmark::State& state) {
  Fixture& f = F();
  f.engine->GetOptions()->effectiveWorkers = int(state.range(0));
  CTavrix_PhotoAlbumRenderEngineHD& hd = *f.album->GetRender()->hdEngine;
  auto target = std::make_unique<CSurfaceData>(2 * kPageW, kPageH, 4, CMemManager::ModeRam);
  target->Fill(255, 255, 255, 255);
  s_TavrixPhotoAlbumContainer container(0, 4);
  container.ResetToRect(0, 0, 2 * kPageW, kPageH);
  CSurfaceData* t = target.get();
  CSurfaceData* photo = tvx::bench::Photo();
  for (auto& d : hd.photoDrawers) d.SetMode(0);
  std::vector<s_RenderSpan> spans(size_t(kPageH) + CTavrix_PhotoAlbumRenderEngine::kSpareSpans);
  int32_t table[256];
  for (auto _ : state) {
    state.PauseTiming();
    std::fill(spans.begin(), spans.end(), s_RenderSpan{});
    hd.BuildSpans(t, photo, container, spans.data(), 0, 0, 1.0, table, nullptr);
    state.ResumeTiming();
    hd.DrawPhotoRows(t, spans.data(), photo, table);
  }
  tvx::bench::SetRate(state, double(2 * kPageW) * kPageH);
}
BENCHMARK(BM_AlbumPhotoRows)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
