// The catalogue panels of the right frame on the real engine: group toolbars and their labels, the
// toolbar buttons, the entry labels of the list panels with their colour-pick tools, and the
// curve labels that follow the catalogue.
#include <QImage>
#include <QToolButton>

#include "app/curve_editor.h"
#include "app/frames.h"
#include "app_fixture.h"
#include "controls/my_button.h"
#include "controls/my_group_box.h"
#include "controls/my_static_text.h"
#include "engine/tavrix_ozm.h"
#include "filter_command_spy.h"

namespace {

using tvx::test::FilterCommandSpy;

class CataloguePanelsTest : public tvx::test::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    window->show();
    int32_t width = 8, height = 4;
    ASSERT_NE(window->ExecuteCommand(3, &width, &height), nullptr);
    panel = window->frameMainRight;
    panel->EnableFilterPanels(1);  // as opening a picture does
    FilterCommandSpy::Install();
    FilterCommandSpy::Seen().clear();
  }
  template <class Buttons>
  std::vector<QString> VisibleHints(const Buttons& buttons) const {
    std::vector<QString> hints;
    for (QToolButton* b : buttons) {
      if (b->isVisibleTo(b->parentWidget())) hints.push_back(b->toolTip());
    }
    return hints;
  }
  QString Text(int16_t id) const { return QString(window->GetLangText(id)); }
  // The filter the last preview was asked for.
  int32_t PreviewedFilter() const {
    return FilterCommandSpy::Seen().empty() ? -1 : FilterCommandSpy::Seen().back().filterId;
  }

  TframeMainRight* panel = nullptr;
};

TEST_F(CataloguePanelsTest, GroupLabelsFillTheToolbarAndTakeTheChosenLook) {
  window->toolbutCategorieClick(window->WorkspaceButton(wsArt));
  TMyGroupBox* artPro = panel->Panel("gbFiltriArtPRO");
  panel->OpenClick(artPro);
  // Opened without a label: the group shown last (0 at first), no label chosen.
  EXPECT_EQ(GetTag(panel->toolbarFiltriArtPRO), 0);
  EXPECT_EQ(VisibleHints(panel->toolbutFiltriArtPRO), std::vector<QString>{Text(243)});
  for (TMyStaticText* label : panel->stFilterArtPROCat) EXPECT_FALSE(label->Selected());

  // Group 1: four buttons with their names as hints and their icon indexes.
  TMyStaticText* colours = panel->stFilterArtPROCat[1];
  colours->OnClick(colours);
  EXPECT_EQ(GetTag(panel->toolbarFiltriArtPRO), 1);
  EXPECT_EQ(VisibleHints(panel->toolbutFiltriArtPRO),
            (std::vector<QString>{Text(244), Text(245), Text(246), Text(247)}));
  EXPECT_EQ(panel->toolbutFiltriArtPRO[3]->property("ImageIndex").toInt(), 89);
  EXPECT_TRUE(colours->Selected());
  EXPECT_EQ(colours->size(), QSize(128, 26));
  EXPECT_EQ(colours->ColorHi(), TColor(2143458));
  EXPECT_EQ(colours->Alignment, taCenter);
  EXPECT_TRUE(colours->Font().Bold);

  // Another group resets the first label; group 5 has no entries.
  TMyStaticText* water = panel->stFilterArtPROCat[5];
  water->OnClick(water);
  EXPECT_TRUE(VisibleHints(panel->toolbutFiltriArtPRO).empty());
  EXPECT_FALSE(colours->Selected());
  EXPECT_EQ(colours->size(), QSize(120, 20));
  EXPECT_EQ(colours->ColorHi(), TColor(12895428));
  EXPECT_FALSE(colours->Font().Bold);

  // The chosen label again keeps its look; reopening the panel shows the group of last time.
  water->OnClick(water);
  EXPECT_TRUE(water->Selected());
  panel->OpenClick(panel->Panel("gbFiltriArt"));
  panel->OpenClick(artPro);
  EXPECT_EQ(GetTag(panel->toolbarFiltriArtPRO), 5);
  EXPECT_TRUE(water->Selected());
}

TEST_F(CataloguePanelsTest, ToolbarButtonsShowTheirFilterUnderThePanelCaption) {
  window->SetToolMode(130, 0);
  TMyGroupBox* retouch = panel->Panel("gbFiltri");
  panel->OpenClick(retouch);
  panel->stFiltriCat[2]->OnClick(panel->stFiltriCat[2]);  // blur group
  EXPECT_EQ(VisibleHints(panel->toolbutFiltri), (std::vector<QString>{Text(182), Text(183), Text(184), Text(185)}));
  FilterCommandSpy::Seen().clear();
  panel->toolbutFiltri[3]->click();
  EXPECT_EQ(panel->CurrentFilterId, 401);
  EXPECT_EQ(PreviewedFilter(), 401);
  EXPECT_EQ(panel->gbFiltriOptions->Caption(), Text(185));
  EXPECT_EQ(panel->gbFiltriOptions->y(), retouch->y() + retouch->CaptionHeight());
  EXPECT_TRUE(panel->gbFiltriOptions->isVisible());
  EXPECT_TRUE(panel->gbFiltriOptions->isEnabled());
  EXPECT_EQ(window->GetToolMode(), 0);
}

