/*
 * Drives the main window's canvas tools with synthetic mouse events and checks what follows: the
 * commands sent, the cursor, the tool state, the handles and the image's pixels. A spy set up by
 * the fixture copies the id and argument bytes of the window's commands into one growing list, so
 * a test clears the list just before the step it looks at and then compares ids and values. Each
 * test first makes an image, which also fixes the view's size and zoom. The pointer position and
 * the tick count come from replaceable functions, so the timer and lasso tests need no real
 * waiting.
 */
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "app/app_fixture.h"
#include "app/canvas_view.h"
#include "app/filter_options.h"
#include "app/frames.h"
#include "app/handle_manager.h"
#include "controls/my_scroll_bar.h"
#include "controls/my_track_bar_mac.h"
#include "engine/project.h"
#include "engine/surface.h"
#include "engine/tavrix_ozm.h"
#include "language/text_ids.h"
#include "surface/surface_data.h"

namespace tvx::test {
namespace {

// One command the window sent: its id and the bytes its arguments pointed at (by the command's
// own argument sizes).
struct s_Sent {
  int32_t id;
  // One entry per size listed for the command. An entry is empty when its pointer was null, and
  // the whole list is empty for an id that ArgSizes does not know.
  std::vector<std::vector<uint8_t>> args;
  // Reads a 32-bit integer; "at" counts integers, not bytes. For an 8-byte point Int(0, 1) needs 8
  // bytes and copies from offset 4, the y value. A missing or too short argument reads as 0, so an
  // expected 0 alone does not show that the argument was there.
  int32_t Int(size_t i, size_t at = 0) const {
    int32_t v = 0;
    if (i < args.size() && args[i].size() >= (at + 1) * 4) std::memcpy(&v, args[i].data() + at * 4, 4);
    return v;
  }
  uint8_t Byte(size_t i) const { return i < args.size() && !args[i].empty() ? args[i][0] : 0; }
};

// The argument sizes (p1..p5, a) of the commands the tests look at.
std::vector<size_t> ArgSizes(int32_t id) {
  // The spy copies exactly this many bytes from each pointer, so a size must not exceed what the
  // sender points at. A shorter list leaves the later pointers unread; command 280 fills all six
  // places.
  static const std::map<int32_t, std::vector<size_t>> sizes = {
      {47, {4}},          {70, {4, 4, 4, 4, 4}}, {71, {4, 4, 4, 4, 4}}, {73, {8}},          {74, {8}},
      {75, {1, 1}},       {112, {24}},           {123, {8, 8, 4, 4, 4}}, {146, {8, 8, 4, 4, 4}}, {159, {4}},
      {161, {4, 4, 4, 4}}, {171, {4, 4, 4, 4}},  {174, {4, 4, 4, 4}},   {177, {4, 4, 4, 4}}, {188, {4, 4, 4, 4}},
      {190, {8, 8}},      {84, {4}},             {85, {8}},             {275, {1}},          {281, {1}},
      {280, {1, 8, 8, 4, 4, 4}},      {263, {4, 4}},         {265, {4, 4}},         {272, {8, 8, 4, 4, 4}}};
  // An unlisted command, such as 170 or 172, is still recorded, but by its id alone.
  auto it = sizes.find(id);
  return it == sizes.end() ? std::vector<size_t>{} : it->second;
}

class CanvasToolsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Set after the base SetUp, because the window must exist first. The bytes are copied during
    // the call since the pointers may aim at locals of the sender, as MakeImage's width and height
    // do.
    window->commandSpy = [this](int32_t id, const s_CommandParams& p) {
      s_Sent sent{id, {}};
      void* const pointers[] = {p.p1, p.p2, p.p3, p.p4, p.p5, p.a};
      const std::vector<size_t> sizes = ArgSizes(id);
      // A null pointer still adds an empty entry, so the arguments after it keep their positions
      // for Int and Byte.
      for (size_t i = 0; i < sizes.size(); ++i) {
        std::vector<uint8_t> bytes;
        if (pointers[i]) bytes.assign(static_cast<uint8_t*>(pointers[i]), static_cast<uint8_t*>(pointers[i]) + sizes[i]);
        sent.args.push_back(bytes);
      }
      this->sent.push_back(sent);
    };
  }
  // An 800 x 600 white image shown at 100 % on an 800 x 600 view: image point = view point - 2.
  void MakeImage(int32_t width = 800, int32_t height = 600) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_NE(window->ExecuteCommand(3, &width, &height), nullptr);
    const int thicknessH = window->scrollbarMainH->sizeHint().height();
    const int thicknessV = window->scrollbarMainV->sizeHint().width();
    // The box has the same size for every image. A larger image does not fit, so tests with one
    // ask ImagePoint or ContentPoint for positions instead of subtracting 2.
    window->scrollboxMain->resize(804 + thicknessV, 604 + thicknessH);
    window->scrollboxMainResize();
    window->mnuZoom100Click();
  }
  // sendEvent returns after the canvas has handled the event, so its effects can be checked on the
  // next line.
  void Mouse(QEvent::Type type, int x, int y, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Qt reports the buttons as they are after the event: a release no longer holds its own
    // button, and a move has no button of its own but carries those still down. Without
    // heldButtons a drag would look like hovering.
    Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    if (type == QEvent::MouseMove) held = heldButtons;
    QMouseEvent event(type, QPointF(x, y), window->imgMain->mapToGlobal(QPointF(x, y)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
    QApplication::sendEvent(window->imgMain, &event);
  }
  void Press(int x, int y, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier) {
    // Remembered so that the moves that follow count as a drag. A double click sent through Mouse
    // directly leaves this value alone.
    heldButtons = button;
    Mouse(QEvent::MouseButtonPress, x, y, button, m);
  }
  void Move(int x, int y, Qt::KeyboardModifiers m = Qt::NoModifier) { Mouse(QEvent::MouseMove, x, y, Qt::NoButton, m); }
  void Release(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    heldButtons = Qt::NoButton;
    Mouse(QEvent::MouseButtonRelease, x, y, button);
  }
  // The ids sent, leaving out the view's own commands (zoom, render, repaint).
  std::vector<int32_t> Ids() const {
    // The order of sending is kept, so a whole gesture can be compared as one sequence. The brush
    // outline command 161 stays in.
    std::vector<int32_t> ids;
    for (const s_Sent& s : sent)
      if (s.id != 1 && s.id != 13 && s.id != 14) ids.push_back(s.id);
    return ids;
  }
  // Searches from the newest command back and gives null if there is none since the last clear.
  // The pointer aims into the sent vector, so it must be fetched again after any event that may
  // record another command, and after a clear.
  const s_Sent* Last(int32_t id) const {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
      if (it->id == id) return &*it;
    return nullptr;
  }
  int Count(int32_t id) const {
    int n = 0;
    for (const s_Sent& s : sent) n += s.id == id;
    return n;
  }
  // Reads the engine's image layer, not the picture shown on the canvas, so outlines and handles
  // drawn over the view do not appear here.
  CSurfaceData* Image() const { return gEngine->GetProject().imageLayer->imageSurface->GetData(); }
  uint32_t ImagePixel(int x, int y) const {
    uint32_t v;
    // On a little-endian machine the bytes B, G, R, A become 0xAARRGGBB; masking with 0x00FFFFFF
    // drops the alpha.
    std::memcpy(&v, Image()->GetPixelPtr(x, y), 4);
    return v;
  }

  // Grows through the whole test, including what MakeImage and mode changes send.
  std::vector<s_Sent> sent;
  Qt::MouseButtons heldButtons = Qt::NoButton;
};

TEST_F(CanvasToolsTest, ModeTableSetsCursorHintColourAndView) {
  MakeImage();
  struct Case {
    TToolMode mode;
    TCursor cursor;
    TColor hint;
    bool refreshes;
  };
  // The rows run in one window, so each also checks the change away from the mode before it. Mode
  // 999 expects the same cursor and hint colour as mode 0.
  const Case cases[] = {{0, crDefault, 0x686666, false},     {1, crDefault, 0x686666, false},
                        {3, crCross, 0x686666, false},       {111, crBrush, 0x686666, true},
                        {130, crBrush, 0x686666, true},      {140, crEraser, 0x308030, true},
                        {155, crBrush, 0x686666, true},      {160, crBrush, 0x404080, true},
                        {162, crMagicWand, 0x686666, false}, {164, crCross, 0x686666, false},
                        {201, crBrush, 0x686666, false},     {206, crOpenHand, 0x686666, false},
                        {300, crDefault, 0x686666, false},   {603, crColourPick, 0x686666, false},
                        {680, crCross, 0x686666, false},     {703, crHandPoint, 0x686666, false},
                        {704, crHandPoint, 0x686666, false}, {999, crDefault, 0x686666, false}};
  for (const Case& c : cases) {
    sent.clear();
    window->SetToolMode(c.mode, 0);
    EXPECT_EQ(window->GetToolMode(), c.mode);
    EXPECT_EQ(window->ImgMainCursor(), c.cursor) << c.mode;
    EXPECT_EQ(window->CommentoColour(), c.hint) << c.mode;
    // Command 14 is one of the view's own commands that Ids() leaves out, so it has to be counted
    // directly.
    EXPECT_EQ(Count(14) > 0, c.refreshes) << c.mode;
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front().id, 161);  // the brush outline is hidden first
    EXPECT_EQ(sent.front().Int(0), 0);
    EXPECT_EQ(sent.front().Int(3), 1);
    // Narrower than the refresh column: 111 and 160 refresh the view too but are not view brush
    // modes.
    EXPECT_EQ(window->IsViewBrushMode(), c.mode == 130 || c.mode == 140 || c.mode == 155);
  }
}

