/*
 * Forwards each eraser-layer command to the eraser manager and answers null when there is no
 * manager. The two soft-delete commands also note the affected record in undoRef, which Undo and
 * Redo need.
 */
#include "engine/eraser_commands.h"

#include "engine/eraser_manager.h"
#include "engine/project.h"
#include "engine/tavrix_ozm.h"

CommandResult CCommand_EraserNew::Execute(s_CommandParams*) {
  CTavrix_Eraser* erasers = engine->GetEraserManager();
  if (!erasers) return nullptr;
  s_TavrixSurface* before = erasers->GetCurrentEraser();
  erasers->NewEraser(nullptr);
  // The manager makes a new layer current, so a changed pointer shows that one was added. Without
  // a picture nothing is added and undoRef stays null.
  if (erasers->GetCurrentEraser() != before) undoRef = erasers->GetCurrentEraser();
  return nullptr;
}

CommandResult CCommand_EraserDelete::Execute(s_CommandParams*) {
  CTavrix_Eraser* erasers = engine->GetEraserManager();
  if (!erasers) return nullptr;
  // Noted before the call; the manager only marks the record as deleted, so the address still
  // holds afterwards.
  undoRef = erasers->GetCurrentEraser();
  erasers->DeleteEraser();
  return nullptr;
}

CommandResult CCommand_EraserReCreate::Execute(s_CommandParams*) {
  if (CTavrix_Eraser* erasers = engine->GetEraserManager()) erasers->Recreate();
  return nullptr;
}

CommandResult CCommand_EraserSet::Execute(s_CommandParams* params) {
  if (CTavrix_Eraser* erasers = engine->GetEraserManager())
    erasers->SetCurrentEraser(static_cast<s_TavrixSurface*>(params->p1));
  return nullptr;
}

CommandResult CCommand_EraserLoad::Execute(s_CommandParams* params) {
  // Static because the caller receives its address; the next load overwrites it.
  static int32_t cell;
  CTavrix_Eraser* erasers = engine->GetEraserManager();
  if (!erasers || !params->p1) return nullptr;
  cell = erasers->LoadEraser(static_cast<const char*>(params->p1));
  return &cell;
}

CommandResult CCommand_EraserSave::Execute(s_CommandParams* params) {
  static int32_t cell;
  CTavrix_Eraser* erasers = engine->GetEraserManager();
  if (!erasers || !params->p1) return nullptr;
  cell = erasers->SaveEraser(static_cast<const char*>(params->p1));
  return &cell;
}
