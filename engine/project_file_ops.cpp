// Saving and reopening the photo project file.
#include <cstdint>

#include "classi/loadsave/recent_files.h"
#include "classi/loadsave/record_keys.h"
#include "engine/eraser_manager.h"
#include "engine/guides.h"
#include "engine/mask_manager.h"
#include "engine/project_file.h"
#include "engine/surface.h"
#include "engine/tavrix_ozm.h"
#include "engine/tavrix_undo_redo.h"
#include "surface/surface_data.h"

namespace {

constexpr int32_t kThumbSide = 512;

// The thumbnail of a w x h project: the longer side 512, the other in proportion (at least 1).
void ProjectThumbnailSize(int32_t w, int32_t h, int32_t& tw, int32_t& th) {
  if (h > w) {
    th = kThumbSide;
    tw = static_cast<int32_t>(int64_t(w) * kThumbSide / h);
  } else {
    tw = kThumbSide;
    th = w > 0 ? static_cast<int32_t>(int64_t(h) * kThumbSide / w) : kThumbSide;
  }
  if (tw < 1) tw = 1;
  if (th < 1) th = 1;
}

}  // namespace

int32_t CTavrixOzm::SaveProject(const char* path) {
  if (eraserManager) eraserManager->EnsureEraserCopies();  // the file holds every eraser layer's pixels
  CSurfaceData* image = project.imageLayer && project.imageLayer->imageSurface
                            ? project.imageLayer->imageSurface->GetData()
                            : nullptr;
  if (!image) return 0;

  delete project.thumbnail;
  project.thumbnail = nullptr;
  int32_t tw = 0, th = 0;
  ProjectThumbnailSize(project.width, project.height, tw, th);
  // The thumbnail is the whole project as the view draws it, overlays included.
  const s_ViewRect whole = s_ViewRect::FromSize(0, 0, project.width, project.height);
  RenderScaledImage(project.imageLayer, 0, 0, project.thumbnail, tw, th, whole, 0);

  const int32_t compression = options.projectCompression;
  const int32_t png = compression == 1 ? 1 : 0;
  const int32_t jpeg = compression == 2 ? 1 : 0;
  project.paper = paper;
  project.transform = transform;
  const s_ProjectFileParts parts{eraserManager != nullptr, maskManager != nullptr};
  const int32_t result = CTavrixPhotoOzmLoadSaveProject(this).SaveProject(path, png, jpeg, parts);
  if (result == 1 && recentPhotos) recentPhotos->AddRecent(path);
  return result;
}

int32_t CTavrixOzm::LoadProject(const char* path) {
  MarkImageWritten();
  project.exif.IsExif = 0;
  CloseProject();
  delete project.thumbnail;  // not read back: the next save makes a new one
  project.thumbnail = nullptr;
  project.paper = paper;
  project.transform = transform;
  const s_ProjectFileParts parts{eraserManager != nullptr, maskManager != nullptr};
  const int32_t result = CTavrixPhotoOzmLoadSaveProject(this).LoadProject(path, parts);

  // The work layers and the history, whatever was read; the project's size is its image's.
  project.eraserLayer = new s_TavrixLayer(4);
  project.maskLayer = new s_TavrixLayer(1);
  project.cutoutLayer = new s_TavrixLayer(1);
  photoHistory = new CTavrixUndoRedo(kHistoryDepth);
  viewFlags = 0;
  project.width = project.height = 0;
  ReadImageSize();
  // The guides cover the opened image, as for a new project.
  if (guides) guides->CoverImage(project.width, project.height);
  // The first eraser layer and the first mask become current again (the brush's eraser source, the mask
  // layer bound to the image while masks are on), and every layer and mask gets its thumbnail.
  if (eraserManager) {
    eraserManager->SyncEraserLayer();
    eraserManager->RebuildThumbnails();
  }
  if (maskManager) {
    if (project.maskList && project.maskList->GetHead()) {
      project.currentMask = project.maskList->GetHead()->item;
      maskManager->RefreshBinding();
    }
    maskManager->RebuildThumbnails();
  }
  return result;
}
