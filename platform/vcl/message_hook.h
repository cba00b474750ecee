// The application's message hook: one process-wide `OnMessage` slot that sees every key press
// before the widget with the focus (and so before the form's own key handling) does. A control
// takes the slot while it has the focus and puts back what it found when it loses it.
//
// The slot holds weak references: a hook bound to an object that has been destroyed is never
// called, so a control that dies while it holds the slot, or while another control keeps its
// hook saved, leaves nothing dangling.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <Qt>
#include <functional>

#include "platform/vcl/events.h"
#include "platform/vcl/export.h"

// A key press as the hook sees it. `key` is the Qt key code; `shift` the modifiers held.
struct tagMSG {
  QObject* hwnd = nullptr;  // the widget the key press is for
  QEvent::Type message = QEvent::None;
  int key = 0;
  TShiftState shift;
};

using TMessageEvent = std::function<void(tagMSG& Msg, bool& Handled)>;

// A hook and, when it belongs to an object, a weak reference to that object.
struct QUENMORA_API TMessageHook {
  TMessageEvent handler;
  QPointer<QObject> owner;
  bool bound = false;  // true when `owner` was set: the hook lives only as long as its owner

  TMessageHook() = default;
  TMessageHook(TMessageEvent h) : handler(std::move(h)) {}
  TMessageHook(QObject* object, TMessageEvent h) : handler(std::move(h)), owner(object), bound(object != nullptr) {}

  // True when calling it would call something alive.
  bool IsCallable() const { return handler && (!bound || owner); }
  bool BelongsTo(const QObject* object) const { return bound && owner == object; }
};

namespace Application {

// The slot. Setting a hook installs the application-wide key filter when there is an application.
QUENMORA_API const TMessageHook& OnMessage();
QUENMORA_API void SetOnMessage(TMessageHook hook);

// Runs the hook in the slot on `msg`; answers Handled (false when the slot is empty or its owner
// is gone). The key filter calls it; tests may too.
QUENMORA_API bool DispatchMessage(tagMSG& msg);

}  // namespace Application
