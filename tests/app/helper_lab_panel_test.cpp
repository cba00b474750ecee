// The helper lab's controller on the real engine: the filter choices of the spot panel and the
// canvas's hit tests on the current spot.
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/frames.h"
#include "app_fixture.h"
#include "lab_test_support.h"
#include "controls/my_button.h"
#include "controls/my_color_layer.h"
#include "controls/my_group_box.h"
#include "controls/my_track_bar_mac.h"
#include "engine/helper_lab.h"
#include "engine/project.h"
#include "engine/surface.h"
#include "engine/tavrix_ozm.h"
#include "filters/presets.h"
#include "language/language.h"
#include "language/text_ids.h"
#include "panels/helper_lab_panel.h"
#include "platform/vcl/graphics.h"
#include "surface/surface_data.h"

namespace {

constexpr int32_t kCmdNewImage = 3;
constexpr int32_t kCmdAdd = 79;
constexpr int32_t kCmdRange = 84;
constexpr int32_t kCmdPosition = 85;

// Shows the main window and drives the helper lab in two ways: through the controller's own
// methods, and through engine commands that act on the current spot. The tests check that both
// sides agree.
class HelperLabPanelTest : public tvx::test::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    window->show();
    lab = window->helperLabInterface.get();
    // lab is borrowed from the window's smart pointer and lives no longer than the window. The
    // global must name the same object, since other code reaches the controller through it.
    ASSERT_EQ(lab, gHelperLabInterface);
  }
  void NewImage(int32_t width, int32_t height) {
    // A failed ASSERT in a helper leaves the helper, not the calling test, which then runs on
    // without a picture.
    ASSERT_NE(window->ExecuteCommand(kCmdNewImage, &width, &height), nullptr);
  }
  // A spot of filter 27 at (x, y), which becomes the current one.
  void AddSpot(int32_t x, int32_t y, int32_t radius) {
    // The order matters: the range command names no spot, so it sets the radius of the one that
    // the add command has just made current.
    int32_t point[2] = {x, y};
    FilterId filter = 27;
    int32_t caption = LANG_FILTERNAME_GAMMA;
    window->ExecuteCommand(kCmdAdd, point, &filter, &caption, const_cast<char*>("spot"));
    window->ExecuteCommand(kCmdRange, &radius);
  }
  void MoveSpot(int32_t x, int32_t y) {
    // Moves the current spot, so call it directly after adding or selecting the one that is meant.
    int32_t point[2] = {x, y};
    window->ExecuteCommand(kCmdPosition, point);
  }
  // Looks the text up at each call, so an expectation follows the language set at that moment.
  const char* Text(int id) { return gEngine->GetLanguage()->GetText(static_cast<int16_t>(id)); }

  CTavrixInterface_HelperLab* lab = nullptr;
};

constexpr int32_t kCmdSetReg = 92;
constexpr int32_t kCmdSetItem = 89;
constexpr int32_t kCmdUndo = 35;

