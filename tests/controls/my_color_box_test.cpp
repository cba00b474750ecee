/*
 * Tests a square colour box that combines a strip, three channel bars, a cube with handles, a
 * swatch and a value panel. The fixture shows it at its starting side of 238, and the fixed pixel
 * positions hold for that side. Painted() forces a paint and returns the control's own picture,
 * against which colours are compared. Mouse tests press, move and release in order, checking the
 * drag state, the selected colour and the reports.
 */
#include <gtest/gtest.h>

#include "controls/control_fixture.h"
#include "controls/my_color_box.h"

using namespace controls_test;

namespace {

class ColorBox : public ShownForm {
 protected:
  void SetUp() override {
    ShownForm::SetUp();
    // Makes room for the largest side the control accepts, 560.
    form.resize(800, 700);
    b = new TMyColorBox(&form);
    b->move(0, 0);
    b->show();
    QTest::qWait(1);
    b->OnColorChange = [this](QObject*, TColor c) { changes.push_back(c); };
  }
  QImage Painted() {
    b->Repaint();
    return b->PictureB().Image();
  }
  TMyColorBox* b = nullptr;
  std::vector<TColor> changes;
};

TEST_F(ColorBox, SquareBetween180And560WithTheMarkerSizeByWidth) {
  EXPECT_EQ(b->width(), 238);
  EXPECT_EQ(b->MarkerSize(), 2);
  struct Case {
    int request, side, k;
  };
  // The width alone sets the side and is clamped to 180 to 560; the height of 100 is replaced.
  // Marker size 3 applies from 330 to 559, and 560 drops back to 2, so the cases sit on both sides
  // of each boundary.
  for (const Case& c : {Case{600, 560, 2}, Case{150, 180, 2}, Case{329, 329, 2}, Case{330, 330, 3},
                        Case{559, 559, 3}, Case{560, 560, 2}, Case{180, 180, 2}}) {
    b->resize(c.request, 100);
    QTest::qWait(1);
    EXPECT_EQ(b->width(), c.side) << c.request;
    EXPECT_EQ(b->height(), c.side) << c.request;
    EXPECT_EQ(b->MarkerSize(), c.k) << c.request;
  }
  // S is also the strip's left edge, so the literal 188 in the tests below belongs to side 238
  // alone.
  const TMyColorBox::Geometry g(238);
  EXPECT_EQ(g.S, 188);
  EXPECT_EQ(g.c, 94);
  EXPECT_EQ(g.dx, -13);
  EXPECT_EQ(g.m, 3);
  EXPECT_EQ(g.y0, 9);
  EXPECT_EQ(g.bx, 168);
  EXPECT_EQ(g.a, 81);
}

TEST_F(ColorBox, StripBarsAndSwatchPixels) {
  const QImage i = Painted();
  const int S = 188;
  EXPECT_EQ(TMyColorBox::ColorScheme(0), 0xFF00FF);
  // Row 1 of the strip (row 0 lies under the frame): black to the scheme's colour to nearly white,
  // then the grey ramp.
  const TColor q = TMyColorBox::ColorScheme(1 / 238.0);
  EXPECT_EQ(q, 0xFF00F3);
  EXPECT_EQ(At(i, S, 1), 0x000000);
  // At 7 / 21 of the way up from black, blue is 255 / 3 = 85 = 0x55 and red is 0xF3 / 3 = 81.
  EXPECT_EQ(At(i, S + 7, 1), 0x55 << 16 | 81);  // floor(q * 7 / 21) per channel
  EXPECT_EQ(At(i, S + 22, 1), q);
  EXPECT_EQ(At(i, S + 33, 1), 0xFF7FF9);  // floor((q - 255) * (1 - 11 / 22) + 255)
  EXPECT_EQ(At(i, S + 45, 1), 0xFDFDFD);  // floor(255 - 255 / 236)
  // The grey ramp falls by 255 / 236 per row, so it reaches exactly 0 at row 188 + 48 = 236.
  EXPECT_EQ(At(i, S + 45, S + 48), 0x000000);
  // The red bar: 254 in its first painted row, in column bx - 1.
  EXPECT_EQ(At(i, 167, 10), 0x0000FE);
  EXPECT_EQ(At(i, 175, 10), 0x00FE00);
  // The swatch square in the selected colour.
  EXPECT_EQ(At(i, 10, 10), 0x8D008D);
  EXPECT_EQ(At(i, 28, 28), 0x8D008D);
  EXPECT_TRUE(b->CubeRendered());
  b->SetCProperty(20, 0);
  // The flag drops as soon as the property is set, with no paint in between.
  EXPECT_FALSE(b->CubeRendered());
  double h, s, v, hh, l, ss;
  // Magenta lies at 300 degrees in both models: 300 * 255 / 360 = 212.5, cut to 212.
  TMyColorBox::RGBToHSV(255, 0, 255, &h, &s, &v);
  TMyColorBox::RGBToHLS(255, 0, 255, &hh, &l, &ss);
  EXPECT_EQ(static_cast<int>(h), 212);
  EXPECT_EQ(static_cast<int>(hh), 212);
}

TEST_F(ColorBox, DraggingABarMarkerAndACubeHandle) {
  Painted();
  const int yR = b->BarMarkerY(0);
  QTest::mousePress(b, Qt::LeftButton, {}, QPoint(170, yR));
  EXPECT_EQ(b->DragState(), 0);
  // Positions beyond the bar are clamped, so red goes to 255 above it and to 0 below it while
  // green and blue stay. The press itself has already reported the unchanged colour, which makes
  // three changes in all.
  QTest::mouseMove(b, QPoint(170, -40));
  EXPECT_EQ(b->ColorSelect(), 0x8D00FF);
  QTest::mouseMove(b, QPoint(170, 400));  // outside the control, still captured
  EXPECT_EQ(b->ColorSelect(), 0x8D0000);
  QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(170, 400));
  EXPECT_EQ(changes, (std::vector<TColor>{0x8D008D, 0x8D00FF, 0x8D0000}));

