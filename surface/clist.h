// The system's doubly linked list of item pointers. The list owns its elements, never its items.
#pragma once

#include <cstdint>

template <class T>
class cList {
 public:
  struct cListElement {
    cListElement* next;
    cListElement* previous;
    T item;
  };

  // A cursor. With started = 0 it stands before `element` and the next step yields that element;
  // with started = 1 the next step moves on (backward when backward = 1). A null element stays null.
  struct cListPosition {
    cListElement* element = nullptr;
    uint8_t started = 0;
    uint8_t backward = 0;
  };

  cList() = default;
  cList(const cList&) = delete;
  cList& operator=(const cList&) = delete;
  ~cList() { Clear(); }

  cListElement* GetHead() const { return head_; }
  cListElement* GetTail() const { return tail_; }

  int Count() const {
    int n = 0;
    for (cListElement* e = head_; e; e = e->next) ++n;
    return n;
  }

  void Clear() {
    cListElement* e = head_;
    while (e) {
      cListElement* next = e->next;
      delete e;
      e = next;
    }
    head_ = tail_ = nullptr;
  }

  // 1-based; an index outside 1..Count gives the first element's item slot; null when empty.
  T* GetAt(int index) const {
    if (!head_) return nullptr;
    cListElement* e = head_;
    if (index >= 1) {
      for (int i = 1; e && i < index; ++i) e = e->next;
      if (!e) e = head_;
    }
    return &e->item;
  }

  // The first element holding `item`; the head element when it is absent. started = 1.
  cListPosition Find(const T& item) const {
    cListPosition pos;
    pos.element = head_;
    for (cListElement* e = head_; e; e = e->next) {
      if (e->item == item) {
        pos.element = e;
        break;
      }
    }
    pos.started = 1;
    return pos;
  }

  // 1-based position of the first element holding `item`, 0 when absent.
  int IndexOf(const T& item) const {
    int i = 1;
    for (cListElement* e = head_; e; e = e->next, ++i)
      if (e->item == item) return i;
    return 0;
  }

  // A cursor before the head (forward) or before the tail (backward = 1).
  cListPosition Begin(uint8_t backward = 0) const {
    cListPosition pos;
    pos.element = backward ? tail_ : head_;
    pos.backward = backward;
    return pos;
  }

  // Steps the cursor; returns the element it now stands on, or null past the end.
  static cListElement* Step(cListPosition& pos) {
    if (pos.element && pos.started) pos.element = pos.backward ? pos.element->previous : pos.element->next;
    pos.started = 1;
    return pos.element;
  }

  void Add(const T& item) {
    cListElement* e = new cListElement{nullptr, tail_, item};
    if (!head_) head_ = e;
    else tail_->next = e;
    tail_ = e;
  }

  // Inserts `item` right after the element `after` (a null `after` appends).
  void InsertAfter(cListElement* after, const T& item) {
    if (!after || after == tail_) {
      Add(item);
      return;
    }
    cListElement* e = new cListElement{after->next, after, item};
    after->next->previous = e;
    after->next = e;
  }

  // Unlinks and frees the element at the cursor (not its item); the cursor then stands on null.
  void Remove(cListPosition& pos) {
    cListElement* e = pos.element;
    if (!e) return;
    if (e->previous) e->previous->next = e->next;
    else head_ = e->next;
    if (e->next) e->next->previous = e->previous;
    else tail_ = e->previous;
    delete e;
    pos.element = nullptr;
  }

  // Removes the first element holding `item`; true when there was one.
  bool RemoveItem(const T& item) {
    for (cListElement* e = head_; e; e = e->next) {
      if (e->item == item) {
        cListPosition pos;
        pos.element = e;
        Remove(pos);
        return true;
      }
    }
    return false;
  }

  // Takes an element out of the list without freeing it (the caller links it again or deletes it).
  void Unlink(cListElement* e) {
    if (e->previous) e->previous->next = e->next;
    else head_ = e->next;
    if (e->next) e->next->previous = e->previous;
    else tail_ = e->previous;
    e->next = e->previous = nullptr;
  }

  // Links an unlinked element directly after (before) `anchor`, an element of this list.
  void LinkAfter(cListElement* anchor, cListElement* e) {
    e->previous = anchor;
    e->next = anchor->next;
    if (anchor->next) anchor->next->previous = e;
    else tail_ = e;
    anchor->next = e;
  }
  void LinkBefore(cListElement* anchor, cListElement* e) {
    e->next = anchor;
    e->previous = anchor->previous;
    if (anchor->previous) anchor->previous->next = e;
    else head_ = e;
    anchor->previous = e;
  }

 private:
  cListElement* head_ = nullptr;
  cListElement* tail_ = nullptr;
};
