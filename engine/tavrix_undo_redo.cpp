/*
 * Keeps a linear undo history as one list divided by the current command. Commands up to and
 * including it are applied, those after it are undone, and null means none is applied. Undo and
 * Redo move that divider one step, while Push cuts off the undone part before it appends.
 */
#include "engine/tavrix_undo_redo.h"

#include "engine/command_template.h"

CTavrixUndoRedo::CTavrixUndoRedo(uint32_t depth) : list(new cList<CCommandTemplate*>()), maximumDepth(depth) {}

CTavrixUndoRedo::~CTavrixUndoRedo() {
  Clear();
  delete list;
}

CTavrixUndoRedo::Element* CTavrixUndoRedo::FindCurrent() const {
  if (!current) return nullptr;
  for (Element* e = list->GetHead(); e; e = e->next)
    if (e->item == current) return e;
  return nullptr;
}

int CTavrixUndoRedo::Position() const {
  int n = 0;
  for (Element* e = list->GetHead(); e && current; e = e->next) {
    ++n;
    if (e->item == current) return n;
  }
  return 0;
}

void CTavrixUndoRedo::UpdateEnds() {
  atBegin = list->GetHead() && !current ? 1 : 0;
  atEnd = list->GetTail() && current == list->GetTail()->item ? 1 : 0;
}

// The item is saved before Remove, since the element must not be read afterwards. A null keep
// never matches a tail, so the loop runs until the list is empty.
void CTavrixUndoRedo::TruncateAfter(Element* keep) {
  while (Element* tail = list->GetTail()) {
    if (tail == keep) break;
    CCommandTemplate* command = tail->item;
    cList<CCommandTemplate*>::cListPosition pos;
    pos.element = tail;
    list->Remove(pos);
    delete command;
  }
}

void CTavrixUndoRedo::DeleteOldest() {
  Element* head = list->GetHead();
  if (!head) return;
  CCommandTemplate* command = head->item;
  if (command == current) current = nullptr;
  cList<CCommandTemplate*>::cListPosition pos;
  pos.element = head;
  list->Remove(pos);
  delete command;
}

void CTavrixUndoRedo::Push(CCommandTemplate* command) {
  if (!command) return;
  // With A, B, C recorded and A current, pushing D deletes C, then B, and leaves A, D.
  TruncateAfter(FindCurrent());
  list->Add(command);
  current = command;
  // Depth 0 means no limit.
  if (maximumDepth > 0 && static_cast<uint32_t>(list->Count()) > maximumDepth) DeleteOldest();
  UpdateEnds();
}

void CTavrixUndoRedo::Undo() {
  Element* e = FindCurrent();
  if (!e) return;
  e->item->Undo();
  current = e->previous ? e->previous->item : nullptr;
  UpdateEnds();
}

void CTavrixUndoRedo::Redo() {
  Element* e = FindCurrent();
  // With nothing applied, redo starts from the oldest command.
  Element* next = e ? e->next : list->GetHead();
  if (!next) return;
  next->item->Redo();
  current = next->item;
  UpdateEnds();
}

void CTavrixUndoRedo::Clear() {
  current = nullptr;
  TruncateAfter(nullptr);
  atBegin = 0;
  atEnd = 0;
}
