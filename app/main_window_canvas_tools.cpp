// The canvas tool handlers: each turns a press, drag and release on imgMain into engine commands
// and asks for the repaint. View points (X, Y) are imgMain client pixels; the content point adds
// the scroll offset, the image point divides that by the zoom (truncated toward zero).
#include <QToolButton>
#include <cmath>
#include <cstring>

#include "app/canvas_lines.h"
#include "app/canvas_view.h"
#include "app/filter_options.h"
#include "app/frames.h"
#include "app/main_window.h"
#include "controls/my_scroll_bar.h"
#include "controls/my_track_bar_mac.h"
#include "engine/line_canvas.h"
#include "engine/tavrix_ozm.h"
#include "platform/os/clock.h"
#include "platform/vcl/graphics.h"
#include "surface/surface_draw.h"

namespace {

// Shares one pattern among the canvas tools: a press stores an anchor in tools, moves work from
// that anchor and the current pointer, and the release finishes the gesture. Work for the engine
// goes out through ExecuteCommand as a command number and pointers to local arguments, and the
// view is refreshed afterwards. Handlers that serve several tools choose their commands by
// toolMode_, so the mode must not change between a press and its release. The crop rectangle is
// the exception to the engine path: it lives in tools.crop, and its release switches to mode 703,
// where the edit handles go on changing it.
constexpr int32_t kCmdWand = 70;
constexpr int32_t kCmdWandColour = 71;
constexpr int32_t kCmdLassoInit = 72;
constexpr int32_t kCmdLassoAddPoint = 73;
constexpr int32_t kCmdLassoClose = 74;
constexpr int32_t kCmdLassoRaster = 75;
constexpr int32_t kCmdLassoDraw = 76;
constexpr int32_t kCmdDivineProportionBegin = 106;
constexpr int32_t kCmdDivineProportionGetRect = 111;
constexpr int32_t kCmdDivineProportionSetRect = 112;
constexpr int32_t kCmdTransformBegin = 122;
constexpr int32_t kCmdTransform = 123;
constexpr int32_t kCmdTransformEnd = 124;
constexpr int32_t kCmdGetTransformRect = 131;
constexpr int32_t kCmdSetTransformRatio = 136;
constexpr int32_t kCmdFrameBegin = 145;
constexpr int32_t kCmdFrame = 146;
constexpr int32_t kCmdFrameEnd = 147;
constexpr int32_t kCmdGetFrameRect = 155;
constexpr int32_t kCmdSetFrameRatio = 160;
constexpr int32_t kCmdViewBrush = 161;
constexpr int32_t kCmdBrushBegin = 170;
constexpr int32_t kCmdBrushEnd = 172;
constexpr int32_t kCmdDrawLineSurface = 188;
constexpr int32_t kCmdSetBrushOffset = 190;
constexpr int32_t kCmdAlbumObjectSelect = 263;
constexpr int32_t kCmdAlbumObjectIsMouseOver = 265;
constexpr int32_t kCmdAlbumObjectTransform = 272;
constexpr int32_t kCmdAlbumObjectSetTransformRatio = 273;
constexpr int32_t kCmdGetAlbumElementRect = 275;
constexpr int32_t kCmdAlbumElementTransform = 280;
constexpr int32_t kCmdAlbumElementSetTransformRatio = 281;
constexpr TColor kLassoPen = 0x808080;

// Cuts toward zero, so 2.9 gives 2 and -2.9 gives -2. Casting a double outside the int32_t range
// is undefined in C++, so such values stop at the limits first. The tests are written negated so
// that NaN, which fails every comparison, also ends in the first return and gives INT32_MIN.
int32_t Trunc(double v) {
  if (!(v > -2147483648.0)) return INT32_MIN;
  if (!(v < 2147483647.0)) return INT32_MAX;
  return static_cast<int32_t>(v);
}

// A missing button counts as not pressed.
bool Down(const QToolButton* button) { return button && button->isChecked(); }

}  // namespace

// --- Brushes (111, 130, 140, 155, 160) and clone (201) -----------------------------------------------

