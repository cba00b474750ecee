/*
 * Drives the helper tool buttons, slider and colour list of the right frame and checks both what
 * the panel shows and which commands reach the engine. The fixture opens an image, runs command 48
 * and then empties the record of sent commands, so a test starts with a clean count. From there
 * each test clicks or sets a control and reads the tool mode, the widgets' state or the recorded
 * commands and their parameters.
 */
#include <QComboBox>
#include <QToolButton>

#include "app/filter_options.h"
#include "app/retouch_test_support.h"
#include "controls/my_button.h"
#include "controls/my_track_bar_mac.h"
#include "engine/tavrix_ozm.h"

namespace tvx::test {
namespace {

constexpr int kAll = 0, kClear = 1, kInvert = 2, kBlur = 3, kWand = 6, kWandColour = 7, kLasso = 8, kFill = 13;

class HelperToolsTest : public RetouchPanelTest {
 protected:
  void SetUp() override {
    RetouchPanelTest::SetUp();
    MakeImage();
    window->ExecuteCommand(48);  // a helper mask to work on
    sent.clear();
  }
  QToolButton* Tool(int i) const { return right->toolbutHelper[static_cast<size_t>(i)]; }
  QWidget* Operation() const { return right->findChild<QWidget*>("toolbarHelperOperation"); }
};

TEST_F(HelperToolsTest, VisibleToolsAndTheirControls) {
  // isHidden() reads the widget's own hidden flag, so the result does not depend on whether the
  // window itself is on screen.
  for (int i : {4, 5, 9, 10, 11, 12, kFill}) EXPECT_TRUE(Tool(i)->isHidden()) << i;
  for (int i : {kAll, kClear, kInvert, kBlur, kWand, kWandColour, kLasso}) EXPECT_FALSE(Tool(i)->isHidden()) << i;

  // The wand: slider 0-255 and the combine buttons; then blur holds the slider's 200 at 100.
  Tool(kWand)->click();
  EXPECT_EQ(window->GetToolMode(), 162);
  EXPECT_EQ(right->tbHelperTools_Tollerance->Max(), 255);
  EXPECT_FALSE(Operation()->isHidden());
  // 200 is valid only while the maximum is 255; switching to blur lowers the maximum to 100 and
  // must pull the position down with it.
  right->tbHelperTools_Tollerance->SetPosition(200);
  Tool(kWandColour)->click();
  EXPECT_EQ(window->GetToolMode(), 163);
  Tool(kBlur)->click();
  EXPECT_EQ(window->GetToolMode(), 0);
  EXPECT_TRUE(Operation()->isHidden());
  EXPECT_FALSE(right->butHelperTools->isHidden());
  EXPECT_FALSE(right->tbHelperTools_Tollerance->isHidden());
  EXPECT_EQ(right->tbHelperTools_Tollerance->Max(), 100);
  EXPECT_EQ(right->tbHelperTools_Tollerance->Position(), 100);
  // Choosing the blur tool only sets up the controls; command 69 must wait for the button.
  EXPECT_EQ(Count(69), 0);
  // The blur runs on the button, with the slider's value.
  right->tbHelperTools_Tollerance->SetPosition(37);
  right->butHelperTools->OnClick(right->butHelperTools);
  ASSERT_NE(Last(69), nullptr);
  EXPECT_EQ(Last(69)->As<int32_t>(), 37);

  // The lasso is a check button: down starts it, up ends it; the combine buttons stay shown.
  Tool(kLasso)->click();
  EXPECT_EQ(window->GetToolMode(), 164);
  EXPECT_TRUE(right->butHelperTools->isHidden());
  Tool(kLasso)->click();
  EXPECT_EQ(window->GetToolMode(), 0);
  EXPECT_FALSE(Operation()->isHidden());
  EXPECT_TRUE(right->tbHelperTools_Tollerance->isHidden());
}

TEST_F(HelperToolsTest, WholeMaskOperationsStoreTheWorkLayerFirst) {
  struct Case {
    int tool;
    int32_t command;
  };
  for (const Case& c : {Case{kAll, 67}, Case{kClear, 68}, Case{kInvert, 51}}) {
    // Ids() is compared as a whole list, so the pair sent by the previous case has to go first.
    sent.clear();
    Tool(c.tool)->click();
    EXPECT_EQ(Ids(), (std::vector<int32_t>{65, c.command})) << c.command;
  }
  sent.clear();
  // click() works on a hidden button too, so this shows that the fill tool sends nothing even when
  // triggered.
  Tool(kFill)->click();
  EXPECT_TRUE(Ids().empty());
}

TEST_F(HelperToolsTest, HelperColourRoundTripsThroughTheEngine) {
  struct Case {
    TColor colour;
    int opacity, shown;
    int index;
  };
  // 100 % is kept as 255 and shown as 100; 50 % as 127, shown as 49. A colour off the list is custom.
  for (const Case& c : {Case{0x0000FF, 100, 100, 9}, Case{0x123456, 50, 49, 17}, Case{0x000000, 0, 0, 0}}) {
    // Opacity goes through a byte and is cut down both ways: 50 * 255 / 100 gives 127, and 127 *
    // 100 / 255 gives 49.
    right->SetHelperColorSelected(c.colour);
    right->tbHelperColorOpacity->SetPosition(c.opacity);
    right->tbHelperColorOpacity->OnChange(right->tbHelperColorOpacity);
    ASSERT_NE(Last(55), nullptr);
    const s_FilterColor bgra = TframeMainRight::ColorToBgra(c.colour);
    EXPECT_EQ(Last(55)->p1, (std::vector<uint8_t>{bgra.B, bgra.G, bgra.R, 255}));
    EXPECT_EQ(Last(55)->As<int32_t>(2), c.opacity);
    // Both controls are moved away from the case's values, so ShowHelperColor can only pass by
    // fetching them back from the engine, and without sending command 55 again.
    right->SetHelperColorSelected(0xFFFFFF);
    right->tbHelperColorOpacity->SetPosition(3);
    sent.clear();
    right->ShowHelperColor();
    EXPECT_EQ(Count(55), 0);
    EXPECT_EQ(right->HelperColorSelected(), c.colour);
    EXPECT_EQ(right->cbHelperColor->currentIndex(), c.index);
    EXPECT_EQ(right->tbHelperColorOpacity->Position(), c.shown);
  }
}

TEST_F(HelperToolsTest, ChoosingAColourSendsTheOpacityAndTheCustomEntryAsks) {
  right->tbHelperColorOpacity->SetPosition(70);
  sent.clear();
  right->cbHelperColor->setCurrentIndex(12);  // blue
  ASSERT_EQ(Count(55), 1);
  EXPECT_EQ(Last(55)->p1, (std::vector<uint8_t>{255, 0, 0, 255}));
  EXPECT_EQ(Last(55)->As<int32_t>(2), 70);
  // The custom entry asks for a colour; cancelled, the previous entry stays and nothing is sent.
  const TColorChooser previous = SetColorChooserFunction([](TColor, QWidget*) { return std::optional<TColor>(); });
  sent.clear();
  right->cbHelperColor->setCurrentIndex(17);
  EXPECT_EQ(Count(55), 0);
  EXPECT_EQ(right->cbHelperColor->currentIndex(), 12);
  SetColorChooserFunction([](TColor, QWidget*) { return std::optional<TColor>(0x102030); });
  // The cancelled choice put the list back on 12, so selecting 17 is a change again and asks once
  // more.
  right->cbHelperColor->setCurrentIndex(17);
  SetColorChooserFunction(previous);
  // The bytes go out as blue, green, red: 0x102030 has its blue in the top byte, hence 0x10 first.
  EXPECT_EQ(Last(55)->p1, (std::vector<uint8_t>{0x10, 0x20, 0x30, 255}));
  EXPECT_EQ(right->HelperColorSelected(), 0x102030);
}

}  // namespace
}  // namespace tvx::test
