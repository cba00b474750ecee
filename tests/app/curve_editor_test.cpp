// The curve editor on the real engine: default curves, the spline through edited points, mouse
// editing and its limits, the drawn picture, and the buttons that apply, brush and reset a curve.
#include <QToolButton>
#include <cmath>

#include "app/curve_editor.h"
#include "app/frames.h"
#include "app_fixture.h"
#include "controls/my_button.h"
#include "controls/my_group_box.h"
#include "controls/my_static_text.h"
#include "engine/surface.h"
#include "engine/tavrix_ozm.h"
#include "filter_command_spy.h"
#include "surface/clist.h"
#include "surface/surface_data.h"
#include "surface/surface_draw.h"

inline bool operator==(const s_Point& a, const s_Point& b) { return a.x == b.x && a.y == b.y; }

namespace {

using tvx::test::FilterCommandSpy;

class CurveEditorTest : public tvx::test::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    FilterCommandSpy::Seen().clear();
    window->show();
    int32_t width = 8, height = 4;
    ASSERT_NE(window->ExecuteCommand(3, &width, &height), nullptr);
    panel = window->frameMainRight;
  }
  void Press(int x, int y) { panel->imgBezierMouseDown(panel->CurveImage, mbLeft, {}, x, y); }
  void Move(int x, int y) { panel->imgBezierMouseMove(panel->CurveImage, {}, x, y); }
  void Release(int x, int y) { panel->imgBezierMouseUp(panel->CurveImage, mbLeft, {}, x, y); }
  std::vector<s_Point> Points() const {
    std::vector<s_Point> points;
    for (auto* e = panel->CurrentCurvePoints->GetHead(); e; e = e->next) points.push_back(*e->item);
    return points;
  }
  // The tone curve the view set's record holds for a filter.
  const int16_t* ViewCurve(int32_t filterId) {
    return gEngine->GetFilterParams(static_cast<FilterId>(filterId))->Values.Curve;
  }
  uint32_t ImagePixel(int x, int y) {
    const uint8_t* p = gEngine->GetProject().imageLayer->imageSurface->GetData()->GetPixelPtr(x, y);
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
  }

  TframeMainRight* panel = nullptr;
};

TEST_F(CurveEditorTest, DefaultCurvesPreviewTheirToneCurves) {
  FilterCommandSpy::Install();
  struct Case {
    int32_t filterId;
    int expected;  // -1: the identity
  };
  for (const Case c : {Case{52, -1}, Case{57, -1}, Case{58, -1}, Case{53, 0}, Case{54, 0}, Case{616, 127},
                       Case{770, 127}}) {
    FilterCommandSpy::Seen().clear();
    panel->DrawCurve(c.filterId, panel->imgBezier);
    ASSERT_EQ(FilterCommandSpy::Count(17), 1) << c.filterId;
    EXPECT_EQ(FilterCommandSpy::Seen().back().filterId, c.filterId);
    const int16_t* curve = FilterCommandSpy::Seen().back().values.Curve;
    for (int i = 0; i < 256; ++i) {
      ASSERT_EQ(curve[i], c.expected < 0 ? i : c.expected) << c.filterId << " level " << i;
    }
    EXPECT_EQ(Points().size(), 3u);
  }
}

TEST_F(CurveEditorTest, SplineThroughEditedPointsIsExactAndClamped) {
  // The middle point of curve 52 dragged up to row 27: a natural spline through (0, 255),
  // (128, 27), (256, -1) has y2 = 9.375 / 512 in the middle, so column 64 reads 141 - 18.75.
  panel->DrawCurve(52, panel->imgBezier);
  Press(128, 127);
  EXPECT_EQ(panel->SelectedPoint, 2);
  Move(128, 27);
  Release(128, 27);
  EXPECT_FLOAT_EQ(panel->SplineY2[2], 9.375f / 512.0f);
  EXPECT_EQ(panel->CurveTable[64], 122);
  EXPECT_EQ(ViewCurve(52)[64], 255 - 122);
  EXPECT_EQ(panel->CurveTable[128], 27);
  EXPECT_EQ(panel->CurveTable[0], 255);

  // Dragged to row 0 the spline dips below the picture after the point: clamped to row 0.
  Press(128, 27);
  Move(128, 0);
  EXPECT_EQ(panel->CurveTable[200], 0);
  EXPECT_EQ(ViewCurve(52)[200], 255);
  EXPECT_EQ(panel->CurveTable[256], 0);  // the last point's row -1 is clamped as well
}

