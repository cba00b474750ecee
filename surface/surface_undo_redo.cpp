/*
 * Moves a layer through its history by changing which state is current and, for patch states, by
 * exchanging pixels between the patch and the buffer shared with the state before. Reset and
 * PushState hand out an empty slot that the caller fills before asking for the current image. A
 * push from the middle of the history first deletes the later states. Deletions of list states go
 * through one routine that counts the holders of a buffer, so neighbours can share it.
 */
#include "surface/surface_undo_redo.h"

#include <cstdio>
#include <cstring>

#include "platform/os/ui_hooks.h"
#include "surface/copy_rect.h"
#include "surface/surface_data.h"

CSurfaceUndoRedo::CSurfaceUndoRedo(uint32_t maxLevels) : states_(new StateList), maxLevels_(maxLevels) {}

// List states go first: while the detached state still counts as a holder, a buffer it shares with
// them is left for DeleteDetached.
CSurfaceUndoRedo::~CSurfaceUndoRedo() {
  if (states_->GetHead()) DeleteFrom(states_->GetHead()->item, nullptr);
  DeleteDetached();
  delete states_;
}

// The state starts with no surface or patch and is in no list until the caller adds it. Names
// beyond 257 characters are cut to fit.
CSurfaceUndoRedo::tagSurfaceList* CSurfaceUndoRedo::NewState(uint16_t flags, const char* name) {
  tagSurfaceList* s = new tagSurfaceList;
  s->flags = flags;
  std::snprintf(s->name, sizeof(s->name), "%s", name);
  return s;
}

// Looks the state up by address. The detached state is not in the list and gives null, which is
// why Undo, Redo and GetPrevious do nothing for it.
CSurfaceUndoRedo::StateList::cListElement* CSurfaceUndoRedo::FindElement(const tagSurfaceList* state) const {
  if (!state) return nullptr;
  for (StateList::cListElement* e = states_->GetHead(); e; e = e->next)
    if (e->item == state) return e;
  return nullptr;
}

// The asking state counts as a holder itself, so one holder still means unshared. A stroke state
// and the state before it make two, and the result is 0.
int CSurfaceUndoRedo::IsSurfaceUnshared(CSurfaceData** slot) const {
  if (!slot) return 1;
  int holders = 0;
  for (StateList::cListElement* e = states_->GetHead(); e; e = e->next)
    if (e->item->surface == *slot) ++holders;
  if (detached_ && detached_->surface == *slot) ++holders;
  return holders < 2 ? 1 : 0;
}

// Frees one state: its surface unless kept or still held by another state, its patch, its element.
// The state is unlinked only afterwards, so a buffer two deleted states share goes with the second.
void CSurfaceUndoRedo::DeleteElement(StateList::cListElement* element, CSurfaceData* keep) {
  ++changes_;
  tagSurfaceList* s = element->item;
  if (s->surface && s->surface != keep && IsSurfaceUnshared(&s->surface)) delete s->surface;
  delete s->patch;
  StateList::cListPosition pos;
  pos.element = element;
  states_->Remove(pos);
  // Callers that delete the current state must choose a new one before using it.
  if (current_ == s) current_ = nullptr;
  delete s;
}

void CSurfaceUndoRedo::DeleteFrom(tagSurfaceList* state, CSurfaceData* keep) {
  StateList::cListElement* e = FindElement(state);
  while (e) {
    // The successor is read first because DeleteElement frees this element's state and unlinks it.
    StateList::cListElement* next = e->next;
    DeleteElement(e, keep);
    e = next;
  }
}

// The current state is spared even when it is the oldest; then the list simply stays longer.
void CSurfaceUndoRedo::DeleteOldest(CSurfaceData* keep) {
  StateList::cListElement* first = states_->GetHead();
  if (first && first->item != current_) DeleteElement(first, keep);
}