// The helper-lab workspace on a 64 x 48 picture of a ramp; spots are added through the engine as
// the canvas's add tool does, then the tree is rebuilt.
class HelperLabWorkspaceTest : public HelperLabPanelTest {
 protected:
  void SetUp() override {
    HelperLabPanelTest::SetUp();
    NewImage(64, 48);
    CSurfaceData* image = Image();
    for (int y = 0; y < image->GetHeight(); ++y) {
      for (int x = 0; x < image->GetWidth(); ++x) {
        uint8_t* p = image->GetPixelPtr(x, y);
        // None of the ramps wraps in a byte: the largest values are 63 * 3 = 189, 47 * 5 = 235 and
        // 63 + 47 = 110. Neighbouring pixels therefore differ, and a shifted or partial change
        // shows up in a comparison.
        p[0] = static_cast<uint8_t>(x * 3);
        p[1] = static_cast<uint8_t>(y * 5);
        p[2] = static_cast<uint8_t>(x + y);
        p[3] = 255;
      }
    }
    frame = window->frameMainRight;
    // Drops are accepted only while this workspace is chosen, so the button is checked before the
    // tree is used.
    window->WorkspaceButton(wsHelperLab)->setChecked(true);
    tree = frame->tvHelperLabLayer;
    ASSERT_NE(tree, nullptr);
    // As the accordion leaves the workspace's panels once a picture is open.
    for (const char* name : {"gbHelperLab", "gbHelperLabLayer"}) {
      frame->Panel(name)->setEnabled(true);
      frame->Panel(name)->show();
    }
  }
  CSurfaceData* Image() { return tvx::test::ImageData(); }
  std::vector<uint8_t> Pixels() { return tvx::test::ImageBytes(); }
  // A spot of filter 28 with its own brightness and contrast.
  CTavrix_HelperLabItem* AddBrightnessSpot(int32_t x, int32_t y, int32_t brightness, int32_t contrast) {
    int32_t point[2] = {x, y};
    FilterId filter = 28;
    int32_t caption = LANG_FILTERNAME_BRIGHTNESSCONTRAST;
    window->ExecuteCommand(kCmdAdd, point, &filter, &caption, const_cast<char*>(""));
    // Command 81 returns the current spot, here the one just added. Its values are copied and two
    // of them changed, so the rest, such as the channel mask, go back as they were. The engine
    // owns the returned spot; the pointer must not be used once the spot is deleted or a new
    // picture is made.
    auto* item = static_cast<CTavrix_HelperLabItem*>(window->ExecuteCommand(81));
    s_FiltriValues values = item->values;
    values.Value[0] = brightness;
    values.Value[1] = contrast;
    window->ExecuteCommand(kCmdSetReg, &values);
    return item;
  }
  std::vector<CTavrix_HelperLabItem*> Spots() {
    std::vector<CTavrix_HelperLabItem*> spots;
    auto* list = static_cast<CTavrix_HelperLab::ItemList*>(window->ExecuteCommand(83));
    // A null list counts as no spots. The pointers are borrowed from the engine, so fetch the list
    // again after a command that may free spots.
    for (auto* e = list ? list->GetHead() : nullptr; e; e = e->next) spots.push_back(e->item);
    return spots;
  }
  void Click(int row) {
    // The handler is called by hand after the selection is set. A negative row clears the
    // selection, which stands for a click beside the nodes.
    tree->setCurrentItem(row < 0 ? nullptr : tree->topLevelItem(row));
    frame->tvHelperLabLayerClick();
  }
  // Sends a drop of `data` onto the node at `row` (or below the nodes) as Qt delivers it.
  bool Drop(const QMimeData* data, int row) {
    // Two pixels above the lower edge is empty space as long as the few nodes do not fill the
    // tree.
    const QPoint at = row < 0 ? QPoint(5, tree->viewport()->height() - 2)
                              : tree->visualItemRect(tree->topLevelItem(row)).center();
    QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree->viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree->viewport(), &move);
    // The drop is sent even if the move was refused, which Qt would not do for a real drag. A
    // refusing tree must therefore also leave the order alone on the drop itself.
    QDropEvent drop(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree->viewport(), &drop);
    // The answer comes from the move event; whether anything moved has to be read from Spots().
    return move.isAccepted();
  }
  std::unique_ptr<QMimeData> DragOf(int row) {
    // The model hands over ownership of the data. The events in Drop hold a bare pointer to it, so
    // the result must outlive that call.
    return std::unique_ptr<QMimeData>(tree->model()->mimeData({tree->model()->index(row, 0)}));
  }

  TframeMainRight* frame = nullptr;
  THelperLabTree* tree = nullptr;
};

TEST_F(HelperLabPanelTest, ChoicesFillTheComboInTheirOrder) {
  QComboBox combo;
  // The old entry must be gone after the fill, or the count below would be 8.
  combo.addItem("left over");
  lab->FillPresetCombo(&combo);
  // The position in this table is the combo's row and also the index for the look-ups, so row 0 is
  // filter 27 and row 6 is filter 107.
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
    // The name is an empty string and not null; EXPECT_STREQ would fail on a null pointer here.
    EXPECT_STREQ(lab->GetFilterName(index), "");
  }
}

