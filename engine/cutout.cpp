/*
 * Prepares the two surfaces of the project's cut-out layer and hands out their current buffers.
 * New takes the size from the photo's buffer and passes it on to CreateSurfaces. The getters
 * create nothing, so they answer null while the layer or its surface is absent.
 */
#include "engine/cutout.h"

#include "engine/project.h"
#include "engine/surface.h"
#include "engine/tavrix_ozm.h"
#include "surface/surface_data.h"

void CTavrix_Scontorno::New() {
  s_TavrixPhotoOzmProject& p = engine->GetProject();
  CSurfaceData* photo = p.imageLayer && p.imageLayer->imageSurface ? p.imageLayer->imageSurface->GetData() : nullptr;
  if (!photo || !p.cutoutLayer) return;
  CreateSurfaces(photo->GetWidth(), photo->GetHeight());
}

void CTavrix_Scontorno::CreateSurfaces(int32_t width, int32_t height) {
  s_TavrixLayer* layer = engine->GetProject().cutoutLayer;
  if (!layer || width < 1 || height < 1) return;
  // An image surface of the right size keeps its pixels and history; an empty one counts as wrong.
  if (layer->imageSurface && (layer->imageSurface->GetWidth() != width || layer->imageSurface->GetHeight() != height)) {
    // The pixel history goes with the surface. The null pointer sends control to the creation
    // below, so a 400 x 300 surface asked for as 300 x 400 starts again blank.
    delete layer->imageSurface;
    layer->imageSurface = nullptr;
  }
  if (!layer->viewSurface) layer->viewSurface = new CSurface(1);
  if (!layer->imageSurface) {
    layer->imageSurface = new CSurface(1);
    auto* blank = new CSurfaceData(width, height, 1, CMemManager::ModeRam);
    // Cleared before it enters the history slot, so the first state starts from zero.
    blank->Fill(0, 0, 0, 0);
    *layer->imageSurface->NewHistory() = blank;
  }
}

CSurfaceData* CTavrix_Scontorno::GetSurface() const {
  const s_TavrixLayer* layer = engine->GetProject().cutoutLayer;
  return layer && layer->imageSurface ? layer->imageSurface->GetData() : nullptr;
}

CSurfaceData* CTavrix_Scontorno::GetSurfacePreview() const {
  const s_TavrixLayer* layer = engine->GetProject().cutoutLayer;
  return layer && layer->viewSurface ? layer->viewSurface->GetData() : nullptr;
}
