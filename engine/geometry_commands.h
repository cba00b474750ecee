// Commands that turn, crop, resize and rotate the photograph, and the four that walk the command
// histories. A geometry command pushes one state on the image layer's pixel history; its Undo and
// Redo step that history. The eraser layers go through the same turn, so that what the eraser brush
// paints back still lies where it was taken from; the command keeps their other images for Undo and
// Redo. Those that change the size bring the eraser layers' source and the masks to the new size
// after Execute, Undo and Redo. A run that pushed nothing (refused size or angle, cancelled) is
// discarded, so the two histories stay in step.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/command_class.h"
#include "engine/eraser_manager.h"

class CImageStepCommand : public CTableCommand {
 public:
  CImageStepCommand(int32_t id, CTavrixOzm* engine, bool changesSize);
  ~CImageStepCommand() override;
  void Undo() override;
  void Redo() override;

 protected:
  // What the step does to a surface of the given size (an eraser layer's).
  using TTurn = std::function<void(CSurface&, int width, int height)>;
  // Marks the image layer, runs the work, discards the clone when nothing was pushed; otherwise the
  // eraser layers follow through `turn`.
  template <class Work>
  void Recorded(Work work, const TTurn& turn);

 private:
  void Step(bool back);
  void FollowSize();
  bool changesSize;
  TEraserImageSwaps eraserSwaps;  // the eraser images of the step's other side, owned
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
