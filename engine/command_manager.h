// The command registry: one shared instance per command id in a table of 284 slots indexed by id,
// and the clone factory that makes the fresh instances the histories record.
#pragma once

#include <cstdint>

#include "engine/command_table.h"

class CCommandTemplate;
class CTavrixOzm;

class CCommand_CommandManager {
 public:
  explicit CCommand_CommandManager(CTavrixOzm* engine);
  ~CCommand_CommandManager();
  CCommand_CommandManager(const CCommand_CommandManager&) = delete;
  CCommand_CommandManager& operator=(const CCommand_CommandManager&) = delete;

  // Empties every slot, makes the command of every table line that has a class, then checks the table.
  void InitCommands();
  // A box for every slot whose command carries another id; changes nothing.
  void CheckCommandInit();
  // The shared instance of an id; null for an id without a command or outside 0..283.
  CCommandTemplate* GetCommand(int32_t id) const;
  // A new instance of a recorded id's class; null for every other id.
  CCommandTemplate* CreateCommand(int32_t id) const;
  void DeleteCommands();

  // Puts the command that `factory` makes in the slot of `id` (deleting what was there) and makes
  // clones of it when it is undoable: for commands built apart from the table (tests).
  void Install(int32_t id, CommandFactory factory);

 private:
  CTavrixOzm* engine;
  CCommandTemplate* commands[kCommandSlots] = {};
  CommandFactory factories[kCommandSlots] = {};  // clone factories of the recorded ids
};
