/*
 * Manages the project's list of one-byte-per-pixel masks and the mask layer on which the current
 * one is worked. PrepareMaskLayer gives the layer the photo's size, SyncMaskLayer copies the
 * current mask into it, and Bind attaches the layer's surfaces to the photo's image and view
 * surfaces. Fill, clear and invert write mask and layer together, whereas blur, wand and
 * InvertMaskLayer change the layer alone until UpdateFromMaskLayer copies it back. Deleting a mask
 * only flags it; DeleteAllMasks frees the records.
 */
#include "engine/mask_manager.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/project.h"
#include "engine/surface.h"
#include "engine/tavrix_ozm.h"
#include "filters/filtri.h"
#include "formats/file_format.h"
#include "language/language.h"
#include "language/text_ids.h"
#include "platform/os/workers.h"
#include "surface/surface_data.h"
#include "surface/surface_draw.h"
#include "surface/surface_resize_engine.h"
#include "surface/surface_undo_redo.h"

namespace {

CSurfaceData* CurrentData(const s_TavrixLayer* layer) {
  return layer && layer->imageSurface ? layer->imageSurface->GetData() : nullptr;
}

}  // namespace

void ThumbnailSize(int w, int h, int& tw, int& th) {
  if (h < w) {
    tw = kThumbnailSide;
    // The longer side gets the full thumbnail side and the other keeps the proportion: 4000 by
    // 1000 gives a height of a quarter of the side. The product is taken in 64 bits so that a
    // large image cannot overflow it.
    th = static_cast<int>(int64_t(h) * kThumbnailSide / w);
  } else {
    th = kThumbnailSide;
    // Square images come here too, and so does 0 by 0, for which the test on h avoids a division
    // by zero.
    tw = h > 0 ? static_cast<int>(int64_t(w) * kThumbnailSide / h) : kThumbnailSide;
  }
  // A very long, thin image still gets one row or column.
  tw = std::max(tw, 1);
  th = std::max(th, 1);
}

void BuildSurfaceThumbnail(s_TavrixSurface* record) { BuildSurfaceThumbnail(record, record ? record->image : nullptr); }

void BuildSurfaceThumbnail(s_TavrixSurface* record, CSurfaceData* image) {
  if (!record) return;
  // The record owns its thumbnail. The old one goes before the image is checked, so a record
  // without usable pixels ends with none rather than an outdated one.
  delete record->cachedBitmap;
  record->cachedBitmap = nullptr;
  if (!image || image->GetWidth() <= 0 || image->GetHeight() <= 0) return;
  int tw = 0, th = 0;
  ThumbnailSize(image->GetWidth(), image->GetHeight(), tw, th);
  // Nearest neighbour on this thread: starting the resizer's workers costs more than the few thousand
  // pixels sampled.
  auto scaled = std::make_unique<CSurfaceData>(tw, th, image->GetBytesPerPixel(), CMemManager::ModeRam);
  image->MapPixels();
  CSurfaceResizeEngineFast::Scale(image, image->GetWidth(), image->GetHeight(), scaled.get(), tw, th, 1);
  image->UnmapPixels();
  auto* thumb = new CSurfaceData(tw, th, 4, CMemManager::ModeRam);
  for (int y = 0; y < th; ++y) {
    const uint8_t* s = scaled->GetRowPtr(y);
    uint8_t* d = thumb->GetRowPtr(y);
    for (int x = 0; x < tw; ++x) {
      // A one-byte source is spread over the three colour bytes as grey. Any other source is read
      // as four bytes per pixel, of which the first three are kept.
      if (scaled->GetBytesPerPixel() == 1) {
        d[4 * x] = d[4 * x + 1] = d[4 * x + 2] = s[x];
      } else {
        std::memcpy(d + 4 * x, s + 4 * x, 3);
      }
      d[4 * x + 3] = 0;
    }
  }
  record->cachedBitmap = thumb;
}

// Only the value 1 marks a record as deleted; a null list counts as 0.
int32_t CountLive(const cList<s_TavrixSurface*>* list) {
  int32_t n = 0;
  if (list)
    for (auto* e = list->GetHead(); e; e = e->next) n += e->item->deleted != 1;
  return n;
}