void CSurfaceUndoRedo::ClearOthers() {
  StateList::cListElement* e = states_->GetHead();
  while (e) {
    StateList::cListElement* next = e->next;
    // No buffer needs to be named as kept: the current state still counts as a holder of its own.
    if (e->item != current_) DeleteElement(e, nullptr);
    e = next;
  }
}

void CSurfaceUndoRedo::DeleteDetached() {
  if (!detached_) return;
  ++changes_;
  tagSurfaceList* s = detached_;
  detached_ = nullptr;
  // Any list state that still holds its buffer has been deleted before this runs.
  if (s->surface && IsSurfaceUnshared(&s->surface)) delete s->surface;
  delete s->patch;
  if (current_ == s) current_ = nullptr;
  delete s;
}

CSurfaceData** CSurfaceUndoRedo::Reset(uint16_t type, const char* name, const s_ViewRect* rect) {
  ++changes_;
  // The detached state's buffer is kept here because DeleteDetached frees it on the next line.
  if (states_->GetHead()) DeleteFrom(states_->GetHead()->item, detached_ ? detached_->surface : nullptr);
  DeleteDetached();
  tagSurfaceList* s = NewState(type, name ? name : "Init");
  if (rect) s->rect = *rect;
  states_->Add(s);
  current_ = s;
  return &s->surface;
}

CSurfaceData** CSurfaceUndoRedo::PushState() {
  ++changes_;
  // The count is tested before the new state is added. With a limit of 30, the list grows to 31
  // states, then each further push drops one and adds one, leaving 30 steps to undo.
  if (maxLevels_ != 0 && static_cast<uint32_t>(GetCount()) > maxLevels_)
    DeleteOldest(current_ ? current_->surface : nullptr);
  if (!current_) {
    detached_ = NewState(kFlagPushed, "");
    current_ = detached_;
    return &current_->surface;
  }
  // Two pushes without a buffer stored in between therefore yield one state.
  if (!current_->surface) return &current_->surface;

  // Later states cannot be redone once a new one follows the current. A buffer they share with the
  // current state survives the holder count.
  if (StateList::cListElement* e = FindElement(current_); e && e->next) DeleteFrom(e->next->item, nullptr);
  atOldest_ = atNewest_ = 0;
  const int n = nameCounter_ + 1;
  nameCounter_ = n;
  char name[kNameSize];
  std::snprintf(name, sizeof(name), " Surface %d", n);
  tagSurfaceList* s = NewState(kFlagPushed, name);
  states_->Add(s);
  current_ = s;
  return &current_->surface;
}

void CSurfaceUndoRedo::PushSurface(CSurfaceData* buffer) {
  if (!buffer) return;
  *PushState() = buffer;
}

void CSurfaceUndoRedo::PushRectPatch(CSurfaceData* patch, const s_ViewRect& rect) {
  if (!patch) return;
  // Taken before PushState, which makes another state current.
  CSurfaceData* shared = current_ ? current_->surface : nullptr;
  PushState();
  current_->surface = shared;
  // An empty state is reused by PushState; it may still carry an earlier patch.
  if (current_->patch != patch) delete current_->patch;
  current_->patch = patch;
  current_->rect = rect;
  current_->rect.Normalise();
  current_->flags |= kFlagPatch;
  patch->MoveToFile();
}

// Falls back to earlier states until one has a buffer, or returns the empty slot of the state
// where Undo stops. Calling this between PushState and storing the buffer therefore leaves the new
// state, so the slot must be filled first.
CSurfaceData** CSurfaceUndoRedo::GetCurrent() {
  if (!current_) {
    // Cleared on each call so that a pointer stored in this slot earlier is not handed out again.
    noSurface_ = nullptr;
    return &noSurface_;
  }
  while (!current_->surface) {
    if (Undo() == 0) return &current_->surface;
    tvx::os::Ui().MessageBox(" UNDO/REDO MEMORY ERROR", "WARNIG");
  }
  return &current_->surface;
}

// Null for the first state and for a current state outside the list; callers must test the slot
// itself before reading it.
CSurfaceData** CSurfaceUndoRedo::GetPrevious() {
  StateList::cListElement* e = FindElement(current_);
  if (!e || !e->previous) return nullptr;
  return &e->previous->item->surface;
}

