// The lessons of the Color category followed in the real window: the Color Ozm tools chosen from
// their panels, colours picked on the photo, sliders dragged, the curve editor, the photo filters of
// Retouch, Apply to Image, Apply with Brush and Undo; each step checked on the canvas and pictured.
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <initializer_list>

#include "journeys/lesson_pictures.h"

namespace tvx::journey {
namespace {

class ColorLessons : public LessonPictures {
 protected:
  // The Color Ozm panels and the options under them need the full height of the right frame.
  ColorLessons() { windowSize = QSize(1600, 1000); }

  // The fixture photo opened and fitted; `original` is the canvas as it shows it.
  void OpenLessonPhoto() {
    OpenPhoto(WritePhoto("lesson.jpg", 1500, 1000));
    original = GrabCanvas();
    shown = PhotoRect(original);
    ASSERT_GT(shown.width(), 600);
  }
  // A point of the photo on the canvas, as fractions of its width and height.
  QPoint OnPhoto(double fx, double fy) const {
    return shown.topLeft() + QPoint(static_cast<int>(shown.width() * fx), static_cast<int>(shown.height() * fy));
  }
  // Sky, cloud, house and fields of the fixture photo.
  QPoint Sky() const { return OnPhoto(0.55, 0.08); }
  QPoint Cloud() const { return OnPhoto(0.16, 0.15); }
  QPoint House() const { return OnPhoto(0.2, 0.55); }
  QPoint Fields() const { return OnPhoto(0.5, 0.85); }
  QPoint Sun() const { return OnPhoto(0.76, 0.17); }

  // How many pixels of the photo differ from `before` (by more than 12 in a channel).
  int Changed(const QImage& before) const { return CountDiffering(before, GrabCanvas(), shown, 12); }
  bool MostlyChanged(const QImage& before) const { return Changed(before) > shown.width() * shown.height() / 3; }
  bool Unchanged(const QImage& before) const { return Changed(before) < shown.width() * shown.height() / 200; }
  // Waits for the canvas to show a change from `before` over at least `share` of the photo.
  bool WaitForChange(const QImage& before, double share = 0.01) {
    const int least = static_cast<int>(shown.width() * shown.height() * share);
    return WaitFor([&] { return Changed(before) > least; });
  }
  // The grey pixels share of the photo.
  bool Grey() const {
    const QImage seen = GrabCanvas();
    for (int y = shown.top(); y < shown.bottom(); y += 7)
      for (int x = shown.left(); x < shown.right(); x += 7) {
        const QRgb p = seen.pixel(x, y);
        if (std::abs(qRed(p) - qGreen(p)) > 8 || std::abs(qGreen(p) - qBlue(p)) > 8) return false;
      }
    return true;
  }

  // A panel of the right frame opened by a click on its title (which also folds the options of the
  // tool chosen before, so the panel's list shows whole again).
  void OpenPanel(const char* panel) {
    QWidget* box = Find(panel);
    ASSERT_NE(box, nullptr);
    Click(box, QPoint(box->width() / 2, 8));
    Settle(200);
  }
  // A tool of a list panel: its panel's title, then its entry.
  void Tool(const char* panel, const char* entry) {
    OpenPanel(panel);
    ClickWidget(entry);
    Settle(300);
  }
  // A photo filter of Retouch: the Photo Filters title, the group, then the filter's button.
  void PhotoFilter(const char* group, int button) {
    OpenPanel("gbFiltri");
    ClickWidget(group);
    Settle(100);
    ClickWidget(QString("toolbutFiltri_%1").arg(button));
    Settle(300);
  }
  void PickOnPhoto(QPoint at) {
    Click(Canvas(), at);
    LeaveCanvas();
    Settle(200);
  }
  void Option(int place, double value) {
    QWidget* slider = Find(QString("tbOpzione%1").arg(place));
    ASSERT_NE(slider, nullptr);
    SetSlider(slider, value);
    Settle(200);
  }
  void Undo() {
    ASSERT_TRUE(ClickMenu("mnuModify", "mnuModifyUndo"));
    Settle(300);
  }
  void Redo() {
    ASSERT_TRUE(ClickMenu("mnuModify", "mnuModifyRedo"));
    Settle(300);
  }
  // Apply to Image; the canvas as it then shows the photo.
  QImage ApplyToImage() {
    ClickWidget("butFilterAll");
    Settle(500);
    return GrabCanvas();
  }
  // The second colour box clicked and `html` typed into the colour window's HTML field, then OK;
  // the window pictured for `lesson`'s `step` when one is given.
  void ChooseTargetColour(const QString& html, const char* lesson = nullptr, int step = 0) {
    WhenModal([=, this](QWidget* dialog) {
      QLineEdit* field = nullptr;
      for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
        if (edit->isVisible() && edit->text().startsWith('#')) field = edit;
      ASSERT_NE(field, nullptr);
      Click(field);
      Key(Qt::Key_A, Qt::ControlModifier);
      Type(html);
      Settle(100);
      if (lesson) LessonPicture(lesson, step, dialog);
      auto* buttons = dialog->findChild<QDialogButtonBox*>();
      ASSERT_NE(buttons, nullptr);
      Click(buttons->button(QDialogButtonBox::Ok));
    });
    ClickWidget("shapeFilterOptionsColor2");
    Settle(300);
  }
  // The middle point of the curve editor dragged `up` pixels.
  void DragCurve(int middleRow, int up) {
    QWidget* curve = Find("imgBezier");
    ASSERT_NE(curve, nullptr);
    Drag(curve, QPoint(128, middleRow), QPoint(128, middleRow - up), Qt::LeftButton, Qt::NoModifier, 4);
    Settle(300);
  }

