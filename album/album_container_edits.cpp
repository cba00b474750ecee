/*
 * Edits the containers of an album object directly: pixels, flags and geometry change in place. A
 * container's previewSurface is the picture these edits change, and workSurface is the copy from
 * which removing a filter restores it. The two whole-object functions run over frame, mask, image
 * and extra, skip those that are null, and rebuild the thumbnail last so that it shows the final
 * geometry.
 */
#include "album/album_container_edits.h"

#include <algorithm>

#include "engine/album_project.h"
#include "filters/filtri.h"
#include "surface/surface_data.h"

int32_t InvertContainer(s_TavrixPhotoAlbumContainer* container) {
  if (!container || !container->previewSurface) return 0;
  CSurfaceData& surface = *container->previewSurface;
  surface.MapPixels();
  const int bpp = surface.GetBytesPerPixel();
  for (int y = 0; y < surface.GetHeight(); ++y) {
    uint8_t* row = surface.GetRowPtr(y);
    if (bpp == 1) {
      for (int x = 0; x < surface.GetWidth(); ++x) row[x] = static_cast<uint8_t>(255 - row[x]);
    } else {
      // Only the fourth byte, the alpha, is turned round, so 200 becomes 55 and the colours stay.
      for (int x = 0; x < surface.GetWidth(); ++x) row[x * 4 + 3] = static_cast<uint8_t>(255 - row[x * 4 + 3]);
    }
  }
  surface.UnmapPixels();
  // Inverting twice restores the pixels, since 255 - (255 - v) is v, so a toggle is enough to
  // record the state.
  container->invert = container->invert == 0 ? 1 : 0;
  return 1;
}

void ClearContainer(s_TavrixPhotoAlbumContainer* container) {
  if (!container) return;
  container->FreePicture();
  container->filter = 0;
  container->invert = 0;
  container->linkNew = 0;
  container->linked = 0;
  container->link.clear();
}

void RemoveContainerFilter(s_TavrixPhotoAlbumContainer* container) {
  if (!container) return;
  container->filter = 0;
  delete container->filtri;
  container->filtri = nullptr;
  CSurfaceData* preview = container->previewSurface;
  const CSurfaceData* work = container->workSurface;
  if (!preview || !work || preview->GetWidth() != work->GetWidth() || preview->GetHeight() != work->GetHeight() ||
      preview->GetBytesPerPixel() != work->GetBytesPerPixel())
    return;
  preview->CopyPixels(*work);
}

void FitObjectToPhoto(s_TavrixPhotoAlbumObject* object) {
  if (!object || !object->frame || !object->image) return;
  s_TavrixPhotoAlbumContainer* photo = object->image;
  const CSurfaceData* picture = photo->previewSurface;
  if (picture && picture->GetWidth() > 0 && picture->GetHeight() > 0) {
    // The longer side of the frame is kept and the other follows the photo: a 400 x 300 frame with
    // a 3000 x 2000 photo gives W 400 and H 266, the fraction being cut.
    const int32_t side = std::max(object->frame->width, object->frame->height);
    const int32_t w = picture->GetWidth(), h = picture->GetHeight();
    int32_t W, H;
    if (w > h) {
      const float r = static_cast<float>(h) / static_cast<float>(w);
      W = side;
      H = static_cast<int32_t>(static_cast<float>(side) * r);
    } else {
      const float r = static_cast<float>(w) / static_cast<float>(h);
      W = static_cast<int32_t>(static_cast<float>(side) * r);
      H = side;
    }
    // Halves are cut too, so with W 401 the corner points span 400 while the rectangle keeps 401.
    const int32_t hw = W / 2, hh = H / 2;
    for (s_TavrixPhotoAlbumContainer* c : {object->frame, object->mask, object->image, object->extra}) {
      if (!c) continue;
      const int32_t cx = c->center.x, cy = c->center.y;
      const int32_t left = cx - hw, top = cy - hh;
      c->SetDimension(left, top, left + W, top + H);
      c->scaleX = c->scaleY = 1.0;
      c->points[0] = {cx - hw, cy - hh};
      c->points[1] = {cx + hw, cy - hh};
      c->points[2] = {cx + hw, cy + hh};
      c->points[3] = {cx - hw, cy + hh};
    }
  }
  photo->linkNew = 0;
  object->UpdateThumbnail();
}

void CentreObjectOn(s_TavrixPhotoAlbumObject* object, int32_t x, int32_t y) {
  if (!object) return;
  for (s_TavrixPhotoAlbumContainer* c : {object->frame, object->mask, object->image, object->extra}) {
    if (c) c->MoveCentre(x, y);
  }
  object->UpdateThumbnail();
}
