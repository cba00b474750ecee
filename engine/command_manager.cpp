/*
 * Builds the shared command instances from the command table and owns them until they are replaced
 * or the registry goes. A second array, filled only for recorded ids, holds the factories from
 * which CreateCommand makes fresh instances.
 */
#include "engine/command_manager.h"

#include <string>

#include "engine/command_template.h"
#include "platform/os/ui_hooks.h"

CCommand_CommandManager::CCommand_CommandManager(CTavrixOzm* owner) : engine(owner) {}

CCommand_CommandManager::~CCommand_CommandManager() { DeleteCommands(); }

void CCommand_CommandManager::InitCommands() {
  DeleteCommands();
  for (const s_CommandTableLine& line : CommandTable()) {
    if (!line.factory) continue;
    // The id indexes the arrays unchecked, so table ids must be unique and within 0..283.
    commands[line.id] = line.factory(line.id, engine);
    if (line.group & kRecorded) factories[line.id] = line.factory;
  }
  CheckCommandInit();
}

void CCommand_CommandManager::CheckCommandInit() {
  for (int i = 0; i < kCommandSlots; ++i) {
    if (!commands[i] || commands[i]->GetId() == i) continue;
    tvx::os::Ui().MessageBox("CheckCommandInit",
                             "comand " + std::to_string(i) + " != " + std::to_string(commands[i]->GetId()) + " ");
  }
}

CCommandTemplate* CCommand_CommandManager::GetCommand(int32_t id) const {
  return id >= 0 && id < kCommandSlots ? commands[id] : nullptr;
}

CCommandTemplate* CCommand_CommandManager::CreateCommand(int32_t id) const {
  if (id < 0 || id >= kCommandSlots || !factories[id]) return nullptr;
  // The registry keeps no pointer to this instance and will not delete it.
  return factories[id](id, engine);
}

void CCommand_CommandManager::DeleteCommands() {
  for (int i = 0; i < kCommandSlots; ++i) {
    delete commands[i];
    // Nulling lets InitCommands and the destructor both call this without deleting twice.
    commands[i] = nullptr;
    factories[i] = nullptr;
  }
}

void CCommand_CommandManager::Install(int32_t id, CommandFactory factory) {
  if (id < 0 || id >= kCommandSlots || !factory) return;
  // Pointers that GetCommand gave out for this id dangle from here on.
  delete commands[id];
  commands[id] = factory(id, engine);
  factories[id] = commands[id]->IsUndoable() ? factory : nullptr;
}
