// The right frame's holder: a vertical scroll area around the frame, as wide as the frame and its
// scroll bar. The frame is as tall as the area or as its lowest panel, whichever
// is more, so the panels below the open one and the buttons at the foot of a tall panel can be
// scrolled to on a short window.
#pragma once

#include <QScrollArea>

class TRightFrameScroll : public QScrollArea {
 public:
  TRightFrameScroll(QWidget* frame, QWidget* parent);

  // The lowest bottom of the frame's shown panels, plus a small margin (0 without panels).
  static int ContentBottom(const QWidget* frame);
  // Sets the frame's least height to its content and the area's width to the frame's.
  void Fit();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Watch(QObject* child);
  bool fitting_ = false;
};

// A panel that floats over the frame's accordion (the filter options under a catalogue's caption)
// may be taller than the panel it covers: the shown panels whose tops lie below its top move down
// together so that the first of them starts just under it and no caption is covered. The next
// layout of the accordion puts them back.
void MakeRoomBelow(QWidget* floating);