TEST_F(CurveEditorTest, MouseEditingFollowsItsLimits) {
  FilterCommandSpy::Install();
  panel->DrawCurve(52, panel->imgBezier);

  // A click on an empty spot inserts a point in column order, selects it and previews at once.
  FilterCommandSpy::Seen().clear();
  Press(60, 200);
  EXPECT_EQ(Points(), (std::vector<s_Point>{{0, 255}, {60, 200}, {128, 127}, {256, -1}}));
  EXPECT_EQ(panel->SelectedPoint, 2);
  EXPECT_EQ(FilterCommandSpy::Count(17), 1);
  EXPECT_EQ(panel->CurveTable[60], 200);
  Release(60, 200);
  EXPECT_EQ(panel->CurveDragging, 0);
  EXPECT_EQ(panel->CurveImage->CursorNumber(), 8);

  // A click in a point's column selects it however far away, with the move cursor; a drag moves it.
  Press(128, 10);
  EXPECT_EQ(panel->SelectedPoint, 3);
  EXPECT_EQ(panel->CurveDragging, 1);
  EXPECT_EQ(panel->CurveImage->CursorNumber(), 12);
  Move(100, 50);
  EXPECT_EQ(Points()[2], (s_Point{100, 50}));
  // Onto a neighbour's column: x is refused, y still follows.
  Move(60, 70);
  EXPECT_EQ(Points()[2], (s_Point{100, 70}));
  Move(256, 80);
  EXPECT_EQ(Points()[2], (s_Point{100, 80}));
  // Out of the rows: y is refused, x still follows.
  Move(110, 300);
  EXPECT_EQ(Points()[2], (s_Point{110, 80}));
  Release(110, 80);

  // The end points only move up and down.
  Press(3, 252);  // within the hit radius of (0, 255)
  EXPECT_EQ(panel->SelectedPoint, 1);
  Move(40, 180);
  EXPECT_EQ(Points()[0], (s_Point{0, 180}));
  Release(40, 180);
  Press(256, 100);
  EXPECT_EQ(panel->SelectedPoint, 4);
  Move(200, 20);
  EXPECT_EQ(Points().back(), (s_Point{256, 20}));
  Release(200, 20);

  // Hovering: the move cursor over a point, the hand elsewhere.
  Move(63, 204);  // 5 pixels from (60, 200)
  EXPECT_EQ(panel->CurveImage->CursorNumber(), 12);
  Move(64, 204);  // 5.66 pixels away
  EXPECT_EQ(panel->CurveImage->CursorNumber(), 8);
  EXPECT_EQ(panel->HitCurvePoint(63, 204), 2);
  EXPECT_EQ(panel->HitCurvePoint(64, 204), -1);
}

TEST_F(CurveEditorTest, CurvesOfTheSelectiveFiltersKeepTheirRows) {
  for (const int32_t filterId : {53, 54}) {
    panel->DrawCurve(filterId, panel->imgBezier);
    const int row = Points()[1].y;
    Press(128, row);
    for (const int y : {29, 230, 0, 255}) {
      Move(128, y);
      EXPECT_EQ(Points()[1].y, row) << filterId << " row " << y;
    }
    Move(128, 30);
    EXPECT_EQ(Points()[1].y, 30);
    Move(128, 229);
    EXPECT_EQ(Points()[1].y, 229);
    Release(128, 229);
  }
}

