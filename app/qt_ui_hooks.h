// The user-interface hooks of the program: progress on the main window's bar, a message pump that
// reports Esc, the wait cursor, message boxes, system colours from the palette and the caption.
#pragma once

#include <QObject>
#include <QPointer>

#include "controls/my_progress_bar.h"
#include "platform/os/ui_hooks.h"

class QWidget;

class TQtProgressSink : public tvx::os::ProgressSink {
 public:
  void Bind(TMyProgressBar* bar) { bar_ = bar; }
  void SetMin(int value) override;
  void SetMax(int value) override;
  void SetPosition(int value) override;
  void SetVisible(bool visible) override;

 private:
  QPointer<TMyProgressBar> bar_;
};

class TQtUiHooks : public QObject, public tvx::os::UiHooks {
  Q_OBJECT
 public:
  // `window` gets the caption; `bar` the progress (either may be null).
  TQtUiHooks(QWidget* window, TMyProgressBar* bar);
  ~TQtUiHooks() override;

  tvx::os::ProgressSink* MainProgressBar() override;
  int PumpMessages() override;
  void SetCursor(int cursor) override;
  uint32_t SystemColor(int index) override;
  void SetMainCaption(const std::string& caption) override;
  void MessageBox(const std::string& text, const std::string& caption) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> window_;
  TQtProgressSink progress_;
  bool hasBar_;
  bool escSeen_ = false;
  bool overrideCursor_ = false;
};
