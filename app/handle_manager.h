// The on-screen edit handles of the handle tools (golden-ratio frame, crop, transform, frame, album
// objects): the grips' places as last drawn, the hit test, the drag of an axis-aligned rectangle,
// and the drawing of the outline, the grips and the transform's control points on the canvas.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/tool_modes.h"
#include "surface/clist.h"

class TCanvas;
struct s_TavrixPoint;

// One grip: where it was last drawn (view pixels, right and bottom exclusive) and which grip it is.
struct s_GestHandles {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int16_t key = 0;
};

// left, top, right, bottom, width, height.
struct s_HandleRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0, width = 0, height = 0;
  bool operator==(const s_HandleRect&) const = default;
};

class CHandleManager {
 public:
  // Bound to the window's scroll offsets (zoomed pixels) and zoom; none is owned.
  CHandleManager(const int32_t* scrollX, const int32_t* scrollY, const double* zoom);
  ~CHandleManager();
  CHandleManager(const CHandleManager&) = delete;
  CHandleManager& operator=(const CHandleManager&) = delete;

  // An empty handle list when there is none.
  void CreateList();
  // Frees the handles and the list.
  void Clear();
  // Appends the grips of `set` (9: keys 0-8, 10: keys 0-9) to the list; the angle becomes 0.
  void CreateHandles(int32_t set);
  // Normalises `rect` (left, top, right, bottom) in place and records it for the grip `key`.
  void SetHandleRect(int16_t key, int32_t (&rect)[4]);
  // The first grip in list order whose rectangle holds the view point; null when none.
  s_GestHandles* HitTest(int32_t x, int32_t y) const;
  // The rectangle after a drag of `key` by (dx, dy) image pixels from the grab rectangle; Shift
  // keeps the proportions of a corner drag.
  static s_HandleRect HandleGesture(const s_HandleRect& grab, int16_t key, int32_t dx, int32_t dy, TShiftState shift);
  // Draws the outline and grips of one object on `canvas` (pen colour the caller's) and records the
  // grips: `rect` (left, top, right, bottom) or `quad` (four corners), image pixels.
  void DrawHandles(TCanvas* canvas, const int32_t* rect, const s_TavrixPoint* quad, double angle, int pen);
  // A hollow 10-pixel square around every control point.
  void DrawPoints(TCanvas* canvas, const cList<s_TavrixPoint*>* points, int32_t originX, int32_t originY, float scaleX,
                  float scaleY);

  int32_t HandleCount() const { return handleCount_; }
  bool HasList() const { return hasList_; }
  const std::vector<std::unique_ptr<s_GestHandles>>& Handles() const { return handles_; }
  double* AngleAddress() { return &angle_; }
  double Angle() const { return angle_; }

  s_HandleRect grabRect;
  s_GestHandles* grabbed = nullptr;

 private:
  int32_t ViewX(double imageX) const;
  int32_t ViewY(double imageY) const;
  void Record(int16_t key, int32_t x, int32_t y);

  const int32_t* scrollX_;
  const int32_t* scrollY_;
  const double* zoom_;
  int32_t handleCount_ = 0;
  bool hasList_ = false;
  std::vector<std::unique_ptr<s_GestHandles>> handles_;
  int32_t originX_ = 0, originY_ = 0;
  float scaleX_ = 1.0f, scaleY_ = 1.0f;
  double angle_ = 0.0;
};

// The window's handle manager, made by its constructor.
extern CHandleManager* gHandleManager;