void TfrmMain::BrushDown(QObject*, TMouseButton, TShiftState Shift, int X, int Y) {
  // The lookup gives null for a mode without brush commands, and the press is then ignored.
  const s_BrushCommands* brush = FindBrushCommands(toolMode_);
  if (!brush || !(Shift & ssLeft)) return;
  const QPoint p = ImagePoint(X, Y);
  // The press point becomes the start of the first segment. Only the begin command goes out here;
  // drawing starts with the first BrushMove.
  tools.lastX = p.x();
  tools.lastY = p.y();
  ExecuteCommand(brush->begin);
}

// Also the clone's move, which draws like the filter brush.
void TfrmMain::BrushMove(QObject*, TShiftState Shift, int X, int Y) {
  const s_BrushCommands* brush = FindBrushCommands(toolMode_);
  // Without a brush entry, as for the clone, the plain line command and outline kind 1 are used.
  const int32_t drawCommand = brush ? brush->draw : kCmdDrawLineSurface;
  int32_t show = 1, kind = brush ? brush->outlineKind : 1;
  const QPoint content = ContentPoint(X, Y), p = ImagePoint(X, Y);
  int32_t cx = content.x(), cy = content.y();
  // The outline is placed in content coordinates, while the stroke below is given in image
  // coordinates, so the two points must not be mixed up.
  ExecuteCommand(kCmdViewBrush, &show, &cx, &cy, &kind);
  // The stroke is a chain of segments from the last point to this one. Moves at image points
  // (10,10), (14,12) and (20,15) draw two lines that share (14,12), so a fast pointer leaves no
  // gaps.
  if (Shift & ssLeft) {
    int32_t x0 = tools.lastX, y0 = tools.lastY, x1 = p.x(), y1 = p.y();
    ExecuteCommand(drawCommand, &x0, &y0, &x1, &y1);
  }
  // The point is stored without a button held too, and BrushDown overwrites it when a stroke
  // starts.
  tools.lastX = p.x();
  tools.lastY = p.y();
  RefreshView(0, 0, 0);
}

// Sends no last segment: the stroke ends at the point of the last move. For the clone, which has
// no brush entry, the end command is kCmdBrushEnd.
void TfrmMain::BrushUp(QObject*, TMouseButton, TShiftState, int X, int Y) {
  const s_BrushCommands* brush = FindBrushCommands(toolMode_);
  const QPoint content = ContentPoint(X, Y);
  int32_t show = 1, cx = content.x(), cy = content.y(), kind = 1;
  ExecuteCommand(kCmdViewBrush, &show, &cx, &cy, &kind);
  ExecuteCommand(brush ? brush->end : kCmdBrushEnd);
  RefreshView(0, 0, 0);
}

void TfrmMain::CloneDown(QObject*, TMouseButton, TShiftState Shift, int X, int Y) {
  if (!(Shift & ssLeft)) return;
  const QPoint content = ContentPoint(X, Y);
  // Window managers often take Alt+press for themselves: Ctrl+click sets the source too.
  if (Shift & (ssAlt | ssCtrl)) {
    tools.cloneX = content.x();
    tools.cloneY = content.y();
    tools.cloneZoom = zoom_;
    ApplyCursor(imgMain, crCloneSource);
    return;
  }
  // The source is kept at the zoom of its click; at another zoom it is scaled to this one, so
  // strokes copy from the same picture point.
  double sourceX = tools.cloneX, sourceY = tools.cloneY;
  // Example: a source clicked at content x 200 with zoom 2 is at picture point 100, so at zoom 1
  // it becomes content x 100. A stored zoom of 0 or less skips the scaling and also keeps it from
  // dividing by zero.
  if (tools.cloneZoom > 0 && tools.cloneZoom != zoom_) {
    sourceX = tools.cloneX / tools.cloneZoom * zoom_;
    sourceY = tools.cloneY / tools.cloneZoom * zoom_;
  }
  // The offset runs from the press point to the source, once in view pixels and once in image
  // pixels. With the source at 100, the press at 160 and zoom 2, the view offset is -60 and the
  // image offset -30. It is worked out again on each press, so every stroke starts copying at the
  // clicked source.
  int32_t view[2] = {Trunc(sourceX - content.x()), Trunc(sourceY - content.y())};
  int32_t image[2] = {Trunc(view[0] / zoom_), Trunc(view[1] / zoom_)};
  const QPoint p = ImagePoint(X, Y);
  tools.lastX = p.x();
  tools.lastY = p.y();
  // The offset has to reach the engine before the stroke begins.
  ExecuteCommand(kCmdSetBrushOffset, image, view);
  ExecuteCommand(kCmdBrushBegin);
}

