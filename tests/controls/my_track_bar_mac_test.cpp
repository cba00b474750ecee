#include <gtest/gtest.h>

#include <QLineEdit>
#include <cmath>
#include <string>
#include <vector>

#include "controls/control_fixture.h"
#include "controls/my_track_bar_mac.h"

using namespace controls_test;

namespace {

// Counts paints to show what a setter asks for.
class CountingSlider : public TMyTrackBarMac {
 public:
  using TMyTrackBarMac::TMyTrackBarMac;
  int paints = 0;

 protected:
  void PaintContent(TCanvas& target) override {
    ++paints;
    TMyTrackBarMac::PaintContent(target);
  }
};

int TextHeightOf(const TMyTrackBarMac& slider) {
  TCanvas measure;
  measure.Font = slider.Font();
  return measure.TextHeight("123");
}

// --- values -------------------------------------------------------------------------------------

TEST(Slider, SnapsToTheStepThenClamps) {
  struct Case {
    double min, max, frequency, value, expected;
  };
  const Case cases[] = {
      {0, 10, 1, 7.5, 8},   {0, 10, 1, 7.49, 7},  {0, 10, 1, -3, 0},      {0, 10, 1, 12, 10},
      {1, 10, 4, 1.9, 1},   {1, 10, 4, 10, 10},   {1, 10, 4, 5.9, 4},   {1, 10, 4, 2, 4},     {0, 1, 0.25, 0.375, 0.5},
      {-5, 5, 2, -3, -2},   {0, 10, 0, 3.3, 3.3}, {0, 10, -1, 3.3, 3.3},  {0, 10, 1, NAN, 0},
      {5, 3, 1, 4, 3},  // a reversed range: the last clamp wins, nothing divides
  };
  for (const Case& c : cases) {
    TMyTrackBarMac s;
    s.SetDProperty(0, c.min), s.SetDProperty(1, c.max), s.SetDProperty(2, c.frequency);
    EXPECT_EQ(s.checkPosition(c.value), c.expected) << c.min << ".." << c.max << " step " << c.frequency << " value " << c.value;
    s.SetDProperty(3, c.value);
    EXPECT_EQ(s.GetDProperty(3), c.expected);
  }
}

TEST(Slider, ARangeOrStepChangeResnapsWithoutOnChange) {
  TMyTrackBarMac s;
  int changes = 0;
  s.OnChange = [&](QObject*) { ++changes; };
  s.SetDProperty(3, 12);  // before widening Max: clamped to the old range
  EXPECT_EQ(s.Position(), 10);
  s.SetDProperty(1, 100);
  s.SetDProperty(3, 12);
  EXPECT_EQ(s.Position(), 12);
  s.SetDProperty(2, 5);
  EXPECT_EQ(s.Position(), 10);
  s.SetDProperty(1, 8);
  EXPECT_EQ(s.Position(), 8);
  s.SetDProperty(9, 3);  // unknown index: nothing stored, the position re-checked only
  EXPECT_EQ(s.Position(), 8);
  EXPECT_EQ(s.GetDProperty(0), 0);
  EXPECT_EQ(s.GetDProperty(1), 8);
  EXPECT_EQ(s.GetDProperty(2), 5);
  EXPECT_EQ(s.GetDProperty(4), 0.0);
  EXPECT_EQ(changes, 0);
  // Published properties write through the same setters.
  EXPECT_TRUE(s.setProperty("Position", 2.4));
  EXPECT_EQ(s.Position(), 0);
  EXPECT_TRUE(s.setProperty("Frequency", 1.0));
  EXPECT_TRUE(s.setProperty("Position", 2.4));
  EXPECT_EQ(s.property("Position").toDouble(), 2);
}

TEST(Slider, GeometryWithoutARangeDividesByNothing) {
  TMyTrackBarMac s;
  s.resize(128, 42);
  s.SetDProperty(3, 5);
  EXPECT_EQ(s.GetSliderRect().Left, 59);  // 5 * (128 - 10) / 10
  EXPECT_EQ(s.GetSliderPos(59), 5);
  EXPECT_EQ(s.GetSliderMove(-59), -5);
  s.SetDProperty(1, 0);  // Max = Min
  EXPECT_EQ(s.GetSliderRect().Left, 0);
  EXPECT_EQ(s.GetSliderPos(40), 0);
  EXPECT_EQ(s.GetSliderMove(40), 0);
  s.SetDProperty(1, 10), s.SetDProperty(3, 5);
  s.resize(10, s.height());  // no wider than the knob
  EXPECT_EQ(s.GetSliderRect().Left, 0);
  EXPECT_EQ(s.GetSliderPos(40), 0);
  s.SetDProperty(2, 0);
  EXPECT_EQ(s.GetSliderRect().Left, 0);
}

// --- sizes --------------------------------------------------------------------------------------

TEST(Slider, HeightFollowsTheKnobAndTheMeasuredFont) {
  TMyTrackBarMac s;
  const int text = TextHeightOf(s);
  s.SetIProperty(41, 16);
  EXPECT_EQ(s.height(), 16 + text + 2);
  s.resize(200, 80);  // the form cannot make it taller
  EXPECT_EQ(s.height(), 16 + text + 2);
  EXPECT_EQ(s.width(), 200);
  s.SetIProperty(41, 30);
  EXPECT_EQ(s.height(), 30 + text + 2);
  s.SetBProperty(33, false);
  s.SetIProperty(41, 16);
  EXPECT_EQ(s.height(), 16);
  s.SetBProperty(33, true);
  s.SetBProperty(35, true);  // compact: the larger of the knob and one line of text
  EXPECT_EQ(s.height(), std::max(16, text + 2));
  s.SetIProperty(41, 40);
  EXPECT_EQ(s.height(), 40);
}

// --- painting -----------------------------------------------------------------------------------

class SliderPaint : public ShownForm {
 protected:
  void SetUp() override {
    ShownForm::SetUp();
    s = new CountingSlider(&form);
    s->SetBProperty(33, false);  // no label: 16 rows, bar (5, 4, 123, 12)
    s->SetBProperty(37, false);
    s->resize(128, 42);
    s->show();
    QTest::qWait(1);
  }
  CountingSlider* s = nullptr;
};

TEST_F(SliderPaint, BarEndMarksAndKnob) {
  for (bool buffered : {true, false}) {
    s->SetBProperty(34, buffered);
    s->SetDProperty(3, 5);  // knob at x = 59
    const QImage i = Shot(*s);
    ASSERT_EQ(i.height(), 16);
    EXPECT_EQ(At(i, 30, 3), kFormColor);
    EXPECT_EQ(At(i, 30, 4), clBlack);
    EXPECT_EQ(At(i, 30, 8), clGray);
    EXPECT_EQ(At(i, 121, 10), clGray);
    EXPECT_EQ(At(i, 30, 11), clBlack);
    EXPECT_EQ(At(i, 30, 12), kFormColor);
    // End marks run from the bar's top to the bottom of the control.
    for (int y = 4; y < 16; ++y) {
      EXPECT_EQ(At(i, 5, y), clBlack) << y;
      EXPECT_EQ(At(i, 122, y), clBlack) << y;
    }
    EXPECT_EQ(At(i, 4, 14), kFormColor);
    EXPECT_EQ(At(i, 123, 14), kFormColor);
    // The knob: outline black, filled silver while not focused.
    EXPECT_EQ(At(i, 59, 0), clBlack);
    EXPECT_EQ(At(i, 68, 15), clBlack);
    EXPECT_EQ(At(i, 64, 8), clSilver);
    EXPECT_EQ(At(i, 58, 8), clGray);
    EXPECT_EQ(At(i, 69, 8), clGray);
  }
  s->setFocus();
  EXPECT_EQ(At(Shot(*s), 64, 8), clWhite);
  s->SetCProperty(13, 0x00FFFF);
  EXPECT_EQ(At(Shot(*s), 64, 8), 0x00FFFF);
  s->SetBProperty(30, true);  // an ellipse: its corner shows the bar, its middle the fill
  const QImage round = Shot(*s);
  EXPECT_EQ(At(round, 64, 8), 0x00FFFF);
  EXPECT_EQ(At(round, 59, 0), kFormColor);
}

TEST_F(SliderPaint, TheBarGradientUntilBothColoursAreEqual) {
  s->SetDProperty(3, 10);  // knob out of the way at the right
  s->SetCProperty(10, 0x000010);
  s->SetCProperty(11, 0x0000FF);
  const QImage i = Shot(*s);
  // Column i of the bar (left 5, width 118) has red trunc(i * (255 - 16) / 118 + 16).
  for (int x = 6; x < 118; ++x) {
    const double step = (255.0 - 16.0) / 118.0;
    const int expected = static_cast<int>((x - 5) * step + 16);
    EXPECT_EQ(At(i, x, 8), expected) << x;
  }
  EXPECT_EQ(At(i, 30, 4), clBlack);  // the outline over it
  // Equal colours: a flat fill of the first.
  s->SetCProperty(11, 0x000010);
  EXPECT_EQ(At(Shot(*s), 100, 8), 0x000010);
  // An index the slider does not have changes nothing but still repaints.
  const QImage before = Shot(*s);
  const int paints = s->paints;
  for (int index : {9, 15, 20}) s->SetCProperty(index, clRed);
  s->SetBProperty(38, true);
  s->SetIProperty(43, 99);
  s->SetASProperty(5, "x");
  s->SetRectProperty(51, {1, 2, 3, 4});
  QTest::qWait(20);
  EXPECT_GT(s->paints, paints);
  EXPECT_EQ(Shot(*s), before);
  EXPECT_EQ(s->ValueTextRect(), TRect{});
}

TEST_F(SliderPaint, ValueTextAndLabel) {
  s->SetBProperty(37, true);
  s->SetBProperty(33, true);
  s->SetASProperty(4, "Radius");
  s->SetBProperty(31, false);
  s->SetDProperty(2, 0.5);
  s->SetDProperty(3, 0.5);
  EXPECT_EQ(s->GetFormatString(s->Position()), "0.50");
  const QImage i = Shot(*s);
  const int h = s->height();
  EXPECT_EQ(s->ValueTextRect(), (TRect{128 - 96, 0, 128, h - 16}));
  // The label's ink lies at the top left, the value's at the top right, inside its rectangle.
  auto ink = [&](int x1, int x2) {
    int n = 0;
    for (int y = 0; y < h - 16; ++y)
      for (int x = x1; x < x2; ++x) n += At(i, x, y) != kFormColor;
    return n;
  };
  EXPECT_GT(ink(0, 30), 0);
  EXPECT_GT(ink(100, 124), 0);
  EXPECT_EQ(ink(124, 128), 0);
  s->SetBProperty(31, true);
  EXPECT_EQ(s->GetFormatString(0.5), "0");
  EXPECT_EQ(s->GetFormatString(2.5), "2");
}

// --- mouse --------------------------------------------------------------------------------------

class SliderMouse : public SliderPaint {
 protected:
  void SetUp() override {
    SliderPaint::SetUp();
    s->OnChange = [this](QObject*) { events.push_back("change " + std::to_string(s->Position())); };
    s->OnClick = [this](QObject*) { events.push_back("click"); };
    s->OnMouseDown = [this](QObject*, TMouseButton, TShiftState, int x, int y) {
      events.push_back("down " + std::to_string(x) + "," + std::to_string(y));
    };
    s->OnMouseUp = [this](QObject*, TMouseButton, TShiftState, int, int) { events.push_back("up"); };
  }
  void Press(int x, int y) { QTest::mousePress(s, Qt::LeftButton, {}, QPoint(x, y)); }
  void Move(int x, int y) { QTest::mouseMove(s, QPoint(x, y)); }
  void Release(int x, int y) { QTest::mouseRelease(s, Qt::LeftButton, {}, QPoint(x, y)); }

