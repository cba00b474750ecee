// Lessons of the Photo Basics and Photo Pro categories: a fixture photo opened, the workspace and
// panel of the lesson, its filter chosen, set, applied to the image or painted with the brush, as
// the lesson's steps tell; each step pictured.
#include <QWidget>

#include "journeys/lesson_pictures.h"

namespace tvx::journey {
namespace {

class PhotoLessons : public LessonPictures {
 protected:
  // The fixture photo opened and the workspace's button clicked.
  void Begin(const char* workspace) {
    OpenPhoto(WritePhoto("photo.jpg", 1600, 1200));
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
  // A stroke across the photo at height v (0..1 of the photo); true when it changed the photo there.
  bool Stroke(double v, double from = 0.1, double to = 0.9, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QImage before = GrabCanvas();
    const QPoint a = At(from, v), b = At(to, v);
    Drag(Canvas(), a, b, Qt::LeftButton, modifiers, 16);
    LeaveCanvas();
    Settle(100);
    return CountDiffering(before, GrabCanvas(), QRect(a, b).adjusted(0, -2, 0, 2), 8) > (b.x() - a.x()) / 2;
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
    Begin("toolbutPhotoOzm");
    Preview(entry);
    LessonPicture(lesson, 1, Both());
    Slide(1, value);
    LessonPicture(lesson, 2, Right());
    ApplyWithBrush();
    if (size > 0) SetSlider(Find("tbBrushPhoto_Dim"), size);
    EXPECT_TRUE(Stroke(0.7)) << "the brush painted nothing";
    LessonPicture(lesson, 3, Both());
    if (opacity < 100) SetSlider(Find("tbBrushPhoto_Opacity"), opacity);
    ClickWidget("toolbutPhoto_Eraser");
    EXPECT_TRUE(Stroke(0.7, 0.5, 0.9)) << "the eraser brought nothing back";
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
  Begin("toolbutRetouch");
  ClickWidget("toolbutPhoto_Clone");
  ClickWidget("shapeBrushPhoto_2");
  LessonPicture("046", 1, Right());
  // The source: the house; a click paints nothing.
  const QImage before = GrabCanvas();
  Click(Canvas(), At(0.25, 0.45), Qt::LeftButton, Qt::AltModifier);
  LeaveCanvas();
  Settle(100);
  EXPECT_LT(CountDiffering(before, GrabCanvas(), shown, 8), Area() / 50);
  LessonPicture("046", 2, Both());
  EXPECT_TRUE(Stroke(0.15, 0.45, 0.6)) << "the clone brush painted nothing";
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
  LessonPicture("020", 3, CanvasArea());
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