TEST_F(CataloguePanelsTest, EntryLabelsShowTheirFilterBelowThemselves) {
  struct Case {
    TWorkspace workspace;
    const char* label;
    int32_t filterId;
    int16_t caption;     // the catalogue's name on the options panel
    TToolMode toolMode;  // after the click; 130 = left alone
  };
  const Case cases[] = {
      {wsColor, "stGammaSelective", 47, 270, 600},
      {wsColor, "stLumSelective", 48, 272, 601},
      {wsColor, "stMiglioraColoriSelective", 56, 273, 602},
      {wsColor, "stLumHLSSelective", 49, 275, 603},
      {wsColor, "stWhiteBalanceSelective", 50, 277, 604},
      {wsColor, "stChangeColor", 51, 278, 605},
      {wsColor, "stColorBN", 46, 266, 0},
      {wsColor, "stBiancoNeroPercettivo", 55, 268, 0},
      {wsPhotoOzm, "stNoiseKiller", 754, 286, 130},
  };
  for (const Case& c : cases) {
    window->toolbutCategorieClick(window->WorkspaceButton(c.workspace));
    window->SetToolMode(130, 0);
    auto* label = panel->findChild<TMyStaticText*>(c.label);
    ASSERT_NE(label, nullptr) << c.label;
    label->OnClick(label);
    EXPECT_EQ(panel->CurrentFilterId, c.filterId) << c.label;
    EXPECT_EQ(panel->gbFiltriOptions->Caption(), Text(c.caption));
    EXPECT_EQ(panel->statictext_CurveTitle->Caption(), Text(c.caption));
    EXPECT_EQ(panel->gbFiltriOptions->y(), label->parentWidget()->y() + label->y() + label->height() + 2);
    EXPECT_TRUE(panel->gbFiltriOptions->isVisible());
    EXPECT_FALSE(panel->gbFilterCurves->isVisible());
    EXPECT_FALSE(panel->gbFilterCurves->isEnabled());
    EXPECT_EQ(window->GetToolMode(), c.toolMode) << c.label;
  }
  // The colour handlers reset the labels of both colour panels, not those of the photo panel.
  auto* gamma = panel->findChild<TMyStaticText*>("stGammaSelective");
  auto* morvek = panel->findChild<TMyStaticText*>("stMorvek");
  gamma->SetSelected(true);
  morvek->SetSelected(true);
  panel->stColorOzmProClick(panel->findChild<TMyStaticText*>("stBiancoNeroPercettivo"));
  EXPECT_FALSE(gamma->Selected());
  EXPECT_EQ(gamma->ColorHi(), TColor(12895428));
  EXPECT_TRUE(morvek->Selected());

  // The Filters menu path leaves the colour-pick tool alone.
  window->SetToolMode(0, 0);
  panel->ShowFilterPanel(47, 3, "menu caption");
  EXPECT_EQ(panel->CurrentFilterId, 47);
  EXPECT_EQ(window->GetToolMode(), 0);
}

TEST_F(CataloguePanelsTest, CurveLabelsFollowTheCatalogue) {
  struct Case {
    TWorkspace workspace;
    const char* label;
    int16_t labelCaption;
    int32_t curve;
    int16_t title;
  };
  const Case cases[] = {
      {wsColor, "stMiglioraColoriSelectiveCurve", 521, 57, 274},
      {wsColor, "stLumHLSSelectiveCurve", 525, 53, 276},
      {wsColor, "stColorBNCurves", 507, 52, 267},
      {wsPhotoOzm, "stBlurLensCurves", 675, 616, 288},
  };
  for (const Case& c : cases) {
    window->toolbutCategorieClick(window->WorkspaceButton(c.workspace));
    auto* label = panel->findChild<TMyStaticText*>(c.label);
    ASSERT_NE(label, nullptr) << c.label;
    EXPECT_EQ(label->Caption(), Text(c.labelCaption));
    label->OnClick(label);
    EXPECT_EQ(panel->CurveFilterId, c.curve) << c.label;
    EXPECT_EQ(PreviewedFilter(), c.curve);
    EXPECT_EQ(panel->statictext_CurveTitle->Caption(), Text(c.title));
    EXPECT_TRUE((c.curve == 616 ? panel->gbFilterCurvesAlpha : panel->gbFilterCurves)->isVisible());
  }
  EXPECT_EQ(panel->findChild<TMyStaticText*>("stMiglioraColoriSelective")->Caption(), Text(519));
  EXPECT_EQ(panel->findChild<TMyStaticText*>("stLumHLSSelective")->Caption(), Text(523));
}

TEST_F(CataloguePanelsTest, OpeningAPictureEnablesTheFilterPanels) {
  MakeWindow();
  window->show();
  panel = window->frameMainRight;
  window->toolbutCategorieClick(window->WorkspaceButton(wsColor));
  EXPECT_FALSE(panel->Panel("gbColorOzm")->isEnabled());
  QImage image(6, 4, QImage::Format_ARGB32);
  image.fill(qRgb(200, 100, 50));
  const std::string path = folder.Path() + "photo.png";
  ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));
  window->OpenImageFile(path, 0);
  for (const char* name : {"gbFiltri", "gbFiltriArt", "gbFiltriArtPRO", "gbColorOzm", "gbColorOzmPro", "gbPhotoOzm",
                           "gbFilterCurves", "gbFilterCurvesAlpha"}) {
    EXPECT_EQ(panel->PanelSlots[static_cast<size_t>(GetTag(panel->Panel(name)))].enabled, 1) << name;
  }
  EXPECT_TRUE(panel->Panel("gbFiltri")->isEnabled());  // the retouch workspace after opening
  EXPECT_TRUE(panel->Panel("gbBrushPhoto")->isEnabled());  // the document's panels too
  // Opening folds the panels (pinned ones still draw at full height at the next layout).
  EXPECT_EQ(panel->PanelSlots[static_cast<size_t>(GetTag(panel->Panel("gbColorOzmPro")))].expanded, 0);
}

}  // namespace
