// The commands of the transform overlay (122..136) and of the frame (145..160). Each acts on the
// engine's overlay of its id and does nothing (null) without it. The end, reset, fit and raster
// commands are recorded; one that had no overlay image to act on is discarded.
#pragma once

#include "engine/command_class.h"
#include "engine/geometry_commands.h"
#include "engine/transform.h"

class COverlayCommand : public CTableCommand {
 public:
  COverlayCommand(int32_t id, CTavrixOzm* engine) : CTableCommand(id, engine) {}

 protected:
  // The frame for the frame's ids, else the transform.
  CTavrix_Transform* Overlay() const;
  int32_t cell = 0;  // the answer of the queries, kept until the command runs again
  double angleCell = 0;
};

TVX_COMMAND_CLASS(CCommand_TransformBegin, COverlayCommand)  // Begin: the drag start. Null.
// p1 -> two int32, the pointer in photo pixels; p2 -> double angle (read and written, null: the
// overlay's); p3 -> int32 handle; p4 -> int32 keep ratio; p5 -> int32 hold. Null.
TVX_COMMAND_CLASS(CCommand_Transform, COverlayCommand)
TVX_COMMAND_CLASS(CCommand_TransformLoad, COverlayCommand)        // p1 = path or null. Cell: the format result.
TVX_COMMAND_CLASS(CCommand_TransformRepeat, COverlayCommand)      // Null.
TVX_COMMAND_CLASS(CCommand_GetTransformApplied, COverlayCommand)  // Cell: 1 after a raster.
TVX_COMMAND_CLASS(CCommand_GetTransformExist, COverlayCommand)    // Cell: 1 with an image.
TVX_COMMAND_CLASS(CCommand_GetTransformRect, COverlayCommand)     // Six int32 or null.
TVX_COMMAND_CLASS(CCommand_GetTransformListPoints, COverlayCommand)
TVX_COMMAND_CLASS(CCommand_GetTransformPoints, COverlayCommand)   // s_TavrixOverlayPoints or null.
TVX_COMMAND_CLASS(CCommand_GetTransformAngle, COverlayCommand)    // Cell: double.
TVX_COMMAND_CLASS(CCommand_SetTransformEnabled, COverlayCommand)  // p1 -> int32. Null.
TVX_COMMAND_CLASS(CCommand_SetTransformRatio, COverlayCommand)    // Null.

// The end of a drag: the geometry at the begin and now; Undo and Redo put one or the other back
// (position, scales, angle, corners and texture coordinates, so that view and raster agree).
class CCommand_TransformEnd : public COverlayCommand {
 public:
  CCommand_TransformEnd(int32_t id, CTavrixOzm* e) : COverlayCommand(id, e) {}
  CommandResult Execute(s_CommandParams* params) override;
  void Undo() override;
  void Redo() override;

 private:
  s_TavrixOverlayGeometry oldPoints;
  s_TavrixOverlayGeometry newPoints;
};

// Reset (transform) and fit (frame): recorded, with nothing to undo.
TVX_COMMAND_CLASS(CCommand_TransformReset, COverlayCommand)

// Writes the overlay into the image layer; Undo and Redo step that layer's pixel history. The frame's
// raster changes the photo's size: the eraser layers and masks follow after each of the three.
class COverlayRasterCommand : public CImageStepCommand {
 public:
  COverlayRasterCommand(int32_t id, CTavrixOzm* e, bool frame) : CImageStepCommand(id, e, frame), frame(frame) {}
  CommandResult Execute(s_CommandParams* params) override;

 private:
  bool frame;
};

class CCommand_TransformRaster : public COverlayRasterCommand {
 public:
  CCommand_TransformRaster(int32_t id, CTavrixOzm* e) : COverlayRasterCommand(id, e, false) {}
};

class CCommand_FrameRaster : public COverlayRasterCommand {
 public:
  CCommand_FrameRaster(int32_t id, CTavrixOzm* e) : COverlayRasterCommand(id, e, true) {}
};

// The frame's commands: the same work on the frame.
#define TVX_FRAME_COMMAND(Name, Base) \
  class Name : public Base {          \
   public:                            \
    using Base::Base;                 \
  };
TVX_FRAME_COMMAND(CCommand_FrameBegin, CCommand_TransformBegin)
TVX_FRAME_COMMAND(CCommand_Frame, CCommand_Transform)
TVX_FRAME_COMMAND(CCommand_FrameEnd, CCommand_TransformEnd)
TVX_FRAME_COMMAND(CCommand_FrameFit, CCommand_TransformReset)
TVX_FRAME_COMMAND(CCommand_FrameLoad, CCommand_TransformLoad)
TVX_FRAME_COMMAND(CCommand_FrameReset, CCommand_TransformReset)
TVX_FRAME_COMMAND(CCommand_GetFrameExist, CCommand_GetTransformExist)
TVX_FRAME_COMMAND(CCommand_GetFrameRect, CCommand_GetTransformRect)
TVX_FRAME_COMMAND(CCommand_GetFrameListPoints, CCommand_GetTransformListPoints)
TVX_FRAME_COMMAND(CCommand_GetFramePoints, CCommand_GetTransformPoints)
TVX_FRAME_COMMAND(CCommand_GetFrameAngle, CCommand_GetTransformAngle)
TVX_FRAME_COMMAND(CCommand_SetFrameEnabled, CCommand_SetTransformEnabled)
TVX_FRAME_COMMAND(CCommand_SetFrameRatio, CCommand_SetTransformRatio)
#undef TVX_FRAME_COMMAND
