// Tool modes and mouse routing of the canvas: SetToolMode installs a mode's handlers and cursor,
// imgMain's Qt mouse events reach them through the four routing handlers, and a 200 ms timer
// ends a brush stroke once the pointer has left the canvas. Also the view's overlays: the crop
// rectangle and the edit handles, drawn on imgMain's canvas after each rendering.
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "app/canvas_lines.h"
#include "app/canvas_view.h"
#include "app/frames.h"
#include "app/handle_manager.h"
#include "app/main_window.h"
#include "controls/my_group_box.h"
#include "controls/my_track_bar_mac.h"
#include "engine/line_canvas.h"
#include "engine/project.h"
#include "platform/os/clock.h"
#include "platform/vcl/colors.h"
#include "platform/vcl/graphics.h"
#include "surface/surface_draw.h"

namespace {

constexpr int32_t kCmdViewBrush = 161;
constexpr int32_t kCmdSetFrameEnabled = 159;
constexpr int32_t kCmdDivineProportionGetRect = 111;
constexpr int32_t kCmdDivineProportionDraw = 114;
constexpr int32_t kCmdGetTransformListPoints = 132;
constexpr int32_t kCmdGetTransformPoints = 133;
constexpr int32_t kCmdGetTransformAngle = 134;
constexpr int32_t kCmdGetFramePoints = 157;
constexpr int32_t kCmdGetFrameAngle = 158;
constexpr int32_t kCmdGetAlbumElementPoints = 276;
constexpr int32_t kCmdGetAlbumElementAngle = 277;
constexpr TColor kHandlePen = 0x808080;

// imgMain's Qt mouse events as the routing handlers' calls. Qt sends a double click in place of
// the second press: it is routed as the double click, then as that press.
class TImgMainMouse : public QObject {
 public:
  // The canvas is the parent, so Qt deletes this filter together with it. Constructing it routes
  // nothing yet; BuildCanvasTools installs it afterwards.
  TImgMainMouse(TfrmMain* window, QWidget* canvas) : QObject(canvas), window_(window), canvas_(canvas) {}
  QPoint lastMove;
  // Set by a Leave event and cleared by the next move. While it is true, pointerSource falls back
  // on lastMove.
  bool left = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != canvas_) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint p = mouse->position().toPoint();
        const TShiftState shift = ToShiftState(mouse->modifiers(), mouse->buttons());
        const TMouseButton button = ToMouseButton(mouse->button());
        if (event->type() == QEvent::MouseButtonDblClick) {
          // The double click goes first because it sets doubleClicked_, which makes the press
          // routed right after it return before reaching the mode's down handler.
          window_->imgMainOldDblClick(canvas_, p.x(), p.y());
          window_->imgMainOldMouseDown(canvas_, button, shift, p.x(), p.y());
        } else if (event->type() == QEvent::MouseButtonPress) {
          window_->imgMainOldMouseDown(canvas_, button, shift, p.x(), p.y());
        } else if (event->type() == QEvent::MouseButtonRelease) {
          window_->imgMainOldMouseUp(canvas_, button, shift, p.x(), p.y());
        } else {
          lastMove = p;
          left = false;
          window_->imgMainOldMouseMove(canvas_, shift, p.x(), p.y());
        }
        // Returning true keeps these events from imgMain itself, whereas Leave and other types
        // pass on to it.
        return true;
      }
      case QEvent::Leave: left = true; return false;
      default: return false;
    }
  }

 private:
  TfrmMain* window_;
  QWidget* canvas_;
};

// Converts to int32_t with the fraction cut off and the ends clamped, because casting an
// out-of-range double is undefined in C++. The tests are negated so that NaN, which fails any
// comparison, returns INT32_MIN at the first one instead of reaching the cast.
int32_t Saturate(double v) {
  if (!(v > -2147483648.0)) return INT32_MIN;
  if (!(v < 2147483647.0)) return INT32_MAX;
  return static_cast<int32_t>(v);
}

}  // namespace

