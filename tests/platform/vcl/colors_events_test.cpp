/*
 * Checks colour conversion, object tags, notify events and the application's message hook. Colours
 * hold red in the lowest byte, while pixels hold it above green and blue, so most conversions swap
 * the two ends. Hooks and the message slot outlive a single test, so the tests that replace them
 * restore the previous ones.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "platform/os/ui_hooks.h"
#include "platform/vcl/colors.h"
#include "platform/vcl/events.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/message_hook.h"

namespace {

// Installs itself for its own lifetime: SetUiHooks returns the hooks that were there before, and
// the destructor puts them back.
class PaletteHooks : public tvx::os::UiHooks {
 public:
  PaletteHooks() : previous_(tvx::os::SetUiHooks(this)) {}
  ~PaletteHooks() override { tvx::os::SetUiHooks(previous_); }
  uint32_t SystemColor(int index) override { return index == 15 ? 0x123456 : 0; }

 private:
  tvx::os::UiHooks* previous_;
};

TEST(Colors, QuadsTakeTheStoredBytes) {
  // The quad lists blue, green, red and a reserved byte, so the lowest byte of the colour, 0x11,
  // comes third.
  EXPECT_EQ(ColorToQuad(0x00332211), (tagRGBQUAD{0x33, 0x22, 0x11, 0}));
  // System colour constants are not resolved: their low three bytes are the channels.
  EXPECT_EQ(ColorToQuad(clBtnFace), (tagRGBQUAD{0x00, 0x00, 0x0F, 0}));
  EXPECT_EQ(ToPixel(clRed), 0xFFFF0000u);
  EXPECT_EQ(ToPixel(0x00332211), 0xFF112233u);
  EXPECT_EQ(FromQColor(ToQColor(0x00332211)), 0x00332211);
}

TEST(Colors, SystemColoursComeFromTheProgramsHooks) {
  EXPECT_EQ(ColorToRGB(clBtnFace), tvx::os::UiHooks().SystemColor(15));
  PaletteHooks hooks;  // installed by the test program, seen inside the library
  EXPECT_EQ(ColorToRGB(clBtnFace), 0x123456u);
  // 0x123456 has red 0x56, green 0x34 and blue 0x12; the pixel puts them in the opposite order
  // under a full alpha.
  EXPECT_EQ(ToPixel(clBtnFace), 0xFF563412u);
  EXPECT_EQ(ColorToRGB(0x00ABCDEF), 0xABCDEFu);
}

TEST(Tag, AnyObjectCarriesOne) {
  QAction action(nullptr);
  QObject object;
  EXPECT_EQ(GetTag(&action), 0);
  SetTag(&action, 130);
  SetTag(&object, -7);
  EXPECT_EQ(GetTag(&action), 130);
  EXPECT_EQ(GetTag(&object), -7);
  EXPECT_EQ(GetTag(nullptr), 0);
}

TEST(Events, RaisedOnlyWhenSet) {
  TNotifyEvent click;
  RaiseEvent(click, nullptr);  // unset: nothing happens
  QObject* sender = nullptr;
  click = [&](QObject* s) { sender = s; };
  QObject me;
  RaiseEvent(click, &me);
  EXPECT_EQ(sender, &me);
}

TEST(MessageHook, AHookWhoseOwnerIsGoneIsNeverCalled) {
  const TMessageHook before = Application::OnMessage();
  int calls = 0;
  auto owner = std::make_unique<QObject>();
  // Ties the hook to owner. DispatchMessage returns what the hook leaves in handled.
  Application::SetOnMessage(TMessageHook(owner.get(), [&](tagMSG&, bool& handled) { ++calls, handled = true; }));
  tagMSG msg{nullptr, QEvent::KeyPress, Qt::Key_Left, {}};
  EXPECT_TRUE(Application::DispatchMessage(msg));
  owner.reset();
  EXPECT_FALSE(Application::DispatchMessage(msg));
  EXPECT_EQ(calls, 1);
  // A hook of no object lives as long as the slot holds it.
  Application::SetOnMessage(TMessageHook([&](tagMSG&, bool&) { ++calls; }));
  // The hook ran, as the count shows, but did not set handled, so the result is false.
  EXPECT_FALSE(Application::DispatchMessage(msg));
  EXPECT_EQ(calls, 2);
  // The hook refers to the local calls, so it must leave the slot before the test ends.
  Application::SetOnMessage(before);
}

TEST(MessageHook, SeesKeyPressesBeforeTheFocusedWidget) {
  const TMessageHook before = Application::OnMessage();
  TForm form;
  auto* edit = new QLineEdit(&form);
  form.show();
  form.activateWindow();
  // Without an active window the edit would not get the keyboard focus that the test relies on.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  edit->setFocus();
  std::vector<int> seen;
  Application::SetOnMessage(TMessageHook(&form, [&](tagMSG& msg, bool& handled) {
    seen.push_back(msg.key);
    handled = msg.key == Qt::Key_A;  // swallows 'a'
  }));
  QTest::keyClicks(edit, "abc");
  // The hook sees all three keys; the one it marks as handled does not reach the edit.
  EXPECT_EQ(edit->text(), "bc");
  EXPECT_EQ(seen, (std::vector<int>{Qt::Key_A, Qt::Key_B, Qt::Key_C}));
  Application::SetOnMessage(before);
}

}  // namespace