TEST_F(HelperLabPanelTest, LookUpsWorkBeforeTheComboExists) {
  // A second controller has its own table: it is still empty although the window has already
  // filled the one in lab.
  CTavrixInterface_HelperLab fresh(window.get(), gEngine);
  EXPECT_EQ(fresh.GetFilterId(0), 0);
  EXPECT_STREQ(fresh.GetFilterName(0), "");
  // Without a combo the table is still built, so the look-ups do not depend on a widget.
  fresh.FillPresetCombo(nullptr);
  EXPECT_EQ(fresh.GetFilterId(6), 107);
  EXPECT_EQ(fresh.GetCaptionId(6), LANG_FILTERNAME_CHINA);
  // Checked while fresh is alive: making a second controller must not take over the global one.
  EXPECT_EQ(gHelperLabInterface, lab);
}

TEST_F(HelperLabPanelTest, TheWindowFillsTheFilterComboWhenShown) {
  TComboBox* combo = window->frameMainRight->cbHelperLab_Filter;
  // Nothing here fills the combo; showing the window in SetUp has done it.
  ASSERT_EQ(combo->count(), 7);
  EXPECT_EQ(combo->itemText(2).toStdString(), Text(LANG_FILTERNAME_HUESATURATION));
  EXPECT_EQ(lab->GetFilterId(combo->currentIndex()), 27);
}

TEST_F(HelperLabPanelTest, HitTestsWithoutASpotMiss) {
  // An unlikely start value shows that a miss without a spot leaves the caller's point alone. The
  // checks run first without a picture, then with one that has no spots.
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
  // A hit is a squared distance of at most 50 from (100, 50). (105, 55) gives 25 + 25 = 50 and
  // hits, (105, 56) gives 25 + 36 = 61 and misses. Along one axis 7 hits with 49 and 8 misses with
  // 64.
  const struct {
    int32_t x, y;
    bool hit;
  } cases[] = {{100, 50, true}, {105, 55, true},  {95, 45, true},   {105, 56, false}, {106, 55, false},
               {107, 50, true}, {108, 50, false}, {100, 42, false}, {93, 49, true},   {101, 57, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    TPoint centre;
    EXPECT_EQ(lab->HitItemCentre(c.x, c.y, centre), c.hit);
    // With a spot the centre is filled in on a miss too, unlike the case without one.
    EXPECT_EQ(centre, TPoint(100, 50));
  }
}

TEST_F(HelperLabPanelTest, RimHitWithinSevenPixelsOfTheRadius) {
  NewImage(200, 100);
  AddSpot(100, 50, 20);
  // With radius 20 the rim band runs from 13 to 27 pixels from the centre, both ends included. So
  // 127 and 113 hit on the row of the centre, 128 and 112 miss, and the centre itself at distance
  // 0 is no rim hit.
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
  // The add starts at the origin and the move then takes the centre to the largest coordinate, far
  // outside the 20 x 20 picture. The position is kept as given, not clamped.
  MoveSpot(INT_MAX, INT_MAX);
  TPoint centre;
  // The true offset is 2^32 - 3 on both axes, which would wrap to 3 in 32 bits; 9 + 9 = 18 would
  // then pass the limit of 50.
  EXPECT_FALSE(lab->HitItemCentre(INT_MIN + 2, INT_MIN + 2, centre));
  EXPECT_EQ(centre, TPoint(INT_MAX, INT_MAX));
  // Real neighbours still hit at this edge: 5 and 5 give exactly 50.
  EXPECT_TRUE(lab->HitItemCentre(INT_MAX - 5, INT_MAX - 5, centre));
  EXPECT_FALSE(lab->HitItemRadius(INT_MIN + 19, INT_MAX));  // 2^32 - 20 away, 20 in 32 bits
  // The offsets are 2^32 - 1, and the square of one is already too large for a signed 64-bit
  // integer, so widening the differences alone would not be enough.
  EXPECT_FALSE(lab->HitItemRadius(INT_MIN, INT_MIN));
  EXPECT_TRUE(lab->HitItemRadius(INT_MAX - 20, INT_MAX));
}

}  // namespace

