/*
 * Gives a custom handler the first chance to paint a tool button, and falls back to Qt's own
 * drawing when there is no handler or it returns false.
 */
#include "app/brush_tool_button.h"

#include <QPainter>

#include "app/frames.h"

TBrushToolButton::TBrushToolButton(QWidget* parent) : QToolButton(parent) {}

void TBrushToolButton::paintEvent(QPaintEvent* event) {
  {
    // The painter lives in its own block so that it has ended before QToolButton opens another on
    // the same widget.
    QPainter painter(this);
    if (OnCustomDrawButton && OnCustomDrawButton(this, painter)) return;
  }
  QToolButton::paintEvent(event);
}

bool TframeMainRight::toolbarBrushCustomDrawButton(TBrushToolButton* button, QPainter& painter) {
  if (!button) return false;
  const bool hot = button->isChecked() || button->underMouse() || button->isDown();
  const std::vector<QImage>* list = hot ? button->HotImages : button->Images;
  if (list && button->ImageIndex >= 0 && static_cast<size_t>(button->ImageIndex) < list->size()) {
    // A copy: tinting a disabled button's picture must not alter the toolbar's shared list.
    QImage image = (*list)[static_cast<size_t>(button->ImageIndex)];
    if (!button->isEnabled()) {
      // The selected style: the picture half blended with the highlight colour.
      QPainter tint(&image);
      tint.setCompositionMode(QPainter::CompositionMode_SourceAtop);
      tint.setOpacity(0.5);
      tint.fillRect(image.rect(), button->palette().color(QPalette::Highlight));
    }
    painter.drawImage(4, 4, image);
  }
  if (button->isChecked()) {
    painter.setPen(Qt::white);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(button->rect().adjusted(0, 0, -1, -1));
  }
  return true;
}
