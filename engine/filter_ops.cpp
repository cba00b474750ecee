// Filters on the project: the panels edit a filter's values in the view surface's filter set while
// the user tries them on the view copy, and write them into the image surface's set before a run
// over the whole image. The filter brush paints from two filtered copies made here.
#include <algorithm>
#include <cstring>

#include "engine/surface.h"
#include "engine/tavrix_ozm.h"
#include "filters/filtri.h"
#include "surface/surface_data.h"
#include "surface/surface_histogram.h"

namespace {

constexpr int32_t kFilterCancelled = 39;

s_FiltriOption* SelectIn(CSurface* surface, FilterId id) {
  CFiltri* set = surface ? surface->GetFilters() : nullptr;
  return set ? set->SelectFilter32(id) : nullptr;
}

s_FiltriValues ValuesOf(CSurface* surface, FilterId id) {
  const s_FiltriOption* option = SelectIn(surface, id);
  return option ? option->Values : s_FiltriValues();
}

// Replaces `slot` by the filter's result over the surface's current pixels: true when the run ended,
// false when it was cancelled (the partial result is freed) or could not start.
bool FilterInto(CSurface* surface, FilterId id, s_FiltriValues values, CSurfaceData*& slot) {
  delete slot;
  slot = nullptr;
  CSurfaceData* from = surface ? surface->GetData() : nullptr;
  if (!from) return true;  // nothing to filter: no source
  try {
    slot = new CSurfaceData(from->GetWidth(), from->GetHeight(), from->GetBytesPerPixel(), CMemManager::ModeAuto);
    surface->GetFilters()->Apply(id, surface->GetDataRef(), &slot, &values, 1);
  } catch (...) {
    delete slot;
    slot = nullptr;
    return true;
  }
  if (!slot->IsCancelled()) return true;
  delete slot;
  slot = nullptr;
  return false;
}

// True when the 4-byte filter writes every pixel of its destination, so that a used buffer does
// for a new one.
bool WritesWholeDestination(const CSurface& view, FilterId id) {
  const CSurfaceData* data = view.GetData();
  const CFilterTemplate32* filter = view.GetFilters() ? view.GetFilters()->GetFilter32(id) : nullptr;
  return data && data->GetBytesPerPixel() == 4 && filter && filter->WritesWholeRegion;
}

// The layer's spare preview buffer when it can stand for a new one of the view copy's geometry: the
// parts no filter writes (the row ends past the width, the spare row under the image) are zeroed
// and the resolution is the default, as in a new buffer. Otherwise the spare is freed and null
// returned (a new buffer is made).
CSurfaceData* TakePreviewSpare(s_TavrixLayer& layer, const CSurfaceData& like) {
  CSurfaceData* spare = layer.spareSource;
  layer.spareSource = nullptr;
  if (!spare || spare->GetStorageMode() != CMemManager::ModeRam || spare->IsCancelled() ||
      spare->GetWidth() != like.GetWidth() || spare->GetHeight() != like.GetHeight() ||
      spare->GetBytesPerPixel() != 4 || spare->GetWidth() <= 0 || spare->GetHeight() <= 0) {
    delete spare;
    return nullptr;
  }
  const size_t used = static_cast<size_t>(spare->GetWidth()) * 4;
  const size_t rowBytes = spare->GetRowBytes();
  for (int y = 0; y < spare->GetHeight(); ++y) std::memset(spare->GetRowPtr(y) + used, 0, rowBytes - used);
  std::memset(spare->GetRowPtr(spare->GetHeight()), 0, rowBytes);
  spare->SetDpi(0, 0);
  spare->SetFormatCode(0);
  return spare;
}

}  // namespace

s_FiltriOption* CTavrixOzm::GetApplyFilterParams(FilterId id) {
  return project.imageLayer ? SelectIn(project.imageLayer->imageSurface, id) : nullptr;
}

s_FiltriOption* CTavrixOzm::GetFilterParams(FilterId id) {
  return project.imageLayer ? SelectIn(project.imageLayer->viewSurface, id) : nullptr;
}