  std::vector<std::string> events;
};

TEST_F(SliderMouse, DraggingTheKnob) {
  Press(5, 8);
  EXPECT_TRUE(s->hasFocus());
  Move(5 + 59, 8);
  EXPECT_EQ(s->Position(), 5);
  Move(5 + 300, 8);
  EXPECT_EQ(s->Position(), 10);
  Move(5 + 12, 8);
  EXPECT_EQ(s->Position(), 1);
  Release(5 + 12, 8);
  EXPECT_EQ(events, (std::vector<std::string>{"down 5,8", "change 1.000000", "up"}));
  // A drag that ends where it began changes nothing.
  events.clear();
  Press(20, 8), Move(40, 8), Move(20, 8), Release(20, 8);
  EXPECT_EQ(events, (std::vector<std::string>{"down 20,8", "up"}));
}

TEST_F(SliderMouse, AClickOnTheBarJumpsAndDrags) {
  Press(64, 8);  // zone left is 5: the value at 59 pixels
  EXPECT_EQ(s->Position(), 5);
  Move(64 + 24, 8);
  EXPECT_EQ(s->Position(), 7);
  Release(64 + 24, 8);
  EXPECT_EQ(events, (std::vector<std::string>{"down 64,8", "change 7.000000", "up"}));
}

TEST_F(SliderMouse, IntegerSlidersReportOnlyIntegerChanges) {
  s->SetDProperty(2, 0.1);
  s->SetDProperty(3, 3);
  // 3 to about 3.4: the integer part stays.
  const int x = s->GetSliderRect().Left + 5;
  Press(x, 8), Move(x + 5, 8), Release(x + 5, 8);
  EXPECT_NEAR(s->Position(), 3.4, 1e-9);
  EXPECT_EQ(events, (std::vector<std::string>{"down " + std::to_string(x) + ",8", "up"}));
  events.clear();
  s->SetBProperty(31, false);
  s->SetDProperty(3, 3);
  Press(x, 8), Move(x + 5, 8), Release(x + 5, 8);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].rfind("change 3.4", 0), 0u);
}

