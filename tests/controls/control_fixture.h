// A shown, active form to hold the controls under test, and pixel reading of what they painted.
#pragma once

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>
#include <vector>

#include "platform/vcl/colors.h"
#include "platform/vcl/forms.h"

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

}  // namespace controls_test
