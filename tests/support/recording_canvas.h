// A canvas for the engine's view that keeps the last picture it was shown.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/paint_target.h"

namespace tvx::test {

class RecordingCanvas : public IPaintTarget {
 public:
  int32_t CanvasWidth() const override { return width; }
  int32_t CanvasHeight() const override { return height; }
  void SetCanvasSize(int32_t w, int32_t h) override {
    width = w;
    height = h;
  }
  void Present(const uint8_t* bgra, int32_t w, int32_t h, int32_t stride) override {
    ++presented;
    shownW = w;
    shownH = h;
    pixels.assign(size_t(w) * h, 0);
    for (int32_t y = 0; y < h; ++y) std::memcpy(&pixels[size_t(y) * w], bgra + size_t(y) * stride, size_t(w) * 4);
  }
  // B, G, R, A of a shown pixel in one value.
  uint32_t At(int x, int y) const { return pixels[size_t(y) * shownW + x]; }

  int32_t width = 0, height = 0, shownW = 0, shownH = 0, presented = 0;
  std::vector<uint32_t> pixels;
};

}  // namespace tvx::test
