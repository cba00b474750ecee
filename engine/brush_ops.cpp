// Painting: the engine's two brush sets (one for view copies, one for full-size images) are shared
// by every layer; SetBrush points a layer's two stroke engines at the classes the settings choose.
// A stroke shows on the view copy after every segment and is rendered on the image at its end.
#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/eraser_manager.h"
#include "engine/surface.h"
#include "engine/tavrix_ozm.h"
#include "surface/surface_brush.h"
#include "surface/surface_brush_prerender.h"
#include "surface/surface_brush_render.h"
#include "surface/surface_brush_stroke.h"
#include "surface/surface_data.h"

namespace {

CSurfaceBrushTemplateClass* BrushOfKind(const s_TavrixBrushSet& set, uint8_t kind) {
  switch (kind) {
    case 1: return set.fast;
    case 3: return set.matita;
    case 4: return set.gesso;
    default: return set.photo;
  }
}

// Tip size of the view brush: the size at the zoom, at least one pixel, in 64 bits.
int64_t ViewTipSize(int32_t size, double zoom) {
  const double scaled = std::trunc(static_cast<double>(size) * zoom);
  return std::max<int64_t>(1, std::isfinite(scaled) ? static_cast<int64_t>(std::clamp(scaled, -1e12, 1e12)) : 1);
}

// A stroke brush's tip is a square of twice the size on a side.
bool TipAllowed(int64_t size) {
  const int64_t side = 2 * std::max<int64_t>(size, 1);
  return CSurfaceData::SizeAllowed(side, side);
}

// Starts a stroke on one surface of a layer. A mask or cut-out brush that follows the photograph's
// edges samples the photograph's current pixels, whatever states came since SetBrush.
void BeginOn(CSurface* surface, CSurface* photo, CSurfaceBrushEdgePreRenderClass* edge, int32_t tag,
             int32_t renderAtEnd, int32_t fromCopy, uint64_t viewWriteStamp) {
  if (!surface) return;
  if (edge->GetSampleSource() && photo && surface->GetBytesPerPixel() == 1) edge->SetSampleSource(photo->GetDataRef());
  surface->GetBrush()->SetWriteStamp(viewWriteStamp);
  surface->GetBrush()->BeginStroke(tag, 0, renderAtEnd, fromCopy);
}

}  // namespace

void CTavrixOzm::SetBrush(const s_BrushSettings* settings, s_TavrixLayer* layer) {
  if (!settings) return;
  int32_t index = settings->slot;
  if (index == -1) index = currentBrushSettings ? static_cast<int32_t>(currentBrushSettings - brushSettings) : 0;
  if (index < 0 || index >= kBrushSlots) return;  // no such slot: nothing changes
  CSurfaceBrushTemplateClass* viewClass = BrushOfKind(viewBrushes, settings->kind);
  CSurfaceBrushTemplateClass* imageClass = BrushOfKind(imageBrushes, settings->kind);

  s_BrushSettings& slot = brushSettings[index];
  currentBrushSettings = &slot;
  // A tip larger than a buffer may be keeps the size the slot had.
  if (settings->size != -1 && TipAllowed(settings->size) && TipAllowed(ViewTipSize(settings->size, project.zoom)))
    slot.size = settings->size;
  if (settings->opacity != -1)
    slot.opacity = static_cast<int32_t>(std::clamp<int64_t>(int64_t(settings->opacity) * 255 / 100, 0, 255));
  if (settings->hardness != -1) slot.hardness = std::clamp(settings->hardness, 0, 255);
  slot.kind = settings->kind;

  viewClass->SetTip(0, static_cast<int32_t>(ViewTipSize(slot.size, project.zoom)), slot.opacity, slot.hardness);
  viewClass->MakeTipOutline(project.brushTip);
  imageClass->SetTip(0, slot.size, slot.opacity, slot.hardness);
  if (!layer || !layer->viewSurface || !layer->imageSurface) return;

  CSurfaceBrush* viewBrush = layer->viewSurface->GetBrush();
  CSurfaceBrush* imageBrush = layer->imageSurface->GetBrush();
  viewBrush->SetBrushClass(viewClass);
  imageBrush->SetBrushClass(imageClass);

  // Image sources: the filtered copies of the image layer, or the eraser layer's.
  s_TavrixLayer* source =
      (settings->flags & s_BrushSettings::kFlagEraserSource) ? project.eraserLayer : project.imageLayer;
  if (source == project.eraserLayer && eraserManager) eraserManager->EnsureEraserCopies();
  CSurfaceData** viewSource = source ? &source->viewSource : nullptr;
  CSurfaceData** fullSource = source ? &source->fullSource : nullptr;
  switch (settings->renderMode) {
    case 0:
      viewBrush->SetRenderClass(viewBrushes.colorRender);
      imageBrush->SetRenderClass(imageBrushes.colorRender);
      break;
    case 2:
      viewBrushes.surfaceRender->SetSource(viewSource);
      imageBrushes.surfaceRender->SetSource(fullSource);
      viewBrush->SetRenderClass(viewBrushes.surfaceRender);
      imageBrush->SetRenderClass(imageBrushes.surfaceRender);
      break;
    case 3:
      viewBrushes.surfaceOffsetRender->SetSource(viewSource, 0, 0);
      imageBrushes.surfaceOffsetRender->SetSource(fullSource, 0, 0);
      viewBrush->SetRenderClass(viewBrushes.surfaceOffsetRender);
      imageBrush->SetRenderClass(imageBrushes.surfaceOffsetRender);
      break;
    default:
      break;  // the render classes stay as they were
  }

  if (settings->flags & s_BrushSettings::kFlagEdgeAware) {
    CSurfaceBrushEdgePreRenderClass* viewEdge = viewBrushes.edgePreRender;
    CSurfaceBrushEdgePreRenderClass* imageEdge = imageBrushes.edgePreRender;
    viewEdge->SetSampleSource(nullptr);
    imageEdge->SetSampleSource(nullptr);
    viewEdge->SetParams(settings->edgeTolerance, 0);
    imageEdge->SetParams(settings->edgeTolerance, 1);
    viewBrush->SetPreRenderClass(viewEdge);
    imageBrush->SetPreRenderClass(imageEdge);
    // A mask or cut-out brush follows the edges of the photograph.
    if (layer->imageSurface->GetBytesPerPixel() == 1 && project.imageLayer) {
      viewEdge->SetSampleSource(project.imageLayer->viewSurface->GetDataRef());
      imageEdge->SetSampleSource(project.imageLayer->imageSurface->GetDataRef());
    }
  }
}

