// The lessons of the photo art, helper and eraser categories followed step by step on fixture photos:
// every step's actions through input events, a check of what the person should then see, and the
// step's picture (written only when lesson pictures are asked for).
#include <QPainter>
#include <QPainterPath>
#include <QTreeWidget>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "journeys/lesson_pictures.h"

namespace tvx::journey {
namespace {

// A picture of `width` x `height`: a vertical gradient from `top` (at the top edge) to `bottom` (at
// `gradientEnd`, a part of the height, and below), then what `draw` paints over it.
QImage Drawn(int width, int height, QColor top, QColor bottom, double gradientEnd,
             const std::function<void(QPainter&, double w, double h)>& draw) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient gradient(0, 0, 0, height * gradientEnd);
  gradient.setColorAt(0, top);
  gradient.setColorAt(1, bottom);
  p.fillRect(image.rect(), gradient);
  p.setPen(Qt::NoPen);
  draw(p, width, height);
  return image;
}

// A landscape in smooth colours (pictures of it stay small): sky with clouds and the sun, green and
// brown fields on rolling hills, a red house with lit windows, a row of trees.
QImage MakeLandscape(int width, int height) {
  return Drawn(width, height, QColor(70, 120, 225), QColor(170, 205, 235), 0.6, [](QPainter& p, double w, double h) {
    p.setBrush(QColor(255, 236, 170));
    p.drawEllipse(QPointF(w * 0.76, h * 0.17), h * 0.07, h * 0.07);
    p.setBrush(QColor(240, 245, 250, 170));
    for (int i = 0; i < 7; ++i)
      p.drawEllipse(QPointF(w * (0.08 + i * 0.14), h * (0.08 + 0.07 * (i % 3))), w * 0.05, h * 0.025);
    // Field strips from the horizon down, each following the hills' line.
    const auto horizon = [&](double x, double shift) {
      return h * (0.46 + shift + 0.07 * std::sin(x / w * 9.4) + 0.025 * std::sin(x / w * 41.0 + 1.3));
    };
    const QColor fields[4] = {QColor(70, 140, 45), QColor(120, 150, 60), QColor(140, 110, 60), QColor(55, 110, 50)};
    for (int strip = 0; strip < 14; ++strip) {
      QPainterPath path;
      const double shift = strip * 0.045;
      path.moveTo(0, h);
      for (double x = 0; x <= w; x += 8) path.lineTo(x, horizon(x, shift));
      path.lineTo(w, h);
      path.closeSubpath();
      p.setBrush(fields[strip % 4]);
      p.drawPath(path);
    }
    p.setBrush(QColor(30, 70, 30));
    for (int i = 0; i < 26; ++i) {
      const double x = w * (0.02 + i * 0.038);
      p.drawEllipse(QPointF(x, horizon(x, 0) - h * 0.012), h * 0.012, h * 0.03);
    }
    const QRectF house(w * 0.18, h * 0.36, w * 0.13, h * 0.2);
    p.setBrush(QColor(178, 48, 34));
    p.drawRect(house);
    p.setBrush(QColor(250, 230, 120));
    for (int cx = 1; cx < 6; cx += 2)
      for (int cy = 1; cy < 5; cy += 2)
        p.drawRect(QRectF(house.x() + house.width() * cx / 6, house.y() + house.height() * cy / 5, house.width() / 6,
                          house.height() / 5));
  });
}

// A portrait: a face with two large blue eyes in front of a plain backdrop.
QImage MakePortrait(int width, int height) {
  return Drawn(width, height, QColor(92, 118, 128), QColor(44, 58, 66), 1.0, [](QPainter& p, double w, double h) {
    const QPointF centre(w * 0.5, h * 0.52);
    // Hair, shoulders, face.
    p.setBrush(QColor(70, 44, 28));
    p.drawEllipse(QRectF(centre.x() - h * 0.33, h * 0.04, h * 0.66, h * 0.86));
    p.setBrush(QColor(38, 52, 96));
    p.drawEllipse(QRectF(centre.x() - h * 0.55, h * 0.86, h * 1.1, h * 0.5));
    p.setBrush(QColor(226, 182, 152));
    p.drawRect(QRectF(centre.x() - h * 0.08, h * 0.72, h * 0.16, h * 0.18));
    p.drawEllipse(QRectF(centre.x() - h * 0.25, h * 0.16, h * 0.5, h * 0.68));
    // Eyes: white, blue iris with darker rim, pupil, a catch light; eyebrows above.
    for (int side : {-1, 1}) {
      const QPointF eye(centre.x() + side * h * 0.105, h * 0.45);
      p.setBrush(QColor(245, 242, 236));
      p.drawEllipse(eye, h * 0.06, h * 0.03);
      QRadialGradient iris(eye, h * 0.026);
      iris.setColorAt(0, QColor(90, 150, 190));
      iris.setColorAt(0.8, QColor(60, 110, 150));
      iris.setColorAt(1, QColor(30, 60, 90));
      p.setBrush(iris);
      p.drawEllipse(eye, h * 0.026, h * 0.026);
      p.setBrush(QColor(15, 15, 20));
      p.drawEllipse(eye, h * 0.011, h * 0.011);
      p.setBrush(QColor(255, 255, 255));
      p.drawEllipse(eye + QPointF(h * 0.008, -h * 0.008), h * 0.004, h * 0.004);
      p.setPen(QPen(QColor(80, 52, 34), h * 0.012, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(eye + QPointF(-h * 0.06, -h * 0.055), eye + QPointF(h * 0.05, -h * 0.065));
      p.setPen(Qt::NoPen);
    }
    // Nose and mouth.
    p.setPen(QPen(QColor(190, 140, 115), h * 0.008, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(centre.x(), h * 0.48), QPointF(centre.x() - h * 0.02, h * 0.58));
    p.setPen(QPen(QColor(176, 70, 72), h * 0.016, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(centre.x() - h * 0.07, h * 0.6, h * 0.14, h * 0.06), 200 * 16, 140 * 16);
  });
}

// A wedding couple in a garden: the bride in white with a red bouquet, the groom in a dark suit.
QImage MakeWedding(int width, int height) {
  return Drawn(width, height, QColor(120, 170, 225), QColor(215, 230, 240), 0.55, [](QPainter& p, double w, double h) {
    QLinearGradient lawn(0, h * 0.55, 0, h);
    lawn.setColorAt(0, QColor(96, 150, 70));
    lawn.setColorAt(1, QColor(60, 112, 44));
    p.fillRect(QRectF(0, h * 0.55, w, h * 0.45), lawn);
    // Trees along the back of the lawn, flowers in the grass.
    for (int i = 0; i < 9; ++i) {
      const double x = w * (0.04 + i * 0.12), r = h * (0.1 + 0.03 * (i % 3));
      p.setBrush(QColor(40 + 8 * (i % 3), 92 + 10 * (i % 2), 44));
      p.drawEllipse(QPointF(x, h * 0.52 - r * 0.6), r, r);
    }
    for (int i = 0; i < 60; ++i) {
      const double x = w * ((i * 37 % 100) / 100.0), y = h * (0.62 + (i * 53 % 37) / 100.0);
      p.setBrush(i % 2 ? QColor(240, 200, 60) : QColor(250, 250, 250));
      p.drawEllipse(QPointF(x, y), h * 0.006, h * 0.006);
    }
    // The groom: dark suit, white shirt, head.
    const double gx = w * 0.42, bx = w * 0.58;
    p.setBrush(QColor(30, 32, 44));
    p.drawRoundedRect(QRectF(gx - h * 0.09, h * 0.36, h * 0.18, h * 0.56), h * 0.04, h * 0.04);
    p.setBrush(QColor(245, 245, 245));
    p.drawPolygon(
        QPolygonF({QPointF(gx - h * 0.03, h * 0.36), QPointF(gx + h * 0.03, h * 0.36), QPointF(gx, h * 0.48)}));
    p.setBrush(QColor(214, 168, 136));
    p.drawEllipse(QPointF(gx, h * 0.29), h * 0.06, h * 0.075);
    p.setBrush(QColor(50, 34, 24));
    p.drawChord(QRectF(gx - h * 0.062, h * 0.21, h * 0.124, h * 0.1), 0, 180 * 16);
    // The bride: white dress, veil, head with fair hair, red bouquet.
    p.setBrush(QColor(250, 250, 252));
    p.drawPolygon(QPolygonF({QPointF(bx - h * 0.06, h * 0.38), QPointF(bx + h * 0.06, h * 0.38),
                             QPointF(bx + h * 0.17, h * 0.92), QPointF(bx - h * 0.17, h * 0.92)}));
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawPolygon(QPolygonF({QPointF(bx, h * 0.22), QPointF(bx + h * 0.12, h * 0.7), QPointF(bx + h * 0.02, h * 0.7)}));
    p.setBrush(QColor(232, 190, 160));
    p.drawEllipse(QPointF(bx, h * 0.31), h * 0.055, h * 0.07);
    p.setBrush(QColor(196, 150, 80));
    p.drawChord(QRectF(bx - h * 0.06, h * 0.235, h * 0.12, h * 0.1), 0, 180 * 16);
    for (int i = 0; i < 7; ++i) {
      p.setBrush(i % 2 ? QColor(200, 30, 50) : QColor(235, 80, 110));
      p.drawEllipse(QPointF(bx - h * 0.01 + h * 0.03 * std::cos(i), h * 0.55 + h * 0.025 * std::sin(i * 1.7)),
                    h * 0.025, h * 0.025);
    }
  });
}

// At 1280 x 800 some panels' buttons lie below the window's edge: these journeys use a larger window.
class ArtLessons : public LessonPictures {
 protected:
  void SetUp() override {
    windowSize = QSize(1600, 1000);
    LessonPictures::SetUp();
  }

  // A fixture picture written into the scratch folder and opened with File > Open.
  void OpenFixture(const QImage& image, const std::string& name) {
    const std::string path = scratch.Path() + "photos/" + name;
    ASSERT_TRUE(image.save(QString::fromStdString(path), "JPEG", 92));
    OpenPhoto(path);
    shown = PhotoRect(GrabCanvas());
    ASSERT_GT(shown.width(), 300);
  }
  // A point of the photo on the canvas, as parts of its width and height.
  QPoint At(double u, double v) const {
    return QPoint(shown.left() + static_cast<int>(u * shown.width()),
                  shown.top() + static_cast<int>(v * shown.height()));
  }
  // The photo's rectangle on the canvas, in the main window's pixels.
  QRect ShownInWindow() const { return shown.translated(Canvas()->mapTo(window.get(), QPoint(0, 0))); }
  // A widget's rectangle in the main window's pixels.
  QRect InWindow(const QString& name) const {
    QWidget* w = Find(name);
    return w ? QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size()) : QRect();
  }
  // The window's right part of `size` (the right frame beside the canvas's right side), from `top`.
  QRect RightPart(int top, QSize size = QSize(800, 600)) const {
    return QRect(window->width() - size.width(), std::min(top, window->height() - size.height()), size.width(),
                 size.height());
  }
  // A part of `size` around `centre` (window pixels), kept inside the window.
  QRect Around(QPoint centre, QSize size = QSize(800, 600)) const {
    const int x = std::clamp(centre.x() - size.width() / 2, 0, window->width() - size.width());
    const int y = std::clamp(centre.y() - size.height() / 2, 0, window->height() - size.height());
    return QRect(QPoint(x, y), size);
  }

  // The step's picture of `area` (main window pixels), the brush outline off the canvas.
  void Picture(const char* lesson, int step, const QRect& area) {
    LeaveCanvas();
    LessonPicture(lesson, step, window.get(), area);
  }

  // Clicks row `row` of the left frame's list (helpers or eraser layers).
  void PickListRow(int row) {
    auto* list = qobject_cast<QTreeWidget*>(Find("treeviewLeft"));
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->topLevelItemCount(), row);
    Click(list->viewport(), list->visualItemRect(list->topLevelItem(row)).center());
  }
  int ListRows() const {
    auto* list = qobject_cast<QTreeWidget*>(FindVisible("treeviewLeft"));
    return list ? list->topLevelItemCount() : 0;
  }
  QString ListText(int row) const {
    auto* list = qobject_cast<QTreeWidget*>(FindVisible("treeviewLeft"));
    return list && row < list->topLevelItemCount() ? list->topLevelItem(row)->text(0) : QString();
  }
  // A click on the header of an accordion panel of the right frame opens it.
  void OpenPanel(const QString& name) {
    QWidget* panel = Find(name);
    ScrollIntoView(panel);
    Click(panel, QPoint(panel ? panel->width() / 2 : 0, 10));
  }
  // Waits until the canvas differs from `before` on at least a part `share` of the photo.
  bool CanvasChanges(const QImage& before, double share, int tolerance = 24) {
    return WaitFor(
        [&] { return CountDiffering(before, GrabCanvas(), shown, tolerance) > shown.width() * shown.height() * share; },
        15000);
  }
  // Waits for the canvas to stop changing (a preview finished).
  void CanvasSettles() {
    QImage last = GrabCanvas();
    for (int i = 0; i < 50; ++i) {
      Settle(200);
      QImage now = GrabCanvas();
      if (now == last) return;
      last = now;
    }
  }

  // The fixture opened and the Erasers tab clicked: it lists the photo as opened, the step's picture.
  void OpenWithErasers(const QImage& image, const std::string& name, const char* lesson) {
    OpenFixture(image, name);
    ClickWidget("lblEraser");
    EXPECT_EQ(ListRows(), 1);
    Picture(lesson, 1, QRect(0, 0, 800, 600));
  }
  // Color Ozm's Black and White previewed and applied; the colour at `coloured` turns grey.
  void BlackAndWhite(QPoint coloured) {
    const QImage before = GrabCanvas();
    ClickWidget("toolbutColor");
    ClickWidget("stColorBN");
    ASSERT_TRUE(CanvasChanges(before, 0.3, 6));
    CanvasSettles();
    ApplyToImage();
    const QColor grey = GrabCanvas().pixelColor(coloured);
    EXPECT_LT(std::abs(grey.red() - grey.green()), 12) << "the photo is not black and white";
  }

  // Apply to Image: the canvas keeps the preview, and the change can be undone.
  void ApplyToImage() {
    ClickWidget("butFilterAll");
    CanvasSettles();
    EXPECT_TRUE(MenuItemEnabled("mnuModify", "mnuModifyUndo")) << "nothing to undo after Apply to Image";
  }

  QRect shown;
};

// --- Photo Art ---------------------------------------------------------------------------------------

TEST_F(ArtLessons, Lesson021) {
  OpenFixture(MakeLandscape(1500, 1000), "field.jpg");
  const QImage photo = GrabCanvas();
  ClickWidget("toolbutArt");
  EXPECT_TRUE(FindVisible("gbBrushArt"));
  Picture("021", 1, RightPart(InWindow("gbBrushArt").top() - 40));

  OpenPanel("gbFiltriArt");
  ClickWidget("stFilterArtCat_MediaBAcqua");
  ClickWidget("toolbutFiltriArt_2");
  ASSERT_TRUE(CanvasChanges(photo, 0.5));
  CanvasSettles();
  Picture("021", 2, RightPart(InWindow("gbFiltriOptions").top() - 80));

  ClickWidget("butFilterBrush");
  ASSERT_TRUE(
      WaitFor([&] { return CountDiffering(photo, GrabCanvas(), shown, 24) < shown.width() * shown.height() / 500; }));
  ClickWidget("shapeBrushArt_2");
  const QImage before = GrabCanvas();
  Drag(Canvas(), {At(0.1, 0.15), At(0.5, 0.25), At(0.9, 0.12)});
  LeaveCanvas();
  const QImage painted = GrabCanvas();
  EXPECT_GT(CountDiffering(before, painted, QRect(At(0.05, 0.05), At(0.95, 0.35)), 24), 1000)
      << "the sky shows no stroke";
  EXPECT_EQ(CountDiffering(before, painted, QRect(At(0.1, 0.6), At(0.9, 0.95)), 24), 0) << "the fields changed";
  Picture("021", 3, Around(QPoint(ShownInWindow().center().x() + 150, ShownInWindow().top() + 250)));

  ClickWidget("toolbutArt_Eraser");
  Drag(Canvas(), At(0.45, 0.05), At(0.45, 0.4));
  LeaveCanvas();
  const QImage erased = GrabCanvas();
  const QRect crossing(At(0.44, 0.22), At(0.46, 0.26));
  EXPECT_LT(CountDiffering(photo, erased, crossing, 24), crossing.width() * crossing.height() / 5)
      << "the eraser did not bring the photo back";
  Picture("021", 4, Around(QPoint(ShownInWindow().center().x() + 150, ShownInWindow().top() + 250)));
}

TEST_F(ArtLessons, Lesson023) {
  OpenFixture(MakeLandscape(1500, 1000), "field.jpg");
  ClickWidget("toolbutArt");
  OpenPanel("gbPaper");
  ClickWidget("stPaper_Papers");
  const QImage photo = GrabCanvas();
  ClickWidget("toolbutPaper_3");
  ASSERT_TRUE(CanvasChanges(photo, 0.05, 3));
  Picture("023", 1, RightPart(InWindow("gbPaper").top() - 100, QSize(600, 450)));

  const QImage paper = GrabCanvas();
  EXPECT_GT(SetSlider(Find("tbPapers_Ratio"), 3), 2.5);
  ASSERT_TRUE(CanvasChanges(paper, 0.05, 3));
  Picture("023", 2, RightPart(InWindow("gbPaper").top() - 100, QSize(600, 450)));

  ClickWidget("butPapers_Apply");
  Settle(300);
  Picture("023", 3, RightPart(InWindow("gbPaper").top() - 100, QSize(600, 450)));
  EXPECT_GT(CountDiffering(photo, GrabCanvas(), shown, 3), shown.width() * shown.height() / 20)
      << "no paper on the photo";
}

TEST_F(ArtLessons, Lesson032) {
  OpenFixture(MakeLandscape(1200, 800), "field.jpg");
  const QImage photo = GrabCanvas();
  ClickWidget("toolbutPhotoOzm");
  ClickWidget("stCartoons");
  ASSERT_TRUE(CanvasChanges(photo, 0.5));
  CanvasSettles();
  Picture("032", 1, RightPart(InWindow("gbPhotoOzm").top() - 40));

  // Fewer colours: the preview changes.
  const QImage first = GrabCanvas();
  SetSlider(Find("tbOpzione2"), 4);
  ASSERT_TRUE(CanvasChanges(first, 0.05, 6));
  CanvasSettles();
  Picture("032", 2, RightPart(InWindow("gbFiltriOptions").top() - 120));

  const QImage preview = GrabCanvas();
  ApplyToImage();
  const QImage applied = GrabCanvas();
  EXPECT_LT(CountDiffering(preview, applied, shown, 24), shown.width() * shown.height() / 100)
      << "the applied cartoon differs from its preview";
  EXPECT_TRUE(MenuItemEnabled("mnuModify", "mnuModifyUndo"));
  Picture("032", 3, Around(ShownInWindow().center(), QSize(560, 420)));
}

TEST_F(ArtLessons, Lesson036) {
  OpenFixture(MakeLandscape(1500, 1000), "field.jpg");
  const QImage photo = GrabCanvas();
  ClickWidget("toolbutArt");
  OpenPanel("gbFiltriArtPRO");
  Picture("036", 1, RightPart(InWindow("gbFiltriArtPRO").top() - 300));

  ClickWidget("stFilterArtPROCat_MediaSpeciali");
  ClickWidget("toolbutFiltriArtPRO_5");
  ASSERT_TRUE(CanvasChanges(photo, 0.3));
  CanvasSettles();
  Picture("036", 2, RightPart(InWindow("gbFiltriOptions").top() - 120));

  // The star onto the sun (at three quarters across, a sixth down).
  SetSlider(Find("tbOpzione1"), 760);
  SetSlider(Find("tbOpzione2"), 170);
  CanvasSettles();
  const QImage placed = GrabCanvas();
  const QColor atSun = placed.pixelColor(At(0.76, 0.17)), atMiddle = placed.pixelColor(At(0.5, 0.5));
  EXPECT_GT(atSun.lightness(), 240) << "the star is not on the sun";
  EXPECT_LT(atMiddle.lightness(), 240) << "the star is still in the middle";
  Picture("036", 3, RightPart(InWindow("gbFiltriOptions").top() - 300, QSize(700, 525)));

  SetSlider(Find("tbOpzione3"), 25);
  CanvasSettles();
  Picture("036", 4, RightPart(InWindow("gbFiltriOptions").top() - 250, QSize(600, 450)));

  ApplyToImage();
  Picture("036", 5, RightPart(InWindow("gbFiltriOptions").top() - 150, QSize(600, 450)));
}

TEST_F(ArtLessons, Lesson037) {
  OpenFixture(MakeLandscape(1500, 1000), "field.jpg");
  const QImage photo = GrabCanvas();
  ClickWidget("toolbutArt");
  OpenPanel("gbFiltriArtPRO");
  ClickWidget("stFilterArtPROCat_MediaSecchiBN");
  Picture("037", 1, RightPart(InWindow("gbFiltriArtPRO").top() - 300));

  ClickWidget("toolbutFiltriArtPRO_2");
  ASSERT_TRUE(CanvasChanges(photo, 0.5));
  CanvasSettles();
  Picture("037", 2, RightPart(InWindow("gbFiltriOptions").top() - 120));

  const QImage pencil = GrabCanvas();
  OpenPanel("gbFiltriArtPRO");
  ClickWidget("toolbutFiltriArtPRO_4");
  ASSERT_TRUE(CanvasChanges(pencil, 0.02));
  CanvasSettles();
  Picture("037", 3, RightPart(InWindow("gbFiltriOptions").top() - 120));

  ApplyToImage();
  Picture("037", 4, Around(ShownInWindow().center()));

  const QImage sketch = GrabCanvas();
  OpenPanel("gbPaper");
  ClickWidget("stPaper_Papers");
  ClickWidget("toolbutPaper_3");
  ASSERT_TRUE(CanvasChanges(sketch, 0.05, 3));
  ClickWidget("butPapers_Apply");
  Settle(300);
  Picture("037", 5, RightPart(InWindow("gbPaper").top() - 100, QSize(600, 450)));
}

// --- Photo Art and Erasers: several eraser layers -------------------------------------------------

TEST_F(ArtLessons, Lesson022) {
  OpenWithErasers(MakeWedding(1500, 1000), "wedding.jpg", "022");
  const QImage photo = GrabCanvas();

  ClickWidget("toolbutRetouch");
  OpenPanel("gbFiltri");
  ClickWidget("stFiltriCat_Sfuocatura");
  ClickWidget("toolbutFiltri_2");
  ASSERT_TRUE(CanvasChanges(photo, 0.2, 6));
  CanvasSettles();
  ApplyToImage();
  Picture("022", 2, RightPart(InWindow("gbFiltriOptions").top() - 300));

  const auto newLayer = [&](int expected) {
    ASSERT_TRUE(ClickMenu("mnuEraser", "mnuEraser_New"));
    ClickWidget("lblEraser");
    EXPECT_EQ(ListRows(), expected);
  };
  newLayer(2);
  Picture("022", 3, QRect(0, 0, 800, 600));

  const QImage soft = GrabCanvas();
  ClickWidget("toolbutArt");
  OpenPanel("gbFiltriArt");
  ClickWidget("stFilterArtCat_MediaSpeciali");
  ClickWidget("toolbutFiltriArt_7");
  ASSERT_TRUE(CanvasChanges(soft, 0.2, 6));
  CanvasSettles();
  ApplyToImage();
  Picture("022", 4, RightPart(InWindow("gbFiltriOptions").top() - 300));

  newLayer(3);
  Picture("022", 5, QRect(0, 0, 800, 600));

  BlackAndWhite(At(0.585, 0.55));
  Picture("022", 6, RightPart(InWindow("gbFiltriOptions").top() - 300));

  newLayer(4);
  Picture("022", 7, QRect(0, 0, 800, 600));

  ClickWidget("toolbutRetouch");
  ClickWidget("toolbutPhoto_Eraser");
  ClickWidget("shapeBrushPhoto_3");
  EXPECT_NEAR(SetSlider(Find("tbBrushPhoto_Dim"), 60), 60, 3);
  Picture("022", 8, RightPart(InWindow("gbBrushPhoto").top() - 40));

  // Colour back on the couple: the bouquet turns red again.
  PickListRow(0);
  for (double y = 0.22; y < 0.92; y += 0.04) Drag(Canvas(), At(0.36, y), At(0.66, y));
  LeaveCanvas();
  const QImage coloured = GrabCanvas();
  const QColor back = coloured.pixelColor(At(0.585, 0.55));
  EXPECT_GT(back.red() - back.green(), 60) << "the bouquet did not get its colour back";
  Picture("022", 9, Around(ShownInWindow().center()));

  // The glow around the couple, at a low opacity.
  PickListRow(2);
  EXPECT_NEAR(SetSlider(Find("tbBrushPhoto_Opacity"), 40), 40, 2);
  SetSlider(Find("tbBrushPhoto_Dim"), 120);
  Drag(Canvas(), {At(0.3, 0.85), At(0.3, 0.12), At(0.7, 0.12), At(0.72, 0.85)});
  Picture("022", 10, Around(ShownInWindow().center()));

  PickListRow(1);
  SetSlider(Find("tbBrushPhoto_Opacity"), 100);
  SetSlider(Find("tbBrushPhoto_Dim"), 200);
  for (QPoint corner : {At(0.03, 0.05), At(0.97, 0.05), At(0.03, 0.95), At(0.97, 0.95)})
    Drag(Canvas(), corner, corner + QPoint(corner.x() < shown.center().x() ? 40 : -40, 0));
  Picture("022", 11, ShownInWindow());

  PickListRow(3);
  SetSlider(Find("tbBrushPhoto_Dim"), 60);
  Drag(Canvas(), At(0.66, 0.7), At(0.7, 0.8));
  Picture("022", 12, QRect(0, 0, 800, 600));

  const std::string project = scratch.Path() + "photos/wedding.tmvz";
  SaveProject(project);
  EXPECT_TRUE(std::filesystem::exists(project));
  Picture("022", 13, ShownInWindow());
}

// --- Helpers ---------------------------------------------------------------------------------------

TEST_F(ArtLessons, Lesson007) {
  OpenFixture(MakePortrait(1200, 900), "portrait.jpg");
  const QImage photo = GrabCanvas();
  answers.push_back(mrYes);
  ClickWidget("toolbutHelper");
  EXPECT_EQ(ListRows(), 1) << "no helper was made";
  Picture("007", 1, QRect(0, 0, 800, 600));

  ClickWidget("shapeBrushHelper_4");
  EXPECT_NEAR(SetSlider(Find("tbBrushAssistente_Dim"), 40), 40, 2);
  Picture("007", 2, RightPart(InWindow("gbBrushAssistente").top() - 40));

  // The irises (the eyes sit 0.105 of the height either side of the middle, 0.45 down).
  const double du = 0.105 * 900 / 1200, r = 0.014;
  const QImage veiled = GrabCanvas();
  for (double u : {0.5 - du, 0.5 + du})
    Drag(Canvas(),
         {At(u - r, 0.45), At(u, 0.45 - r), At(u + r, 0.45), At(u, 0.45 + r), At(u - r, 0.45), At(u + r, 0.45)},
         Qt::LeftButton, Qt::NoModifier, 3);
  LeaveCanvas();
  const QImage painted = GrabCanvas();
  // A point of the left iris between the pupil and the rim.
  const QPoint leftEye = At(0.5 - du, 0.45 + 0.018), cheek = At(0.4, 0.62);
  EXPECT_GT(qGray(painted.pixel(leftEye)), qGray(veiled.pixel(leftEye))) << "the eye does not show clear of the veil";
  EXPECT_EQ(painted.pixel(cheek), veiled.pixel(cheek)) << "the cheek left the veil";
  Picture("007", 3, Around(Canvas()->mapTo(window.get(), At(0.5, 0.45))));

  ClickWidget("toolbutHelper_Blur");
  EXPECT_NEAR(SetSlider(Find("tbHelperTools_Tollerance"), 10), 10, 2);
  ClickWidget("butHelperTools");
  Picture("007", 4, RightPart(InWindow("gbAssistenteTools").top() - 400, QSize(1000, 750)));

  ClickWidget("toolbutRetouch");
  OpenPanel("gbFiltri");
  ClickWidget("stFiltriCat_Luminosita");
  ClickWidget("toolbutFiltri_2");
  const QImage beforeLight = GrabCanvas();
  SetSlider(Find("tbOpzione1"), 40);
  CanvasSettles();
  Picture("007", 5, RightPart(InWindow("gbFiltriOptions").top() - 400, QSize(1000, 750)));
  ApplyToImage();
  const QImage lighter = GrabCanvas();
  EXPECT_GT(qGray(lighter.pixel(leftEye)), qGray(beforeLight.pixel(leftEye)) + 10) << "the eye did not get lighter";
  EXPECT_EQ(lighter.pixel(cheek), beforeLight.pixel(cheek)) << "the filter reached the cheek";

  OpenPanel("gbFiltri");
  ClickWidget("stFiltriCat_Colori");
  ClickWidget("toolbutFiltri_1");
  SetSlider(Find("tbOpzione2"), 60);
  CanvasSettles();
  Picture("007", 6, RightPart(InWindow("gbFiltriOptions").top() - 400, QSize(1000, 750)));
  ApplyToImage();
  EXPECT_EQ(GrabCanvas().pixel(cheek), lighter.pixel(cheek)) << "the filter reached the cheek";

  MenuPicture("007", 7, "mnuHelper", "mnuMask_Disabled");
  ASSERT_TRUE(ClickMenu("mnuHelper", "mnuMask_Disabled"));
  Settle(200);
  // The veil is gone: the cheek shows as in the photo.
  const QColor now = GrabCanvas().pixelColor(cheek), before = photo.pixelColor(cheek);
  EXPECT_LT(std::abs(now.lightness() - before.lightness()), 8) << "the cheek is still veiled";
}

TEST_F(ArtLessons, Lesson024) {
  OpenFixture(MakeLandscape(1200, 800), "field.jpg");
  answers.push_back(mrYes);
  ClickWidget("toolbutHelper");
  EXPECT_EQ(ListRows(), 1);
  const QImage veiled = GrabCanvas();
  Picture("024", 1, QRect(0, 0, 800, 600));

  ClickWidget("toolbutHelper_MagicWand");
  EXPECT_NEAR(SetSlider(Find("tbHelperTools_Tollerance"), 60), 60, 2);
  Click(Canvas(), At(0.5, 0.3));
  LeaveCanvas();
  const QImage wand = GrabCanvas();
  EXPECT_GT(CountDiffering(veiled, wand, QRect(At(0.45, 0.05), At(0.55, 0.1)), 6), 0) << "the sky was not picked";
  EXPECT_EQ(CountDiffering(veiled, wand, QRect(At(0.4, 0.8), At(0.6, 0.9)), 6), 0) << "the fields were picked";
  Picture("024", 2, RightPart(ShownInWindow().top()));

  // The sun and two clouds added to the sky.
  ClickWidget("toolbutHelperSelectAdd");
  for (QPoint at : {At(0.76, 0.15), At(0.22, 0.15), At(0.36, 0.22)}) Click(Canvas(), at);
  LeaveCanvas();
  const QImage added = GrabCanvas();
  EXPECT_GT(CountDiffering(wand, added, QRect(At(0.75, 0.14), At(0.77, 0.16)), 6), 0) << "the sun was not added";
  EXPECT_GT(CountDiffering(wand, added, QRect(At(0.21, 0.145), At(0.23, 0.155)), 6), 0) << "the cloud was not added";
  EXPECT_EQ(CountDiffering(wand, added, QRect(At(0.45, 0.28), At(0.55, 0.32)), 6), 0)
      << "the sky picked first was lost";
  Picture("024", 3, RightPart(ShownInWindow().top()));

  const QImage picked = GrabCanvas();
  ClickWidget("toolbutRetouch");
  OpenPanel("gbFiltri");
  ClickWidget("stFiltriCat_Colori");
  ClickWidget("toolbutFiltri_1");
  SetSlider(Find("tbOpzione2"), 80);
  CanvasSettles();
  ApplyToImage();
  const QImage after = GrabCanvas();
  EXPECT_GT(CountDiffering(picked, after, QRect(At(0.4, 0.05), At(0.6, 0.1)), 6), 0) << "the sky did not change";
  EXPECT_EQ(CountDiffering(picked, after, QRect(At(0.4, 0.8), At(0.6, 0.9)), 6), 0) << "the fields changed";
  Picture("024", 4, RightPart(ShownInWindow().top()));
}

// --- Erasers ---------------------------------------------------------------------------------------

TEST_F(ArtLessons, Lesson008) {
  OpenWithErasers(MakeLandscape(1200, 800), "field.jpg", "008");
  const QPoint wall = At(0.2, 0.38);
  BlackAndWhite(wall);
  const auto redness = [](const QImage& image, QPoint at) {
    const QColor c = image.pixelColor(at);
    return c.red() - c.green();
  };
  Picture("008", 2, RightPart(InWindow("gbColorOzm").top() - 40));

  ClickWidget("toolbutRetouch");
  ClickWidget("toolbutPhoto_Eraser");
  ClickWidget("shapeBrushPhoto_3");
  EXPECT_NEAR(SetSlider(Find("tbBrushPhoto_Dim"), 40), 40, 2);
  Picture("008", 3, RightPart(InWindow("gbBrushPhoto").top() - 40));

  ClickWidget("lblEraser");
  PickListRow(0);
  for (double v : {0.39, 0.44, 0.49, 0.54}) Drag(Canvas(), At(0.19, v), At(0.3, v));
  LeaveCanvas();
  const QImage coloured = GrabCanvas();
  EXPECT_GT(redness(coloured, wall), 80) << "the house did not get its colour back";
  EXPECT_LT(std::abs(redness(coloured, At(0.6, 0.8))), 12) << "the fields got colour too";
  Picture("008", 4, Around(Canvas()->mapTo(window.get(), At(0.22, 0.45))));

  // A stroke across the sky taken back with Edit > Undo.
  ClickWidget("toolbutPhoto_Edge");
  SetSlider(Find("tbBrushPhoto_Dim"), 15);
  Drag(Canvas(), At(0.5, 0.1), At(0.6, 0.1));
  LeaveCanvas();
  EXPECT_GT(CountDiffering(coloured, GrabCanvas(), shown, 24), 0) << "the stroke left nothing";
  ASSERT_TRUE(ClickMenu("mnuModify", "mnuModifyUndo"));
  Settle(200);
  EXPECT_EQ(CountDiffering(coloured, GrabCanvas(), shown, 24), 0) << "Undo did not take the stroke back";
  Picture("008", 5, RightPart(InWindow("gbBrushPhoto").top() - 40));
}

}  // namespace
}  // namespace tvx::journey
