// What every control of the package shares: the indexed property interface, the colour pairs of
// the gradients and the gradient routines, the background colour, and (for the controls that take
// the focus) the paint frame, the keyboard hook and the mouse plumbing.
#pragma once

#include <QString>

#include "platform/vcl/colors.h"
#include "platform/vcl/events.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/message_hook.h"

// The indexed property interface. A control stores a value only for the indexes it knows; every
// setter ends by asking for a repaint, also for an index the control does not have.
class QUENMORA_API TMyIndexedProperties {
 public:
  virtual ~TMyIndexedProperties() = default;
  virtual void SetDProperty(int index, double value);
  virtual double GetDProperty(int index) const;
  virtual void SetBProperty(int index, bool value);
  virtual void SetCProperty(int index, TColor value);
  virtual void SetIProperty(int index, int value);
  virtual void SetASProperty(int index, const QString& value);
  virtual void SetRectProperty(int index, const TRect& value);

 protected:
  // An asynchronous repaint request.
  virtual void RequestRepaint() = 0;
};

// Two colours that can form a gradient: `differ` tells whether they do, the quads hold them.
struct QUENMORA_API TColorPair {
  bool differ = false;
  tagRGBQUAD first, second;
  void Prepare(TColor a, TColor b);
};

// Gradients from c1 to c2 over `r`: channel k of column (row) i is trunc(i * (c2 - c1) / n + c1)
// with n the width (height), so c2 itself is never reached.
QUENMORA_API void GradHorizontal(TCanvas& canvas, const TRect& r, tagRGBQUAD c1, tagRGBQUAD c2);
QUENMORA_API void GradVertical(TCanvas& canvas, const TRect& r, tagRGBQUAD c1, tagRGBQUAD c2);

// The colour behind a control: its parent's when the parent is a panel or a group box (a frame
// first, when `frameFirst`), else the form's; clBtnFace when there is no form.
QUENMORA_API TColor GetParentColor(const QWidget* control, bool frameFirst = false);

// The start of every control's paint: the control canvas's brush cleared, the target chosen (the
// off-screen `buffer`, sized to the client area, when `buffered`), given the control's font and
// filled with `background` by one rectangle in that colour.
QUENMORA_API TCanvas& BeginPaint(TControl& control, TBitmap& buffer, bool buffered, TColor background);

// Base of the controls that take the focus.
class QUENMORA_API TMyCustomControl : public TCustomControl, public TMyIndexedProperties {
 public:
  explicit TMyCustomControl(QWidget* parent = nullptr);
  ~TMyCustomControl() override;

  // The application hook while focused: key presses other than Tab go to KeyDown first, and a key
  // that KeyDown sets to 0 is handled.
  virtual void AppMessageHandler(tagMSG& Msg, bool& Handled);
  // Left and Right are consumed (set to 0) and repaint; Return and every other key go on.
  virtual void KeyDown(int& Key, TShiftState Shift);
  virtual bool CanFocus() const { return true; }

  TNotifyEvent OnClick;
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;

  bool DoubleBuffered() const { return fDoubleBuffered; }

 protected:
  // Takes the focus, then raises OnMouseDown.
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void Resize() {}
  // The control's own drawing, on a target already filled with the background colour.
  virtual void PaintContent(TCanvas& target) = 0;

  void RequestRepaint() override { Invalidate(); }
  // Installs AppMessageHandler as the application's hook, keeping the one it replaces (unless the
  // hook is this control's already).
  void TakeKeyboardHook();
  // The paint frame: background, content, and through the off-screen bitmap when double-buffered.
  void Paint() override;

  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  bool fDoubleBuffered = true;
  TBitmap fBuffer;

 private:
  TMessageHook savedHook_;
};

// A control that knows when the pointer is over it (hot): entering and leaving call MouseEnter and
// MouseLeave, which set the flag, raise the matching event and repaint.
class QUENMORA_API TMyHoverControl : public TMyCustomControl {
 public:
  using TMyCustomControl::TMyCustomControl;
  bool Hot() const { return fHot; }

  TNotifyEvent OnMouseEnter, OnMouseLeave;

 protected:
  virtual void MouseEnter();
  virtual void MouseLeave();
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

  bool fHot = false;
};

// The raised-look edges of `r` moved `inset` pixels in, in one-pixel solid lines: `bottomRight` from
// the bottom-left corner along the bottom and up the right side, then `topLeft` from the same
// corner up the left side and along the top (each line without its end point). The pen is left in
// `topLeft`. An edge `width` pixels wide is this drawn at insets 0 .. width - 1.
QUENMORA_API void EdgeFrame(TCanvas& canvas, const TRect& r, int inset, TColor bottomRight, TColor topLeft);

// Keeps a paint from running inside another one: `flag` is shared by every control of a class.
class TReentryGuard {
 public:
  explicit TReentryGuard(bool& flag) : flag_(flag), entered_(!flag) { flag_ = true; }
  ~TReentryGuard() {
    if (entered_) flag_ = false;
  }
  TReentryGuard(const TReentryGuard&) = delete;
  TReentryGuard& operator=(const TReentryGuard&) = delete;
  // False when a paint was already running.
  bool Entered() const { return entered_; }

 private:
  bool& flag_;
  bool entered_;
};

// Text drawn with a clear brush in `color` at (x, y).
QUENMORA_API void PlainText(TCanvas& canvas, int x, int y, const QString& text, TColor color);
