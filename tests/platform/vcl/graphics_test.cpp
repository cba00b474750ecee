/*
 * Draws lines, shapes, text and other pictures on small bitmaps and compares the pixels with
 * expected ones, often written out as rows of letters. A test typically wipes a bitmap to paper,
 * sets the canvas's pen and brush, draws, and reads the picture back. Pen, brush and pen position
 * stay on the canvas between calls. Wiping replaces the brush, so a test has to choose its own
 * brush after wiping, not before.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <map>
#include <string>
#include <vector>

#include "platform/vcl/graphics.h"

namespace {

constexpr TColor kPaper = clWhite;

// A picture as text, one character per pixel: '.' paper, 'X' black, 'R' red, 'G' green, '?' else.
std::vector<std::string> Rows(const TBitmap& bitmap) {
  // The keys are 0xAARRGGBB, as QImage::pixel gives them, so a pixel whose alpha is below 255
  // shows as '?' even when its colour is right.
  const std::map<uint32_t, char> names = {{0xFFFFFFFF, '.'}, {0xFF000000, 'X'}, {0xFFFF0000, 'R'}, {0xFF00FF00, 'G'}};
  std::vector<std::string> rows;
  for (int y = 0; y < bitmap.Height(); ++y) {
    std::string row;
    for (int x = 0; x < bitmap.Width(); ++x) {
      const auto found = names.find(bitmap.Image().pixel(x, y));
      row += found == names.end() ? '?' : found->second;
    }
    rows.push_back(row);
  }
  return rows;
}

void Clear(TBitmap& bitmap, TColor color = kPaper) {
  TCanvas& c = *bitmap.Canvas();
  c.Brush = {color, bsSolid};
  c.FillRect({0, 0, bitmap.Width(), bitmap.Height()});
}

// Every pixel different, so a changed pixel cannot hide.
void Fill(TBitmap& bitmap) {
  // 37 and 101 have no common factor, so two pixels get the same sum only when they are 101
  // columns and 37 rows apart, more than the 24 x 16 picture filled here. The multiplier is odd,
  // which keeps different sums different in the low 24 bits.
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) bitmap.Canvas()->SetPixel(x, y, (x * 37 + y * 101) * 0x010307 & 0xFFFFFF);
}

TEST(Canvas, LinesLeaveOutTheirEndPoint) {
  struct Case {
    TPoint from, to;
    std::vector<std::string> rows;
  };
  // The line from 0,0 to 4,2 shows how ties fall: at x = 1 and x = 3 the exact height is halfway
  // between two rows, and the pixel stays in the upper one. The last case has no length and paints
  // nothing.
  const Case cases[] = {
      {{0, 1}, {4, 1}, {".....", "XXXX.", ".....", ".....", "....."}},
      {{4, 1}, {0, 1}, {".....", ".XXXX", ".....", ".....", "....."}},
      {{2, 0}, {2, 3}, {"..X..", "..X..", "..X..", ".....", "....."}},
      {{0, 0}, {4, 4}, {"X....", ".X...", "..X..", "...X.", "....."}},
      {{4, 0}, {0, 4}, {"....X", "...X.", "..X..", ".X...", "....."}},
      {{0, 0}, {4, 2}, {"XX...", "..XX.", ".....", ".....", "....."}},
      {{1, 1}, {1, 1}, {".....", ".....", ".....", ".....", "....."}},
  };
  for (const Case& c : cases) {
    TBitmap b(5, 5);
    Clear(b);
    b.Canvas()->MoveTo(c.from.x(), c.from.y());
    b.Canvas()->LineTo(c.to.x(), c.to.y());
    EXPECT_EQ(Rows(b), c.rows) << c.from.x() << "," << c.from.y() << " to " << c.to.x() << "," << c.to.y();
    // The pen ends on the end point although that pixel was left unpainted, so a line continued
    // from here paints it first.
    EXPECT_EQ(b.Canvas()->PenPos, c.to);
  }
}

TEST(Canvas, DottedPenAndClearPen) {
  TBitmap b(7, 2);
  Clear(b);
  TCanvas& c = *b.Canvas();
  c.Pen.Style = psDot;
  c.MoveTo(0, 0), c.LineTo(7, 0);
  c.Pen.Style = psClear;
  c.MoveTo(0, 1), c.LineTo(7, 1);
  // The dots start with the first pixel and take every other one: x = 0, 2, 4 and 6.
  EXPECT_EQ(Rows(b), (std::vector<std::string>{"X.X.X.X", "......."}));
  EXPECT_EQ(c.PenPos, TPoint(7, 1));
}

TEST(Canvas, RectanglesExcludeRightAndBottom) {
  TBitmap b(6, 5);
  TCanvas& c = *b.Canvas();
  Clear(b);
  c.Pen = {clBlack, psSolid, pmCopy};
  c.Brush = {clRed, bsSolid};
  c.Rectangle(1, 1, 5, 4);
  EXPECT_EQ(Rows(b), (std::vector<std::string>{"......", ".XXXX.", ".XRRX.", ".XXXX.", "......"}));

  // Without a pen the inside takes the left and top edges, not the right and bottom ones.
  Clear(b);
  c.Pen.Style = psClear;
  c.Brush = {clRed, bsSolid};
  // Column 5 and row 4 are excluded anyway, and the missing outline takes away one more of each,
  // which leaves x 1 to 3 and y 1 to 2.
  c.Rectangle(1, 1, 5, 4);
  EXPECT_EQ(Rows(b), (std::vector<std::string>{"......", ".RRR..", ".RRR..", "......", "......"}));

  // A clear brush draws the outline only; reversed corners are the same rectangle.
  Clear(b);
  c.Pen.Style = psSolid, c.Brush.Style = bsClear;
  c.Rectangle(5, 4, 1, 1);
  EXPECT_EQ(Rows(b), (std::vector<std::string>{"......", ".XXXX.", ".X..X.", ".XXXX.", "......"}));

  Clear(b);
  c.Brush = {clRed, bsSolid};
  // FillRect has no outline to leave room for, so it reaches x 4 and y 3, one column and one row
  // more than the rectangle drawn with a clear pen.
  c.FillRect({1, 1, 5, 4});
  EXPECT_EQ(Rows(b), (std::vector<std::string>{"......", ".RRRR.", ".RRRR.", ".RRRR.", "......"}));
}

// On opaque black an XOR pen draws what a copy pen draws, through the pixel-by-pixel path: the
// solid copy brush's row fill must match it, clipped or not, with and without an outline.
TEST(Canvas, SolidRectangleFillMatchesThePixelPath) {
  // In a 9 x 7 picture these are, in order: inside, over the top left corner, over the bottom
  // right corner, covering everything, a single pixel, x corners reversed, and wholly off to the
  // right.
  const struct { int x1, y1, x2, y2; } rects[] = {
      {1, 1, 5, 4}, {-3, -2, 4, 3}, {5, 4, 30, 30}, {-50, -50, 50, 50}, {2, 2, 3, 3}, {7, 1, 2, 6}, {12, 0, 20, 5}};
  for (const TPenStyle pen : {psSolid, psClear}) {
    for (const auto& r : rects) {
      TBitmap copy(9, 7), xored(9, 7);
      copy.Image().fill(0xFF000000u);
      xored.Image().fill(0xFF000000u);
      for (TBitmap* b : {&copy, &xored}) {
        TCanvas& c = *b->Canvas();
        c.Pen = {0x3366CC, pen, b == &copy ? pmCopy : pmXor};
        c.Brush = {0x20A0F0, bsSolid};
        c.Rectangle(r.x1, r.y1, r.x2, r.y2);
      }
      EXPECT_EQ(copy.Image(), xored.Image()) << r.x1 << "," << r.y1 << " " << r.x2 << "," << r.y2 << " pen " << pen;
    }
  }
}

TEST(Canvas, EverythingClipsToThePicture) {
  TBitmap b(4, 3);
  TCanvas& c = *b.Canvas();
  Clear(b);
  c.Brush = {clRed, bsSolid};
  c.FillRect({-100, -100, 100, 100});
  EXPECT_EQ(Rows(b), (std::vector<std::string>{"RRRR", "RRRR", "RRRR"}));
  c.Pen = {clBlack, psSolid, pmCopy};
  // The outlines of this rectangle and of the ellipse lie beyond the picture, so only their red
  // insides land on it. The black found at 1, 1 below comes from the line.
  c.Rectangle(-5, -5, 50, 50);
  c.Ellipse(-30, -30, 30, 30);
  c.MoveTo(-1000, 1), c.LineTo(1000, 1);
  c.SetPixel(4, 0, clBlack), c.SetPixel(-1, 0, clBlack);
  // Column 4 is one past the last in a picture 4 wide. The answer -1 cannot be mistaken for a
  // colour, since black is 0.
  EXPECT_EQ(c.Pixel(4, 0), -1);
  EXPECT_EQ(c.Pixel(0, -1), -1);
  EXPECT_EQ(c.Pixel(1, 1), clBlack);

  // A canvas without a picture draws nothing and answers -1.
  TCanvas none;
  none.FillRect({0, 0, 10, 10});
  none.MoveTo(0, 0), none.LineTo(5, 5);
  EXPECT_EQ(none.Pixel(0, 0), -1);
}

TEST(Canvas, XorTwiceRestoresAndNotInverts) {
  TBitmap b(24, 16);
  Fill(b);
  const QImage before = b.Image().copy();
  TCanvas& c = *b.Canvas();
  c.Pen = {0x3366CC, psSolid, pmXor};
  c.Brush = {0x00FF00, bsSolid};
  const TPoint triangle[] = {{2, 2}, {20, 4}, {8, 14}};
  for (int pass = 0; pass < 2; ++pass) {
    c.MoveTo(0, 0), c.LineTo(23, 15);
    c.Rectangle(3, 3, 20, 12);
    c.Ellipse(1, 1, 22, 15);
    c.Polygon(triangle);
    // Without this check the test would also pass if nothing had been drawn at all.
    if (pass == 0) {
      EXPECT_NE(b.Image(), before);
    }
  }
  EXPECT_EQ(b.Image(), before);

  // One XOR pixel is the picture's colour XOR the pen's; NOT inverts, both stay opaque.
  c.MoveTo(0, 0), c.LineTo(1, 0);
  // The line to 1, 0 leaves out its end point, so it painted exactly one pixel, 0, 0.
  EXPECT_EQ(c.Pixel(0, 0), FromQColor(QColor::fromRgb(before.pixel(0, 0))) ^ 0x3366CC);
  c.Pen.Mode = pmNot;
  const TColor was = c.Pixel(5, 7);
  c.MoveTo(5, 7), c.LineTo(6, 7);
  // The mask drops the bits that ~ sets above the 24 colour bits: 0x010307 turns into 0xFEFCF8.
  EXPECT_EQ(c.Pixel(5, 7), ~was & 0xFFFFFF);
  EXPECT_EQ(b.Image().pixel(5, 7) >> 24, 0xFFu);
}

TEST(Canvas, DiagonalCrossBrushLeavesTheGaps) {
  TBitmap b(9, 9);
  Clear(b);
  b.Canvas()->Brush = {clBlack, bsDiagCross};
  b.Canvas()->FillRect({0, 0, 9, 9});
  // The pattern repeats every 8 pixels, so 9 columns show the repeat: row 0 is black at x = 0 and
  // x = 8. Adding 8 keeps the dividend from going negative; its smallest value is 0 - 8 + 8 = 0.
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x)
      EXPECT_EQ(b.Canvas()->Pixel(x, y), ((x + y) % 8 == 0 || (x - y + 8) % 8 == 0) ? clBlack : kPaper) << x << "," << y;
}

TEST(Canvas, DrawLeavesOutTheTransparentColour) {
  TBitmap sprite(3, 2);
  Clear(sprite, clLime);
  // These two pixels make the sprite GRG over GGX.
  sprite.Canvas()->SetPixel(1, 0, clRed);
  sprite.Canvas()->SetPixel(2, 1, clBlack);
  TBitmap b(4, 3);

  // Automatic: the bottom-left pixel's colour.
  Clear(b);
  sprite.Transparent = true;
  b.Canvas()->Draw(1, 1, sprite);
  EXPECT_EQ(Rows(b), (std::vector<std::string>{"....", "..R.", "...X"}));

  // A fixed colour, and an opaque copy.
  Clear(b);
  sprite.TransparentColor = clRed;
  b.Canvas()->Draw(0, 0, sprite);
  EXPECT_EQ(Rows(b), (std::vector<std::string>{"G.G.", "GGX.", "...."}));
  Clear(b);
  sprite.Transparent = false;
  // TransparentColor is still red, yet red is copied because Transparent is off. At x = -1 the
  // sprite's first column falls off the left edge.
  b.Canvas()->Draw(-1, 1, sprite);
  EXPECT_EQ(Rows(b), (std::vector<std::string>{"....", "RG..", "GX.."}));
}

TEST(Canvas, StretchingTakesTheNearestPixel) {
  TBitmap src(2, 2);
  Clear(src);
  src.Canvas()->SetPixel(0, 0, clBlack), src.Canvas()->SetPixel(1, 1, clRed);
  TBitmap b(5, 4);
  Clear(b);
  b.Canvas()->StretchDraw({0, 0, 4, 4}, src);
  EXPECT_EQ(Rows(b), (std::vector<std::string>{"XX...", "XX...", "..RR.", "..RR."}));

  // Rows of a 19-row strip spread over 26: destination row y shows source row y * 19 / 26.
  TBitmap strip(1, 19), tall(1, 26);
  // Each row's colour is its own number, so a copied pixel tells which source row it came from.
  // Rows 3 and 4 of the tall bitmap both show row 2, since 57 / 26 and 76 / 26 both round down to
  // 2.
  for (int y = 0; y < 19; ++y) strip.Canvas()->SetPixel(0, y, y);
  tall.Canvas()->CopyRect({0, 0, 1, 26}, strip, {0, 0, 1, 19});
  for (int y = 0; y < 26; ++y) EXPECT_EQ(tall.Canvas()->Pixel(0, y), y * 19 / 26) << y;
}

TEST(Canvas, FontsAreLiberationByPixelHeight) {
  TCanvas c;
  c.Font.Height = 11;
  // QFontInfo describes the font Qt really found, not the one asked for, so this fails where the
  // Liberation fonts are not installed.
  EXPECT_TRUE(QFontInfo(c.Font.ToQFont()).family().startsWith("Liberation Sans")) << QFontInfo(c.Font.ToQFont()).family().toStdString();
  EXPECT_EQ(QFontInfo(c.Font.ToQFont()).pixelSize(), 11);
  EXPECT_GT(c.TextHeight("123"), 11);
  EXPECT_GT(c.TextWidth("12345"), c.TextWidth("1"));

  // Text draws in the font's colour; a solid brush fills the text's box first.
  TBitmap b(40, 20);
  Clear(b);
  b.Canvas()->Font.Color = clRed;
  b.Canvas()->Brush = {clLime, bsSolid};
  b.Canvas()->TextOut(2, 3, "8");
  EXPECT_EQ(b.Canvas()->Pixel(2, 3), clLime);
  EXPECT_EQ(b.Canvas()->Pixel(1, 3), kPaper);
  // Only a pixel of exactly the font's colour counts, wherever in the glyph it lies; a blended
  // edge pixel does not.
  bool red = false;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) red |= b.Canvas()->Pixel(x, y) == clRed;
  EXPECT_TRUE(red);
}

TEST(Bitmap, ResizingKeepsWhatStillFits) {
  TBitmap b(3, 2);
  Clear(b, clRed);
  b.SetSize(4, 3);
  // The old 3 x 2 picture stays at the top left, and the added column and row are opaque black.
  EXPECT_EQ(Rows(b), (std::vector<std::string>{"RRRX", "RRRX", "XXXX"}));
  b.SetSize(0, 0);
  EXPECT_EQ(b.Width(), 0);
  // A picture of no size still has a canvas, and drawing on it must not crash.
  b.Canvas()->FillRect({0, 0, 5, 5});
}

}  // namespace
