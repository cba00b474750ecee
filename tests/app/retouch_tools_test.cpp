#include <QCoreApplication>
#include <QImage>
#include <filesystem>
#include <QCheckBox>
#include <QTableWidget>
#include <QToolButton>

#include "app/retouch_test_support.h"
#include "controls/my_button.h"
#include "controls/my_track_bar_mac.h"
#include "engine/command_manager.h"
#include "engine/command_template.h"
#include "engine/cutout.h"
#include "engine/mask_manager.h"
#include "engine/tavrix_ozm.h"
#include "filters/filtri.h"

namespace tvx::test {
namespace {

// A command that is refused: it answers no result, as a cancelled run does.
class RefusedCommand : public CCommandTemplate {
 public:
  RefusedCommand(int32_t id, CTavrixOzm* engine) : CCommandTemplate(id, engine) {}
  CommandResult Execute(s_CommandParams*) override { return nullptr; }
};

class RetouchToolsTest : public RetouchPanelTest {
 protected:
  void Click(TMyButton* button) { button->OnClick(button); }
  void EnterCutout() {
    MakeImage(40, 30);
    window->toolbutCategorieClick(window->WorkspaceButton(wsCutout));
    sent.clear();
  }
  int32_t MaskCount() const { return gEngine->GetMaskManager()->GetMaskCount(); }
};

TEST_F(RetouchToolsTest, CutoutSliderPreviewsOverWhite) {
  EnterCutout();
  right->tbScontornoSimple->SetPosition(77);
  right->tbScontornoSimple_Smooth->SetPosition(12);
  right->tbScontornoSimple->OnChange(right->tbScontornoSimple);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{121, 17, 11}));
  EXPECT_EQ(Last(17)->As<int32_t>(), 950);
  EXPECT_EQ(Last(11)->As<int32_t>(), 16);
  EXPECT_EQ(window->GetToolMode(), 0);
  const s_FiltriOption* option = gEngine->GetFilterParams(950);
  ASSERT_NE(option, nullptr);
  EXPECT_EQ(option->Values.Value[0], 77);
  EXPECT_EQ(option->Values.Value[1], 12);
  // The view-size cut-out painting (none until a view was built).
  EXPECT_EQ(option->Values.Mask, gEngine->GetCutout()->GetSurfacePreview());
}

TEST_F(RetouchToolsTest, CutoutApplyAddsOneMaskOnlyWhenTheRunWorked) {
  EnterCutout();
  const int32_t before = MaskCount();
  Click(right->butScontornoSimple_Apply);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{120, 15, 49}));
  EXPECT_EQ(Last(15)->As<int16_t>(), 950);
  EXPECT_EQ(MaskCount(), before + 1);
  Click(right->butScontornoSimple_Apply);
  EXPECT_EQ(MaskCount(), before + 2);
  // A run that gives no result (cancelled with Esc or refused) makes no mask.
  gEngine->GetCommandManager()->Install(
      15, [](int32_t id, CTavrixOzm* e) -> CCommandTemplate* { return new RefusedCommand(id, e); });
  sent.clear();
  Click(right->butScontornoSimple_Apply);
  EXPECT_EQ(Count(49), 0);
  EXPECT_EQ(MaskCount(), before + 2);
}

TEST_F(RetouchToolsTest, InpaintUsesTheCutoutPainting) {
  EnterCutout();
  window->SetToolMode(155, 0);
  sent.clear();
  Click(right->butInpaintSimpleApply);
  EXPECT_EQ(window->GetToolMode(), 0);
  ASSERT_NE(Last(15), nullptr);
  EXPECT_EQ(Last(15)->As<int16_t>(), 980);
  ASSERT_NE(gEngine->GetCutout()->GetSurface(), nullptr);
  EXPECT_EQ(gEngine->GetApplyFilterParams(980)->Values.Mask, gEngine->GetCutout()->GetSurface());
}

TEST_F(RetouchToolsTest, WithoutAnImageNothingIsFiltered) {
  Click(right->butScontornoSimple_Apply);
  Click(right->butInpaintSimpleApply);
  right->tbScontornoSimpleChange();
  EXPECT_EQ(Count(15), 0);
  EXPECT_EQ(Count(17), 0);
  EXPECT_EQ(Count(49), 0);
}