// Each block runs only while its pointer is null, so controls that exist already are kept and a
// second call adds nothing. toolbutHelperSelect stands for its two neighbours as well: the three
// buttons are made together.
void TframeMainRight::EnsureCanvasToolControls() {
  if (!tbHelperTools_Tollerance) {
    tbHelperTools_Tollerance = new TMyTrackBarMac(Panel("gbAssistenteTools"));
    tbHelperTools_Tollerance->setObjectName("tbHelperTools_Tollerance");
    tbHelperTools_Tollerance->setGeometry(136, 96, 177, 27);
    tbHelperTools_Tollerance->SetMin(0);
    tbHelperTools_Tollerance->SetMax(100);
    tbHelperTools_Tollerance->SetPosition(10);
    tbHelperTools_Tollerance->hide();
  }
  if (!toolbutHelperSelect) {
    auto* bar = new QWidget(Panel("gbAssistenteTools"));
    bar->setObjectName("toolbarHelperOperation");
    bar->setGeometry(140, 176, 169, 42);
    bar->hide();
    const char* names[] = {"toolbutHelperSelect", "toolbutHelperSelectAdd", "toolbutHelperSelectSub"};
    QToolButton* buttons[3];
    for (int i = 0; i < 3; ++i) {
      buttons[i] = new QToolButton(bar);
      buttons[i]->setObjectName(names[i]);
      buttons[i]->setCheckable(true);
      // Auto-exclusive buttons exclude one another among siblings of the same parent, so sharing
      // the bar is what makes these three a radio group.
      buttons[i]->setAutoExclusive(true);
      buttons[i]->setGeometry(i * 56, 0, 56, 38);
    }
    buttons[0]->setChecked(true);
    toolbutHelperSelect = buttons[0];
    toolbutHelperSelectAdd = buttons[1];
    toolbutHelperSelectSub = buttons[2];
  }
  if (!tbBrushAssistente_Color) {
    tbBrushAssistente_Color = new TMyTrackBarMac(Panel("gbBrushAssistente"));
    tbBrushAssistente_Color->setObjectName("tbBrushAssistente_Color");
    tbBrushAssistente_Color->SetMin(0);
    tbBrushAssistente_Color->SetMax(255);
    tbBrushAssistente_Color->SetPosition(255);
  }
}

// Must run after BuildCanvas, which creates imgMain and gives it a paint handler that repaints
// unconditionally; the handler set here replaces that one.
void TfrmMain::BuildCanvasTools() {
  // The manager receives the addresses of the scroll offsets and the zoom, not their values, so it
  // must not be used after this window is gone. handleManager_ owns it and gHandleManager merely
  // borrows the pointer.
  handleManager_ = std::make_unique<CHandleManager>(&scrollOffsetX_, &scrollOffsetY_, &zoom_);
  gHandleManager = handleManager_.get();
  imgMainCanvas_ = std::make_unique<TCanvas>();
  frameMainRight->EnsureCanvasToolControls();
  // Without tracking, Qt reports moves only while a button is held, and the move handlers would
  // miss a hovering pointer.
  imgMain->setMouseTracking(true);
  auto* mouse = new TImgMainMouse(this, imgMain);
  imgMain->installEventFilter(mouse);
  // The picture keeps the overlays drawn since the last rendering; fetch it again only without them.
  imgMain->OnPaint = [this] {
    if (!overlayDrawn_) RepaintView();
  };
  // A source installed beforehand is kept.
  if (!pointerSource) {
    pointerSource = [this, mouse] {
      QPoint p = imgMain->mapFromGlobal(QCursor::pos());
      // Where the platform gives no pointer outside the window, the last move and a leave stand in.
      if (mouse->left && p.x() >= 0 && p.y() >= 0 && p.x() <= imgMain->width() && p.y() <= imgMain->height())
        p = mouse->lastMove.x() < imgMain->width() / 2 ? QPoint(-1, mouse->lastMove.y()) : QPoint(imgMain->width() + 1, mouse->lastMove.y());
      return p;
    };
  }
  connect(timerMainEvent, &QTimer::timeout, this, &TfrmMain::timerMainEventTimer);
  ConnectEditMenus();
}

// These are the same modes for which SendZoomToEngine tells the engine that the brush paints on
// the view; the two lists have to agree.
bool TfrmMain::IsViewBrushMode() const { return toolMode_ == 130 || toolMode_ == 140 || toolMode_ == 155; }

void TfrmMain::ApplyCursor(QWidget* control, TCursor cursor) {
  if (!control) return;
  control->setCursor(Screen::Cursor(cursor));
  if (control == imgMain) imgMainCursor_ = cursor;
}

