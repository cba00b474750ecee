// The few things long operations need of the user interface: a progress bar, a message pump that
// reports Esc, the mouse cursor and message boxes. Headless code gets a silent default; the program
// installs its own implementation at start.
#pragma once

#include <cstdint>
#include <string>

namespace tvx::os {

// Cursor numbers as the program uses them.
enum : int { kCursorDefault = 0, kCursorHourglass = -11 };

// An integer progress bar. The bar itself ignores positions outside [min, max].
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void SetMin(int value) = 0;
  virtual void SetMax(int value) = 0;
  virtual void SetPosition(int value) = 0;
  virtual void SetVisible(bool visible) = 0;
};

class UiHooks {
 public:
  virtual ~UiHooks() = default;

  // The main window's progress bar, or null when there is none (headless).
  virtual ProgressSink* MainProgressBar() { return nullptr; }

  // Handles every pending user-interface event. Returns 1 when an Esc key press was among them.
  // A quit request is left pending for the application's own loop.
  virtual int PumpMessages() { return 0; }

  virtual int GetCursor() { return cursor_; }
  virtual void SetCursor(int cursor) { cursor_ = cursor; }

  // The colour (0x00BBGGRR) of system colour `index` (0..30: scroll bar, background, active caption,
  // ..., button face = 15, ...). Headless code gets the classic fixed table; the program answers from
  // its widget palette. An index outside the table gives black.
  virtual uint32_t SystemColor(int index);

  // The main window's caption; headless code has none.
  virtual void SetMainCaption(const std::string& caption) { (void)caption; }

  // A modal message box with an OK button.
  virtual void MessageBox(const std::string& text, const std::string& caption) {
    (void)text;
    (void)caption;
  }

 private:
  int cursor_ = kCursorDefault;
};

// The hooks in force (the silent default until SetUiHooks).
UiHooks& Ui();

// Installs `hooks` (not owned); null restores the silent default. Returns the previous hooks.
UiHooks* SetUiHooks(UiHooks* hooks);

// While it lives, the hooks in force show no message box; everything else passes on to them. For an
// operation whose caller reports the failure itself in one box of its own.
class QuietMessageBoxes : public UiHooks {
 public:
  QuietMessageBoxes();
  ~QuietMessageBoxes() override;
  QuietMessageBoxes(const QuietMessageBoxes&) = delete;
  QuietMessageBoxes& operator=(const QuietMessageBoxes&) = delete;

  ProgressSink* MainProgressBar() override { return outer_->MainProgressBar(); }
  int PumpMessages() override { return outer_->PumpMessages(); }
  int GetCursor() override { return outer_->GetCursor(); }
  void SetCursor(int cursor) override { outer_->SetCursor(cursor); }
  uint32_t SystemColor(int index) override { return outer_->SystemColor(index); }
  void SetMainCaption(const std::string& caption) override { outer_->SetMainCaption(caption); }
  void MessageBox(const std::string&, const std::string&) override {}

 private:
  UiHooks* previous_;  // null for the silent default
  UiHooks* outer_;
};

}  // namespace tvx::os
