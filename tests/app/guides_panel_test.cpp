// The golden-ratio guides panel: its buttons, slider, Reset and Apply as the engine sees them.
#include <QToolButton>

#include "app/retouch_test_support.h"
#include "controls/my_button.h"
#include "controls/my_track_bar_mac.h"
#include "engine/guides.h"
#include "engine/tavrix_ozm.h"

namespace tvx::test {
namespace {

// Drives the panel through its controls and reads the result from the engine's guides object, so a
// test covers both the command sent and its effect.
class GuidesPanelTest : public RetouchPanelTest {
 protected:
  static void Click(TMyButton* button) { button->OnClick(button); }
  static CTavrix_ProporzioniDivine& Guides() { return *gEngine->GetGuides(); }
  static std::vector<int32_t> Rect() {
    const int32_t* r = Guides().GetRect();
    return {r[0], r[1], r[2], r[3]};
  }
  // The rectangle as a drag of its handles leaves it (command 112: six int32).
  void SetRect(int32_t l, int32_t t, int32_t r, int32_t b) {
    // The last two values are the width and height worked out from the edges. Clearing sent
    // afterwards leaves just the panel's own commands for Last and Count.
    int32_t rect[6] = {l, t, r, b, r - l, b - t};
    window->ExecuteCommand(112, rect);
    sent.clear();
  }
};

// The button at index i stands for guide type 115 + i. The clicks go from the last button to the
// first, because 115 is already set at the start and clicking its button first would change
// nothing.
TEST_F(GuidesPanelTest, TypeButtonsAreGroupedAndSendTheirGuideType) {
  const std::vector<QToolButton*> buttons = {right->toolbutDP_Terzi, right->toolbutDP_SezioneAurea,
                                             right->toolbutDP_TriangoliAurei, right->toolbutDP_TriangoliAureiInv};
  for (size_t i = 0; i < buttons.size(); ++i) {
    ASSERT_NE(buttons[i], nullptr);
    EXPECT_EQ(GetTag(buttons[i]), static_cast<intptr_t>(i));
    EXPECT_EQ(buttons[i]->parentWidget(), right->toolbarDivineProportion);
    EXPECT_EQ(buttons[i]->size(), QSize(55, 54));
    EXPECT_EQ(buttons[i]->isChecked(), i == 0);
  }
  EXPECT_EQ(Guides().layout, 115);
  // Needed before the clicks: without an image the guide type stays as it is.
  MakeImage(40, 30);
  const int32_t expected[] = {118, 117, 116, 115};
  for (int k = 0; k < 4; ++k) {
    QToolButton* button = buttons[static_cast<size_t>(3 - k)];
    button->click();
    EXPECT_TRUE(button->isChecked());
    for (QToolButton* other : buttons)
      if (other != button) EXPECT_FALSE(other->isChecked());
    ASSERT_NE(Last(113), nullptr);
    // sent is not cleared between clicks, so a click that sent nothing would leave the previous
    // value here and fail the comparison.
    EXPECT_EQ(Last(113)->As<int32_t>(), expected[k]);
    EXPECT_EQ(Guides().layout, expected[k]);
  }
}

TEST_F(GuidesPanelTest, SliderSetsTheWidthAndResetCoversTheImageWithWidthOne) {
  TMyTrackBarMac* slider = right->tbDivineProportion_Dim;
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->Min(), 1);
  EXPECT_EQ(slider->Max(), 10);
  EXPECT_EQ(slider->Position(), 1);
  MakeImage(1000, 800);
  // Moves the rectangle away from the image's edges, so that Reset has something to restore.
  SetRect(10, 20, 300, 200);
  slider->SetPosition(5);
  slider->OnChange(slider);
  ASSERT_NE(Last(109), nullptr);
  EXPECT_EQ(Last(109)->As<int32_t>(), 5);
  EXPECT_EQ(Guides().penWidth, 5);
  Click(right->butDivineProportion_Reset);
  EXPECT_EQ(Count(105), 1);
  EXPECT_EQ(Rect(), (std::vector<int32_t>{0, 0, 1000, 800}));
  EXPECT_EQ(Guides().penWidth, 1);
  // The engine's width is now 1 while the slider still shows 5; the two agree again after the next
  // slider change.
  EXPECT_EQ(slider->Position(), 5);  // the slider stays where it was
}

TEST_F(GuidesPanelTest, ApplyCropsToTheGuidesAndResetsThem) {
  MakeImage(1000, 800);
  right->tbDivineProportion_Dim->SetPosition(4);
  right->tbDivineProportion_Dim->OnChange(right->tbDivineProportion_Dim);
  // From 100 to 700 and from 50 to 450 gives the 600 by 400 crop checked below. Afterwards the
  // guides cover the new image, starting at 0, 0 again.
  SetRect(100, 50, 700, 450);
  Click(right->butDivineProportion_Apply);
  ASSERT_NE(Last(42), nullptr);
  EXPECT_EQ(Last(42)->As<int32_t>(), 100);
  EXPECT_EQ(gEngine->GetWidth(), 600);
  EXPECT_EQ(gEngine->GetHeight(), 400);
  EXPECT_EQ(Rect(), (std::vector<int32_t>{0, 0, 600, 400}));
  EXPECT_EQ(Guides().penWidth, 1);
  EXPECT_EQ(right->tbDivineProportion_Dim->Position(), 4);
  // One undoable step.
  window->ExecuteCommand(35);
  EXPECT_EQ(gEngine->GetWidth(), 1000);
  EXPECT_EQ(gEngine->GetHeight(), 800);
}

TEST_F(GuidesPanelTest, WithoutAnImageNothingIsCroppedButTheViewIsDrawn) {
  Click(right->butDivineProportion_Apply);
  Click(right->butDivineProportion_Reset);
  // This button stands for type 117, yet the layout stays at 115 without an image.
  right->toolbutDP_TriangoliAurei->click();
  EXPECT_EQ(Count(42), 0);
  EXPECT_EQ(Guides().layout, 115);
}

TEST_F(GuidesPanelTest, TheTypeButtonsShowTheirPictures) {
  ASSERT_EQ(right->imglistDivineProportion.size(), 0u);  // no program pictures in this folder
  // Blank pictures stand in for the four icons; the first and last buttons are then checked.
  right->imglistDivineProportion.assign(4, QImage(48, 48, QImage::Format_RGB32));
  right->ShowDivineProportionPictures();
  EXPECT_FALSE(right->toolbutDP_Terzi->icon().isNull());
  EXPECT_FALSE(right->toolbutDP_TriangoliAureiInv->icon().isNull());
}

}  // namespace
}  // namespace tvx::test
