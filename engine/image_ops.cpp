// Whole-image operations on the image layer, and undo and redo of both histories.
#include <algorithm>
#include <cmath>

#include "classi/loadsave/recent_files.h"
#include "engine/eraser_manager.h"
#include "engine/mask_manager.h"
#include "engine/surface.h"
#include "engine/tavrix_ozm.h"
#include "engine/tavrix_undo_redo.h"
#include "formats/format_codes.h"
#include "surface/surface_data.h"

int32_t CTavrixOzm::SaveImage(const char* path) {
  if (!HasImage()) return 0;
  const int32_t result = project.imageLayer->imageSurface->SaveFile(path);
  // Only a successful save enters the recent list, so a path that failed is not offered there.
  if (result == FMT_OK && recentPhotos) recentPhotos->AddRecent(path);
  return result;
}

void CTavrixOzm::FlipImage() {
  // Flipping and mirroring keep width and height, so the project size is not read again as it is
  // after a cut, resize or rotation.
  MarkImageWritten();
  if (HasImage()) project.imageLayer->imageSurface->Flip();
}

void CTavrixOzm::MirrorImage() {
  MarkImageWritten();
  if (HasImage()) project.imageLayer->imageSurface->Mirror();
}

// The project size is read from the image afterwards: an empty or inverted rectangle changes nothing.
void CTavrixOzm::CutImage(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  MarkImageWritten();
  if (!HasImage()) return;
  // Taken in 64 bits: from -2,000,000,000 to 2,000,000,000 the width is 4,000,000,000, which the
  // range test rejects before the cast to int.
  const int64_t width = int64_t(x1) - x0, height = int64_t(y1) - y0;
  if (width > 0 && height > 0 && width <= INT32_MAX && height <= INT32_MAX)
    project.imageLayer->imageSurface->Cut(x0, y0, static_cast<int>(width), static_cast<int>(height), 0xFFFFFFFF, 0);
  ReadImageSize();
}

void CTavrixOzm::ResizeImage(int32_t method, int32_t width, int32_t height) {
  MarkImageWritten();
  if (!HasImage()) return;
  project.imageLayer->imageSurface->Resize(static_cast<uint8_t>(method), width, height);
  // The project takes its size from the surface, not from the arguments, so it matches what the
  // resize really left.
  ReadImageSize();
}

void CTavrixOzm::RotateImage(int32_t engine, float angle) {
  MarkImageWritten();
  if (!HasImage()) return;
  // Here engine is a number handed to Rotate as one byte. The new bounds depend on the angle, so
  // they are read back.
  project.imageLayer->imageSurface->Rotate(static_cast<uint8_t>(engine), angle);
  ReadImageSize();
}

void CTavrixOzm::RecreateOverlays() {
  MarkImageWritten();
  if (eraserManager) eraserManager->Recreate();
  if (maskManager) maskManager->RefreshBinding();
}

void CTavrixOzm::UndoPhoto() {
  MarkImageWritten();
  if (!photoHistory) return;
  // The step may restore a picture of another size, for example from before a cut, hence the size
  // read after it.
  photoHistory->Undo();
  ReadImageSize();
}

void CTavrixOzm::RedoPhoto() {
  MarkImageWritten();
  if (!photoHistory) return;
  photoHistory->Redo();
  ReadImageSize();
}

// Used without a null test, unlike photoHistory, so the album history must exist before this call.
void CTavrixOzm::UndoAlbum() { albumHistory->Undo(); }

void CTavrixOzm::RedoAlbum() { albumHistory->Redo(); }