// The release also follows a Ctrl or Alt click that only set the source, so the brush cursor is
// put back here in place of crCloneSource.
void TfrmMain::CloneUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  BrushUp(Sender, Button, Shift, X, Y);
  ApplyCursor(imgMain, crBrush);
  RefreshView(0, 0, 0);
}

// --- Colour pick (600-605) -------------------------------------------------------------------------

void TfrmMain::PickDown(QObject*, TMouseButton, TShiftState, int X, int Y) {
  if (!gEngine) return;
  const QPoint content = ContentPoint(X, Y);
  // The pixel is read from the view at content coordinates, so the colour is the one displayed at
  // the current zoom, not one looked up by image point.
  gEngine->GetViewPixel(tools.pickedColour, content.x(), content.y());
  const s_FilterColor colour{tools.pickedColour[0], tools.pickedColour[1], tools.pickedColour[2], tools.pickedColour[3]};
  if (frameMainRight->shapeFilterOptionsColor)
    frameMainRight->shapeFilterOptionsColor->SetBrushColor(TframeMainRight::BgraToColor(colour));
  frameMainRight->tbOpzioneChange(frameMainRight->tbOpzione[0]);
  RefreshView(0, 1, 0);
}

// Dragging does not pick again: the colour is read in PickDown only, and a move with the left
// button held just refreshes the view.
void TfrmMain::PickMove(QObject*, TShiftState Shift, int, int) {
  if ((Shift & ssLeft) && gEngine && gEngine->GetViewHeight() != 0) RefreshView(0, 1, 0);
}

void TfrmMain::PickUp(QObject*, TMouseButton, TShiftState, int, int) { RefreshView(0, 1, 0); }

// --- Magic wand (162, 163) and lasso (164) ----------------------------------------------------------

void TfrmMain::WandUp(QObject*, TMouseButton, TShiftState, int X, int Y) {
  // The wand acts on release, at the release point; where the button went down plays no part.
  const QPoint p = ImagePoint(X, Y);
  int32_t x = p.x(), y = p.y();
  int32_t tolerance = Trunc(frameMainRight->tbHelperTools_Tollerance->Position());
  int32_t add = Down(frameMainRight->toolbutHelperSelectAdd) ? 1 : 0;
  int32_t sub = Down(frameMainRight->toolbutHelperSelectSub) ? 1 : 0;
  // Add and subtract travel as two separate flags, unlike the lasso, which folds them into one
  // value.
  ExecuteCommand(toolMode_ == 163 ? kCmdWandColour : kCmdWand, &x, &y, &tolerance, &add, &sub);
  RefreshView(1, 0, 0);
}

void TfrmMain::LassoDraw(int X, int Y) {
  TCanvas* canvas = ImgMainCanvas();
  canvas->Pen.Color = kLassoPen;
  // The engine's XOR pen draws the polygon so far and the line to the pointer.
  TCanvasLines lines(canvas);
  double zoom = zoom_;
  s_Point offset{scrollOffsetX_, scrollOffsetY_};
  uint8_t style = 0;
  const QPoint p = ImagePoint(X, Y);
  s_Point current{p.x(), p.y()};
  // The cast to the base class matters because the argument loses its type on the way. Whoever
  // reads it back as a CLineCanvas needs that base's address, which can differ from the address of
  // the TCanvasLines object.
  ExecuteCommand(kCmdLassoDraw, static_cast<CLineCanvas*>(&lines), &zoom, &offset, &style, &current);
  overlayDrawn_ = true;
  imgMain->update();
}