TEST_F(CanvasToolsTest, HandleSetsAreKeptWhenTheSameModeIsSetAgain) {
  MakeImage();
  window->SetToolMode(704, 0);
  ASSERT_EQ(gHandleManager->HandleCount(), 10);
  // The address identifies the set: if it is unchanged after the second call, the handles were
  // kept and not built anew.
  const s_GestHandles* first = gHandleManager->Handles()[0].get();
  window->SetToolMode(704, 0);
  EXPECT_EQ(gHandleManager->Handles()[0].get(), first);
  EXPECT_EQ(window->ImgMainCursor(), crDefault);  // until the pointer moves over the canvas
  window->SetToolMode(701, 0);
  EXPECT_EQ(gHandleManager->HandleCount(), 9);
  EXPECT_EQ(gHandleManager->Handles().size(), 9u);

  // Leaving 705 switches the frame off; 705 again sends nothing.
  window->SetToolMode(705, 0);
  // The list is not cleared again before mode 0 is set, so the single 159 expected below can come
  // only from leaving 705.
  sent.clear();
  window->SetToolMode(705, 0);
  EXPECT_EQ(Count(159), 0);
  window->SetToolMode(0, 0);
  ASSERT_EQ(Count(159), 1);
  EXPECT_EQ(Last(159)->Int(0), 0);
}

