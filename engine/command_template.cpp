/*
 * Gives commands their flags and name from the command table, and detects whether a command
 * changed a layer's pixel history by comparing marks taken before and after the work.
 */
#include "engine/command_template.h"

#include <cstdio>

#include "engine/command_table.h"
#include "engine/project.h"
#include "engine/surface.h"
#include "surface/surface_undo_redo.h"

CCommandTemplate::CCommandTemplate(int32_t commandId, CTavrixOzm* owner) : id(commandId), engine(owner) {}

void CCommandTemplate::SetFlags(int32_t isUndoable, int32_t isModifying) {
  undoable = isUndoable;
  recordable = isUndoable;
  modifying = isModifying;
}

void CCommandTemplate::SetName(const char* className) { std::snprintf(name, sizeof name, "%s", className); }

void CCommandTemplate::SetFlagsOfTable() {
  const s_CommandTableLine* line = FindCommandLine(id);
  // An id without a line keeps the flags and name it had.
  if (!line) return;
  // Group 3 sets both flags, group 2 only undoable, group 1 only modifying.
  SetFlags(line->group & kRecorded ? 1 : 0, line->group & kModifying ? 1 : 0);
  SetName(line->className);
}

CCommandTemplate::s_PixelMark CCommandTemplate::MarkPixelState(s_TavrixLayer* layer) {
  if (!layer || !layer->imageSurface) return {};
  CSurface* s = layer->imageSurface;
  return {s->GetHistory()->GetCurrentState(), s->GetData()};
}

void CCommandTemplate::DiscardUnlessPushed(s_TavrixLayer* layer, const s_PixelMark& before) {
  const s_PixelMark after = MarkPixelState(layer);
  // A change in either value keeps the command. Without a layer both marks are empty and equal, so
  // it is discarded.
  discarded = after.state == before.state && after.data == before.data ? 1 : 0;
}
