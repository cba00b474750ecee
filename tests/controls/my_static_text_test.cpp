/*
 * Paints a static text into an image and checks its face, text colours, text placement and mouse
 * behaviour. SetUp gives each test a fresh control on a shown form. Enter and Leave send hover
 * events straight to a widget, so a test sets the hot state without moving the real pointer. After
 * a change the control is shot again, and the image is compared pixel by pixel or searched for ink
 * of one colour.
 */
#include <gtest/gtest.h>

#include <QEnterEvent>

#include "controls/control_fixture.h"
#include "controls/my_static_text.h"

using namespace controls_test;

namespace {

class StaticText : public ShownForm {
 protected:
  void SetUp() override {
    ShownForm::SetUp();
    t = new TMyStaticText(&form);
    t->move(200, 100);  // away from the pointer, which rests at the form's corner
    t->show();
    // Lets the events from showing the control run before the test body starts.
    QTest::qWait(1);
  }
  static void Enter(QWidget* w) {
    // sendEvent delivers at once, so the hot state can be checked right after the call and the
    // event may live on the stack.
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(w, &e);
  }
  static void Leave(QWidget* w) {
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(w, &e);
  }
  TMyStaticText* t = nullptr;
};

TEST_F(StaticText, FlatFaceEdgeAndOutline) {
  t->SetASProperty(4, "");
  const QImage i = Shot(*t);
  // Dark edge down the left side and along the bottom; light outline (1, 0)-(127, 40).
  for (int y = 0; y < 41; ++y) EXPECT_EQ(At(i, 0, y), clGray) << y;
  for (int x = 0; x < 128; ++x) EXPECT_EQ(At(i, x, 41), clGray) << x;
  for (int x = 1; x < 128; ++x) {
    EXPECT_EQ(At(i, x, 0), clWhite) << x;
    EXPECT_EQ(At(i, x, 40), clWhite) << x;
  }
  for (int y = 0; y < 41; ++y) {
    EXPECT_EQ(At(i, 1, y), clWhite) << y;
    EXPECT_EQ(At(i, 127, y), clWhite) << y;
  }
  // ASSERT stops at the first wrong pixel; a wrong face colour would otherwise report up to 125 *
  // 39 failures.
  for (int y = 1; y < 40; ++y)
    for (int x = 2; x < 127; ++x) ASSERT_EQ(At(i, x, y), clSilver) << x << "," << y;
}

TEST_F(StaticText, GradientFaceInEitherDirection) {
  t->SetASProperty(4, "");
  t->SetCProperty(10, 0x000000);
  t->SetCProperty(11, 0xFF0000);
  const QImage down = Shot(*t);
  // The step divides by the full height of 42, not by the rows of the face, and the result is
  // truncated: row 20 gives 121.4, so 0x790000.
  for (int y = 1; y < 40; ++y) EXPECT_EQ(At(down, 60, y), static_cast<int>(y * (255.0 / 42)) << 16) << y;
  t->SetBProperty(31, true);
  const QImage across = Shot(*t);
  for (int x = 2; x < 127; ++x) EXPECT_EQ(At(across, x, 20), static_cast<int>(x * (255.0 / 128)) << 16) << x;
  // With both colours equal the face is flat in that colour.
  t->SetCProperty(11, 0x000000);
  EXPECT_EQ(At(Shot(*t), 100, 20), 0x000000);
}

TEST_F(StaticText, TextColourBySelectedOverHot) {
  t->SetASProperty(4, "MMMM");
  t->SetCProperty(15, clRed);
  t->SetCProperty(16, clBlue);
  t->SetCProperty(17, clLime);
  // The face inside the outline, so edge and outline pixels stay out of the search.
  const TRect area{2, 1, 127, 40};
  struct Case {
    bool hot, selected;
    TColor text;
  };
  for (const Case& c : {Case{false, false, clRed}, Case{true, false, clLime}, Case{true, true, clBlue},
                        Case{false, true, clBlue}}) {
    c.hot ? Enter(t) : Leave(t);
    t->SetBProperty(32, c.selected);
    EXPECT_EQ(t->Hot(), c.hot);
    const QImage i = Shot(*t);
    EXPECT_NE(InkBox(i, c.text, area), TRect{}) << c.hot << c.selected;
    // The other two colours must be absent, which shows that selected replaces hot rather than
    // mixing with it.
    for (TColor other : {clRed, clBlue, clLime}) {
      if (other != c.text) {
        EXPECT_EQ(InkBox(i, other, area), TRect{}) << c.hot << c.selected;
      }
    }
  }
}

TEST_F(StaticText, AlignmentAndLayoutPlaceTheText) {
  const QString text = "Sharpen";
  t->SetASProperty(4, text);
  t->resize(128, 42);
  TCanvas measure;
  measure.Font = t->Font();
  const int tw = measure.TextWidth(text), th = measure.TextHeight(text);
  // Ink need not start at the text's origin, so its offset is measured apart and added to each
  // expected position.
  const TRect ref = InkOfText(t->Font(), text);
  struct Case {
    TAlignment a;
    TTextLayout l;
    int x, y;
  };
  // The three cases use each alignment and each layout once. With a text 50 wide and 16 high, the
  // second would start at x = 74, y = 13.
  for (const Case& c : {Case{taLeftJustify, tlTop, 4, 2}, Case{taRightJustify, tlCenter, 128 - tw - 4, (42 - th) / 2},
                        Case{taCenter, tlBottom, (128 - tw) / 2, 42 - th - 2}}) {
    t->Alignment = c.a;
    t->Layout = c.l;
    // Alignment and Layout are assigned directly, so the test asks for the repaint itself.
    t->Repaint();
    const TRect ink = InkBox(Shot(*t), clBlack, {2, 1, 127, 40});
    EXPECT_EQ(ink.Left, c.x + ref.Left) << c.a;
    EXPECT_EQ(ink.Top, c.y + ref.Top) << c.l;
  }
}

TEST_F(StaticText, APressSelectsUntilCodeDeselects) {
  auto* other = new TMyStaticText(&form);
  other->move(200, 160);
  other->show();
  std::vector<std::string> events;
  t->OnMouseDown = [&](QObject*, TMouseButton, TShiftState, int, int) { events.push_back("down"); };
  t->OnClick = [&](QObject*) { events.push_back("click"); };
  t->OnMouseUp = [&](QObject*, TMouseButton, TShiftState, int, int) { events.push_back("up"); };
  t->OnMouseEnter = [&](QObject*) { events.push_back("enter"); };
  t->OnMouseLeave = [&](QObject*) { events.push_back("leave"); };
  Enter(t);
  QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(10, 10));
  Leave(t);
  // The click is reported before the button's release, so a handler for it runs ahead of
  // OnMouseUp.
  EXPECT_EQ(events, (std::vector<std::string>{"enter", "down", "click", "up", "leave"}));
  EXPECT_TRUE(t->Selected());
  EXPECT_TRUE(t->hasFocus());
  QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_TRUE(other->Selected());
  // Selecting one control does not clear another; a caller that wants a single selection must
  // clear the old one through property 32.
  EXPECT_TRUE(t->Selected());
  t->SetBProperty(32, false);
  EXPECT_FALSE(t->Selected());
}

TEST_F(StaticText, ADisabledEntryLooksTheSame) {
  t->SetASProperty(4, "Blur");
  const QImage enabled = Shot(*t);
  t->setEnabled(false);
  // Whole images are compared, so even slightly dimmed text would fail.
  EXPECT_EQ(Shot(*t), enabled);
}

}  // namespace