void CTavrixOzm::RefreshViewBrush() {
  if (!currentBrushSettings) return;
  const s_BrushSettings& slot = *currentBrushSettings;
  const int64_t tip = ViewTipSize(slot.size, project.zoom);
  if (!TipAllowed(tip)) return;  // the view keeps its tip
  CSurfaceBrushTemplateClass* viewClass = BrushOfKind(viewBrushes, slot.kind);
  viewClass->SetTip(0, static_cast<int32_t>(tip), slot.opacity, slot.hardness);
  viewClass->MakeTipOutline(project.brushTip);
}

void CTavrixOzm::SetBrushColor(int32_t colour) {
  viewBrushes.colorRender->SetColor(colour);
  imageBrushes.colorRender->SetColor(colour);
}

void CTavrixOzm::SetBrushOffset(s_TavrixPoint imageOffset, s_TavrixPoint viewOffset) {
  imageBrushes.surfaceOffsetRender->SetOffset(imageOffset.x, imageOffset.y);
  viewBrushes.surfaceOffsetRender->SetOffset(viewOffset.x, viewOffset.y);
}

void CTavrixOzm::SetViewBrush(int32_t on, int32_t x, int32_t y, int32_t) {
  brushCursorShown = on;
  cloneCursorShown = 0;
  cursorX = x;
  cursorY = y;
}

void CTavrixOzm::SetViewBrushClone(int32_t on, s_TavrixPoint source, int32_t x, int32_t y, int32_t) {
  cloneCursorShown = on;
  brushCursorShown = 0;
  cloneSourceX = source.x;
  cloneSourceY = source.y;
  cursorX = x;
  cursorY = y;
}

void CTavrixOzm::BeginViewStroke(s_TavrixLayer* layer) {
  MarkImageWritten();
  if (!layer) return;
  BeginOn(layer->viewSurface, project.imageLayer ? project.imageLayer->viewSurface : nullptr,
          viewBrushes.edgePreRender, 0, 0, 1, viewWriteStamp);
}

void CTavrixOzm::BeginImageStroke(s_TavrixLayer* layer) {
  MarkImageWritten();
  if (!layer) return;
  BeginOn(layer->imageSurface, project.imageLayer ? project.imageLayer->imageSurface : nullptr,
          imageBrushes.edgePreRender, 1, 1, 0, viewWriteStamp);
}

void CTavrixOzm::DrawStroke(CSurface* surface, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  MarkImageWritten();
  if (!surface) return;
  s_BrushPressure from, to;
  from.x = x0;
  from.y = y0;
  to.x = x1;
  to.y = y1;
  surface->GetBrush()->SetWriteStamp(viewWriteStamp);
  surface->GetBrush()->DrawSegment(from, to);
}

void CTavrixOzm::DrawLine(CSurface* surface, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  DrawStroke(surface, x0, y0, x1, y1);
}

void CTavrixOzm::EndViewStroke(s_TavrixLayer* layer) {
  MarkImageWritten();
  if (layer && layer->viewSurface) layer->viewSurface->GetBrush()->EndStroke();
}

void CTavrixOzm::EndImageStroke(s_TavrixLayer* layer) {
  MarkImageWritten();
  if (layer && layer->imageSurface) layer->imageSurface->GetBrush()->EndStroke();
}
