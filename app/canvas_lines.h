// The engine's line drawing (lasso, composition guides) on a vcl canvas: imgMain's, in the window.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "engine/line_canvas.h"
#include "platform/vcl/graphics.h"

class TCanvasLines : public CLineCanvas {
 public:
  explicit TCanvasLines(TCanvas* canvas) : canvas_(canvas) { canvas_->Brush.Style = bsClear; }
  void SetPenStyle(PenStyle style) override {
    canvas_->Pen.Style = style == PenStyle::Solid || style == PenStyle::InsideFrame ? psSolid
                         : style == PenStyle::Clear                                 ? psClear
                                                                                    : psDot;
  }
  // A wide pen is drawn as side-by-side one-pixel lines that share no pixel, so an XOR pen still
  // shows every one of them.
  void SetPenWidth(int32_t width) override { width_ = width < 1 ? 1 : width; }
  void SetPenMode(PenMode mode) override { canvas_->Pen.Mode = mode == PenMode::Xor ? pmXor : pmCopy; }
  void MoveTo(int32_t x, int32_t y) override {
    x_ = x;
    y_ = y;
    canvas_->MoveTo(x, y);
  }
  void LineTo(int32_t x, int32_t y) override {
    // Copies beside a steep line go sideways, beside a flat one up and down.
    const bool flat = std::abs(int64_t(x) - x_) >= std::abs(int64_t(y) - y_);
    for (int32_t i = 0; i < width_; ++i) {
      const int32_t o = i - (width_ - 1) / 2;
      canvas_->MoveTo(flat ? x_ : x_ + o, flat ? y_ + o : y_);
      canvas_->LineTo(flat ? x : x + o, flat ? y + o : y);
    }
    MoveTo(x, y);
  }
  void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override {
    canvas_->Brush.Style = bsClear;
    for (int32_t i = 0; i < width_; ++i) {
      const int32_t o = i - (width_ - 1) / 2;
      canvas_->Rectangle(left - o, top - o, right + o, bottom + o);
    }
  }

 private:
  TCanvas* canvas_;
  int32_t width_ = 1;
  int32_t x_ = 0, y_ = 0;
};
