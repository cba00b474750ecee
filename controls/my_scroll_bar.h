// The canvas's scroll bars. The windows set only their minimum, maximum and position; OnScroll is
// raised as soon as the position changes, whether code or the user moved it.
#pragma once

#include <QScrollBar>

#include "platform/vcl/events.h"
#include "platform/vcl/export.h"

class QUENMORA_API TMyCustomScrollBar : public QScrollBar {
  Q_OBJECT

 public:
  explicit TMyCustomScrollBar(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

  // A new range keeps the position inside it.
  void SetMin(int value);
  void SetMax(int value);
  // Clamped into [minimum, maximum].
  void SetPosition(int value);
  int Position() const { return value(); }

  TNotifyEvent OnScroll;
};

class QUENMORA_API TMyScrollBar : public TMyCustomScrollBar {
  Q_OBJECT

 public:
  using TMyCustomScrollBar::TMyCustomScrollBar;
};

namespace MyScrollBar {
QUENMORA_API void initialization();
QUENMORA_API void Finalization();
QUENMORA_API int UseCount();
}  // namespace MyScrollBar
