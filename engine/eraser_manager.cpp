#include "engine/eraser_manager.h"

#include "engine/project.h"
#include "engine/surface.h"
#include "engine/tavrix_ozm.h"
#include "formats/file_format.h"
#include "formats/format_codes.h"
#include "language/language.h"
#include "language/text_ids.h"
#include "surface/surface_data.h"

CTavrix_Eraser::CTavrix_Eraser(CTavrixOzm* e) : engine(e) {}

CTavrix_Eraser::~CTavrix_Eraser() {
  DeleteAllErasers();
}

s_TavrixPhotoOzmProject& CTavrix_Eraser::Project() const { return engine->GetProject(); }

void CTavrix_Eraser::NewEraser(CSurfaceData* image) {
  s_TavrixPhotoOzmProject& p = Project();
  if (!image) {
    CSurfaceData* photo = p.imageLayer && p.imageLayer->imageSurface ? p.imageLayer->imageSurface->GetData() : nullptr;
    if (!photo) return;
    image = new CSurfaceData(photo->GetWidth(), photo->GetHeight(), 4, CMemManager::ModeAuto);
    const auto [dpiX, dpiY] = photo->GetDpi();
    image->AssignDpi(dpiX, dpiY);
    CopyCommonArea(*photo, *image, engine->GetOptions()->effectiveWorkers);
  }
  auto* record = new s_TavrixSurface();
  record->image = image;
  ++nameCounter;
  const CLanguage* language = engine->GetLanguage();
  record->name = std::to_string(nameCounter) + " - " + (language ? language->GetText(LANG_MENU_ERASER) : "");
  p.eraserList->Add(record);
  p.currentEraser = record;
  SyncEraserLayer();
  BuildThumbnail(record);
}

void CTavrix_Eraser::DeleteEraser() {
  if (Project().currentEraser) Project().currentEraser->deleted = 1;
}

int32_t CTavrix_Eraser::LoadEraser(const char* path) {
  CSurfaceData* image = nullptr;
  const int32_t result = path ? CFileFormat().Load(image, path) : FMT_FAILED;
  if (result != FMT_OK) {
    delete image;
    return result;
  }
  if (image->GetBytesPerPixel() != 4) image->ConvertDepth(4);
  NewEraser(image);
  return result;
}

int32_t CTavrix_Eraser::SaveEraser(const char* path) {
  s_TavrixSurface* record = Project().currentEraser;
  if (!record || !record->image || !path) return 0;
  return CFileFormat().Save(record->image, path);
}

void CTavrix_Eraser::SetCurrentEraser(s_TavrixSurface* record) {
  Project().currentEraser = record;
  SyncEraserLayer();
}

void CTavrix_Eraser::SetEraserName(std::string* target, const std::string& name) {
  if (target) *target = name;
}

void CTavrix_Eraser::Recreate() {
  if (Project().currentEraser) SyncEraserLayer();
}

void CTavrix_Eraser::SyncEraserLayer() {
  s_TavrixPhotoOzmProject& p = Project();
  CSurfaceData* photo = p.imageLayer && p.imageLayer->imageSurface ? p.imageLayer->imageSurface->GetData() : nullptr;
  s_TavrixLayer* layer = p.eraserLayer;
  if (!photo || !layer) return;
  const int w = photo->GetWidth(), h = photo->GetHeight();
  if (layer->fullSource && (layer->fullSource->GetWidth() != w || layer->fullSource->GetHeight() != h)) {
    delete layer->fullSource;
    layer->fullSource = nullptr;
  }
  if (!layer->fullSource) layer->fullSource = new CSurfaceData(w, h, 4, CMemManager::ModeAuto);
  if (!p.currentEraser) {
    if (!p.eraserList || !p.eraserList->GetHead()) return;
    p.currentEraser = p.eraserList->GetHead()->item;
  }
  if (p.currentEraser->image && p.currentEraser->image->GetBytesPerPixel() == 4)
    CopyCommonArea(*p.currentEraser->image, *layer->fullSource, engine->GetOptions()->effectiveWorkers);
}

int32_t CTavrix_Eraser::GetEraserCount() const { return CountLive(Project().eraserList); }

s_TavrixSurface* CTavrix_Eraser::GetCurrentEraser() const { return Project().currentEraser; }

s_TavrixSurface* CTavrix_Eraser::EnumErasers(int32_t restart, int32_t skip) {
  return enumerator.Next(Project().eraserList, restart, skip);
}

void CTavrix_Eraser::BuildThumbnail(s_TavrixSurface* record) { BuildSurfaceThumbnail(record); }

void CTavrix_Eraser::RebuildThumbnails() {
  if (Project().eraserList)
    for (auto* e = Project().eraserList->GetHead(); e; e = e->next) BuildThumbnail(e->item);
}

void CTavrix_Eraser::DeleteAllErasers() {
  s_TavrixPhotoOzmProject& p = Project();
  enumerator.Reset();
  delete p.eraserLayer;
  p.eraserLayer = nullptr;
  FreeSurfaces(p.eraserList);
  p.currentEraser = nullptr;
  nameCounter = 0;
}
