/*
 * Finds a widget's form and runs the paint cycle of the self-drawn controls: the canvas draws into
 * an off-screen picture, which is then copied to the widget.
 */
#include "platform/vcl/forms.h"

#include <QPainter>

const TForm* GetParentForm(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (const auto* form = dynamic_cast<const TForm*>(w)) return form;
  return nullptr;
}

TControl::TControl(QWidget* parent) : QWidget(parent), canvas_(&painted_.Image()) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  SetFont(DefaultFont());
}

TFont TControl::Font() const { return TFont::FromQFont(font(), fontColor_); }

void TControl::SetFont(const TFont& font) {
  fontColor_ = font.Color;
  setFont(font.ToQFont());
  update();
}

void TControl::paintEvent(QPaintEvent*) {
  // At an unchanged size the picture still holds the last paint, so Paint must overwrite whatever
  // should disappear.
  painted_.SetSize(width(), height());
  canvas_.Font = Font();
  Paint();
  QPainter(this).drawImage(0, 0, painted_.Image());
}

TCustomControl::TCustomControl(QWidget* parent) : TControl(parent) { setFocusPolicy(Qt::StrongFocus); }

TGraphicControl::TGraphicControl(QWidget* parent) : TControl(parent) { setFocusPolicy(Qt::NoFocus); }
