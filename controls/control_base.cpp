/*
 * Supplies the painting, focus and mouse groundwork that concrete controls build on. A paint goes
 * from Paint through BeginPaint, which picks and fills the target, to the derived PaintContent,
 * and then copies the off-screen bitmap to the control when buffering is on. Keys arrive by the
 * application hook, held from focus-in to focus-out, or by keyPressEvent; both end in KeyDown,
 * where a key set to 0 means consumed. Qt mouse events are converted and passed to virtual methods
 * that raise the public events.
 */
#include "controls/control_base.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "platform/vcl/forms.h"

// --- the indexed property interface -------------------------------------------------------------

void TMyIndexedProperties::SetDProperty(int, double) { RequestRepaint(); }
double TMyIndexedProperties::GetDProperty(int) const { return 0.0; }
void TMyIndexedProperties::SetBProperty(int, bool) { RequestRepaint(); }
void TMyIndexedProperties::SetCProperty(int, TColor) { RequestRepaint(); }
void TMyIndexedProperties::SetIProperty(int, int) { RequestRepaint(); }
void TMyIndexedProperties::SetASProperty(int, const QString&) { RequestRepaint(); }
void TMyIndexedProperties::SetRectProperty(int, const TRect&) { RequestRepaint(); }

// The quads are filled only when the colours differ; with equal colours they keep their old
// contents, so differ has to be tested before they are used.
void TColorPair::Prepare(TColor a, TColor b) {
  differ = a != b;
  if (differ) first = ColorToQuad(a), second = ColorToQuad(b);
}

// --- gradients ----------------------------------------------------------------------------------

namespace {

struct Steps {
  double blue, green, red;
};

// The change of each channel per pixel; it may be negative, and n must not be 0. From 200 to 100
// over 4 pixels the step is -25, which gives 200, 175, 150 and 125.
Steps StepsOf(tagRGBQUAD c1, tagRGBQUAD c2, int n) {
  return {double(int(c2.rgbBlue) - int(c1.rgbBlue)) / n, double(int(c2.rgbGreen) - int(c1.rgbGreen)) / n,
          double(int(c2.rgbRed) - int(c1.rgbRed)) / n};
}

// The colour at step i as an opaque pixel.
uint32_t GradientPixel(const Steps& s, tagRGBQUAD c1, int i) {
  // i stays below n, so the sum lies between the two end values and fits the 8 bits it is shifted
  // into.
  const auto channel = [i](double step, uint8_t start) {
    const double product = i * step;  // kept apart from the sum: no fused multiply-add
    return static_cast<uint32_t>(static_cast<int>(product + start));
  };
  return 0xFF000000u | channel(s.red, c1.rgbRed) << 16 | channel(s.green, c1.rgbGreen) << 8 | channel(s.blue, c1.rgbBlue);
}

}  // namespace

void GradHorizontal(TCanvas& canvas, const TRect& r, tagRGBQUAD c1, tagRGBQUAD c2) {
  const int n = r.Width();
  if (n <= 0 || r.Height() <= 0) return;
  const Steps s = StepsOf(c1, c2, n);
  TBitmap bitmap(n, r.Height());
  uint32_t* first = bitmap.ScanLine(0);
  for (int i = 0; i < n; ++i) first[i] = GradientPixel(s, c1, i);
  // Every row of a horizontal gradient is the same, so the first is computed once and copied.
  for (int y = 1; y < r.Height(); ++y) std::copy_n(first, n, bitmap.ScanLine(y));
  canvas.Draw(r.Left, r.Top, bitmap);
}

void GradVertical(TCanvas& canvas, const TRect& r, tagRGBQUAD c1, tagRGBQUAD c2) {
  const int n = r.Height();
  if (n <= 0 || r.Width() <= 0) return;
  const Steps s = StepsOf(c1, c2, n);
  TBitmap bitmap(r.Width(), n);
  for (int i = 0; i < n; ++i) std::fill_n(bitmap.ScanLine(i), r.Width(), GradientPixel(s, c1, i));
  canvas.Draw(r.Left, r.Top, bitmap);
}

TColor GetParentColor(const QWidget* control, bool frameFirst) {
  const QWidget* parent = control ? control->parentWidget() : nullptr;
  if (frameFirst)
    if (const auto* frame = dynamic_cast<const TFrame*>(parent)) return frame->Color();
  // Only the direct parent is tested for these types; with a panel further up, the form's colour
  // is taken when there is a form.
  if (const auto* panel = dynamic_cast<const TPanel*>(parent)) return panel->Color();
  if (const auto* group = dynamic_cast<const TGroupBox*>(parent)) return group->Color();
  if (const TForm* form = GetParentForm(control)) return form->Color();
  // A plain Qt window above: the nearest parent that paints its own background lends its colour.
  for (const QWidget* w = parent; w; w = w->parentWidget()) {
    if (w->autoFillBackground()) return FromQColor(w->palette().color(w->backgroundRole()));
  }
  return clBtnFace;
}

TCanvas& BeginPaint(TControl& control, TBitmap& buffer, bool buffered, TColor background) {
  control.Canvas()->Brush.Style = bsClear;
  const TRect client = control.ClientRect();
  TCanvas* target = control.Canvas();
  if (buffered) {
    buffer.SetSize(client.Width(), client.Height());
    target = buffer.Canvas();
  }
  target->Font = control.Font();
  target->Brush = {background, bsSolid};
  // The pen has the fill colour too, so the rectangle shows no outline.
  target->Pen = {background, psSolid, pmCopy};
  target->Rectangle(client);
  return *target;
}