  // Selective Gamma Curve chosen, its middle point pulled `up` (the photo changes from `before`),
  // pictured for `lesson`'s `step`, then applied; the canvas as it then shows the photo.
  QImage GammaCurve(const char* lesson, int step, const QImage& before, int up) {
    Tool("gbColorOzm", "stGammaSelectiveCurve");
    DragCurve(200, up);
    EXPECT_TRUE(WaitForChange(before));
    PanelsPicture(lesson, step, {"gbColorOzm", "gbFilterCurves"});
    ClickWidget("butBezier_Apply");
    Settle(500);
    return GrabCanvas();
  }

  // --- pictures ----------------------------------------------------------------------------------
  // The visible ones of the named widgets of the right frame, together.
  void PanelsPicture(const char* lesson, int step, std::initializer_list<const char*> names) {
    QRect area;
    for (const char* name : names)
      if (QWidget* widget = FindVisible(name)) area |= OnScreen(widget);
    ASSERT_FALSE(area.isEmpty());
    LessonPicture(lesson, step, area.adjusted(-2, -2, 2, 2));
  }
  // The Color Ozm panel with the options of its chosen tool.
  void ToolPicture(const char* lesson, int step, const char* panel = "gbColorOzm") {
    PanelsPicture(lesson, step, {panel, "gbFiltriOptions", "gbFilterCurves"});
  }
  // The canvas and the right frame beside it.
  void WorkPicture(const char* lesson, int step) {
    const QRect canvas = OnScreen(Canvas());
    LessonPicture(lesson, step, QRect(canvas.topLeft(), QPoint(OnScreen(window.get()).right(), canvas.bottom())));
  }

