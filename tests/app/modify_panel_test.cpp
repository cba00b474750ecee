/*
 * Drives the modify page of the retouch panel through its buttons and edits, then checks the
 * numbered commands sent, the engine's new image size, the tool mode and the panel's own state. A
 * typical test makes an image, picks a tool, fills in the edits and presses OK, then reads the
 * last command of the expected number. Clearing `sent` between steps keeps earlier commands out of
 * the counts.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <cstring>

#include "app/retouch_test_support.h"
#include "controls/my_button.h"
#include "controls/my_group_box.h"
#include "engine/tavrix_ozm.h"
#include "panels/batch_panel.h"

namespace tvx::test {
namespace {

class ModifyPanelTest : public RetouchPanelTest {
 protected:
  // Calls the handler with the button itself as argument; no mouse event is involved. Rotate,
  // resize and crop share this button, and its tag changes with the tool picked: 5 after Resize, 4
  // after Cut.
  void Ok() { right->butModifyOk->OnClick(right->butModifyOk); }
  // Goes key by key, so the panel sees the texts in between: "5000" passes through 5, 50 and 500.
  // setText() is different, as QLineEdit emits no textEdited for it.
  void Type(QLineEdit* edit, const char* text) {
    edit->clear();
    QTest::keyClicks(edit, text);
  }
  // Finds the slot by its group box, so the order of the slots does not matter. If no slot holds
  // the box the result is -1, which matches no expected height.
  int32_t SlotHeight() const {
    for (int32_t i = 0; i < right->PanelSlotCount; ++i)
      if (right->PanelSlots[static_cast<size_t>(i)].groupBox == right->Panel("gbModify"))
        return right->PanelSlots[static_cast<size_t>(i)].expandedHeight;
    return -1;
  }
};

TEST_F(ModifyPanelTest, FlipMirrorAndRotate) {
  MakeImage(40, 30);
  right->toolbutModify_Rotate->click();
  EXPECT_EQ(SlotHeight(), 222);
  EXPECT_FALSE(right->editRModifyAngle->isHidden());
  EXPECT_EQ(right->butModifyOk->y(), 184);
  right->editRModifyAngle->setText("90.0");
  // From here on a command 46 can come only from OK.
  sent.clear();
  Ok();
  ASSERT_NE(Last(46), nullptr);
  EXPECT_EQ(Last(46)->As<float>(), 90.0f);
  EXPECT_EQ(window->GetToolMode(), 4);
  // A quarter turn swaps the sides: 40 x 30 becomes 30 wide.
  EXPECT_EQ(gEngine->GetWidth(), 30);
  struct Case {
    QToolButton* button;
    int32_t command;
  };
  // Flip and mirror act on the click itself, without OK: one command per click, and the tool mode
  // goes back to 1.
  for (const Case& c : {Case{right->toolbutModify_Flip, 40}, Case{right->toolbutModify_Mirror, 41}}) {
    sent.clear();
    c.button->click();
    EXPECT_EQ(Count(c.command), 1);
    EXPECT_EQ(SlotHeight(), 82);
    EXPECT_EQ(window->GetToolMode(), 1);
  }
}

TEST_F(ModifyPanelTest, ResizeSizesAndLimits) {
  MakeImage(400, 300);
  right->toolbutModify_Resize->click();
  EXPECT_EQ(right->editRModifyNewWidth->text(), "400");
  EXPECT_EQ(right->editRModifyNewHeight->text(), "300");
  EXPECT_TRUE(right->lblRModifyOrigWidth->text().endsWith(" ( 400 )"));
  EXPECT_EQ(GetTag(right->butModifyOk), 5);
  // Typing past 4096 holds the edit at 4096; keep proportions gives the other side.
  right->cbProporzioni->setChecked(true);
  Type(right->editRModifyNewWidth, "5000");
  EXPECT_EQ(right->editRModifyNewWidth->text(), "4096");
  // The other side follows the held value, not the typed 5000: 4096 * 300 / 400 = 3072.
  EXPECT_EQ(right->editRModifyNewHeight->text(), "3072");
  Type(right->editRModifyNewHeight, "150");
  // Either edit can lead: 150 * 400 / 300 = 200.
  EXPECT_EQ(right->editRModifyNewWidth->text(), "200");
  // Refused keys never reach the edit; a comma becomes a point.
  Type(right->editRModifyNewWidth, "1a2,5");
  EXPECT_EQ(right->editRModifyNewWidth->text(), "12.5");

  struct Case {
    const char* width;
    const char* height;
    int32_t w, h;
  };
  // As a width, zero, a negative number and an empty text end as 2, yet a height of 1 is taken as
  // it stands. 99999999999 does not fit in 32 bits and still ends as 4096. A percentage refers to
  // its own side: 50 % of 400 is 200, 25% of 300 is 75.
  const Case cases[] = {{"0", "5000", 2, 4096}, {"", "1", 2, 1}, {"-7", "99999999999", 2, 4096},
                        {"50 %", "25%", 200, 75}, {"120", "80", 120, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    // The OK of the case before has resized the image, and percentages depend on the size, so each
    // case starts from a new one.
    MakeImage(400, 300);
    right->toolbutModify_Resize->click();
    right->editRModifyNewWidth->setText(c.width);
    right->editRModifyNewHeight->setText(c.height);
    Ok();
    ASSERT_NE(Last(45), nullptr);
    EXPECT_EQ(Last(45)->As<int32_t>(1), c.w);
    EXPECT_EQ(Last(45)->As<int32_t>(2), c.h);
    EXPECT_EQ(gEngine->GetWidth(), c.w);
    EXPECT_EQ(window->GetToolMode(), 1);
  }
  // Undo brings the size back.
  window->ExecuteCommand(35);
  EXPECT_EQ(gEngine->GetWidth(), 400);
}

TEST_F(ModifyPanelTest, PercentSizes) {
  MakeImage(3000, 100);
  right->toolbutModify_Resize->click();
  right->cbProporzioni->setChecked(true);
  // 200 % of 3000 would pass 4096 pixels: the share is held at 136 %, the other edit takes it.
  Type(right->editRModifyNewWidth, "200%");
  EXPECT_EQ(right->editRModifyNewWidth->text(), "136 %");
  EXPECT_EQ(right->editRModifyNewHeight->text(), "136 %");
  Ok();
  // 3000 * 1.36 = 4080 still fits, while 137 % would give 4110.
  EXPECT_EQ(Last(45)->As<int32_t>(1), 4080);
  EXPECT_EQ(Last(45)->As<int32_t>(2), 136);
}

// With no image there is no ratio to keep, so the other edit stays as it is even with the box
// ticked. The limit of 4096 holds all the same.
TEST_F(ModifyPanelTest, SizeEditsWithoutAnImageLeaveTheOtherEdit) {
  right->toolbutModify_Resize->click();
  right->cbProporzioni->setChecked(true);
  right->editRModifyNewHeight->setText("77");
  Type(right->editRModifyNewWidth, "123");
  EXPECT_EQ(right->editRModifyNewHeight->text(), "77");
  Type(right->editRModifyNewHeight, "99999999999999");
  EXPECT_EQ(right->editRModifyNewHeight->text(), "4096");
  EXPECT_EQ(right->editRModifyNewWidth->text(), "123");
}

TEST_F(ModifyPanelTest, CropProportionsAndOk) {
  MakeImage(40, 30);
  right->toolbutModify_Cut->click();
  EXPECT_EQ(window->GetToolMode(), 3);
  EXPECT_EQ(GetTag(right->butModifyOk), 4);
  struct Case {
    int index;
    uint32_t x, y;  // the factors' bits
  };
  // Comparing bits demands the exact float. 0x3F800000 is 1.0 and 0x3F000000 is 0.5; the others
  // are about 0.7778, 1.4444, 1.4143 and 1.3333. Entry 0 sets both factors to zero.
  const Case cases[] = {{4, 0x3F800000, 0x3F471C72}, {6, 0x3F800000, 0x3FB8E38E}, {13, 0x3F800000, 0x3FB50750},
                        {20, 0x3FAAAAAB, 0x3F800000}, {2, 0x3F000000, 0x3F800000}, {0, 0, 0}};
  for (const Case& c : cases) {
    right->cbPropSelection->setCurrentIndex(c.index);
    right->cbPropSelectionChange();
    uint32_t x, y;
    std::memcpy(&x, &window->tools.cropFactorX, 4);
    std::memcpy(&y, &window->tools.cropFactorY, 4);
    EXPECT_EQ(x, c.x) << c.index;
    EXPECT_EQ(y, c.y) << c.index;
  }
  EXPECT_EQ(right->cbPropSelection->count(), 24);
  // A rectangle without width sends nothing and keeps the crop tool.
  window->tools.crop = {5, 5, 5, 20, 0, 15};
  sent.clear();
  Ok();
  EXPECT_EQ(Count(42), 0);
  EXPECT_EQ(window->GetToolMode(), 3);
  // The refused rectangle is cleared too, so a new one must be set before the next OK.
  EXPECT_EQ(window->tools.crop, s_HandleRect{});
  window->tools.crop = {5, 6, 25, 16, 20, 10};
  Ok();
  ASSERT_NE(Last(42), nullptr);
  EXPECT_EQ(gEngine->GetWidth(), 20);
  EXPECT_EQ(gEngine->GetHeight(), 10);
  EXPECT_EQ(window->tools.crop, s_HandleRect{});
}

TEST_F(ModifyPanelTest, AnchorGridOnBothPages) {
  // Icons as plain colours: icon i is the colour 0xFF000000 + i.
  for (uint32_t i = 0; i < 10; ++i) {
    QImage icon(24, 24, QImage::Format_ARGB32);
    icon.fill(0xFF000000u + i);
    right->imglistModifyCanvas.push_back(icon);
  }
  ASSERT_NE(window->panelBatch, nullptr);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  // Sending the event to the label tests the path from widget to handler; further down the handler
  // is called directly.
  QApplication::sendEvent(right->imgSizePos[8], &release);
  EXPECT_EQ(right->Anchor, 24);
  // The chosen cell 8 shows icon 9, its neighbours 4, 5 and 7 show icons 8, 3 and 2, and the other
  // five cells show icon 0.
  const uint8_t want[9] = {0, 0, 0, 0, 8, 3, 0, 2, 9};
  for (size_t k = 0; k < 9; ++k) {
    EXPECT_EQ(right->AnchorIcons[k], want[k]);
    // The click went to one panel, but the grids of both must show the new icons.
    for (QLabel* cell : {right->imgSizePos[k], window->panelBatch->imgSizePos[k]}) {
      const QImage shown = cell->pixmap().toImage();
      ASSERT_FALSE(shown.isNull()) << k;
      EXPECT_EQ(shown.pixel(12, 12), 0xFF000000u + want[k]) << k;
    }
  }
  right->imgSizePosClick(right->imgSizePos[0]);
  EXPECT_EQ(right->Anchor, 6);
  // The window starts on the centre anchor.
  window->InitRetouchPanels();
  EXPECT_EQ(right->Anchor, 1);
  EXPECT_EQ(right->AnchorIcons[4], 9);
}

TEST_F(ModifyPanelTest, ModifyMenuReachesThePanel) {
  MakeImage(40, 30);
  window->mnuModifyFlipClick();
  // The flip tool button sends the same command 40.
  EXPECT_EQ(Count(40), 1);
}

}  // namespace
}  // namespace tvx::test
