// The filter commands of the photo: a run over the whole image (recorded: its Undo and Redo step the
// image's pixel history), the preparation of the filter brush's two sources, and the preview on the
// view copy. Each reads p1 -> 16-bit FilterId; without it the command does nothing.
#pragma once

#include <cstdint>

#include "engine/command_class.h"

class CCommand_FilterProject : public CTableCommand {
 public:
  CCommand_FilterProject(int32_t id, CTavrixOzm* e) : CTableCommand(id, e) {}
  CommandResult Execute(s_CommandParams* params) override;
  void Undo() override;
  void Redo() override;
};

// Recorded on the photo history like the whole-image run; its Undo and Redo change nothing.
TVX_COMMAND_CLASS(CCommand_FilterBrush, CTableCommand)
TVX_COMMAND_CLASS(CCommand_FilterPrjPreview, CTableCommand)
