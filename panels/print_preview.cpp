/*
 * Paints the layers of the print preview and reports pointer activity over the sheet and the
 * picture. Each layer is a child widget that paints itself; the panel filters the events of those
 * two children and turns them into one callback in sheet coordinates. It sets no child geometry
 * itself and only announces a resize.
 */
#include "panels/print_preview.h"

#include <QMouseEvent>
#include <QPainter>

TPrintShape::TPrintShape(QWidget* parent, QColor fill) : QWidget(parent), fill_(fill) {}

void TPrintShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), fill_);
}

TPrintLimitShape::TPrintLimitShape(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setEnabled(false);
}

void TPrintLimitShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // With a black pen the inverted source is all ones, so the xor flips what lies under each dot:
  // white turns black and black turns white.
  painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  QPen pen(Qt::black);
  pen.setStyle(Qt::DotLine);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // A one-pixel outline covers one pixel more than its rectangle, so a widget 100 wide needs a
  // 99-wide rectangle to keep its right edge.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

TPrintPicture::TPrintPicture(QWidget* parent) : QWidget(parent) {}

void TPrintPicture::SetPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

void TPrintPicture::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(rect(), picture_);
}

TPrintPreview::TPrintPreview(QWidget* parent) : QWidget(parent) {
  setObjectName("panelPrint");
  // Siblings stack in creation order, so reordering these four changes what covers what.
  shapeBack = new TPrintShape(this, Qt::black);
  shapeBack->setObjectName("shapeBack");
  shapeFront = new TPrintShape(this, Qt::white);
  shapeFront->setObjectName("shapeFront");
  imgStampa = new TPrintPicture(this);
  imgStampa->setObjectName("imgStampa");
  shapePrintLimit = new TPrintLimitShape(this);
  shapePrintLimit->setObjectName("shapePrintLimit");
  for (QWidget* w : {static_cast<QWidget*>(shapeFront), static_cast<QWidget*>(imgStampa)}) {
    w->setMouseTracking(true);
    w->installEventFilter(this);
  }
}

void TPrintPreview::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (OnResize) OnResize();
}

bool TPrintPreview::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type == QEvent::MouseMove || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) &&
      OnPointer) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // With the sheet at (20, 10) and the picture at (50, 40), the point (5, 5) in the picture
    // becomes (55, 45) in the panel and (35, 35) on the sheet. A drag can give values outside the
    // sheet.
    const QPoint at = static_cast<QWidget*>(watched)->mapTo(this, mouse->position().toPoint()) - shapeFront->pos();
    OnPointer(at.x(), at.y(), (mouse->buttons() & Qt::LeftButton) != 0);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
