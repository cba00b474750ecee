/*
 * Renders album spreads to surfaces and writes them out as one image, as numbered images, or as
 * PDF documents. Each export goes through RenderPage, which picks the preview engine for draft 1
 * and the HD engine otherwise, and hands back a surface the caller must delete. Pages marked
 * deleted are skipped in the two exports that walk the page list. The first render or save failure
 * stops an export of images, and the files already written stay.
 */
#include <cstdio>
#include <memory>
#include <string>

#include "album/album_render.h"
#include "album/album_render_hd.h"
#include "album/photo_album.h"
#include "formats/file_format.h"
#include "formats/format_codes.h"
#include "formats/pdf.h"
#include "platform/os/ui_hooks.h"
#include "surface/surface_data.h"
#include "surface/surface_resize.h"
#include "surface/view_rect.h"

namespace {

// The chosen path split into folder (up to its last '/'), base name and extension (with its dot).
struct s_PathParts {
  std::string folder, base, extension;
};

s_PathParts SplitPath(const char* path) {
  const std::string p = path ? path : "";
  const size_t slash = p.rfind('/');
  s_PathParts parts;
  parts.folder = slash == std::string::npos ? "" : p.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
  // The dot is looked for in the name alone, so a dotted folder does no harm: "/a.b/page" has the
  // base "page" and no extension.
  const size_t dot = name.rfind('.');
  parts.base = dot == std::string::npos ? name : name.substr(0, dot);
  parts.extension = dot == std::string::npos ? "" : name.substr(dot);
  return parts;
}

void ShowProgress(tvx::os::ProgressSink* bar, int max, int position) {
  if (!bar) return;
  bar->SetMin(0);
  bar->SetMax(max);
  bar->SetPosition(position);
  bar->SetVisible(true);
}

void HideProgress(tvx::os::ProgressSink* bar) {
  if (bar) bar->SetVisible(false);
}

void Refresh(const AlbumRefresh& refresh) {
  if (refresh) refresh();
}

}  // namespace

CSurfaceData* CTavrix_PhotoAlbum::RenderPage(s_TavrixPhotoAlbumPage* page, int32_t draft, int8_t quality,
                                             int32_t firstPageWhite, int32_t lastPageWhite) {
  if (!page) return nullptr;
  const bool cover = page == project->cover.page;
  int64_t W = cover ? project->cover.width : project->width;
  int64_t H = cover ? project->cover.height : project->height;
  // The finer qualities draw the spread at twice its size and reduce it afterwards.
  const bool doubled = draft == 0 && quality > 1;
  const float scale = doubled ? 2.0f : 1.0f;
  if (doubled) {
    W *= 2;
    H *= 2;
  }
  // The size is tested in 64 bits, after doubling and before it is narrowed to int.
  if (W <= 0 || H <= 0 || !CSurfaceData::SizeAllowed(W, H)) return nullptr;
  // Owned here until the release at the end, so early returns free the surface.
  std::unique_ptr<CSurfaceData> surface;
  // A failed allocation becomes a null result, which the exports report as FMT_ERR_NOMEM.
  try {
    surface = std::make_unique<CSurfaceData>(int(W), int(H), 4);
  } catch (...) {
    return nullptr;
  }
  // The full-size pictures are read while the spread is prepared and drawn.
  if (draft != 1) render->hdEngine->ReadPicturesAhead(page);
  surface->Fill(255, 255, 255, 255);
  const int32_t first = IsFirstPage(page) ? 1 : 0, last = IsLastPage(page) ? 1 : 0;
  render->RenderPagePreview(page, first, last);
  CSurfaceData* target = surface.get();
  if (draft == 1)
    render->previewEngine->RenderPage(target, page, 0, 0, scale);
  else
    render->hdEngine->RenderPage(target, page, 0, 0, scale, quality);
  const uint8_t wash = draft == 1 ? 128 : 255;
  // On the first spread the left half can be blanked, on the last one the right half. The right
  // half takes W - W / 2, so 4001 pixels split into 2000 and 2001 with no column left over.
  if (first && firstPageWhite) {
    s_ViewRect half = s_ViewRect::FromSize(0, 0, int32_t(W / 2), int32_t(H));
    surface->Fill(255, 255, 255, wash, half);
  }
  if (last && lastPageWhite) {
    s_ViewRect half = s_ViewRect::FromSize(int32_t(W / 2), 0, int32_t(W - W / 2), int32_t(H));
    surface->Fill(255, 255, 255, wash, half);
  }
  if (doubled) {
    try {
      CSurfaceData* source = surface.get();
      // W and H were doubled, so halving them gives the page's own size exactly. The reset then
      // frees the large surface.
      CSurfaceData* reduced = CSurfaceResize(0).ResizeSurface(3, source, int(W / 2), int(H / 2));
      surface.reset(reduced);
    } catch (...) {
      return nullptr;
    }
  }
  return surface.release();
}

