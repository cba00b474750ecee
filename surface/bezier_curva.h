// Curve-node container every buffer carries; nothing adds nodes yet, the destructor frees any.
#pragma once

#include <cstdint>

class cBezierCurva {
 public:
  struct Node {
    Node* next;
  };

  cBezierCurva(int32_t width, int32_t height, uint8_t bytesPerPixel)
      : width_(width), height_(height), bytesPerPixel_(bytesPerPixel) {}
  ~cBezierCurva() {
    while (first_) {
      Node* next = first_->next;
      delete first_;
      first_ = next;
    }
  }
  cBezierCurva(const cBezierCurva&) = delete;
  cBezierCurva& operator=(const cBezierCurva&) = delete;

 private:
  int32_t width_;
  int32_t height_;
  uint8_t bytesPerPixel_;
  Node* first_ = nullptr;
  int32_t value0_ = 0;
  int32_t value1_ = 0;
};
