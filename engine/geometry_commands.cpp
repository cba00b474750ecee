#include "engine/geometry_commands.h"

#include <cmath>

#include "engine/mask_manager.h"
#include "engine/surface.h"
#include "engine/tavrix_ozm.h"
#include "surface/surface_data.h"
#include "surface/surface_undo_redo.h"

namespace {
constexpr int32_t kBicubic = 3;
constexpr int32_t kQualityRotation = 1;
}  // namespace

CImageStepCommand::CImageStepCommand(int32_t id, CTavrixOzm* e, bool size) : CTableCommand(id, e), changesSize(size) {}

template <class Work>
void CImageStepCommand::Recorded(Work work) {
  undoLayer = engine->GetProject().imageLayer;
  const s_PixelMark mark = MarkPixelState(undoLayer);
  work();
  DiscardUnlessPushed(undoLayer, mark);
  if (!discarded) FollowSize();
}

void CImageStepCommand::FollowSize() {
  if (!changesSize) return;
  engine->RecreateOverlays();
}

void CImageStepCommand::Step(bool back) {
  if (!undoLayer || !undoLayer->imageSurface) return;
  CSurfaceUndoRedo* history = undoLayer->imageSurface->GetHistory();
  if (back) history->Undo();
  else history->Redo();
  FollowSize();
}

void CImageStepCommand::Undo() { Step(true); }
void CImageStepCommand::Redo() { Step(false); }

CommandResult CCommand_Flip::Execute(s_CommandParams*) {
  Recorded([&] { engine->FlipImage(); });
  return nullptr;
}

CommandResult CCommand_Mirror::Execute(s_CommandParams*) {
  Recorded([&] { engine->MirrorImage(); });
  return nullptr;
}

CommandResult CCommand_Cut::Execute(s_CommandParams* params) {
  const auto* r = static_cast<const int32_t*>(params->p1);
  Recorded([&] {
    if (r) engine->CutImage(r[0], r[1], r[2], r[3]);
  });
  return nullptr;
}

CommandResult CCommand_Resize::Execute(s_CommandParams* params) {
  if (!params->p1 || !params->p2) {
    discarded = 1;
    return nullptr;
  }
  const int32_t w = *static_cast<const int32_t*>(params->p1);
  const int32_t h = *static_cast<const int32_t*>(params->p2);
  // A size below one pixel or beyond what a buffer can hold is refused before any work.
  Recorded([&] {
    if (w >= 1 && h >= 1 && CSurfaceData::SizeAllowed(w, h)) engine->ResizeImage(kBicubic, w, h);
  });
  return nullptr;
}

CommandResult CCommand_Rotate::Execute(s_CommandParams* params) {
  const auto* angle = static_cast<const float*>(params->p1);
  Recorded([&] {
    if (angle && std::isfinite(*angle)) engine->RotateImage(kQualityRotation, *angle);
  });
  return nullptr;
}

CommandResult CCommand_Undo::Execute(s_CommandParams*) {
  engine->UndoPhoto();
  return nullptr;
}

CommandResult CCommand_Redo::Execute(s_CommandParams*) {
  engine->RedoPhoto();
  return nullptr;
}

CommandResult CCommand_UndoAlbum::Execute(s_CommandParams*) {
  engine->UndoAlbum();
  return nullptr;
}

CommandResult CCommand_RedoAlbum::Execute(s_CommandParams*) {
  engine->RedoAlbum();
  return nullptr;
}
