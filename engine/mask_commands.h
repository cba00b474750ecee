// Commands that carry the window's mask actions to the mask manager. Arguments arrive through the
// parameter record's pointers; load, save, import and export answer the address of their class's
// status cell (the format result code of the last run).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/command_class.h"

class CSurfaceData;
class CTavrix_Assistenti;
struct s_TavrixSurface;

// The mask commands' shared reach into the engine.
class CMaskCommand : public CTableCommand {
 public:
  using CTableCommand::CTableCommand;

 protected:
  CTavrix_Assistenti* Masks() const;
};


TVX_COMMAND_CLASS(CCommand_AssistenteEnabled, CMaskCommand)     // p1 -> int32 flag
TVX_COMMAND_CLASS(CCommand_AssistenteNew, CMaskCommand)
TVX_COMMAND_CLASS(CCommand_AssistenteNewFromAlpha, CMaskCommand)
TVX_COMMAND_CLASS(CCommand_AssistenteClone, CMaskCommand)
TVX_COMMAND_CLASS(CCommand_AssistenteColor, CMaskCommand)       // p1 -> B, G, R, A; p2 -> int32 opacity percent
TVX_COMMAND_CLASS(CCommand_AssistenteGetColor, CMaskCommand)    // p1 -> 4-byte output; p2 -> int32 output percent
TVX_COMMAND_CLASS(CCommand_AssistenteSet, CMaskCommand)         // p1 = the s_TavrixSurface record
TVX_COMMAND_CLASS(CCommand_AssistenteLoad, CMaskCommand)        // p1 -> path; cell
TVX_COMMAND_CLASS(CCommand_AssistenteSave, CMaskCommand)        // p1 -> path; cell
TVX_COMMAND_CLASS(CCommand_AssistenteImport, CMaskCommand)      // p1 -> path; cell
TVX_COMMAND_CLASS(CCommand_AssistenteExport, CMaskCommand)      // p1 -> path; cell
TVX_COMMAND_CLASS(CCommand_AssistenteUpdate, CMaskCommand)
TVX_COMMAND_CLASS(CCommand_AssistenteView, CMaskCommand)        // p1 -> int32 overlay flag

// Inverting again undoes and redoes.
class CCommand_AssistenteInvert : public CMaskCommand {
 public:
  CCommand_AssistenteInvert(int32_t id, CTavrixOzm* e) : CMaskCommand(id, e) {}
  CommandResult Execute(s_CommandParams* params) override;
  void Undo() override;
  void Redo() override;
};

class CCommand_AssistenteInvertCurrent : public CMaskCommand {
 public:
  CCommand_AssistenteInvertCurrent(int32_t id, CTavrixOzm* e) : CMaskCommand(id, e) {}
  CommandResult Execute(s_CommandParams* params) override;
  void Undo() override;
  void Redo() override;
};

// Commands whose Undo and Redo switch the deleted flag of the record Execute saved in undoRef.
class CSoftDeleteCommand : public CTableCommand {
 public:
  // undoFlag: the deleted flag Undo sets; Redo sets the other value.
  CSoftDeleteCommand(int32_t id, CTavrixOzm* engine, int32_t undoFlag);
  void Undo() override;
  void Redo() override;

 private:
  int32_t undoFlag;
};

// Soft delete of the current mask; Undo brings that very record back.
class CCommand_AssistenteDelete : public CSoftDeleteCommand {
 public:
  CCommand_AssistenteDelete(int32_t id, CTavrixOzm* e) : CSoftDeleteCommand(id, e, 0) {}
  CommandResult Execute(s_CommandParams* params) override;
};

// p1 -> the name field (std::string) of the record to rename, null when there is nothing to rename;
// p2 -> the new name (std::string). Undo and Redo put the saved names back on that record.
class CSurfaceRenameCommand : public CTableCommand {
 public:
  using CTableCommand::CTableCommand;
  CommandResult Execute(s_CommandParams* params) override;
  void Undo() override;
  void Redo() override;

 private:
  std::string oldName;
  std::string newName;
};

class CCommand_AssistenteSetName : public CSurfaceRenameCommand {
 public:
  using CSurfaceRenameCommand::CSurfaceRenameCommand;
};

// Fill or clear the current mask. The mask's pixels before and after are kept, and the mask layer
// gets a state of its own, so Undo and Redo put both back.
class CMaskFillCommand : public CMaskCommand {
 public:
  CMaskFillCommand(int32_t id, CTavrixOzm* e, uint8_t value) : CMaskCommand(id, e), value(value) {}
  ~CMaskFillCommand() override;
  CommandResult Execute(s_CommandParams* params) override;
  void Undo() override;
  void Redo() override;

 private:
  void Step(bool back);
  uint8_t value;
  CSurfaceData* before = nullptr;
  CSurfaceData* after = nullptr;
};

class CCommand_AssistenteAll : public CMaskFillCommand {
 public:
  CCommand_AssistenteAll(int32_t id, CTavrixOzm* e) : CMaskFillCommand(id, e, 255) {}
};

class CCommand_AssistenteClear : public CMaskFillCommand {
 public:
  CCommand_AssistenteClear(int32_t id, CTavrixOzm* e) : CMaskFillCommand(id, e, 0) {}
};

// Blur and wand push one mask-layer state; Undo and Redo step the mask layer. A run that pushed
// nothing (cancelled, seed outside the image) is discarded.
class CMaskLayerCommand : public CMaskCommand {
 public:
  using CMaskCommand::CMaskCommand;
  void Undo() override;
  void Redo() override;

 protected:
  template <class Work>
  CommandResult Recorded(Work work);
};

class CCommand_AssistenteBlur : public CMaskLayerCommand {  // p1 -> int32 radius
 public:
  using CMaskLayerCommand::CMaskLayerCommand;
  CommandResult Execute(s_CommandParams* params) override;
};

// p1 x, p2 y (image pixels), p3 tolerance, p4 add, p5 subtract: each -> int32.
class CCommand_AssistenteMagicWand : public CMaskLayerCommand {
 public:
  using CMaskLayerCommand::CMaskLayerCommand;
  CommandResult Execute(s_CommandParams* params) override;
};

class CCommand_AssistenteMagicWandColor : public CMaskLayerCommand {
 public:
  using CMaskLayerCommand::CMaskLayerCommand;
  CommandResult Execute(s_CommandParams* params) override;
};
