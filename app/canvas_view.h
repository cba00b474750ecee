// The canvas of the main window (`imgMain`): the engine presents its composed view here and the
// widget paints the last picture it received, pixel for pixel, at its top-left corner.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "engine/paint_target.h"

class TImgMain : public QWidget, public IPaintTarget {
  Q_OBJECT
 public:
  explicit TImgMain(QWidget* parent = nullptr);

  // The canvas is the widget: its size is the widget's, and setting it resizes the widget.
  int32_t CanvasWidth() const override { return width(); }
  int32_t CanvasHeight() const override { return height(); }
  void SetCanvasSize(int32_t width, int32_t height) override;
  void Present(const uint8_t* bgra, int32_t width, int32_t height, int32_t stride) override;

  // The last picture as it is painted.
  const QImage& Picture() {
    FitPicture();
    return picture_;
  }
  // The picture to draw overlays on (the window's line canvas); paint with update() afterwards.
  QImage& Surface() {
    FitPicture();
    touched_ = true;
    return picture_;
  }
  // Shows the empty canvas until the next present (nothing is open to show).
  void Clear();
  // Presents received so far.
  uint64_t PresentCount() const { return presents_; }
  // True while the picture, at the widget's size, holds exactly what the last present drew: nothing
  // was handed out for drawing or filled since.
  bool HoldsLastPresent() const {
    return presents_ > 0 && !touched_ && picture_.width() == width() && picture_.height() == height();
  }
  // Runs at every paint before the picture is drawn (the window asks the engine for its last
  // rendering there); a Present made meanwhile does not schedule another paint.
  std::function<void()> OnPaint;
  // Receives the wheel turned over the canvas (position in canvas pixels); without it the wheel
  // goes on to the parent.
  std::function<void(QPoint at, QPoint angleDelta, Qt::KeyboardModifiers modifiers)> OnWheel;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // Gives the picture the widget's size; pixels no picture covered show the background.
  void FitPicture();

  QImage picture_;
  bool painting_ = false;
  uint64_t presents_ = 0;
  bool touched_ = true;  // the picture changed since the last present
};