TEST_F(CanvasToolsTest, RoutingIgnoresTheSecondPressOfADoubleClickAndNoToolModesDoNothing) {
  MakeImage();
  window->SetToolMode(111, 0);
  sent.clear();
  Press(100, 100);
  Release(100, 100);
  // Qt delivers the second press of a double click as this event type instead of a press. The flag
  // it sets lasts until the next move, and the button does not count as held.
  Mouse(QEvent::MouseButtonDblClick, 100, 100);
  EXPECT_EQ(window->DoubleClickFlag(), 1);
  EXPECT_EQ(window->ButtonHeldFlag(), 0);
  Release(100, 100);
  // 170 begins a stroke and 172 ends it. Two presses and two releases went in, yet one of each
  // came out.
  EXPECT_EQ(Count(170), 1);  // only the first press's stroke
  EXPECT_EQ(Count(172), 1);
  Move(101, 100);
  EXPECT_EQ(window->DoubleClickFlag(), 0);

  // The right button begins nothing; its release still ends.
  sent.clear();
  Press(50, 50, Qt::RightButton);
  Release(50, 50, Qt::RightButton);
  // Both commands come from the release: it draws the outline and ends the stroke, although no 170
  // began one.
  EXPECT_EQ(Ids(), (std::vector<int32_t>{161, 172}));

  for (TToolMode mode : {1, 4, 999}) {
    window->SetToolMode(mode, 0);
    sent.clear();
    Press(10, 10);
    Move(20, 20);
    Release(20, 20);
    EXPECT_TRUE(Ids().empty()) << mode;
  }
}

TEST_F(CanvasToolsTest, TimerEndsAStrokeOnceThePointerLeavesTheCanvas) {
  MakeImage();
  QPoint pointer(100, 100);
  // The lambda holds a reference, so assigning to the variable moves the pointer that the timer
  // sees without sending any mouse event.
  window->pointerSource = [&pointer] { return pointer; };
  window->SetToolMode(160, 0);
  Press(100, 100);
  sent.clear();
  window->timerMainEventTimer();
  EXPECT_TRUE(sent.empty());  // inside: nothing
  // The columns run from 0 to width - 1, so x equal to the width is one past the last of them.
  pointer = QPoint(window->imgMain->width(), 5);  // the edge still counts as inside
  window->timerMainEventTimer();
  EXPECT_TRUE(sent.empty());
  pointer = QPoint(-7, 40);
  window->timerMainEventTimer();
  EXPECT_EQ(Ids(), (std::vector<int32_t>{161, 161, 175}));  // hide, then the up handler's outline and end
  EXPECT_EQ(window->ButtonHeldFlag(), 0);
  EXPECT_EQ(Count(14), 2);
  sent.clear();
  Release(-7, 40);  // the real release is routed like any other
  // Ending by the timer does not swallow the later release, so the end command can reach the
  // engine twice for one stroke.
  EXPECT_EQ(Count(175), 1);
  window->SetToolMode(206, 0);  // outside the brush modes the timer does nothing
  sent.clear();
  window->timerMainEventTimer();
  EXPECT_TRUE(sent.empty());
}

