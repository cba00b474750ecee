#include "app/canvas_view.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <vector>

namespace {

// A 3 x 2 BGRA picture with a padded stride, every pixel distinct. The view's fourth byte carries the
// image's alpha or cursor data, never coverage: the canvas shows every pixel opaque.
struct SmallPicture {
  static constexpr int32_t kStride = 16;
  std::vector<uint8_t> bytes = std::vector<uint8_t>(2 * kStride, 0xEE);
  SmallPicture() {
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) {
        uint8_t* p = &bytes[y * kStride + x * 4];
        p[0] = static_cast<uint8_t>(10 + x);  // B
        p[1] = static_cast<uint8_t>(20 + y);  // G
        p[2] = static_cast<uint8_t>(30 + x + y);  // R
        p[3] = static_cast<uint8_t>(x * 100 + y);
      }
    }
  }
  static QRgb Expected(int x, int y) { return qRgba(30 + x + y, 20 + y, 10 + x, 255); }
};

TEST(CanvasView, PresentedPictureIsPaintedOneToOneAtTheCorner) {
  TImgMain canvas;
  canvas.resize(5, 4);
  EXPECT_EQ(canvas.CanvasWidth(), 5);
  EXPECT_EQ(canvas.CanvasHeight(), 4);
  SmallPicture picture;
  canvas.Present(picture.bytes.data(), 3, 2, SmallPicture::kStride);
  const QImage painted = canvas.grab().toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(painted.size(), QSize(5, 4));
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(painted.pixel(x, y), SmallPicture::Expected(x, y)) << x << "," << y;
  }
  EXPECT_EQ(painted.pixel(4, 3), painted.pixel(3, 0));  // uncovered canvas keeps one background colour
  EXPECT_NE(painted.pixel(3, 0), SmallPicture::Expected(2, 0));
}

TEST(CanvasView, PresentIsClippedToTheCanvasAndIgnoresBadPictures) {
  TImgMain canvas;
  canvas.SetCanvasSize(2, 1);
  SmallPicture picture;
  canvas.Present(picture.bytes.data(), 3, 2, SmallPicture::kStride);
  ASSERT_EQ(canvas.Picture().size(), QSize(2, 1));
  EXPECT_EQ(canvas.Picture().pixel(1, 0), SmallPicture::Expected(1, 0));
  const QImage before = canvas.Picture();
  canvas.Present(nullptr, 3, 2, SmallPicture::kStride);
  canvas.Present(picture.bytes.data(), 3, 2, 8);  // stride shorter than a row
  canvas.Present(picture.bytes.data(), -1, 2, SmallPicture::kStride);
  EXPECT_EQ(canvas.Picture(), before);
  canvas.SetCanvasSize(0, 0);
  canvas.Present(picture.bytes.data(), 3, 2, SmallPicture::kStride);  // nothing to draw on, nothing happens
  EXPECT_EQ(canvas.CanvasWidth(), 0);
}

TEST(CanvasView, PaintAsksForTheLastRenderingFirst) {
  TImgMain canvas;
  canvas.resize(3, 2);
  SmallPicture picture;
  int asked = 0;
  canvas.OnPaint = [&] {
    ++asked;
    canvas.Present(picture.bytes.data(), 3, 2, SmallPicture::kStride);
  };
  const QImage painted = canvas.grab().toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(painted.pixel(2, 1), SmallPicture::Expected(2, 1));
}

}  // namespace
