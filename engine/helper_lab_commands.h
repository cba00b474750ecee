// The helper-lab commands: the window's whole access to the lab's spots. Only the rename and the
// apply are recorded; every other edit is immediate. Arguments arrive through p1..p5; texts are C
// texts; item arguments are the item pointers the lab handed out.
#pragma once

#include <cstdint>
#include <string>

#include "engine/command_class.h"
#include "engine/geometry_commands.h"

class CTavrix_HelperLab;
class CTavrix_HelperLabItem;

// The helper-lab commands' shared reach into the engine; each does nothing without a lab.
class CHelperLabCommand : public CTableCommand {
 public:
  using CTableCommand::CTableCommand;

 protected:
  CTavrix_HelperLab* Lab() const;
};

TVX_COMMAND_CLASS(CCommand_HelperLabInit, CHelperLabCommand)
TVX_COMMAND_CLASS(CCommand_HelperLabInvert, CHelperLabCommand)
// p1 -> two int32 x, y; p2 -> FilterId; p3 -> int32 caption text id; p4 = the name (may be null).
TVX_COMMAND_CLASS(CCommand_HelperLabAdd, CHelperLabCommand)
TVX_COMMAND_CLASS(CCommand_HelperLabDelete, CHelperLabCommand)
// Answers the current item itself (null when none).
TVX_COMMAND_CLASS(CCommand_HelperLabGetItem, CHelperLabCommand)
// Answers its class's cell holding the number of items.
TVX_COMMAND_CLASS(CCommand_HelperLabGetListNumber, CHelperLabCommand)
// Answers the lab's item list.
TVX_COMMAND_CLASS(CCommand_HelperLabGetList, CHelperLabCommand)
TVX_COMMAND_CLASS(CCommand_HelperLabRange, CHelperLabCommand)     // p1 -> int32 radius
TVX_COMMAND_CLASS(CCommand_HelperLabPosition, CHelperLabCommand)  // p1 -> two int32 x, y
TVX_COMMAND_CLASS(CCommand_HelperLabHardness, CHelperLabCommand)  // p1 -> int32 1..100
// p1 = the item to move, p2 = the target item.
TVX_COMMAND_CLASS(CCommand_HelperLabMoveItem, CHelperLabCommand)
TVX_COMMAND_CLASS(CCommand_HelperLabOpacity, CHelperLabCommand)  // p1 -> int32 percent
TVX_COMMAND_CLASS(CCommand_HelperLabSetItem, CHelperLabCommand)  // p1 = the item; null is ignored
// Answers the current item's filter parameters (null when none).
TVX_COMMAND_CLASS(CCommand_HelperLabGetReg, CHelperLabCommand)
TVX_COMMAND_CLASS(CCommand_HelperLabSetReg, CHelperLabCommand)  // p1 -> s_FiltriValues
// p1 -> two int32, the image-pixel position of the view's top-left corner; p2 -> double zoom.
TVX_COMMAND_CLASS(CCommand_HelperLabPreview, CHelperLabCommand)
TVX_COMMAND_CLASS(CCommand_HelperLabClear, CHelperLabCommand)

// p1 -> a slot holding the item; p2 = the new name. Undo and Redo put the saved names back on that
// item while it is still in the lab.
class CCommand_HelperLabSetName : public CHelperLabCommand {
 public:
  using CHelperLabCommand::CHelperLabCommand;
  CommandResult Execute(s_CommandParams* params) override;
  void Undo() override;
  void Redo() override;

 private:
  void Rename(const std::string& name);

  std::string oldName;
  std::string newName;
  CTavrix_HelperLabItem* item = nullptr;  // not owned
};

// Renders every spot into the image as one pixel state; Undo and Redo step the image's pixel
// history. A run cut short with Esc pushes nothing and is discarded.
class CCommand_HelperLabApply : public CImageStepCommand {
 public:
  CCommand_HelperLabApply(int32_t id, CTavrixOzm* e) : CImageStepCommand(id, e, false) {}
  CommandResult Execute(s_CommandParams* params) override;
};
