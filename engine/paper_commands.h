// Commands of the paper: load (or hide) a texture, set its opacity and ratio, and raster it into the
// image as one undoable pixel state.
#pragma once

#include <cstdint>

#include "engine/command_class.h"
#include "engine/geometry_commands.h"

// p1 = the texture file path (C text), null hides the paper; answers its class's cell holding the
// load's result.
TVX_COMMAND_CLASS(CCommand_PaperLoad, CTableCommand)
// p1 -> int32 opacity percent.
TVX_COMMAND_CLASS(CCommand_SetPaperOpacity, CTableCommand)
// p1 -> float ratio.
TVX_COMMAND_CLASS(CCommand_SetPaperRatio, CTableCommand)

// Writes the paper into the image; Undo and Redo step the image's pixel history. Without a texture
// nothing is pushed and the run is discarded.
class CCommand_PaperRaster : public CImageStepCommand {
 public:
  CCommand_PaperRaster(int32_t id, CTavrixOzm* e) : CImageStepCommand(id, e, false) {}
  CommandResult Execute(s_CommandParams* params) override;
};
