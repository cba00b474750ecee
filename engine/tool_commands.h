// Commands of the lasso, the composition guides and the cut-out layer. None is recorded except the
// cut-out's New. Commands that draw take a CLineCanvas in p1.
#pragma once

#include <cstdint>

#include "engine/command_class.h"

TVX_COMMAND_CLASS(CCommand_LazoInit, CTableCommand)
TVX_COMMAND_CLASS(CCommand_LazoAddPoint, CTableCommand)  // p1 -> s_Point
TVX_COMMAND_CLASS(CCommand_LazoClose, CTableCommand)     // p1 -> s_Point
TVX_COMMAND_CLASS(CCommand_LazoRaster, CTableCommand)    // p1 -> uint8 value; p2 -> uint8 mode
// p1 = CLineCanvas*; p2 -> double zoom; p3 -> s_Point view offset; p4 -> uint8 pen style; p5 -> s_Point or null
TVX_COMMAND_CLASS(CCommand_LazoDraw, CTableCommand)
TVX_COMMAND_CLASS(CCommand_DivineProportionInit, CTableCommand)
TVX_COMMAND_CLASS(CCommand_DivineProportionBegin, CTableCommand)
TVX_COMMAND_CLASS(CCommand_DivineProportionSetEnabled, CTableCommand)  // p1 -> int32
TVX_COMMAND_CLASS(CCommand_DivineProportionIsEnabled, CTableCommand)   // cell
TVX_COMMAND_CLASS(CCommand_DivineProportionSetDim, CTableCommand)      // p1 -> int32
TVX_COMMAND_CLASS(CCommand_DivineProportionGetDim, CTableCommand)      // cell
TVX_COMMAND_CLASS(CCommand_DivineProportionGetRect, CTableCommand)     // the guides' six int32
TVX_COMMAND_CLASS(CCommand_DivineProportionSetRect, CTableCommand)     // p1 -> six int32
TVX_COMMAND_CLASS(CCommand_DivineProportionSetType, CTableCommand)     // p1 -> int32 layout
// p1 = CLineCanvas*; p2 -> double zoom; p3 -> s_Point view offset; p4 -> uint8 pen style
TVX_COMMAND_CLASS(CCommand_DivineProportionDraw, CTableCommand)
TVX_COMMAND_CLASS(CCommand_ScontornoGetSurface, CTableCommand)         // the CSurfaceData* itself
TVX_COMMAND_CLASS(CCommand_ScontornoGetSurfacePreview, CTableCommand)  // the CSurfaceData* itself

// Recorded; its Undo and Redo do nothing.
TVX_COMMAND_CLASS(CCommand_ScontornoNew, CTableCommand)
