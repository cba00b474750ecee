/*
 * Carries a brush stroke from its first point to the final transfer of pixels. BeginStroke
 * prepares the coverage surface and hands its slot to the brush, pre-render and render objects.
 * DrawSegment lets the brush fill that coverage, then reshapes and transfers it at once unless the
 * stroke is deferred to EndStroke. The coverage's row spans bound the short copy, the clearing and
 * the undo patches, so they have to stay in place until the next BeginStroke resets them.
 */
#include "surface/surface_brush.h"

#include <algorithm>
#include <cstring>

#include "surface/copy_rect.h"
#include "surface/global_param.h"
#include "surface/surface_brush_layer.h"
#include "surface/surface_brush_prerender.h"
#include "surface/surface_brush_render.h"
#include "surface/surface_data.h"
#include "surface/surface_undo_redo.h"
#include "surface/view_surface_data.h"

CSurfaceBrush::CSurfaceBrush(CSurfaceUndoRedo* undo, CSurfaceBrushLayer* owner)
    : undo_(undo), owner_(owner), segments_(new cList<s_BrushPressure*>) {}

CSurfaceBrush::~CSurfaceBrush() {
  delete coverage_;
  ClearSegments();
  delete segments_;
}

int32_t CSurfaceBrush::BeginStroke(int32_t tag, int32_t, int32_t renderAtEnd, int32_t fromCopy) {
  CSurfaceData** cur = undo_ ? undo_->GetCurrent() : nullptr;
  if (!cur || !*cur) return 0;  // no pixels to paint: the stroke never starts
  // A stroke begun over an unfinished one starts from a clean coverage all the same.
  if (active_) ClearCoverage();
  // Addresses kept from an earlier stroke could match newly allocated surfaces, so the old note
  // must not survive.
  copy_.valid = false;

  if (fromCopy) {
    CSurfaceData* copy = new CSurfaceData((*cur)->GetWidth(), (*cur)->GetHeight(), (*cur)->GetBytesPerPixel(),
                                          CMemManager::ModeAuto);
    copy->CopyPixels(**cur);
    const CSurfaceData* source = *cur;
    undo_->PushSurface(copy);
    // The push changes the history, so the slot fetched above may no longer be the current one.
    cur = undo_->GetCurrent();
    // The pushed copy holds the pre-stroke pixels everywhere.
    CSurfaceData** before = undo_->GetPrevious();
    if (before && *before == source && *cur == copy) NoteCopy(*source, *copy);
  }

  const int w = (*cur)->GetWidth(), h = (*cur)->GetHeight();
  if (coverage_ && (coverage_->GetWidth() != w || coverage_->GetHeight() != h)) {
    delete coverage_;
    coverage_ = nullptr;
  }
  if (!coverage_) coverage_ = new CSurfaceData(w, h, 1, CMemManager::ModeAuto);
  // This drops the spans, so leftover bytes must be zeroed before it: ClearCoverage finds them
  // only through the spans.
  coverage_->GetViewSurfaceData()->Reset();

  // The strategies get the address of the member rather than the surface, so a surface reallocated
  // by a later BeginStroke is seen through the same slot.
  if (brush_) brush_->SetCoverageSlot(&coverage_);
  if (preRender_) preRender_->SetCoverageSlot(&coverage_);
  if (render_) render_->SetCoverageSlot(&coverage_);

  CSurfaceBrushLayer* maskLayer = owner_ ? owner_->GetMaskLayer() : nullptr;
  CSurfaceData** mask = maskLayer ? maskLayer->GetDataRef() : nullptr;
  if (preRender_) preRender_->SetMask(mask);
  if (render_) render_->SetMask(mask);

  tag_ = tag;
  renderAtEnd_ = renderAtEnd;
  fromCopy_ = fromCopy;
  active_ = 1;
  painted_ = 0;
  firstPointSet_ = 0;
  return 0;
}

void CSurfaceBrush::NoteCopy(const CSurfaceData& before, const CSurfaceData& current) {
  copy_ = {true, &before, &current, undo_->GetChangeCount(), writeStamp_};
}

// Row spans are half-open while GetMaxRow is inclusive. With 4 bytes per pixel, a span of 10 to 14
// copies 16 bytes from byte offset 40.
void CSurfaceBrush::RestoreUnderSpans(const CSurfaceData& before, CSurfaceData& current) const {
  const CViewSurfaceData* spans = coverage_->GetViewSurfaceData();
  const int w = std::min(current.GetWidth(), coverage_->GetWidth());
  const int last = std::min({spans->GetMaxRow(), current.GetHeight() - 1, coverage_->GetHeight() - 1});
  const size_t bpp = current.GetBytesPerPixel();
  current.MapPixels();
  before.MapPixels();
  for (int y = std::max(spans->GetMinRow(), 0); y <= last; ++y) {
    int32_t x0, x1;
    spans->GetSpan(y, x0, x1);
    x0 = std::max(x0, 0);
    x1 = std::min(x1, w);
    if (x1 - x0 > 0)
      std::memcpy(current.GetRowPtr(y) + bpp * x0, before.GetRowPtr(y) + bpp * x0, bpp * size_t(x1 - x0));
  }
  current.UnmapPixels();
  before.UnmapPixels();
}