TEST_F(SliderMouse, CompactModeCountsThePressAtTheKnobCentre) {
  s->SetBProperty(35, true);
  s->SetDProperty(3, 5);  // knob (59, h - 16, 69, h)
  const int h = s->height();
  EXPECT_EQ(At(Shot(*s), 30, h - 8), kFormColor);  // no bar while idle
  Press(2, 1);
  const int cy = h - 16 + 8;
  EXPECT_EQ(events, (std::vector<std::string>{"down 64," + std::to_string(cy)}));
  EXPECT_EQ(s->Position(), 5);
  EXPECT_EQ(At(Shot(*s), 30, h - 8), clGray);  // the bar shows while dragging
  Move(64 + 12, cy);
  EXPECT_EQ(s->Position(), 6);
  Release(64 + 12, cy);
  EXPECT_EQ(At(Shot(*s), 30, h - 8), kFormColor);
  EXPECT_EQ(events.back(), "up");
  EXPECT_EQ(events[1], "change 6.000000");
}

class SliderValueText : public SliderMouse {
 protected:
  void SetUp() override {
    SliderMouse::SetUp();
    s->SetBProperty(33, true);
    s->SetBProperty(37, true);
    Shot(*s);  // paints the value text, which places its rectangle
  }
};

TEST_F(SliderValueText, AClickOnTheValueIsAClickUnlessEditBoxIsSet) {
  Press(100, 3), Release(100, 3);
  EXPECT_EQ(events, (std::vector<std::string>{"down 100,3", "click", "up"}));
  EXPECT_FALSE(s->EditChild()->isVisible());
  events.clear();
  s->SetBProperty(36, true);
  Press(100, 3), Release(100, 3);
  EXPECT_EQ(events, (std::vector<std::string>{"down 100,3", "up"}));
  ASSERT_TRUE(s->EditChild()->isVisible());
  EXPECT_TRUE(s->EditChild()->hasFocus());
  EXPECT_EQ(s->EditChild()->geometry(), QRect(32, 0, 96, s->height() - 16));
}

