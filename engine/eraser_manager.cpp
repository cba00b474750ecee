/*
 * Keeps the project's list of eraser layers and copies the current one into the eraser layer's
 * full-size source. A new layer passes through AddRecord, SyncEraserLayer and BuildThumbnail. A
 * deferred one gets its record and thumbnail at once, while owedRecord marks its missing image
 * until EnsureEraserCopies makes it. Methods that work on layer images settle that debt first.
 */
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

CSurfaceData* CTavrix_Eraser::Picture() const {
  const s_TavrixPhotoOzmProject& p = Project();
  return p.imageLayer && p.imageLayer->imageSurface ? p.imageLayer->imageSurface->GetData() : nullptr;
}

CSurfaceData* CTavrix_Eraser::CopyOfPicture() const {
  CSurfaceData* photo = Picture();
  if (!photo) return nullptr;
  auto* image = new CSurfaceData(photo->GetWidth(), photo->GetHeight(), 4, CMemManager::ModeAuto);
  const auto [dpiX, dpiY] = photo->GetDpi();
  image->AssignDpi(dpiX, dpiY);
  CopyCommonArea(*photo, *image, engine->GetOptions()->effectiveWorkers);
  return image;
}

s_TavrixSurface* CTavrix_Eraser::AddRecord(CSurfaceData* image) {
  s_TavrixPhotoOzmProject& p = Project();
  auto* record = new s_TavrixSurface();
  record->image = image;
  // Deleting a layer does not lower the counter: after layers 1 and 2, with 2 deleted, the next
  // name starts with 3. The project's list must already exist here.
  ++nameCounter;
  const CLanguage* language = engine->GetLanguage();
  record->name = std::to_string(nameCounter) + " - " + (language ? language->GetText(LANG_MENU_ERASER) : "");
  p.eraserList->Add(record);
  p.currentEraser = record;
  return record;
}

void CTavrix_Eraser::NewEraser(CSurfaceData* image) {
  EnsureEraserCopies();
  if (!image) {
    image = CopyOfPicture();
    if (!image) return;
  }
  s_TavrixSurface* record = AddRecord(image);
  SyncEraserLayer();
  BuildThumbnail(record);
}

void CTavrix_Eraser::NewDeferredEraser() {
  // owedRecord holds a single record, so an earlier debt is settled before a new one can take its
  // place.
  EnsureEraserCopies();
  CSurfaceData* photo = Picture();
  if (!photo) return;
  s_TavrixSurface* record = AddRecord(nullptr);
  owedRecord = record;
  // The copy will hold the picture's pixels as they are now.
  BuildSurfaceThumbnail(record, photo);
}

void CTavrix_Eraser::EnsureEraserCopies() {
  if (!owedRecord) return;
  // Made before the debt is cleared: when memory runs out, the next reader tries again.
  CSurfaceData* copy = CopyOfPicture();
  owedRecord->image = copy;
  // Must be cleared before SyncEraserLayer, which calls this method again: with the pointer still
  // set, the two would call each other without end.
  owedRecord = nullptr;
  // The eraser layer's source follows the current layer, as after NewEraser.
  SyncEraserLayer();
}

void CTavrix_Eraser::DeleteEraser() {
  EnsureEraserCopies();
  // Only a mark: the record keeps its image and its place in the list, so an undo can bring it
  // back. It also stays the current one.
  if (Project().currentEraser) Project().currentEraser->deleted = 1;
}

int32_t CTavrix_Eraser::LoadEraser(const char* path) {
  CSurfaceData* image = nullptr;
  const int32_t result = path ? CFileFormat().Load(image, path) : FMT_FAILED;
  if (result != FMT_OK) {
    // A failed read may have left a buffer behind, which is freed here; deleting null does
    // nothing.
    delete image;
    return result;
  }
  // Layers must have 4 bytes per pixel, because SyncEraserLayer and FollowPicture pass over other
  // depths. NewEraser then takes over the buffer.
  if (image->GetBytesPerPixel() != 4) image->ConvertDepth(4);
  NewEraser(image);
  return result;
}

int32_t CTavrix_Eraser::SaveEraser(const char* path) {
  EnsureEraserCopies();
  s_TavrixSurface* record = Project().currentEraser;
  if (!record || !record->image || !path) return 0;
  return CFileFormat().Save(record->image, path);
}

void CTavrix_Eraser::SetCurrentEraser(s_TavrixSurface* record) {
  EnsureEraserCopies();
  Project().currentEraser = record;
  SyncEraserLayer();
}

void CTavrix_Eraser::SetEraserName(std::string* target, const std::string& name) {
  if (target) *target = name;
}

void CTavrix_Eraser::Recreate() {
  EnsureEraserCopies();
  if (Project().currentEraser) SyncEraserLayer();
}

