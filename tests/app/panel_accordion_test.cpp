// The accordion of the right frame: which panels a workspace shows, where they stack, which are open
// and how their headers look.
#include <QTest>
#include <QToolButton>

#include "app/frames.h"
#include "app_fixture.h"
#include "controls/my_button.h"
#include "controls/my_group_box.h"
#include "controls/my_static_text.h"

namespace {

class PanelAccordionTest : public tvx::test::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    window->show();
    frame = window->frameMainRight;
  }
  TMyGroupBox* Box(const char* name) {
    TMyGroupBox* box = frame->Panel(name);
    EXPECT_NE(box, nullptr) << name;
    return box;
  }
  struct Expect {
    const char* name;
    int top;
    int height;  // 0: folded to its caption
  };
  void ExpectStack(std::initializer_list<Expect> rows) {
    for (const Expect& e : rows) {
      TMyGroupBox* box = Box(e.name);
      if (!box) continue;
      EXPECT_TRUE(box->isVisibleTo(frame)) << e.name;
      EXPECT_EQ(box->y(), e.top) << e.name;
      if (e.height) {
        EXPECT_FALSE(box->OnlyCaption()) << e.name;
        EXPECT_EQ(box->height(), e.height) << e.name;
        EXPECT_EQ(box->CaptionColor(), 0xB7804D) << e.name;
      } else {
        EXPECT_TRUE(box->OnlyCaption()) << e.name;
        EXPECT_EQ(box->CaptionColor(), 0x626262) << e.name;
      }
    }
  }
  TframeMainRight* frame = nullptr;
};

TEST_F(PanelAccordionTest, TheTableAndTheFirstLayout) {
  EXPECT_EQ(frame->PanelSlotCount, 38);
  for (int i = 0; i < 38; ++i) EXPECT_EQ(GetTag(frame->PanelSlots[static_cast<size_t>(i)].groupBox), i);
  EXPECT_EQ(frame->PanelSlots[32].groupBox, frame->gbFiltriOptions);
  // Retouch is laid out at creation, every panel disabled; the other keys are hidden.
  ExpectStack({{"gbBrushPhoto", 68, 295}, {"gbModify", 365, 0}, {"gbFiltri", 393, 0}, {"gbFrame", 421, 0},
               {"gbDivineProportion", 449, 0}});
  EXPECT_FALSE(Box("gbBrushPhoto")->isEnabled());
  for (const char* hidden : {"gbBrushArt", "gbFiltriOptions", "gbText", "gbStory"}) {
    EXPECT_FALSE(Box(hidden)->isVisibleTo(frame)) << hidden;
  }
}

TEST_F(PanelAccordionTest, WorkspaceAndOpenSequences) {
  window->toolbutCategorieClick(window->WorkspaceButton(wsArt));
  EXPECT_EQ(frame->CurrentPanelKey, 1);
  ExpectStack({{"gbBrushArt", 68, 256}, {"gbFiltriArt", 326, 0}, {"gbFiltriArtPRO", 354, 0}, {"gbPaper", 382, 0},
               {"gbColor", 410, 200}});
  EXPECT_FALSE(Box("gbBrushPhoto")->isVisibleTo(frame));

  // Opening a panel folds the open sibling; the pinned brush panel stays at full height.
  frame->OpenClick(Box("gbFiltriArt"));
  ExpectStack({{"gbBrushArt", 68, 256}, {"gbFiltriArt", 326, 336}, {"gbFiltriArtPRO", 664, 0}, {"gbPaper", 692, 0},
               {"gbColor", 720, 0}});

  // The colour workspace hides its curve panel until it is opened, and again after a switch.
  window->toolbutCategorieClick(window->WorkspaceButton(wsColor));
  EXPECT_FALSE(Box("gbFilterCurves")->isVisibleTo(frame));
  frame->OpenClick(Box("gbFilterCurves"));
  EXPECT_TRUE(Box("gbFilterCurves")->isVisibleTo(frame));
  ExpectStack({{"gbColorOzm", 68, 290}, {"gbColorOzmPro", 360, 0}, {"gbFilterCurves", 388, 385}});
  window->toolbutCategorieClick(window->WorkspaceButton(wsArt));
  window->toolbutCategorieClick(window->WorkspaceButton(wsColor));
  EXPECT_FALSE(Box("gbFilterCurves")->isVisibleTo(frame));

  // Collapse all: pinned panels keep their height, the rest fold at 28-pixel steps.
  frame->CollapseAllPanels();
  frame->RelayoutPanels();
  ExpectStack({{"gbColorOzm", 68, 290}, {"gbColorOzmPro", 360, 0}});
  window->toolbutCategorieClick(window->WorkspaceButton(wsBrowser));  // no panels of its own
  EXPECT_EQ(frame->CurrentPanelKey, 6);
}

