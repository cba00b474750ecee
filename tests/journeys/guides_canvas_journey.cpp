// The golden-ratio guides and the canvas, tried as a person does: the guides panel's buttons, width
// slider, handles, Reset and Apply; the wheel, Shift+wheel and Ctrl+wheel, the pan tool, the View
// menu's zoom items and the zoom strip's icons.
#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "journeys/journey.h"

namespace tvx::journey {
namespace {

// Pixels of column `x` (or row `y` when `row`) inside `area` that differ between the two pictures.
int LineDiffering(const QImage& a, const QImage& b, const QRect& area, int at, bool row) {
  const QRect line = row ? QRect(area.left(), at, area.width(), 1) : QRect(at, area.top(), 1, area.height());
  return CountDiffering(a, b, line, 24);
}

// How many pixels along a line at `at` (±2) differ: the best of the five neighbouring lines.
int GuideAt(const QImage& plain, const QImage& seen, const QRect& area, int at, bool row) {
  int best = 0;
  for (int d = -2; d <= 2; ++d) best = std::max(best, LineDiffering(plain, seen, area, at + d, row));
  return best;
}

// True when `after` shows `before` moved by `by` over the area (all but 1 % of its pixels alike).
bool Shifted(const QImage& before, const QImage& after, const QRect& area, QPoint by) {
  const QRect moved = area.translated(by) & area;
  const QImage was = before.copy(moved.translated(-by)), now = after.copy(moved);
  const int differing = CountDiffering(was, now, was.rect(), 6);
  if (differing < was.width() * was.height() / 100) return true;
  std::fprintf(stderr, "moved by %d,%d: %d of %d pixels differ\n", by.x(), by.y(), differing, was.width() * was.height());
  return false;
}

// The zoom the title shows, as its percentage text.
QString ZoomText(const QString& title) {
  const int start = title.indexOf("( Zoom : ");
  if (start < 0) return {};
  const int end = title.indexOf("% )", start);
  return title.mid(start + 9, end - start - 9);
}

class GuidesCanvasJourney : public Journey {
 protected:
  // In a 1280 x 800 window the open retouch-brush panel pushes the guides' buttons below the frame.
  GuidesCanvasJourney() { windowSize = QSize(1600, 1000); }
  // The panel of the right frame opened by a click on its caption.
  void OpenPanel(const QString& name) {
    QWidget* panel = Find(name);
    ASSERT_NE(panel, nullptr);
    Click(panel, QPoint(panel->width() / 2, 8));
    Settle(100);
  }
};

TEST_F(GuidesCanvasJourney, GuidesDrawResizeResetAndCrop) {
  const std::string photo = WritePhoto("guides.jpg", 3000, 2000);
  OpenPhoto(photo);
  const QImage plain = GrabCanvas();
  const QRect shown = PhotoRect(plain);
  ASSERT_FALSE(shown.isEmpty());

  // Opening the guides' panel draws the rule of thirds over the photo, one pixel wide.
  OpenPanel("gbDivineProportion");
  SaveShot("thirds");
  const QImage thirds = GrabCanvas();
  const int third = shown.left() + shown.width() / 3, golden = shown.left() + shown.width() * 382 / 1000;
  const int fullHeight = shown.height();
  EXPECT_GT(GuideAt(plain, thirds, shown, third, false), fullHeight * 8 / 10);
  EXPECT_GT(GuideAt(plain, thirds, shown, shown.top() + shown.height() / 3, true), shown.width() * 8 / 10);
  EXPECT_LT(GuideAt(plain, thirds, shown, golden, false), fullHeight / 10);

  // The golden-section button moves the lines to about 0.382 of each side.
  ClickWidget("toolbutDP_SezioneAurea");
  Settle(100);
  SaveShot("golden-section");
  const QImage section = GrabCanvas();
  EXPECT_GT(GuideAt(plain, section, shown, golden, false), fullHeight * 8 / 10);
  EXPECT_LT(GuideAt(plain, section, shown, third, false), fullHeight / 10);

  // The triangles: a diagonal from the top-left to the bottom-right corner.
  ClickWidget("toolbutDP_TriangoliAurei");
  Settle(100);
  const QImage triangles = GrabCanvas();
  const QPoint onDiagonal(shown.left() + shown.width() / 2, shown.top() + shown.height() / 2);
  EXPECT_GT(CountDiffering(plain, triangles, QRect(onDiagonal - QPoint(3, 3), QSize(7, 7)), 24), 0);
  ClickWidget("toolbutDP_TriangoliAureiInv");
  Settle(100);
  SaveShot("triangles-mirrored");
  const QImage mirrored = GrabCanvas();
  const QPoint quarter(shown.left() + shown.width() / 4, shown.top() + shown.height() * 3 / 4);
  EXPECT_GT(CountDiffering(plain, mirrored, QRect(quarter - QPoint(3, 3), QSize(7, 7)), 24), 0);
  ClickWidget("toolbutDP_Terzi");
  Settle(100);

  // The width slider pulled to its right end: the lines become about ten pixels wide.
  QWidget* slider = Find("tbDivineProportion_Dim");
  ASSERT_NE(slider, nullptr);
  Drag(slider, QPoint(6, slider->height() / 2), QPoint(slider->width() - 2, slider->height() / 2));
  Settle(100);
  SaveShot("wide");
  const QImage wide = GrabCanvas();
  const QRect band(third - 12, shown.top() + 10, 25, shown.height() - 20);
  const int thinPixels = CountDiffering(plain, thirds, band, 24), widePixels = CountDiffering(plain, wide, band, 24);
  EXPECT_GT(widePixels, thinPixels * 5) << thinPixels << " " << widePixels;

  // A drag of the top-left handle pulls the guides in; Reset puts them back over the whole photo,
  // one pixel wide again.
  Drag(Canvas(), shown.topLeft(), shown.topLeft() + QPoint(shown.width() / 4, shown.height() / 4));
  Settle(100);
  SaveShot("dragged");
  const QImage dragged = GrabCanvas();
  const int innerThird = shown.left() + shown.width() / 4 + shown.width() * 3 / 4 / 3;
  EXPECT_GT(GuideAt(plain, dragged, shown.adjusted(0, shown.height() / 4 + 12, 0, -12), innerThird, false),
            shown.height() / 2);
  ClickWidget("butDivineProportion_Reset");
  Settle(100);
  const QImage reset = GrabCanvas();
  EXPECT_LT(CountDiffering(reset, thirds, shown, 24), shown.width() / 2);

  // The guides pulled in again, then Apply: the photo is cropped to their rectangle, 3 : 2 becoming
  // the rectangle's shape, and one undoable step.
  Drag(Canvas(), shown.topLeft(), shown.topLeft() + QPoint(shown.width() / 2, shown.height() / 4));
  Settle(100);
  ClickWidget("butDivineProportion_Apply");
  Settle(200);
  ClickMenu("mnuView", "mnuZoomFit");
  Settle(200);
  SaveShot("cropped");
  const QRect cropped = PhotoRect(GrabCanvas());
  ASSERT_FALSE(cropped.isEmpty());
  EXPECT_NEAR(double(cropped.width()) / cropped.height(), (3000.0 / 2) / (2000.0 * 3 / 4), 0.05);

  // Saved and opened again, the crop is what the file holds.
  const std::string project = scratch.Path() + "photos/guides.tmvz";
  SaveProject(project);
  OpenPhoto(project);
  ClickMenu("mnuView", "mnuZoomFit");
  Settle(200);
  const QRect reopened = PhotoRect(GrabCanvas());
  EXPECT_NEAR(double(reopened.width()) / reopened.height(), 1.0, 0.05);

  ClickMenu("mnuModify", "mnuModifyUndo");
  Settle(200);
}

TEST_F(GuidesCanvasJourney, WheelPanAndEveryZoom) {
  const std::string photo = WritePhoto("canvas.jpg", 3000, 2000);
  OpenPhoto(photo);
  ASSERT_TRUE(ClickMenu("mnuView", "mnuZoom100"));
  Settle(200);
  EXPECT_EQ(ZoomText(Title()), "100");
  const QImage start = GrabCanvas();
  const QRect inner = start.rect().adjusted(150, 150, -150, -150);

  // The wheel towards the user shows what lies below: the picture moves up.
  QWidget* canvas = Canvas();
  const QPoint middle = canvas->rect().center();
  Wheel(canvas, middle, -1);
  Settle(100);
  const QImage down = GrabCanvas();
  // One notch moves the picture by the system's scroll lines of 20 pixels each.
  const int step = QApplication::wheelScrollLines() * 20;
  EXPECT_TRUE(Shifted(start, down, inner, QPoint(0, -step)));
  SaveShot("wheel-down");
  Wheel(canvas, middle, 1);
  Settle(100);
  EXPECT_LT(CountDiffering(start, GrabCanvas(), inner, 4), inner.width() * inner.height() / 100);

  // Shift+wheel: sideways, by the same step.
  Wheel(canvas, middle, -1, Qt::ShiftModifier);
  Settle(100);
  EXPECT_TRUE(Shifted(start, GrabCanvas(), inner, QPoint(-step, 0)));
  Wheel(canvas, middle, 1, Qt::ShiftModifier);
  Settle(100);

  // Ctrl+wheel: the next step of the zoom table, the spot under the pointer staying under it.
  const QPoint pointer = middle + QPoint(-200, -120);
  const QImage before = GrabCanvas();
  Wheel(canvas, pointer, 1, Qt::ControlModifier);
  Settle(200);
  EXPECT_EQ(ZoomText(Title()), "120");
  const QImage zoomed = GrabCanvas();
  // Around the pointer the picture grew about the pointer: a point 50 pixels away is now 60 away.
  const QRect patch(pointer - QPoint(50, 50), QSize(100, 100));
  const QImage expected = before.copy(patch).scaled(120, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const QImage seen = zoomed.copy(QRect(pointer - QPoint(60, 60), QSize(120, 120)));
  EXPECT_LT(CountDiffering(expected, seen, expected.rect().adjusted(4, 4, -4, -4), 48), 120 * 120 / 10);
  SaveShot("ctrl-wheel");
  Wheel(canvas, pointer, -2, Qt::ControlModifier);
  Settle(200);
  EXPECT_EQ(ZoomText(Title()), "90");

  // The pan tool: a drag moves the picture with the pointer.
  ASSERT_TRUE(ClickMenu("mnuView", "mnuZoom100"));
  Settle(200);
  ASSERT_TRUE(ClickMenu("mnuView", "mnuPan"));
  const QImage beforePan = GrabCanvas();
  Drag(canvas, middle, middle + QPoint(-100, -80));
  Settle(200);
  SaveShot("panned");
  EXPECT_TRUE(Shifted(beforePan, GrabCanvas(), inner, QPoint(-100, -80)));

  // The View menu's zoom items.
  ASSERT_TRUE(ClickMenu("mnuView", "mnuZoomIn"));
  Settle(100);
  EXPECT_EQ(ZoomText(Title()), "105");
  ASSERT_TRUE(ClickMenu("mnuView", "mnuZoomOut"));
  Settle(100);
  EXPECT_EQ(ZoomText(Title()), "100");
  ASSERT_TRUE(ClickMenu("mnuView", "mnuZoomFit"));
  Settle(200);
  const QRect fitted = PhotoRect(GrabCanvas());
  EXPECT_NEAR(double(fitted.width()) / fitted.height(), 1.5, 0.02);
  EXPECT_TRUE(canvas->rect().contains(fitted));
  const QString fitZoom = ZoomText(Title());
  EXPECT_LT(fitZoom.toDouble(), 100);

  // The zoom strip's icons do the same.
  ClickWidget("imgZoom100");
  Settle(100);
  EXPECT_EQ(ZoomText(Title()), "100");
  ClickWidget("imgZoomIn");
  Settle(100);
  EXPECT_EQ(ZoomText(Title()), "105");
  ClickWidget("imgZoomOut");
  Settle(100);
  EXPECT_EQ(ZoomText(Title()), "100");
  ClickWidget("imgZoomFit");
  Settle(200);
  EXPECT_EQ(ZoomText(Title()), fitZoom);
  ClickWidget("imgZoom100");
  Settle(100);
  ClickWidget("imgPan");
  const QImage beforeStripPan = GrabCanvas();
  Drag(canvas, middle, middle + QPoint(60, 40));
  Settle(200);
  EXPECT_TRUE(Shifted(beforeStripPan, GrabCanvas(), inner, QPoint(60, 40)));
  SaveShot("strip");
}

}  // namespace
}  // namespace tvx::journey