namespace {

TEST_F(HelperLabWorkspaceTest, TreeListsTheSpotsInOrder) {
  // Rebuilding without spots must give an empty tree. The spots added next go straight to the
  // engine, so the tree is rebuilt again before it is compared.
  lab->RebuildLayerTree(tree);
  EXPECT_EQ(tree->topLevelItemCount(), 0);
  AddSpot(10, 10, 5);
  AddBrightnessSpot(20, 20, 10, 0);
  AddSpot(30, 30, 5);
  lab->RebuildLayerTree(tree);
  const std::vector<CTavrix_HelperLabItem*> spots = Spots();
  ASSERT_EQ(tree->topLevelItemCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(THelperLabTree::ItemOf(tree->topLevelItem(i)), spots[i]);
  EXPECT_EQ(tree->topLevelItem(0)->text(0).toStdString(), Text(LANG_FILTERNAME_GAMMA));
  EXPECT_EQ(tree->topLevelItem(1)->text(0).toStdString(), Text(LANG_FILTERNAME_BRIGHTNESSCONTRAST));
}

// A language switch rewrites the filter choices and the spots' captions where they stand.
TEST_F(HelperLabWorkspaceTest, ALanguageSwitchRewritesTheChoicesAndSpotsInPlace) {
  // The catalogue has to be in the folder and scanned before SetLanguage can find it.
  std::filesystem::copy_file(std::string(TVX_CONTENT_DIR) + "cat/italiano.cat", folder.Path() + "cat/italiano.cat");
  gEngine->GetLanguage()->ScanCatalogs(folder.Path() + "cat/");
  QComboBox* combo = frame->cbHelperLab_Filter;
  ASSERT_EQ(combo->count(), 7);
  combo->setCurrentIndex(2);
  AddSpot(10, 10, 5);
  AddBrightnessSpot(20, 20, 10, 0);
  lab->RebuildLayerTree(tree);
  // Combo row 2 and tree node 1 are chosen beforehand, so a refill that loses the selection is
  // noticed below.
  tree->setCurrentItem(tree->topLevelItem(1));
  const std::vector<CTavrix_HelperLabItem*> spots = Spots();
  QString brightness[2];
  for (int i = 0; i < 2; ++i) {
    const char* code = i == 0 ? "it" : "en";
    SCOPED_TRACE(code);
    window->SetLanguage(code);
    EXPECT_EQ(combo->itemText(1).toStdString(), Text(LANG_FILTERNAME_BRIGHTNESSCONTRAST));
    EXPECT_EQ(combo->itemText(6).toStdString(), Text(LANG_FILTERNAME_CHINA));
    EXPECT_STREQ(lab->GetFilterName(1), Text(LANG_FILTERNAME_BRIGHTNESSCONTRAST));
    EXPECT_EQ(combo->currentIndex(), 2);
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    // The nodes still have to point at the same spots, because a language switch changes texts and
    // not the spots.
    for (int k = 0; k < 2; ++k) EXPECT_EQ(THelperLabTree::ItemOf(tree->topLevelItem(k)), spots[size_t(k)]);
    EXPECT_EQ(tree->topLevelItem(1)->text(0).toStdString(), Text(LANG_FILTERNAME_BRIGHTNESSCONTRAST));
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(1));
    brightness[i] = combo->itemText(1);
  }
  // Proves that the language really changed. The comparisons with Text() above would also pass if
  // both passes had used one catalogue.
  EXPECT_NE(brightness[0], brightness[1]);
}

// The clicked spot becomes current before its values are read: the sliders show its own values,
// not the previously current spot's, and nothing of either is overwritten.
TEST_F(HelperLabWorkspaceTest, SelectingASpotShowsItsOwnValues) {
  CTavrix_HelperLabItem* first = AddBrightnessSpot(10, 10, 40, -20);
  int32_t hardness = 30, opacity = 70;
  // Hardness and opacity go to the current spot, so they are set before the second spot is added.
  window->ExecuteCommand(86, &hardness);
  window->ExecuteCommand(88, &opacity);
  CTavrix_HelperLabItem* second = AddBrightnessSpot(40, 30, -5, 15);
  lab->RebuildLayerTree(tree);
  // Makes sure the click below has to change the current spot and does not find it already chosen.
  ASSERT_EQ(window->ExecuteCommand(81), second);

  Click(0);
  EXPECT_EQ(window->ExecuteCommand(81), first);
  EXPECT_EQ(lab->CurrentItem(), first);
  EXPECT_EQ(frame->tbOpzione[0]->Position(), 40);
  EXPECT_EQ(frame->tbOpzione[1]->Position(), -20);
  EXPECT_FALSE(frame->tbOpzione[0]->isHidden());
  EXPECT_FALSE(frame->tbOpzione[1]->isHidden());
  // Filter 28 uses two values, so the third slider is hidden. isHidden reads the widget's own flag
  // and does not depend on whether its parents are shown.
  EXPECT_TRUE(frame->tbOpzione[2]->isHidden());
  EXPECT_EQ(first->values.Value[0], 40);
  EXPECT_EQ(first->values.Value[1], -20);
  EXPECT_EQ(second->values.Value[0], -5);
  EXPECT_EQ(frame->tbHelperLab_Hardness->Position(), 30);
  EXPECT_EQ(frame->tbHelperLab_Opacity->Position(), 70);
  EXPECT_EQ(window->GetToolMode(), 681);
  EXPECT_TRUE(frame->gbFiltriOptions->isVisible());
  EXPECT_EQ(frame->gbFiltriOptions->x(), 1);
  // mapTo turns the slider's corner into frame coordinates; its plain y() would be relative to its
  // own parent.
  EXPECT_EQ(frame->gbFiltriOptions->y(), frame->tbHelperLab_Hardness->mapTo(frame, QPoint(0, 0)).y());
  EXPECT_TRUE(frame->butFilterAll->isHidden());
  EXPECT_TRUE(frame->butFilterBrush->isHidden());
  EXPECT_FALSE(frame->toolbarChannel->isHidden());
  // The preset list of filter 28.
  EXPECT_FALSE(frame->cbPresetting->isHidden());
  EXPECT_EQ(frame->cbPresetting->itemText(0).toStdString(), Text(LANG_PRESETTING_NONE));
  EXPECT_EQ(frame->cbPresetting->itemText(1).toStdString(), "NIGHTMARE");
}

TEST_F(HelperLabWorkspaceTest, ClickBesideTheNodesChangesNothing) {
  AddBrightnessSpot(10, 10, 40, -20);
  lab->RebuildLayerTree(tree);
  window->SetToolMode(0, 0);
  Click(-1);
  // The controller's current item is the spot whose options are shown. It stays null here although
  // the engine has a current spot from the add.
  EXPECT_EQ(lab->CurrentItem(), nullptr);
  EXPECT_EQ(window->GetToolMode(), 0);
  EXPECT_FALSE(frame->gbFiltriOptions->isVisible());
}

TEST_F(HelperLabWorkspaceTest, SliderChannelAndPresetChangesGoToTheSpot) {
  CTavrix_HelperLabItem* spot = AddBrightnessSpot(10, 10, 40, -20);
  lab->RebuildLayerTree(tree);
  Click(0);
  frame->tbOpzione[1]->SetPosition(33);
  frame->tbOpzioneChange(frame->tbOpzione[1]);
  // A slider change rewrites its own value and must carry the other one along unchanged.
  EXPECT_EQ(spot->values.Value[0], 40);
  EXPECT_EQ(spot->values.Value[1], 33);
  EXPECT_EQ(window->GetToolMode(), 0);  // the edit tool gives way to the slider

  frame->toolbutChannel_Click(frame->toolbutChannel_Green);
  EXPECT_EQ(spot->values.ChannelMask, kChannelGreen);
  EXPECT_EQ(spot->values.Value[1], 33);

  frame->cbPresetting->setCurrentIndex(1);  // NIGHTMARE: -53, 66
  frame->cbPresettingCloseUp();
  EXPECT_EQ(spot->values.Value[0], -53);
  EXPECT_EQ(spot->values.Value[1], 66);
  EXPECT_EQ(frame->tbOpzione[0]->Position(), -53);
  // Choosing no preset keeps the values as they are; it does not bring back the 40 from before the
  // preset.
  frame->cbPresetting->setCurrentIndex(0);  // none: nothing
  frame->cbPresettingCloseUp();
  EXPECT_EQ(spot->values.Value[0], -53);
}

TEST_F(HelperLabWorkspaceTest, HardnessOpacityInvertAndAdd) {
  CTavrix_HelperLabItem* spot = AddBrightnessSpot(10, 10, 40, -20);
  // No node was clicked: these controls work on the engine's current spot, while the filter
  // sliders need shown options. Both positions are set before the one handler call, after which
  // both must have reached the spot.
  frame->tbHelperLab_Hardness->SetPosition(45);
  frame->tbHelperLab_Opacity->SetPosition(12);
  frame->tbHelperLab_HardnessChange();
  EXPECT_EQ(spot->hardness, 45);
  EXPECT_EQ(spot->opacity, 12);
  frame->butHelperLab_InvertClick();
  EXPECT_EQ(spot->inverted, 1);
  frame->butHelperLab_AddClick();
  EXPECT_EQ(window->GetToolMode(), 680);
}

// A take without shown options writes nothing; Delete, Clear and Apply close the options, so no
// later change reaches a spot that is gone or another spot.
TEST_F(HelperLabWorkspaceTest, TakesWithoutALiveSpotDoNothing) {
  CTavrix_HelperLabItem* spot = AddBrightnessSpot(10, 10, 40, -20);
  // The spot is the engine's current one, but its options were not opened by a click, so the 7
  // must not arrive.
  frame->tbOpzione[0]->SetPosition(7);
  frame->tbOpzioneChange(frame->tbOpzione[0]);
  EXPECT_EQ(spot->values.Value[0], 40);

  struct Case {
    const char* name;
    std::function<void()> action;
  } cases[] = {{"delete", [this] { frame->butHelperLab_DeleteClick(); }},
               {"clear", [this] { frame->butHelperLab_ClearClick(); }},
               {"apply", [this] { frame->butHelperLab_ApplyClick(); }}};
  // spot is not read from here on, because an action may free it. The loop looks at the spots that
  // the engine still lists.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddBrightnessSpot(5, 5, 1, 2);
    AddBrightnessSpot(15, 15, 3, 4);
    lab->RebuildLayerTree(tree);
    Click(1);
    ASSERT_TRUE(frame->gbFiltriOptions->isVisible());
    c.action();
    EXPECT_FALSE(frame->gbFiltriOptions->isVisible());
    EXPECT_EQ(lab->CurrentItem(), nullptr);
    EXPECT_EQ(lab->CurrentOptions(), nullptr);
    // Compared with the engine's own list, so the check holds whether an action removes one spot
    // or all of them.
    EXPECT_EQ(tree->topLevelItemCount(), static_cast<int>(Spots().size()));
    frame->tbOpzione[0]->SetPosition(9);
    frame->tbOpzioneChange(frame->tbOpzione[0]);
    frame->cbPresetting->setCurrentIndex(1);
    frame->cbPresettingCloseUp();
    // No spot was given a 9, so finding one would mean that the slider had written to a spot after
    // its options closed.
    for (CTavrix_HelperLabItem* left : Spots()) EXPECT_NE(left->values.Value[0], 9);
    window->ExecuteCommand(94);
  }
}