void TfrmMain::LassoMove(QObject*, TShiftState, int X, int Y) {
  // The refresh comes first so that the polygon and the pointer line are drawn on top of the new
  // view.
  RefreshView(0, 0, 0);
  LassoDraw(X, Y);
}

// The gap between releases is an unsigned 32-bit difference, so it stays right when the tick wraps
// around: from 4294967290 to 10 it gives 16 ms.
void TfrmMain::LassoUp(QObject*, TMouseButton, TShiftState, int X, int Y) {
  const QPoint p = ImagePoint(X, Y);
  s_Point point{p.x(), p.y()};
  // A second release within 200 ms closes the lasso.
  if (static_cast<uint32_t>(LassoTick() - tools.lastLassoClick) > 199)
    ExecuteCommand(kCmdLassoAddPoint, &point);
  else
    LassoClose(X, Y);
  // The time is stored after both branches, so each release is measured against the one directly
  // before it.
  tools.lastLassoClick = LassoTick();
}

// The second press of a double click and its release reach no tool: the double click itself closes
// the lasso (its first click has added the last corner).
void TfrmMain::LassoDblClick(QObject*, int X, int Y) {
  LassoClose(X, Y);
  tools.lastLassoClick = LassoTick();
}

// Ends the polygon at the pointer, turns it into a mask change and starts an empty lasso. The
// order is fixed: the raster step needs the closed outline, and the init must wait until that
// outline has been used.
void TfrmMain::LassoClose(int X, int Y) {
  uint8_t value = static_cast<uint8_t>(Trunc(frameMainRight->tbBrushAssistente_Color->Position()));
  // 0 means neither button, 1 add and 2 subtract. Subtract is tested last and wins if both buttons
  // are down.
  uint8_t combine = 0;
  if (Down(frameMainRight->toolbutHelperSelectAdd)) combine = 1;
  if (Down(frameMainRight->toolbutHelperSelectSub)) combine = 2;
  const QPoint p = ImagePoint(X, Y);
  s_Point point{p.x(), p.y()};
  ExecuteCommand(kCmdLassoClose, &point);
  ExecuteCommand(kCmdLassoRaster, &value, &combine);
  ExecuteCommand(kCmdLassoInit);
  RefreshView(1, 0, 0);
  LassoDraw(X, Y);
}

uint32_t TfrmMain::LassoTick() const {
  // The detour through uint64_t makes the tick wrap cleanly. After about 49.7 days the
  // milliseconds no longer fit 32 bits, and casting such a double straight to uint32_t would be
  // undefined.
  return tickSource ? tickSource() : static_cast<uint32_t>(static_cast<uint64_t>(tvx::os::MonotonicSeconds() * 1000.0));
}

// --- Pan (206) -------------------------------------------------------------------------------------

void TfrmMain::PanDown(QObject*, TMouseButton Button, TShiftState, int X, int Y) {
  if (Button != mbLeft) return;
  ApplyCursor(imgMain, crClosedHand);
  // The grab point is kept in view pixels, since scrolling changes the content point under a
  // pointer that has not moved.
  tools.grabX = X;
  tools.grabY = Y;
}

void TfrmMain::PanMove(QObject*, TShiftState Shift, int X, int Y) {
  if (!(Shift & ssLeft)) return;
  if (X != tools.grabX || Y != tools.grabY) {
    // Position changes by the pointer's way divided by the zoom, in the opposite direction: 30
    // pixels to the right at zoom 2 lowers it by 15. A disabled bar stays where it is.
    if (scrollbarMainH->isEnabled())
      scrollbarMainH->SetPosition(Trunc(scrollbarMainH->Position() - (X - tools.grabX) / zoom_));
    if (scrollbarMainV->isEnabled())
      scrollbarMainV->SetPosition(Trunc(scrollbarMainV->Position() - (Y - tools.grabY) / zoom_));
    RefreshView(1, 0, 0);
  }
  // The grab point follows the pointer, so each move scrolls by its own step and not by the whole
  // way since the press.
  tools.grabX = X;
  tools.grabY = Y;
}