void FreeSurfaces(cList<s_TavrixSurface*>* list) {
  if (!list) return;
  // Frees soft-deleted records as well. A record pointer saved elsewhere, such as a command's
  // undoRef, must not be used after this.
  for (auto* e = list->GetHead(); e; e = e->next) delete e->item;
  list->Clear();
}

void CopyCommonArea(const CSurfaceData& from, CSurfaceData& to, int workers) {
  // Copies the top left overlap, without scaling. From 100 by 80 to 60 by 90 that is 80 rows of 60
  // pixels, and the last 10 rows of the target stay as they were. Both surfaces must have the same
  // bytes per pixel, as the row length uses the target's.
  const int rows = std::min(from.GetHeight(), to.GetHeight());
  const size_t bytes = size_t(std::min(from.GetWidth(), to.GetWidth())) * to.GetBytesPerPixel();
  // Row files are mapped before the workers start.
  from.MapPixels();
  to.MapPixels();
  tvx::os::ParallelRows(0, rows, workers, [&](int first, int last) {
    for (int y = first; y < last; ++y) std::memcpy(to.GetRowPtr(y), from.GetRowPtr(y), bytes);
  });
  from.UnmapPixels();
  to.UnmapPixels();
}

// Walks the list over several calls, passing deleted records. With A, a deleted B and C, restart 1
// and skip 0 give A, the next call with restart 0 gives C, and the one after gives null. Restart 1
// with skip 1 gives C directly. Once the end is reached, calls answer null until one restarts.
s_TavrixSurface* CSurfaceEnumerator::Next(cList<s_TavrixSurface*>* list, int32_t restart, int32_t skip) {
  if (!list || !list->GetHead()) return nullptr;
  if (!started) {
    cursor = list->GetHead();
    started = 1;
  }
  auto skipDeleted = [&] {
    while (cursor && cursor->item->deleted == 1) cursor = cursor->next;
  };
  if (restart == 1) {
    cursor = list->GetHead();
    for (int32_t i = 0; i < skip; ++i) {
      if (!cursor || !cursor->next) return nullptr;
      cursor = cursor->next;
      skipDeleted();
    }
  } else {
    if (!cursor || !cursor->next) {
      cursor = nullptr;
      return nullptr;
    }
    cursor = cursor->next;
  }
  skipDeleted();
  return cursor ? cursor->item : nullptr;
}

CTavrix_Assistenti::CTavrix_Assistenti(CTavrixOzm* e) : engine(e) {}

CTavrix_Assistenti::~CTavrix_Assistenti() {
  // Reaches the list through the engine's project, so both must still exist when the manager is
  // destroyed.
  DeleteAllMasks();
}

s_TavrixPhotoOzmProject& CTavrix_Assistenti::Project() const { return engine->GetProject(); }

CSurfaceData* CTavrix_Assistenti::GetMaskLayerData() const { return CurrentData(Project().maskLayer); }

void CTavrix_Assistenti::NewMask(CSurfaceData* image, cList<s_TavrixSurface*>::cListElement* after) {
  s_TavrixPhotoOzmProject& p = Project();
  if (!image) {
    CSurfaceData* photo = CurrentData(p.imageLayer);
    if (!photo) return;
    image = new CSurfaceData(photo->GetWidth(), photo->GetHeight(), 1, CMemManager::ModeAuto);
    image->Fill(0, 0, 0, 0);
  }
  // The record takes over the image, whether passed in or made above. It has to be in the list and
  // current before SetEnabled, which does nothing on an empty list and copies the current mask
  // into the layer.
  s_TavrixSurface* record = AddMaskRecord(image, after);
  SetEnabled(1);
  BuildThumbnail(record);
}

s_TavrixSurface* CTavrix_Assistenti::AddMaskRecord(CSurfaceData* image,
                                                    cList<s_TavrixSurface*>::cListElement* after) {
  s_TavrixPhotoOzmProject& p = Project();
  auto* record = new s_TavrixSurface();
  record->image = image;
  // Deleting a mask does not lower the counter, so a number is not given twice until
  // DeleteAllMasks resets it. From 2, the next name starts with "3 - ".
  ++nameCounter;
  const CLanguage* language = engine->GetLanguage();
  record->name = std::to_string(nameCounter) + " - " + (language ? language->GetText(LANG_MENU_HELPER) : "");
  if (after) p.maskList->InsertAfter(after, record);
  else p.maskList->Add(record);
  p.currentMask = record;
  return record;
}

