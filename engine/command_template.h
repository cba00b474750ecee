// The command bus records: the parameter record every document action arrives with, the result a
// command gives back, and the base of every command class.
#pragma once

#include <cstdint>

class CTavrixOzm;
struct s_TavrixLayer;

// Null, the address of a command's static result cell, or the address of engine data. Owned by the
// engine and valid until the next command; callers never free it.
using CommandResult = void*;

// The id that asks the dispatcher for the address of its busy flag.
constexpr int32_t kBusyQueryId = 0x1000000;

// Built by the caller for one call; the caller zeroes everything before filling in the id and the
// arguments. Each argument is a pointer to the caller's value, record, text or output buffer.
struct s_CommandParams {
  int32_t id = 0;
  char text[512] = {};  // read by nobody
  void* p1 = nullptr;
  void* p2 = nullptr;
  void* p3 = nullptr;
  void* p4 = nullptr;
  void* p5 = nullptr;
  void* a = nullptr;
  void* b = nullptr;
  int32_t spare[3] = {};
  int32_t rejected = 0;  // 1 when the dispatcher refused the call because another command ran
};

// The base of every command. A command is made with its id and the engine; its class sets the flags.
// Execute stores whatever Undo and Redo need in the command itself: a command never keeps the address
// of the parameter record, and deleting a command never touches the document data it refers to.
class CCommandTemplate {
 public:
  static constexpr int kNameSize = 64;

  CCommandTemplate(int32_t id, CTavrixOzm* engine);
  virtual ~CCommandTemplate() = default;
  CCommandTemplate(const CCommandTemplate&) = delete;
  CCommandTemplate& operator=(const CCommandTemplate&) = delete;

  virtual int32_t IsModifying() { return modifying; }
  virtual int32_t IsReserved() { return reserved; }
  virtual int32_t IsUndoable() { return undoable; }
  virtual int32_t IsRecordable() { return recordable; }
  virtual int32_t IsDiscarded() { return discarded; }
  virtual CommandResult Execute(s_CommandParams* params) {
    (void)params;
    return nullptr;
  }
  virtual void Undo() {}
  virtual void Redo() {}

  int32_t GetId() const { return id; }
  const char* GetName() const { return name; }
  s_TavrixLayer* GetUndoLayer() const { return undoLayer; }
  CTavrixOzm* GetEngine() const { return engine; }

 protected:
  // Sets `undoable` and `recordable` together, and `modifying`.
  void SetFlags(int32_t isUndoable, int32_t isModifying);
  // The flags and the name of the command table's line for this id.
  void SetFlagsOfTable();
  // A recorded command that steps a pixel history calls MarkPixelState before its work and
  // DiscardUnlessPushed after it: when no pixel state was pushed the command is discarded, so that
  // its Undo never steps the layer's history over someone else's change.
  struct s_PixelMark {
    const void* state = nullptr;
    const void* data = nullptr;
  };
  static s_PixelMark MarkPixelState(s_TavrixLayer* layer);
  void DiscardUnlessPushed(s_TavrixLayer* layer, const s_PixelMark& before);
  void SetName(const char* className);

  int32_t id;
  int32_t recordable = 0;
  int32_t undoable = 0;
  int32_t modifying = 0;
  int32_t reserved = 0;
  char name[kNameSize] = {};
  s_TavrixLayer* undoLayer = nullptr;  // whose image surface's pixel history Undo and Redo step
  void* undoRef = nullptr;             // a second reference some classes keep for Undo and Redo
  int32_t discarded = 0;               // set by Execute when it did nothing worth recording
  CTavrixOzm* engine;
};
