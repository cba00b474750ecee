/*
 * Sets up and frees the heap objects behind the project records. Deleting a field that was never
 * set is harmless because these pointers start as null, so a half-filled project can be destroyed
 * too.
 */
#include "engine/project.h"

#include <cstring>

#include "engine/surface.h"
#include "surface/surface_data.h"

s_TavrixLayer::s_TavrixLayer(uint8_t bytesPerPixel)
    : imageSurface(new CSurface(bytesPerPixel)), viewSurface(new CSurface(bytesPerPixel)) {}

s_TavrixLayer::~s_TavrixLayer() {
  delete imageSurface;
  delete viewSurface;
  delete fullSource;
  delete viewSource;
  delete spareSource;
  delete cachedObject;
}

s_TavrixSurface::~s_TavrixSurface() {
  delete image;
  delete cachedBitmap;
}

s_TavrixPhotoOzmProject::s_TavrixPhotoOzmProject()
    : maskList(new cList<s_TavrixSurface*>()),
      eraserList(new cList<s_TavrixSurface*>()),
      viewBitmap(new CSurfaceData(0, 0, 4, CMemManager::ModeRam)) {
  std::memset(&exif, 0, sizeof exif);
}

// The paper, transform, language and the current mask and eraser are not deleted here, so their
// owners must free them.
s_TavrixPhotoOzmProject::~s_TavrixPhotoOzmProject() {
  delete imageLayer;
  delete maskLayer;
  delete eraserLayer;
  delete cutoutLayer;
  delete thumbnail;
  delete brushTip;
  delete cloneTip;
  delete maskList;
  delete eraserList;
  delete font;
  delete viewBitmap;
}
