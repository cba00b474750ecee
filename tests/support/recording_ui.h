// User-interface hooks for tests: a progress bar that records what it is asked, scripted Esc presses
// and recorded message boxes. Installed for the lifetime of the object.
#pragma once

#include <string>
#include <vector>

#include "platform/os/ui_hooks.h"

namespace tvx::test {

class RecordingBar : public tvx::os::ProgressSink {
 public:
  void SetMin(int v) override { calls.push_back("min " + std::to_string(v)); }
  void SetMax(int v) override { calls.push_back("max " + std::to_string(v)); }
  void SetPosition(int v) override { calls.push_back("pos " + std::to_string(v)); positions.push_back(v); }
  void SetVisible(bool v) override { calls.push_back(v ? "show" : "hide"); visible = v; }

  std::vector<std::string> calls;
  std::vector<int> positions;
  bool visible = false;
};

class RecordingUi : public tvx::os::UiHooks {
 public:
  explicit RecordingUi(bool withBar = true);
  ~RecordingUi() override;

  tvx::os::ProgressSink* MainProgressBar() override { return withBar_ ? &bar : nullptr; }
  // Answers 1 on the pump call numbered `escAtPump` (1-based), 0 otherwise.
  int PumpMessages() override;
  void MessageBox(const std::string& text, const std::string& caption) override {
    boxes.push_back(caption + ": " + text);
  }

  RecordingBar bar;
  int pumps = 0;
  int escAtPump = 0;
  std::vector<std::string> boxes;

 private:
  bool withBar_;
  tvx::os::UiHooks* previous_;
};

}  // namespace tvx::test
