// The helper lab's controller on the real engine: the filter choices of the spot panel and the
// canvas's hit tests on the current spot.
#include <QComboBox>
#include <climits>

#include "app_fixture.h"
#include "engine/helper_lab.h"
#include "engine/tavrix_ozm.h"
#include "language/language.h"
#include "language/text_ids.h"
#include "panels/helper_lab_panel.h"

namespace {

constexpr int32_t kCmdNewImage = 3;
constexpr int32_t kCmdAdd = 79;
constexpr int32_t kCmdRange = 84;
constexpr int32_t kCmdPosition = 85;

class HelperLabPanelTest : public tvx::test::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    window->show();
    lab = window->helperLabInterface.get();
    ASSERT_EQ(lab, gHelperLabInterface);
  }
  void NewImage(int32_t width, int32_t height) {
    ASSERT_NE(window->ExecuteCommand(kCmdNewImage, &width, &height), nullptr);
  }
  // A spot of filter 27 at (x, y), which becomes the current one.
  void AddSpot(int32_t x, int32_t y, int32_t radius) {
    int32_t point[2] = {x, y};
    FilterId filter = 27;
    int32_t caption = LANG_FILTERNAME_GAMMA;
    window->ExecuteCommand(kCmdAdd, point, &filter, &caption, const_cast<char*>("spot"));
    window->ExecuteCommand(kCmdRange, &radius);
  }
  void MoveSpot(int32_t x, int32_t y) {
    int32_t point[2] = {x, y};
    window->ExecuteCommand(kCmdPosition, point);
  }
  const char* Text(int id) { return gEngine->GetLanguage()->GetText(static_cast<int16_t>(id)); }

  CTavrixInterface_HelperLab* lab = nullptr;
};

TEST_F(HelperLabPanelTest, ChoicesFillTheComboInTheirOrder) {
  QComboBox combo;
  combo.addItem("left over");
  lab->FillPresetCombo(&combo);
  const struct {
    FilterId filter;
    int32_t caption;
  } expected[] = {{27, LANG_FILTERNAME_GAMMA},        {28, LANG_FILTERNAME_BRIGHTNESSCONTRAST},
                  {30, LANG_FILTERNAME_HUESATURATION}, {25, LANG_FILTERNAME_RGB},
                  {26, LANG_FILTERNAME_IMPROVECOLOR},  {46, LANG_FILTERNAME_GRAYSCALELEVEL},
                  {107, LANG_FILTERNAME_CHINA}};
  ASSERT_EQ(combo.count(), 7);
  EXPECT_EQ(combo.currentIndex(), 0);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lab->GetFilterId(i), expected[i].filter);
    EXPECT_EQ(lab->GetCaptionId(i), expected[i].caption);
    EXPECT_STREQ(lab->GetFilterName(i), Text(expected[i].caption));
    EXPECT_NE(std::string(lab->GetFilterName(i)), "");
    EXPECT_EQ(combo.itemText(i).toStdString(), lab->GetFilterName(i));
  }
  // No selection (-1), unused and outside slots name no filter.
  for (int index : {-1, 7, 99, 100, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(lab->GetFilterId(index), 0);
    EXPECT_EQ(lab->GetCaptionId(index), 0);
    EXPECT_STREQ(lab->GetFilterName(index), "");
  }
}

TEST_F(HelperLabPanelTest, LookUpsWorkBeforeTheComboExists) {
  EXPECT_EQ(lab->GetFilterId(0), 0);
  lab->FillPresetCombo(nullptr);
  EXPECT_EQ(lab->GetFilterId(6), 107);
  EXPECT_EQ(lab->GetCaptionId(6), LANG_FILTERNAME_CHINA);
}

TEST_F(HelperLabPanelTest, HitTestsWithoutASpotMiss) {
  TPoint centre(-3, -4);
  EXPECT_FALSE(lab->HitItemCentre(0, 0, centre));
  EXPECT_EQ(centre, TPoint(-3, -4));
  EXPECT_FALSE(lab->HitItemRadius(0, 0));
  NewImage(40, 30);
  EXPECT_FALSE(lab->HitItemCentre(0, 0, centre));
  EXPECT_FALSE(lab->HitItemRadius(10, 0));
}

TEST_F(HelperLabPanelTest, CentreHitWithinRootOfFifty) {
  NewImage(200, 100);
  AddSpot(100, 50, 20);
  const struct {
    int32_t x, y;
    bool hit;
  } cases[] = {{100, 50, true}, {105, 55, true},  {95, 45, true},   {105, 56, false}, {106, 55, false},
               {107, 50, true}, {108, 50, false}, {100, 42, false}, {93, 49, true},   {101, 57, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    TPoint centre;
    EXPECT_EQ(lab->HitItemCentre(c.x, c.y, centre), c.hit);
    EXPECT_EQ(centre, TPoint(100, 50));
  }
}

TEST_F(HelperLabPanelTest, RimHitWithinSevenPixelsOfTheRadius) {
  NewImage(200, 100);
  AddSpot(100, 50, 20);
  const struct {
    int32_t x, y;
    bool hit;
  } cases[] = {{127, 50, true},  {128, 50, false}, {113, 50, true},  {112, 50, false}, {100, 23, true},
               {100, 22, false}, {120, 50, true},  {100, 50, false}, {119, 69, true},   // trunc(26.87) = 26
               {121, 71, false}};                                                       // trunc(29.69) = 29
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(lab->HitItemRadius(c.x, c.y), c.hit);
  }
}

// Offsets of 2^32 - 5 would wrap to -5 in 32 bits and look like a hit next to the centre.
TEST_F(HelperLabPanelTest, FarPointsDoNotWrapIntoHits) {
  NewImage(20, 20);
  AddSpot(0, 0, 20);
  MoveSpot(INT_MAX, INT_MAX);
  TPoint centre;
  EXPECT_FALSE(lab->HitItemCentre(INT_MIN + 2, INT_MIN + 2, centre));
  EXPECT_EQ(centre, TPoint(INT_MAX, INT_MAX));
  EXPECT_TRUE(lab->HitItemCentre(INT_MAX - 5, INT_MAX - 5, centre));
  EXPECT_FALSE(lab->HitItemRadius(INT_MIN + 19, INT_MAX));  // 2^32 - 20 away, 20 in 32 bits
  EXPECT_FALSE(lab->HitItemRadius(INT_MIN, INT_MIN));
  EXPECT_TRUE(lab->HitItemRadius(INT_MAX - 20, INT_MAX));
}

}  // namespace