TEST_F(CanvasToolsTest, ColourBrushStrokeIsOneUndoStep) {
  MakeImage();
  // The bytes are blue, green, red, alpha.
  uint8_t red[4] = {0, 0, 255, 255};
  window->ExecuteCommand(167, red);
  const uint32_t white = ImagePixel(300, 100);
  window->SetToolMode(111, 0);
  sent.clear();
  Press(102, 102);
  Move(202, 102);
  Move(302, 102);
  Release(302, 102);
  // The press sends 170, each of the two moves sends the outline 161 and then the segment 171, and
  // the release sends 161 and then 172.
  EXPECT_EQ(Ids(), (std::vector<int32_t>{170, 161, 171, 161, 171, 161, 172}));
  // This is the second move's segment: view 202 to 302 less the offset of 2 gives 200 to 300, in
  // row 100.
  const s_Sent* segment = Last(171);
  EXPECT_EQ((std::vector<int32_t>{segment->Int(0), segment->Int(1), segment->Int(2), segment->Int(3)}),
            (std::vector<int32_t>{200, 100, 300, 100}));
  // The last outline is the release's: shown, at the end point, of kind 1. While moving, this mode
  // uses kind 0.
  const s_Sent* outline = Last(161);
  EXPECT_EQ((std::vector<int32_t>{outline->Int(0), outline->Int(1), outline->Int(2), outline->Int(3)}),
            (std::vector<int32_t>{1, 300, 100, 1}));
  EXPECT_EQ(ImagePixel(250, 100) & 0x00FFFFFF, 0x00FF0101u);  // red over white at full opacity (the blend leaves 1 of G and B)
  // Thirty rows below the stroke the pixel must be untouched; it is compared with its alpha
  // included.
  EXPECT_EQ(ImagePixel(250, 130), white);
  // x = 150 lies in the first segment and x = 250 in the second, so one undo has to remove both.
  window->mnuModifyUndoClick();
  EXPECT_EQ(ImagePixel(250, 100), white);
  EXPECT_EQ(ImagePixel(150, 100), white);
  window->mnuModifyRedoClick();
  EXPECT_EQ(ImagePixel(250, 100) & 0x00FFFFFF, 0x00FF0101u);
}

TEST_F(CanvasToolsTest, BrushModesSendTheirOwnCommands) {
  MakeImage();
  const struct {
    TToolMode mode;
    std::vector<int32_t> ids;
  } cases[] = {{130, {170, 161, 188, 161, 172}},
               {140, {170, 161, 188, 161, 172}},
               {155, {176, 161, 177, 161, 178}},
               {160, {173, 161, 174, 161, 175}}};
  // 130 and 140 share begin 170 and end 172 with the colour brush and differ only in the segment
  // command. 155 and 160 have their own begin, segment and end.
  for (const auto& c : cases) {
    window->SetToolMode(c.mode, 0);
    sent.clear();
    Press(10, 10);
    Move(20, 12);
    Release(20, 12);
    EXPECT_EQ(Ids(), c.ids) << c.mode;
    // The outline kind while moving: 1 for the brushes that paint on the view.
    const s_Sent& moving = sent[1];
    // The index is into the unfiltered list: the press records just one command, so the next is
    // the first one of the move.
    ASSERT_EQ(moving.id, 161);
    EXPECT_EQ(moving.Int(3), (c.mode == 130 || c.mode == 140) ? 1 : 0) << c.mode;
  }
}

TEST_F(CanvasToolsTest, CloneSourceByAltOrCtrlClickFollowsTheZoom) {
  MakeImage(2000, 1500);
  window->SetToolMode(201, 0);
  for (Qt::KeyboardModifier key : {Qt::AltModifier, Qt::ControlModifier}) {
    sent.clear();
    // With either key held the press only marks the source: it starts no stroke and shows the
    // source cursor until the release.
    Press(300, 200, Qt::LeftButton, key);
    EXPECT_TRUE(Ids().empty());
    EXPECT_EQ(window->ImgMainCursor(), crCloneSource);
    Release(300, 200);
    EXPECT_EQ(window->ImgMainCursor(), crBrush);
  }
  const QPoint source = window->ContentPoint(300, 200);
  sent.clear();
  Press(400, 250);
  ASSERT_GE(Ids().size(), 2u);
  EXPECT_EQ(Ids()[0], 190);
  EXPECT_EQ(Ids()[1], 170);
  const s_Sent* offset = Last(190);
  const double zoom = window->GetZoom();
  // The second argument is source minus press in zoomed content pixels; the first is that divided
  // by the zoom, with the fraction cut off. The source lies 100 pixels left of the press and 50
  // above it, so both offsets are negative.
  EXPECT_EQ(offset->Int(1, 0), source.x() - window->ContentPoint(400, 250).x());
  EXPECT_EQ(offset->Int(1, 1), source.y() - window->ContentPoint(400, 250).y());
  EXPECT_EQ(offset->Int(0, 0), static_cast<int32_t>(offset->Int(1, 0) / zoom));
  Release(400, 250);

  // After a zoom change the source stays on the same picture point.
  const QPoint sourceImage = window->ImagePoint(300, 200);
  // sourceImage has to be read before this step, because ImagePoint maps with the current zoom and
  // scroll position.
  window->mnuZoomInClick();
  sent.clear();
  Press(400, 250);
  const QPoint press = window->ImagePoint(400, 250);
  offset = Last(190);
  // The offset goes through whole pixels at a zoom other than 1, so a difference of one pixel is
  // allowed.
  EXPECT_NEAR(offset->Int(0, 0), sourceImage.x() - press.x(), 1);
  EXPECT_NEAR(offset->Int(0, 1), sourceImage.y() - press.y(), 1);
  Release(400, 250);
}