void CTavrix_Assistenti::NewMaskFromAlpha() {
  CSurfaceData* photo = CurrentData(Project().imageLayer);
  if (!photo) return;
  const int w = photo->GetWidth(), h = photo->GetHeight();
  auto* image = new CSurfaceData(w, h, 1, CMemManager::ModeAuto);
  // The mask layer (of the photo's size once prepared) takes each row as it is made, so the new mask
  // does not have to be copied into it afterwards.
  CSurfaceData* layer = PrepareMaskLayer();
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = photo->GetRowPtr(y);
    uint8_t* d = image->GetRowPtr(y);
    // Takes the fourth byte of each pixel, so the photo must have four bytes per pixel.
    for (int x = 0; x < w; ++x) d[x] = s[4 * x + 3];
    if (layer) std::memcpy(layer->GetRowPtr(y), d, size_t(w));
  }
  // PrepareMaskLayer answers null when the project has no mask layer, or no current mask and an
  // empty list, as with the first mask. NewMask then adds the record first and copies it into the
  // layer afterwards.
  if (!layer) {
    NewMask(image, nullptr);
    return;
  }
  s_TavrixSurface* record = AddMaskRecord(image, nullptr);
  // What NewMask's SetEnabled(1) does, less the copy the rows above have made already.
  enabled = 1;
  Bind(true);
  BuildThumbnail(record);
}

void CTavrix_Assistenti::CloneMask() {
  s_TavrixPhotoOzmProject& p = Project();
  s_TavrixSurface* old = p.currentMask;
  // Without a photo NewMask would make no record, and currentMask below would still be the old
  // mask. The old pointer is saved above because NewMask makes the new mask current.
  if (!old || !CurrentData(p.imageLayer)) return;
  auto* at = p.maskList->GetHead();
  while (at && at->item != old) at = at->next;
  if (!at) at = p.maskList->GetHead();
  NewMask(nullptr, at);
  if (old->image && p.currentMask->image) CopyCommonArea(*old->image, *p.currentMask->image);
  // NewMask built the thumbnail and filled the layer while the clone was still blank, so both are
  // done again now that the pixels are in.
  BuildThumbnail(p.currentMask);
  SyncMaskLayer();
}

void CTavrix_Assistenti::DeleteMask() {
  // The record stays in the list with its pixels and remains the current mask. CountLive and the
  // enumerator pass over it.
  if (Project().currentMask) Project().currentMask->deleted = 1;
}

template <class Change>
void CTavrix_Assistenti::ChangeCurrentMask(Change change) {
  s_TavrixSurface* mask = Project().currentMask;
  if (!mask || !mask->image) return;
  CSurfaceData& image = *mask->image;
  // The mask layer takes each changed row while it is still in the cache, instead of a second pass
  // over the whole mask afterwards.
  CSurfaceData* layer = PrepareMaskLayer();
  // The sizes are read once: a byte written through the row could otherwise alias them, which keeps
  // the loop from being vectorised.
  const int w = image.GetWidth(), h = image.GetHeight();
  // Only the area common to both is copied: a mask of 800 by 600 over a layer of 640 by 480 sends
  // 480 rows of 640 bytes. Without a layer both counts are 0 and just the mask changes.
  const int copyRows = layer ? std::min(h, layer->GetHeight()) : 0;
  const size_t copyBytes = layer ? size_t(std::min(w, layer->GetWidth())) * layer->GetBytesPerPixel() : 0;
  for (int y = 0; y < h; ++y) {
    uint8_t* row = image.GetRowPtr(y);
    for (int x = 0; x < w; ++x) row[x] = change(row[x]);
    if (y < copyRows) std::memcpy(layer->GetRowPtr(y), row, copyBytes);
  }
  BuildThumbnail(mask);
}

void CTavrix_Assistenti::FillAll() {
  ChangeCurrentMask([](uint8_t) { return uint8_t(255); });
}

void CTavrix_Assistenti::ClearMask() {
  ChangeCurrentMask([](uint8_t) { return uint8_t(0); });
}

