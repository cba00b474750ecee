#include "app/zoom_view.h"

#include <gtest/gtest.h>

#include <string>

namespace tvx::app {
namespace {

TEST(ZoomView, MenuStepsSnapToTwentiethsAndStayInRange) {
  struct Case {
    double from;
    bool in;
    double expected;
  };
  const Case cases[] = {
      {1.0, true, 1.05},   {0.95, true, 1.0},    {0.33, true, 0.35}, {31.99, true, 32.0}, {40.0, true, 32.0},
      {1.0, false, 0.95},  {0.33, false, 0.25},  {0.1, false, 0.05}, {0.09, false, kMinZoom},
      {kMinZoom, false, kMinZoom}, {kMinZoom, true, 0.05}, {40.0, false, 32.0},
  };
  for (const Case& c : cases) {
    const double z = c.in ? ZoomInFrom(c.from) : ZoomOutFrom(c.from);
    EXPECT_DOUBLE_EQ(z, c.expected) << (c.in ? "in from " : "out from ") << c.from;
  }
}

TEST(ZoomView, FitLeavesAHundredthsStepBelowTheRatioAndStaysPositive) {
  EXPECT_DOUBLE_EQ(FitZoom(800, 600, 4000, 3000), 0.19);
  EXPECT_DOUBLE_EQ(FitZoom(800, 600, 3000, 4000), 0.14);  // 0.15 x 1000 - 5 = 145 -> 14
  EXPECT_DOUBLE_EQ(FitZoom(100, 100, 65535, 1), kMinZoom);   // the formula alone gives -0.01
  EXPECT_DOUBLE_EQ(FitZoom(8000, 8000, 100, 100), kMaxZoom);  // 79.99 capped
  EXPECT_DOUBLE_EQ(FitZoom(800, 600, 0, 600), 1.0);            // no document: unchanged default
}

TEST(ZoomView, SliderTakesTheNearerStepOfItsInterval) {
  const std::pair<double, int> cases[] = {{0.001, 0}, {0.005, 0}, {1.0, 17}, {1.05, 17}, {1.15, 18},
                                          {0.33, 9},  {0.35, 9},  {0.38, 10}, {16.0, 39}, {20.0, 39}};
  for (const auto& [zoom, step] : cases) EXPECT_EQ(ZoomSliderStep(zoom), step) << zoom;
  EXPECT_EQ(ZoomOfStep(-3), 0.005);
  EXPECT_EQ(ZoomOfStep(17), 1.0);
  EXPECT_EQ(ZoomOfStep(99), 16.0);
  EXPECT_TRUE(ZoomInTable(16.0));
  EXPECT_FALSE(ZoomInTable(16.05));
  EXPECT_FALSE(ZoomInTable(0.004));
}

TEST(ZoomView, ScrollBarsCentreAndKeepTheImagePointAtTheViewCentre) {
  // A 4000-wide image in an 800-wide view, scrolled to 1000 at 100 %: column 1400 is at the centre.
  const s_ScrollAxis before = LayoutAxis(ZoomedSide(4000, 1.0), 800, 1400);
  EXPECT_TRUE(before.enabled);
  EXPECT_EQ(before.maximum, 3200);
  EXPECT_EQ(before.position, 1000);
  for (double zoom : {1.05, 2.0, 0.5, 0.19}) {
    const int32_t centre = KeptCentre(before.position, 800, 1.0, zoom);
    const s_ScrollAxis after = LayoutAxis(ZoomedSide(4000, zoom), 800, centre);
    if (!after.enabled) continue;
    const double column = (after.position + 400) / zoom;
    EXPECT_NEAR(column, 1400, 1.0) << zoom;
  }
  // Past the end the position rests at the maximum; a document narrower than the view disables the bar.
  EXPECT_EQ(LayoutAxis(4000, 800, 3900).position, 3200);
  EXPECT_EQ(LayoutAxis(4000, 800, 100).position, 0);
  EXPECT_FALSE(LayoutAxis(800, 800, 400).enabled);
}

TEST(ZoomView, PlacementOfASmallDocumentIsCentredWithANegativeOffset) {
  const s_ViewPlacement p = PlaceView(200, 100, 1.0, 800, 600, 804, 604, {}, {});
  EXPECT_EQ(p.visibleWidth, 200);
  EXPECT_EQ(p.visibleHeight, 100);
  EXPECT_EQ(p.offsetX, -302);
  EXPECT_EQ(p.offsetY, -252);
  EXPECT_EQ(p.visiblePart, (s_ViewRect{0, 0, 0, 0, 200, 100}));
  EXPECT_EQ(p.viewRect, (s_ViewRect{-302, -252, -102, -152, 200, 100}));
}

TEST(ZoomView, PlacementOfAScrolledDocumentFollowsTheBars) {
  // 4000 x 3000 at 0.5 in an 800 x 600 view: bars of maxima 1200 and 900.
  const s_ScrollAxis h{true, 600, 1200}, v{true, 900, 900};
  const s_ViewPlacement p = PlaceView(4000, 3000, 0.5, 800, 600, 800, 600, h, v);
  EXPECT_EQ(p.offsetX, 600);
  EXPECT_EQ(p.offsetY, 900);
  EXPECT_EQ(p.visiblePart, (s_ViewRect{1200, 1800, 0, 0, 1600, 1200}));
  EXPECT_EQ(p.viewRect, (s_ViewRect{600, 900, 1400, 1500, 800, 600}));
  // A document that vanishes at this zoom shows nothing.
  EXPECT_EQ(PlaceView(1, 1, 0.5, 800, 600, 800, 600, {}, {}).visibleWidth, 0);
}

TEST(ZoomView, CaptionCarriesTheZoomAndCutsALongNameInTheMiddle) {
  EXPECT_EQ(ZoomPercentText(0.025), "2.5");
  EXPECT_EQ(ZoomPercentText(2.0), "200");
  EXPECT_EQ(ZoomPercentText(0.19), "19");
  EXPECT_EQ(ZoomPercentText(1.05), "105");

  int32_t limit = -1;
  const std::string first = BuildZoomCaption("Tavrix", 0.025, "/a/b.jpg", limit);
  EXPECT_EQ(first, "Tavrix ( Zoom : 2.5% ) /a/b.jpg" + std::string(78, ' '));
  EXPECT_EQ(limit, 31 + 78);
  EXPECT_EQ(BuildZoomCaption("Tavrix", 2.0, "/a/b.jpg", limit), "Tavrix ( Zoom : 200% ) /a/b.jpg");
  EXPECT_EQ(limit, 109);

  std::string name;
  for (int i = 0; i < 100; ++i) name += static_cast<char>('a' + i % 26);
  // k = 109 - 12 - 22 = 75: the first and last 38 characters stay.
  EXPECT_EQ(BuildZoomCaption("Tavrix", 2.0, name, limit),
            "Tavrix ( Zoom : 200% ) " + name.substr(0, 38) + " .. " + name.substr(62));
  // A caption longer than the limit by itself keeps nothing of the name but the marker.
  int32_t tight = 10;
  EXPECT_EQ(BuildZoomCaption("Tavrix", 1.0, "abcdef", tight), "Tavrix ( Zoom : 100% )  .. ");
}

}  // namespace
}  // namespace tvx::app