TEST_F(CurveEditorTest, ThirtyTwoPointsAreTheMost) {
  panel->DrawCurve(58, panel->imgBezier);
  for (int x = 4; panel->CurrentCurvePoints->Count() < 32; x += 7) {
    Press(x, 20);
    Release(x, 20);
  }
  const std::vector<s_Point> full = Points();
  Press(250, 20);
  EXPECT_EQ(Points().size(), 32u);
  EXPECT_EQ(panel->SelectedPoint, -1);
  Move(250, 30);
  EXPECT_EQ(Points().size(), full.size());
  for (size_t i = 0; i < full.size(); ++i) EXPECT_EQ(Points()[i], full[i]);
  Release(250, 30);
}

TEST_F(CurveEditorTest, DrawnPictureShowsGridCurveAndPoints) {
  panel->DrawCurve(53, panel->imgBezier);
  Press(128, 230);  // selects the middle point: filled yellow
  Release(128, 230);
  panel->DrawCurve(53, panel->imgBezier);
  TBitmap& picture = panel->imgBezier->Picture;
  TCanvas* canvas = picture.Canvas();
  EXPECT_EQ(canvas->Pixel(10, 10), TColor(12632256));
  EXPECT_EQ(canvas->Pixel(48, 10), TColor(8421504));
  EXPECT_EQ(canvas->Pixel(10, 240), TColor(8421504));
  EXPECT_EQ(canvas->Pixel(60, 230), TColor(clBlack));  // the flat curve in row 230
  EXPECT_EQ(canvas->Pixel(128, 227), TColor(65535));    // inside the selected point
  EXPECT_EQ(canvas->Pixel(0 + 1, 227), TColor(12632256));  // inside the hollow first point
  int red = 0;
  for (int y = 225; y <= 235; ++y) {
    for (int x = 0; x <= 5; ++x) red += canvas->Pixel(x, y) == TColor(255);
  }
  EXPECT_GT(red, 0);
}

TEST_F(CurveEditorTest, ApplyBrushAndResetActOnTheLastCurve) {
  // The last point of curve 52 at row 55: white becomes 255 - 55 = 200 on the image, with undo.
  panel->DrawCurve(52, panel->imgBezier);
  Press(256, -1);
  Move(256, 55);
  Release(256, 55);
  ASSERT_EQ(panel->CurveTable[255], 55);
  const uint32_t before = ImagePixel(5, 2);
  ASSERT_EQ(before, 0xFFFFFFFFu);
  panel->gbFiltriOptions->show();
  panel->butBezier_Apply->OnClick(panel->butBezier_Apply);
  EXPECT_EQ(ImagePixel(5, 2), 0x00C8C8C8u);  // the grey filters leave alpha 0
  EXPECT_FALSE(panel->gbFiltriOptions->isVisible());
  window->ExecuteCommand(35);
  EXPECT_EQ(ImagePixel(5, 2), before);

  FilterCommandSpy::Install();
  window->toolbutCategorieClick(window->WorkspaceButton(wsColor));
  panel->butBezierAlpha_Brush->OnClick(panel->butBezierAlpha_Brush);
  ASSERT_EQ(FilterCommandSpy::Count(16), 1);
  EXPECT_EQ(FilterCommandSpy::Seen().back().filterId, 52);
  EXPECT_EQ(FilterCommandSpy::Seen().back().values.Curve[255], 200);
  EXPECT_EQ(window->GetToolMode(), 130);
  EXPECT_TRUE(window->WorkspaceButton(wsColor)->isChecked());  // no workspace switch

  FilterCommandSpy::Seen().clear();
  panel->butBezier_Reset->OnClick(panel->butBezier_Reset);
  EXPECT_EQ(Points(), (std::vector<s_Point>{{0, 255}, {128, 127}, {256, -1}}));
  ASSERT_EQ(FilterCommandSpy::Count(17), 1);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(FilterCommandSpy::Seen().back().values.Curve[i], i);
}