TEST_F(SliderValueText, TheValueTextRectangleStaysWhenThePositionIsNotShown) {
  auto fresh = new TMyTrackBarMac(&form);
  fresh->SetBProperty(37, false);
  fresh->SetBProperty(36, true);
  fresh->show();
  Shot(*fresh);
  EXPECT_EQ(fresh->ValueTextRect(), TRect{});
  QTest::mouseClick(fresh, Qt::LeftButton, {}, QPoint(100, 3));
  EXPECT_FALSE(fresh->EditChild()->isVisible());
}

TEST_F(SliderValueText, TheEditBoxTakesNumbersWithAPoint) {
  s->SetBProperty(36, true);
  s->SetBProperty(31, false);
  s->SetDProperty(2, 0.25);
  s->SetDProperty(3, 0.5);
  Press(100, 3), Release(100, 3);
  QLineEdit* edit = s->EditChild();
  ASSERT_TRUE(edit->hasFocus());
  EXPECT_EQ(edit->text(), "0.5");  // always with a point, whatever the user's locale
  edit->selectAll();
  QTest::keyClicks(edit, "7,2a5x");  // comma and letters are dropped
  EXPECT_EQ(edit->text(), "725");
  edit->clear();
  QTest::keyClicks(edit, "-7.26");
  EXPECT_EQ(edit->text(), "-7.26");
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, "2.6");
  EXPECT_EQ(edit->text(), "-7.2.6");
  edit->setText("7.3junk");
  events.clear();
  QTest::keyClick(edit, Qt::Key_Return);  // gives the focus back, which ends the edit
  EXPECT_TRUE(s->hasFocus());
  EXPECT_FALSE(edit->isVisible());
  EXPECT_EQ(s->Position(), 7.25);
  EXPECT_EQ(events, (std::vector<std::string>{"change 7.250000"}));
}