void TfrmMain::PanUp(QObject*, TMouseButton, TShiftState, int, int) {
  ApplyCursor(imgMain, crOpenHand);
  tools.grabX = tools.grabY = -1;
  RefreshPreview();
}

// --- Crop rectangle (3) ----------------------------------------------------------------------------

QPoint TfrmMain::ClampedImagePoint(int X, int Y) const {
  const QPoint p = ImagePoint(X, Y);
  const int32_t w = gEngine ? gEngine->GetWidth() : 0, h = gEngine ? gEngine->GetHeight() : 0;
  // The right and bottom limits are the width and height themselves, not one less, so a crop can
  // reach the outer edge of the last pixel. Raising negative sizes to 0 keeps the bounds of
  // std::clamp in order, which it requires; without an engine the result is (0,0).
  return {std::clamp(p.x(), 0, std::max(w, 0)), std::clamp(p.y(), 0, std::max(h, 0))};
}

void TfrmMain::CropDown(QObject*, TMouseButton, TShiftState Shift, int X, int Y) {
  if (!(Shift & ssLeft)) return;
  const QPoint p = ClampedImagePoint(X, Y);
  // This corner stays fixed for the whole drag; the rectangle starts empty on it.
  tools.lastX = p.x();
  tools.lastY = p.y();
  tools.crop.left = tools.crop.right = p.x();
  tools.crop.top = tools.crop.bottom = p.y();
}

void TfrmMain::CropMove(QObject*, TShiftState Shift, int X, int Y) {
  if (!(Shift & ssLeft)) return;
  const QPoint p = ClampedImagePoint(X, Y);
  int32_t w = std::abs(p.x() - tools.lastX), h = std::abs(p.y() - tools.lastY);
  const float fx = tools.cropFactorX, fy = tools.cropFactorY;
  // With both factors set, the rectangle keeps their proportion, and the side with the larger
  // factor follows the pointer. With factors 1 and 0.75 and a drag of 200 by 50, the base is 200
  // and the result 200 by 150. If either factor is 0 the shape is free.
  if (fx != 0 && fy != 0) {
    const int32_t b = fy > fx ? h : w;
    h = Trunc(static_cast<double>(fy) * b);
    w = Trunc(static_cast<double>(fx) * b);
  }
  // Dragging left or up puts the anchor on the opposite edge. With the anchor at 100 and the
  // pointer at 60, the width is 40, left is 60 and right is 100 again.
  tools.crop.left = p.x() < tools.lastX ? tools.lastX - w : tools.lastX;
  tools.crop.top = p.y() < tools.lastY ? tools.lastY - h : tools.lastY;
  tools.crop.right = tools.crop.left + w;
  tools.crop.bottom = tools.crop.top + h;
  RefreshView(0, 0, 0);
}

void TfrmMain::CropUp(QObject*, TMouseButton, TShiftState, int, int) {
  SetToolMode(703, 0);
  RefreshView(0, 0, 0);
}

// --- Edit handles (701, 703, 704, 705, 707-710) -----------------------------------------------------

