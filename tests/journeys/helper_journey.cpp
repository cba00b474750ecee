// Helper masks: a new mask, the magic wand on the sky with its tolerance set by the slider, a lasso
// added and a smaller one taken out of it (each closed by a double click), a stroke of the helper
// brush; then a filter applied through the mask changes the masked pixels only.
#include <QWidget>
#include <vector>

#include "journeys/journey.h"

namespace tvx::journey {
namespace {

// At 1280 x 800 the helper tools' add button and the filter options' buttons lie below the window's
// bottom edge; this journey runs in the larger window.
class LargeWindowJourney : public Journey {
 protected:
  void SetUp() override {
    windowSize = QSize(1600, 1000);
    Journey::SetUp();
  }
};

// Whether the canvas around `at` differs from `before` (the helper colour lifted off or laid on).
bool Masked(const QImage& before, const QImage& seen, QPoint at) {
  return CountDiffering(before, seen, QRect(at - QPoint(3, 3), QSize(7, 7)), 6) > 24;
}

TEST_F(LargeWindowJourney, HelperMaskLimitsAFilter) {
  OpenPhoto(WritePhoto("field.jpg", 3000, 2000));
  QWidget* canvas = Canvas();
  const QImage photo = GrabCanvas();
  const QRect shown = PhotoRect(photo);
  ASSERT_GT(shown.width(), 300);
  const auto at = [&](double u, double v) {
    return QPoint(shown.left() + int(u * shown.width()), shown.top() + int(v * shown.height()));
  };

  ClickWidget("toolbutHelper");
  ASSERT_TRUE(ClickMenu("mnuHelper", "mnuMask_New"));
  const QImage noMask = GrabCanvas();
  // The magic wand on the sky.
  ClickWidget("toolbutHelper_MagicWand");
  EXPECT_NEAR(SetSlider(Find("tbHelperTools_Tollerance"), 40), 40, 2);
  Click(canvas, at(0.5, 0.08));
  LeaveCanvas();
  const QImage wand = GrabCanvas();
  SaveShot("wand");
  EXPECT_GT(CountDiffering(noMask, wand, QRect(at(0.45, 0.05), at(0.55, 0.1)), 6), 0) << "the sky was not picked";
  EXPECT_EQ(CountDiffering(noMask, wand, QRect(at(0.4, 0.8), at(0.6, 0.9)), 6), 0) << "the fields were picked";

  // The lasso: a rectangle in the fields added, a smaller one inside it taken out; the corners
  // clicked one by one, the last one double-clicked.
  ClickWidget("toolbutHelper_Lazo");
  const auto lasso = [&](const std::vector<QPoint>& corners) {
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
      Click(canvas, corners[i]);
      Settle(250);
    }
    Move(canvas, corners.back());
    DoubleClick(canvas, corners.back());
    Settle(250);
  };
  ClickWidget("toolbutHelperSelectAdd");
  lasso({at(0.1, 0.62), at(0.4, 0.62), at(0.4, 0.92), at(0.1, 0.92)});
  ClickWidget("toolbutHelperSelectSub");
  lasso({at(0.2, 0.72), at(0.3, 0.72), at(0.3, 0.82), at(0.2, 0.82)});
  LeaveCanvas();
  const QImage lassoed = GrabCanvas();
  SaveShot("lasso");
  EXPECT_TRUE(Masked(noMask, lassoed, at(0.15, 0.7))) << "the lasso added nothing";
  EXPECT_TRUE(Masked(noMask, lassoed, at(0.35, 0.88)));
  EXPECT_FALSE(Masked(noMask, lassoed, at(0.25, 0.77))) << "the second lasso took nothing out";
  EXPECT_FALSE(Masked(noMask, lassoed, at(0.6, 0.77)));
  EXPECT_TRUE(Masked(noMask, lassoed, at(0.5, 0.08))) << "the lasso lost the sky";

  // The helper brush: a stroke across the fields on the right.
  ClickWidget("shapeBrushHelper_4");
  LeaveCanvas();
  const QImage armed = GrabCanvas();
  const int y = at(0, 0.8).y();
  Drag(canvas, at(0.55, 0.8), at(0.9, 0.8));
  LeaveCanvas();
  const QImage brushed = GrabCanvas();
  SaveShot("brushed");
  EXPECT_TRUE(Masked(armed, brushed, QPoint(at(0.7, 0).x(), y))) << "the helper brush painted nothing";
  EXPECT_FALSE(Masked(noMask, brushed, at(0.7, 0.9)));
  EXPECT_FALSE(Masked(noMask, brushed, at(0.25, 0.77)));

  // A filter through the mask: the negative, from the Filters menu, applied.
  ASSERT_TRUE(ClickMenu("mnuFilter", "mnuFilterArt/mnuFilterArt_ColorOzm/mnuFilterArt_Negative"));
  Settle(200);
  SaveShot("negative-picked");
  ClickWidget("butFilterAll");
  LeaveCanvas();
  const QImage filtered = GrabCanvas();
  SaveShot("filtered");
  // Inverted where masked (the sky, the lasso's ring, the stroke), untouched elsewhere.
  for (QPoint p : {at(0.5, 0.08), at(0.15, 0.7), QPoint(at(0.7, 0).x(), y)})
    EXPECT_GT(CountDiffering(brushed, filtered, QRect(p - QPoint(3, 3), QSize(7, 7)), 40), 40)
        << "not filtered at " << p.x() << ", " << p.y();
  for (QPoint p : {at(0.25, 0.77), at(0.6, 0.9), at(0.95, 0.7)})
    EXPECT_EQ(CountDiffering(brushed, filtered, QRect(p - QPoint(3, 3), QSize(7, 7)), 6), 0)
        << "filtered at " << p.x() << ", " << p.y();
  // Undone: the photo as it was.
  ASSERT_TRUE(ClickMenu("mnuModify", "mnuModifyUndo"));
  LeaveCanvas();
  SaveShot("undone");
  // (The stroke as painted on the view and as drawn from the stored mask differ by a few levels.)
  EXPECT_LT(CountDiffering(brushed, GrabCanvas(), shown, 12), shown.width() * shown.height() / 500);
}

}  // namespace
}  // namespace tvx::journey
