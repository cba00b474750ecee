// The EXIF commands: whether the project holds EXIF data, its display lines, its GPS lines and
// clearing it. The two listings read p1 -> std::vector<std::string>, which they fill.
#pragma once

#include "engine/command_class.h"

TVX_COMMAND_CLASS(CCommand_IsExif, CTableCommand)
TVX_COMMAND_CLASS(CCommand_GetExif, CTableCommand)
TVX_COMMAND_CLASS(CCommand_ClearExif, CTableCommand)
TVX_COMMAND_CLASS(CCommand_GetExifGPS, CTableCommand)