void CTavrix_Assistenti::InvertMask() {
  // 200 becomes 55 and a second run makes it 200 again, which is what lets the invert command undo
  // itself.
  ChangeCurrentMask([](uint8_t v) { return uint8_t(255 - v); });
}

void CTavrix_Assistenti::InvertMaskLayer() {
  CSurfaceData* layer = GetMaskLayerData();
  if (!Project().currentMask || !layer) return;
  const int w = layer->GetWidth(), h = layer->GetHeight();
  for (int y = 0; y < h; ++y) {
    uint8_t* row = layer->GetRowPtr(y);
    for (int x = 0; x < w; ++x) row[x] = uint8_t(255 - row[x]);
  }
}

void CTavrix_Assistenti::UpdateFromMaskLayer() {
  s_TavrixSurface* mask = Project().currentMask;
  CSurfaceData* layer = GetMaskLayerData();
  if (!mask || !layer) return;
  // This is the reverse of SyncMaskLayer: the layer's size wins, and the mask's image is replaced
  // if it differs. The new image is allocated before the old one is deleted.
  if (!mask->image || mask->image->GetWidth() != layer->GetWidth() || mask->image->GetHeight() != layer->GetHeight()) {
    auto* fresh = new CSurfaceData(layer->GetWidth(), layer->GetHeight(), 1, CMemManager::ModeAuto);
    delete mask->image;
    mask->image = fresh;
  }
  mask->image->CopyPixels(*layer);
  BuildThumbnail(mask);
}

void CTavrix_Assistenti::Blur(int32_t radius) {
  s_TavrixLayer* layer = Project().maskLayer;
  if (!CurrentData(layer)) return;
  CSurface* surface = layer->imageSurface;
  s_FiltriValues values;
  // Starts from the values held by the filter's option, when there is one, so that only the first
  // is replaced by the radius.
  if (s_FiltriOption* option = surface->GetFilters()->SelectFilter32(kBlurFilter)) values = option->Values;
  values.Value[0] = radius;
  surface->ApplyFilter(kBlurFilter, &values, 1, 0);
  if (Project().currentMask) BuildThumbnail(Project().currentMask);
}

void CTavrix_Assistenti::Wand(int32_t x, int32_t y, int32_t tolerance, int32_t add, int32_t subtract, bool byColour) {
  s_TavrixPhotoOzmProject& p = Project();
  CSurfaceData* photo = CurrentData(p.imageLayer);
  if (!photo || !photo->IsInside(x, y)) return;
  if (!GetMaskLayerData()) SyncMaskLayer();
  CSurfaceData* layer = GetMaskLayerData();
  if (!layer) return;
  auto selection = std::make_unique<CSurfaceData>(photo->GetWidth(), photo->GetHeight(), 1, CMemManager::ModeRam);
  selection->Fill(0, 0, 0, 0);
  // The selection starts as a copy of the layer, so add and subtract work on what is already
  // selected. The zero fill above covers any part the layer does not reach.
  CopyCommonArea(*layer, *selection);
  uint32_t colour;
  std::memcpy(&colour, photo->GetPixelPtr(x, y), 4);
  // Subtract wins when both flags are 1, and with neither at 1 the new area replaces the old
  // selection.
  const uint8_t combine = subtract == 1 ? CSurfaceDraw::kCombineSubtract
                          : add == 1    ? CSurfaceDraw::kCombineAdd
                                        : CSurfaceDraw::kCombineReplace;
  CSurfaceDraw* draw = p.imageLayer->imageSurface->GetDraw();
  draw->Begin(0);
  if (byColour) draw->MagicWandColor(colour, tolerance, selection.get(), combine);
  else draw->MagicWand(x, y, tolerance, selection.get(), combine);
  draw->End();
  // The history takes over the selection, hence the release. The earlier returns push nothing, and
  // the wand commands rely on that to discard such a run.
  p.maskLayer->imageSurface->GetHistory()->PushSurface(selection.release());
  if (p.currentMask) BuildThumbnail(p.currentMask);
}

void CTavrix_Assistenti::MagicWand(int32_t x, int32_t y, int32_t tolerance, int32_t add, int32_t subtract) {
  Wand(x, y, tolerance, add, subtract, false);
}

