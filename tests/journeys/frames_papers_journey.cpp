// Frames and papers: a frame of each category laid over the photo (the first one scaled and moved by
// its handles), applied and undone; a paper laid over the photo, its scale changed by the slider,
// applied and undone.
#include <QWidget>
#include <string>

#include "journeys/journey.h"

namespace tvx::journey {
namespace {

class FramesPapersJourney : public Journey {
 protected:
  // The panels' Apply buttons lie below a 1280 x 800 window's bottom edge.
  FramesPapersJourney() { windowSize = QSize(1600, 1000); }

  int Changed(const QImage& a, const QImage& b, const QRect& area) const { return CountDiffering(a, b, area, 12); }
  void OpenPanel(const char* name) {
    QWidget* panel = Find(name);
    ASSERT_NE(panel, nullptr);
    Click(panel, QPoint(panel->width() / 2, 8));
  }
  void Undo() { ASSERT_TRUE(ClickMenu("mnuModify", "mnuModifyUndo")); }
};

TEST_F(FramesPapersJourney, AFrameOfEachCategoryAndAPaper) {
  OpenPhoto(WritePhoto("frames.jpg", 900, 600));
  const QImage photo = GrabCanvas();
  const QRect shown = PhotoRect(photo);
  ASSERT_GT(shown.width(), 300);
  const int area = shown.width() * shown.height();

  ClickWidget("toolbutRetouch");
  OpenPanel("gbFrame");
  const char* categories[] = {"stFrameCat_Amore",     "stFrameCat_ArtNouveau", "stFrameCat_Carte",
                              "stFrameCat_Friends",   "stFrameCat_Occasioni",  "stFrameCat_Semplici",
                              "stFrameCat_Sfumate",   "stFrameCat_Varie"};
  bool first = true;
  for (const char* category : categories) {
    SCOPED_TRACE(category);
    ClickWidget(category);
    ClickWidget("toolbutFrame1");
    EXPECT_TRUE(WaitFor([&] { return Changed(photo, GrabCanvas(), shown) > area / 50; })) << "no frame over the photo";
    const QImage laid = GrabCanvas();
    SaveShot(std::string(category) + "-laid");
    if (first) {
      // Scaled down by its upper left corner's handle, then moved by a drag inside it.
      const QPoint corner = shown.topLeft() + QPoint(1, 1), inward(shown.width() / 4, shown.height() / 4);
      Drag(Canvas(), corner, corner + inward, Qt::LeftButton, Qt::NoModifier, 24);
      EXPECT_TRUE(WaitFor([&] { return Changed(laid, GrabCanvas(), shown) > area / 50; })) << "the frame did not scale";
      const QImage scaled = GrabCanvas();
      SaveShot(std::string(category) + "-scaled");
      const QPoint inside = shown.center() + inward / 2;
      Drag(Canvas(), inside, inside - inward / 2, Qt::LeftButton, Qt::NoModifier, 24);
      EXPECT_TRUE(WaitFor([&] { return Changed(scaled, GrabCanvas(), shown) > area / 50; })) << "the frame did not move";
      SaveShot(std::string(category) + "-moved");
      first = false;
    }
    ClickWidget("butFrameApply");
    // Applied: the image is the frame's box with the frame merged in.
    EXPECT_TRUE(WaitFor([&] { return Changed(laid, GrabCanvas(), shown) > 0; }));
    SaveShot(std::string(category) + "-applied");
    EXPECT_GT(Changed(photo, GrabCanvas(), shown), area / 50) << "Apply left the photo as it was";
    Undo();
    EXPECT_LT(Changed(photo, GrabCanvas(), shown), area / 500) << "Undo left the frame";
  }

  // A paper: laid over the photo, its scale doubled, applied, undone.
  ClickWidget("toolbutArt");
  OpenPanel("gbPaper");
  ClickWidget("toolbutPaper_1");
  const QImage paper = GrabCanvas();
  SaveShot("paper-laid");
  EXPECT_GT(Changed(photo, paper, shown), area / 50) << "no paper over the photo";
  EXPECT_NEAR(SetSlider(Find("tbPapers_Ratio"), 2.5), 2.5, 0.1);
  const QImage scaled = GrabCanvas();
  SaveShot("paper-scaled");
  // (The paper's grain is faint: a few levels.)
  EXPECT_GT(CountDiffering(paper, scaled, shown, 2), area / 20) << "the paper's scale did not change";
  ClickWidget("butPapers_Apply");
  const QImage applied = GrabCanvas();
  SaveShot("paper-applied");
  EXPECT_LT(Changed(scaled, applied, shown), area / 500) << "the paper applied is not as shown";
  Undo();
  EXPECT_LT(Changed(photo, GrabCanvas(), shown), area / 500) << "Undo left the paper";
}

}  // namespace
}  // namespace tvx::journey
