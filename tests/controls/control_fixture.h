// A shown, active form to hold the controls under test, and pixel reading of what they painted.
#pragma once

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>
#include <algorithm>
#include <vector>

#include "platform/vcl/colors.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/graphics.h"

namespace controls_test {

// Records the keys that reach the form itself.
class RecordingForm : public TForm {
 public:
  std::vector<int> keys;

 protected:
  void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

class ShownForm : public ::testing::Test {
 protected:
  static constexpr TColor kFormColor = 0x00D0E0F0;

  void SetUp() override {
    form.SetColor(kFormColor);
    form.resize(500, 300);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }

  RecordingForm form;
};

// The colour of a painted pixel.
inline TColor At(const QImage& image, int x, int y) { return FromQColor(QColor::fromRgb(image.pixel(x, y))); }

// What `widget` shows now.
inline QImage Shot(QWidget& widget) { return widget.grab().toImage(); }

// The smallest rectangle holding every pixel of `color` inside `area` (empty when there is none).
inline TRect InkBox(const QImage& image, TColor color, TRect area) {
  TRect box{area.Right, area.Bottom, area.Left, area.Top};
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x)
      if (At(image, x, y) == color) {
        box.Left = std::min(box.Left, x), box.Top = std::min(box.Top, y);
        box.Right = std::max(box.Right, x + 1), box.Bottom = std::max(box.Bottom, y + 1);
      }
  return box.Left < box.Right ? box : TRect{};
}

// Where `text` drawn at (0, 0) in `font` puts its ink: the offset of the ink box from the origin.
inline TRect InkOfText(const TFont& font, const QString& text) {
  TBitmap b(200, 60);
  b.Canvas()->Brush = {clWhite, bsSolid};
  b.Canvas()->FillRect({0, 0, 200, 60});
  b.Canvas()->Font = font;
  b.Canvas()->Font.Color = clBlack;
  b.Canvas()->Brush.Style = bsClear;
  b.Canvas()->TextOut(0, 0, text);
  return InkBox(b.Image(), clBlack, {0, 0, 200, 60});
}

// The diagonal cross-hatch pattern of the canvas: lines every 8 pixels from the picture's origin.
inline bool HatchAt(int x, int y) { return ((x + y) & 7) == 0 || ((x - y) & 7) == 0; }

}  // namespace controls_test