// A spot added on the canvas becomes the engine's current one: the options of the spot shown before
// close instead of writing into the new spot.
TEST_F(HelperLabWorkspaceTest, AnotherCurrentSpotClosesTheOptions) {
  CTavrix_HelperLabItem* shown = AddBrightnessSpot(10, 10, 40, -20);
  lab->RebuildLayerTree(tree);
  Click(0);
  CTavrix_HelperLabItem* added = AddBrightnessSpot(30, 30, 1, 2);
  // The panel still shows the first spot while the engine's commands now act on the second. The
  // -77 must reach neither, since a write through the current spot would land in the wrong one.
  frame->tbOpzione[0]->SetPosition(-77);
  frame->tbOpzioneChange(frame->tbOpzione[0]);
  EXPECT_EQ(shown->values.Value[0], 40);
  EXPECT_EQ(added->values.Value[0], 1);
  EXPECT_FALSE(frame->gbFiltriOptions->isVisible());
}

TEST_F(HelperLabWorkspaceTest, ApplyBlendsTheSpotsLikeTheEngineAndEmptiesTheTree) {
  const std::vector<uint8_t> before = Pixels();
  AddBrightnessSpot(20, 20, 60, 10);
  AddBrightnessSpot(40, 25, -40, 30);
  lab->RebuildLayerTree(tree);
  frame->butHelperLab_ApplyClick();
  const std::vector<uint8_t> panel = Pixels();
  EXPECT_NE(panel, before);
  EXPECT_EQ(tree->topLevelItemCount(), 0);
  EXPECT_TRUE(Spots().empty());

  window->ExecuteCommand(kCmdUndo);
  // The undo must bring back the exact bytes, or the engine's run below would start from another
  // picture and the comparison would mean nothing.
  EXPECT_EQ(Pixels(), before);
  // Apply has removed the spots, so the same two are added again in the same order before command
  // 95 applies them without the panel.
  AddBrightnessSpot(20, 20, 60, 10);
  AddBrightnessSpot(40, 25, -40, 30);
  window->ExecuteCommand(95);
  EXPECT_EQ(Pixels(), panel);
}