// Handlers are reset to the empty ones first, so a mode without a table entry, or whose family is
// None, ignores the mouse and the slots are never null when called. toolMode_ keeps the old mode
// until late in the method, since several steps compare the mode being left with the new one.
void TfrmMain::SetToolMode(TToolMode mode, int16_t subValue) {
  downSlot_ = &TfrmMain::NoDown;
  moveSlot_ = &TfrmMain::NoMove;
  upSlot_ = &TfrmMain::NoDown;
  dblClickSlot_ = &TfrmMain::NoDblClick;
  ApplyCursor(imgMain, crDefault);
  int32_t hide = 0, zero = 0, kind = 1;
  ExecuteCommand(kCmdViewBrush, &hide, &zero, &zero, &kind);
  commentoColour_ = mode == 140 ? 0x308030 : mode == 160 ? 0x404080 : 0x686666;
  if (auto* line = findChild<QLabel*>("lblCommento")) {
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, ToQColor(commentoColour_));
    line->setPalette(palette);
  }
  const s_ToolMode* entry = FindToolMode(mode);
  if (mode == 0) {
    frameMainRight->SetPhotoBrush(-1);
    frameMainRight->SetArtBrush(-1);
    frameMainRight->SetHelperBrush(-1);
    frameMainRight->SetCutoutBrush(-1);
  }
  if (entry && entry->family != TToolFamily::None) {
    struct s_Slots {
      TToolFamily family;
      TDownSlot down;
      TMoveSlot move;
      TDownSlot up;
      // The default lets a row leave out its double-click handler; only the Lasso row names one.
      TDblClickSlot dblClick = &TfrmMain::NoDblClick;
    };
    static constexpr s_Slots kSlots[] = {
        {TToolFamily::Brush, &TfrmMain::BrushDown, &TfrmMain::BrushMove, &TfrmMain::BrushUp},
        {TToolFamily::Clone, &TfrmMain::CloneDown, &TfrmMain::BrushMove, &TfrmMain::CloneUp},
        {TToolFamily::ColourPick, &TfrmMain::PickDown, &TfrmMain::PickMove, &TfrmMain::PickUp},
        {TToolFamily::MagicWand, &TfrmMain::NoDown, &TfrmMain::NoMove, &TfrmMain::WandUp},
        {TToolFamily::Lasso, &TfrmMain::NoDown, &TfrmMain::LassoMove, &TfrmMain::LassoUp, &TfrmMain::LassoDblClick},
        {TToolFamily::Pan, &TfrmMain::PanDown, &TfrmMain::PanMove, &TfrmMain::PanUp},
        {TToolFamily::Crop, &TfrmMain::CropDown, &TfrmMain::CropMove, &TfrmMain::CropUp},
        {TToolFamily::Handles, &TfrmMain::HandlesDown, &TfrmMain::HandlesMove, &TfrmMain::HandlesUp},
        {TToolFamily::AlbumSelect, &TfrmMain::NoDown, &TfrmMain::AlbumSelectMove, &TfrmMain::AlbumSelectUp},
        {TToolFamily::SpotPlace, &TfrmMain::SpotPlaceDown, &TfrmMain::SpotPlaceMove, &TfrmMain::SpotPlaceUp},
        {TToolFamily::SpotEdit, &TfrmMain::SpotEditDown, &TfrmMain::SpotEditMove, &TfrmMain::SpotEditUp},
    };
    for (const s_Slots& row : kSlots) {
      // A family without a row here keeps the empty handlers set at the top.
      if (row.family != entry->family) continue;
      downSlot_ = row.down;
      moveSlot_ = row.move;
      upSlot_ = row.up;
      dblClickSlot_ = row.dblClick;
    }
    if (entry->handleSet == 0) {
      ApplyCursor(imgMain, entry->cursor);
    } else if (mode != toolMode_) {
      // A handle mode builds its handles when it is entered from another mode.
      ApplyCursor(imgMain, crHandPoint);
      handleManager_->Clear();
      handleManager_->CreateList();
      handleManager_->CreateHandles(entry->handleSet);
    }
  }
  // Frame mode is switched off on leaving 705, but not when 705 is set again.
  if (toolMode_ == 705 && mode != 705) {
    int32_t off = 0;
    ExecuteCommand(kCmdSetFrameEnabled, &off);
  }
  // Leaving a mode with overlays: the next paint fetches the rendering without them.
  const bool dropOverlays = overlayDrawn_ && mode != toolMode_;
  // From here on the new mode counts. It must be stored before the RefreshView below, which reads
  // it when it sends the zoom and draws the overlays.
  toolMode_ = mode;
  toolSubValue_ = subValue;
  if (dropOverlays) {
    // Cleared before the repaint is requested: OnPaint skips RepaintView while the flag is set,
    // and the old overlays would stay on the picture.
    overlayDrawn_ = false;
    imgMain->update();
  }
  // The first argument resends the zoom along with the on-view flag, which depends on the mode:
  // 130, 140 and 155 send 1, while 111 and 160 send 0. RefreshView leaves the sending out when the
  // zoom is not in the zoom table.
  if (mode == 111 || mode == 130 || mode == 140 || mode == 155 || mode == 160) RefreshView(1, 0, 0);
}

