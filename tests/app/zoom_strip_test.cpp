// The right frame's zoom strip: where its controls sit as the frame resizes, the width toggle, the
// zoom slider (view or printed size), the pan icon, the hint line and the divine-proportion panel's
// opening.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>

#include "app/frames.h"
#include "app/zoom_view.h"
#include "app_fixture.h"
#include "controls/my_group_box.h"

namespace {

class ZoomStripTest : public tvx::test::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    window->show();
    frame = window->frameMainRight;
  }
  void OpenPicture() {
    int32_t width = 4000, height = 3000;
    ASSERT_NE(window->ExecuteCommand(3, &width, &height), nullptr);
  }
  static void MoveOver(QWidget* widget, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
  }
  TframeMainRight* frame = nullptr;
};

TEST_F(ZoomStripTest, StripFollowsTheFrameWidthUntilItIsNarrowed) {
  // The slider settled its height while the frame was hidden: place the strip at that height.
  frame->FrameResize();
  ASSERT_EQ(frame->width(), 321);
  ASSERT_EQ(frame->tbZoom->width(), 200);
  struct Case {
    int frameWidth;
    int sliderLeft;
  };
  for (const Case c : {Case{321, 101}, Case{400, 180}, Case{101, -119}}) {
    frame->setFixedWidth(c.frameWidth);
    QCoreApplication::processEvents();
    ASSERT_EQ(frame->width(), c.frameWidth);
    // The icons sit 8 pixels under the slider at the height it settled on once shown.
    const int top = frame->tbZoom->height() + 8;
    const int l = c.sliderLeft;
    EXPECT_EQ(frame->tbZoom->pos(), QPoint(l, 0)) << c.frameWidth;
    EXPECT_EQ(frame->imgZoomOut->pos(), QPoint(l + 184, top)) << c.frameWidth;
    EXPECT_EQ(frame->imgZoomIn->pos(), QPoint(l - 8, top)) << c.frameWidth;
    EXPECT_EQ(frame->imgZoom100->pos(), QPoint(l + 52, top)) << c.frameWidth;
    EXPECT_EQ(frame->imgZoomFit->pos(), QPoint(l + 124, top)) << c.frameWidth;
    EXPECT_EQ(frame->imgPan->pos(), QPoint(l + 88, top)) << c.frameWidth;
    EXPECT_EQ(frame->pbMain->x(), 32) << c.frameWidth;
    EXPECT_EQ(frame->pbMain->width(), c.frameWidth - 40) << c.frameWidth;
  }
  // 100 pixels or less: everything stays where the last wider frame put it.
  frame->setFixedWidth(100);
  QCoreApplication::processEvents();
  EXPECT_EQ(frame->tbZoom->pos(), QPoint(-119, 0));
  EXPECT_EQ(frame->imgPan->pos(), QPoint(-31, frame->tbZoom->height() + 8));
  EXPECT_EQ(frame->pbMain->width(), 61);
  // The strip and the first panel do not overlap.
  EXPECT_LE(frame->pbMain->geometry().bottom(), frame->FirstPanelTop);
  EXPECT_LE(frame->imgPan->geometry().bottom(), frame->FirstPanelTop);
}

TEST_F(ZoomStripTest, WidthToggleNarrowsAndWidensTheFrame) {
  // Its two pictures come from the strip the generator draws; a missing file leaves none.
  EXPECT_FALSE(frame->LoadViewSmallPictures(folder.Path() + "gfx/none.bmp"));
  EXPECT_TRUE(frame->imglistOpen[0].isNull());

  struct Step {
    int before;
    int after;
    int image;
  };
  for (const Step s : {Step{321, 100, 1}, Step{100, 321, 0}, Step{320, 100, 1}, Step{319, 321, 0}}) {
    frame->setFixedWidth(s.before);
    QTest::mouseClick(frame->imgViewSmall, Qt::LeftButton);
    EXPECT_EQ(frame->width(), s.after) << s.before;
    EXPECT_EQ(frame->ViewSmallImageIndex, s.image) << s.before;
  }
  // The narrowed frame leaves the view the room.
  const int wideView = window->scrollboxMain->width();
  frame->imgViewSmallClick();
  QCoreApplication::processEvents();
  EXPECT_EQ(window->scrollboxMain->width(), wideView + 221);
}

TEST_F(ZoomStripTest, SliderZoomsTheViewOrScalesThePrint) {
  OpenPicture();
  for (int step : {0, 13, 39}) {
    frame->tbZoom->SetPosition(step);
    frame->tbZoom->OnChange(frame->tbZoom);
    EXPECT_EQ(window->GetZoom(), tvx::app::ZoomOfStep(step)) << step;
    EXPECT_EQ(static_cast<int>(frame->tbZoom->Position()), step);
  }
  // The pan icon takes the pan tool.
  QTest::mouseClick(frame->imgPan, Qt::LeftButton);
  EXPECT_EQ(window->GetToolMode(), 206);
}

TEST_F(ZoomStripTest, HintLineOverTheStrip) {
  window->SetLanguage("en");
  for (QLabel* icon : {frame->imgViewSmall, frame->imgPan, frame->imgZoom100, frame->imgZoomFit,
                       frame->imgZoomIn, frame->imgZoomOut}) {
    ASSERT_FALSE(icon->statusTip().isEmpty()) << icon->objectName().toStdString();
    MoveOver(icon, QPoint(3, 3));
    EXPECT_EQ(window->lblCommento->text(), icon->statusTip()) << icon->objectName().toStdString();
  }
  MoveOver(frame->tbZoom, QPoint(3, 3));
  EXPECT_EQ(window->lblCommento->text(), QString());
  MoveOver(frame->imgPan, QPoint(3, 3));
  // The frame's background clears it; a move a child passed on does not.
  const QPoint background(2, frame->height() - 2);
  ASSERT_EQ(frame->childAt(background), nullptr);
  MoveOver(frame, frame->imgPan->geometry().center());
  EXPECT_FALSE(window->lblCommento->text().isEmpty());
  MoveOver(frame, background);
  EXPECT_EQ(window->lblCommento->text(), QString());
}

TEST_F(ZoomStripTest, OpeningTheDivineProportionPanelTurnsTheGuidesOn) {
  OpenPicture();
  frame->OpenClick(frame->Panel("gbDivineProportion"));
  CommandResult enabled = window->ExecuteCommand(108);
  ASSERT_NE(enabled, nullptr);
  EXPECT_EQ(*static_cast<const int32_t*>(enabled), 1);
  EXPECT_EQ(window->GetToolMode(), 701);
}

}  // namespace
