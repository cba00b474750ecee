// The engine's line drawing (lasso, composition guides) on a vcl canvas: imgMain's, in the window.
#pragma once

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
  void SetPenWidth(int32_t) override {}
  void SetPenMode(PenMode mode) override { canvas_->Pen.Mode = mode == PenMode::Xor ? pmXor : pmCopy; }
  void MoveTo(int32_t x, int32_t y) override { canvas_->MoveTo(x, y); }
  void LineTo(int32_t x, int32_t y) override { canvas_->LineTo(x, y); }
  void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override {
    canvas_->Brush.Style = bsClear;
    canvas_->Rectangle(left, top, right, bottom);
  }

 private:
  TCanvas* canvas_;
};
