/*
 * Forwards platform hook calls to Qt. Progress calls pass through a sink that tracks its bar
 * weakly, while the caption goes straight to the window. The message pump makes this object an
 * application-wide event filter for the length of one call, so the filter and the pump share a
 * flag. The cursor state is kept between calls, and the destructor undoes what is left of it.
 */
#include "app/qt_ui_hooks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QWidget>

#include "app/message_boxes.h"

void TQtProgressSink::SetMin(int value) {
  if (bar_) bar_->SetIProperty(42, value);
}
void TQtProgressSink::SetMax(int value) {
  if (bar_) bar_->SetIProperty(43, value);
}
void TQtProgressSink::SetPosition(int value) {
  if (bar_) bar_->SetIProperty(44, value);
}
void TQtProgressSink::SetVisible(bool visible) {
  if (bar_) bar_->setVisible(visible);
}

TQtUiHooks::TQtUiHooks(QWidget* window, TMyProgressBar* bar) : window_(window), hasBar_(bar != nullptr) {
  progress_.Bind(bar);
}

TQtUiHooks::~TQtUiHooks() {
  if (overrideCursor_) QApplication::restoreOverrideCursor();
}

// Decided at construction: once the bar is destroyed the sink is still returned, and its calls do
// nothing because its guarded pointer has become null.
tvx::os::ProgressSink* TQtUiHooks::MainProgressBar() { return hasBar_ ? &progress_ : nullptr; }

// Pending events are handled with Esc presses watched on the way; the Esc itself is swallowed so
// that no window acts on it as well.
int TQtUiHooks::PumpMessages() {
  // Cleared first, so the result covers this call alone and not an earlier Esc.
  escSeen_ = false;
  qApp->installEventFilter(this);
  QApplication::processEvents(QEventLoop::AllEvents);
  qApp->removeEventFilter(this);
  return escSeen_ ? 1 : 0;
}

bool TQtUiHooks::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    escSeen_ = true;
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void TQtUiHooks::SetCursor(int cursor) {
  UiHooks::SetCursor(cursor);
  const bool wait = cursor == tvx::os::kCursorHourglass;
  // Qt stacks override cursors, so at most one is pushed: hourglass, hourglass, arrow gives one
  // push and one pop.
  if (wait && !overrideCursor_) QApplication::setOverrideCursor(Qt::WaitCursor);
  if (!wait && overrideCursor_) QApplication::restoreOverrideCursor();
  overrideCursor_ = wait;
}

// The indices the windows use come from the palette; the rest from the classic table.
uint32_t TQtUiHooks::SystemColor(int index) {
  const QPalette palette = QApplication::palette();
  QColor colour;
  switch (index) {
    case 5: colour = palette.color(QPalette::Base); break;             // window background
    case 8: colour = palette.color(QPalette::Text); break;             // window text
    case 13: colour = palette.color(QPalette::Highlight); break;       // highlight
    case 14: colour = palette.color(QPalette::HighlightedText); break; // highlighted text
    case 15: colour = palette.color(QPalette::Button); break;          // button face
    case 18: colour = palette.color(QPalette::ButtonText); break;      // button text
    default: return UiHooks::SystemColor(index);
  }
  // Red goes in the low byte: red 255, green 128, blue 0 gives 0x0080FF.
  return static_cast<uint32_t>(colour.red()) | static_cast<uint32_t>(colour.green()) << 8 |
         static_cast<uint32_t>(colour.blue()) << 16;
}

void TQtUiHooks::SetMainCaption(const std::string& caption) {
  if (window_) window_->setWindowTitle(QString::fromStdString(caption));
}

void TQtUiHooks::MessageBox(const std::string& text, const std::string& caption) { AskUser(text, caption, mbOK); }
