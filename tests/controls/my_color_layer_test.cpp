/*
 * Checks a grid of eight rows by eight colour dabs with a label column at its left, and the
 * drop-down list that fills in the labels. Layout tests read the rectangles the grid computes, and
 * the pixel test compares the painted dabs with a drawn pattern. The last test follows a label
 * from a press that opens the list, through the choice and the closing of the list, to the cell
 * and the painted row.
 */
#include <gtest/gtest.h>

#include "controls/control_fixture.h"
#include "controls/my_color_layer.h"

using namespace controls_test;

namespace {

class ColorLayer : public ShownForm {
 protected:
  void SetUp() override {
    ShownForm::SetUp();
    form.resize(600, 400);
    panel = new TPanel(&form);
    // The background pixels between the dabs and in their corners are compared with this colour.
    panel->SetColor(clBtnFace);
    panel->setGeometry(0, 0, 500, 300);
    panel->show();
    g = new TMyColorLayer(panel);
    g->move(10, 10);
    g->show();
    QTest::qWait(1);
  }
  // Sends no release, because a release also hides the list and would spoil the visibility checks.
  void Press(int x, int y) { QTest::mousePress(g, Qt::LeftButton, {}, QPoint(x, y)); }
  TPanel* panel = nullptr;
  TMyColorLayer* g = nullptr;
};

TEST_F(ColorLayer, LayoutAtTheStartSize) {
  EXPECT_EQ(g->width(), 320);
  EXPECT_EQ(g->height(), 240);
  // The swatches take a fixed 164 pixels at the right, so the label column gets the rest: 320 -
  // 164 = 156. The same sum gives 36 at width 200 and -14 at width 150.
  EXPECT_EQ(g->LabelRight(), 156);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(g->RowRect(i), (TRect{0, 30 * i, 156, 30 * i + 29})) << i;
    // A 16-pixel cell is centred in the 30-pixel row: (30 - 16) / 2 = 7.
    for (int c = 0; c < 8; ++c) EXPECT_EQ(g->CellRect(c, i), (TRect{156 + 20 * c, 7 + 30 * i, 172 + 20 * c, 23 + 30 * i}));
  }
}

TEST_F(ColorLayer, ShortAndNarrowLayouts) {
  g->SetIProperty(1, 100);  // row height 12.5
  // Each top is i * 12.5 cut to an integer, so the rows are alternately 12 and 13 pixels apart and
  // no rounding error builds up.
  const int tops[] = {0, 12, 25, 37, 50, 62, 75, 87};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(g->RowRect(i).Top, tops[i]) << i;
  // (12.5 - 16) / 2 = -1.75, cut toward zero to -1: in a row this low the cell sticks out at the
  // top.
  EXPECT_EQ(g->CellRect(0, 0).Top, -1);
  EXPECT_EQ(g->height(), 100);
  g->SetIProperty(0, 200);
  EXPECT_EQ(g->width(), 200);
  EXPECT_EQ(g->LabelRight(), 36);
  g->SetIProperty(0, 150);  // no label column; the first swatches start left of the edge
  EXPECT_EQ(g->LabelRight(), -14);
  const QImage i = Shot(*g);
  EXPECT_EQ(i.width(), 150);
  EXPECT_EQ(At(i, 2, 7), clYellow);  // the first column's dab, drawn from (-10, -1)
  Press(5, 5);
  EXPECT_FALSE(g->Combo()->isVisible());
  // An index the grid does not know stores nothing but still lays it out again.
  g->resize(300, 100);
  QTest::qWait(1);
  g->SetCProperty(21, clRed);
  g->SetIProperty(5, 7);
  // The plain resize() did not go through the size properties, yet the new layout uses the
  // widget's real width of 300.
  EXPECT_EQ(g->Width(), 300);
  EXPECT_EQ(g->LabelRight(), 136);
  EXPECT_EQ(g->Color(), 0);
}

