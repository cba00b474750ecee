// Lessons of the Photo Basics and Photo Pro categories: a fixture photo opened, the workspace and
// panel of the lesson, its filter chosen, set, applied to the image or painted with the brush, as
// the lesson's steps tell; each step pictured.
#include <QPainter>
#include <QRandomGenerator>
#include <QWidget>
#include <algorithm>
#include <initializer_list>

#include "journeys/lesson_pictures.h"

namespace tvx::journey {
namespace {

// A drawn portrait for the skin lessons: a face with a fine grain on its skin, three red blemishes
// on the left cheek and thin lines across the forehead and at the eyes; the same at every call.
QImage MakePortrait(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  const double w = width, h = height;
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(image.rect(), QColor(70, 85, 110));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 80, 120));
  p.drawEllipse(QRectF(w * 0.2, h * 0.85, w * 0.6, h * 0.5));
  p.setBrush(QColor(214, 168, 138));
  p.drawRect(QRectF(w * 0.44, h * 0.7, w * 0.12, h * 0.2));
  const QColor hair(70, 45, 30);
  p.setBrush(hair);
  p.drawEllipse(QRectF(w * 0.3, h * 0.08, w * 0.4, h * 0.62));
  p.setBrush(QColor(226, 182, 152));
  p.drawEllipse(QRectF(w * 0.34, h * 0.16, w * 0.32, h * 0.64));
  p.setBrush(hair);
  p.drawChord(QRectF(w * 0.33, h * 0.1, w * 0.34, h * 0.24), 0, 180 * 16);
  for (const double x : {0.43, 0.57}) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(w * x, h * 0.44), w * 0.03, h * 0.018);
    p.setBrush(QColor(60, 90, 60));
    p.drawEllipse(QPointF(w * x, h * 0.44), w * 0.011, w * 0.011);
    p.setPen(QPen(QColor(60, 40, 25), w * 0.006, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(w * (x - 0.03), h * 0.40), QPointF(w * (x + 0.03), h * 0.395));
  }
  p.setPen(QPen(QColor(190, 140, 115), w * 0.004, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(w * 0.5, h * 0.47), QPointF(w * 0.49, h * 0.56));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(180, 80, 80));
  p.drawEllipse(QPointF(w * 0.5, h * 0.64), w * 0.045, h * 0.018);
  // The lines: across the forehead and fanning out from the outer corners of the eyes.
  p.setPen(QPen(QColor(175, 125, 100), std::max(1.0, w * 0.0015)));
  for (int i = 0; i < 3; ++i)
    p.drawLine(QPointF(w * 0.42, h * (0.27 + 0.025 * i)), QPointF(w * 0.58, h * (0.273 + 0.025 * i)));
  for (const double x : {0.395, 0.605})
    for (int i = -1; i <= 1; ++i)
      p.drawLine(QPointF(w * x, h * 0.44), QPointF(w * (x + (x < 0.5 ? -0.025 : 0.025)), h * (0.44 + i * 0.012)));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(190, 90, 80));
  for (const QPointF c : {QPointF(0.41, 0.56), QPointF(0.425, 0.585), QPointF(0.40, 0.60)})
    p.drawEllipse(QPointF(w * c.x(), h * c.y()), w * 0.006, w * 0.006);
  p.end();
  QRandomGenerator grain(59);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const int d = int(grain.bounded(13)) - 6;
      const auto add = [d](int c) { return std::clamp(c + d, 0, 255); };
      if (qRed(row[x]) > 200) row[x] = qRgb(add(qRed(row[x])), add(qGreen(row[x])), add(qBlue(row[x])));
    }
  }
  return image;
}

