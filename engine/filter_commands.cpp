/*
 * Each command reads a filter id through p1, hands it to the engine and answers with a pointer to
 * a static cell. The cell belongs to the function, not to the command object, so the next run
 * overwrites it. Only the whole-image run keeps a layer here for stepping the pixel history.
 */
#include "engine/filter_commands.h"

#include "engine/surface.h"
#include "engine/tavrix_ozm.h"
#include "surface/surface_undo_redo.h"

CommandResult CCommand_FilterProject::Execute(s_CommandParams* params) {
  static int32_t cell;
  // Undo and Redo step this remembered layer, even if the project's image layer is another one by
  // then.
  undoLayer = engine->GetProject().imageLayer;
  if (!params->p1) {
    discarded = 1;
    return nullptr;
  }
  // A cancelled run pushes no pixel state: the clone is then dropped so that the histories stay in step.
  const s_PixelMark mark = MarkPixelState(undoLayer);
  cell = engine->FilterProject(undoLayer, *static_cast<const FilterId*>(params->p1));
  DiscardUnlessPushed(undoLayer, mark);
  return &cell;
}

void CCommand_FilterProject::Undo() {
  if (undoLayer && undoLayer->imageSurface) undoLayer->imageSurface->GetHistory()->Undo();
}

void CCommand_FilterProject::Redo() {
  if (undoLayer && undoLayer->imageSurface) undoLayer->imageSurface->GetHistory()->Redo();
}

CommandResult CCommand_FilterBrush::Execute(s_CommandParams* params) {
  static int32_t cell;
  if (!params->p1) {
    discarded = 1;
    return nullptr;
  }
  cell = engine->FilterBrush(engine->GetProject().imageLayer, *static_cast<const FilterId*>(params->p1));
  return &cell;
}

CommandResult CCommand_FilterPrjPreview::Execute(s_CommandParams* params) {
  static int32_t cell;
  if (!params->p1) return nullptr;
  cell = engine->FilterPrjPreview(*static_cast<const FilterId*>(params->p1));
  return &cell;
}
