/*
 * Checks a colour picker whose field, lightness strip and ten edit boxes all act on one selected
 * colour. Tests enter the colour by property, mouse or typing, then read it back from
 * ColorSelect(), the boxes and the painted pixels. The change callback is recorded on the side,
 * because mouse input raises it while setting the property or typing does not. Expected pixels
 * come from the picker's own static conversions, which have a separate test with fixed numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "controls/control_fixture.h"
#include "controls/my_color_box_edited.h"

using namespace controls_test;
using P = TMyColorBoxEdited;

namespace {

class Picker : public ShownForm {
 protected:
  void SetUp() override {
    ShownForm::SetUp();
    p = new TMyColorBoxEdited(&form);
    // The layout and pixel tests, and the mouse positions, are worked out for this size of 305 x
    // 161; another size moves the field, strip, marker and boxes.
    p->setGeometry(8, 32, 305, 161);
    p->show();
    QTest::qWait(1);
    // Hooked up after show(), so the list holds just the changes a test causes itself.
    p->OnColorChange = [this](QObject* sender, TColor c) {
      EXPECT_EQ(sender, p);
      changes.push_back(c);
    };
  }
  // toInt() yields 0 for text that is not a number, so a blank box looks the same here as one
  // showing 0.
  std::vector<int> Boxes() const {
    std::vector<int> v;
    for (int i = 0; i < 10; ++i) v.push_back(p->EditBox(i)->text().toInt());
    return v;
  }
  TMyColorBoxEdited* p = nullptr;
  std::vector<TColor> changes;
};

// H, S and L run from 0 to 255 and are truncated, C, M, Y and K are rounded percentages. For
// 0x3264C8, R G B is 200, 100, 50: hue 20 degrees * 255 / 360 = 14.2 gives 14, saturation 150 /
// 250 * 255 = 153, lightness (200 + 50) / 2 = 125, and K = 1 - 200 / 255 = 21.6 % gives 22.
TEST_F(Picker, BoxesShowEachColourInEveryModel) {
  struct Case {
    TColor color;
    std::vector<int> boxes;  // R G B H S L C M Y K
  };
  const Case cases[] = {
      {0x8D008D, {141, 0, 141, 212, 255, 70, 0, 100, 0, 45}},   // the start colour
      {0x0000FF, {255, 0, 0, 0, 255, 127, 0, 100, 100, 0}},    // lightness 127.5 truncated
      {0x000000, {0, 0, 0, 0, 0, 0, 0, 0, 0, 100}},
      {0xFFFFFF, {255, 255, 255, 0, 0, 255, 0, 0, 0, 0}},
      {0x808080, {128, 128, 128, 0, 0, 128, 0, 0, 0, 50}},      // 49.8 rounds half up
      {0x3264C8, {200, 100, 50, 14, 153, 125, 0, 50, 75, 22}},
  };
  EXPECT_EQ(p->ColorSelect(), 0x8D008D);
  for (const Case& c : cases) {
    p->SetCProperty(21, c.color);
    EXPECT_EQ(Boxes(), c.boxes) << std::hex << c.color;
    EXPECT_EQ(p->ColorSelect(), c.color);
  }
  EXPECT_TRUE(changes.empty());
}

TEST(PickerConversions, BackFromHlsCmykAndHsv) {
  double r, g, b;
  // At full saturation and this lightness the largest channel is twice the lightness: 2 * 127 =
  // 254. The half lost when 127.5 was cut to 127 costs one step.
  P::HLSToRGB(0, 127, 255, &r, &g, &b);  // typed red comes back one short
  EXPECT_EQ(int(r), 254);
  EXPECT_EQ(int(g), 0);
  P::HLSToRGB(10, 100, 0, &r, &g, &b);  // no saturation: grey at the lightness
  EXPECT_EQ(r, 100);
  EXPECT_EQ(b, 100);
  // These are the boxes of (200, 100, 50). K was rounded up from 21.6 to 22, so the way back is
  // slightly darker: green is 0.5 * 0.78 * 255 + 0.5 = 99.95, cut to 99.
  P::CMYKToRGB(0, 50, 75, 22, &r, &g, &b);
  EXPECT_EQ(int(r), 199);  // (1 - 0.22) * 255 + 0.5
  EXPECT_EQ(int(g), 99);
  EXPECT_EQ(int(b), 50);
  P::CMYKToRGB(0, 100, 100, 0, &r, &g, &b);
  EXPECT_EQ(int(r), 255);
  EXPECT_EQ(int(g), 0);
  double h, s, v;
  P::RGBToHSV(200, 100, 50, &h, &s, &v);
  EXPECT_DOUBLE_EQ(h, 20.0 * 255 / 360);
  EXPECT_DOUBLE_EQ(s, 150.0 / 200 * 255);
  EXPECT_EQ(v, 200);
  P::RGBToHSV(0, 0, 0, &h, &s, &v);
  EXPECT_EQ(h + s + v, 0);
  // The third argument lies on a circle of length 6, so 7 becomes 1 and -1 becomes 5.
  EXPECT_EQ(P::HLS_Value(0.2, 0.8, 7), P::HLS_Value(0.2, 0.8, 1));  // wraps once
  EXPECT_EQ(P::HLS_Value(0.2, 0.8, -1), 0.2);                        // 5: past the rise
  // A system colour is split into bytes without being looked up: its index 15 sits in the low byte
  // and ends up as red, the third member of the struct.
  EXPECT_EQ(P::ColorToRGBQUAD(clBtnFace), (tagRGBQUAD{0, 0, 15, 0}));
}

TEST_F(Picker, LayoutOfTheProgramsPicker) {
  EXPECT_EQ(p->FieldRect(), (TRect{0, 0, 183, 96}));
  EXPECT_EQ(p->StripRect(), (TRect{198, 0, 228, 96}));
  EXPECT_EQ(p->SwatchRect(), (TRect{243, 0, 305, 96}));
  TCanvas measure;
  measure.Font = p->Font();
  const int tw = measure.TextWidth("0000"), th = measure.TextHeight("0123456789");
  // Centres the first of three rows in the 65 pixels below the field. With a text height of 13
  // this is 96 + 10.83 - 6 = 100; th / 2 is an integer division.
  const int y0 = static_cast<int>(96 + 65 / 3.0f * 0.5 - th / 2);
  const int tops3[] = {y0, static_cast<int>(y0 + 65 / 3.0f), static_cast<int>(y0 + 2 * (65 / 3.0f))};
  // Four rows share the span of three: 3 * 14.44 equals 2 * 21.67, so the first and last boxes of
  // the CMYK column line up with those of the other columns.
  const float r4 = 65 / 3.0f * 2 / 3;
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(p->EditBox(row)->geometry(), QRect(50, tops3[row], tw, th)) << row;
    EXPECT_EQ(p->EditBox(3 + row)->geometry(), QRect(151, tops3[row], tw, th)) << row;
  }
  for (int row = 0; row < 4; ++row)
    EXPECT_EQ(p->EditBox(6 + row)->geometry(), QRect(252, static_cast<int>(y0 + row * r4), tw, th)) << row;
  // The tag gives the colour model a box belongs to: 0 for R G B, 1 for H S L, 2 for C M Y K.
  const int tags[] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 2};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(GetTag(p->EditBox(i)), tags[i]);
  // Shown, the picker holds the keyboard hook without having the focus.
  EXPECT_TRUE(Application::OnMessage().BelongsTo(p));
  EXPECT_FALSE(p->hasFocus());
}

TEST_F(Picker, FieldStripAndSwatchPixels) {
  p->SetCProperty(21, 0x0000FF);
  const QImage i = Shot(*p);
  // The field: hue across, saturation down, lightness 128.
  const double hueStep = 255.0 / 183, satStep = 255.0 / 96;
  // Hue and saturation are summed step by step. Multiplying them out could differ in the last
  // bits, and floor() may turn that into another channel value.
  double s = 255;
  for (int y = 0; y < 96; ++y, s -= satStep) {
    double h = 0;
    for (int x = 0; x < 183; ++x, h += hueStep) {
      // Checks whole pixels rows at multiples of 7 and whole columns at multiples of 13. The skip
      // still runs the loop's increment, so h stays in step with x.
      if (x % 13 && y % 7) continue;
      double r, g, b;
      P::HLSToRGB(h, 128, s, &r, &g, &b);
      ASSERT_EQ(At(i, x, y), int(std::floor(r)) | int(std::floor(g)) << 8 | int(std::floor(b)) << 16) << x << "," << y;
    }
  }
  // The strip: the selected hue and saturation from lightness 255 at the top down.
  double v = 255;
  for (int y = 0; y < 96; ++y, v -= 255.0 / 96) {
    double r, g, b;
    P::HLSToRGB(0, v, 255, &r, &g, &b);
    EXPECT_EQ(At(i, 210, y), int(std::floor(r)) | int(std::floor(g)) << 8 | int(std::floor(b)) << 16) << y;
  }
  // The marker at the selected lightness (127.5: row 48), pointing at the strip's right edge.
  EXPECT_EQ(p->MarkerRect(), (TRect{228, 44, 232, 52}));
  EXPECT_EQ(At(i, 230, 48), clBlack);
  // The swatch: black outline, the selected colour inside.
  EXPECT_EQ(At(i, 243, 0), clBlack);
  // Rectangles exclude their right and bottom, so the last outline pixel of (243, 0, 305, 96) is
  // (304, 95).
  EXPECT_EQ(At(i, 304, 95), clBlack);
  EXPECT_EQ(At(i, 270, 50), 0x0000FF);
}

TEST_F(Picker, APickInTheFieldHoldsWhileTheButtonIsDown) {
  QTest::mousePress(p, Qt::LeftButton, {}, QPoint(50, 40));
  // A null picture gives -1, which makes the next comparison fail instead of reading pixels from
  // an empty image.
  const TColor picked = p->Picture().Image().isNull() ? -1 : At(p->Picture().Image(), 50, 40);
  EXPECT_EQ(p->ColorSelect(), picked);
  EXPECT_EQ(p->DragState(), P::kPicked);
  QTest::mouseMove(p, QPoint(120, 70));
  QTest::mouseMove(p, QPoint(130, 20));
  EXPECT_EQ(p->ColorSelect(), picked);
  QTest::mouseRelease(p, Qt::LeftButton, {}, QPoint(130, 20));
  QTest::mouseMove(p, QPoint(100, 20));
  // One report for the press and one for each of the two moves with the button down, all with the
  // held colour. The release and the later move add none.
  EXPECT_EQ(changes, (std::vector<TColor>{picked, picked, picked}));
  EXPECT_EQ(p->DragState(), P::kIdle);
  EXPECT_FALSE(p->hasFocus());  // a press does not take the focus
}

TEST_F(Picker, StripPressAndMarkerDragBeyondTheStrip) {
  p->SetCProperty(21, 0x0000FF);  // H 0, S 255
  QTest::mousePress(p, Qt::LeftButton, {}, QPoint(210, 48));  // lightness 127.5: pure red
  EXPECT_EQ(p->ColorSelect(), 0x0000FF);
  EXPECT_EQ(p->EditBox(P::L)->text(), "127");
  QTest::mouseRelease(p, Qt::LeftButton, {}, QPoint(210, 48));
  QTest::mousePress(p, Qt::LeftButton, {}, QPoint(229, 48));  // the marker
  EXPECT_EQ(p->DragState(), P::kMarker);
  // Positions past either end of the strip are clamped: above it the lightness is 255, which is
  // white, and below it 0, which is black.
  QTest::mouseMove(p, QPoint(229, -30));
  EXPECT_EQ(p->ColorSelect(), 0xFFFFFF);
  EXPECT_EQ(p->EditBox(P::L)->text(), "255");
  QTest::mouseMove(p, QPoint(400, 300));  // outside the control while captured
  EXPECT_EQ(p->ColorSelect(), 0x000000);
  EXPECT_EQ(p->EditBox(P::L)->text(), "0");
  QTest::mouseRelease(p, Qt::LeftButton, {}, QPoint(400, 300));
  EXPECT_EQ(changes, (std::vector<TColor>{0x0000FF, 0x0000FF, 0xFFFFFF, 0x000000}));
}

TEST_F(Picker, TypingInTheBoxes) {
  QLineEdit* red = p->EditBox(P::R);
  red->setFocus();
  EXPECT_EQ(red->palette().color(QPalette::Base), ToQColor(0xFFFFFF));
  red->setText("");
  QTest::keyClicks(red, "3a,0-0");  // only digits reach the box
  // The digits form 300, which keeps its low byte: 300 - 256 = 44 = 0x2C. The box is rewritten
  // with that value.
  EXPECT_EQ(red->text(), "44");
  EXPECT_EQ(p->ColorSelect(), 0x8D002C);
  QLineEdit* hue = p->EditBox(P::H);
  hue->setFocus();
  hue->setText("");
  QTest::keyClicks(hue, "1.5");  // no integer: hue 0
  // Typing in one model's box refreshes the others, so the red box must agree with the low byte of
  // the new colour.
  EXPECT_EQ(p->EditBox(P::R)->text().toInt(), p->ColorSelect() & 0xFF);
  QLineEdit* key = p->EditBox(P::K);
  key->setFocus();
  key->setText("");
  QTest::keyClicks(key, "100");
  EXPECT_EQ(p->ColorSelect(), 0x000000);
  EXPECT_EQ(key->text(), "100");  // the typed group is left as typed
  QTest::keyClick(key, Qt::Key_Return);
  EXPECT_TRUE(p->hasFocus());
  EXPECT_EQ(key->palette().color(QPalette::Base), ToQColor(0xC0C0C0));
  EXPECT_TRUE(changes.empty());
  EXPECT_TRUE(form.keys.empty());  // dropped characters reach no parent
}

TEST_F(Picker, SettingTheFocusColourResetsTheFocusedBox) {
  QLineEdit* box = p->EditBox(P::G);
  box->setFocus();
  p->SetCProperty(23, clYellow);
  EXPECT_EQ(box->palette().color(QPalette::Base), ToQColor(0xC0C0C0));
  // Focus has to leave the box first: setFocus() on a box that already has it sends no focus
  // event, and the new colour would not be applied.
  p->EditBox(P::B)->setFocus();
  box->setFocus();
  EXPECT_EQ(box->palette().color(QPalette::Base), ToQColor(clYellow));
}

}  // namespace