TEST_F(CanvasToolsTest, CropRectangleClampsKeepsProportionAndHandsOverToHandles) {
  MakeImage();  // image point = view point - 2
  window->SetToolMode(3, 0);
  Press(-18, 10);  // x = -20 anchors at 0
  // The press makes an empty rectangle at the anchor. The last two fields stay 0 during this first
  // drag; once handles move the crop they hold its width and height.
  EXPECT_EQ(window->tools.crop, (s_HandleRect{0, 8, 0, 8, 0, 0}));
  Move(900, 60);  // past the right edge: stops at the width itself
  EXPECT_EQ(window->tools.crop.right, 800);
  EXPECT_EQ(window->tools.crop.bottom, 58);
  // Drawn after the rendering with a black dotted pen: the corner dot, the next pixel left out.
  EXPECT_EQ(window->imgMain->Picture().pixel(2, 10), 0xFF000000u);
  EXPECT_EQ(window->imgMain->Picture().pixel(3, 10), 0xFFFFFFFFu);
  EXPECT_EQ(window->imgMain->Picture().pixel(4, 10), 0xFF000000u);
  // Up to here the drag was free, giving 800 x 50. From now on the two factors fix the ratio of
  // width to height.
  window->tools.cropFactorX = 1.0f;
  window->tools.cropFactorY = 1.0f;
  Move(42, 18);  // 40 x 10 at 1 : 1 gives 40 x 40
  EXPECT_EQ(window->tools.crop.right - window->tools.crop.left, 40);
  EXPECT_EQ(window->tools.crop.bottom - window->tools.crop.top, 40);
  window->tools.cropFactorX = 0.5f;
  Move(42, 108);  // 1 : 2 follows the height
  // The image point is (40, 106), so the drag is 40 wide and 98 high from the anchor (0, 8). At 1
  // : 2 a width of 40 needs a height of only 80, so the height leads and the width becomes 98 / 2
  // = 49.
  EXPECT_EQ(window->tools.crop.bottom - window->tools.crop.top, 98);
  EXPECT_EQ(window->tools.crop.right - window->tools.crop.left, 49);
  Release(42, 108);
  EXPECT_EQ(window->GetToolMode(), 703);
  EXPECT_EQ(gHandleManager->HandleCount(), 9);

  // The handles were drawn around the crop rectangle: the centre moves it, kept inside the image.
  window->tools.crop = {100, 100, 200, 150, 100, 50};
  // The handles take their places from the crop when the view is drawn, so after the crop changes
  // a refresh must come before their rectangles are read.
  window->RefreshView(0, 0, 0);
  const s_GestHandles* centre = gHandleManager->Handles()[8].get();
  const int cx = (centre->left + centre->right) / 2, cy = (centre->top + centre->bottom) / 2;
  Press(cx, cy);
  Move(cx - 300, cy, Qt::NoModifier);
  // 300 to the left would put the left edge at -200. The move stops at 0 and keeps the width of
  // 100 instead of cutting the rectangle.
  EXPECT_EQ(window->tools.crop, (s_HandleRect{0, 100, 100, 150, 100, 50}));
  Release(cx - 300, cy);
  window->RefreshView(0, 0, 0);
  const s_GestHandles* right = gHandleManager->Handles()[7].get();  // key 7, the right edge
  const int rx = (right->left + right->right) / 2, ry = (right->top + right->bottom) / 2;
  Press(rx, ry);
  Move(rx + 2000, ry);
  EXPECT_EQ(window->tools.crop.right, 799);  // a handle stops at width - 1
  Release(rx + 2000, ry);
  // Leaving the handles: the next paint shows the rendering without them.
  const QPoint corner(window->tools.crop.left + 2, window->tools.crop.top + 2);  // view = image + 2
  EXPECT_NE(window->imgMain->Picture().pixel(corner), 0xFFFFFFFFu);
  window->imgMain->OnPaint();  // a paint while the handles are shown keeps them
  EXPECT_NE(window->imgMain->Picture().pixel(corner), 0xFFFFFFFFu);
  window->SetToolMode(0, 0);
  window->imgMain->OnPaint();  // the widget is not shown here: its paint's first step
  EXPECT_EQ(window->imgMain->Picture().pixel(corner), 0xFFFFFFFFu);
}