// The canvas shows the applied picture, and after an Undo the picture before it: a new spot's
// preview starts from the picture as it is.
TEST_F(HelperLabWorkspaceTest, TheCanvasFollowsApplyAndUndo) {
  window->ExecuteCommand(77);
  window->RefreshView(1, 0, 0);
  // Grabs the drawn widget, so the test compares what is on screen and not the engine's pixels.
  const auto canvas = [this] { return window->imgMain->grab().toImage(); };
  const QImage before = canvas();
  AddBrightnessSpot(32, 24, 90, 0);
  int32_t radius = 20;
  window->ExecuteCommand(kCmdRange, &radius);
  frame->butHelperLab_ApplyClick();
  const QImage applied = canvas();
  EXPECT_NE(applied, before);
  window->mnuModifyUndoClick();
  EXPECT_EQ(canvas(), before);
  // Clearing with no spots left redraws as well and must not bring back the applied picture.
  frame->butHelperLab_ClearClick();
  EXPECT_EQ(canvas(), before);
}

// The dragged spot moves to the target's place, whichever spot is current.
TEST_F(HelperLabWorkspaceTest, DropMovesTheDraggedSpot) {
  AddSpot(1, 1, 5);
  AddSpot(2, 2, 5);
  AddSpot(3, 3, 5);
  const std::vector<CTavrix_HelperLabItem*> spots = Spots();
  // The current spot is deliberately not the dragged one. Moving spots[2] to row 0 turns 0, 1, 2
  // into 2, 0, 1, and spots[1] must still be current afterwards.
  window->ExecuteCommand(kCmdSetItem, spots[1]);
  lab->RebuildLayerTree(tree);
  std::unique_ptr<QMimeData> drag = DragOf(2);
  ASSERT_NE(drag, nullptr);
  EXPECT_TRUE(Drop(drag.get(), 0));
  EXPECT_EQ(Spots(), (std::vector<CTavrix_HelperLabItem*>{spots[2], spots[0], spots[1]}));
  EXPECT_EQ(THelperLabTree::ItemOf(tree->topLevelItem(0)), spots[2]);
  EXPECT_EQ(window->ExecuteCommand(81), spots[1]);

  // Below the nodes, foreign data, or outside the workspace: nothing moves.
  const std::vector<CTavrix_HelperLabItem*> order = Spots();
  // Made anew because the move has changed which spot row 0 stands for.
  drag = DragOf(0);
  Drop(drag.get(), -1);
  QMimeData foreign;
  foreign.setText("spot");
  EXPECT_FALSE(Drop(&foreign, 1));
  // This data has the right format and names a real spot but a different source tree, so the
  // format alone must not be enough for a drop.
  QTreeWidget other;
  QMimeData otherTree;
  otherTree.setData(THelperLabTree::kMimeType,
                    QString("%1 %2").arg(reinterpret_cast<quintptr>(&other)).arg(reinterpret_cast<quintptr>(order[0])).toLatin1());
  EXPECT_FALSE(Drop(&otherTree, 2));
  // The same kind of drag succeeded above; now it is refused just because the workspace is no
  // longer chosen.
  window->WorkspaceButton(wsHelperLab)->setChecked(false);
  drag = DragOf(0);
  EXPECT_FALSE(Drop(drag.get(), 2));
  // One comparison covers the four attempts, including the drop below the nodes, whose return
  // value is not looked at.
  EXPECT_EQ(Spots(), order);
}

