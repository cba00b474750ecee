#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QWindow>

#include "controls/control_fixture.h"
#include "controls/my_group_box.h"

using namespace controls_test;

namespace {

constexpr TColor kMedGray = 0xA4A0A0;

class GroupBox : public ShownForm {
 protected:
  void SetUp() override {
    ShownForm::SetUp();
    g = new TMyGroupBox(&form);
    g->show();
    QTest::qWait(1);
  }
  TMyGroupBox* g = nullptr;
};

TEST_F(GroupBox, FoldsOnlyWhenUnfoldedAndUnfoldsOnlyWhenFolded) {
  g->resize(128, 201);
  struct Step {
    bool onlyCaption;
    int height;
  };
  // Folding twice keeps the first remembered height; unfolding twice changes nothing more.
  for (const Step& s : {Step{true, 24}, Step{true, 24}, Step{false, 201}, Step{false, 201}, Step{true, 24}}) {
    g->SetBProperty(31, s.onlyCaption);
    EXPECT_EQ(g->height(), s.height) << s.onlyCaption;
    EXPECT_EQ(g->OnlyCaption(), s.onlyCaption);
  }
  g->SetBProperty(31, false);
  EXPECT_EQ(g->height(), 201);

  // A panel never folded keeps its height when told to unfold.
  TMyGroupBox fresh(&form);
  fresh.resize(128, 90);
  fresh.SetBProperty(31, false);
  EXPECT_EQ(fresh.height(), 90);
}

TEST_F(GroupBox, CaptionRectangle) {
  g->resize(150, 80);
  g->SetIProperty(41, 30);
  EXPECT_EQ(g->GetCaptionRect(), (TRect{1, 0, 149, 30}));
  g->SetBProperty(31, true);
  EXPECT_EQ(g->GetCaptionRect(), (TRect{0, 0, 150, 30}));
  EXPECT_EQ(g->height(), 30);
}

TEST_F(GroupBox, BodyCaptionAndEdgesPixelByPixel) {
  g->SetASProperty(4, "");
  for (bool buffered : {true, false}) {
    g->SetBProperty(30, buffered);
    const QImage i = Shot(*g);
    // Body edges: light at the left and top, dark at the bottom and right; the top-right corner
    // pixel keeps the body colour.
    for (int y = 0; y < 42; ++y) EXPECT_EQ(At(i, 0, y), clSilver) << y;
    for (int y = 1; y < 42; ++y) EXPECT_EQ(At(i, 127, y), clBlack) << y;
    EXPECT_EQ(At(i, 127, 0), kMedGray);
    for (int x = 1; x < 127; ++x) EXPECT_EQ(At(i, x, 41), clBlack) << x;
    for (int y = 24; y < 41; ++y)
      for (int x = 1; x < 127; ++x) ASSERT_EQ(At(i, x, y), kMedGray) << x << "," << y;
    // Caption (1, 0, 127, 24): white at the left and top, gray at the bottom and right.
    for (int y = 0; y < 24; ++y) EXPECT_EQ(At(i, 1, y), clWhite) << y;
    for (int x = 1; x < 126; ++x) EXPECT_EQ(At(i, x, 0), clWhite) << x;
    for (int x = 2; x < 126; ++x) EXPECT_EQ(At(i, x, 23), clGray) << x;
    for (int y = 1; y < 24; ++y) EXPECT_EQ(At(i, 126, y), clGray) << y;
    EXPECT_EQ(At(i, 126, 0), clSilver);
    for (int y = 1; y < 23; ++y)
      for (int x = 2; x < 126; ++x) ASSERT_EQ(At(i, x, y), clSilver) << x << "," << y;
  }
}

TEST_F(GroupBox, AWiderBorderThickensTheBodyEdgesInward) {
  g->SetASProperty(4, "");
  g->SetIProperty(42, 2);
  const QImage i = Shot(*g);
  for (int y = 30; y < 40; ++y) {
    EXPECT_EQ(At(i, 0, y), clSilver);
    EXPECT_EQ(At(i, 1, y), clSilver);
    EXPECT_EQ(At(i, 126, y), clBlack);
    EXPECT_EQ(At(i, 127, y), clBlack);
    EXPECT_EQ(At(i, 2, y), kMedGray);
  }
  EXPECT_EQ(At(i, 60, 40), clBlack);
  EXPECT_EQ(At(i, 60, 41), clBlack);
  EXPECT_EQ(At(i, 60, 39), kMedGray);
}

TEST_F(GroupBox, CaptionGradientFollowsEveryResize) {
  g->SetASProperty(4, "");
  g->SetCProperty(10, 0x000000);
  g->SetCProperty(11, 0x0000FF);
  for (int width : {128, 200}) {
    g->resize(width, 60);
    const QImage i = Shot(*g);
    // Row y of the caption has red trunc(y * 255 / 24), over the caption's whole width.
    for (int y = 1; y < 23; ++y) {
      const int red = static_cast<int>(y * (255.0 / 24));
      EXPECT_EQ(At(i, 2, y), red) << y;
      EXPECT_EQ(At(i, width - 3, y), red) << width << "," << y;
    }
  }
  // Folded, the caption spans the full width and the gradient with it.
  g->SetBProperty(31, true);
  const QImage folded = Shot(*g);
  EXPECT_EQ(At(folded, 0, 12), clWhite);
  EXPECT_EQ(At(folded, 1, 12), static_cast<int>(12 * (255.0 / 24)));
  EXPECT_EQ(At(folded, 198, 12), static_cast<int>(12 * (255.0 / 24)));
  // Equal colours again: flat.
  g->SetCProperty(11, 0x000000);
  EXPECT_EQ(At(Shot(*g), 100, 20), 0x000000);
}

// The caption picture is drawn again only when its colours or its size change: after any run of
// settings the box shows what a new box given only the last settings shows.
TEST_F(GroupBox, CaptionAfterAnyRunOfSettingsMatchesANewBox) {
  struct Step {
    TColor caption, caption2, hi;
    int captionHeight;
    bool folded;
  };
  const Step steps[] = {
      {0x000000, 0x0000FF, clWhite, 24, false}, {0x000000, 0x0000FF, 0x00FF00, 24, false},
      {0x000000, 0x000000, 0x00FF00, 24, false}, {0x000000, 0x0000FF, 0x00FF00, 24, false},
      {0x000000, 0x0000FF, 0x00FF00, 30, false}, {0x000000, 0x0000FF, 0x00FF00, 30, true},
      {0x20FF00, 0x0000FF, 0x00FF00, 30, true},  {0x000000, 0x0000FF, 0x00FF00, 30, false},
      {0x000000, 0x0000FF, 0x00FF00, 24, false}, {0x0000FF, 0x000000, 0x00FF00, 24, false},
  };
  g->SetASProperty(4, "");
  g->resize(140, 70);
  int n = 0;
  for (const Step& s : steps) {
    g->SetIProperty(41, s.captionHeight);
    g->SetBProperty(31, s.folded);
    g->SetCProperty(10, s.caption);
    g->SetCProperty(11, s.caption2);
    g->SetCProperty(12, s.hi);
    TMyGroupBox fresh(&form);
    fresh.SetASProperty(4, "");
    fresh.resize(140, 70);
    fresh.SetIProperty(41, s.captionHeight);
    fresh.SetBProperty(31, s.folded);
    fresh.SetCProperty(10, s.caption);
    fresh.SetCProperty(11, s.caption2);
    fresh.SetCProperty(12, s.hi);
    fresh.show();
    ASSERT_EQ(fresh.size(), g->size()) << n;
    EXPECT_EQ(Shot(*g), Shot(fresh)) << "step " << n;
    ++n;
  }
}

TEST_F(GroupBox, ADifferentSecondBodyColourDrawsABodyGradient) {
  g->SetASProperty(4, "");
  g->SetCProperty(15, 0x000000);
  g->SetCProperty(16, 0x00FF00);
  const QImage i = Shot(*g);
  for (int y = 24; y < 41; ++y) EXPECT_EQ(At(i, 60, y), static_cast<int>(y * (255.0 / 42)) << 8) << y;
}

TEST_F(GroupBox, ADisabledPanelHatchesItsCaptionOnly) {
  g->SetASProperty(4, "");
  g->SetCProperty(14, clRed);
  g->setEnabled(false);
  const QImage i = Shot(*g);
  for (int y = 1; y < 23; ++y)
    for (int x = 2; x < 126; ++x) ASSERT_EQ(At(i, x, y), HatchAt(x, y) ? clRed : clSilver) << x << "," << y;
  // The hatch rectangle's outline is in the light caption edge colour, all round.
  for (int x = 1; x < 127; ++x) EXPECT_EQ(At(i, x, 23), clWhite) << x;
  for (int y = 0; y < 24; ++y) EXPECT_EQ(At(i, 126, y), clWhite) << y;
  for (int y = 24; y < 41; ++y)
    for (int x = 1; x < 127; ++x) ASSERT_EQ(At(i, x, y), kMedGray) << x << "," << y;
}

TEST_F(GroupBox, CaptionTextIsCentredInTheCaption) {
  g->SetASProperty(4, "Layers");
  g->resize(160, 60);
  const QImage i = Shot(*g);
  const TRect ink = InkBox(i, clBlack, {2, 1, 158, 23});
  TCanvas measure;
  measure.Font = g->Font();
  const TRect ref = InkOfText(g->Font(), "Layers");
  EXPECT_EQ(ink.Left, (158 - measure.TextWidth("Layers")) / 2 + ref.Left);
  EXPECT_EQ(ink.Top, (24 - measure.TextHeight("Layers")) / 2 + ref.Top);
}

TEST_F(GroupBox, EveryReleaseOnItsSurfaceIsAClick) {
  g->resize(128, 80);
  std::vector<std::string> events;
  g->OnClick = [&](QObject* sender) {
    EXPECT_EQ(sender, g);
    events.push_back("click");
  };
  g->OnMouseUp = [&](QObject*, TMouseButton b, TShiftState, int, int) { events.push_back("up" + std::to_string(b)); };
  g->OnResize = [&](QObject*) { events.push_back("resize"); };
  QTest::mouseClick(g, Qt::LeftButton, {}, QPoint(60, 10));   // caption
  QTest::mouseClick(g, Qt::RightButton, {}, QPoint(60, 60));  // body
  EXPECT_EQ(events, (std::vector<std::string>{"click", "up0", "click", "up1"}));
  EXPECT_TRUE(g->hasFocus());
  events.clear();
  g->resize(130, 80);
  QTest::qWait(1);
  EXPECT_EQ(events, (std::vector<std::string>{"resize"}));
}

// A child that takes the press and leaves the release to its parent.
class TakesPressOnly : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
};