void CTavrixOzm::ScaleSizeParameters(s_FiltriValues* target, const s_FiltriValues* source, double factor) {
  if (!target || !source) return;
  *target = ScaleFiltriValues(*source, factor);
}

void CTavrixOzm::ClampToSliders(s_FiltriOption* option, s_FiltriValues* values) {
  if (!option) return;
  s_FiltriValues& v = values ? *values : option->Values;
  for (const cFilterControl* c = option->Head; c; c = c->Next) {
    if (c->Kind != kControlSlider) continue;
    const auto* slider = static_cast<const s_FiltroSlider*>(c);
    if (slider->Slot >= 8) continue;
    int32_t& value = v.Value[slider->Slot];
    value = std::min(std::max(value, slider->Min), slider->Max);
  }
}

int32_t CTavrixOzm::FilterPrjPreview(FilterId id) {
  MarkImageWritten();
  s_TavrixLayer* layer = project.imageLayer;
  CSurface* view = layer ? layer->viewSurface : nullptr;
  if (!view || !view->GetData()) return 0;
  const int imageWidth = layer->imageSurface ? layer->imageSurface->GetWidth() : 0;
  if (imageWidth <= 0) return 0;
  const double factor = static_cast<double>(view->GetWidth()) / imageWidth;

  s_FiltriOption* option = SelectIn(view, id);
  previewValues = option ? option->Values : s_FiltriValues();
  previewFilterId = kNoPreviewFilter;

  // The run sees the sizes of the view copy and the sliders' ranges; the stored values stay those of
  // the full image.
  const s_FiltriValues saved = previewValues;
  s_FiltriValues scaled;
  ScaleSizeParameters(&scaled, &saved, factor);
  ClampToSliders(option, &scaled);
  // A filter that writes every pixel runs into the buffer of the preview before the last one.
  const bool reuse = WritesWholeDestination(*view, id);
  CSurfaceData* result = reuse ? TakePreviewSpare(*layer, *view->GetData()) : nullptr;
  view->ApplyFilterTo(id, &scaled, &result, 0, 0);
  if (option) option->Values = saved;

  if (result && result->IsCancelled()) {
    delete result;
    result = nullptr;
  }
  if (result) {
    view->GetHistogram()->Compute(result, options.effectiveWorkers);
    // The preview shown until now is kept for the next step to write into.
    delete layer->spareSource;
    layer->spareSource = reuse ? layer->viewSource : nullptr;
    if (!reuse) delete layer->viewSource;
    layer->viewSource = result;  // already of the view copy's size and depth
    previewValues = saved;
    previewFilterId = id;
  }
  return 1;
}

int32_t CTavrixOzm::FilterProject(s_TavrixLayer* layer, FilterId id) {
  MarkImageWritten();
  if (!layer || !layer->imageSurface) return 1;
  s_FiltriValues values = ValuesOf(layer->imageSurface, id);
  layer->imageSurface->ApplyFilter(id, &values, 1, 0);
  return 1;
}

int32_t CTavrixOzm::FilterBrush(s_TavrixLayer* layer, FilterId id) {
  MarkImageWritten();
  if (!layer) return 1;
  const s_FiltriValues imageValues = ValuesOf(layer->imageSurface, id);
  const s_FiltriValues viewValues = ValuesOf(layer->viewSurface, id);
  if (!FilterInto(layer->viewSurface, id, viewValues, layer->viewSource)) return kFilterCancelled;
  if (!FilterInto(layer->imageSurface, id, imageValues, layer->fullSource)) return kFilterCancelled;
  return 1;
}

int32_t CTavrixOzm::HasFilterPreview() const {
  const s_TavrixLayer* layer = project.imageLayer;
  if (!layer || !layer->fullSource || !layer->imageSurface) return 0;
  return layer->fullSource->GetWidth() == layer->imageSurface->GetWidth() &&
                 layer->fullSource->GetHeight() == layer->imageSurface->GetHeight()
             ? 1
             : 0;
}

void CTavrixOzm::FreeFilterPreview() {
  MarkImageWritten();
  if (!project.imageLayer) return;
  delete project.imageLayer->fullSource;
  project.imageLayer->fullSource = nullptr;
}
