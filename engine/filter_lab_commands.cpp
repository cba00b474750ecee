/*
 * Each command tests for the lab and, where it needs them, its parameters, then reads the raw
 * values and makes one call on the lab. Getters answer with pointers into the lab's own script,
 * and the file commands with a static cell that the next run of the same command overwrites. Apply
 * alone also tracks the pixel history.
 */
#include "engine/filter_lab_commands.h"

#include "engine/filter_lab.h"
#include "engine/tavrix_ozm.h"

namespace {
// The parameters carry no type, so the caller must point at an object of exactly this width: four
// bytes for positions, one byte for command types.
int32_t Int(void* p) { return *static_cast<const int32_t*>(p); }
uint8_t Byte(void* p) { return *static_cast<const uint8_t*>(p); }
const char* Text(void* p) { return static_cast<const char*>(p); }
}  // namespace

CTavrix_FilterLab* CFilterLabCommand::Lab() const { return engine->GetFilterLab(); }

CommandResult CCommand_FilterLabInit::Execute(s_CommandParams*) {
  if (Lab()) Lab()->Init();
  return nullptr;
}

CommandResult CCommand_FilterLabReset::Execute(s_CommandParams*) {
  if (Lab()) Lab()->Reset();
  return nullptr;
}

CommandResult CCommand_FilterLabSetInfo::Execute(s_CommandParams* params) {
  // The texts need no null test, because SetInfo takes null as empty.
  if (Lab()) Lab()->SetInfo(Text(params->p1), Text(params->p2), Text(params->p3));
  return nullptr;
}

CommandResult CCommand_FilterLabPreview::Execute(s_CommandParams*) {
  if (Lab()) Lab()->Preview();
  return nullptr;
}

CommandResult CCommand_FilterLabApply::Execute(s_CommandParams*) {
  CTavrix_FilterLab* lab = engine->GetFilterLab();
  if (!lab) return nullptr;
  undoLayer = engine->GetProject().imageLayer;
  // The mark has to be taken before the render, so that the check after it can tell whether a
  // state was added.
  const s_PixelMark mark = MarkPixelState(undoLayer);
  lab->Apply();
  DiscardUnlessPushed(undoLayer, mark);
  return nullptr;
}

CommandResult CCommand_FilterLabAddCommand::Execute(s_CommandParams* params) {
  if (Lab() && params->p1) Lab()->AddCommand(Byte(params->p1));
  return nullptr;
}

CommandResult CCommand_FilterLabInsertCommand::Execute(s_CommandParams* params) {
  if (Lab() && params->p1 && params->p2) Lab()->InsertCommand(Byte(params->p1), Int(params->p2));
  return nullptr;
}

CommandResult CCommand_FilterLabMoveCommand::Execute(s_CommandParams* params) {
  if (Lab() && params->p1 && params->p2) Lab()->MoveCommand(Int(params->p1), Int(params->p2));
  return nullptr;
}

CommandResult CCommand_FilterLabDeleteCommand::Execute(s_CommandParams* params) {
  if (Lab() && params->p1) Lab()->DeleteCommand(Int(params->p1));
  return nullptr;
}

CommandResult CCommand_FilterLabGetCommand::Execute(s_CommandParams* params) {
  // This is the live record of the chain, so changes made through it count in the next render.
  return Lab() && params->p1 ? Lab()->GetCommand(Int(params->p1)) : nullptr;
}

CommandResult CCommand_FilterLabGetListCommand::Execute(s_CommandParams*) {
  return Lab() ? Lab()->GetCommandList() : nullptr;
}

CommandResult CCommand_FilterLabGetCurrentScript::Execute(s_CommandParams*) {
  return Lab() ? Lab()->GetCurrentScript() : nullptr;
}

CommandResult CCommand_FilterLabSave::Execute(s_CommandParams* params) {
  static int32_t cell;
  // A null answer means that nothing was tried; a failed save answers with a cell holding the
  // error value.
  if (!Lab() || !params->p1) return nullptr;
  cell = Lab()->Save(Text(params->p1));
  return &cell;
}

CommandResult CCommand_FilterLabLoad::Execute(s_CommandParams* params) {
  static int32_t cell;
  if (!Lab() || !params->p1) return nullptr;
  cell = Lab()->Load(Text(params->p1));
  return &cell;
}

CommandResult CCommand_FilterLabLoadPreview::Execute(s_CommandParams* params) {
  static int32_t cell;
  if (!Lab() || !params->p1 || !params->p2) return nullptr;
  cell = Lab()->LoadPreview(Text(params->p1), static_cast<s_TavrixOptions_FilterLab*>(params->p2));
  return &cell;
}