// --- controls that take the focus ---------------------------------------------------------------

TMyCustomControl::TMyCustomControl(QWidget* parent) : TCustomControl(parent) {
  setMouseTracking(true);
  resize(128, 42);
}

TMyCustomControl::~TMyCustomControl() {
  // Destroyed while holding the hook: put back what was there before.
  if (Application::OnMessage().BelongsTo(this)) Application::SetOnMessage(savedHook_);
}

void TMyCustomControl::AppMessageHandler(tagMSG& Msg, bool& Handled) {
  // Tab and Backtab are left alone, so that they can still move the focus.
  if (Msg.message != QEvent::KeyPress || Msg.key == Qt::Key_Tab || Msg.key == Qt::Key_Backtab) return;
  int key = Msg.key;
  KeyDown(key, Msg.shift);
  Handled = key == 0;
}

void TMyCustomControl::KeyDown(int& Key, TShiftState) {
  if (Key == Qt::Key_Left || Key == Qt::Key_Right) {
    Key = 0;
    Invalidate();
  }
}

void TMyCustomControl::Paint() {
  PaintContent(BeginPaint(*this, fBuffer, fDoubleBuffered, GetParentColor(this)));
  if (fDoubleBuffered) Canvas()->Draw(0, 0, fBuffer);
}

void TMyCustomControl::TakeKeyboardHook() {
  // A second call would otherwise save this control's own hook as the earlier one, and
  // focusOutEvent would put it back instead of removing it.
  if (Application::OnMessage().BelongsTo(this)) return;
  savedHook_ = Application::OnMessage();
  Application::SetOnMessage(TMessageHook(this, [this](tagMSG& msg, bool& handled) { AppMessageHandler(msg, handled); }));
}

void TMyCustomControl::focusInEvent(QFocusEvent* event) {
  Invalidate();
  TakeKeyboardHook();
  TCustomControl::focusInEvent(event);
}

void TMyCustomControl::focusOutEvent(QFocusEvent* event) {
  Invalidate();
  // Qt sends focus-out to the old widget before focus-in to the new one, so the earlier hook is
  // back in place before another control saves it.
  Application::SetOnMessage(savedHook_);
  savedHook_ = {};
  TCustomControl::focusOutEvent(event);
}

// A key that reaches the control itself goes to KeyDown; what it leaves unconsumed goes on to the
// parent, as Return does to the form.
void TMyCustomControl::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  KeyDown(key, event->modifiers());
  event->setAccepted(key == 0);
}

void TMyCustomControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The focus is requested first, so that a handler of OnMouseDown runs after the focus change.
  setFocus(Qt::MouseFocusReason);
  RaiseEvent(OnMouseDown, this, Button, Shift, X, Y);
}

void TMyCustomControl::MouseMove(TShiftState Shift, int X, int Y) { RaiseEvent(OnMouseMove, this, Shift, X, Y); }

void TMyCustomControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  RaiseEvent(OnMouseUp, this, Button, Shift, X, Y);
}

void TMyCustomControl::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  MouseDown(ToMouseButton(event->button()), event->modifiers(), p.x(), p.y());
}

void TMyCustomControl::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  MouseMove(event->modifiers(), p.x(), p.y());
}

void TMyCustomControl::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  MouseUp(ToMouseButton(event->button()), event->modifiers(), p.x(), p.y());
}

void TMyCustomControl::resizeEvent(QResizeEvent* event) {
  TCustomControl::resizeEvent(event);
  Resize();
}

// --- controls that know the pointer -------------------------------------------------------------

void TMyHoverControl::MouseEnter() {
  // Set before the event, so a handler that asks Hot() gets the new state.
  fHot = true;
  RaiseEvent(OnMouseEnter, this);
  Invalidate();
}

void TMyHoverControl::MouseLeave() {
  fHot = false;
  RaiseEvent(OnMouseLeave, this);
  Invalidate();
}

void TMyHoverControl::enterEvent(QEnterEvent* event) {
  TMyCustomControl::enterEvent(event);
  MouseEnter();
}

void TMyHoverControl::leaveEvent(QEvent* event) {
  TMyCustomControl::leaveEvent(event);
  MouseLeave();
}

void EdgeFrame(TCanvas& canvas, const TRect& r, int inset, TColor bottomRight, TColor topLeft) {
  // Right and Bottom lie one past the last pixel, hence the - 1. For a rectangle (0, 0, 10, 6) at
  // inset 1 the lines run between x 1 and 8 and y 1 and 4.
  const int l = r.Left + inset, t = r.Top + inset, rr = r.Right - 1 - inset, b = r.Bottom - 1 - inset;
  canvas.Pen = {bottomRight, psSolid, pmCopy};
  canvas.MoveTo(l, b);
  canvas.LineTo(rr, b);
  canvas.LineTo(rr, t);
  canvas.Pen.Color = topLeft;
  // Starting again from the bottom-left pixel leaves that shared corner in topLeft.
  canvas.MoveTo(l, b);
  canvas.LineTo(l, t);
  canvas.LineTo(rr, t);
}

// The clear brush and the text colour stay set on the canvas afterwards.
void PlainText(TCanvas& canvas, int x, int y, const QString& text, TColor color) {
  canvas.Brush.Style = bsClear;
  canvas.Font.Color = color;
  canvas.TextOut(x, y, text);
}