void TfrmMain::HandlesDown(QObject*, TMouseButton Button, TShiftState, int X, int Y) {
  CHandleManager& handles = *handleManager_;
  // Everything is reset before the early returns, so a press that misses the handles leaves
  // nothing for HandlesMove to drag and no end command for HandlesUp to send.
  tools.grabX = tools.grabY = -1;
  handles.grabbed = nullptr;
  tools.transformBegun = false;
  if (Button != mbLeft) return;
  s_GestHandles* hit = handles.HitTest(X, Y);
  if (!hit) {
    // In the album's edit modes a click beside the handles picks the object under the pointer.
    if (toolMode_ >= 707 && toolMode_ <= 710) SelectAlbumObjectAt(X, Y);
    return;
  }
  handles.grabbed = hit;
  tools.grabX = X;
  tools.grabY = Y;
  CommandResult rect = nullptr;
  uint8_t kind = toolMode_ == 709 ? 2 : toolMode_ == 710 ? 3 : 1;
  switch (toolMode_) {
    case 701:
      ExecuteCommand(kCmdDivineProportionBegin);
      rect = ExecuteCommand(kCmdDivineProportionGetRect);
      break;
    // The crop rectangle is held here and not in the engine, so no command is needed.
    case 703: handles.grabRect = tools.crop; return;
    case 704:
      ExecuteCommand(kCmdTransformBegin);
      tools.transformBegun = true;
      rect = ExecuteCommand(kCmdGetTransformRect);
      break;
    case 705:
      ExecuteCommand(kCmdFrameBegin);
      tools.transformBegun = true;
      rect = ExecuteCommand(kCmdGetFrameRect);
      break;
    default: rect = ExecuteCommand(kCmdGetAlbumElementRect, &kind); break;
  }
  // Without an answer the drag starts from the previous grab rectangle.
  if (rect) std::memcpy(&handles.grabRect, rect, sizeof(s_HandleRect));
}

void TfrmMain::HandlesMove(QObject*, TShiftState Shift, int X, int Y) {
  CHandleManager& handles = *handleManager_;
  // Without the left button the move only drops the grab and shows the cursor of the handle under
  // the pointer; key -1 stands for no handle.
  if (!(Shift & ssLeft)) {
    handles.grabbed = nullptr;
    s_GestHandles* hit = handles.HitTest(X, Y);
    ApplyCursor(imgMain, HandleCursor(hit ? hit->key : -1));
    return;
  }
  if (!handles.grabbed) return;
  const int16_t key = handles.grabbed->key;
  if (toolMode_ == 701 || toolMode_ == 703) {
    // The distance is taken from the press point and applied to the untouched grabRect, so
    // rounding does not add up over many moves. At zoom 2, going from 100 to 131 gives 15 image
    // pixels.
    const int32_t dx = Trunc((X - tools.grabX) / zoom_), dy = Trunc((Y - tools.grabY) / zoom_);
    s_HandleRect r = CHandleManager::HandleGesture(handles.grabRect, key, dx, dy, Shift);
    const int32_t W = gEngine ? gEngine->GetWidth() : 0, H = gEngine ? gEngine->GetHeight() : 0;
    // Key 8 moves the whole rectangle, so when one edge is pushed back inside, the other follows
    // and the size is kept. With left at -5 and width 40 it becomes 0 to 40. For the other keys
    // only the edge that went out is cut.
    if (r.left < 0) {
      r.left = 0;
      if (key == 8) r.right = r.width;
    }
    if (r.top < 0) {
      r.top = 0;
      if (key == 8) r.bottom = r.height;
    }
    // The last allowed edge is W - 1. In an image 100 wide, a moved rectangle from 70 to 110 ends
    // up from 59 to 99. The lower limit of 0 takes over when it is wider than the image.
    if (r.right >= W) {
      r.right = W - 1;
      if (key == 8) r.left = std::max(r.right - r.width, 0);
    }
    if (r.bottom >= H) {
      r.bottom = H - 1;
      if (key == 8) r.top = std::max(r.bottom - r.height, 0);
    }
    // A handle dragged past the opposite edge turns the rectangle over; swapping restores left <=
    // right and top <= bottom before the size is worked out.
    if (r.right < r.left) std::swap(r.left, r.right);
    if (r.bottom < r.top) std::swap(r.top, r.bottom);
    r.width = r.right - r.left;
    r.height = r.bottom - r.top;
    if (toolMode_ == 703) {
      tools.crop = r;
    } else {
      ExecuteCommand(kCmdDivineProportionSetRect, &r);
    }
  } else {
    int32_t keyArg = key, ratio = 0, zero = 0;
    const QPoint p = ImagePoint(X, Y);
    int32_t point[2] = {p.x(), p.y()};
    uint8_t kind = toolMode_ == 709 ? 2 : toolMode_ == 710 ? 3 : 1;
    const bool corner = key == 0 || key == 2 || key == 4 || key == 6;
    // The even keys below 8 are corners. They keep the proportions unless Shift is held, and the
    // ratio command has to go out before the transform that uses it.
    if (corner && !(Shift & ssShift)) {
      ratio = 1;
      if (toolMode_ == 704) ExecuteCommand(kCmdSetTransformRatio);
      if (toolMode_ == 705) ExecuteCommand(kCmdSetFrameRatio);
      if (toolMode_ == 707) ExecuteCommand(kCmdAlbumObjectSetTransformRatio);
      if (toolMode_ >= 708) ExecuteCommand(kCmdAlbumElementSetTransformRatio, &kind);
    }
    double* angle = handles.AngleAddress();
    if (toolMode_ == 704) ExecuteCommand(kCmdTransform, point, angle, &keyArg, &ratio, &zero);
    if (toolMode_ == 705) ExecuteCommand(kCmdFrame, point, angle, &keyArg, &ratio, &zero);
    if (toolMode_ == 707) ExecuteCommand(kCmdAlbumObjectTransform, point, angle, &keyArg, &ratio, &zero);
    if (toolMode_ >= 708) ExecuteCommand(kCmdAlbumElementTransform, &kind, point, angle, &keyArg, &ratio, &zero);
  }
  RefreshView(1, 0, 0);
}