TEST_F(CanvasToolsTest, HandleHoverCursorsAndTransformEndOnlyAfterABegin) {
  MakeImage();
  window->SetToolMode(704, 0);
  int32_t grip[4] = {100, 100, 110, 110};
  // Places the handle by hand, so the press at (105, 105) below is sure to hit it.
  gHandleManager->SetHandleRect(4, grip);
  const struct {
    int16_t key;
    TCursor cursor;
  } hover[] = {{0, crSizeNWSE}, {1, crSizeNS}, {2, crSizeNESW}, {3, crSizeWE}, {8, crSizeAll}, {9, crRotate}};
  // Each handle in turn is put under the pointer and then emptied again, so that it cannot win the
  // hit test for the next key.
  for (const auto& h : hover) {
    for (auto& handle : gHandleManager->Handles())
      if (handle->key == h.key) handle->left = 300, handle->top = 300, handle->right = 310, handle->bottom = 310;
    Move(305, 305);
    EXPECT_EQ(window->ImgMainCursor(), h.cursor) << h.key;
    for (auto& handle : gHandleManager->Handles())
      if (handle->key == h.key) handle->left = handle->top = handle->right = handle->bottom = 0;
  }
  Move(500, 500);
  EXPECT_EQ(window->ImgMainCursor(), crHandPoint);

  sent.clear();
  Press(5, 5);  // no handle there
  Release(5, 5);
  EXPECT_EQ(Count(122), 0);
  EXPECT_EQ(Count(124), 0);  // no end without a begin
  // The release sends 272 even when the press hit no handle; only 122 and 124 depend on a hit.
  EXPECT_EQ(Count(272), 1);
  sent.clear();
  Press(105, 105);  // key 4, a corner
  EXPECT_EQ(Ids(), (std::vector<int32_t>{122, 131}));
  Move(150, 120);
  const s_Sent* transform = Last(123);
  ASSERT_NE(transform, nullptr);
  EXPECT_EQ(Count(136), 1);  // a corner without Shift keeps the ratio
  // The view point (150, 120) less 2. The third argument is the key of the dragged handle and the
  // fourth tells whether the ratio is kept.
  EXPECT_EQ(transform->Int(0, 0), 148);
  EXPECT_EQ(transform->Int(0, 1), 118);
  EXPECT_EQ(transform->Int(2), 4);
  EXPECT_EQ(transform->Int(3), 1);
  Move(160, 130, Qt::ShiftModifier);
  // With Shift held the ratio is free: 136 is not sent again and the flag in 123 drops to 0.
  EXPECT_EQ(Count(136), 1);
  EXPECT_EQ(Last(123)->Int(3), 0);
  Release(160, 130);
  EXPECT_EQ(Count(124), 1);
  const s_Sent* end = Last(272);
  // Where a transform carries the handle's key, -1 says that no handle is held any more.
  EXPECT_EQ(end->Int(2), -1);
}

TEST_F(CanvasToolsTest, LassoClosesOnASecondReleaseWithin200Ms) {
  MakeImage();
  uint32_t now = 1000;
  window->tickSource = [&now] { return now; };
  window->SetToolMode(164, 0);
  sent.clear();
  // Corners are placed by the release, so no press is needed here.
  Release(12, 22);
  // 250 ms is over the limit, so the next release adds a corner instead of closing the lasso.
  now += 250;
  Release(52, 22);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{73, 73}));
  EXPECT_EQ(Last(73)->Int(0, 0), 50);
  EXPECT_EQ(Last(73)->Int(0, 1), 20);
  // The checked button chooses the second byte of command 75, 2 for Sub and 1 for Add; the track
  // bar's position becomes the first byte.
  window->frameMainRight->toolbutHelperSelectSub->setChecked(true);
  window->frameMainRight->tbBrushAssistente_Color->SetPosition(200);
  sent.clear();
  now += 150;
  Release(52, 62);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{74, 75, 72, 76}));
  EXPECT_EQ(Last(75)->Byte(0), 200);
  EXPECT_EQ(Last(75)->Byte(1), 2);
  // The tick wraps: a release just after the counter overflowed still closes.
  now = 0xFFFFFFF0u;
  Release(10, 10);
  sent.clear();
  // The unsigned difference 0x40 - 0xFFFFFFF0 wraps to 0x50, which is 80 ms and so under 200.
  now = 0x40;
  Release(10, 10);
  EXPECT_EQ(Ids().front(), 74);
}

// A person closes the lasso with a double click, however slowly its two clicks come (Qt decides
// what a double click is): the double click closes; the release that follows it changes nothing.
TEST_F(CanvasToolsTest, LassoClosesOnADoubleClick) {
  MakeImage();
  uint32_t now = 1000;
  window->tickSource = [&now] { return now; };
  window->SetToolMode(164, 0);
  window->frameMainRight->toolbutHelperSelectAdd->setChecked(true);
  for (QPoint corner : {QPoint(12, 22), QPoint(202, 22), QPoint(202, 202)}) {
    // Steps of 500 ms, and the 300 ms before the double click, are all over the 200 ms limit, so
    // only the double click itself can close the lasso.
    now += 500;
    Press(corner.x(), corner.y());
    Release(corner.x(), corner.y());
  }
  sent.clear();
  now += 300;
  Mouse(QEvent::MouseButtonDblClick, 202, 202);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{74, 75, 72, 76}));
  EXPECT_EQ(Last(74)->Int(0, 0), 200);
  EXPECT_EQ(Last(74)->Int(0, 1), 200);
  EXPECT_EQ(Last(75)->Byte(1), 1);
  sent.clear();
  // Only 20 ms later, so by time alone this release would count as a quick second one; after a
  // double click it must send nothing.
  now += 20;
  Release(202, 202);
  EXPECT_TRUE(Ids().empty());
  // The next click after the pointer moved starts a new lasso.
  now += 500;
  // The move clears the double-click flag; without it the next release would still belong to the
  // old gesture.
  Move(300, 300);
  sent.clear();
  Press(300, 300);
  Release(300, 300);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{73}));
  // In other modes a double click closes nothing.
  window->SetToolMode(162, 0);
  sent.clear();
  Mouse(QEvent::MouseButtonDblClick, 50, 50);
  EXPECT_EQ(Count(74), 0);
}