TEST_F(SliderValueText, TheEditBoxOfAnIntegerSlider) {
  s->SetBProperty(36, true);
  s->SetDProperty(3, 4);
  Press(100, 3), Release(100, 3);
  QLineEdit* edit = s->EditChild();
  edit->selectAll();
  QTest::keyClicks(edit, "6.7");  // no point in an integer slider
  EXPECT_EQ(edit->text(), "67");
  edit->setText("4");  // the same value: no OnChange
  events.clear();
  s->setFocus();
  EXPECT_EQ(s->Position(), 4);
  EXPECT_TRUE(events.empty());
  // Text that is no number reads as 0, then clamps.
  s->SetDProperty(0, 2);
  Press(100, 3), Release(100, 3);
  edit->setText("abc");
  s->setFocus();
  EXPECT_EQ(s->Position(), 2);
  edit->show(), edit->setFocus(), edit->setText("nan");
  s->setFocus();
  EXPECT_EQ(s->Position(), 2);
}

}  // namespace

namespace {

TEST_F(SliderValueText, ASliderDestroyedWhileEditingLeavesNothingBehind) {
  s->SetBProperty(36, true);
  Press(100, 3), Release(100, 3);
  ASSERT_TRUE(s->EditChild()->hasFocus());
  delete s;
  s = nullptr;
  QTest::keyClick(&form, Qt::Key_Left);
  EXPECT_EQ(form.keys, (std::vector<int>{Qt::Key_Left}));
}

}  // namespace
