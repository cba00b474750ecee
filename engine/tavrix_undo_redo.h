// The history of recorded commands: the commands applied so far (oldest first), then the commands
// undone since. Undo asks the newest applied command to undo itself, Redo the oldest undone one to
// redo itself; at either end nothing is called. A push deletes every undone command. The history
// owns its commands; the pixels stay with the layers' own pixel histories.
#pragma once

#include <cstdint>

#include "surface/clist.h"

class CCommandTemplate;

class CTavrixUndoRedo {
 public:
  explicit CTavrixUndoRedo(uint32_t maximumDepth);
  ~CTavrixUndoRedo();
  CTavrixUndoRedo(const CTavrixUndoRedo&) = delete;
  CTavrixUndoRedo& operator=(const CTavrixUndoRedo&) = delete;

  // Records a command that has just run; takes ownership. Beyond the depth the oldest is deleted.
  void Push(CCommandTemplate* command);
  void Undo();
  void Redo();
  void Clear();

  int Count() const { return list->Count(); }
  // Number of applied commands (the position), 0..Count().
  int Position() const;
  // The newest applied command, null when none is applied.
  CCommandTemplate* GetCurrent() const { return current; }
  int32_t IsAtBegin() const { return atBegin; }
  int32_t IsAtEnd() const { return atEnd; }
  const cList<CCommandTemplate*>& GetList() const { return *list; }

 private:
  using Element = cList<CCommandTemplate*>::cListElement;
  Element* FindCurrent() const;
  // Deletes every command after `keep` (all of them when `keep` is null), newest first.
  void TruncateAfter(Element* keep);
  void DeleteOldest();
  void UpdateEnds();

  cList<CCommandTemplate*>* list;
  CCommandTemplate* current = nullptr;
  uint32_t maximumDepth;
  int32_t atBegin = 0;  // 1 while commands are recorded and every one is undone
  int32_t atEnd = 0;    // 1 while the newest command is applied
};
