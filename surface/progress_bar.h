// Progress shown on the main window's progress bar during long operations, and the Esc cancel.
#pragma once

#include <cstdint>

#include "platform/os/ui_hooks.h"

class CProgressBar {
 public:
  explicit CProgressBar(tvx::os::ProgressSink* bar);
  ~CProgressBar() = default;

  void Begin();  // shows the bar, remembers the cursor and shows the hourglass
  void End();    // hides the bar and puts the cursor back
  void SetProgress(int done, int total);
  // Sets the position, then pumps the user interface; 1 when the user pressed Esc (cancel).
  // Without a bar nothing is pumped and the answer is 0.
  int StepAndPump(int done, int total);

  tvx::os::ProgressSink* GetBar() const { return bar_; }

 private:
  void SetPosition(int done, int total);

  tvx::os::ProgressSink* bar_;
  int16_t savedCursor_ = tvx::os::kCursorDefault;
  bool quiet_;  // made under a CQuietProgress: no bar, and the cursor is left alone
};

// While one is alive (and on), the progress objects made on its thread show nothing: no bar, no
// hourglass, no pumping. For short reads on the window's thread, where showing and hiding the bar
// would cost more than the read itself. Scopes nest; other threads are not affected.
class CQuietProgress {
 public:
  explicit CQuietProgress(bool on = true);
  ~CQuietProgress();
  CQuietProgress(const CQuietProgress&) = delete;
  CQuietProgress& operator=(const CQuietProgress&) = delete;
  // Whether a scope is on for this thread.
  static bool Active();

 private:
  bool on_;
};

// Begin on construction, End on destruction, however the operation leaves; a null object does nothing.
class CProgressScope {
 public:
  explicit CProgressScope(CProgressBar* progress) : progress_(progress) {
    if (progress_) progress_->Begin();
  }
  ~CProgressScope() {
    if (progress_) progress_->End();
  }
  CProgressScope(const CProgressScope&) = delete;
  CProgressScope& operator=(const CProgressScope&) = delete;

 private:
  CProgressBar* progress_;
};

// Created by every format class; bound to the main window's bar.
class CProgressBarLoading : public CProgressBar {
 public:
  CProgressBarLoading();
};

// Created by the filter registry, resize and rotation; bound to the main window's bar.
class CProgressBarFilter : public CProgressBar {
 public:
  CProgressBarFilter();
};
