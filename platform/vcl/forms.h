// Forms, frames, panels and group boxes with a `Color` (their background), and the two bases of
// the controls that paint themselves through a canvas: `TCustomControl` (takes the focus) and
// `TGraphicControl` (never does).
#pragma once

#include <QFrame>
#include <QGroupBox>
#include <QWidget>

#include "platform/vcl/colors.h"
#include "platform/vcl/export.h"
#include "platform/vcl/graphics.h"

// A widget whose background is a `TColor` (clBtnFace until set).
template <class Base>
class TColoredWidget : public Base {
 public:
  explicit TColoredWidget(QWidget* parent = nullptr) : Base(parent) { SetColor(clBtnFace); }
  TColor Color() const { return color_; }
  void SetColor(TColor color) {
    color_ = color;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ToQColor(color));
    this->setPalette(palette);
    this->setAutoFillBackground(true);
    this->update();
  }

 private:
  TColor color_ = clBtnFace;
};

class QUENMORA_API TForm : public TColoredWidget<QWidget> {
 public:
  using TColoredWidget::TColoredWidget;
};
class QUENMORA_API TFrame : public TColoredWidget<QWidget> {
 public:
  using TColoredWidget::TColoredWidget;
};
class QUENMORA_API TPanel : public TColoredWidget<QFrame> {
 public:
  using TColoredWidget::TColoredWidget;
};
class QUENMORA_API TGroupBox : public TColoredWidget<QGroupBox> {
 public:
  using TColoredWidget::TColoredWidget;
};

// The form that holds `widget`: the nearest `TForm` up its parents, or null.
QUENMORA_API const TForm* GetParentForm(const QWidget* widget);

// A widget that paints through a `TCanvas`. Each paint draws the whole client area into a picture
// of the widget's size, which is then shown; `Paint` is what a class draws. `Invalidate` asks for
// a paint later, `Repaint` paints now.
class QUENMORA_API TControl : public QWidget {
 public:
  explicit TControl(QWidget* parent = nullptr);

  TCanvas* Canvas() { return &canvas_; }
  TRect ClientRect() const { return {0, 0, width(), height()}; }
  void Invalidate() { update(); }
  void Repaint() { repaint(); }

  // The control's font and text colour.
  TFont Font() const;
  void SetFont(const TFont& font);

  // What the last paint drew on the control, at the control's size.
  const QImage& PaintedImage() const { return painted_.Image(); }

 protected:
  virtual void Paint() {}
  void paintEvent(QPaintEvent* event) override;

 private:
  TBitmap painted_;
  TCanvas canvas_;
  TColor fontColor_ = clWindowText;
};

class QUENMORA_API TCustomControl : public TControl {
 public:
  explicit TCustomControl(QWidget* parent = nullptr);
};

class QUENMORA_API TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(QWidget* parent = nullptr);
};
