#include "engine/geometry_commands.h"

#include <algorithm>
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

CImageStepCommand::~CImageStepCommand() {
  for (auto& swap : eraserSwaps) delete swap.second;
}

template <class Work>
void CImageStepCommand::Recorded(Work work, const TTurn& turn) {
  undoLayer = engine->GetProject().imageLayer;
  const s_PixelMark mark = MarkPixelState(undoLayer);
  work();
  DiscardUnlessPushed(undoLayer, mark);
  if (discarded) return;
  if (CTavrix_Eraser* erasers = engine->GetEraserManager()) eraserSwaps = erasers->FollowPicture(turn);
  FollowSize();
}

void CImageStepCommand::FollowSize() {
  // The eraser layer's source is copied again from the current layer (and the masks rebound) when
  // the size changed; a flip or mirror only needs the source again.
  if (changesSize) engine->RecreateOverlays();
  else if (!eraserSwaps.empty() && engine->GetEraserManager()) engine->GetEraserManager()->Recreate();
}

void CImageStepCommand::Step(bool back) {
  if (!undoLayer || !undoLayer->imageSurface) return;
  CSurfaceUndoRedo* history = undoLayer->imageSurface->GetHistory();
  if (back) history->Undo();
  else history->Redo();
  if (CTavrix_Eraser* erasers = engine->GetEraserManager()) erasers->SwapImages(eraserSwaps);
  FollowSize();
}

void CImageStepCommand::Undo() { Step(true); }
void CImageStepCommand::Redo() { Step(false); }

CommandResult CCommand_Flip::Execute(s_CommandParams*) {
  Recorded([&] { engine->FlipImage(); }, [](CSurface& s, int, int) { s.Flip(); });
  return nullptr;
}

CommandResult CCommand_Mirror::Execute(s_CommandParams*) {
  Recorded([&] { engine->MirrorImage(); }, [](CSurface& s, int, int) { s.Mirror(); });
  return nullptr;
}

CommandResult CCommand_Cut::Execute(s_CommandParams* params) {
  const auto* r = static_cast<const int32_t*>(params->p1);
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (r) x0 = r[0], y0 = r[1], x1 = r[2], y1 = r[3];
  Recorded([&] {
    if (r) engine->CutImage(x0, y0, x1, y1);
  }, [&](CSurface& s, int, int) {
    // The image's rectangle, the same way the picture was cut (a layer smaller than the picture gets
    // the fill where it does not reach).
    s.Cut(x0, y0, static_cast<int>(int64_t(x1) - x0), static_cast<int>(int64_t(y1) - y0), 0xFFFFFFFF, 0);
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
  const int64_t oldW = engine->GetWidth(), oldH = engine->GetHeight();
  // A size below one pixel or beyond what a buffer can hold is refused before any work.
  Recorded([&] {
    if (w >= 1 && h >= 1 && CSurfaceData::SizeAllowed(w, h)) engine->ResizeImage(kBicubic, w, h);
  }, [&](CSurface& s, int layerW, int layerH) {
    // A layer of another size than the picture is scaled by the same factors.
    const int64_t lw = oldW > 0 ? std::max<int64_t>(1, layerW * int64_t(w) / oldW) : w;
    const int64_t lh = oldH > 0 ? std::max<int64_t>(1, layerH * int64_t(h) / oldH) : h;
    if (CSurfaceData::SizeAllowed(static_cast<int>(lw), static_cast<int>(lh)))
      s.Resize(kBicubic, static_cast<int>(lw), static_cast<int>(lh));
  });
  return nullptr;
}

CommandResult CCommand_Rotate::Execute(s_CommandParams* params) {
  const auto* angle = static_cast<const float*>(params->p1);
  Recorded([&] {
    if (angle && std::isfinite(*angle)) engine->RotateImage(kQualityRotation, *angle);
  }, [&](CSurface& s, int, int) { s.Rotate(kQualityRotation, *angle); });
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
