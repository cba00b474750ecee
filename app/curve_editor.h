// The picture of the curve editor: a 256 x 256 bitmap that the frame draws into, which passes its
// mouse presses, moves and releases on in picture pixels and shows a numbered cursor.
#pragma once

#include <QWidget>

#include "platform/vcl/cursors.h"
#include "platform/vcl/events.h"
#include "platform/vcl/graphics.h"

class TCurveImage : public QWidget {
  Q_OBJECT
 public:
  explicit TCurveImage(QWidget* parent = nullptr);

  // What the picture shows; drawing into it needs an update() afterwards.
  TBitmap Picture;
  // The numbered cursor over the picture (Screen::Cursor).
  void SetCursorNumber(TCursor number);
  TCursor CursorNumber() const { return cursorNumber_; }

  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TCursor cursorNumber_ = crDefault;
};