void TfrmMain::HandlesUp(QObject*, TMouseButton, TShiftState, int, int) {
  // The end goes out only after a press that sent the begin: an end without one would record the
  // corners of an older gesture.
  if (tools.transformBegun) {
    if (toolMode_ == 704) ExecuteCommand(kCmdTransformEnd);
    if (toolMode_ == 705) ExecuteCommand(kCmdFrameEnd);
    tools.transformBegun = false;
  }
  // This goes out on release in every handle mode, even after a press that hit nothing. Key -1
  // matches no handle, so it cannot be taken for a drag step.
  int32_t point[2] = {0, 0}, key = -1, zero = 0;
  double angle = 0.0;
  ExecuteCommand(kCmdAlbumObjectTransform, point, &angle, &key, &zero, &zero);
}

// --- Album object selection (300) -------------------------------------------------------------------

void TfrmMain::AlbumSelectMove(QObject*, TShiftState Shift, int X, int Y) {
  // Any held button or modifier key leaves the cursor alone.
  if (Shift != TShiftState()) return;
  const QPoint p = ImagePoint(X, Y);
  int32_t x = p.x(), y = p.y(), over = 0;
  ExecuteCommand(kCmdAlbumObjectIsMouseOver, &x, &y);
  // The result belongs to the command just sent, so no other command may come between the two
  // calls. If it cannot be copied, the cursor stays as it is.
  if (CopyCommandResult(&over, 4) == 1) ApplyCursor(imgMain, over != 0 ? crHandPoint : crDefault);
}

void TfrmMain::SelectAlbumObjectAt(int X, int Y) {
  const QPoint p = ImagePoint(X, Y);
  int32_t x = p.x(), y = p.y(), other = 0;
  ExecuteCommand(kCmdAlbumObjectIsMouseOver, &x, &y);
  // A click on empty ground returns here and keeps the present selection, whereas AlbumSelectUp
  // sends the select command without asking first.
  if (CopyCommandResult(&other, 4) != 1 || other == 0) return;
  ExecuteCommand(kCmdAlbumObjectSelect, &x, &y);
  RefreshLeftPanel(0);
  RefreshView(1, 0, 0);
}

void TfrmMain::AlbumSelectUp(QObject*, TMouseButton Button, TShiftState, int X, int Y) {
  if (Button != mbLeft) return;
  const QPoint p = ImagePoint(X, Y);
  int32_t x = p.x(), y = p.y();
  ExecuteCommand(kCmdAlbumObjectSelect, &x, &y);
  RefreshLeftPanel(0);
  RefreshView(1, 0, 0);
}
