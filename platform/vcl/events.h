// Event members of the controls: plain std::function slots, raised only when set. The Sender is
// the control that raises the event.
#pragma once

#include <QObject>
#include <Qt>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/vcl/export.h"

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Keyboard modifiers and the mouse buttons held, as one set.
using TShiftState = Qt::KeyboardModifiers;

using TNotifyEvent = std::function<void(QObject* Sender)>;
using TMouseEvent = std::function<void(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(QObject* Sender, TShiftState Shift, int X, int Y)>;

// Calls `event` with `args` when it is set; an unset event does nothing.
template <class Event, class... Args>
void RaiseEvent(const Event& event, Args&&... args) {
  if (event) event(std::forward<Args>(args)...);
}

QUENMORA_API TMouseButton ToMouseButton(Qt::MouseButton button);

// The `Tag` of any control or action: one integer kept on the object. Objects never tagged answer 0.
QUENMORA_API void SetTag(QObject* object, intptr_t tag);
QUENMORA_API intptr_t GetTag(const QObject* object);