// Takes the short copy only when both buffers, the history count, the write stamp and the format
// match the last note; otherwise the whole surface is copied. Noting again afterwards lets the
// next segment take the short way.
void CSurfaceBrush::RestorePreStroke(const CSurfaceData& before, CSurfaceData& current) {
  const bool unchanged = copy_.valid && copy_.before == &before && copy_.current == &current &&
                         copy_.history == undo_->GetChangeCount() && copy_.stamp == writeStamp_ &&
                         before.GetWidth() == current.GetWidth() && before.GetHeight() == current.GetHeight() &&
                         before.GetBytesPerPixel() == current.GetBytesPerPixel() && before.GetDpi() == current.GetDpi();
  if (unchanged) RestoreUnderSpans(before, current);
  else current.CopyPixels(before, GlobalParam.WorkerThreadCount);
  NoteCopy(before, current);
}

void CSurfaceBrush::PreRenderAndRender(CSurfaceData** target) {
  if (preRender_) {
    preRender_->SetStartPoint(firstPoint_.x, firstPoint_.y, firstPoint_.value[0], firstPoint_.value[1],
                              firstPoint_.value[2]);
    preRender_->Begin(target);
  }
  if (render_) render_->Render(target);
}

void CSurfaceBrush::DrawSegment(s_BrushPressure from, s_BrushPressure to) {
  // BeginStroke sets active_ only after finding a surface through undo_, so undo_ is used
  // unchecked below.
  if (!active_) return;
  if (!firstPointSet_) {
    firstPoint_ = from;
    firstPointSet_ = 1;
  }
  if (brush_) brush_->Stroke(from, to);
  painted_ = 1;

  CSurfaceData** cur = undo_->GetCurrent();
  if (fromCopy_) {
    // Every segment shows the whole stroke rendered once onto the pre-stroke pixels.
    CSurfaceData** before = undo_->GetPrevious();
    if (before && *before && *cur) RestorePreStroke(**before, **cur);
    PreRenderAndRender(cur);
    return;
  }
  if (renderAtEnd_) return;
  PreRenderAndRender(cur);
  // The pixels now hold this segment, so its coverage bytes must not be rendered again with the
  // next one.
  ClearCoverage();
}

void CSurfaceBrush::EndStroke() {
  if (painted_) {
    if (renderAtEnd_) {
      // The patch has to be taken before rendering, or it would hold painted pixels.
      SaveUndoPatch();
      PreRenderAndRender(undo_->GetCurrent());
    }
    if (ReplayStroke(1) == 1) {
      SaveUndoPatch();
      PreRenderAndRender(undo_->GetCurrent());
    }
  }
  // ReplayStroke does nothing on an inactive stroke, so the flag falls only after it.
  active_ = 0;
  painted_ = 0;
  ClearCoverage();
}

void CSurfaceBrush::SaveUndoPatch() {
  if (!coverage_ || !undo_) return;
  CSurfaceData** cur = undo_->GetCurrent();
  if (!cur || !*cur) return;
  const CViewSurfaceData* spans = coverage_->GetViewSurfaceData();
  const int left = std::max(spans->GetMinX(), 0);
  const int top = std::max(spans->GetMinRow(), 0);
  const int right = std::min(spans->GetMaxX(), (*cur)->GetWidth());
  // GetMaxRow is the last covered row, hence the + 1: rows 10 to 19 give bottom 20 and a patch 10
  // high.
  const int bottom = std::min(spans->GetMaxRow() + 1, (*cur)->GetHeight());
  if (right <= left || bottom <= top) return;  // the stroke touched nothing

  CSurfaceData* patch = new CSurfaceData(right - left, bottom - top, (*cur)->GetBytesPerPixel(), CMemManager::ModeAuto);
  patch->GetCopyRect()->Copy(0, 0, **cur, left, top, static_cast<uint16_t>(right - left),
                             static_cast<uint16_t>(bottom - top));
  s_ViewRect rect{left, top, right, bottom, right - left, bottom - top};
  undo_->PushRectPatch(patch, rect);
}

// Leaves the spans themselves in place, so in an immediate stroke a brush can still tell which
// columns earlier segments touched.
void CSurfaceBrush::ClearCoverage() {
  if (!coverage_) return;
  const CViewSurfaceData* spans = coverage_->GetViewSurfaceData();
  const int w = coverage_->GetWidth();
  const int last = std::min(spans->GetMaxRow(), coverage_->GetHeight() - 1);
  for (int y = std::max(spans->GetMinRow(), 0); y <= last; ++y) {
    int32_t x0, x1;
    spans->GetSpan(y, x0, x1);
    x0 = std::max(x0, 0);
    x1 = std::min(x1, w);
    if (x1 - x0 > 0) std::memset(coverage_->GetRowPtr(y) + x0, 0, static_cast<size_t>(x1 - x0));
  }
}

int32_t CSurfaceBrush::ReplayStroke(int32_t clear) {
  if (!active_ || !segments_->GetHead()) return 0;
  // Steps two records at a time; a last record without a partner is skipped, so five records make
  // two strokes.
  for (auto* e = segments_->GetHead(); e && e->next; e = e->next->next)
    if (brush_) brush_->Stroke(*e->item, *e->next->item);
  if (clear == 1) ClearSegments();
  return 1;
}

void CSurfaceBrush::ClearSegments() {
  for (auto* e = segments_->GetHead(); e; e = e->next) delete e->item;
  segments_->Clear();
}
