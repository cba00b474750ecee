// The brush toolbars' buttons as the right frame draws them.
#include <QImage>

#include "app/brush_tool_button.h"
#include "app/frames.h"
#include "app_fixture.h"

namespace {

// Needs the whole main window because the drawing under test belongs to its right frame.
class BrushToolButtonTest : public tvx::test::MainWindowTest {};

TEST_F(BrushToolButtonTest, CheckedButtonsShowTheHotPictureInAWhiteFrame) {
  QImage normal(40, 40, QImage::Format_RGB32), hot(40, 40, QImage::Format_RGB32);
  normal.fill(qRgb(10, 20, 30));
  hot.fill(qRgb(200, 100, 50));
  const std::vector<QImage> images{normal, normal}, hotImages{hot, hot};
  TBrushToolButton button;
  button.resize(48, 48);
  button.setCheckable(true);
  // The button keeps pointers to these vectors, so they are declared before it and outlive it.
  button.Images = &images;
  button.HotImages = &hotImages;
  button.ImageIndex = 1;
  TframeMainRight* frame = window->frameMainRight;
  button.OnCustomDrawButton = [frame](TBrushToolButton* b, QPainter& p) {
    return frame->toolbarBrushCustomDrawButton(b, p);
  };
  auto shot = [&button] { return button.grab().toImage().convertToFormat(QImage::Format_RGB32); };

  QImage plain = shot();
  // A 40 pixel picture centred in 48 pixels leaves a margin of (48 - 40) / 2 = 4, so it covers
  // pixels 4 to 43.
  EXPECT_EQ(plain.pixel(4, 4), qRgb(10, 20, 30));
  EXPECT_EQ(plain.pixel(43, 43), qRgb(10, 20, 30));
  EXPECT_NE(plain.pixel(0, 0), qRgb(255, 255, 255));

  button.setChecked(true);
  QImage checked = shot();
  EXPECT_EQ(checked.pixel(20, 20), qRgb(200, 100, 50));
  // The frame runs along the outermost pixels, in the margin the picture leaves free.
  EXPECT_EQ(checked.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(checked.pixel(47, 47), qRgb(255, 255, 255));
  EXPECT_EQ(checked.pixel(47, 20), qRgb(255, 255, 255));

  // No picture for the index: only the frame is drawn.
  button.ImageIndex = 5;
  EXPECT_EQ(shot().pixel(0, 0), qRgb(255, 255, 255));
}

}  // namespace
