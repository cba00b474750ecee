/*
 * Unpacks the untyped pointers of a command's parameters into engine calls for the brush outline,
 * the brush settings and the strokes. Each stroke command looks its layer up afresh, then drives
 * that layer's view surface and image surface side by side. Segments arrive in image pixels, so
 * only the view copy needs converted coordinates. Ending a stroke compares the pixel history
 * before and after to decide whether the command is discarded.
 */
#include "engine/brush_commands.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/surface.h"
#include "engine/tavrix_ozm.h"
#include "surface/surface_undo_redo.h"

namespace {

// Reads without a null test, so each Execute checks its required pointers first.
int32_t Arg(const void* p) { return *static_cast<const int32_t*>(p); }

s_TavrixPoint PointArg(const void* p) {
  const auto* v = static_cast<const int32_t*>(p);
  return {v[0], v[1]};
}

// An image coordinate on the view copy: from the visible part's corner, at the zoom, truncated.
int32_t ToView(int32_t v, int32_t origin, double zoom) {
  // Widening before the subtraction keeps it from overflowing int32. With origin 100 and zoom 0.5,
  // 151 gives 25.5 and lands on 25, while 97 gives -1.5 and lands on -1.
  const double t = std::trunc((static_cast<double>(v) - origin) * zoom);
  // Only NaN differs from itself; clamp would let it through, and converting it to an integer is
  // undefined.
  if (!(t == t)) return 0;
  return static_cast<int32_t>(std::clamp(t, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

}  // namespace

s_TavrixLayer* BrushTargetLayer(CTavrixOzm* engine, BrushTarget target) {
  s_TavrixPhotoOzmProject& p = engine->GetProject();
  switch (target) {
    case BrushTarget::Mask: return p.maskLayer;
    case BrushTarget::Cutout: return p.cutoutLayer;
    default: return p.imageLayer;
  }
}

CommandResult CCommand_ViewBrush::Execute(s_CommandParams* params) {
  if (!params->p1 || !params->p2 || !params->p3) return nullptr;
  engine->SetViewBrush(Arg(params->p1), Arg(params->p2), Arg(params->p3), params->p4 ? Arg(params->p4) : 0);
  return nullptr;
}

CommandResult CCommand_ViewBrushClone::Execute(s_CommandParams* params) {
  if (!params->p1 || !params->p3 || !params->p4 || !params->p5) return nullptr;
  engine->SetViewBrushClone(Arg(params->p1), PointArg(params->p3), Arg(params->p4), Arg(params->p5),
                            params->a ? Arg(params->a) : 0);
  return nullptr;
}

CommandResult CBrushSettingsCommand::Execute(s_CommandParams* params) {
  if (!params->p1) return nullptr;
  settings = *static_cast<const s_BrushSettings*>(params->p1);
  // With a null layer SetBrush still updates the slot and the shared tips, but binds no stroke
  // engine.
  engine->SetBrush(&settings, Layer());
  return nullptr;
}

CommandResult CCommand_SetBrushColor::Execute(s_CommandParams* params) {
  if (params->p1) engine->SetBrushColor(Arg(params->p1));
  return nullptr;
}

CommandResult CCommand_SetBrushOffset::Execute(s_CommandParams* params) {
  if (params->p1 && params->p2) engine->SetBrushOffset(PointArg(params->p1), PointArg(params->p2));
  return nullptr;
}

template <BrushTarget T>
CommandResult CStrokeBegin<T>::Execute(s_CommandParams*) {
  s_TavrixLayer* layer = BrushTargetLayer(engine, T);
  if (!layer) return nullptr;
  engine->BeginViewStroke(layer);
  engine->BeginImageStroke(layer);
  return nullptr;
}

template <BrushTarget T>
CommandResult CStrokeSegment<T>::Execute(s_CommandParams* params) {
  if (!params->p1 || !params->p2 || !params->p3 || !params->p4) return nullptr;
  segment[0] = Arg(params->p1);
  segment[1] = Arg(params->p2);
  segment[2] = Arg(params->p3);
  segment[3] = Arg(params->p4);
  s_TavrixLayer* layer = BrushTargetLayer(engine, T);
  if (!layer) return nullptr;
  const s_TavrixPhotoOzmProject& p = engine->GetProject();
  engine->DrawStroke(layer->viewSurface, ToView(segment[0], p.viewOriginX, p.zoom),
                     ToView(segment[1], p.viewOriginY, p.zoom), ToView(segment[2], p.viewOriginX, p.zoom),
                     ToView(segment[3], p.viewOriginY, p.zoom));
  engine->DrawStroke(layer->imageSurface, segment[0], segment[1], segment[2], segment[3]);
  return nullptr;
}

template <BrushTarget T>
CommandResult CStrokeEnd<T>::Execute(s_CommandParams*) {
  undoLayer = BrushTargetLayer(engine, T);
  // Taken before EndImageStroke, which renders the stroke on the image; a later mark would already
  // hold the new state and the stroke would be discarded as empty.
  const s_PixelMark mark = MarkPixelState(undoLayer);
  engine->EndViewStroke(undoLayer);
  engine->EndImageStroke(undoLayer);
  DiscardUnlessPushed(undoLayer, mark);  // also without a layer: nothing was pushed
  return nullptr;
}

template <BrushTarget T>
void CStrokeEnd<T>::Undo() {
  // Uses the layer kept by Execute, which must still exist. One call steps the image history once
  // and leaves the view copy alone.
  if (undoLayer && undoLayer->imageSurface) undoLayer->imageSurface->GetHistory()->Undo();
}

template <BrushTarget T>
void CStrokeEnd<T>::Redo() {
  if (undoLayer && undoLayer->imageSurface) undoLayer->imageSurface->GetHistory()->Redo();
}

// The member bodies are defined here, not in the header, so each target needs its three
// instantiations for the derived command classes to link.
template class CStrokeBegin<BrushTarget::Image>;
template class CStrokeBegin<BrushTarget::Mask>;
template class CStrokeBegin<BrushTarget::Cutout>;
template class CStrokeSegment<BrushTarget::Image>;
template class CStrokeSegment<BrushTarget::Mask>;
template class CStrokeSegment<BrushTarget::Cutout>;
template class CStrokeEnd<BrushTarget::Image>;
template class CStrokeEnd<BrushTarget::Mask>;
template class CStrokeEnd<BrushTarget::Cutout>;
