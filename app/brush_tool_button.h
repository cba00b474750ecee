// A tool button of the brush toolbars: it shows one picture of its toolbar's two picture lists
// (normal and hot) and leaves the drawing to the right frame's custom-draw handler.
#pragma once

#include <QImage>
#include <QToolButton>
#include <functional>
#include <vector>

class QPainter;

class TBrushToolButton : public QToolButton {
  Q_OBJECT
 public:
  explicit TBrushToolButton(QWidget* parent = nullptr);

  // The toolbar's picture lists (not owned; null when the toolbar has none) and this button's
  // index into them (-1: no picture).
  const std::vector<QImage>* Images = nullptr;
  const std::vector<QImage>* HotImages = nullptr;
  int ImageIndex = -1;
  // Draws the button; returns false to leave it to the standard drawing.
  std::function<bool(TBrushToolButton* button, QPainter& painter)> OnCustomDrawButton;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
