// Making and closing a photo project.
#include <cmath>

#include "engine/eraser_manager.h"
#include "engine/guides.h"
#include "engine/helper_lab.h"
#include "engine/mask_manager.h"
#include "engine/surface.h"
#include "engine/tavrix_ozm.h"
#include "engine/tavrix_undo_redo.h"
#include "formats/exif.h"
#include "formats/file_format.h"
#include "formats/camera_raw.h"
#include "surface/surface_data.h"
#include "surface/surface_undo_redo.h"

void CTavrixOzm::MakeLayers() {
  project.imageLayer = new s_TavrixLayer(4);
  project.eraserLayer = new s_TavrixLayer(4);
  project.maskLayer = new s_TavrixLayer(1);
  project.cutoutLayer = new s_TavrixLayer(1);
  photoHistory = new CTavrixUndoRedo(kHistoryDepth);
}

void CTavrixOzm::ReadImageSize() {
  if (!project.imageLayer) return;
  project.width = project.imageLayer->imageSurface->GetWidth();
  project.height = project.imageLayer->imageSurface->GetHeight();
}

void CTavrixOzm::FinishNewProject(bool deferEraserCopies) {
  // The first eraser layer, the default brush on the image layer and the guides' rectangle come with
  // their tools.
  viewFlags = 0;
  ReadImageSize();
  project.resolution = 300;
  if (eraserManager) {
    if (deferEraserCopies) eraserManager->NewDeferredEraser();
    else eraserManager->NewEraser(nullptr);
  }
  s_BrushSettings defaults;  // slot 0, size 10, opacity 100, hardness 255, the photo brush in colour
  defaults.tail[0] = defaults.tail[1] = 0;
  SetBrush(&defaults, project.imageLayer);
  if (guides) guides->CoverImage(project.width, project.height);
}

bool CTavrixOzm::FittedSize(int64_t w, int64_t h, int32_t& fittedW, int32_t& fittedH) {
  if (w <= 0 || h <= 0 || w * h / 1048576 <= kSizeLimitUnits) return false;
  const float ratio = static_cast<float>(static_cast<long double>(w) / h);
  fittedW = fittedH = kFittedSide;
  if (h < w) fittedH = static_cast<int32_t>(static_cast<long double>(kFittedSide) / ratio);
  else fittedW = static_cast<int32_t>(static_cast<long double>(kFittedSide) * ratio);
  return true;
}

int32_t CTavrixOzm::NewProjectFromFile(const char* path, const s_PixelBlock* block, bool deferEraserCopies) {
  MarkImageWritten();
  project.exif.IsExif = 0;
  CloseProject();
  MakeLayers();
  CSurface* image = project.imageLayer->imageSurface;

  int32_t result = FMT_FAILED;
  if (path) {
    const s_RAWOption raw = ToRawOption(options.rawImport);
    result = image->LoadFile(path, nullptr, &raw);
    ReadImageSize();
    if (result == FMT_OK && CFileFormat::FormatFromName(path) == FORMAT_JPG) {
      CFormat_Exif exif;
      exif.ReadJpegSections(path, &project.exif);
    }
  } else if (block) {
    result = image->LoadPixels(block->pixels, block->width, block->height);
  }
  if (result != FMT_OK) return result;

  // Very large images are fitted; only the fitted image is kept.
  int32_t fittedW = 0, fittedH = 0;
  if (FittedSize(image->GetWidth(), image->GetHeight(), fittedW, fittedH)) {
    image->Resize(4, fittedW, fittedH);
    image->GetHistory()->ClearOthers();
  }
  FinishNewProject(deferEraserCopies);
  return 1;
}

int32_t CTavrixOzm::NewBlankProject(int32_t width, int32_t height, int32_t colour) {
  MarkImageWritten();
  project.exif.IsExif = 0;
  CloseProject();
  MakeLayers();
  if (width <= 0 || height <= 0 || !CSurfaceData::SizeAllowed(width, height)) return kSurfaceNoMemory;
  CSurfaceData* data = nullptr;
  try {
    data = new CSurfaceData(width, height, 4, CMemManager::ModeAuto);
  } catch (...) {
    return kSurfaceNoMemory;
  }
  // The colour's exact bytes, alpha included.
  const uint32_t c = static_cast<uint32_t>(colour);
  data->Fill(static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c), 255);
  data->SetAlpha(static_cast<uint8_t>(c >> 24));
  *project.imageLayer->imageSurface->NewHistory() = data;
  FinishNewProject();
  return 1;
}

void CTavrixOzm::CloseProject() {
  MarkImageWritten();
  delete project.imageLayer;
  project.imageLayer = nullptr;
  delete project.cloneTip;
  project.cloneTip = nullptr;
  delete project.cutoutLayer;
  project.cutoutLayer = nullptr;
  // The helper lab's items, the eraser layers and the masks go with their managers.
  if (helperLab) helperLab->Clear();
  if (eraserManager) eraserManager->DeleteAllErasers();
  if (maskManager) maskManager->DeleteAllMasks();
  delete project.eraserLayer;
  project.eraserLayer = nullptr;
  delete project.maskLayer;
  project.maskLayer = nullptr;
  // The photo history goes last: its commands refer to the layers but never touch them when deleted.
  delete photoHistory;
  photoHistory = nullptr;
  viewFlags = 0;
}
