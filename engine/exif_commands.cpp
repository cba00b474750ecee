/*
 * Passes the EXIF requests on to the engine; the presence test answers through a static cell that
 * outlives the call and is overwritten by the next one, while the others answer null.
 */
#include "engine/exif_commands.h"

#include <string>
#include <vector>

#include "engine/tavrix_ozm.h"

CommandResult CCommand_IsExif::Execute(s_CommandParams*) {
  static int32_t cell;
  cell = engine->IsExif();
  return &cell;
}

CommandResult CCommand_GetExif::Execute(s_CommandParams* params) {
  engine->GetExif(static_cast<std::vector<std::string>*>(params->p1));
  return nullptr;
}

CommandResult CCommand_ClearExif::Execute(s_CommandParams*) {
  engine->ClearExif();
  return nullptr;
}

CommandResult CCommand_GetExifGPS::Execute(s_CommandParams* params) {
  engine->GetExifGPS(static_cast<std::vector<std::string>*>(params->p1));
  return nullptr;
}
