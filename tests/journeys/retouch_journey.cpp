// The retouch brush: each of the seven tips picked and painted with, a wider and fainter stroke after
// the size and opacity sliders, Undo and Redo, then the work saved and opened again.
#include <QWidget>
#include <cstdio>

#include "journeys/journey.h"

namespace tvx::journey {
namespace {

// The mean change of the pixels on row y from xa to xb (sum of the three channels).
double Strength(const QImage& a, const QImage& b, int xa, int xb, int y) {
  long sum = 0;
  for (int x = xa; x <= xb; ++x) {
    const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
    sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
  }
  return double(sum) / (xb - xa + 1);
}

// How many rows of column x around row y changed: the stroke's width there.
int RunAround(const QImage& a, const QImage& b, int x, int y, int tolerance) {
  const auto differs = [&](int row) {
    if (row < 0 || row >= a.height()) return false;
    const QRgb p = a.pixel(x, row), q = b.pixel(x, row);
    return std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
           std::abs(qBlue(p) - qBlue(q)) > tolerance;
  };
  int top = y, bottom = y;
  while (differs(top - 1)) --top;
  while (differs(bottom + 1)) ++bottom;
  return differs(y) ? bottom - top + 1 : 0;
}

TEST_F(Journey, RetouchBrushPaintsWithEveryTip) {
  const std::string photo = WritePhoto("field.jpg", 3000, 2000);
  OpenPhoto(photo);
  QWidget* canvas = Canvas();
  const QRect shown = PhotoRect(GrabCanvas());
  ASSERT_GT(shown.width(), 300);
  // At the fitted zoom a brush of size 50 (its radius) reaches this many canvas pixels either side
  // of its path, with a margin for the soft edge and the rounding.
  const double zoom = shown.width() / 3000.0;
  const int reach50 = static_cast<int>(50 * zoom) + 3;
  const int x0 = shown.left() + shown.width() / 8, x1 = shown.right() - shown.width() / 8;

  for (int tip = 1; tip <= 7; ++tip) {
    SCOPED_TRACE("tip " + std::to_string(tip));
    const QImage strip = Grab(Find("imgBrushPhoto"));
    ClickWidget(QString("shapeBrushPhoto_%1").arg(tip));
    // The tip shows as picked.
    EXPECT_GT(CountDiffering(strip, Grab(Find("imgBrushPhoto")), strip.rect()), 0);
    const QImage before = GrabCanvas();
    const int y = shown.top() + shown.height() * tip / 8;
    Drag(canvas, QPoint(x0, y), QPoint(x1, y));
    LeaveCanvas();
    const QImage after = GrabCanvas();
    if (tip == 1) SaveShot("first-stroke");
    // The white stroke covers its path and nothing beyond the brush's reach.
    EXPECT_EQ(CountDifferingOutside(before, after, QRect(QPoint(x0, y), QPoint(x1, y)).adjusted(-reach50, -reach50, reach50, reach50), 6), 0);
    EXPECT_GT(CountDiffering(before, after, QRect(x0, y, x1 - x0 + 1, 1), 6), (x1 - x0) * 9 / 10);
  }
  SaveShot("seven-strokes");

  // A stroke at size 50 and full opacity between the first two, then a bigger and fainter one at the
  // bottom: that one is wider and changes the photo less.
  const int fullY = shown.top() + shown.height() * 3 / 16;
  QImage before = GrabCanvas();
  Drag(canvas, QPoint(x0, fullY), QPoint(x1, fullY));
  LeaveCanvas();
  const QImage fullStroke = GrabCanvas();
  const double fullStrength = Strength(before, fullStroke, x0, x1, fullY);
  const int xm = (x0 + x1) / 2;
  const int fullWidth = RunAround(before, fullStroke, xm, fullY, 6);
  EXPECT_GT(fullWidth, reach50);

  EXPECT_NEAR(SetSlider(Find("tbBrushPhoto_Dim"), 200), 200, 10);
  EXPECT_NEAR(SetSlider(Find("tbBrushPhoto_Opacity"), 40), 40, 3);
  before = GrabCanvas();
  const int wideY = shown.top() + shown.height() * 31 / 32;
  Drag(canvas, QPoint(x0, wideY), QPoint(x1, wideY));
  LeaveCanvas();
  const QImage wideStroke = GrabCanvas();
  SaveShot("wide-faint-stroke");
  const QRect wide = DifferingBox(before, wideStroke, wideStroke.rect(), 6);
  // The bottom edge cuts the wide stroke: what is left of it above its path is half its width.
  EXPECT_GT((wideY - wide.top()) * 2, fullWidth * 3) << "the size slider made no wider stroke";
  EXPECT_LT(Strength(before, wideStroke, x0, x1, wideY), fullStrength * 0.7) << "the opacity slider made no fainter stroke";

  // Undo takes the last stroke away; Redo brings it back.
  ASSERT_TRUE(ClickMenu("mnuModify", "mnuModifyUndo"));
  LeaveCanvas();
  EXPECT_EQ(CountDiffering(before, GrabCanvas(), wide, 6), 0);
  ASSERT_TRUE(ClickMenu("mnuModify", "mnuModifyRedo"));
  LeaveCanvas();
  const QImage redone = GrabCanvas();
  EXPECT_LT(CountDiffering(wideStroke, redone, wide, 12), CountDiffering(before, wideStroke, wide, 12) / 50);

  // Saved and opened again: the same picture, but for the project's JPEG compression (the
  // options' default).
  const std::string project = scratch.Path() + "photos/field.tmvz";
  SaveProject(project);
  OpenPhoto(project);
  SaveShot("reopened");
  const QImage reopened = GrabCanvas();
  EXPECT_EQ(PhotoRect(reopened), shown);
  EXPECT_LT(CountDiffering(redone, reopened, shown, 24), shown.width() * shown.height() / 500);
  EXPECT_NEAR(Strength(before, reopened, x0, x1, wideY), Strength(before, redone, x0, x1, wideY), 6);
}

}  // namespace
}  // namespace tvx::journey