int CSurfaceUndoRedo::Undo() {
  ++changes_;
  StateList::cListElement* e = FindElement(current_);
  if (!e) return 0;
  // At the first state nothing is undone, so its patch must not be swapped either: a swap here
  // would put the earlier pixels back while the state stays current, and a redo could not return.
  if (!e->previous) {
    atOldest_ = 1;
    atNewest_ = 0;
    return 0;
  }
  // The previous state shares this buffer, so its pixels must be put back before it becomes
  // current. If a stroke changed a pixel from 10 to 200, the buffer holds 200 and the patch 10;
  // after the exchange the buffer holds 10 and the patch keeps 200 for Redo.
  if (!atOldest_ && (current_->flags & kFlagPatch) && current_->patch) {
    const s_ViewRect full{0, 0, current_->patch->GetWidth(), current_->patch->GetHeight(),
                          current_->patch->GetWidth(), current_->patch->GetHeight()};
    SwapPatch(&current_->surface, current_->rect, &current_->patch, full);
  }
  atOldest_ = atNewest_ = 0;
  current_ = e->previous->item;
  if (current_->surface) current_->surface->MoveToRam();
  return 1;
}

// Unlike Undo, this returns 1 even when there is no later state; IsAtNewest tells that the end was
// reached.
int CSurfaceUndoRedo::Redo() {
  ++changes_;
  StateList::cListElement* e = FindElement(current_);
  if (!e) return 0;
  if (e->next) {
    atOldest_ = atNewest_ = 0;
    tagSurfaceList* candidate = e->next->item;
    if (!atNewest_ && (candidate->flags & kFlagPatch) && candidate->patch) {
      const s_ViewRect full{0, 0, candidate->patch->GetWidth(), candidate->patch->GetHeight(),
                            candidate->patch->GetWidth(), candidate->patch->GetHeight()};
      SwapPatch(&candidate->surface, candidate->rect, &candidate->patch, full);
    }
    current_ = candidate;
    // Keeps the element in step with the new current state, so the test below sees whether that
    // one is the last.
    e = e->next;
  }
  if (!e->next) {
    atOldest_ = 0;
    atNewest_ = 1;
  }
  if (current_->surface) current_->surface->MoveToRam();
  return 1;
}

// Exchanges through a temporary buffer of the patch's size. Of patchRect just the width and height
// are used, and they are narrowed to 16 bits, so a side must not exceed 65535.
void CSurfaceUndoRedo::SwapPatch(CSurfaceData** stateSurface, const s_ViewRect& stateRect, CSurfaceData** patch,
                                 const s_ViewRect& patchRect) {
  ++changes_;
  if (!stateSurface || !*stateSurface || !patch || !*patch) return;
  CSurfaceData* surface = *stateSurface;
  CSurfaceData* p = *patch;
  CSurfaceData* temp = nullptr;
  try {
    temp = new CSurfaceData(p->GetWidth(), p->GetHeight(), p->GetBytesPerPixel(), CMemManager::ModeAuto);
  } catch (int) {
    return;  // nothing exchanged: both sides keep their pixels
  }
  const uint16_t w = static_cast<uint16_t>(patchRect.w);
  const uint16_t h = static_cast<uint16_t>(patchRect.h);
  surface->MapPixels();
  p->MapPixels();
  temp->MapPixels();
  // The surface area is saved first because the second copy overwrites it; the third then puts the
  // saved pixels into the patch.
  temp->GetCopyRect()->Copy(0, 0, *surface, stateRect.x0, stateRect.y0, w, h);
  surface->GetCopyRect()->Copy(stateRect.x0, stateRect.y0, *p, 0, 0, w, h);
  p->GetCopyRect()->Copy(0, 0, *temp, 0, 0, w, h);
  surface->UnmapPixels();
  p->UnmapPixels();
  temp->UnmapPixels();
  delete temp;
}
