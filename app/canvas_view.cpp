#include "app/canvas_view.h"

#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cstring>

namespace {

// The colour of canvas pixels no picture has covered yet: the scroll box's background.
constexpr QRgb kEmptyCanvas = 0xFF515151;

}  // namespace

TImgMain::TImgMain(QWidget* parent) : QWidget(parent) {
  setObjectName("imgMain");
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImgMain::SetCanvasSize(int32_t width, int32_t height) { resize(std::max(0, width), std::max(0, height)); }

void TImgMain::FitPicture() {
  if (picture_.width() == width() && picture_.height() == height()) return;
  picture_ = QImage();
  touched_ = true;
  if (width() <= 0 || height() <= 0) return;
  picture_ = QImage(width(), height(), QImage::Format_ARGB32);
  picture_.fill(kEmptyCanvas);
}

void TImgMain::Clear() {
  FitPicture();
  if (!picture_.isNull()) picture_.fill(kEmptyCanvas);
  touched_ = true;
  // Asked for from a paint, the picture is drawn by that paint.
  if (!painting_) update();
}

void TImgMain::Present(const uint8_t* bgra, int32_t width, int32_t height, int32_t stride) {
  if (!bgra || width <= 0 || height <= 0 || static_cast<int64_t>(stride) < static_cast<int64_t>(width) * 4) return;
  FitPicture();
  const int32_t w = std::min(width, picture_.width());
  const int32_t h = std::min(height, picture_.height());
  // ARGB32 is B, G, R, A in memory on little-endian machines. The view's fourth byte is the image's
  // alpha or cursor data, not coverage, so every pixel is shown opaque.
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* from = bgra + static_cast<ptrdiff_t>(y) * stride;
    auto* to = reinterpret_cast<uint32_t*>(picture_.scanLine(y));
    for (int32_t x = 0; x < w; ++x) {
      uint32_t pixel;
      std::memcpy(&pixel, from + static_cast<ptrdiff_t>(x) * 4, 4);
      to[x] = pixel | 0xFF000000u;
    }
  }
  ++presents_;
  // A smaller bitmap leaves the rest as it was: still what a present of the same bitmap gives.
  touched_ = false;
  if (!painting_) update();
}

void TImgMain::paintEvent(QPaintEvent*) {
  if (OnPaint) {
    painting_ = true;
    OnPaint();
    painting_ = false;
  }
  FitPicture();
  QPainter painter(this);
  if (picture_.isNull()) {
    painter.fillRect(rect(), QColor::fromRgb(kEmptyCanvas));
    return;
  }
  // The picture has the widget's size and every pixel is opaque (presents, fills and the line canvas
  // all write alpha 255), so it is drawn as an opaque image over its own bytes: a plain copy, without
  // the background under it or a blend.
  const QImage opaque(picture_.constBits(), picture_.width(), picture_.height(), picture_.bytesPerLine(),
                      QImage::Format_RGB32);
  painter.drawImage(0, 0, opaque);
}

void TImgMain::wheelEvent(QWheelEvent* event) {
  if (!OnWheel) {
    QWidget::wheelEvent(event);
    return;
  }
  OnWheel(event->position().toPoint(), event->angleDelta(), event->modifiers());
  event->accept();
}