// Through the window, as the mouse does: Qt grabs for the widget that takes the press and passes
// what a child leaves unused on to its parent.
TEST_F(GroupBox, AClickIsAPressAndAReleaseOnItsOwnSurface) {
  g->move(0, 0);
  g->resize(128, 120);
  auto* label = new QWidget(g);  // takes no mouse: presses and releases pass on to the panel
  label->setGeometry(10, 30, 50, 20);
  auto* tip = new TakesPressOnly(g);
  tip->setGeometry(70, 30, 40, 20);
  label->show();
  tip->show();
  int clicks = 0;
  g->OnClick = [&](QObject*) { ++clicks; };
  QWindow* window = form.windowHandle();
  const auto at = [&](QPoint p) { return window->mapFromGlobal(g->mapToGlobal(p)); };
  struct Case {
    const char* what;
    QPoint press, release;
    int clicks;
  };
  const QPoint body(60, 90), caption(60, 10), onLabel(20, 40), onTip(80, 40), outside(300, 90);
  for (const Case& c : {Case{"body", body, body, 1}, Case{"caption", caption, caption, 1},
                        Case{"right button on the body", body, body, 1}, Case{"label", onLabel, onLabel, 0},
                        Case{"tip", onTip, onTip, 0}, Case{"body, then the label", body, onLabel, 0},
                        Case{"label, then the body", onLabel, body, 0}, Case{"body, then outside", body, outside, 0}}) {
    clicks = 0;
    const Qt::MouseButton button = std::string(c.what).rfind("right", 0) == 0 ? Qt::RightButton : Qt::LeftButton;
    QTest::mouseMove(window, at(c.press));
    QTest::mousePress(window, button, {}, at(c.press));
    QTest::mouseMove(window, at(c.release));
    QTest::mouseRelease(window, button, {}, at(c.release));
    EXPECT_EQ(clicks, c.clicks) << c.what;
  }
}

}  // namespace