void TfrmMain::imgMainOldDblClick(QObject* Sender, int X, int Y) {
  (this->*dblClickSlot_)(Sender, X, Y);
  // From now until the next move, presses and releases are swallowed, so the rest of the double
  // click cannot start or end another action. Clearing mouseHeld_ also keeps the timer from
  // sending a release for it.
  doubleClicked_ = 1;
  mouseHeld_ = 0;
}

void TfrmMain::imgMainOldMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (doubleClicked_ == 1) return;
  mouseHeld_ = 1;
  (this->*downSlot_)(Sender, Button, Shift, X, Y);
}

void TfrmMain::imgMainOldMouseMove(QObject* Sender, TShiftState Shift, int X, int Y) {
  NoCommentoMouseMove();
  ShowAlbumInsideCoverHint(X, Y);
  (this->*moveSlot_)(Sender, Shift, X, Y);
  // Cleared after the mode's handler has run; the first move after a double click thus makes
  // presses and releases count again.
  doubleClicked_ = 0;
}

void TfrmMain::imgMainOldMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (doubleClicked_ == 1) return;
  mouseHeld_ = 0;
  (this->*upSlot_)(Sender, Button, Shift, X, Y);
}

void TfrmMain::timerMainEventTimer() {
  // Modes outside 111 to 160, such as crop (3) and the handle modes (701 and up), are left alone,
  // so dragging past the canvas edge does not end their action.
  if (toolMode_ < 111 || toolMode_ > 160) return;
  const QPoint p = pointerSource ? pointerSource() : imgMain->mapFromGlobal(QCursor::pos());
  if (p.x() >= 0 && p.x() <= imgMain->width() && p.y() >= 0 && p.y() <= imgMain->height()) return;
  // The outline goes: the command takes the position too, and refuses without it.
  int32_t hide = 0, zero = 0, kind = 1;
  ExecuteCommand(kCmdViewBrush, &hide, &zero, &zero, &kind);
  if (mouseHeld_ == 1) {
    // Ends the stroke as a left release at the outside position, through the same route as a real
    // one, so the mode's own up handler finishes it.
    imgMainOldMouseUp(imgMain, mbLeft, TShiftState(), p.x(), p.y());
    mouseHeld_ = 0;
  }
  RefreshView(0, 0, 0);
}

// Canvas position to a position in the zoomed document: the scroll offset is added but the zoom is
// not divided out, as ImagePoint does.
QPoint TfrmMain::ContentPoint(int X, int Y) const {
  return {Saturate(static_cast<double>(X) + scrollOffsetX_), Saturate(static_cast<double>(Y) + scrollOffsetY_)};
}

// Canvas position to image pixels. With an offset of 50 and a zoom of 0.5, X 100 becomes (100 +
// 50) / 0.5 = 300. The result is not limited to the image, so a point beside the picture gives
// coordinates outside it.
QPoint TfrmMain::ImagePoint(int X, int Y) const {
  const double x = (static_cast<double>(X) + scrollOffsetX_) / zoom_;
  const double y = (static_cast<double>(Y) + scrollOffsetY_) / zoom_;
  return {Saturate(x), Saturate(y)};
}

TCanvas* TfrmMain::ImgMainCanvas() {
  imgMainCanvas_->SetTarget(&imgMain->Surface());
  return imgMainCanvas_.get();
}

