/*
 * Turns command runs into engine calls: a run reads its arguments through the pointers in the
 * parameter record, makes one call on the engine and hands back the outcome. Commands with a
 * status keep it in a static cell inside Execute and return that cell's address. The cell outlives
 * the call, but the next run of the same command overwrites it, so a caller must read it before
 * then.
 */
#include "engine/project_commands.h"

#include "engine/tavrix_ozm.h"

// A missing argument pointer is refused with a null result rather than read.

CCommand_NewProject::CCommand_NewProject(int32_t id, CTavrixOzm* e) : CCommandTemplate(id, e) { SetFlagsOfTable(); }

// Unlike the path commands below, a null path is not refused here, as it selects the pixel block
// instead.
CommandResult CCommand_NewProject::Execute(s_CommandParams* params) {
  static int32_t cell;
  const char* path = static_cast<const char*>(params->p1);
  // A given path wins: the block is then passed as null even if p2 is set.
  const s_PixelBlock* block = path ? nullptr : static_cast<const s_PixelBlock*>(params->p2);
  cell = engine->NewProjectFromFile(path, block, true);
  return &cell;
}

CCommand_NewProjectBlank::CCommand_NewProjectBlank(int32_t id, CTavrixOzm* e) : CCommandTemplate(id, e) {
  SetFlagsOfTable();
}

CommandResult CCommand_NewProjectBlank::Execute(s_CommandParams* params) {
  static int32_t cell;
  // Both pointers are tested before either size is read, and the cell keeps its old value on
  // refusal.
  if (!params->p1 || !params->p2) return nullptr;
  cell = engine->NewBlankProject(*static_cast<const int32_t*>(params->p1), *static_cast<const int32_t*>(params->p2), -1);
  return &cell;
}

CCommand_LoadPrj::CCommand_LoadPrj(int32_t id, CTavrixOzm* e) : CCommandTemplate(id, e) { SetFlagsOfTable(); }

CommandResult CCommand_LoadPrj::Execute(s_CommandParams* params) {
  static int32_t cell;
  if (!params->p1) return nullptr;
  cell = engine->LoadProject(static_cast<const char*>(params->p1));
  return &cell;
}

CCommand_SavePrj::CCommand_SavePrj(int32_t id, CTavrixOzm* e) : CCommandTemplate(id, e) { SetFlagsOfTable(); }

CommandResult CCommand_SavePrj::Execute(s_CommandParams* params) {
  static int32_t cell;
  if (!params->p1) return nullptr;
  cell = engine->SaveProject(static_cast<const char*>(params->p1));
  return &cell;
}

CCommand_SaveImage::CCommand_SaveImage(int32_t id, CTavrixOzm* e) : CCommandTemplate(id, e) { SetFlagsOfTable(); }

CommandResult CCommand_SaveImage::Execute(s_CommandParams* params) {
  static int32_t cell;
  if (!params->p1) return nullptr;
  cell = engine->SaveImage(static_cast<const char*>(params->p1));
  return &cell;
}

CCommand_SetViewProjectFlags::CCommand_SetViewProjectFlags(int32_t id, CTavrixOzm* e) : CCommandTemplate(id, e) {
  SetFlagsOfTable();
}

CommandResult CCommand_SetViewProjectFlags::Execute(s_CommandParams* params) {
  // The result is null whether or not the flags were set, so a caller cannot tell a missing
  // argument from success.
  if (params->p1) engine->SetViewProjectFlags(*static_cast<const uint16_t*>(params->p1));
  return nullptr;
}

CCommand_GetViewProjectFlags::CCommand_GetViewProjectFlags(int32_t id, CTavrixOzm* e) : CCommandTemplate(id, e) {
  SetFlagsOfTable();
}

CommandResult CCommand_GetViewProjectFlags::Execute(s_CommandParams*) {
  static int32_t cell;
  cell = engine->GetViewProjectFlags();
  return &cell;
}

CCommand_UnitChange::CCommand_UnitChange(int32_t id, CTavrixOzm* e) : CCommandTemplate(id, e) { SetFlagsOfTable(); }

CommandResult CCommand_UnitChange::Execute(s_CommandParams* params) {
  if (params->p1) engine->SetMeasureUnit(*static_cast<const uint8_t*>(params->p1));
  return nullptr;
}