class PhotoLessons : public LessonPictures {
 protected:
  // The fixture photo (or the portrait) opened and the workspace's button clicked.
  void Begin(const char* workspace, bool portrait = false) {
    if (portrait) {
      const std::string path = scratch.Path() + "photos/portrait.jpg";
      ASSERT_TRUE(MakePortrait(1600, 1200).save(QString::fromStdString(path), "JPEG", 92));
      OpenPhoto(path);
    } else {
      OpenPhoto(WritePhoto("photo.jpg", 1600, 1200));
    }
    ClickWidget(workspace);
    Settle(200);
    original = GrabCanvas();
    shown = PhotoRect(original);
    ASSERT_GT(shown.width(), 300);
  }
  // A panel of the right frame opened by a click on its caption.
  void OpenPanel(const char* name) {
    QWidget* panel = Find(name);
    ASSERT_NE(panel, nullptr);
    ScrollIntoView(panel);
    Click(panel, QPoint(panel->width() / 2, 8));
    Settle(200);
  }
  // A filter's icon or label clicked: the canvas shows its preview (unless its start values change
  // nothing).
  void Preview(const char* control, bool changes = true) {
    const QImage before = GrabCanvas();
    ClickWidget(control);
    Settle(200);
    if (changes)
      EXPECT_TRUE(WaitFor([&] { return CountDiffering(before, GrabCanvas(), shown, 8) > Area() / 20; }))
        << control << " showed no preview";
  }
  // The filter's first slider dragged: the preview changes with it.
  void Slide(int slider, double value) {
    const QImage before = GrabCanvas();
    SetSlider(Find(QString("tbOpzione%1").arg(slider)), value);
    EXPECT_TRUE(WaitFor([&] { return CountDiffering(before, GrabCanvas(), shown, 8) > 0; }))
        << "slider " << slider << " changed no preview";
  }
  // Apply to Image: the filter runs on the photo itself (at its full size, so the result seen at this
  // zoom may differ from the preview made at it) and the photo shows it.
  void ApplyToImage() {
    ClickWidget("butFilterAll");
    Settle(300);
    EXPECT_TRUE(WaitFor([&] { return CountDiffering(original, GrabCanvas(), shown, 12) > Area() / 50; }))
        << "the photo did not change";
  }
  // Apply with Brush: the photo shows as it was again, ready for the brush, in the Retouch workspace.
  void ApplyWithBrush() {
    ClickWidget("butFilterBrush");
    Settle(300);
    EXPECT_TRUE(WaitFor([&] { return CountDiffering(original, GrabCanvas(), shown, 12) < Area() / 100; }))
        << "the photo did not come back for the brush";
    EXPECT_NE(FindVisible("gbBrushPhoto"), nullptr) << "no Retouch Brush panel";
  }
  // A stroke across the photo at height v (0..1 of the photo); true when it changed the photo there
  // (by more than `tolerance`).
  bool Stroke(double v, double from = 0.1, double to = 0.9, int tolerance = 8) {
    const QImage before = GrabCanvas();
    const QPoint a = At(from, v), b = At(to, v);
    Drag(Canvas(), a, b, Qt::LeftButton, Qt::NoModifier, 16);
    LeaveCanvas();
    Settle(100);
    return CountDiffering(before, GrabCanvas(), QRect(a, b).adjusted(0, -2, 0, 2), tolerance) > (b.x() - a.x()) / 2;
  }
  void Undo() {
    ASSERT_TRUE(ClickMenu("mnuModify", "mnuModifyUndo"));
    LeaveCanvas();
    Settle(200);
  }
  // The Blur filter chosen in the Photo Filters panel of the Retouch workspace.
  void ChooseBlur() {
    OpenPanel("gbFiltri");
    ClickWidget("stFiltriCat_Sfuocatura");
    Preview("toolbutFiltri_1");
  }
  // A Photo Ozm effect in three steps: chosen (its preview shows), its first slider set, applied.
  void EffectLesson(const char* lesson, const char* entry, double value) {
    Begin("toolbutPhotoOzm");
    Preview(entry);
    LessonPicture(lesson, 1, Both());
    Slide(1, value);
    LessonPicture(lesson, 2, Right());
    ApplyToImage();
    LessonPicture(lesson, 3, Both());
  }
  // A Photo Ozm skin effect in four steps: chosen, its first slider set, painted with the brush
  // (of `size` when not 0), partly taken back by the eraser at `opacity`.
  void SkinLesson(const char* lesson, const char* entry, double value, double size = 0, double opacity = 100) {
    Begin("toolbutPhotoOzm", true);
    Preview(entry);
    LessonPicture(lesson, 1, Both());
    Slide(1, value);
    LessonPicture(lesson, 2, Right());
    ApplyWithBrush();
    if (size > 0) SetSlider(Find("tbBrushPhoto_Dim"), size);
    // Over the lines of the forehead, then the eraser over its right half. Smoothed skin differs
    // little from the skin at this zoom.
    EXPECT_TRUE(Stroke(0.28, 0.42, 0.58, 0)) << "the brush painted nothing";
    LessonPicture(lesson, 3, Both());
    if (opacity < 100) SetSlider(Find("tbBrushPhoto_Opacity"), opacity);
    ClickWidget("toolbutPhoto_Eraser");
    EXPECT_TRUE(Stroke(0.28, 0.5, 0.58, 0)) << "the eraser brought nothing back";
    LessonPicture(lesson, 4, Both());
  }

  QPoint At(double u, double v) const {
    return QPoint(shown.left() + int(u * shown.width()), shown.top() + int(v * shown.height()));
  }
  int Area() const { return shown.width() * shown.height(); }

  // Picture areas: the right frame (the part its scroll area shows), the canvas, both, the whole
  // window.
  QRect Right() const {
    QWidget* frame = Find("frameMainRight");
    return OnScreen(frame) & OnScreen(frame->parentWidget()) & Whole();
  }
  QRect CanvasArea() const { return OnScreen(Canvas()) & Whole(); }
  QRect Both() const { return CanvasArea() | Right(); }
  QRect Whole() const { return OnScreen(window.get()); }

