// Modify, tried as a person does: a crop drawn on the canvas and widened by its handle, a rotation
// by the angle typed in the panel, Flip, Mirror and the resize inputs, each one undone again; the
// last change saved, reopened and seen.
#include <QLabel>
#include <QWidget>
#include <cmath>

#include "journeys/journey.h"

namespace tvx::journey {
namespace {

class ModifyJourney : public Journey {
 protected:
  // The modify panel's buttons lie below the open retouch-brush panel: a 1280 x 800 window hides them.
  ModifyJourney() { windowSize = QSize(1600, 1000); }

  // The photo's shape on the canvas after View > Fit.
  double FittedAspect() {
    EXPECT_TRUE(ClickMenu("mnuView", "mnuZoomFit"));
    Settle(200);
    const QRect shown = PhotoRect(GrabCanvas());
    return shown.isEmpty() ? 0.0 : double(shown.width()) / shown.height();
  }
  // The zoom the title shows.
  double TitleZoom() const {
    const QString title = Title();
    const int start = title.indexOf("( Zoom : ");
    const int end = title.indexOf("% )", start);
    return start < 0 || end < 0 ? 0.0 : title.mid(start + 9, end - start - 9).toDouble() / 100;
  }
  void Undo() {
    EXPECT_TRUE(ClickMenu("mnuModify", "mnuModifyUndo"));
    Settle(200);
  }
  // Text typed into a visible edit box, replacing what it held.
  void TypeInto(const QString& name, const QString& text) {
    ClickWidget(name);
    Key(Qt::Key_End);
    for (int i = 0; i < 12; ++i) Key(Qt::Key_Backspace);
    Type(text);
    Settle(50);
  }
  // The sun's side: true when the bright yellow disc is in the right half of the photo.
  bool SunOnTheRight() {
    const QImage seen = GrabCanvas();
    const QRect shown = PhotoRect(seen);
    int left = 0, right = 0;
    for (int y = shown.top(); y < shown.top() + shown.height() / 2; y += 2)
      for (int x = shown.left(); x <= shown.right(); x += 2) {
        const QRgb p = seen.pixel(x, y);
        if (qRed(p) > 230 && qGreen(p) > 200 && qBlue(p) < 190) (x < shown.center().x() ? left : right)++;
      }
    return right > left;
  }
  // Sky above: the top rows of the photo bluer than its bottom rows.
  bool SkyOnTop() {
    const QImage seen = GrabCanvas();
    const QRect shown = PhotoRect(seen);
    const QRgb top = seen.pixel(shown.left() + shown.width() / 10, shown.top() + 4);
    const QRgb bottom = seen.pixel(shown.left() + shown.width() / 10, shown.bottom() - 4);
    return qBlue(top) > qBlue(bottom) + 40;
  }
};

TEST_F(ModifyJourney, CropRotateFlipMirrorResizeAndUndoEach) {
  const std::string photo = WritePhoto("modify.jpg", 3000, 2000);
  OpenPhoto(photo);
  EXPECT_NEAR(FittedAspect(), 1.5, 0.02);
  EXPECT_TRUE(SkyOnTop());
  EXPECT_TRUE(SunOnTheRight());

  // Crop: a rectangle drawn over the middle half, its right-hand handle pulled further right, OK.
  ASSERT_TRUE(ClickMenu("mnuModify", "mnuModifyCut"));
  Settle(100);
  const QRect shown = PhotoRect(GrabCanvas());
  const QPoint from = shown.topLeft() + QPoint(shown.width() / 4, shown.height() / 4);
  const QPoint to = shown.topLeft() + QPoint(shown.width() * 3 / 4, shown.height() * 3 / 4);
  Drag(Canvas(), from, to);
  Settle(100);
  const QPoint rightHandle(to.x(), (from.y() + to.y()) / 2);
  Drag(Canvas(), rightHandle, rightHandle + QPoint(shown.width() / 8, 0));
  Settle(100);
  SaveShot("crop-handles");
  {
    // The crop hint shows whole inside the panel.
    auto* hint = qobject_cast<QLabel*>(Find("lblMRightCut"));
    ASSERT_NE(hint, nullptr);
    const int wrap = hint->wordWrap() ? int(Qt::TextWordWrap) : 0;
    const QRect needed = hint->fontMetrics().boundingRect(QRect(0, 0, hint->width(), 1000), wrap, hint->text());
    EXPECT_LE(needed.width(), hint->width()) << hint->text().toStdString();
    EXPECT_LE(needed.height(), hint->height()) << hint->text().toStdString();
    EXPECT_LE(hint->geometry().right(), hint->parentWidget()->width());
  }
  ClickWidget("butModifyOk");
  Settle(300);
  // The middle half made an eighth wider: (1/2 + 1/8) of 3000 by 1/2 of 2000.
  EXPECT_NEAR(FittedAspect(), (3000.0 * 5 / 8) / 1000.0, 0.06);
  SaveShot("cropped");
  Undo();
  EXPECT_NEAR(FittedAspect(), 1.5, 0.02);

  // Rotate: a quarter turn typed into the panel.
  ASSERT_TRUE(ClickMenu("mnuModify", "mnuModifyRotate"));
  Settle(100);
  TypeInto("editRModifyAngle", "90");
  ClickWidget("butModifyOk");
  Settle(500);
  SaveShot("rotated");
  EXPECT_NEAR(FittedAspect(), 2.0 / 3.0, 0.03);
  Undo();
  EXPECT_NEAR(FittedAspect(), 1.5, 0.02);

  // Flip turns the photo upside down, Mirror left to right; each undone.
  ASSERT_TRUE(ClickMenu("mnuModify", "mnuModifyFlip"));
  Settle(300);
  EXPECT_FALSE(SkyOnTop());
  Undo();
  EXPECT_TRUE(SkyOnTop());
  ASSERT_TRUE(ClickMenu("mnuModify", "mnuModifyMirror"));
  Settle(300);
  SaveShot("mirrored");
  EXPECT_FALSE(SunOnTheRight());
  Undo();
  EXPECT_TRUE(SunOnTheRight());

  // Resize: half of each side, typed into the panel; the fitted view shows it twice as large.
  FittedAspect();
  const double fullZoom = TitleZoom();
  ASSERT_TRUE(ClickMenu("mnuModify", "mnuModifyResize"));
  Settle(100);
  TypeInto("editRModifyNewWidth", "50%");
  TypeInto("editRModifyNewHeight", "50%");
  ClickWidget("butModifyOk");
  Settle(500);
  EXPECT_NEAR(FittedAspect(), 1.5, 0.02);
  EXPECT_NEAR(TitleZoom(), 2 * fullZoom, 0.03);  // the title shows the zoom to two decimals
  Undo();
  FittedAspect();
  EXPECT_NEAR(TitleZoom(), fullZoom, 0.01);

  // The mirror again, saved as a project and opened back: the sun stays on the left.
  ASSERT_TRUE(ClickMenu("mnuModify", "mnuModifyMirror"));
  Settle(300);
  const std::string project = scratch.Path() + "photos/modify.tmvz";
  SaveProject(project);
  OpenPhoto(project);
  EXPECT_NEAR(FittedAspect(), 1.5, 0.02);
  EXPECT_FALSE(SunOnTheRight());
  SaveShot("reopened");
}

}  // namespace
}  // namespace tvx::journey
