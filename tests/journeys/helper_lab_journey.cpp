// The helper lab: spots placed on the photo with two filters, one spot's filter and radius changed,
// all applied to the photo, undone.
#include <QTreeWidget>
#include <QWidget>

#include "journeys/journey.h"

namespace tvx::journey {
namespace {

class HelperLabJourney : public Journey {
 protected:
  void SetUp() override {
    windowSize = QSize(1600, 1000);
    Journey::SetUp();
  }
};

TEST_F(HelperLabJourney, SpotsPlacedChangedApplied) {
  OpenPhoto(WritePhoto("spots.jpg", 900, 600));
  ClickWidget("toolbutHelperLab");
  QWidget* canvas = Canvas();
  const QImage photo = GrabCanvas();
  const QRect shown = PhotoRect(photo);
  ASSERT_GT(shown.width(), 300);
  const auto at = [&](double u, double v) {
    return QPoint(shown.left() + int(u * shown.width()), shown.top() + int(v * shown.height()));
  };
  auto* tree = qobject_cast<QTreeWidget*>(Find("tvHelperLabLayer"));
  ASSERT_NE(tree, nullptr);
  SaveShot("workspace");

  // A spot of hue and saturation on the left, its radius dragged out from its centre.
  ASSERT_TRUE(ChooseInCombo(Find("cbHelperLab_Filter"), "Hue and Saturation"));
  ClickWidget("butHelperLab_Add");
  Drag(canvas, at(0.25, 0.7), at(0.25, 0.7) + QPoint(60, 0));
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  // A spot of the ink filter on the right.
  ASSERT_TRUE(ChooseInCombo(Find("cbHelperLab_Filter"), "India Ink"));
  ClickWidget("butHelperLab_Add");
  Drag(canvas, at(0.75, 0.7), at(0.75, 0.7) + QPoint(50, 0));
  LeaveCanvas();
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  const QImage two = GrabCanvas();
  SaveShot("two-spots");
  EXPECT_GT(CountDiffering(photo, two, QRect(at(0.75, 0.7) - QPoint(30, 30), QSize(60, 60)), 8), 400);
  EXPECT_EQ(CountDiffering(photo, two, QRect(at(0.45, 0.1), at(0.55, 0.3)), 8), 0);

  // The first spot chosen in the tree: its filter's sliders show; the first one turns its hue.
  const QPoint left = at(0.25, 0.7);
  const QRect leftSpot(left - QPoint(40, 40), QSize(80, 80));
  const QRect leftRing(left + QPoint(70, -10), QSize(20, 20));
  Click(tree->viewport(), tree->visualItemRect(tree->topLevelItem(0)).center());
  QWidget* slider = Find("tbOpzione1");
  ASSERT_NE(slider, nullptr);
  SaveShot("options");
  const double min = slider->property("Min").toDouble(), max = slider->property("Max").toDouble();
  SetSlider(slider, min + (max - min) * 0.8);
  LeaveCanvas();
  const QImage hue = GrabCanvas();
  EXPECT_GT(CountDiffering(two, hue, leftSpot, 8), 1000) << "the spot's filter did not change";
  EXPECT_EQ(CountDiffering(two, hue, leftRing, 8), 0);
  // A slider switches the canvas tool off: the spot chosen again, its rim dragged out from 60 to 100
  // view pixels: the ring beyond the old rim changes too.
  Click(tree->viewport(), tree->visualItemRect(tree->topLevelItem(0)).center());
  Move(canvas, left + QPoint(60, 0));
  EXPECT_EQ(canvas->cursor().shape(), Qt::SizeHorCursor);
  Drag(canvas, left + QPoint(60, 0), left + QPoint(100, 0));
  LeaveCanvas();
  const QImage wider = GrabCanvas();
  SaveShot("wider");
  EXPECT_GT(CountDiffering(hue, wider, leftRing, 8), 100) << "the radius did not grow";

  // Apply: the spots are gone from the tree and their effect is in the photo; Undo takes it back.
  ClickWidget("butHelperLab_Apply");
  LeaveCanvas();
  EXPECT_EQ(tree->topLevelItemCount(), 0);
  const QImage applied = GrabCanvas();
  SaveShot("applied");
  EXPECT_GT(CountDiffering(photo, applied, leftSpot, 8), 1000);
  EXPECT_GT(CountDiffering(photo, applied, QRect(at(0.75, 0.7) - QPoint(30, 30), QSize(60, 60)), 8), 400);
  ASSERT_TRUE(ClickMenu("mnuModify", "mnuModifyUndo"));
  LeaveCanvas();
  EXPECT_EQ(CountDiffering(photo, GrabCanvas(), shown, 8), 0);
}

}  // namespace
}  // namespace tvx::journey