int32_t CTavrix_PhotoAlbum::ExportCurrentPage(const AlbumRefresh&, tvx::os::ProgressSink* progressBar,
                                              const char* path, int32_t draft, int8_t quality, int32_t firstPageWhite,
                                              int32_t lastPageWhite) {
  if (!project->pages->GetHead() || !project->currentPage || !path) return 0;
  CSurfaceData* surface = RenderPage(project->currentPage, draft, quality, firstPageWhite, lastPageWhite);
  HideProgress(progressBar);
  if (!surface) return FMT_ERR_NOMEM;
  CFileFormat writer;
  writer.SetJpegQuality(draft == 1 ? 70 : 100);
  const int32_t code = writer.Save(surface, path);
  delete surface;
  return code;
}

int32_t CTavrix_PhotoAlbum::ExportImages(const AlbumRefresh& refreshControl, tvx::os::ProgressSink* progressBar,
                                         const char* path, int32_t draft, int8_t quality, int32_t firstPageWhite,
                                         int32_t lastPageWhite) {
  if (!project->pages->GetHead() || !path) return 0;
  const s_PathParts parts = SplitPath(path);
  CFileFormat writer;
  writer.SetJpegQuality(draft == 1 ? 70 : 100);
  const int total = project->pages->Count();
  int counter = 1;
  for (auto* e = project->pages->GetHead(); e; e = e->next) {
    s_TavrixPhotoAlbumPage* page = e->item;
    ShowProgress(progressBar, total, counter);
    // A deleted page uses up no number. The cover does use one, although its name gets "_cover"
    // instead: with the cover first in the list, the next spread is 002.
    if (page->deleted == 0) {
      CSurfaceData* surface = RenderPage(page, draft, quality, firstPageWhite, lastPageWhite);
      if (!surface) {
        HideProgress(progressBar);
        return FMT_ERR_NOMEM;
      }
      char number[16];
      std::snprintf(number, sizeof number, "%03d", counter);
      const std::string tag = page == project->cover.page ? "_cover" : number;
      const int32_t code = writer.Save(surface, (parts.folder + parts.base + tag + parts.extension).c_str());
      delete surface;
      if (code != FMT_OK) {
        HideProgress(progressBar);
        return code;
      }
      ++counter;
    }
    Refresh(refreshControl);
  }
  HideProgress(progressBar);
  // Success is 1 here, not the writer's code.
  return 1;
}

int32_t CTavrix_PhotoAlbum::ExportPdf(const AlbumRefresh& refreshControl, tvx::os::ProgressSink* progressBar,
                                      const char* path, int32_t draft, int8_t quality, int32_t firstPageWhite,
                                      int32_t lastPageWhite) {
  if (!project->pages->GetHead() || !path) return 0;
  const s_PathParts parts = SplitPath(path);
  const std::string spreadPath = parts.folder + parts.base + ".pdf";
  const std::string coverPath = parts.folder + parts.base + "_cover.pdf";
  CFormat_PDF spreads(spreadPath.c_str()), cover(coverPath.c_str());
  const int q = draft == 1 ? 80 : 100;
  // A project without a resolution counts as 300, which also keeps the division below from meeting
  // zero. At 300, 3508 pixels make 841.92 points.
  const int32_t dpi = project->dpi > 0 ? project->dpi : 300;
  // Page sizes are points: the spread's pixels at the album's resolution.
  auto points = [dpi](int32_t pixels) { return static_cast<float>(static_cast<double>(pixels) * 72.0 / dpi); };
  auto begin = [&](CFormat_PDF& pdf, int32_t w, int32_t h) {
    // The resolution is passed on in 16 bits, so it is capped before the cast could wrap it.
    pdf.SetResolution(static_cast<uint16_t>(dpi > 65535 ? 65535 : dpi));
    pdf.SetPageSize(CFormat_PDF::PAGE_CUSTOM, points(w), points(h));
    return pdf.BeginDocument();
  };
  if (!begin(spreads, project->width, project->height) || !begin(cover, project->cover.width, project->cover.height))
    return FMT_ERR_OPEN;
  // One more than the page count: the bar stays one step short of full even on the last page.
  const int total = project->pages->Count() + 1;
  int counter = 1;
  // The counter steps for deleted pages as well; here it drives only the bar, unlike in
  // ExportImages, where it also numbers the files.
  for (auto* e = project->pages->GetHead(); e; e = e->next, ++counter) {
    s_TavrixPhotoAlbumPage* page = e->item;
    ShowProgress(progressBar, total, counter);
    if (page->deleted == 0) {
      CSurfaceData* surface = RenderPage(page, draft, quality, firstPageWhite, lastPageWhite);
      if (!surface) {
        HideProgress(progressBar);
        return FMT_ERR_NOMEM;
      }
      // Each document got one page size in begin, so the cover, with its own size, is drawn into a
      // separate one.
      CFormat_PDF& pdf = page == project->cover.page ? cover : spreads;
      const char* name = pdf.AddImage(surface, q);
      pdf.BeginPage();
      // The image fills the page exactly, also when the page is not a whole number of points.
      pdf.PlaceImageExact(name, 0, 0, pdf.GetPageWidth(), pdf.GetPageHeight());
      pdf.EndPage();
      delete surface;
    }
    Refresh(refreshControl);
  }
  HideProgress(progressBar);
  // Both documents are ended even if the first fails, and the first error wins. Success is FMT_OK
  // here, where ExportImages returns 1.
  const int32_t first = spreads.EndDocument();
  const int32_t second = cover.EndDocument();
  return first != FMT_OK ? first : second;
}
