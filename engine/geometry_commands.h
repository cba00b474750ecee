// Commands that turn, crop, resize and rotate the photograph, and the four that walk the command
// histories. A geometry command pushes one state on the image layer's pixel history; its Undo and
// Redo step that history. Those that change the size bring the eraser layers and the masks to the
// new size after Execute, Undo and Redo. A run that pushed nothing (refused size or angle, cancelled)
// is discarded, so the two histories stay in step.
#pragma once

#include <cstdint>

#include "engine/command_class.h"

class CImageStepCommand : public CTableCommand {
 public:
  CImageStepCommand(int32_t id, CTavrixOzm* engine, bool changesSize);
  void Undo() override;
  void Redo() override;

 protected:
  // Marks the image layer, runs the work, discards the clone when nothing was pushed.
  template <class Work>
  void Recorded(Work work);

 private:
  void Step(bool back);
  void FollowSize();
  bool changesSize;
};

class CCommand_Flip : public CImageStepCommand {
 public:
  CCommand_Flip(int32_t id, CTavrixOzm* e) : CImageStepCommand(id, e, false) {}
  CommandResult Execute(s_CommandParams* params) override;
};

class CCommand_Mirror : public CImageStepCommand {
 public:
  CCommand_Mirror(int32_t id, CTavrixOzm* e) : CImageStepCommand(id, e, false) {}
  CommandResult Execute(s_CommandParams* params) override;
};

// p1 -> six int32: x0, y0, x1, y1 (the rest unused).
class CCommand_Cut : public CImageStepCommand {
 public:
  CCommand_Cut(int32_t id, CTavrixOzm* e) : CImageStepCommand(id, e, true) {}
  CommandResult Execute(s_CommandParams* params) override;
};

// p1 -> int32 width; p2 -> int32 height. Bicubic.
class CCommand_Resize : public CImageStepCommand {
 public:
  CCommand_Resize(int32_t id, CTavrixOzm* e) : CImageStepCommand(id, e, true) {}
  CommandResult Execute(s_CommandParams* params) override;
};

// p1 -> float angle in degrees. The quality engine.
class CCommand_Rotate : public CImageStepCommand {
 public:
  CCommand_Rotate(int32_t id, CTavrixOzm* e) : CImageStepCommand(id, e, true) {}
  CommandResult Execute(s_CommandParams* params) override;
};

TVX_COMMAND_CLASS(CCommand_Undo, CTableCommand)
TVX_COMMAND_CLASS(CCommand_Redo, CTableCommand)
TVX_COMMAND_CLASS(CCommand_UndoAlbum, CTableCommand)
TVX_COMMAND_CLASS(CCommand_RedoAlbum, CTableCommand)
