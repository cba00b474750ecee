/*
 * Checks conventions the custom controls share: gradient arithmetic, the colour taken from a
 * parent, use counts of the units, the application-wide keyboard hook, and the scroll bar's
 * events. The hook has the strictest order: a track bar saves the current hook when it gains the
 * focus, installs its own, and puts the saved one back when it loses the focus or is destroyed.
 * The fixture therefore installs a program hook first and restores the earlier one last.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPalette>
#include <QWidget>
#include <memory>

#include "controls/control_base.h"
#include "controls/my_progress_bar.h"
#include "controls/my_scroll_bar.h"
#include "controls/my_track_bar_mac.h"
#include "controls/control_fixture.h"

using namespace controls_test;

namespace {

// Reads the red channel of one row, which is all that changes in the horizontal gradients below.
std::vector<int> Reds(const TBitmap& b, int y) {
  std::vector<int> reds;
  for (int x = 0; x < b.Width(); ++x) reds.push_back(qRed(b.Image().pixel(x, y)));
  return reds;
}

TEST(Gradients, StepsAreTruncatedAndNeverReachTheSecondColour) {
  TBitmap b(4, 2);
  // A TColor keeps red in its low byte, so this runs from black to red. Column i gets i * 255 / 4
  // truncated: 0, 63, 127, 191. The end colour 255 would belong to column 4, which is outside.
  GradHorizontal(*b.Canvas(), {0, 0, 4, 2}, ColorToQuad(0x000000), ColorToQuad(0x0000FF));
  EXPECT_EQ(Reds(b, 0), (std::vector<int>{0, 63, 127, 191}));
  EXPECT_EQ(Reds(b, 1), (std::vector<int>{0, 63, 127, 191}));

  // Vertical, all three channels, falling as well as rising; drawn at the rectangle's corner.
  TBitmap v(3, 6);
  v.Canvas()->Brush = {clWhite, bsSolid};
  v.Canvas()->FillRect({0, 0, 3, 6});
  // tagRGBQUAD lists blue, green, red, while the expected TColor values read blue, green, red from
  // the high byte down. Row 1 of the four has blue 10 + 10 / 4 = 12, green 200 - 50 = 150 and red
  // 63, giving 0x0C963F.
  GradVertical(*v.Canvas(), {1, 1, 3, 5}, tagRGBQUAD{10, 200, 0, 0}, tagRGBQUAD{20, 0, 255, 0});
  const TColor expected[4] = {0x0AC800, 0x0C963F, 0x0F647F, 0x1132BF};  // B 10,12,15,17 G 200,150,100,50 R 0,63,127,191
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(v.Canvas()->Pixel(1, 1 + i), expected[i]) << i;
    EXPECT_EQ(v.Canvas()->Pixel(2, 1 + i), expected[i]) << i;
  }
  // Right and bottom edges are exclusive, so row 5 stays white just like column 0 on the left.
  EXPECT_EQ(v.Canvas()->Pixel(0, 1), clWhite);
  EXPECT_EQ(v.Canvas()->Pixel(1, 5), clWhite);

  // System colour constants take their low three bytes as red, green and blue.
  TColorPair pair;
  pair.Prepare(clScrollBar, clBtnFace);
  ASSERT_TRUE(pair.differ);
  TBitmap s(3, 1);
  GradHorizontal(*s.Canvas(), {0, 0, 3, 1}, pair.first, pair.second);
  // The red values are 0 and 15, so three columns rise by 5 each.
  EXPECT_EQ(Reds(s, 0), (std::vector<int>{0, 5, 10}));

  // An empty rectangle draws nothing.
  GradHorizontal(*s.Canvas(), {2, 0, 2, 1}, pair.first, pair.second);
  GradVertical(*s.Canvas(), {0, 0, 3, 0}, pair.first, pair.second);
  EXPECT_EQ(Reds(s, 0), (std::vector<int>{0, 5, 10}));
}

TEST(ParentColor, PanelThenGroupBoxThenForm) {
  TForm form;
  form.SetColor(0x000001);
  auto* frame = new TFrame(&form);
  frame->SetColor(0x000002);
  auto* panel = new TPanel(frame);
  panel->SetColor(0x000003);
  auto* group = new TGroupBox(&form);
  group->SetColor(0x000004);
  auto* plain = new QWidget(&form);
  // The frame has its own colour, but by default the search passes it and takes the form's; the
  // flag makes it count.
  auto* onFrame = new TMyTrackBarMac(frame);
  EXPECT_EQ(GetParentColor(new TMyTrackBarMac(panel)), 0x000003);
  EXPECT_EQ(GetParentColor(new TMyTrackBarMac(group)), 0x000004);
  EXPECT_EQ(GetParentColor(new TMyTrackBarMac(plain)), 0x000001);
  EXPECT_EQ(GetParentColor(onFrame), 0x000001);  // a frame counts only for the progress bar
  EXPECT_EQ(GetParentColor(onFrame, true), 0x000002);
  TMyTrackBarMac orphan;
  EXPECT_EQ(GetParentColor(&orphan), clBtnFace);

  // No form above: the nearest parent that paints its background gives its colour.
  QWidget window;
  auto* frame2 = new QWidget(&window);
  QPalette palette = frame2->palette();
  palette.setColor(QPalette::Window, QColor(0x48, 0x50, 0x58));
  frame2->setPalette(palette);
  // A changed palette is not enough: only a parent that fills its background counts. The holder in
  // between does not fill its own and is skipped.
  frame2->setAutoFillBackground(true);
  auto* holder = new QWidget(frame2);
  // QColor takes red, green, blue, whereas TColor has blue on top, so 0x48, 0x50, 0x58 reads as
  // 0x585048.
  EXPECT_EQ(GetParentColor(new TMyTrackBarMac(holder)), 0x585048);
  EXPECT_EQ(GetParentColor(new TMyTrackBarMac(&window)), clBtnFace);
}

TEST(UnitEntries, CountTheirUses) {
  // The count is taken relative to its start, since other uses may be open. The progress bar and
  // scroll bar checks below do expect to start from zero.
  const int before = MyTrackBarMac::UseCount();
  MyTrackBarMac::Initialize();
  MyTrackBarMac::Initialize();
  MyTrackBarMac::Finalize();
  EXPECT_EQ(MyTrackBarMac::UseCount(), before + 1);
  MyTrackBarMac::Finalize();
  MyProgressBar::Initialize();
  EXPECT_EQ(MyProgressBar::UseCount(), 1);
  MyProgressBar::Finalize();
  MyScrollBar::initialization();
  EXPECT_EQ(MyScrollBar::UseCount(), 1);
  MyScrollBar::Finalization();
}

// --- the keyboard hook --------------------------------------------------------------------------

class KeyboardHook : public ShownForm {
 protected:
  void SetUp() override {
    ShownForm::SetUp();
    // The hook belongs to the whole application, so the previous one is kept and put back for the
    // tests that follow.
    saved = Application::OnMessage();
    // The program's own hook, bound to an object that dies before the form does.
    Application::SetOnMessage(TMessageHook(&programHookOwner, [this](tagMSG&, bool&) { ++programHookCalls; }));
    a = new TMyTrackBarMac(&form);
    b = new TMyTrackBarMac(&form);
    other = new QLineEdit(&form);
    b->move(0, 60), other->move(0, 120);
    // Widgets added to a form that is already visible stay hidden until shown, and a hidden widget
    // cannot take the focus.
    for (QWidget* w : std::initializer_list<QWidget*>{a, b, other}) w->show();
  }
  void TearDown() override {
    // Hiding has to come first. If the saved hook were set before, the focused control would then
    // overwrite it with the program hook it had kept.
    form.hide();  // the focused control gives the hook back
    Application::SetOnMessage(saved);
  }

  // Sends the key to the hook alone, without any widget. The result tells whether the hook
  // consumed it.
  bool Dispatch(int key) {
    tagMSG msg{nullptr, QEvent::KeyPress, key, {}};
    return Application::DispatchMessage(msg);
  }

  TMessageHook saved;
  QObject programHookOwner;
  int programHookCalls = 0;
  TMyTrackBarMac* a = nullptr;
  TMyTrackBarMac* b = nullptr;
  QLineEdit* other = nullptr;
};

TEST_F(KeyboardHook, PassesFromControlToControlAndBack) {
  a->setFocus();
  EXPECT_TRUE(Application::OnMessage().BelongsTo(a));
  b->setFocus();
  EXPECT_TRUE(Application::OnMessage().BelongsTo(b));
  other->setFocus();
  // After two handovers the program's hook is back, not a's: a had given the hook up before b
  // saved it.
  EXPECT_TRUE(Application::OnMessage().BelongsTo(&programHookOwner));
  Dispatch(Qt::Key_Left);
  EXPECT_EQ(programHookCalls, 1);
}

TEST_F(KeyboardHook, LeftAndRightAreConsumedOthersReachTheForm) {
  a->setFocus();
  for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Return, Qt::Key_Up, Qt::Key_Down, Qt::Key_A})
    QTest::keyClick(a, static_cast<Qt::Key>(key));
  EXPECT_EQ(form.keys, (std::vector<int>{Qt::Key_Return, Qt::Key_Up, Qt::Key_Down, Qt::Key_A}));
  // The arrow keys are swallowed without moving the slider; had they worked, Left and then Right
  // would have ended at 1.
  EXPECT_EQ(a->Position(), 0);
  EXPECT_TRUE(Dispatch(Qt::Key_Left));
  EXPECT_FALSE(Dispatch(Qt::Key_Tab));
  EXPECT_FALSE(Dispatch(Qt::Key_Down));
  // Tab still moves the focus.
  QTest::keyClick(a, Qt::Key_Tab);
  EXPECT_FALSE(a->hasFocus());
  // The control's hook replaces the program's while it has the focus and does not pass messages on
  // to it.
  EXPECT_EQ(programHookCalls, 0);
}

TEST_F(KeyboardHook, AControlDestroyedWhileHoldingItPutsBackWhatItSaved) {
  a->setFocus();
  // The control still has the focus here, so its destruction must also hand the hook back.
  delete a;
  a = nullptr;
  EXPECT_TRUE(Application::OnMessage().BelongsTo(&programHookOwner));
  Dispatch(Qt::Key_Left);
  EXPECT_EQ(programHookCalls, 1);
}

TEST_F(KeyboardHook, AHookSavedFromADestroyedControlIsNeverCalled) {
  a->setFocus();
  const TMessageHook kept = Application::OnMessage();  // someone keeps a's hook
  delete a;
  a = nullptr;
  // Installs a hook whose owner no longer exists. Its binding to the owner has to make it inert,
  // or the call would reach a deleted object.
  Application::SetOnMessage(kept);
  EXPECT_FALSE(Dispatch(Qt::Key_Left));
  // A dead hook does nothing at all: the key is reported as not consumed and does not fall through
  // to the program's hook.
  EXPECT_EQ(programHookCalls, 0);
  // b saves the dead hook on focus and puts it back; still never called.
  b->setFocus();
  other->setFocus();
  EXPECT_FALSE(Dispatch(Qt::Key_Left));
}

// --- the canvas scroll bar ----------------------------------------------------------------------

TEST(ScrollBar, PositionIsClampedAndEveryMoveRaisesOnScroll) {
  TMyScrollBar bar(Qt::Vertical);
  int scrolls = 0;
  bar.OnScroll = [&](QObject* sender) {
    EXPECT_EQ(sender, &bar);
    ++scrolls;
  };
  bar.SetMin(0);
  bar.SetMax(100);
  // 150 is limited to 100 before it is applied, so the move raises one event, with the limited
  // value.
  bar.SetPosition(150);
  EXPECT_EQ(bar.Position(), 100);
  EXPECT_EQ(scrolls, 1);
  bar.SetPosition(-5);
  EXPECT_EQ(bar.Position(), 0);
  EXPECT_EQ(scrolls, 2);
  bar.SetPosition(0);  // no move, no event
  EXPECT_EQ(scrolls, 2);
  bar.SetPosition(80);
  // The third event came from the move to 80. Lowering the maximum pulls the position to 50 and
  // raises the fourth.
  bar.SetMax(50);  // the range takes the position with it
  EXPECT_EQ(bar.Position(), 50);
  EXPECT_EQ(scrolls, 4);
  bar.triggerAction(QAbstractSlider::SliderSingleStepSub);  // as the user's click on an arrow
  EXPECT_EQ(bar.Position(), 49);
  EXPECT_EQ(scrolls, 5);
}

}  // namespace