TEST_F(CurveEditorTest, TwinSlidersCountOnlyWhileTheTwinIsShown) {
  FilterCommandSpy::Install();
  panel->ShowFilterOptions(753);
  panel->tbOpzione[0]->SetPosition(9);
  panel->tbOpzione[1]->SetPosition(-30);
  panel->DrawCurve(770, panel->imgBezierAlpha);
  EXPECT_EQ(FilterCommandSpy::Seen().back().values.Value[0], 9);
  EXPECT_EQ(FilterCommandSpy::Seen().back().values.Value[1], -30);

  // Another filter's sliders leave the record as it was.
  panel->ShowFilterOptions(27);
  panel->tbOpzione[0]->SetPosition(60);
  panel->DrawCurve(770, panel->imgBezierAlpha);
  EXPECT_EQ(FilterCommandSpy::Seen().back().values.Value[0], 9);
  EXPECT_EQ(FilterCommandSpy::Seen().back().values.Value[1], -30);
  panel->DrawCurve(616, panel->imgBezierAlpha);
  EXPECT_EQ(FilterCommandSpy::Seen().back().values.Value[0], 10);  // its default radius

  panel->ShowFilterOptions(615);
  panel->tbOpzione[0]->SetPosition(77);
  panel->butBezierAlpha_Fill->OnClick(panel->butBezierAlpha_Fill);
  ASSERT_EQ(FilterCommandSpy::Seen().back().command, 15);
  EXPECT_EQ(FilterCommandSpy::Seen().back().values.Value[0], 77);
}

TEST_F(CurveEditorTest, FilterPanelRoutesTheCurveFiltersToTheirEditor) {
  struct Case {
    int32_t filterId, category;
    TCurveImage* picture;
    TMyGroupBox* panel;
    int16_t title;
  };
  const Case cases[] = {
      {52, 3, panel->imgBezier, panel->gbFilterCurves, 267},
      {54, 3, panel->imgBezier, panel->gbFilterCurves, 271},
      {57, 3, panel->imgBezier, panel->gbFilterCurves, 274},
      {58, 4, panel->imgBezier, panel->gbFilterCurves, 269},
      {53, 4, panel->imgBezier, panel->gbFilterCurves, 276},
      {770, 5, panel->imgBezierAlpha, panel->gbFilterCurvesAlpha, 280},
      {616, 5, panel->imgBezierAlpha, panel->gbFilterCurvesAlpha, 288},
  };
  for (const Case& c : cases) {
    window->toolbutCategorieClick(window->WorkspaceButton(c.category == 5 ? wsPhotoOzm : wsColor));
    panel->ShowFilterPanel(c.filterId, c.category, "menu caption");
    EXPECT_EQ(panel->CurveFilterId, c.filterId);
    EXPECT_EQ(panel->CurveImage, c.picture) << c.filterId;
    EXPECT_EQ(panel->PanelSlots[static_cast<size_t>(GetTag(c.panel))].expanded, 1) << c.filterId;
    EXPECT_EQ(panel->statictext_CurveTitle->Caption(), QString(window->GetLangText(c.title)));
    EXPECT_EQ(panel->statictext_CurveAlphaTitle->Caption(), QString(window->GetLangText(c.title)));
  }
  // The plain twin stays in the options panel.
  panel->ShowFilterPanel(753, 5, "menu caption");
  EXPECT_EQ(panel->CurrentFilterId, 753);
  EXPECT_EQ(panel->CurveFilterId, 616);
}

TEST_F(CurveEditorTest, PointsSurviveANewImageAndNoImageSendsNothing) {
  panel->DrawCurve(54, panel->imgBezier);
  Press(64, 150);
  Release(64, 150);
  int32_t width = 4, height = 4;
  ASSERT_NE(window->ExecuteCommand(3, &width, &height), nullptr);
  panel->DrawCurve(54, panel->imgBezier);
  EXPECT_EQ(Points().size(), 4u);
  EXPECT_EQ(ViewCurve(54)[64], 200 - 150);

  MakeWindow();
  window->show();
  panel = window->frameMainRight;
  FilterCommandSpy::Install();
  panel->DrawCurve(52, panel->imgBezier);
  EXPECT_EQ(panel->CurveTable[10], 245);  // drawn all the same
  panel->butBezier_Apply->OnClick(panel->butBezier_Apply);
  panel->butBezier_Brush->OnClick(panel->butBezier_Brush);
  EXPECT_TRUE(FilterCommandSpy::Seen().empty());
}

}  // namespace
