// Commands of the lasso, the composition guides and the cut-out layer. None is recorded except the
// cut-out's New. Commands that draw take a CLineCanvas in p1.
#pragma once

#include <cstdint>

#include "engine/command_template.h"

#define TVX_TOOL_COMMAND(Name)                                                    \
  class Name : public CCommandTemplate {                                          \
   public:                                                                        \
    Name(int32_t id, CTavrixOzm* e) : CCommandTemplate(id, e) { SetFlagsOfTable(); } \
    CommandResult Execute(s_CommandParams* params) override;                      \
  };
TVX_TOOL_COMMAND(CCommand_LazoInit)
TVX_TOOL_COMMAND(CCommand_LazoAddPoint)  // p1 -> s_Point
TVX_TOOL_COMMAND(CCommand_LazoClose)     // p1 -> s_Point
TVX_TOOL_COMMAND(CCommand_LazoRaster)    // p1 -> uint8 value; p2 -> uint8 mode
// p1 = CLineCanvas*; p2 -> double zoom; p3 -> s_Point view offset; p4 -> uint8 pen style; p5 -> s_Point or null
TVX_TOOL_COMMAND(CCommand_LazoDraw)
TVX_TOOL_COMMAND(CCommand_DivineProportionInit)
TVX_TOOL_COMMAND(CCommand_DivineProportionBegin)
TVX_TOOL_COMMAND(CCommand_DivineProportionSetEnabled)  // p1 -> int32
TVX_TOOL_COMMAND(CCommand_DivineProportionIsEnabled)   // cell
TVX_TOOL_COMMAND(CCommand_DivineProportionSetDim)      // p1 -> int32
TVX_TOOL_COMMAND(CCommand_DivineProportionGetDim)      // cell
TVX_TOOL_COMMAND(CCommand_DivineProportionGetRect)     // the guides' six int32
TVX_TOOL_COMMAND(CCommand_DivineProportionSetRect)     // p1 -> six int32
TVX_TOOL_COMMAND(CCommand_DivineProportionSetType)     // p1 -> int32 layout
// p1 = CLineCanvas*; p2 -> double zoom; p3 -> s_Point view offset; p4 -> uint8 pen style
TVX_TOOL_COMMAND(CCommand_DivineProportionDraw)
TVX_TOOL_COMMAND(CCommand_ScontornoGetSurface)         // the CSurfaceData* itself
TVX_TOOL_COMMAND(CCommand_ScontornoGetSurfacePreview)  // the CSurfaceData* itself
#undef TVX_TOOL_COMMAND

// Recorded; its Undo and Redo do nothing.
class CCommand_ScontornoNew : public CCommandTemplate {
 public:
  CCommand_ScontornoNew(int32_t id, CTavrixOzm* e) : CCommandTemplate(id, e) { SetFlagsOfTable(); }
  CommandResult Execute(s_CommandParams* params) override;
};
