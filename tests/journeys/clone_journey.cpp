// The clone brush: a source picked by Alt+click (and by Ctrl+click), a stroke elsewhere copies the
// source's pixels there; saved and opened again.
#include <QWidget>

#include "journeys/journey.h"

namespace tvx::journey {
namespace {

// Of the points from..from+(length,0) on `after`, how many show what `before` showed at the same
// offset from `source` (within `tolerance` in every channel).
int SameAsSource(const QImage& before, const QImage& after, QPoint source, QPoint from, int length, int tolerance) {
  int same = 0;
  for (int t = 0; t < length; ++t) {
    const QRgb s = before.pixel(source + QPoint(t, 0)), d = after.pixel(from + QPoint(t, 0));
    same += std::abs(qRed(s) - qRed(d)) <= tolerance && std::abs(qGreen(s) - qGreen(d)) <= tolerance &&
            std::abs(qBlue(s) - qBlue(d)) <= tolerance;
  }
  return same;
}

TEST_F(Journey, CloneCopiesFromTheSourcePicked) {
  OpenPhoto(WritePhoto("field.jpg", 3000, 2000));
  QWidget* canvas = Canvas();
  const QRect shown = PhotoRect(GrabCanvas());
  ASSERT_GT(shown.width(), 300);
  const auto at = [&](double u, double v) {
    return QPoint(shown.left() + int(u * shown.width()), shown.top() + int(v * shown.height()));
  };

  // The outline of a brush of size 50, with a margin.
  const int reach = static_cast<int>(50 * shown.width() / 3000.0) + 3;
  QRect lastOutline;
  ClickWidget("toolbutPhoto_Clone");
  ClickWidget("shapeBrushPhoto_1");
  LeaveCanvas();
  for (const Qt::KeyboardModifier modifier : {Qt::AltModifier, Qt::ControlModifier}) {
    SCOPED_TRACE(modifier == Qt::AltModifier ? "Alt+click" : "Ctrl+click");
    // Alt: the red house's left wall; Ctrl: the sun's left edge. Painted in the sky further along.
    const bool alt = modifier == Qt::AltModifier;
    const QPoint source = alt ? at(0.19, 0.47) : at(0.73, 0.17);
    const QPoint from = alt ? at(0.35, 0.12) : at(0.30, 0.25);
    const int length = shown.width() / (alt ? 10 : 20);
    const QImage before = GrabCanvas();
    Click(canvas, source, Qt::LeftButton, modifier);
    LeaveCanvas();
    // The click paints nothing: at most the brush outline moves to it (it stays on the canvas in
    // this mode).
    const QRect outline = QRect(source, source).adjusted(-reach, -reach, reach, reach);
    EXPECT_EQ(CountDifferingOutside(before, GrabCanvas(), outline | lastOutline), 0) << "the source click painted";
    Drag(canvas, from, from + QPoint(length, 0));
    LeaveCanvas();
    const QImage after = GrabCanvas();
    SaveShot(alt ? "cloned-house" : "cloned-sun");
    lastOutline = QRect(from, from).adjusted(-reach, -reach, reach + length, reach);
    // Along the stroke the source's pixels, not the sky's.
    EXPECT_GT(SameAsSource(before, after, source, from, length, 40), length * 8 / 10);
    EXPECT_LT(SameAsSource(before, after, from, from, length, 40), length / 10);
  }

  // Saved and opened again: the clones are there.
  const QImage worked = GrabCanvas();
  const std::string project = scratch.Path() + "photos/field.tmvz";
  SaveProject(project);
  OpenPhoto(project);
  const QImage reopened = GrabCanvas();
  EXPECT_LT(CountDiffering(worked, reopened, shown, 24), shown.width() * shown.height() / 500);
  const int length = shown.width() / 10;
  EXPECT_GT(SameAsSource(worked, reopened, at(0.35, 0.12), at(0.35, 0.12), length, 24), length * 9 / 10);
}

}  // namespace
}  // namespace tvx::journey
