/*
 * Drives a real button on a shown form through its numbered property setters and synthetic events,
 * then compares grabbed pixels and recorded callbacks with worked-out values. The fixture puts a
 * new button on the form for each test. Expected() models the plain face, and the width test and
 * the disabled test both measure against it. Each state change comes before the grab, since an
 * image keeps the look of the moment it was taken.
 */
#include <gtest/gtest.h>

#include <QEnterEvent>

#include "controls/control_fixture.h"
#include "controls/my_button.h"

using namespace controls_test;

namespace {

class Button : public ShownForm {
 protected:
  void SetUp() override {
    ShownForm::SetUp();
    b = new TMyButton(&form);
    b->SetASProperty(4, "");
    b->move(200, 200);  // away from the pointer, which rests at the form's corner
    b->show();
    // Runs the event loop briefly, so events pending from show() are handled before a test grabs
    // pixels or sends input.
    QTest::qWait(1);
  }
  TMyButton* b = nullptr;
};

// The pixel at (x, y) of a 128 x 42 flat button with border width bw: border ring, edges at bw in.
TColor Expected(int x, int y, int bw, TColor face, TColor hi, TColor shadow, TColor border) {
  // Walks the rings from the outside in. Rings below bw are border and ring bw carries the light
  // and dark edges, so with bw = 0 the outermost ring is already the edge.
  for (int k = 0; k <= bw; ++k) {
    const int l = k, t = k, r = 127 - k, btm = 41 - k;
    const bool onFrame = ((y == btm || y == t) && x >= l && x <= r) || ((x == l || x == r) && y >= t && y <= btm);
    if (!onFrame) continue;
    const TColor brColour = k < bw ? border : shadow, tlColour = k < bw ? border : hi;
    // Testing the left side first gives the bottom-left corner of a ring the top-left colour. With
    // bw = 1, pixel (1, 40) is light, (2, 40) is dark and (126, 1) keeps the face colour.
    if (x == l || (y == t && x < r)) return tlColour;  // left side and top (without the top-right corner)
    if (x == r && y == t) return face;                 // never drawn
    return brColour;
  }
  return face;
}

TEST_F(Button, RaisedFaceEdgesAndBorderForEachWidth) {
  // Red differs from the face and from both edge colours, so a ring drawn in the wrong place or
  // order cannot pass for another.
  b->SetCProperty(14, clRed);  // off border
  for (int bw : {0, 1, 2}) {
    b->SetIProperty(40, bw);
    const QImage i = Shot(*b);
    for (int y = 0; y < 42; ++y)
      for (int x = 0; x < 128; ++x)
        ASSERT_EQ(At(i, x, y), Expected(x, y, bw, clSilver, clWhite, clGray, clRed)) << bw << ": " << x << "," << y;
  }
}

TEST_F(Button, PressedSwapsTheEdgesAndReversesTheGradient) {
  // A TColor holds red in its low byte, so with these two colours a gradient pixel equals its red
  // value and can be compared with a plain integer. Row 10 is 255 - 60.7, cut to 194, while
  // pressed and 60 once released.
  b->SetCProperty(10, 0x000000);
  b->SetCProperty(11, 0x0000FF);
  QTest::mousePress(b, Qt::LeftButton, {}, QPoint(60, 20));
  EXPECT_TRUE(b->Pressed());
  const QImage down = Shot(*b);
  // Sunken: from the second colour at the top toward the first.
  for (int y = 2; y < 40; ++y) EXPECT_EQ(At(down, 60, y), static_cast<int>(255 + y * (-255.0 / 42))) << y;
  EXPECT_EQ(At(down, 1, 20), clGray);   // left edge dark
  EXPECT_EQ(At(down, 126, 20), clWhite);  // right edge light
  QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(60, 20));
  const QImage up = Shot(*b);
  for (int y = 2; y < 40; ++y) EXPECT_EQ(At(up, 60, y), static_cast<int>(y * (255.0 / 42))) << y;
  EXPECT_EQ(At(up, 1, 20), clWhite);
  EXPECT_EQ(At(up, 126, 20), clGray);
}