TEST_F(ColorLayer, GridAndDabsPixelByPixel) {
  const QImage i = Shot(*g);
  const TColor back = static_cast<TColor>(ColorToRGB(clBtnFace));
  // Grid lines.
  for (int y : {0, 30, 60, 90, 120, 150, 180, 210, 239}) EXPECT_EQ(At(i, 100, y), clBlack) << y;
  for (int x : {0, 156, 319}) EXPECT_EQ(At(i, x, 100), clBlack) << x;
  EXPECT_EQ(At(i, 100, 31), back);
  EXPECT_EQ(At(i, 317, 100), back);
  // Every dab: yellow inside, black outline, the background in its corners.
  const char* const rows[16] = {
      "................", "................", ".....oooo.......", "....o####oooo...",
      "...o#########o..", "..o###########o.", "..o###########o.", ".o#############o",
      ".o#############o", ".o############o.", "..o###########o.", "..oo########oo..",
      "....o###oooo....", ".....ooo........", "................", "................",
  };
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          // The dab is painted 4 pixels to the right of its CellRect: column 0 starts at 160 here,
          // while its rectangle starts at 156.
          const char p = rows[y][x];
          const TColor expected = p == '#' ? clYellow : p == 'o' ? clBlack : back;
          // ASSERT stops at the first wrong pixel, which keeps one shifted dab from flooding the
          // output with up to 16384 failures.
          ASSERT_EQ(At(i, 160 + 20 * c + x, 7 + 30 * r + y), expected) << c << "," << r << ": " << x << "," << y;
        }
  EXPECT_EQ(At(i, 315, 7 + 8), clBlack);  // the last column ends at x = 315
  EXPECT_EQ(At(i, 314, 7 + 8), clYellow);
  // The arguments are column, then row. The next grab must show the new colour with no explicit
  // repaint.
  g->SetCellColor(7, 0, clRed);
  EXPECT_EQ(At(Shot(*g), 314, 7 + 8), clRed);
}

TEST_F(ColorLayer, APressOnARowOpensTheListAndCloseUpSetsTheLabel) {
  g->Combo()->addItems({"Skin", "Sky"});
  std::vector<std::string> events;
  g->OnMouseDown = [&](QObject*, TMouseButton, TShiftState, int, int) { events.push_back("down"); };
  g->OnMouseUp = [&](QObject*, TMouseButton, TShiftState, int, int) { events.push_back("up"); };
  // Two near misses: y = 59 is the dividing line just below row 1, and x = 200 is right of the
  // label column. Neither opens the list, but both still raise OnMouseDown.
  for (QPoint p : {QPoint(10, 59), QPoint(200, 65)}) {
    Press(p.x(), p.y());
    EXPECT_FALSE(g->Combo()->isVisible()) << p.x() << "," << p.y();
  }
  Press(10, 65);
  EXPECT_TRUE(g->Combo()->isVisible());
  EXPECT_EQ(g->CurrentRow(), 2);
  const QRect list = g->Combo()->geometry();
  EXPECT_EQ(list.left(), 0);
  EXPECT_EQ(list.width(), 156);
  // The list is centred in the 29-pixel row that starts at 60, whatever height the style gives it.
  EXPECT_EQ(list.top(), 60 + (29 - list.height()) / 2);
  EXPECT_FALSE(g->hasFocus());
  // The index is set before hidePopup(), so item 1 is already current when the list closes.
  g->Combo()->setCurrentIndex(1);
  g->Combo()->hidePopup();
  // A row's label is kept in its cell of column 0. Closing the list with index -1 clears it again.
  EXPECT_EQ(g->Cell(0, 2).text, "Sky");
  // The label is drawn in its row by the next paint.
  EXPECT_NE(InkBox(Shot(*g), static_cast<TColor>(ColorToRGB(clWindowText)), {1, 61, 156, 89}), TRect{});
  g->Combo()->setCurrentIndex(-1);
  g->Combo()->hidePopup();
  EXPECT_EQ(g->Cell(0, 2).text, "");
  // Moving over the control hides the list; so does a release.
  g->Combo()->show();
  QTest::mouseMove(g, QPoint(200, 100));
  EXPECT_FALSE(g->Combo()->isVisible());
  g->Combo()->show();
  QTest::mouseRelease(g, Qt::LeftButton, {}, QPoint(200, 100));
  EXPECT_FALSE(g->Combo()->isVisible());
  // Three presses and a single release were sent, and the mouse move between them adds no entry.
  EXPECT_EQ(events, (std::vector<std::string>{"down", "down", "down", "up"}));
}

}  // namespace
