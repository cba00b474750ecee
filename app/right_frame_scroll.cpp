/*
 * Keeps a scrolling column as tall as its visible panels need and as wide as the frame plus its
 * scroll bar. Moves, resizes, shows and hides of the frame or a watched panel arrive in the event
 * filter and lead to a new fit. Pushing panels down with the free function at the end therefore
 * updates the scroll height too.
 */
#include "app/right_frame_scroll.h"

#include <QChildEvent>
#include <QEvent>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <vector>

#include "controls/my_group_box.h"

namespace {
constexpr int kBottomMargin = 6;
}

TRightFrameScroll::TRightFrameScroll(QWidget* frame, QWidget* parent) : QScrollArea(parent) {
  setObjectName("scrollboxRight");
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The bar is always there, so opening a tall panel never narrows the canvas under the pointer.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The area sizes the frame itself but respects its minimum height, which is how Fit makes the
  // column scroll.
  setWidgetResizable(true);
  setWidget(frame);
  viewport()->setAutoFillBackground(false);
  frame->installEventFilter(this);
  // ChildAdded reports later children only, so those already present are hooked up here.
  for (QObject* child : frame->children()) Watch(child);
  Fit();
}

int TRightFrameScroll::ContentBottom(const QWidget* frame) {
  int bottom = 0;
  // Only the panels count: other children follow the frame's height and would make it grow.
  for (const QObject* child : frame->children()) {
    const auto* panel = qobject_cast<const TMyGroupBox*>(child);
    // bottom() is the last row inside, hence the + 1: a panel at y 100, 50 high, gives 149 + 1 + 6
    // = 156.
    if (panel && !panel->isHidden()) bottom = std::max(bottom, panel->geometry().bottom() + 1 + kBottomMargin);
  }
  return bottom;
}

void TRightFrameScroll::Fit() {
  QWidget* frame = widget();
  if (!frame || fitting_) return;
  // The size changes below can send Resize back through eventFilter; the flag stops that from
  // re-entering.
  fitting_ = true;
  const int bottom = ContentBottom(frame);
  if (frame->minimumHeight() != bottom) frame->setMinimumHeight(bottom);
  const int width = frame->width() + verticalScrollBar()->sizeHint().width();
  if (minimumWidth() != width || maximumWidth() != width) setFixedWidth(width);
  fitting_ = false;
}

void TRightFrameScroll::Watch(QObject* child) {
  if (qobject_cast<TMyGroupBox*>(child)) child->installEventFilter(this);
}

bool TRightFrameScroll::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ChildAdded:
      if (watched == widget()) Watch(static_cast<QChildEvent*>(event)->child());
      break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
      Fit();
      break;
    default:
      break;
  }
  return QScrollArea::eventFilter(watched, event);
}

void MakeRoomBelow(QWidget* floating) {
  QWidget* frame = floating ? floating->parentWidget() : nullptr;
  if (!frame || floating->isHidden()) return;
  std::vector<QWidget*> below;
  int firstTop = INT_MAX;
  for (QObject* child : frame->children()) {
    auto* panel = qobject_cast<TMyGroupBox*>(child);
    if (!panel || panel == floating || panel->isHidden() || panel->y() <= floating->y()) continue;
    below.push_back(panel);
    firstTop = std::min(firstTop, panel->y());
  }
  // Leaves a gap of 2: a floating panel ending at 100 with the next top at 80 shifts all lower
  // panels by 22, keeping their spacing.
  const int shift = floating->geometry().bottom() + 1 + 2 - firstTop;
  if (below.empty() || shift <= 0) return;
  for (QWidget* panel : below) panel->move(panel->x(), panel->y() + shift);
}