void CTavrix_Eraser::SyncEraserLayer() {
  EnsureEraserCopies();
  s_TavrixPhotoOzmProject& p = Project();
  CSurfaceData* photo = Picture();
  s_TavrixLayer* layer = p.eraserLayer;
  if (!photo || !layer) return;
  const int w = photo->GetWidth(), h = photo->GetHeight();
  // The source must have the picture's size. After a crop from 400 x 300 to 200 x 300 the old
  // buffer is dropped and a new one made below.
  if (layer->fullSource && (layer->fullSource->GetWidth() != w || layer->fullSource->GetHeight() != h)) {
    delete layer->fullSource;
    layer->fullSource = nullptr;
  }
  if (!layer->fullSource) layer->fullSource = new CSurfaceData(w, h, 4, CMemManager::ModeAuto);
  // Without a current layer the first record of the list takes over, so SetCurrentEraser(nullptr)
  // ends on that one.
  if (!p.currentEraser) {
    if (!p.eraserList || !p.eraserList->GetHead()) return;
    p.currentEraser = p.eraserList->GetHead()->item;
  }
  // The image is null for a record added while there was no buffer to give it, so it is tested
  // before its depth.
  if (p.currentEraser->image && p.currentEraser->image->GetBytesPerPixel() == 4)
    CopyCommonArea(*p.currentEraser->image, *layer->fullSource, engine->GetOptions()->effectiveWorkers);
}

int32_t CTavrix_Eraser::GetEraserCount() const { return CountLive(Project().eraserList); }

s_TavrixSurface* CTavrix_Eraser::GetCurrentEraser() const { return Project().currentEraser; }

s_TavrixSurface* CTavrix_Eraser::EnumErasers(int32_t restart, int32_t skip) {
  return enumerator.Next(Project().eraserList, restart, skip);
}

void CTavrix_Eraser::BuildThumbnail(s_TavrixSurface* record) {
  EnsureEraserCopies();
  BuildSurfaceThumbnail(record);
}

void CTavrix_Eraser::RebuildThumbnails() {
  EnsureEraserCopies();
  if (Project().eraserList)
    for (auto* e = Project().eraserList->GetHead(); e; e = e->next) BuildThumbnail(e->item);
}

TEraserImageSwaps CTavrix_Eraser::FollowPicture(const std::function<void(CSurface&, int, int)>& turn) {
  EnsureEraserCopies();
  TEraserImageSwaps swaps;
  if (!Project().eraserList) return swaps;
  // Deleted layers too: an undo may bring them back.
  for (auto* e = Project().eraserList->GetHead(); e; e = e->next) {
    s_TavrixSurface* record = e->item;
    if (!record || !record->image || record->image->GetBytesPerPixel() != 4) continue;
    CSurface work(4);
    // LoadData gets the address of this local pointer, so the record's own pointer cannot be
    // changed through it.
    CSurfaceData* source = record->image;
    if (work.LoadData(&source) != 1) continue;
    const CSurfaceData* loaded = work.GetData();
    turn(work, record->image->GetWidth(), record->image->GetHeight());
    const CSurfaceData* turned = work.GetData();
    // A turn counts only if the surface now shows a different buffer. One that does nothing, or
    // writes in place, leaves the pointer equal and the layer out of the list.
    if (!turned || turned == loaded) continue;
    // The surface keeps its buffers: the layer gets a copy of its own.
    auto* image = new CSurfaceData(turned->GetWidth(), turned->GetHeight(), 4, CMemManager::ModeAuto);
    const auto [dpiX, dpiY] = turned->GetDpi();
    image->AssignDpi(dpiX, dpiY);
    CopyCommonArea(*turned, *image, engine->GetOptions()->effectiveWorkers);
    swaps.emplace_back(record, image);
  }
  // Done after the loop, so every layer is turned from its old image. Afterwards the records own
  // the turned images and the returned list carries the old ones.
  SwapImages(swaps);
  return swaps;
}

void CTavrix_Eraser::SwapImages(TEraserImageSwaps& swaps) {
  if (swaps.empty()) return;
  for (auto& [record, image] : swaps) {
    // A second call with the same list restores the first state, so one list serves both undo and
    // redo.
    std::swap(record->image, image);
    BuildThumbnail(record);
  }
}

void CTavrix_Eraser::DeleteAllErasers() {
  s_TavrixPhotoOzmProject& p = Project();
  // Cleared before the records are freed; otherwise a later EnsureEraserCopies would write into a
  // freed record.
  owedRecord = nullptr;  // the copies go unmade with their record
  enumerator.Reset();
  delete p.eraserLayer;
  p.eraserLayer = nullptr;
  FreeSurfaces(p.eraserList);
  p.currentEraser = nullptr;
  nameCounter = 0;
}
