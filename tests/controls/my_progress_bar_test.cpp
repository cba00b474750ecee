/*
 * Paints a progress bar into an image and compares single pixels with the expected colours of
 * trough and fill. MakeBar puts a paint-counting bar on a frame of a distinct colour, so pixels
 * the bar leaves alone can be told apart. The tests change the bar through setters numbered by
 * property: 42 is Min, 43 is Max and 44 the position. TroughRow and BandOf turn a row into its
 * expected look, and the paint counter shows whether a setter paints at once, ignores its value or
 * leaves the repaint to the event loop.
 */
#include <gtest/gtest.h>

#include "controls/control_fixture.h"
#include "controls/my_progress_bar.h"

using namespace controls_test;

namespace {

// Counts calls of Paint and then lets the base class draw, so counting changes no pixel.
class CountingBar : public TMyProgressBar {
 public:
  using TMyProgressBar::TMyProgressBar;
  int paints = 0;

 protected:
  void Paint() override {
    ++paints;
    TMyProgressBar::Paint();
  }
};

constexpr TColor kCorner = 0xC6C7CE, kInnerCorner = 0x737584, kEdge = 0x636973;

// The trough's interior colour of design row y (1-16).
TColor TroughRow(int y) {
  // The limits rise, so the first match wins: row 10 fails the tests up to y == 8 and takes the
  // colour of rows 9 to 11.
  if (y <= 2) return 0xF7F7F7;
  if (y <= 4) return 0xF7F3F7;
  if (y <= 7) return 0xEFF3F7;
  if (y == 8) return 0xE7E7EF;
  if (y <= 11) return 0xE7EBEF;
  if (y == 12) return 0xEFEFE7;
  if (y == 13) return 0xEFF3F7;
  if (y <= 15) return 0xEFEFF7;
  return 0xF7F7FF;
}

// The band of design row y (1-16).
int BandOf(int y) { return y <= 8 ? y - 1 : y <= 11 ? 8 : y - 3; }

class ProgressBar : public ShownForm {
 protected:
  // A bar on a frame of its own colour, width `w`, 18 rows, drawn without the text.
  CountingBar* MakeBar(int w, int h = 18) {
    auto* frame = new TFrame(&form);
    frame->SetColor(kFrameColor);
    frame->setGeometry(0, 0, 400, 100);
    frame->show();
    auto* bar = new CountingBar(frame);
    bar->resize(w, h);
    // Property 32 switches the text, whose glyphs would cover pixels that the tests compare.
    bar->SetBProperty(32, false);
    bar->show();
    return bar;
  }
  static constexpr TColor kFrameColor = 0x00102030;
};

TEST_F(ProgressBar, TheTroughPixelByPixel) {
  CountingBar* bar = MakeBar(20);
  bar->SetIProperty(44, 0);  // nothing filled
  const QImage i = Shot(*bar);
  const int r = 19, b = 17;
  for (auto [x, y] : {std::pair{0, 0}, {r, 0}, {r, b}, {0, b}}) EXPECT_EQ(At(i, x, y), kCorner) << x << "," << y;
  // The two edge pixels beside each corner have their own colour, so the edge loops below start at
  // 2 and stop two short of the last column and row.
  for (auto [x, y] : {std::pair{1, 0}, {r - 1, 0}, {r, 1}, {r, b - 1}, {r - 1, b}, {1, b}, {0, b - 1}, {0, 1}})
    EXPECT_EQ(At(i, x, y), kInnerCorner) << x << "," << y;
  for (int x = 2; x <= r - 2; ++x) {
    EXPECT_EQ(At(i, x, 0), x == r - 1 ? kInnerCorner : kEdge) << x;
    EXPECT_EQ(At(i, x, b), x == r - 1 ? kInnerCorner : kEdge) << x;
  }
  for (int y = 2; y <= b - 2; ++y) {
    EXPECT_EQ(At(i, 0, y), kEdge) << y;
    EXPECT_EQ(At(i, r, y), kEdge) << y;
  }
  for (int y = 1; y <= 16; ++y)
    for (int x = 1; x < r; ++x) EXPECT_EQ(At(i, x, y), TroughRow(y)) << x << "," << y;
}

TEST_F(ProgressBar, FillWidthAndBands) {
  CountingBar* bar = MakeBar(321);
  struct Case {
    int position, lastFilled;  // 0: nothing filled
  };
  // The interior spans columns 1 to 319, and the fill is 319 * position / 100 cut to whole pixels:
  // 50 gives 159.5, so 159, and 1 gives 3.19, so 3. As the fill starts at column 1, its width is
  // also its last column.
  for (const Case c : {Case{50, 159}, Case{100, 319}, Case{0, 0}, Case{1, 3}}) {
    bar->SetIProperty(44, c.position);
    const QImage i = Shot(*bar);
    for (int y = 1; y <= 16; ++y) {
      // Sixteen rows share 14 bands: rows 1 to 8 use bands 0 to 7, rows 9 to 11 share band 8, and
      // rows 12 to 16 use bands 9 to 13.
      const TColor band = TMyProgressBar::BandColor(csOriginal, BandOf(y));
      if (c.lastFilled > 0) {
        EXPECT_EQ(At(i, 1, y), band) << c.position << " row " << y;
        EXPECT_EQ(At(i, c.lastFilled, y), band) << c.position << " row " << y;
      }
      // With a full bar the next column, 320, is the edge and not the trough.
      if (c.lastFilled < 319) {
        EXPECT_EQ(At(i, c.lastFilled + 1, y), TroughRow(y)) << c.position << " row " << y;
      }
    }
  }
  bar->SetColorSet(csBlue);
  bar->SetIProperty(44, 50);
  const QImage blue = Shot(*bar);
  for (int y = 1; y <= 16; ++y) EXPECT_EQ(At(blue, 80, y), TMyProgressBar::BandColor(csBlue, BandOf(y))) << y;
  // The loop above takes its expected colours from BandColor itself, so these literals pin the
  // table independently. Rows 9 and 11 are both band 8, row 16 is band 13.
  EXPECT_EQ(At(blue, 80, 9), 0xA0472E);
  EXPECT_EQ(At(blue, 80, 11), 0xA0472E);
  EXPECT_EQ(At(blue, 80, 16), 0xAF644D);
  EXPECT_EQ(TMyProgressBar::BandColor(csRed, 13), 0x5152A2);
  // The bar colours are stored only.
  bar->SetCProperty(10, clRed);
  bar->SetCProperty(11, clBlue);
  EXPECT_EQ(bar->ColorBarStart(), clRed);
  EXPECT_EQ(Shot(*bar), blue);
}

TEST_F(ProgressBar, PositionsOutsideTheRangeAndRepeatsPaintNothing) {
  CountingBar* bar = MakeBar(321);
  bar->SetIProperty(44, 50);
  int paints = bar->paints;
  bar->SetIProperty(44, 60);  // paints at once, before any event is handled
  EXPECT_EQ(bar->paints, paints + 1);
  // At 60 the fill reaches column 191 (319 * 0.6 = 191.4), at 50 only column 159, so column 190
  // tells whether the new position was drawn.
  EXPECT_EQ(At(bar->PaintedImage(), 190, 9), TMyProgressBar::BandColor(csOriginal, 8));
  paints = bar->paints;
  // One value above Max, one below Min and one equal to the current position: all three are
  // dropped, not clamped, so the position stays 60.
  bar->SetIProperty(44, 150);
  bar->SetIProperty(44, -1);
  bar->SetIProperty(44, 60);
  EXPECT_EQ(bar->paints, paints);
  EXPECT_EQ(bar->Position(), 60);
  bar->SetIProperty(42, 0);  // the range paints again, even unchanged
  EXPECT_EQ(bar->paints, paints + 1);
}

TEST_F(ProgressBar, MaxBelowThePositionFillsTheTroughOnly) {
  CountingBar* bar = MakeBar(321);
  bar->SetIProperty(44, 80);
  bar->SetIProperty(43, 50);  // neither clamps nor re-tests the position
  EXPECT_EQ(bar->Position(), 80);
  // 80 of 50 is 160 percent. The text shows it unlimited, while the fill stops at column 319 and
  // leaves the edge at 320 intact.
  EXPECT_EQ(bar->GetFormatString(), "160.00 %");
  const QImage i = Shot(*bar);
  for (int y = 2; y <= 15; ++y) {
    EXPECT_EQ(At(i, 319, y), TMyProgressBar::BandColor(csOriginal, BandOf(y))) << y;
    EXPECT_EQ(At(i, 320, y), kEdge) << y;
  }
  // A Min raised above the position fills nothing.
  bar->SetIProperty(43, 100);
  // Max is back at 100 first, so the share is (80 - 90) / (100 - 90) = -1. With Max still 50, both
  // differences would be negative and their quotient positive.
  bar->SetIProperty(42, 90);
  EXPECT_EQ(At(Shot(*bar), 1, 9), TroughRow(9));
}

TEST_F(ProgressBar, AnEmptyRangeFillsOnePixelAndShowsZero) {
  CountingBar* bar = MakeBar(321);
  bar->SetIProperty(43, 0);
  bar->SetIProperty(44, 0);
  EXPECT_EQ(bar->FillWidth(), 1);
  EXPECT_EQ(bar->GetFormatString(), "0.00 %");
  const QImage i = Shot(*bar);
  EXPECT_EQ(At(i, 1, 9), TMyProgressBar::BandColor(csOriginal, 8));
  EXPECT_EQ(At(i, 2, 9), TroughRow(9));
  // Extreme limits: the arithmetic is done in 64 bits.
  bar->SetIProperty(42, INT32_MIN);
  // The range is now 4294967295, which does not fit in a signed 32-bit integer.
  bar->SetIProperty(43, INT32_MAX);
  // The position must come after the limits, since a value above Max is ignored.
  bar->SetIProperty(44, INT32_MAX);
  EXPECT_EQ(bar->FillWidth(), 319);
  EXPECT_EQ(bar->GetFormatString(), "100.00 %");
}

TEST_F(ProgressBar, BufferedPaintingStretchesNineteenRows) {
  CountingBar* bar = MakeBar(40, 26);
  bar->SetIProperty(44, 100);
  const QImage stretched = Shot(*bar);
  // Row y shows design row y * 19 / 26; design row 18 is the background.
  for (int y = 0; y < 26; ++y) {
    // Rows 0 and 1 both map to design row 0, so the top edge is doubled; row 24 maps to 17 and row
    // 25 (475 / 26) to 18.
    const int row = y * 19 / 26;
    const TColor expected = row == 18 ? kFrameColor
                            : row == 0 || row == 17 ? kEdge
                                                    : TMyProgressBar::BandColor(csOriginal, BandOf(row));
    EXPECT_EQ(At(stretched, 20, y), expected) << y;
  }
  // Without property 31 the bar keeps its 18 rows, and the frame shows below them.
  bar->SetBProperty(31, false);
  const QImage natural = Shot(*bar);
  for (int y = 0; y < 26; ++y) {
    const TColor expected = y >= 18 ? kFrameColor
                            : y == 0 || y == 17 ? kEdge
                                                : TMyProgressBar::BandColor(csOriginal, BandOf(y));
    EXPECT_EQ(At(natural, 20, y), expected) << y;
  }
}

TEST_F(ProgressBar, TextIsCentredWithAShadow) {
  CountingBar* bar = MakeBar(321);
  bar->SetBProperty(32, true);
  bar->SetIProperty(44, 0);
  EXPECT_EQ(bar->GetFormatString(), "0.00 %");
  bar->SetIProperty(44, 50);
  EXPECT_EQ(bar->GetFormatString(), "50.00 %");
  const QImage i = Shot(*bar);
  TCanvas measure;
  measure.Font = bar->Font();
  const int w = measure.TextWidth("50.00 %"), h = measure.TextHeight("50.00 %");
  const int x = (321 - w) / 2, y = (18 - h) / 2;
  int shadow = 0, outside = 0;
  for (int yy = 1; yy < 17; ++yy)
    for (int xx = 1; xx < 320; ++xx) {
      const TColor c = At(i, xx, yy);
      // The inclusive limits add one column and one row to the measured text, so ink one pixel to
      // the right or below still counts as inside.
      const bool inBox = xx >= x && xx <= x + w && yy >= y && yy <= y + h;
      const TColor plain = xx < 160 ? TMyProgressBar::BandColor(csOriginal, BandOf(yy)) : TroughRow(yy);
      if (c == clBlack) shadow += inBox;
      if (c != plain && !inBox) ++outside;
    }
  EXPECT_GT(shadow, 0);
  EXPECT_EQ(outside, 0);
  // Nothing is drawn of trough, fill or text while not horizontal.
  bar->SetBProperty(30, false);
  const QImage empty = Shot(*bar);
  EXPECT_EQ(At(empty, 0, 0), kFrameColor);
  EXPECT_EQ(At(empty, 160, 9), kFrameColor);
}

TEST_F(ProgressBar, TakesNoFocusAndOtherSettersOnlyRepaint) {
  CountingBar* bar = MakeBar(100);
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(50, 9));
  QTest::keyClick(&form, Qt::Key_Tab);
  EXPECT_FALSE(bar->hasFocus());
  EXPECT_TRUE(bar->CanFocus());
  bar->SetDProperty(0, 5);
  bar->SetASProperty(4, "x");
  bar->SetRectProperty(50, {1, 1, 2, 2});
  EXPECT_EQ(bar->GetDProperty(3), 0.0);
  // Taken after the setters, so a higher count later can only come from a paint made while events
  // are handled.
  const int paints = bar->paints;
  QTest::qWait(20);
  EXPECT_GT(bar->paints, paints);
  // Qt returns true here only for a declared property, not for one added dynamically.
  EXPECT_TRUE(bar->setProperty("Position", 70));
  EXPECT_EQ(bar->Position(), 70);
  EXPECT_TRUE(bar->setProperty("ColorSet", int(csRed)));
  EXPECT_EQ(bar->ColorSet(), csRed);
}

}  // namespace