  QImage original;
  QRect shown;
};

// --- Photo Basics -----------------------------------------------------------------------------

TEST_F(PhotoLessons, Lesson006) {
  Begin("toolbutRetouch");
  EXPECT_NE(FindVisible("gbBrushPhoto"), nullptr);
  LessonPicture("006", 1, Whole());
  ChooseBlur();
  LessonPicture("006", 2, Both());
  Slide(1, 30);
  LessonPicture("006", 3, Right());
  ApplyWithBrush();
  ClickWidget("shapeBrushPhoto_2");
  EXPECT_TRUE(Stroke(0.7)) << "the blur brush painted nothing";
  LessonPicture("006", 4, Both());
  // The eraser paints the sharp photo back over part of the stroke.
  ClickWidget("toolbutPhoto_Eraser");
  const QImage blurred = GrabCanvas();
  Drag(Canvas(), At(0.5, 0.7), At(0.9, 0.7), Qt::LeftButton, Qt::NoModifier, 16);
  LeaveCanvas();
  Settle(100);
  const QRect erased(At(0.55, 0.7), At(0.85, 0.7));
  EXPECT_GT(CountDiffering(blurred, GrabCanvas(), erased, 8), erased.width() / 2) << "the eraser brought nothing back";
  EXPECT_LT(CountDiffering(original, GrabCanvas(), erased, 12), erased.width() / 10) << "the eraser left blur";
  LessonPicture("006", 5, Both());
}

TEST_F(PhotoLessons, Lesson015) {
  Begin("toolbutRetouch");
  OpenPanel("gbFrame");
  ClickWidget("stFrameCat_Semplici");
  Settle(200);
  LessonPicture("015", 1, Right());
  Preview("toolbutFrame1");
  LessonPicture("015", 2, Both());
  ClickWidget("butFrameApply");
  Settle(300);
  LessonPicture("015", 3, Both());
  EXPECT_GT(CountDiffering(original, GrabCanvas(), shown, 12), Area() / 20);
}

TEST_F(PhotoLessons, Lesson018) {
  Begin("toolbutPhotoOzm");
  Preview("stVignetting", false);
  LessonPicture("018", 1, Both());
  Slide(1, -80);
  const QRgb corner = GrabCanvas().pixel(At(0.02, 0.02)), middle = GrabCanvas().pixel(At(0.5, 0.5));
  EXPECT_LT(qGray(corner), qGray(original.pixel(At(0.02, 0.02))) - 20) << "the corners did not darken";
  EXPECT_NEAR(qGray(middle), qGray(original.pixel(At(0.5, 0.5))), 12) << "the centre changed";
  LessonPicture("018", 2, Right());
  ApplyToImage();
  LessonPicture("018", 3, Both());
  Undo();
  EXPECT_LT(CountDiffering(original, GrabCanvas(), shown, 12), Area() / 100) << "Undo left the vignette";
}

TEST_F(PhotoLessons, Lesson019) { EffectLesson("019", "stBlurLens", 60); }

TEST_F(PhotoLessons, Lesson046) {
  Begin("toolbutRetouch", true);
  ClickWidget("toolbutPhoto_Clone");
  ClickWidget("shapeBrushPhoto_2");
  SetSlider(Find("tbBrushPhoto_Dim"), 30);
  LessonPicture("046", 1, Right());
  // The source: clean skin of the cheek above the blemishes; a click paints nothing.
  const QImage before = GrabCanvas();
  Click(Canvas(), At(0.40, 0.51), Qt::LeftButton, Qt::AltModifier);
  LeaveCanvas();
  Settle(100);
  EXPECT_LT(CountDiffering(before, GrabCanvas(), shown, 8), Area() / 50);
  LessonPicture("046", 2, Both());
  // Strokes over the blemishes: no red spot is left.
  const QRect blemishes = QRect(At(0.395, 0.55), At(0.435, 0.61));
  const auto reddish = [&] {
    const QImage seen = GrabCanvas();
    int count = 0;
    for (int y = blemishes.top(); y <= blemishes.bottom(); ++y)
      for (int x = blemishes.left(); x <= blemishes.right(); ++x)
        count += qRed(seen.pixel(x, y)) - qGreen(seen.pixel(x, y)) > 80;
    return count;
  };
  EXPECT_GT(reddish(), 0) << "no blemish to remove";
  EXPECT_TRUE(Stroke(0.56, 0.39, 0.43)) << "the clone brush painted nothing";
  Stroke(0.585, 0.40, 0.45);
  Stroke(0.60, 0.385, 0.42);
  EXPECT_EQ(reddish(), 0) << "a blemish is left";
  LessonPicture("046", 3, Both());
}