TEST_F(CanvasToolsTest, WandAndPan) {
  MakeImage(2000, 1500);
  window->SetToolMode(163, 0);
  window->frameMainRight->tbHelperTools_Tollerance->SetPosition(40);
  window->frameMainRight->toolbutHelperSelectAdd->setChecked(true);
  sent.clear();
  Press(10, 10);
  Move(11, 11);
  // The wand works on release alone, at the release point and not where the button went down.
  EXPECT_TRUE(Ids().empty());
  Release(12, 12);
  const s_Sent* wand = Last(71);
  ASSERT_NE(wand, nullptr);
  const QPoint p = window->ImagePoint(12, 12);
  EXPECT_EQ((std::vector<int32_t>{wand->Int(0), wand->Int(1), wand->Int(2), wand->Int(3), wand->Int(4)}),
            (std::vector<int32_t>{p.x(), p.y(), 40, 1, 0}));

  // Dragging 100 view pixels to the right at zoom 2 lowers the horizontal bar by 50.
  window->mnuZoomInClick();
  while (window->GetZoom() < 2.0) window->mnuZoomInClick();
  // The expected 50 below is 100 view pixels divided by exactly this zoom.
  ASSERT_DOUBLE_EQ(window->GetZoom(), 2.0);
  window->SetToolMode(206, 0);
  const int before = window->scrollbarMainH->Position();
  Press(300, 300);
  EXPECT_EQ(window->ImgMainCursor(), crClosedHand);
  Move(400, 300);
  EXPECT_EQ(window->scrollbarMainH->Position(), before - 50);
  Release(400, 300);
  EXPECT_EQ(window->ImgMainCursor(), crOpenHand);
}


TEST_F(CanvasToolsTest, HelperLabSpotsPlaceSixteenThenRefuseAndEditByRimOrCentre) {
  MakeImage();
  window->ExecuteCommand(77);
  window->SetToolMode(680, 0);
  // Command 82 leaves the number of spots as its result, which is copied out before another
  // command runs. The start value -1 can't be mistaken for a count.
  auto spots = [this] {
    int32_t n = -1;
    window->ExecuteCommand(82);
    window->CopyCommandResult(&n, 4);
    return n;
  };
  for (int i = 0; i < 16; ++i) {
    Press(20 + 40 * i, 100);
    Release(20 + 40 * i, 100);
  }
  EXPECT_EQ(spots(), 16);
  EXPECT_TRUE(asked.empty());
  sent.clear();
  Press(302, 302);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, window->GetLangText(LANG_ERROR_TOOMANY_LIQUID_ITEM));
  // The refused seventeenth press asks the user and sends no 79, so the count stays at 16.
  EXPECT_EQ(Count(79), 0);
  Move(332, 342);  // the drag still sizes the current spot: 30, 40 from the press
  ASSERT_NE(Last(84), nullptr);
  // sqrt(30 * 30 + 40 * 40) = 50.
  EXPECT_EQ(Last(84)->Int(0), 50);
  Release(332, 342);
  EXPECT_EQ(spots(), 16);

  // The current spot (the last placed, centre (620, 98), radius 50): its rim wins over its centre.
  window->SetToolMode(681, 0);
  // With a small radius the pointer near the centre is also near the rim, so the sizing cursor
  // wins. At radius 100 the rim is far away and the same point gives the moving cursor.
  int32_t small = 5;
  window->ExecuteCommand(84, &small);
  Move(622, 100);
  EXPECT_EQ(window->ImgMainCursor(), crSizeWE);
  int32_t large = 100;
  window->ExecuteCommand(84, &large);
  Move(622, 100);
  EXPECT_EQ(window->ImgMainCursor(), crSizeAll);
  sent.clear();
  Press(622, 100);
  Move(652, 120);
  ASSERT_NE(Last(85), nullptr);
  EXPECT_EQ(Last(85)->Int(0, 0), 650);
  EXPECT_EQ(Last(85)->Int(0, 1), 118);
  Release(652, 120);
  EXPECT_EQ(window->ImgMainCursor(), crDefault);
  Move(0, 0);
  EXPECT_EQ(window->ImgMainCursor(), crDefault);
}

