// Filters: one filter of each catalogue panel picked by its icon or entry, its first slider moved
// (the canvas preview follows), Apply (the photo changes and Undo is offered), Undo (the photo as it
// was); one filter through the Filters menu the same way; a curve filter's curve bent by a drag in
// the curve editor, applied and undone.
#include <QColor>
#include <QWidget>
#include <cstdlib>

#include "journeys/journey.h"

namespace tvx::journey {
namespace {

class FiltersJourney : public Journey {
 protected:
  // The option panels' Apply buttons lie below a 1280 x 800 window's bottom edge.
  FiltersJourney() { windowSize = QSize(1600, 1000); }

  void SetUp() override {
    Journey::SetUp();
    if (IsSkipped()) return;
    OpenPhoto(WritePhoto("filters.jpg", 900, 600));
    photo = GrabCanvas();
    shown = PhotoRect(photo);
  }
  int Changed(const QImage& a, const QImage& b) const { return CountDiffering(a, b, shown, 12); }
  // A change a person notices: at least one pixel in fifty of the photo.
  bool Noticed(const QImage& a, const QImage& b) const { return Changed(a, b) > shown.width() * shown.height() / 50; }
  bool Same(const QImage& a, const QImage& b) const { return Changed(a, b) < shown.width() * shown.height() / 500; }
  // The photo's mean level in each channel: a filter with grain draws other grains at each run and
  // the preview runs on the view's smaller copy, so the applied photo matches it only on average.
  QColor Mean(const QImage& image) const {
    double sum[3] = {};
    for (int y = shown.top(); y <= shown.bottom(); ++y)
      for (int x = shown.left(); x <= shown.right(); ++x) {
        const QRgb p = image.pixel(x, y);
        sum[0] += qRed(p), sum[1] += qGreen(p), sum[2] += qBlue(p);
      }
    const double n = double(shown.width()) * shown.height();
    return QColor(int(sum[0] / n), int(sum[1] / n), int(sum[2] / n));
  }
  bool AsPreviewed(const QImage& preview, const QImage& applied) const {
    const QColor a = Mean(preview), b = Mean(applied);
    return std::abs(a.red() - b.red()) <= 6 && std::abs(a.green() - b.green()) <= 6 && std::abs(a.blue() - b.blue()) <= 6;
  }

  // The filter shown in the options panel: its first slider moved across, Apply, Undo.
  void SlideApplyUndo(const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(WaitFor([this] { return FindVisible("tbOpzione1") != nullptr; })) << "no slider shown";
    const QImage first = GrabCanvas();
    QWidget* slider = Find("tbOpzione1");
    const double min = slider->property("Min").toDouble(), max = slider->property("Max").toDouble();
    const double now = slider->property("Position").toDouble();
    const double target = now > (min + max) / 2 ? min + (max - min) / 10 : max - (max - min) / 10;
    SetSlider(slider, target);
    EXPECT_TRUE(WaitFor([&] { return Noticed(first, GrabCanvas()); })) << "the preview did not follow the slider";
    const QImage preview = GrabCanvas();
    SaveShot(what + "-preview");
    EXPECT_TRUE(Noticed(photo, preview));
    ClickWidget("butFilterAll");
    const QImage applied = GrabCanvas();
    SaveShot(what + "-applied");
    EXPECT_TRUE(Noticed(photo, applied));
    EXPECT_TRUE(AsPreviewed(preview, applied)) << "the photo is not as previewed";
    Undo();
    EXPECT_TRUE(Same(photo, GrabCanvas())) << "Undo left the filter";
  }
  // (A disabled Undo, as after an Apply that did nothing, fails the click.)
  void Undo() { ASSERT_TRUE(ClickMenu("mnuModify", "mnuModifyUndo")); }

  QImage photo;
  QRect shown;
};

TEST_F(FiltersJourney, EachCataloguePanelTheMenuAndTheCurveEditor) {
  ASSERT_GT(shown.width(), 300);
  struct s_Pick {
    const char* workspace;
    const char* panel;  // a panel opened by its caption first, or none
    const char* entry;
  };
  const s_Pick picks[] = {
      {"toolbutRetouch", "gbFiltri", "toolbutFiltri_1"},
      {"toolbutArt", "gbFiltriArt", "toolbutFiltriArt_1"},
      {"toolbutArt", "gbFiltriArtPRO", "toolbutFiltriArtPRO_1"},
      {"toolbutColor", nullptr, "stColorBN"},
      {"toolbutColor", "gbColorOzmPro", "stBiancoNeroPercettivo"},
      {"toolbutPhotoOzm", nullptr, "stVignetting"},
  };
  for (const s_Pick& pick : picks) {
    ClickWidget(pick.workspace);
    if (pick.panel) {
      QWidget* panel = Find(pick.panel);
      ASSERT_NE(panel, nullptr);
      Click(panel, QPoint(panel->width() / 2, 8));
    }
    ClickWidget(pick.entry);
    SlideApplyUndo(pick.entry);
  }

  // Through the Filters menu.
  ASSERT_TRUE(ClickMenu("mnuFilter", "mnuFilterFotography/mnuFilterFotography_Luminosita/mnuFilter_LumContrasto"));
  SlideApplyUndo("menu");

  // The curve editor: the curve's middle pulled up brightens the preview; applied and undone.
  ClickWidget("toolbutColor");
  ClickWidget("stGammaSelectiveCurve");
  QWidget* curve = Find("imgBezier");
  ASSERT_NE(curve, nullptr);
  ScrollIntoView(curve);
  const QImage before = GrabCanvas();
  const int side = curve->width();
  Drag(curve, QPoint(side / 2, side / 2), QPoint(side / 2, side / 5));
  EXPECT_TRUE(WaitFor([&] { return Noticed(before, GrabCanvas()); })) << "the curve did not change the preview";
  const QImage preview = GrabCanvas();
  SaveShot("curve-preview");
  ClickWidget("butBezier_Apply");
  EXPECT_TRUE(Noticed(photo, GrabCanvas()));
  EXPECT_TRUE(AsPreviewed(preview, GrabCanvas()));
  Undo();
  EXPECT_TRUE(Same(photo, GrabCanvas()));
}

}  // namespace
}  // namespace tvx::journey