void CTavrix_Assistenti::MagicWandColor(int32_t x, int32_t y, int32_t tolerance, int32_t add, int32_t subtract) {
  Wand(x, y, tolerance, add, subtract, true);
}

int32_t CTavrix_Assistenti::LoadMask(const char* path) {
  CSurfaceData* image = nullptr;
  const int32_t result = CFileFormat().Load(image, path);
  if (result != FMT_OK) {
    // A failed load may still have set the pointer; deleting null does no harm.
    delete image;
    return result;
  }
  image->ConvertDepth(1);
  NewMask(image, nullptr);
  return result;
}

int32_t CTavrix_Assistenti::ImportMask(const char* path) {
  CSurfaceData* image = nullptr;
  const int32_t result = CFileFormat().Load(image, path);
  if (result != FMT_OK) {
    delete image;
    return result;
  }
  // Reads the mask from the file's alpha, where ExportMask puts it, whereas LoadMask converts the
  // picture itself to one byte.
  image->ConvertDepthFromAlpha(1);
  NewMask(image, nullptr);
  return result;
}

int32_t CTavrix_Assistenti::SaveMask(const char* path) {
  s_TavrixSurface* mask = Project().currentMask;
  if (!mask || !mask->image || !path) return 0;
  return CFileFormat().Save(mask->image, path);
}

int32_t CTavrix_Assistenti::ExportMask(const std::string& path) {
  s_TavrixSurface* mask = Project().currentMask;
  CSurfaceData* photo = CurrentData(Project().imageLayer);
  if (!mask || !mask->image || !photo) return 0;
  SyncMaskLayer();
  std::string target = path;
  if (target.find(".png") == std::string::npos) target += ".png";
  CSurfaceData* out = new CSurfaceData(photo->GetWidth(), photo->GetHeight(), 4, CMemManager::ModeAuto);
  const CSurfaceData& m = *mask->image;
  for (int y = 0; y < photo->GetHeight(); ++y) {
    const uint8_t* s = photo->GetRowPtr(y);
    uint8_t* d = out->GetRowPtr(y);
    std::memcpy(d, s, size_t(photo->GetWidth()) * 4);
    // Pixels outside a smaller mask are left out of the picture.
    const uint8_t* alpha = y < m.GetHeight() ? m.GetRowPtr(y) : nullptr;
    // Below the mask's last row alpha is null and inside is 0, so alpha is not read. With a mask
    // 600 wide and a photo 800 wide, columns 600 to 799 get alpha 0.
    const int inside = alpha ? std::min(m.GetWidth(), photo->GetWidth()) : 0;
    for (int x = 0; x < photo->GetWidth(); ++x) d[4 * x + 3] = x < inside ? alpha[x] : 0;
  }
  const int32_t result = CFileFormat().Save(out, target.c_str());
  delete out;
  return result;
}

void CTavrix_Assistenti::Bind(bool on) {
  s_TavrixPhotoOzmProject& p = Project();
  if (!p.imageLayer) return;
  CSurface* image = p.imageLayer->imageSurface;
  CSurface* view = p.imageLayer->viewSurface;
  // The photo's surfaces are given plain pointers to the layer's surfaces, so this has to run
  // again whenever one of those is replaced. Without a mask layer the binding is cleared, as when
  // switched off.
  const bool have = on && p.maskLayer;
  if (image) image->SetMask(have ? p.maskLayer->imageSurface : nullptr);
  if (view) view->SetMask(have ? p.maskLayer->viewSurface : nullptr);
}

void CTavrix_Assistenti::SetEnabled(int32_t flag) {
  cList<s_TavrixSurface*>* list = Project().maskList;
  if (!list || !list->GetHead()) return;
  enabled = flag;
  // Runs before Bind because it may create or replace the layer's surfaces, whose addresses Bind
  // hands out.
  if (flag != 0) SyncMaskLayer();
  Bind(flag != 0);
}

void CTavrix_Assistenti::SetCurrentMask(s_TavrixSurface* mask) {
  if (!mask) return;
  Project().currentMask = mask;
  // The layer now takes the new mask's pixels, so call UpdateFromMaskLayer before switching if
  // edits made on the layer are to be kept.
  SyncMaskLayer();
}