TEST_F(RetouchToolsTest, FusionOverlayLifecycle) {
  MakeImage(40, 30);
  QImage picture(8, 6, QImage::Format_RGB32);
  picture.fill(0xFF00FF00);
  const std::string path = folder.Path() + "overlay.png";
  ASSERT_TRUE(picture.save(QString::fromStdString(path)));
  // Repeat before anything was loaded does nothing.
  Click(right->butFusionSimpleRepeat);
  EXPECT_EQ(Count(127), 0);
  EXPECT_FALSE(right->butFusionSimpleRepeat->isEnabled());
  // A cancelled dialog sends nothing.
  Click(right->butFusionSimpleSelect);
  EXPECT_EQ(Count(125), 0);
  files.push_back(path);
  Click(right->butFusionSimpleSelect);
  ASSERT_NE(Last(125), nullptr);
  EXPECT_TRUE(Last(125)->hasP1);
  EXPECT_EQ(window->GetToolMode(), 704);
  Click(right->butFusionSimpleApply);
  EXPECT_EQ(Count(126), 1);
  EXPECT_EQ(window->GetToolMode(), 0);
  EXPECT_TRUE(right->butFusionSimpleRepeat->isEnabled());
  Click(right->butFusionSimpleRepeat);
  EXPECT_EQ(Count(127), 1);
  EXPECT_EQ(window->GetToolMode(), 704);
  Click(right->butFusionSimpleReset);
  EXPECT_EQ(Count(128), 1);
  // Clear frees the picture: repeat does nothing again; the tool stays.
  Click(right->butFusionSimpleClear);
  EXPECT_FALSE(Last(125)->hasP1);
  EXPECT_EQ(window->GetToolMode(), 704);
  Click(right->butFusionSimpleRepeat);
  EXPECT_EQ(Count(127), 1);
}

TEST_F(RetouchToolsTest, ClearExifEmptiesEveryValueCell) {
  Click(right->butClearExifData);  // no table yet: the engine's record is still emptied
  EXPECT_EQ(Count(21), 1);
  QTableWidget table(3, 2);
  for (int row = 0; row < 3; ++row) {
    table.setItem(row, 0, new QTableWidgetItem(QString("key%1").arg(row)));
    table.setItem(row, 1, new QTableWidgetItem(QString("value%1").arg(row)));
  }
  window->valueEditor = &table;
  Click(right->butClearExifData);
  window->valueEditor = nullptr;
  // Row 0 is the title row; the values of every row below it are emptied, the keys stay.
  EXPECT_EQ(table.item(0, 1)->text(), "value0");
  for (int row = 1; row < 3; ++row) {
    EXPECT_EQ(table.item(row, 0)->text(), QString("key%1").arg(row));
    EXPECT_TRUE(table.item(row, 1)->text().isEmpty());
  }
  EXPECT_EQ(Count(21), 2);
  EXPECT_FALSE(right->butSaveExifData->isEnabled());
}

TEST_F(RetouchToolsTest, PanelCaptionsAndHintsComeFromTheLanguage) {
  window->SetLanguage("en");
  EXPECT_EQ(right->cbProporzioni->text(), QString::fromUtf8(window->GetLangText(638)));
  EXPECT_EQ(right->toolbutHelper[0]->statusTip(), QString::fromUtf8(window->GetLangText(439)));
  EXPECT_FALSE(right->cbProporzioni->text().isEmpty());
}

// The build draws the panels' icon strips into the program folder; the start cuts them into the
// toolbars' lists and the anchor grid shows them.
TEST_F(RetouchToolsTest, ToolbarIconsComeFromTheGeneratedStrips) {
  const std::string built = QCoreApplication::applicationDirPath().toStdString() + "/gfx/right/";
  std::filesystem::create_directories(folder.Path() + "gfx/right");
  for (const char* name : {"brushtools.b_", "helpertools.b_", "modifycanvas.b_"})
    std::filesystem::copy_file(built + name, folder.Path() + "gfx/right/" + name);
  window->InitRetouchPanels();
  ASSERT_EQ(right->imglistBrushTools.size(), 9u);
  ASSERT_EQ(right->imglistBrushToolsHot.size(), 9u);
  EXPECT_EQ(right->imglistHelper.size(), 14u);
  ASSERT_EQ(right->imglistModifyCanvas.size(), 10u);
  EXPECT_EQ(right->imglistBrushTools[0].size(), QSize(31, 30));
  EXPECT_NE(right->imglistBrushTools[0], right->imglistBrushToolsHot[0]);
  EXPECT_NE(right->imglistBrushTools[0], right->imglistBrushTools[1]);
  EXPECT_FALSE(right->toolbutHelper[0]->icon().isNull());
  // The centre cell shows the chosen-anchor icon, the corner cells their arrows.
  EXPECT_EQ(right->imgSizePos[4]->pixmap().toImage().pixel(12, 12), 0xFF20B4E2u);
  EXPECT_EQ(right->imglistModifyCanvas[0].pixel(12, 12), 0xFF3E3E3Eu);
  EXPECT_NE(right->imglistModifyCanvas[1], right->imglistModifyCanvas[2]);
}

}  // namespace
}  // namespace tvx::test
