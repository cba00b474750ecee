// The print preview in the work area (`panelPrint`): the sheet's shadow, the sheet, the image placed
// on it and the dotted limit, in that order. The limit draws in not-xor so it shows on any picture
// and lets the mouse through to the sheet and the image below.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

// A plain filled rectangle (the sheet and its shadow).
class TPrintShape : public QWidget {
  Q_OBJECT
 public:
  TPrintShape(QWidget* parent, QColor fill);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor fill_;
};

// The dotted, inverting frame of the print limit.
class TPrintLimitShape : public QWidget {
  Q_OBJECT
 public:
  explicit TPrintLimitShape(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The picture to print, stretched to the widget's bounds.
class TPrintPicture : public QWidget {
  Q_OBJECT
 public:
  explicit TPrintPicture(QWidget* parent);
  const QImage& Picture() const { return picture_; }
  void SetPicture(const QImage& picture);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};

class TPrintPreview : public QWidget {
  Q_OBJECT
 public:
  explicit TPrintPreview(QWidget* parent = nullptr);

  TPrintShape* shapeBack;
  TPrintShape* shapeFront;
  TPrintPicture* imgStampa;
  TPrintLimitShape* shapePrintLimit;

  // panelPrintResize; the pointer over the sheet or the image, in the sheet's coordinates, with
  // whether the left button is down (a release counts as a move without it).
  std::function<void()> OnResize;
  std::function<void(int x, int y, bool pressed)> OnPointer;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