  QImage original;
  QRect shown;
};

// The workspace bar's Color Ozm button, and the panel it shows.
TEST_F(ColorLessons, Lesson001) {
  OpenLessonPhoto();
  ClickWidget("toolbutColor");
  Settle(300);
  EXPECT_NE(FindVisible("stWhiteBalanceSelective"), nullptr);
  LessonPicture("001", 1, Find("toolbutColor")->parentWidget());

  ClickWidget("stWhiteBalanceSelective");
  Settle(300);
  EXPECT_NE(FindVisible("tbOpzione1"), nullptr);
  EXPECT_NE(FindVisible("shapeFilterOptionsColor"), nullptr);
  ToolPicture("001", 2);

  // A light-blue cloud taken for white: the blue goes out of the whole photo.
  PickOnPhoto(Cloud());
  ASSERT_TRUE(WaitForChange(original, 0.3));
  const QRgb before = original.pixel(Fields()), after = GrabCanvas().pixel(Fields());
  EXPECT_LT(qBlue(after), qBlue(before));
  WorkPicture("001", 3);

  const QImage applied = ApplyToImage();
  EXPECT_TRUE(MostlyChanged(original));
  WorkPicture("001", 4);
  Undo();
  EXPECT_TRUE(Unchanged(original));
  Redo();
  EXPECT_TRUE(Unchanged(applied));
}

TEST_F(ColorLessons, Lesson002) {
  OpenLessonPhoto();
  ClickWidget("toolbutColor");
  Settle(300);
  ClickWidget("stColorBN");
  ASSERT_TRUE(WaitForChange(original, 0.3));
  EXPECT_TRUE(Grey());
  WorkPicture("002", 1);

  const QImage levels = GrabCanvas();
  Option(1, 80);
  Option(3, -60);
  EXPECT_TRUE(WaitForChange(levels));
  EXPECT_TRUE(Grey());
  ToolPicture("002", 2);

  // The curve: its middle point pulled up lightens the middle greys.
  Tool("gbColorOzm", "stColorBNCurves");
  ASSERT_NE(FindVisible("imgBezier"), nullptr);
  const QImage straight = GrabCanvas();
  EXPECT_TRUE(Grey());
  DragCurve(127, 50);
  EXPECT_TRUE(WaitForChange(straight));
  EXPECT_GT(qGray(GrabCanvas().pixel(Fields())), qGray(straight.pixel(Fields())));
  PanelsPicture("002", 3, {"gbColorOzm", "gbFilterCurves"});

  ClickWidget("butBezier_Apply");
  Settle(500);
  EXPECT_TRUE(Grey());
  WorkPicture("002", 4);
  Undo();
  EXPECT_TRUE(Unchanged(original));
}

TEST_F(ColorLessons, Lesson005) {
  OpenLessonPhoto();
  ClickWidget("toolbutRetouch");
  Settle(200);
  OpenPanel("gbFiltri");
  EXPECT_NE(FindVisible("stFiltriCat_Luminosita"), nullptr);
  PanelsPicture("005", 1, {"gbBrushPhoto", "gbModify", "gbFiltri"});

  ClickWidget("stFiltriCat_Luminosita");
  Settle(100);
  PanelsPicture("005", 2, {"gbFiltri"});
  ClickWidget("toolbutFiltri_2");
  Settle(300);

  Option(1, 40);
  EXPECT_TRUE(WaitForChange(original, 0.3));
  EXPECT_GT(qGray(GrabCanvas().pixel(Fields())), qGray(original.pixel(Fields())));
  PanelsPicture("005", 3, {"gbFiltri", "gbFiltriOptions"});

  // Armed: the photo as it was, the brush panel set.
  ClickWidget("butFilterBrush");
  LeaveCanvas();
  EXPECT_TRUE(Unchanged(original));
  ClickWidget("shapeBrushPhoto_3");
  EXPECT_NEAR(SetSlider(Find("tbBrushPhoto_Dim"), 80), 80, 8);
  PanelsPicture("005", 4, {"gbBrushPhoto"});

  // A stroke across the fields lightens them under the brush only.
  const QPoint from = OnPhoto(0.2, 0.8), to = OnPhoto(0.8, 0.8);
  Drag(Canvas(), from, to);
  LeaveCanvas();
  const QImage painted = GrabCanvas();
  EXPECT_GT(CountDiffering(original, painted, QRect(from, to).adjusted(0, -2, 0, 2), 12), (to.x() - from.x()) * 2);
  EXPECT_GT(qGray(painted.pixel(OnPhoto(0.5, 0.8))), qGray(original.pixel(OnPhoto(0.5, 0.8))));
  EXPECT_EQ(CountDiffering(original, painted, QRect(shown.topLeft(), OnPhoto(1.0, 0.5)), 12), 0);
  WorkPicture("005", 5);
  Undo();
  EXPECT_TRUE(Unchanged(original));
}

TEST_F(ColorLessons, Lesson009) {
  OpenLessonPhoto();
  ClickWidget("toolbutColor");
  Settle(300);
  ClickWidget("stChangeColor");
  Settle(300);
  EXPECT_NE(FindVisible("shapeFilterOptionsColor2"), nullptr);
  ToolPicture("009", 1);

  PickOnPhoto(House());
  const QRgb picked = Grab(Find("shapeFilterOptionsColor")).pixel(20, 15);
  EXPECT_GT(qRed(picked), qBlue(picked) + 60) << "the first box shows the red of the house";
  ToolPicture("009", 2);

  // The target colour typed into the colour window, confirmed with OK.
  ChooseTargetColour("#2050e0", "009", 3);
  const QRgb target = Grab(Find("shapeFilterOptionsColor2")).pixel(20, 15);
  EXPECT_GT(qBlue(target), qRed(target) + 100) << "the second box shows the new blue";

  Option(4, 60);
  Option(1, 50);
  ASSERT_TRUE(WaitForChange(original, 0.005));
  const QRgb house = GrabCanvas().pixel(House());
  EXPECT_GT(qBlue(house), qRed(house)) << "the house turned blue";
  EXPECT_EQ(CountDiffering(original, GrabCanvas(), QRect(Sky(), QSize(40, 20)), 12), 0) << "the sky kept its colour";
  PanelsPicture("009", 4, {"gbFiltriOptions"});

  ApplyToImage();
  WorkPicture("009", 5);
  Undo();
  EXPECT_TRUE(Unchanged(original));
}

TEST_F(ColorLessons, Lesson010) {
  OpenLessonPhoto();
  ClickWidget("toolbutRetouch");
  Settle(200);
  PhotoFilter("stFiltriCat_Colori", 3);
  ASSERT_TRUE(WaitForChange(original, 0.1));
  PanelsPicture("010", 1, {"gbFiltri", "gbFiltriOptions"});

  // Stronger: the fields' green more saturated than before.
  Option(1, 150);
  const QRgb fields = GrabCanvas().pixel(Fields()), before = original.pixel(Fields());
  EXPECT_GT(QColor(fields).saturation(), QColor(before).saturation());
  EXPECT_TRUE(Find("toolbutChannel_All")->isVisible());
  WorkPicture("010", 2);
  ApplyToImage();
  EXPECT_TRUE(MostlyChanged(original));
  ClickWidget("toolbutColor");
  Settle(300);
  Tool("gbColorOzmPro", "stLumHLSSelective");
  EXPECT_NE(FindVisible("tbOpzione2"), nullptr);
  ToolPicture("010", 3, "gbColorOzmPro");
}

// The CI journey of the Color lessons: a colour picked on the photo, a slider, Apply, Undo.
TEST_F(ColorLessons, Lesson011) {
  OpenLessonPhoto();
  ClickWidget("toolbutColor");
  Settle(300);
  ClickWidget("stLumSelective");
  Settle(300);
  ASSERT_NE(FindVisible("shapeFilterOptionsColor"), nullptr);
  ToolPicture("011", 1);

  // The sun picked and darkened: the lightest tones change, the fields and the house do not.
  PickOnPhoto(Sun());
  Option(1, -60);
  ASSERT_TRUE(WaitForChange(original, 0.005));
  const QImage darker = GrabCanvas();
  EXPECT_LT(qGray(darker.pixel(Sun())), qGray(original.pixel(Sun())) - 20);
  const QRect fields(OnPhoto(0.1, 0.8), OnPhoto(0.9, 0.95));
  EXPECT_EQ(CountDiffering(original, darker, fields, 12), 0);
  // A wider threshold reaches more tones: the clouds and the sky.
  const int narrow = Changed(original);
  Option(2, 80);
  EXPECT_GT(Changed(original), narrow * 2);
  WorkPicture("011", 2);

  const QImage previewed = GrabCanvas();
  ApplyToImage();
  EXPECT_LT(Changed(previewed), shown.width() * shown.height() / 200) << "applied as previewed";
  WorkPicture("011", 3);
  Undo();
  EXPECT_TRUE(Unchanged(original));
  Redo();
  EXPECT_LT(Changed(previewed), shown.width() * shown.height() / 200);
}

TEST_F(ColorLessons, Lesson012) {
  OpenLessonPhoto();
  ClickWidget("toolbutColor");
  Settle(300);
  ClickWidget("stGammaSelective");
  Settle(300);
  EXPECT_NE(FindVisible("toolbutChannel_Red"), nullptr);
  ToolPicture("012", 1);

  PickOnPhoto(Fields());
  Option(1, 600);
  ASSERT_TRUE(WaitForChange(original, 0.03));
  EXPECT_NE(GrabCanvas().pixel(Fields()), original.pixel(Fields()));
  ToolPicture("012", 2);

  GammaCurve("012", 3, ApplyToImage(), 60);
  Undo();
  Undo();
  EXPECT_TRUE(Unchanged(original));
}

TEST_F(ColorLessons, Lesson013) {
  OpenLessonPhoto();
  ClickWidget("toolbutColor");
  Settle(300);
  Tool("gbColorOzmPro", "stBiancoNeroPercettivo");
  ASSERT_TRUE(WaitForChange(original, 0.3));
  EXPECT_TRUE(Grey());
  WorkPicture("013", 1);

  // The red weighed up: the red house comes out lighter than it did.
  const QImage plain = GrabCanvas();
  Option(3, 220);
  EXPECT_TRUE(Grey());
  EXPECT_GT(qGray(GrabCanvas().pixel(House())), qGray(plain.pixel(House())));
  ToolPicture("013", 2, "gbColorOzmPro");

  ApplyToImage();
  EXPECT_TRUE(Grey());
  WorkPicture("013", 3);
  Undo();
  EXPECT_TRUE(Unchanged(original));
}

TEST_F(ColorLessons, Lesson014) {
  OpenLessonPhoto();
  ClickWidget("toolbutColor");
  Settle(300);
  ClickWidget("stMiglioraColoriSelective");
  Settle(300);
  ToolPicture("014", 1);

  PickOnPhoto(House());
  Option(1, 70);
  ASSERT_TRUE(WaitForChange(original, 0.005));
  EXPECT_GT(qGray(GrabCanvas().pixel(House())), qGray(original.pixel(House())));
  ToolPicture("014", 2);

  ApplyToImage();
  Tool("gbColorOzm", "stMiglioraColoriSelectiveCurve");
  EXPECT_NE(FindVisible("imgBezier"), nullptr);
  PanelsPicture("014", 3, {"gbColorOzm", "gbFilterCurves"});
  Undo();
  EXPECT_TRUE(Unchanged(original));
}

TEST_F(ColorLessons, Lesson040) {
  OpenLessonPhoto();
  ClickWidget("toolbutColor");
  Settle(300);
  OpenPanel("gbColorOzmPro");
  PanelsPicture("040", 1, {"gbColorOzm", "gbColorOzmPro"});

  // Neutral colours first.
  ClickWidget("stWhiteBalanceSelective");
  Settle(300);
  PickOnPhoto(Cloud());
  ASSERT_TRUE(WaitForChange(original, 0.3));
  QImage step = ApplyToImage();
  WorkPicture("040", 2);

  // The clouds picked and the range widened, then darkened.
  Tool("gbColorOzm", "stLumSelective");
  PickOnPhoto(Cloud());
  Option(2, 60);
  ToolPicture("040", 3);
  Option(1, -50);
  ASSERT_TRUE(WaitForChange(step, 0.1));
  WorkPicture("040", 4);
  step = ApplyToImage();

  // The fields' middle tones on the green channel only.
  Tool("gbColorOzm", "stGammaSelective");
  PickOnPhoto(Fields());
  Option(1, 500);
  ClickWidget("toolbutChannel_Green");
  Settle(300);
  ASSERT_TRUE(WaitForChange(step, 0.02));
  ToolPicture("040", 5);
  step = ApplyToImage();

  step = GammaCurve("040", 6, step, 40);

  Tool("gbColorOzmPro", "stLumHLSSelective");
  Option(2, 200);
  Option(1, 150);
  ASSERT_TRUE(WaitForChange(step, 0.05));
  ToolPicture("040", 7, "gbColorOzmPro");
  step = ApplyToImage();

  // The red house turned yellow.
  Tool("gbColorOzm", "stChangeColor");
  PickOnPhoto(House());
  ChooseTargetColour("#e0c020");
  Option(4, 60);
  Option(1, 60);
  ASSERT_TRUE(WaitForChange(step, 0.005));
  PanelsPicture("040", 8, {"gbColorOzm", "gbFiltriOptions"});

  // Painted only on the house's side of the photo, through the retouch brush.
  ClickWidget("butFilterBrush");
  LeaveCanvas();
  EXPECT_TRUE(WaitFor([this] { return FindVisible("gbBrushPhoto") != nullptr; }));
  EXPECT_TRUE(Unchanged(step));
  Drag(Canvas(), {OnPhoto(0.14, 0.4), OnPhoto(0.3, 0.4), OnPhoto(0.3, 0.5), OnPhoto(0.14, 0.5)});
  LeaveCanvas();
  const QImage painted = GrabCanvas();
  EXPECT_GT(Changed(step), 0);
  EXPECT_EQ(CountDiffering(step, painted, QRect(OnPhoto(0.5, 0.0), OnPhoto(1.0, 1.0)), 12), 0);
  WorkPicture("040", 9);

  Undo();
  EXPECT_TRUE(Unchanged(step));
  Redo();
  EXPECT_TRUE(Unchanged(painted));
  MenuPicture("040", 10, "mnuModify", "mnuModifyUndo");
}

}  // namespace
}  // namespace tvx::journey
