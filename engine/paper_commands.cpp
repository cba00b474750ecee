#include "engine/paper_commands.h"

#include "engine/paper.h"
#include "engine/tavrix_ozm.h"
#include "surface/progress_bar.h"

CommandResult CCommand_PaperLoad::Execute(s_CommandParams* params) {
  static int32_t cell;
  CTavrix_Paper* paper = engine->GetPaper();
  if (!paper) return nullptr;
  // A paper is a small texture picked with one click: read without the progress bar and the
  // hourglass, whose showing and hiding would cost more than the read.
  const CQuietProgress quiet;
  cell = paper->Load(static_cast<const char*>(params->p1));
  return &cell;
}

CommandResult CCommand_SetPaperOpacity::Execute(s_CommandParams* params) {
  if (CTavrix_Paper* paper = engine->GetPaper(); paper && params->p1)
    paper->SetOpacity(*static_cast<const int32_t*>(params->p1));
  return nullptr;
}

CommandResult CCommand_SetPaperRatio::Execute(s_CommandParams* params) {
  if (CTavrix_Paper* paper = engine->GetPaper(); paper && params->p1)
    paper->SetRatio(*static_cast<const float*>(params->p1));
  return nullptr;
}

CommandResult CCommand_PaperRaster::Execute(s_CommandParams*) {
  CTavrix_Paper* paper = engine->GetPaper();
  undoLayer = engine->GetProject().imageLayer;
  const s_PixelMark mark = MarkPixelState(undoLayer);
  if (paper) paper->Raster();
  DiscardUnlessPushed(undoLayer, mark);
  return nullptr;
}
