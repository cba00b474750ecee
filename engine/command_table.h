// The table of every command id: its class, its flag group and, once the class exists, the factory
// that makes an instance. The registry, the clone factory and the classes' flags all come from it.
#pragma once

#include <cstdint>
#include <span>

class CCommandTemplate;
class CTavrixOzm;

// The ids the engine itself names.
enum CommandId : int32_t {
  kCmdNewProject = 2,
  kCmdNewProjectBlank = 3,
  kCmdLoadPrj = 5,
  kCmdSavePrj = 6,
  kCmdSaveImage = 7,
  kCmdSetViewProjectFlags = 11,
  kCmdGetViewProjectFlags = 12,
  kCmdUnitChange = 26,
  kCmdSetBrushDim = 164,
  kCmdSetBrushColor = 167,
  kCmdFilterLabLoadPreview = 221,
  kCmdAlbumFirst = 222,  // 222..282 go to the album executor
  kCmdAlbumLast = 282,
  kCmdNewAlbum = 226,
  kCmdLoadAlbum = 227,
};

constexpr int kCommandSlots = 284;  // ids 0..283

// Flag groups: recorded commands are undoable (and recordable); modifying ones mark the document.
enum CommandGroup : uint8_t { kPlain = 0, kModifying = 1, kRecorded = 2, kRecordedModifying = 3 };

using CommandFactory = CCommandTemplate* (*)(int32_t id, CTavrixOzm* engine);

struct s_CommandTableLine {
  int32_t id;
  const char* className;
  CommandGroup group;
  CommandFactory factory;  // null until the class exists
};

template <class T>
CCommandTemplate* MakeCommand(int32_t id, CTavrixOzm* engine) {
  return new T(id, engine);
}

// Every line, in id order.
std::span<const s_CommandTableLine> CommandTable();
// The line of an id, null for an id without a command.
const s_CommandTableLine* FindCommandLine(int32_t id);
