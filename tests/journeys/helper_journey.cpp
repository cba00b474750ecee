// Helper masks: a new mask, the magic wand on the sky with its tolerance set by the slider: the
// canvas shows the sky picked and the fields not.
#include <QWidget>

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

TEST_F(LargeWindowJourney, HelperMaskByMagicWand) {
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

}

}  // namespace
}  // namespace tvx::journey