// RefreshView calls this after the engine has rendered, when the previous overlays are gone, hence
// the flag starts at false. A noOverlays of 1 suppresses the handles and the helper lab drawing
// but not the crop rectangle.
void TfrmMain::DrawViewOverlays(int32_t noOverlays) {
  overlayDrawn_ = false;
  if (toolMode_ == 3) {
    TCanvas* canvas = ImgMainCanvas();
    // A clear brush leaves the rectangle unfilled, so the photo inside it stays visible.
    canvas->Brush.Style = bsClear;
    canvas->Pen = TPen{clBlack, psDot, pmCopy};
    const s_HandleRect& r = tools.crop;
    // The crop is kept in image pixels, and this is the reverse of ImagePoint: an edge at 300 with
    // zoom 0.5 and offset 50 is drawn at 300 * 0.5 - 50 = 100.
    canvas->Rectangle(Saturate(r.left * zoom_ - scrollOffsetX_), Saturate(r.top * zoom_ - scrollOffsetY_),
                      Saturate(r.right * zoom_ - scrollOffsetX_), Saturate(r.bottom * zoom_ - scrollOffsetY_));
    overlayDrawn_ = true;
  }
  if (noOverlays != 1) {
    DrawHandleOverlay();
    if (IsWorkspaceDown(wsHelperLab) && helperLabInterface) {
      DrawHelperLabOverlay(ImgMainCanvas());
      overlayDrawn_ = true;
    }
  }
  // The paint this requests finds overlayDrawn_ set and leaves the picture as it is, overlays
  // included.
  if (overlayDrawn_) imgMain->update();
}

// Modes 701 and 703 draw handles on an upright rectangle, the others on four corner points with an
// angle. If the engine returns no rectangle or points, nothing is drawn and overlayDrawn_ keeps
// its value.
void TfrmMain::DrawHandleOverlay() {
  const bool album = toolMode_ >= 707 && toolMode_ <= 710;
  if (toolMode_ != 701 && toolMode_ != 703 && toolMode_ != 704 && toolMode_ != 705 && !album) return;
  TCanvas* canvas = ImgMainCanvas();
  canvas->Pen.Color = kHandlePen;
  if (toolMode_ == 701 || toolMode_ == 703) {
    int32_t rect[4];
    if (toolMode_ == 701) {
      CommandResult result = ExecuteCommand(kCmdDivineProportionGetRect);
      if (!result) return;
      // Four 32-bit integers in the order left, top, right, bottom, the same layout the crop
      // branch fills in by hand.
      std::memcpy(rect, result, sizeof rect);
    } else {
      const s_HandleRect& r = tools.crop;
      rect[0] = r.left, rect[1] = r.top, rect[2] = r.right, rect[3] = r.bottom;
    }
    handleManager_->DrawHandles(canvas, rect, nullptr, 0.0, psDot);
    overlayDrawn_ = true;
    if (toolMode_ == 701) {
      TCanvasLines lines(canvas);
      double zoom = zoom_;
      s_Point offset{scrollOffsetX_, scrollOffsetY_};
      uint8_t style = 0;
      // The engine draws its lines itself, through an adapter onto the same canvas. Zoom and
      // offset go along because those lines must match the current view.
      ExecuteCommand(kCmdDivineProportionDraw, static_cast<CLineCanvas*>(&lines), &zoom, &offset, &style);
    }
    return;
  }
  // The defaults serve mode 704; 705 and the album modes replace them below.
  int32_t pointsCommand = kCmdGetTransformPoints, angleCommand = kCmdGetTransformAngle;
  // Used by the album modes alone, through kindArg: 707 and 708 ask for kind 1, 709 for 2 and 710
  // for 3. Modes 704 and 705 pass a null argument.
  int8_t kind = toolMode_ == 709 ? 2 : toolMode_ == 710 ? 3 : 1;
  void* kindArg = nullptr;
  if (toolMode_ == 705) pointsCommand = kCmdGetFramePoints, angleCommand = kCmdGetFrameAngle;
  if (album) pointsCommand = kCmdGetAlbumElementPoints, angleCommand = kCmdGetAlbumElementAngle, kindArg = &kind;
  CommandResult points = ExecuteCommand(pointsCommand, kindArg);
  if (!points) return;
  s_TavrixPoint quad[4];
  std::memcpy(quad, points, sizeof quad);
  double angle = 0.0;
  // A missing angle is no reason to stop, unlike missing points: the handles are then drawn with
  // 0.0.
  if (CommandResult a = ExecuteCommand(angleCommand, kindArg)) std::memcpy(&angle, a, sizeof angle);
  handleManager_->DrawHandles(canvas, nullptr, quad, angle, psSolid);
  overlayDrawn_ = true;
  if (album) {
    if (CommandResult list = ExecuteCommand(kCmdGetTransformListPoints))
      handleManager_->DrawPoints(canvas, static_cast<const cList<s_TavrixPoint*>*>(list), 0, 0, 1.0f, 1.0f);
  }
}
