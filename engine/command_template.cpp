#include "engine/command_template.h"

#include <cstdio>

CCommandTemplate::CCommandTemplate(int32_t commandId, CTavrixOzm* owner) : id(commandId), engine(owner) {}

void CCommandTemplate::SetFlags(int32_t isUndoable, int32_t isModifying) {
  undoable = isUndoable;
  recordable = isUndoable;
  modifying = isModifying;
}

void CCommandTemplate::SetName(const char* className) { std::snprintf(name, sizeof name, "%s", className); }