TEST_F(HelperLabWorkspaceTest, RenameInPlaceIsRecorded) {
  CTavrix_HelperLabItem* spot = AddBrightnessSpot(10, 10, 40, -20);
  lab->RebuildLayerTree(tree);
  QTreeWidgetItem* node = tree->topLevelItem(0);
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(node).center());
  EXPECT_EQ(tree->currentItem(), node);
  EXPECT_NE(tree->viewport()->findChild<QLineEdit*>(), nullptr);
  // The text is set on the node instead of being typed into the editor; the change of the node's
  // text is what records the name.
  node->setText(0, "Sky");
  EXPECT_EQ(spot->name, "Sky");
  window->ExecuteCommand(kCmdUndo);
  // The spot object survives the undo, so its pointer can still be read; the name returns to the
  // empty one it was added with.
  EXPECT_EQ(spot->name, "");
}

// Spot (20, 10) radius 5 at zoom 2 on a view scrolled to content pixel (4, 2): the centre mark spans
// 31..41 x 13..23 and the circle 26..46 x 8..28, dotted in black.
TEST_F(HelperLabWorkspaceTest, OverlayMarksTheCurrentSpot) {
  TBitmap bitmap(64, 40);
  bitmap.Canvas()->Brush.Color = clWhite;
  bitmap.Canvas()->FillRect({0, 0, 64, 40});
  // Without a spot nothing may be drawn. ASSERT stops at the first wrong pixel instead of
  // reporting up to 2560 of them.
  lab->DrawItemOverlay(bitmap.Canvas(), 4, 2, 2.0);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 64; ++x) ASSERT_EQ(bitmap.Canvas()->Pixel(x, y), clWhite);
  }
  AddSpot(20, 10, 5);
  // The scroll offset counts zoomed pixels: the centre lands at 20 * 2 - 4 = 36 and 10 * 2 - 2 =
  // 18, and the radius becomes 5 * 2 = 10.
  lab->DrawItemOverlay(bitmap.Canvas(), 4, 2, 2.0);
  int onMark = 0, onCircle = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 64; ++x) {
      if (bitmap.Canvas()->Pixel(x, y) != clBlack) {
        ASSERT_EQ(bitmap.Canvas()->Pixel(x, y), clWhite) << x << "," << y;
        continue;
      }
      // The upper ends are exclusive, so the mark's last column is 40 and its last row 22. The
      // mark is tested as an outline, the circle just by its bounding square.
      const bool mark = x >= 31 && x < 41 && y >= 13 && y < 23 && (x == 31 || x == 40 || y == 13 || y == 22);
      const bool circle = x >= 26 && x < 46 && y >= 8 && y < 28;
      EXPECT_TRUE(mark || circle) << x << "," << y;
      onMark += mark;
      // Mark pixels lie inside the circle's square, so they are left out here and cannot pass for
      // a drawn circle.
      onCircle += circle && !mark;
    }
  }
  // The lines are dotted, so lower bounds are used; a solid mark would have 36 pixels.
  EXPECT_GT(onMark, 8);
  EXPECT_GT(onCircle, 12);
  EXPECT_EQ(bitmap.Canvas()->Pixel(36, 18), clWhite);  // the brush is clear
}

// A new picture frees the spots and the filter set the options live in: a later preset or slider
// change closes the options and touches neither.
TEST_F(HelperLabWorkspaceTest, ANewPictureClosesTheOptions) {
  // The returned pointer is dropped on purpose: the new picture frees the spot, so nothing may be
  // read through it.
  AddBrightnessSpot(10, 10, 40, -20);
  lab->RebuildLayerTree(tree);
  Click(0);
  ASSERT_TRUE(frame->gbFiltriOptions->isVisible());
  NewImage(32, 32);
  // The preset comes first and the slider second, so the second handler also runs after the spot
  // has gone.
  frame->cbPresetting->setCurrentIndex(1);
  frame->cbPresettingCloseUp();
  frame->tbOpzione[0]->SetPosition(3);
  frame->tbOpzioneChange(frame->tbOpzione[0]);
  EXPECT_FALSE(frame->gbFiltriOptions->isVisible());
  EXPECT_EQ(lab->CurrentItem(), nullptr);
  EXPECT_TRUE(Spots().empty());
}

}  // namespace