TEST_F(PanelAccordionTest, EnablingAndHeaderRepaints) {
  frame->SetPanelEnabled(Box("gbModify"), 1);
  EXPECT_FALSE(Box("gbModify")->isEnabled());  // takes effect at the next layout
  frame->RelayoutPanels();
  EXPECT_TRUE(Box("gbModify")->isEnabled());
  EXPECT_FALSE(Box("gbFiltri")->isEnabled());

  // An unchanged panel's header is not styled again, unless everything is repainted.
  Box("gbBrushPhoto")->SetCaptionColor(0x123456);
  frame->LayoutPanels(0, false);
  EXPECT_EQ(Box("gbBrushPhoto")->CaptionColor(), 0x123456);
  frame->RelayoutPanels();
  EXPECT_EQ(Box("gbBrushPhoto")->CaptionColor(), 0xB7804D);
}

}  // namespace

namespace {

TEST_F(PanelAccordionTest, StylingListsZoomStripAndBackgroundClick) {
  // The frame's buttons and labels that exist take the dark styling, in the lists' order.
  ASSERT_GE(frame->ButtonStyleCount, 9);
  EXPECT_EQ(frame->ButtonStyleList[0], frame->butBezier_Apply);
  EXPECT_EQ(frame->ButtonStyleList[6], frame->butScontornoSimple_Apply);
  EXPECT_EQ(frame->ButtonStyleList[7], frame->butFilterAll);
  EXPECT_EQ(frame->ButtonStyleList[8], frame->butFilterBrush);
  EXPECT_EQ(frame->butFilterAll->SpentoColor(), 0x545454);
  EXPECT_EQ(frame->butFilterAll->AccesoColor2(), 0x000096);
  EXPECT_EQ(frame->butFilterBrush->Font().Height, 14);
  ASSERT_GE(frame->StaticTextStyleCount, 45);
  EXPECT_EQ(frame->StaticTextStyleList[0], frame->stFiltriCat[0]);
  EXPECT_EQ(frame->StaticTextStyleList[44], frame->stPhotoOzmEntries[10]);
  EXPECT_EQ(frame->stColorOzmEntries[0]->Color(), 0x626262);
  EXPECT_EQ(frame->stColorOzmEntries[0]->TextHot(), 0x20B4E2);

  frame->ShowZoomControls(0);
  EXPECT_FALSE(frame->tbZoom->isVisibleTo(frame));
  EXPECT_FALSE(frame->imgPan->isVisibleTo(frame));
  frame->ShowZoomControls(1);
  EXPECT_TRUE(frame->imgZoomFit->isVisibleTo(frame));

  frame->gbFiltriOptions->setEnabled(true);
  frame->gbFiltriOptions->show();
  QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(frame->width() - 2, frame->height() - 2));
  EXPECT_FALSE(frame->gbFiltriOptions->isVisibleTo(frame));
  EXPECT_FALSE(frame->gbFiltriOptions->isEnabled());
  // A click on a control of the frame is not a click on its background.
  frame->gbFiltriOptions->setEnabled(true);
  frame->gbFiltriOptions->show();
  QTest::mouseClick(frame->imgPan, Qt::LeftButton);
  EXPECT_TRUE(frame->gbFiltriOptions->isVisibleTo(frame));
}

TEST_F(PanelAccordionTest, ZoomIconsRunTheZoomItems) {
  int32_t width = 4000, height = 3000;
  ASSERT_NE(window->ExecuteCommand(3, &width, &height), nullptr);
  window->mnuZoomFitClick();
  const double fit = window->GetZoom();
  ASSERT_LT(fit, 1.0);
  QTest::mouseClick(frame->imgZoom100, Qt::LeftButton);
  EXPECT_EQ(window->GetZoom(), 1.0);
  QTest::mouseClick(frame->imgZoomOut, Qt::LeftButton);
  EXPECT_LT(window->GetZoom(), 1.0);
  QTest::mouseClick(frame->imgZoomIn, Qt::LeftButton);
  EXPECT_EQ(window->GetZoom(), 1.0);
  QTest::mouseClick(frame->imgZoomFit, Qt::LeftButton);
  EXPECT_EQ(window->GetZoom(), fit);
}

}  // namespace
