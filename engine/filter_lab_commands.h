// Commands that carry the filter-lab editor's actions to the engine's filter lab. Every command
// answers null and does nothing when the engine has no lab. Only Apply changes the picture: it is
// recorded, and its Undo and Redo step the image layer's pixel history.
#pragma once

#include <cstdint>

#include "engine/command_class.h"
#include "engine/geometry_commands.h"

class CTavrix_FilterLab;

class CFilterLabCommand : public CTableCommand {
 public:
  using CTableCommand::CTableCommand;

 protected:
  CTavrix_FilterLab* Lab() const;
};

TVX_COMMAND_CLASS(CCommand_FilterLabInit, CFilterLabCommand)
TVX_COMMAND_CLASS(CCommand_FilterLabReset, CFilterLabCommand)
TVX_COMMAND_CLASS(CCommand_FilterLabSetInfo, CFilterLabCommand)         // p1 name, p2 author, p3 note (texts)
TVX_COMMAND_CLASS(CCommand_FilterLabPreview, CFilterLabCommand)
TVX_COMMAND_CLASS(CCommand_FilterLabAddCommand, CFilterLabCommand)      // p1 -> byte type
TVX_COMMAND_CLASS(CCommand_FilterLabInsertCommand, CFilterLabCommand)   // p1 -> byte type; p2 -> int32 position
TVX_COMMAND_CLASS(CCommand_FilterLabMoveCommand, CFilterLabCommand)     // p1 -> int32 from; p2 -> int32 to
TVX_COMMAND_CLASS(CCommand_FilterLabDeleteCommand, CFilterLabCommand)   // p1 -> int32 position
TVX_COMMAND_CLASS(CCommand_FilterLabGetCommand, CFilterLabCommand)      // p1 -> int32 position; the record
TVX_COMMAND_CLASS(CCommand_FilterLabGetListCommand, CFilterLabCommand)  // the chain list
TVX_COMMAND_CLASS(CCommand_FilterLabGetCurrentScript, CFilterLabCommand)
TVX_COMMAND_CLASS(CCommand_FilterLabSave, CFilterLabCommand)         // p1 -> path; cell: the writer's result
TVX_COMMAND_CLASS(CCommand_FilterLabLoad, CFilterLabCommand)         // p1 -> path; cell: the reader's result
TVX_COMMAND_CLASS(CCommand_FilterLabLoadPreview, CFilterLabCommand)  // p1 -> path; p2 -> s_TavrixOptions_FilterLab

// Renders the chain at full size as one new pixel state of the image layer; discarded when no state
// was pushed (a cancelled filter run, nothing to render).
class CCommand_FilterLabApply : public CImageStepCommand {
 public:
  CCommand_FilterLabApply(int32_t id, CTavrixOzm* e) : CImageStepCommand(id, e, false) {}
  CommandResult Execute(s_CommandParams* params) override;
};