  b->SetCProperty(21, 0x000080);
  Painted();
  const QPoint red = b->Handle(0);
  QTest::mousePress(b, Qt::LeftButton, {}, red);
  EXPECT_EQ(b->DragState(), 3);
  const TMyColorBox::Geometry g(238);
  // Red grows to the left along this axis: x = 0 gives 255 and x = ox gives 0. Only x moves, and
  // the other two channels stay 0.
  QTest::mouseMove(b, QPoint(0, red.y()));
  EXPECT_EQ(b->ColorSelect(), 0x0000FF);
  QTest::mouseMove(b, QPoint(g.ox, red.y()));
  EXPECT_EQ(b->ColorSelect(), 0x000000);
  QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(g.ox, red.y()));
  EXPECT_EQ(b->DragState(), TMyColorBox::kIdle);
}

TEST_F(ColorBox, StripPickAndACapturedDragOutsideTheControl) {
  const QImage i = Painted();
  QTest::mousePress(b, Qt::LeftButton, {}, QPoint(188 + 30, 60));
  EXPECT_EQ(b->DragState(), TMyColorBox::kStrip);
  EXPECT_EQ(b->ColorSelect(), At(i, 188 + 30, 60));
  const TColor picked = b->ColorSelect();
  // Unlike a bar drag, a strip drag outside the picture is not clamped. It keeps the last colour
  // but still reports it, hence two equal entries.
  QTest::mouseMove(b, QPoint(400, 60));  // beyond the picture: the colour stays
  EXPECT_EQ(b->ColorSelect(), picked);
  QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(400, 60));
  EXPECT_EQ(changes, (std::vector<TColor>{picked, picked}));
}

TEST_F(ColorBox, ThePanelButtonCyclesTheValuePanel) {
  Painted();
  const TRect panel{1, 191, 187, 237};
  // Painted pixels hold real RGB values, so the system colour must be resolved before it can be
  // matched.
  const TColor text = static_cast<TColor>(ColorToRGB(clWindowText));
  EXPECT_NE(InkBox(Painted(), text, panel), TRect{});
  // The panel starts in mode 0 and each click steps it through 1, 2 and back to 0. Text in this
  // colour appears in mode 0 alone.
  for (int mode : {1, 2, 0}) {
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(185, 189));
    EXPECT_EQ(b->PanelMode(), mode);
    EXPECT_EQ(InkBox(Painted(), text, panel) != TRect{}, mode == 0) << mode;
  }
  EXPECT_TRUE(changes.empty());
}

}  // namespace