// --- Photo Pro --------------------------------------------------------------------------------

TEST_F(PhotoLessons, Lesson016) { EffectLesson("016", "stMorvek", 12); }

TEST_F(PhotoLessons, Lesson017) { EffectLesson("017", "stLensBaby", 40); }

TEST_F(PhotoLessons, Lesson020) {
  Begin("toolbutRetouch");
  OpenPanel("gbDivineProportion");
  LessonPicture("020", 1, Both());
  ClickWidget("toolbutDP_SezioneAurea");
  Settle(100);
  LessonPicture("020", 2, Right());
  const QImage guides = GrabCanvas();
  Drag(Canvas(), shown.topLeft(), At(0.2, 0.2));
  Settle(100);
  EXPECT_GT(CountDiffering(guides, GrabCanvas(), shown, 24), 0) << "the corner handle did nothing";
  // The handle in the middle moves the rectangle.
  const QImage smaller = GrabCanvas();
  Drag(Canvas(), At(0.6, 0.6), At(0.5, 0.5));
  Settle(100);
  EXPECT_GT(CountDiffering(smaller, GrabCanvas(), shown, 24), 0) << "the middle handle did nothing";
  LessonPicture("020", 3, Both());
  ClickWidget("butDivineProportion_Apply");
  Settle(300);
  // At the same zoom the photo left is the rectangle's part: about 0.8 of each side.
  const QRect cropped = PhotoRect(GrabCanvas());
  EXPECT_NEAR(double(cropped.width()) / shown.width(), 0.8, 0.05) << "not cropped to the guides";
  EXPECT_NEAR(double(cropped.height()) / shown.height(), 0.8, 0.05) << "not cropped to the guides";
  ASSERT_TRUE(ClickMenu("mnuView", "mnuZoomFit"));
  Settle(200);
  LessonPicture("020", 4, Both());
}

TEST_F(PhotoLessons, Lesson031) { SkinLesson("031", "stBestSkins", 30); }

TEST_F(PhotoLessons, Lesson033) {
  OpenPhoto(WritePhoto("photo.jpg", 1600, 1200));
  ASSERT_TRUE(ClickMenu("mnuView", "mnuZoom100"));
  ClickWidget("toolbutPhotoOzm");
  Settle(200);
  original = GrabCanvas();
  shown = QRect(QPoint(0, 0), original.size()).adjusted(20, 20, -40, -40);
  Preview("stNoiseKiller");
  LessonPicture("033", 1, Both());
  Slide(1, 40);
  LessonPicture("033", 2, Right());
  ApplyToImage();
  ASSERT_TRUE(ClickMenu("mnuView", "mnuZoomFit"));
  LessonPicture("033", 3, Both());
}

TEST_F(PhotoLessons, Lesson034) { SkinLesson("034", "stModelSkin", 60); }

TEST_F(PhotoLessons, Lesson035) { SkinLesson("035", "stWrinklesRemover", 40, 25, 40); }

TEST_F(PhotoLessons, Lesson038) {
  Begin("toolbutArt");
  OpenPanel("gbFiltriArt");
  ClickWidget("stFilterArtCat_Foto");
  Settle(200);
  LessonPicture("038", 1, Right());
  Preview("toolbutFiltriArt_1");
  Slide(1, 25);
  LessonPicture("038", 2, Both());
  ApplyToImage();
  LessonPicture("038", 3, Both());
  OpenPanel("gbFiltriArt");
  ClickWidget("stFilterArtCat_Foto");
  original = GrabCanvas();
  Preview("toolbutFiltriArt_2");
  ApplyToImage();
  LessonPicture("038", 4, Both());
}

TEST_F(PhotoLessons, Lesson039) {
  Begin("toolbutArt");
  OpenPanel("gbFiltriArt");
  ClickWidget("stFilterArtCat_MediaSpeciali");
  Preview("toolbutFiltriArt_2");
  LessonPicture("039", 1, Both());
  Slide(1, 4);
  ApplyToImage();
  LessonPicture("039", 2, Both());
}

TEST_F(PhotoLessons, Lesson047) {
  Begin("toolbutRetouch");
  ChooseBlur();
  Slide(1, 30);
  LessonPicture("047", 1, Both());
  ApplyWithBrush();
  ClickWidget("toolbutPhoto_CloneFilter");
  ClickWidget("shapeBrushPhoto_2");
  Click(Canvas(), At(0.25, 0.45), Qt::LeftButton, Qt::AltModifier);
  LeaveCanvas();
  LessonPicture("047", 2, Right());
  EXPECT_TRUE(Stroke(0.15, 0.45, 0.6)) << "the brush copied nothing";
  LessonPicture("047", 3, Both());
}

}  // namespace
}  // namespace tvx::journey