TEST_F(CanvasToolsTest, SpotRadiusOfAFarPointerAtASmallZoomDoesNotOverflow) {
  MakeImage(4000, 3000);
  window->ExecuteCommand(77);
  // The count of 60 keeps the loop finite should the zoom never reach its lowest step.
  for (int i = 0; i < 60 && window->GetZoom() > 0.005; ++i) window->mnuZoomOutClick();
  ASSERT_DOUBLE_EQ(window->GetZoom(), 0.005);
  window->SetToolMode(680, 0);
  Press(0, 0);
  sent.clear();
  Move(800, 600);
  const QPoint a = window->ImagePoint(0, 0), b = window->ImagePoint(800, 600);
  // Converted to double before subtracting and squaring, so the test's own sum cannot overflow.
  // 800 view pixels at zoom 0.005 are about 160000 image pixels, whose square is about 2.56e10.
  const double dx = double(b.x()) - a.x(), dy = double(b.y()) - a.y();
  ASSERT_GT(dx * dx + dy * dy, 2147483647.0);  // the squares leave the int32 range
  ASSERT_NE(Last(84), nullptr);
  EXPECT_EQ(Last(84)->Int(0), static_cast<int32_t>(std::sqrt(dx * dx + dy * dy)));
  Release(800, 600);
}


TEST_F(CanvasToolsTest, AlbumObjectSelectionAndElementHandles) {
  MakeImage();
  window->SetToolMode(300, 0);
  sent.clear();
  Move(52, 32);
  ASSERT_NE(Last(265), nullptr);
  EXPECT_EQ(Last(265)->Int(0), 50);
  EXPECT_EQ(Last(265)->Int(1), 30);
  Move(52, 32, Qt::ShiftModifier);  // only with an empty shift state
  EXPECT_EQ(Count(265), 1);
  Press(52, 32, Qt::RightButton);
  Release(52, 32, Qt::RightButton);
  EXPECT_EQ(Count(263), 0);
  Press(52, 32);
  Release(52, 32);
  ASSERT_NE(Last(263), nullptr);
  EXPECT_EQ(Last(263)->Int(0), 50);

  // 707 moves the object, 708-710 one of its containers (kind 1, 2, 3).
  const struct {
    TToolMode mode;
    int32_t ratio, transform;
    uint8_t kind;
  } cases[] = {{707, 273, 272, 1}, {708, 281, 280, 1}, {709, 281, 280, 2}, {710, 281, 280, 3}};
  // ratio is the command expected for a corner drag without Shift, transform the one that carries
  // the new position.
  for (const auto& c : cases) {
    window->SetToolMode(c.mode, 0);
    int32_t grip[4] = {200, 200, 210, 210};
    gHandleManager->SetHandleRect(2, grip);  // a corner
    sent.clear();
    Press(205, 205);
    ASSERT_NE(Last(275), nullptr) << c.mode;
    EXPECT_EQ(Last(275)->Byte(0), c.kind);
    Move(215, 195);
    ASSERT_NE(Last(c.ratio), nullptr) << c.mode;
    const s_Sent* t = Last(c.transform);
    ASSERT_NE(t, nullptr) << c.mode;
    if (c.mode == 707) {
      EXPECT_EQ(t->Int(0, 0), 213);
      EXPECT_EQ(t->Int(2), 2);
      EXPECT_EQ(t->Int(3), 1);
    } else {
      // 280 carries the kind first, so its point, key and ratio flag sit one place later than in
      // 272: the key is argument 3 and the flag argument 4.
      EXPECT_EQ(Last(c.ratio)->Byte(0), c.kind);
      EXPECT_EQ(t->Byte(0), c.kind);
      EXPECT_EQ(t->Int(1, 1), 193);
      EXPECT_EQ(t->Int(3), 2);
      EXPECT_EQ(t->Int(4), 1);
    }
    Release(215, 195);
    // All four modes end with 272 and key -1, also those whose drag was sent with 280.
    EXPECT_EQ(Last(272)->Int(2), -1);
  }
}


TEST_F(CanvasToolsTest, ColourPickTakesTheViewPixelIntoTheOptionsColourAndEndsTheTool) {
  MakeImage();
  uint8_t red[4] = {0, 0, 255, 255};
  window->ExecuteCommand(167, red);
  window->SetToolMode(111, 0);
  // Paints a red stroke first, so the pick at (152, 102) lands on a colour that differs from the
  // white image.
  Press(102, 102);
  Move(202, 102);
  Release(202, 102);
  window->SetToolMode(603, 0);
  Press(152, 102);
  // The bytes are in blue, green, red order, so index 2 is red; the 1 in green is what the brush's
  // blend leaves over white.
  EXPECT_EQ(window->tools.pickedColour[2], 255);
  EXPECT_EQ(window->tools.pickedColour[1], 1);
  EXPECT_EQ(window->frameMainRight->shapeFilterOptionsColor->BrushColor(), 0x0101FF);  // R | G << 8 | B << 16
  EXPECT_EQ(window->GetToolMode(), 0);  // one press picks one colour
  Release(152, 102);
}

}  // namespace
}  // namespace tvx::test
