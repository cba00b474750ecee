/*
 * Turns command parameters into calls on the transform or the frame; one set of classes serves
 * both, because the overlay is looked up by command id at each call. A drag runs as begin, moves,
 * then end, and the end alone stores geometry, so the whole drag is undone in one step. Queries
 * answer with a pointer into the command or to what the overlay hands out. Rasters are undone
 * through the image layer's pixel history instead.
 */
#include "engine/overlay_commands.h"

#include "engine/tavrix_ozm.h"
#include "surface/progress_bar.h"

namespace {
// The lowest id that means the frame: 136 still picks the transform, 145 already the frame.
constexpr int32_t kFirstFrameId = 145;
}  // namespace

CTavrix_Transform* COverlayCommand::Overlay() const {
  if (id >= kFirstFrameId) return engine->GetFrame();
  return engine->GetTransform();
}

CommandResult CCommand_TransformBegin::Execute(s_CommandParams*) {
  if (CTavrix_Transform* o = Overlay()) o->Begin();
  return nullptr;
}

CommandResult CCommand_Transform::Execute(s_CommandParams* p) {
  CTavrix_Transform* o = Overlay();
  // The pointer and the handle are required; a null angle is passed on, and missing ratio or hold
  // flags count as 0.
  if (!o || !p->p1 || !p->p3) return nullptr;
  const auto* pointer = static_cast<const int32_t*>(p->p1);
  auto flag = [](void* v) { return v ? *static_cast<const int32_t*>(v) : 0; };
  DragOverlayHandle(o, pointer[0], pointer[1], static_cast<double*>(p->p2), flag(p->p3), flag(p->p4), flag(p->p5));
  return nullptr;
}

CommandResult CCommand_TransformEnd::Execute(s_CommandParams*) {
  CTavrix_Transform* o = Overlay();
  // Without an image there is no geometry to record; the discarded flag also turns Undo and Redo
  // into no-ops.
  if (!o || !o->HasImage()) {
    discarded = 1;
    return nullptr;
  }
  oldPoints = o->GetSavedGeometry();
  newPoints = o->GetGeometry();
  return nullptr;
}

void CCommand_TransformEnd::Undo() {
  if (CTavrix_Transform* o = Overlay(); o && !discarded) o->RestoreGeometry(oldPoints);
}

void CCommand_TransformEnd::Redo() {
  if (CTavrix_Transform* o = Overlay(); o && !discarded) o->RestoreGeometry(newPoints);
}

CommandResult CCommand_TransformLoad::Execute(s_CommandParams* p) {
  CTavrix_Transform* o = Overlay();
  if (!o) return nullptr;
  // A frame is a small picture picked with one click: showing and hiding the progress bar and the
  // hourglass for it would cost more than reading it. A transform's picture may be any photo.
  const CQuietProgress quiet(id >= kFirstFrameId);
  cell = o->Load(static_cast<const char*>(p->p1));
  return &cell;
}

CommandResult CCommand_TransformRepeat::Execute(s_CommandParams*) {
  if (CTavrix_Transform* o = Overlay()) o->Repeat();
  return nullptr;
}

CommandResult CCommand_TransformReset::Execute(s_CommandParams*) {
  CTavrix_Transform* o = Overlay();
  bool done = false;
  // The downcast relies on Overlay answering the frame for these ids. Frame fit and frame reset
  // both arrive here and do the same fit.
  if (o && id >= kFirstFrameId) done = static_cast<CTavrix_Frame*>(o)->FitToImage();
  else if (o) done = o->Reset();
  if (!done) discarded = 1;
  return nullptr;
}

CommandResult CCommand_GetTransformApplied::Execute(s_CommandParams*) {
  CTavrix_Transform* o = Overlay();
  if (!o) return nullptr;
  cell = o->IsApplied();
  return &cell;
}

CommandResult CCommand_GetTransformExist::Execute(s_CommandParams*) {
  if (CTavrix_Transform* o = Overlay()) cell = o->HasImage() ? 1 : 0;
  return &cell;
}

CommandResult CCommand_GetTransformRect::Execute(s_CommandParams*) {
  CTavrix_Transform* o = Overlay();
  return o ? const_cast<int32_t*>(o->GetRect()) : nullptr;
}

CommandResult CCommand_GetTransformListPoints::Execute(s_CommandParams*) {
  CTavrix_Transform* o = Overlay();
  if (!o) return nullptr;
  o->GetPoints();
  return o->GetPointList();
}

CommandResult CCommand_GetTransformPoints::Execute(s_CommandParams*) {
  CTavrix_Transform* o = Overlay();
  return o ? const_cast<s_TavrixOverlayPoints*>(o->GetPointsAndUVs()) : nullptr;
}

CommandResult CCommand_GetTransformAngle::Execute(s_CommandParams*) {
  CTavrix_Transform* o = Overlay();
  if (!o) return nullptr;
  angleCell = o->GetAngle();
  return &angleCell;
}

CommandResult CCommand_SetTransformEnabled::Execute(s_CommandParams* p) {
  if (CTavrix_Transform* o = Overlay(); o && p->p1) o->SetEnabled(*static_cast<const int32_t*>(p->p1));
  return nullptr;
}

CommandResult CCommand_SetTransformRatio::Execute(s_CommandParams*) {
  if (CTavrix_Transform* o = Overlay()) o->SetRatio();
  return nullptr;
}

CommandResult COverlayRasterCommand::Execute(s_CommandParams*) {
  CTavrix_Transform* o = frame ? engine->GetFrame() : engine->GetTransform();
  undoLayer = engine->GetProject().imageLayer;
  // Taken before the raster, so that the check afterwards can tell whether a new pixel state was
  // pushed.
  const s_PixelMark mark = MarkPixelState(undoLayer);
  if (o) o->Rasterise();
  DiscardUnlessPushed(undoLayer, mark);
  // A discarded raster left the photo's size alone, so the overlays need no rebuilding.
  if (!discarded && frame) engine->RecreateOverlays();
  return nullptr;
}