// Answers null while masks are switched off, although the project still remembers its current
// mask.
s_TavrixSurface* CTavrix_Assistenti::GetCurrentMask() const { return enabled ? Project().currentMask : nullptr; }

void CTavrix_Assistenti::SetMaskName(std::string* target, const std::string& name) {
  if (target) *target = name;
}

int32_t CTavrix_Assistenti::GetMaskCount() const { return CountLive(Project().maskList); }

s_TavrixSurface* CTavrix_Assistenti::EnumMasks(int32_t restart, int32_t skip) {
  return enumerator.Next(Project().maskList, restart, skip);
}

void CTavrix_Assistenti::SetHelperColor(const uint8_t colour[4], int32_t alpha) {
  s_TavrixPhotoOzmProject& p = Project();
  std::memcpy(p.helperColour, colour, 4);
  p.helperAlpha = alpha;
  p.helperAlphaComplement = 255 - alpha;
}

void CTavrix_Assistenti::GetHelperColor(uint8_t colour[4], int32_t* opacity) const {
  const s_TavrixPhotoOzmProject& p = Project();
  if (colour) std::memcpy(colour, p.helperColour, 4);
  // Back to percent, rounded down: 255 gives 100 and 127 gives 49.
  if (opacity) *opacity = p.helperAlpha * 100 / 255;
}

void CTavrix_Assistenti::SyncMaskLayer() {
  CSurfaceData* layer = PrepareMaskLayer();
  // A non-null layer means PrepareMaskLayer has found or chosen a current mask, so that pointer
  // needs no test here.
  if (layer && Project().currentMask->image) CopyCommonArea(*Project().currentMask->image, *layer);
}

CSurfaceData* CTavrix_Assistenti::PrepareMaskLayer() {
  s_TavrixPhotoOzmProject& p = Project();
  CSurfaceData* photo = CurrentData(p.imageLayer);
  s_TavrixLayer* layer = p.maskLayer;
  if (!photo || !layer) return nullptr;
  const int w = photo->GetWidth(), h = photo->GetHeight();
  // Set only when an existing surface is deleted, since then the photo's surfaces may still point
  // at it. The new surface starts with an empty history holding one blank state.
  bool remade = false;
  if (layer->imageSurface && (layer->imageSurface->GetWidth() != w || layer->imageSurface->GetHeight() != h)) {
    delete layer->imageSurface;
    layer->imageSurface = nullptr;
    remade = true;
  }
  if (!layer->viewSurface) layer->viewSurface = new CSurface(1);
  if (!layer->imageSurface) {
    layer->imageSurface = new CSurface(1);
    auto* blank = new CSurfaceData(w, h, 1, CMemManager::ModeRam);
    blank->Fill(0, 0, 0, 0);
    *layer->imageSurface->NewHistory() = blank;
  }
  // The image layer must never keep the address of the surface just deleted.
  if (remade) Bind(enabled != 0);
  // With no current mask the first in the list becomes current. This comes after the surfaces are
  // set up, so the layer has the right size even when the list is empty and null is returned.
  if (!p.currentMask) {
    if (!p.maskList || !p.maskList->GetHead()) return nullptr;
    p.currentMask = p.maskList->GetHead()->item;
  }
  return layer->imageSurface->GetData();
}

void CTavrix_Assistenti::RefreshBinding() {
  if (!Project().currentMask) return;
  // Also done while masks are off, so the layer holds the current mask when they are switched on;
  // only the binding waits for enabled.
  SyncMaskLayer();
  if (enabled) Bind(true);
}

void CTavrix_Assistenti::BuildThumbnail(s_TavrixSurface* record) { BuildSurfaceThumbnail(record); }

void CTavrix_Assistenti::RebuildThumbnails() {
  if (Project().maskList)
    for (auto* e = Project().maskList->GetHead(); e; e = e->next) BuildThumbnail(e->item);
}

void CTavrix_Assistenti::DeleteAllMasks() {
  s_TavrixPhotoOzmProject& p = Project();
  // Drops the enumerator's cursor before the list it points into is emptied.
  enumerator.Reset();
  FreeSurfaces(p.maskList);
  // The record is freed by now, and a null here makes the other methods treat the project as
  // having no mask.
  p.currentMask = nullptr;
  nameCounter = 0;
}
