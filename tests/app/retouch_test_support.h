// The main window with a spy on the commands it sends: each command's id and the bytes its first
// two arguments pointed at (sizes by command id; unknown commands keep no bytes).
#pragma once

#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "app/app_fixture.h"
#include "app/frames.h"
#include "controls/my_group_box.h"

namespace tvx::test {

struct s_SentCommand {
  int32_t id;
  std::vector<uint8_t> p1, p2;
  bool hasP1 = false;
  template <class T>
  T As(int arg = 1) const {
    T v{};
    const std::vector<uint8_t>& bytes = arg == 1 ? p1 : p2;
    if (bytes.size() >= sizeof v) std::memcpy(&v, bytes.data(), sizeof v);
    return v;
  }
};

class RetouchPanelTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    window->commandSpy = [this](int32_t id, const s_CommandParams& p) {
      s_SentCommand s{id, {}, {}, p.p1 != nullptr};
      const auto size = ArgumentSizes().find(id);
      if (size != ArgumentSizes().end()) {
        if (p.p1) s.p1.assign(static_cast<uint8_t*>(p.p1), static_cast<uint8_t*>(p.p1) + size->second.first);
        if (p.p2) s.p2.assign(static_cast<uint8_t*>(p.p2), static_cast<uint8_t*>(p.p2) + size->second.second);
      }
      sent.push_back(s);
    };
    right = window->frameMainRight;
    // As with a document open: every panel of the frame takes clicks.
    for (int32_t i = 0; i < right->PanelSlotCount; ++i) {
      TMyGroupBox* box = right->PanelSlots[static_cast<size_t>(i)].groupBox;
      right->SetPanelEnabled(box, 1);
      if (box) box->setEnabled(true);
    }
  }
  static const std::map<int32_t, std::pair<size_t, size_t>>& ArgumentSizes() {
    static const std::map<int32_t, std::pair<size_t, size_t>> sizes = {
        {11, {4, 0}},  {15, {4, 0}},  {16, {4, 0}},  {17, {4, 0}},  {42, {16, 0}}, {45, {4, 4}},   {46, {4, 0}},   {55, {4, 4}},   {69, {4, 0}},  {109, {4, 0}}, {113, {4, 0}},
        {164, {48, 0}}, {165, {48, 0}}, {166, {48, 0}}, {167, {4, 0}}};
    return sizes;
  }
  void MakeImage(int32_t w = 64, int32_t h = 48) {
    ASSERT_NE(window->ExecuteCommand(3, &w, &h), nullptr);
    sent.clear();
  }
  const s_SentCommand* Last(int32_t id) const {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
      if (it->id == id) return &*it;
    return nullptr;
  }
  int Count(int32_t id) const {
    int n = 0;
    for (const s_SentCommand& s : sent) n += s.id == id;
    return n;
  }
  // The ids sent, without the view's own commands (zoom, render, repaint, brush outline).
  std::vector<int32_t> Ids() const {
    std::vector<int32_t> ids;
    for (const s_SentCommand& s : sent)
      if (s.id != 1 && s.id != 13 && s.id != 14 && s.id != 161) ids.push_back(s.id);
    return ids;
  }

  TframeMainRight* right = nullptr;
  std::vector<s_SentCommand> sent;
};

}  // namespace tvx::test