// Properties 20 and 21 get the same colour, which keeps the hot face flat and lets one pixel stand
// for it. The search areas start at 2 to stay clear of the border, whose black would otherwise
// count as caption ink in the second shot.
TEST_F(Button, TheOnSetWhileThePointerIsOver) {
  b->SetASProperty(4, "MM");
  b->SetCProperty(20, clNavy);
  b->SetCProperty(21, clNavy);
  b->SetCProperty(25, clYellow);
  std::vector<std::string> events;
  b->OnMouseEnter = [&](QObject*) { events.push_back("enter"); };
  b->OnMouseLeave = [&](QObject*) { events.push_back("leave"); };
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  // sendEvent() delivers at once, so the hot state is in place before the grab, wherever the real
  // pointer is.
  QCoreApplication::sendEvent(b, &enter);
  const QImage hot = Shot(*b);
  EXPECT_EQ(At(hot, 5, 5), clNavy);
  EXPECT_NE(InkBox(hot, clYellow, {2, 2, 126, 40}), TRect{});
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(b, &leave);
  const QImage off = Shot(*b);
  EXPECT_EQ(At(off, 5, 5), clSilver);
  EXPECT_NE(InkBox(off, clBlack, {2, 2, 126, 40}), TRect{});
  EXPECT_EQ(events, (std::vector<std::string>{"enter", "leave"}));
}

TEST_F(Button, APictureAtTheLeftMovesThePressedCaption) {
  TBitmap picture(16, 10);
  picture.Canvas()->Brush = {clLime, bsSolid};
  picture.Canvas()->FillRect({0, 0, 16, 10});
  picture.Canvas()->SetPixel(0, 9, clFuchsia);  // bottom-left: the transparent colour
  picture.Canvas()->SetPixel(5, 5, clFuchsia);
  b->SetPictureProperty(50, &picture);
  b->SetASProperty(4, "Go");
  const QImage raised = Shot(*b);
  // The 10-pixel-high picture is centred in 42 rows: (42 - 10) / 2 = 16, hence rows 16 to 25. The
  // fuchsia corner does not shrink the box, because other lime pixels remain in its row and
  // column.
  EXPECT_EQ(InkBox(raised, clLime, {0, 0, 128, 42}), (TRect{4, 16, 20, 26}));
  // Picture pixel (5, 5) lands at (4 + 5, 16 + 5) = (9, 21). With property 31 set, the face shows
  // through there.
  EXPECT_EQ(At(raised, 9, 21), clFuchsia);  // opaque while Transparent is false
  b->SetBProperty(31, true);
  EXPECT_EQ(At(Shot(*b), 9, 21), clSilver);

  // Starts past the picture's right edge at 20. The pressed search below starts at 2 instead,
  // because the caption moves 12 pixels to the left and may leave this area.
  const TRect textArea{22, 2, 126, 40};
  const int raisedLeft = InkBox(raised, clBlack, textArea).Left;
  QTest::mousePress(b, Qt::LeftButton, {}, QPoint(60, 20));
  const int pressedLeft = InkBox(Shot(*b), clBlack, {2, 2, 126, 40}).Left;
  QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(60, 20));
  EXPECT_EQ(raisedLeft - pressedLeft, 12);

  b->SetPictureProperty(50, nullptr);
  EXPECT_FALSE(b->HasPicture());
  EXPECT_EQ(InkBox(Shot(*b), clLime, {0, 0, 128, 42}), TRect{});
}

// The hatch colour is the face's complement per channel: 0xFF - 0xC0 = 0x3F. The loops take in the
// edge ring at 1, so hatch lines must run over the light and dark edges too, while pixels between
// them keep the raised look.
TEST_F(Button, ADisabledButtonIsCrossHatchedInTheComplementColour) {
  b->setEnabled(false);
  const QImage i = Shot(*b);
  for (int y = 1; y < 41; ++y)
    for (int x = 1; x < 127; ++x)
      ASSERT_EQ(At(i, x, y), HatchAt(x, y) ? 0x3F3F3F : Expected(x, y, 1, clSilver, clWhite, clGray, clBlack))
          << x << "," << y;
  // The outline in the pen the face left: the border colour.
  for (int x = 0; x < 128; ++x) EXPECT_EQ(At(i, x, 0), clBlack) << x;
}

// A release at x = 300 lies well outside the 128-pixel button and still clicks. The click arrives
// before the mouse-up callback, which receives the unclamped x.
TEST_F(Button, EveryReleaseIsAClickAndKeysDoNotPress) {
  std::vector<std::string> events;
  b->OnClick = [&](QObject*) { events.push_back("click"); };
  b->OnMouseDown = [&](QObject*, TMouseButton, TShiftState, int, int) { events.push_back("down"); };
  b->OnMouseUp = [&](QObject*, TMouseButton, TShiftState, int x, int) { events.push_back("up " + std::to_string(x)); };
  QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(300, 10));  // released after leaving
  EXPECT_EQ(events, (std::vector<std::string>{"down", "click", "up 300"}));
  EXPECT_FALSE(b->Pressed());
  events.clear();
  QTest::keyClick(b, Qt::Key_Return);
  QTest::keyClick(b, Qt::Key_Space);
  EXPECT_TRUE(events.empty());
}

}  // namespace
