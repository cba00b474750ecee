// Commands that carry the window's eraser-layer actions to the eraser manager. Load and save answer
// the address of their class's status cell (the format result code of the last run), so the window
// can report a failure.
#pragma once

#include <cstdint>

#include "engine/command_class.h"
#include "engine/mask_commands.h"

// A new copy of the picture; Undo hides it, Redo shows it again.
class CCommand_EraserNew : public CSoftDeleteCommand {
 public:
  CCommand_EraserNew(int32_t id, CTavrixOzm* e) : CSoftDeleteCommand(id, e, 1) {}
  CommandResult Execute(s_CommandParams* params) override;
};

// Soft delete of the current eraser layer; Undo brings that very record back.
class CCommand_EraserDelete : public CSoftDeleteCommand {
 public:
  CCommand_EraserDelete(int32_t id, CTavrixOzm* e) : CSoftDeleteCommand(id, e, 0) {}
  CommandResult Execute(s_CommandParams* params) override;
};

class CCommand_EraserSetName : public CSurfaceRenameCommand {
 public:
  using CSurfaceRenameCommand::CSurfaceRenameCommand;
};

TVX_COMMAND_CLASS(CCommand_EraserReCreate, CTableCommand)
TVX_COMMAND_CLASS(CCommand_EraserSet, CTableCommand)   // p1 = the s_TavrixSurface record
TVX_COMMAND_CLASS(CCommand_EraserLoad, CTableCommand)  // p1 -> path; cell
TVX_COMMAND_CLASS(CCommand_EraserSave, CTableCommand)  // p1 -> path; cell
