// The pixel states of one layer: a list of states, oldest first, each holding a pixel buffer, and the
// current state whose buffer is the layer's image. Whole-image changes push a new buffer; brush strokes
// push a rectangle patch that shares the buffer of the state before it and keeps only the pixels the
// stroke covered (parked in a row file). A buffer held by several states is deleted with the last one.
#pragma once

#include <cstdint>

#include "surface/clist.h"
#include "surface/view_rect.h"

class CSurfaceData;

class CSurfaceUndoRedo {
 public:
  enum : uint16_t { kFlagPushed = 1, kFlagPatch = 0x8 };
  static constexpr int kNameSize = 258;

  struct tagSurfaceList {
    uint16_t flags = 0;
    char name[kNameSize] = {};
    CSurfaceData* surface = nullptr;  // the state's pixels; null until the caller stores a buffer
    s_ViewRect rect;                  // patch states: the edited rectangle; the first state: Reset's
    CSurfaceData* patch = nullptr;    // patch states: the rectangle's pixels not in `surface`; owned
  };
  using StateList = cList<tagSurfaceList*>;

  // maxLevels 0 means no limit; a layer keeps 30.
  explicit CSurfaceUndoRedo(uint32_t maxLevels);
  ~CSurfaceUndoRedo();
  CSurfaceUndoRedo(const CSurfaceUndoRedo&) = delete;
  CSurfaceUndoRedo& operator=(const CSurfaceUndoRedo&) = delete;

  // Deletes every state and buffer and starts again with one state (flags = type, name "Init" or
  // `name`, the rectangle as given); returns its (empty) slot for the caller to store a buffer in.
  CSurfaceData** Reset(uint16_t type, const char* name, const s_ViewRect* rect);
  // Adds an empty state after the current one (dropping every later state) and returns its slot.
  // An empty current state is reused instead.
  CSurfaceData** PushState();
  // Pushes a state owning `buffer`; null does nothing.
  void PushSurface(CSurfaceData* buffer);
  // Pushes a patch state: `patch` holds the pixels of `rect` before the stroke (owned from now on);
  // the caller then draws the stroke into the current buffer.
  void PushRectPatch(CSurfaceData* patch, const s_ViewRect& rect);

  CSurfaceData** GetCurrent();
  CSurfaceData** GetPrevious();
  int Undo();  // 1 when the current state changed
  int Redo();  // 1 unless the current state is not in the list

  void ClearOthers();
  int GetCount() const { return states_->Count(); }
  void DeleteFrom(tagSurfaceList* state, CSurfaceData* keep);
  void DeleteOldest(CSurfaceData* keep);
  int IsSurfaceUnshared(CSurfaceData** slot) const;
  // Exchanges the patch with the area of the state's surface at the state rectangle's corner.
  void SwapPatch(CSurfaceData** stateSurface, const s_ViewRect& stateRect, CSurfaceData** patch,
                 const s_ViewRect& patchRect);

  const StateList& GetStates() const { return *states_; }
  const tagSurfaceList* GetCurrentState() const { return current_; }
  int IsAtOldest() const { return atOldest_; }
  int IsAtNewest() const { return atNewest_; }
  // Raised by every change of the states (push, reset, undo, redo, patch exchange, deletion), so a
  // caller can tell that the buffers it noted may hold other pixels since.
  uint64_t GetChangeCount() const { return changes_; }

 private:
  static tagSurfaceList* NewState(uint16_t flags, const char* name);
  StateList::cListElement* FindElement(const tagSurfaceList* state) const;
  void DeleteElement(StateList::cListElement* element, CSurfaceData* keep);
  void DeleteDetached();

  StateList* states_;
  tagSurfaceList* current_ = nullptr;
  uint32_t maxLevels_;
  int32_t nameCounter_ = 0;
  int32_t atOldest_ = 0;
  int32_t atNewest_ = 0;
  // A state pushed before any Reset is current without joining the list; it is still ours to free.
  tagSurfaceList* detached_ = nullptr;
  CSurfaceData* noSurface_ = nullptr;  // the slot GetCurrent hands out before any Reset
  uint64_t changes_ = 0;
};
