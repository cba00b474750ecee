#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <cstring>
#include <vector>

#include "app/app_fixture.h"
#include "app/canvas_view.h"
#include "app/frames.h"
#include "controls/my_scroll_bar.h"
#include "engine/command_manager.h"
#include "engine/paint_target.h"
#include "engine/tavrix_ozm.h"

namespace tvx::test {
namespace {

// What the view sent to the engine: the zooms of command 1 and the last render of command 14, which
// presents a picture of one colour of the requested visible size.
struct s_ViewCalls {
  std::vector<double> zooms;
  int renders = 0;
  void* target = nullptr;
  s_ViewRect visibleSize, visiblePart, canvasSize;
  int32_t noOverlays = -1;
};
s_ViewCalls g_view;

class ZoomRecorder : public CCommandTemplate {
 public:
  using CCommandTemplate::CCommandTemplate;
  CommandResult Execute(s_CommandParams* params) override {
    g_view.zooms.push_back(*static_cast<const double*>(params->p2));
    static int32_t ok = 1;
    return &ok;
  }
};
class ViewRecorder : public CCommandTemplate {
 public:
  using CCommandTemplate::CCommandTemplate;
  CommandResult Execute(s_CommandParams* params) override {
    ++g_view.renders;
    g_view.target = params->p1;
    g_view.visiblePart = *static_cast<const s_ViewRect*>(params->p2);
    g_view.visibleSize = *static_cast<const s_ViewRect*>(params->p3);
    g_view.canvasSize = *static_cast<const s_ViewRect*>(params->p4);
    g_view.noOverlays = *static_cast<const int32_t*>(params->a);
    auto* target = static_cast<IPaintTarget*>(params->p1);
    const s_ViewRect& size = g_view.visibleSize;
    std::vector<uint8_t> picture(static_cast<size_t>(size.w) * size.h * 4);
    for (size_t i = 0; i < picture.size(); i += 4) std::memcpy(&picture[i], "\x10\x20\x30\xFF", 4);
    target->Present(picture.data(), size.w, size.h, size.w * 4);
    static int32_t ok = 1;
    return &ok;
  }
};

// Command 13 shows the last picture again: the canvas already holds what command 14 presented.
class RefreshRecorder : public CCommandTemplate {
 public:
  using CCommandTemplate::CCommandTemplate;
  CommandResult Execute(s_CommandParams*) override {
    static int32_t ok = 1;
    return &ok;
  }
};

class MainWindowViewTest : public MainWindowTest {
 protected:
  // A blank image of the given size and a canvas with an 800 x 600 view.
  void MakeImage(int32_t width, int32_t height) {
    ASSERT_NE(window->ExecuteCommand(3, &width, &height), nullptr);
    const int thicknessH = window->scrollbarMainH->sizeHint().height();
    const int thicknessV = window->scrollbarMainV->sizeHint().width();
    window->scrollboxMain->resize(804 + thicknessV, 604 + thicknessH);
    window->scrollboxMainResize();
    ASSERT_EQ(window->ViewWidth(), 800);
    ASSERT_EQ(window->ViewHeight(), 600);
  }
  void Record() {
    g_view = s_ViewCalls{};
    gEngine->GetCommandManager()->Install(1, [](int32_t id, CTavrixOzm* e) -> CCommandTemplate* {
      return new ZoomRecorder(id, e);
    });
    gEngine->GetCommandManager()->Install(14, [](int32_t id, CTavrixOzm* e) -> CCommandTemplate* {
      return new ViewRecorder(id, e);
    });
    gEngine->GetCommandManager()->Install(13, [](int32_t id, CTavrixOzm* e) -> CCommandTemplate* {
      return new RefreshRecorder(id, e);
    });
  }
  std::string Caption() const { return window->windowTitle().toStdString(); }
  int Slider() const { return static_cast<int>(window->frameMainRight->tbZoom->Position()); }
};

TEST_F(MainWindowViewTest, ZoomHandlersDriveTheEngineView) {
  MakeImage(4000, 3000);
  window->mnuZoomFitClick();
  window->mnuZoomInClick();
  window->RepaintView();
  EXPECT_DOUBLE_EQ(window->GetZoom(), 0.25);  // 0.19 + 0.05 snapped up
}

TEST_F(MainWindowViewTest, FitHundredAndStepsMoveBarsSliderAndCaption) {
  MakeImage(4000, 3000);
  Record();
  window->mnuZoomFitClick();
  EXPECT_DOUBLE_EQ(window->GetZoom(), 0.19);
  EXPECT_NE(Caption().find(" ( Zoom : 19% ) "), std::string::npos) << Caption();
  EXPECT_FALSE(window->scrollbarMainH->isEnabled());
  EXPECT_FALSE(window->scrollbarMainV->isEnabled());
  EXPECT_EQ(Slider(), 7);
  ASSERT_FALSE(g_view.zooms.empty());
  EXPECT_DOUBLE_EQ(g_view.zooms.back(), 0.19);
  EXPECT_EQ(g_view.target, static_cast<IPaintTarget*>(window->imgMain));
  EXPECT_EQ(g_view.visibleSize.w, 760);
  EXPECT_EQ(g_view.visibleSize.h, 570);
  EXPECT_EQ(g_view.visiblePart, (s_ViewRect{0, 0, 0, 0, 4000, 3000}));
  EXPECT_EQ(g_view.canvasSize.w, 804);
  EXPECT_EQ(g_view.noOverlays, 0);
  EXPECT_EQ(window->GetViewRect(), (s_ViewRect{-22, -17, 738, 553, 760, 570}));  // centred: (760 - 804) / 2

  window->mnuZoom100Click();
  EXPECT_TRUE(window->scrollbarMainH->isEnabled());
  EXPECT_EQ(window->scrollbarMainH->maximum(), 3200);
  EXPECT_EQ(window->scrollbarMainH->Position(), 1600);
  EXPECT_EQ(window->scrollbarMainV->Position(), 1200);
  EXPECT_EQ(g_view.visiblePart, (s_ViewRect{1600, 1200, 0, 0, 800, 600}));
  EXPECT_EQ(Slider(), 17);

  window->mnuZoomInClick();  // column 2000 stays at the centre: 2000 x 1.05 - 400
  EXPECT_DOUBLE_EQ(window->GetZoom(), 1.05);
  EXPECT_EQ(window->scrollbarMainH->Position(), 1700);
  EXPECT_NE(Caption().find(" ( Zoom : 105% ) "), std::string::npos) << Caption();

  window->SetZoomStep(99);
  EXPECT_EQ(window->GetZoom(), 16.0);
  EXPECT_EQ(Slider(), 39);
  for (int i = 0; i < 10; ++i) window->mnuZoomInClick();
  EXPECT_EQ(window->GetZoom(), 16.5);
  EXPECT_EQ(g_view.zooms.back(), 16.0);  // the engine is told only zooms of the slider's range
  window->SetZoomStep(-5);
  EXPECT_EQ(window->GetZoom(), 0.005);
  window->mnuZoomOutClick();
  EXPECT_EQ(window->GetZoom(), 0.005);
}

TEST_F(MainWindowViewTest, ScrollingRendersTheNewPartOnceAndPaintsIt) {
  // Wide enough that laying the window out (the grab below does) leaves the view its 800 x 600.
  window->resize(1400, 800);
  MakeImage(4000, 3000);
  Record();
  window->mnuZoom100Click();
  const int renders = g_view.renders;
  window->scrollbarMainH->SetPosition(100);
  EXPECT_EQ(g_view.renders, renders + 1);
  EXPECT_EQ(g_view.visiblePart.x0, 100);
  window->scrollbarMainScroll(window->scrollbarMainH);  // same positions: nothing
  EXPECT_EQ(g_view.renders, renders + 1);
  const QImage painted = window->imgMain->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(painted.pixel(0, 0), qRgba(0x30, 0x20, 0x10, 0xFF));
  EXPECT_EQ(painted.pixel(799, 599), qRgba(0x30, 0x20, 0x10, 0xFF));
}

// A wheel turned over the canvas, delivered to the canvas.
void TurnWheel(TfrmMain* window, QPoint at, QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWheelEvent wheel(QPointF(at), QPointF(window->imgMain->mapToGlobal(at)), QPoint(), angle, Qt::NoButton,
                    modifiers, Qt::NoScrollPhase, false);
  QApplication::sendEvent(window->imgMain, &wheel);
}

TEST_F(MainWindowViewTest, WheelScrollsAndCtrlWheelZoomsAboutThePointer) {
  window->resize(1400, 800);
  MakeImage(4000, 3000);
  window->mnuZoom100Click();
  const int line = QApplication::wheelScrollLines() * 20;
  ASSERT_EQ(window->scrollbarMainH->Position(), 1600);
  ASSERT_EQ(window->scrollbarMainV->Position(), 1200);
  // Towards the user: down; away: up. Half a notch waits for the other half.
  TurnWheel(window.get(), {100, 100}, {0, -120});
  EXPECT_EQ(window->scrollbarMainV->Position(), 1200 + line);
  EXPECT_EQ(window->scrollbarMainH->Position(), 1600);
  TurnWheel(window.get(), {100, 100}, {0, 60});
  EXPECT_EQ(window->scrollbarMainV->Position(), 1200 + line);
  TurnWheel(window.get(), {100, 100}, {0, 60});
  EXPECT_EQ(window->scrollbarMainV->Position(), 1200);
  EXPECT_EQ(window->GetVisiblePart().y0, 1200);
  // Shift, or a sideways wheel: left and right.
  TurnWheel(window.get(), {100, 100}, {0, -240}, Qt::ShiftModifier);
  EXPECT_EQ(window->scrollbarMainH->Position(), 1600 + 2 * line);
  EXPECT_EQ(window->scrollbarMainV->Position(), 1200);
  TurnWheel(window.get(), {100, 100}, {120, 0});
  EXPECT_EQ(window->scrollbarMainH->Position(), 1600 + line);
  EXPECT_EQ(window->GetVisiblePart().x0, 1600 + line);

  // Ctrl: the zoom table's next step (1.0 -> 1.2 -> 1.4, back to 1.2), the image point under the
  // pointer staying under it.
  const QPoint at(200, 150);
  const int imageX = 1600 + line + 200, imageY = 1200 + 150;
  TurnWheel(window.get(), at, {0, 120}, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(window->GetZoom(), 1.2);
  EXPECT_EQ(window->scrollbarMainH->Position(), static_cast<int>(std::lround(imageX * 1.2)) - 200);
  EXPECT_EQ(window->scrollbarMainV->Position(), static_cast<int>(std::lround(imageY * 1.2)) - 150);
  EXPECT_EQ(Slider(), 18);
  EXPECT_NE(Caption().find(" ( Zoom : 120% ) "), std::string::npos) << Caption();
  TurnWheel(window.get(), at, {0, 120}, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(window->GetZoom(), 1.4);
  TurnWheel(window.get(), at, {0, -120}, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(window->GetZoom(), 1.2);
  EXPECT_NEAR(window->scrollbarMainH->Position(), imageX * 1.2 - 200, 1.0);
  EXPECT_NEAR(window->scrollbarMainV->Position(), imageY * 1.2 - 150, 1.0);
  // From a zoom between two steps (zoom in gives 1.25) the wheel goes to the neighbouring step.
  window->mnuZoomInClick();
  TurnWheel(window.get(), at, {0, -120}, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(window->GetZoom(), 1.2);
  // The table's ends stay.
  window->SetZoomStep(39);
  TurnWheel(window.get(), at, {0, 120}, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(window->GetZoom(), 16.0);
}

// The engine's own view of a photo of four coloured quarters at the fitted zoom: each quarter of the
// shown picture has its colour right up to near its edges (a swapped view size and visible part
// shows a scaled crop instead).
TEST_F(MainWindowViewTest, TheEngineShowsTheWholePhotoFitted) {
  constexpr QRgb kQuarters[4] = {0xFFD03020, 0xFF20B040, 0xFF2040D0, 0xFFE0D020};
  QImage photo(1200, 900, QImage::Format_RGB32);
  for (int y = 0; y < photo.height(); ++y)
    for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, kQuarters[(y >= 450) * 2 + (x >= 600)]);
  const std::string path = folder.Path() + "quarters.png";
  ASSERT_TRUE(photo.save(QString::fromStdString(path), "PNG"));
  const int thicknessH = window->scrollbarMainH->sizeHint().height();
  const int thicknessV = window->scrollbarMainV->sizeHint().width();
  window->scrollboxMain->resize(604 + thicknessV, 404 + thicknessH);
  window->scrollboxMainResize();
  window->OpenImageFile(path, 0);
  ASSERT_LT(window->GetZoom(), 1.0);
  const QImage painted = window->imgMain->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const s_ViewRect& shown = window->GetViewRect();
  ASSERT_GT(shown.w, 100);
  for (int q = 0; q < 4; ++q) {
    for (double f : {0.05, 0.45}) {
      const int x = -shown.x0 + static_cast<int>(shown.w * ((q % 2) ? 1 - f : f));
      const int y = -shown.y0 + static_cast<int>(shown.h * ((q / 2) ? 1 - f : f));
      EXPECT_EQ(painted.pixel(x, y), kQuarters[q]) << "quarter " << q << " at " << x << ", " << y;
    }
  }
}

// A paint presents the engine's view again only when the canvas may no longer hold it; whichever, it
// shows what a present of the engine's last view gives.
TEST_F(MainWindowViewTest, PaintPresentsTheViewAgainOnlyWhenTheCanvasMayDifferFromIt) {
  QImage photo(640, 480, QImage::Format_RGB32);
  for (int y = 0; y < photo.height(); ++y)
    for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
  const std::string path = folder.Path() + "gradient.png";
  ASSERT_TRUE(photo.save(QString::fromStdString(path), "PNG"));
  const int thicknessH = window->scrollbarMainH->sizeHint().height();
  const int thicknessV = window->scrollbarMainV->sizeHint().width();
  window->scrollboxMain->resize(404 + thicknessV, 304 + thicknessH);
  window->scrollboxMainResize();
  window->OpenImageFile(path, 0);
  int presents = 0;
  window->commandSpy = [&](int32_t id, const s_CommandParams&) { presents += id == 13; };
  const auto paint = [&] { return window->imgMain->grab().toImage().convertToFormat(QImage::Format_RGB32); };

  window->RefreshView(0, 1, 0);
  const QImage shown = paint();
  EXPECT_EQ(presents, 0);
  paint();
  EXPECT_EQ(presents, 0);

  // Drawn on: the paint presents the view again, as the engine last rendered it.
  window->imgMain->Surface().fill(Qt::black);
  EXPECT_EQ(paint(), shown);
  EXPECT_EQ(presents, 1);

  // The view rendered for a wider canvas: the paint shows that rendering (its left part).
  TImgMain other;
  s_ViewRect part = window->GetVisiblePart();
  s_ViewRect size = s_ViewRect::FromSize(0, 0, window->GetViewRect().w, window->GetViewRect().h);
  const int w = window->imgMain->width(), h = window->imgMain->height();
  s_ViewRect canvas = s_ViewRect::FromSize(0, 0, w + 200, h);
  int32_t preview = 1, composeOnly = 1;
  ASSERT_NE(window->ExecuteCommand(14, static_cast<IPaintTarget*>(&other), &part, &size, &canvas, &preview,
                                   &composeOnly),
            nullptr);
  const QImage moved = paint();
  EXPECT_EQ(presents, 2);
  EXPECT_NE(moved, shown);
  EXPECT_EQ(moved, other.Picture().copy(0, 0, w, h).convertToFormat(QImage::Format_RGB32));

  // A resized canvas is filled anew: the paint presents again.
  window->imgMain->resize(window->imgMain->width() - 10, window->imgMain->height());
  paint();
  EXPECT_EQ(presents, 3);
}

TEST_F(MainWindowViewTest, NoDocumentLeavesTheZoomAlone) {
  Record();
  window->mnuZoomInClick();
  window->mnuZoomFitClick();
  EXPECT_EQ(window->GetZoom(), 1.0);
  EXPECT_TRUE(g_view.zooms.empty());
  EXPECT_EQ(g_view.renders, 0);
}

}  // namespace
}  // namespace tvx::test
