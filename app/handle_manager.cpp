/*
 * Draws an object's edit grips in view pixels, remembers where each was drawn, and answers which
 * grip lies under a point and how a drag changes the rectangle. CreateList comes first, then
 * CreateHandles; each DrawHandles call then refreshes the stored places that HitTest searches.
 * Scroll and zoom are read through pointers at the moment of drawing, so after either changes the
 * stored places are out of date until the next drawing. HandleGesture stands apart from this state
 * and works from its arguments alone.
 */
#include "app/handle_manager.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "engine/project.h"
#include "platform/vcl/graphics.h"

CHandleManager* gHandleManager = nullptr;

namespace {

// The middle of two view values, the division truncated toward zero.
int32_t Mid(int32_t a, int32_t b) { return a + (b - a) / 2; }

// Saturates, because casting an out-of-range double to int32_t is undefined. The negated
// comparisons also catch NaN, which gives INT32_MIN.
int32_t Trunc(double v) {
  if (!(v > -2147483648.0)) return INT32_MIN;
  if (!(v < 2147483647.0)) return INT32_MAX;
  return static_cast<int32_t>(v);
}

// Turns (x, y) about the origin by `angle` degrees, each product truncated on its own.
TPoint Turn(int32_t x, int32_t y, double angle) {
  const double a = angle * std::numbers::pi / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  // Separate truncation pulls the result toward the origin: (-5, -5) turned by 45 degrees gives -3
  // - -3 = 0 and -3 + -3 = -6, so (0, -6) and not (0, -7).
  return {Trunc(x * c) - Trunc(y * s), Trunc(x * s) + Trunc(y * c)};
}

}  // namespace

CHandleManager::CHandleManager(const int32_t* scrollX, const int32_t* scrollY, const double* zoom)
    : scrollX_(scrollX), scrollY_(scrollY), zoom_(zoom) {}

CHandleManager::~CHandleManager() {
  Clear();
  if (gHandleManager == this) gHandleManager = nullptr;
}

void CHandleManager::CreateList() { hasList_ = true; }

void CHandleManager::Clear() {
  if (!hasList_) return;
  // HitTest hands out pointers to the handles held here, so grabbed is dropped before the handle
  // it may point to is freed.
  grabbed = nullptr;
  handles_.clear();
  hasList_ = false;
}

void CHandleManager::CreateHandles(int32_t set) {
  handleCount_ = 0;
  angle_ = 0.0;
  // A set other than 10 gives nine grips. Because grips are appended, a list that already has some
  // needs Clear and CreateList first, or SetHandleRect would keep finding the older grip of the
  // same key.
  const int16_t count = set == 10 ? 10 : 9;
  for (int16_t key = 0; key < count; ++key) {
    auto handle = std::make_unique<s_GestHandles>();
    handle->key = key;
    handles_.push_back(std::move(handle));
  }
  handleCount_ = count;
}

void CHandleManager::SetHandleRect(int16_t key, int32_t (&rect)[4]) {
  if (!hasList_) return;
  if (rect[2] < rect[0]) std::swap(rect[0], rect[2]);
  if (rect[3] < rect[1]) std::swap(rect[1], rect[3]);
  for (auto& handle : handles_) {
    if (handle->key != key) continue;
    handle->left = rect[0];
    handle->top = rect[1];
    handle->right = rect[2];
    handle->bottom = rect[3];
    return;
  }
}

s_GestHandles* CHandleManager::HitTest(int32_t x, int32_t y) const {
  if (!hasList_) return nullptr;
  // Key order decides overlaps, so on a tiny object corner 0 wins over centre 8. A grip not yet
  // drawn is 0, 0, 0, 0 and holds no point.
  for (const auto& handle : handles_)
    if (handle->left <= x && x < handle->right && handle->top <= y && y < handle->bottom) return handle.get();
  return nullptr;
}

s_HandleRect CHandleManager::HandleGesture(const s_HandleRect& grab, int16_t key, int32_t dx, int32_t dy,
                                           TShiftState shift) {
  s_HandleRect r = grab;
  const int64_t grabHeight = static_cast<int64_t>(grab.bottom) - grab.top;
  const bool keep = (shift & ssShift) && grabHeight != 0;
  float ratio = 1.0f;
  if (keep) {
    ratio = static_cast<float>(static_cast<double>(static_cast<int64_t>(grab.right) - grab.left) /
                               static_cast<double>(grabHeight));
    // A zero-width grab would otherwise make the width-led branch below divide by zero.
    if (ratio == 0.0f) ratio = 0.1f;
  }
  switch (key) {
    case 0: r.left += dx, r.top += dy; break;
    case 1: r.top += dy; break;
    case 2: r.right += dx, r.top += dy; break;
    case 3: r.left += dx; break;
    case 4: r.right += dx, r.bottom += dy; break;
    case 5: r.bottom += dy; break;
    case 6: r.left += dx, r.bottom += dy; break;
    case 7: r.right += dx; break;
    case 8: r.left += dx, r.right += dx, r.top += dy, r.bottom += dy; break;
    default: break;
  }
  const bool corner = key == 0 || key == 2 || key == 4 || key == 6;
  if (keep && corner) {
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    if (h == 0 || static_cast<float>(w) / static_cast<float>(h) != ratio) {
      int32_t newWidth, newHeight;
      // The signed comparison picks the leading side. With a 200 x 100 grab, key 4 and (50, 10)
      // the size is 250 x 110, so height 110 leads and the width becomes 220; with (10, 50) width
      // 210 leads and the height becomes 105.
      if (dx >= dy) {
        newHeight = h;
        newWidth = Trunc(h * static_cast<double>(ratio));
      } else {
        newWidth = w;
        newHeight = Trunc(w / static_cast<double>(ratio));
      }
      switch (key) {
        case 0: r.left = r.right - newWidth, r.top = r.bottom - newHeight; break;
        case 2: r.right = r.left + newWidth, r.top = r.bottom - newHeight; break;
        case 4: r.right = r.left + newWidth, r.bottom = r.top + newHeight; break;
        default: r.left = r.right - newWidth, r.bottom = r.top + newHeight; break;
      }
    }
  }
  // A grip dragged past the opposite edge turns the rectangle over: left 130 with right 100
  // becomes 100 to 130, width 30.
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  r.width = r.right - r.left;
  r.height = r.bottom - r.top;
  return r;
}

int32_t CHandleManager::ViewX(double imageX) const { return Trunc(imageX * *zoom_ - *scrollX_); }
int32_t CHandleManager::ViewY(double imageY) const { return Trunc(imageY * *zoom_ - *scrollY_); }

void CHandleManager::Record(int16_t key, int32_t x, int32_t y) {
  int32_t rect[4] = {x - 5, y - 5, x + 5, y + 5};
  SetHandleRect(key, rect);
}

void CHandleManager::DrawHandles(TCanvas* canvas, const int32_t* rect, const s_TavrixPoint* quad, double angle,
                                 int pen) {
  if (!canvas || (!rect && !quad)) return;
  canvas->Brush.Style = bsClear;
  canvas->Pen.Style = static_cast<TPenStyle>(pen);
  // In XOR mode drawing the same shapes a second time takes them off again, provided place, pen
  // and angle are unchanged.
  canvas->Pen.Mode = pmXor;
  angle_ = std::fmod(angle, 360.0);
  if (rect) {
    const int32_t l = ViewX(rect[0]), t = ViewY(rect[1]), r = ViewX(rect[2]), b = ViewY(rect[3]);
    canvas->Rectangle(l, t, r, b);
    const int32_t mx = Mid(l, r), my = Mid(t, b);
    const struct {
      int16_t key;
      int32_t x, y;
    } grips[] = {{0, l, t}, {2, r, t}, {6, l, b}, {4, r, b}, {1, mx, t}, {5, mx, b}, {3, l, my}, {7, r, my}, {8, mx, my}};
    for (const auto& grip : grips) {
      canvas->Rectangle(grip.x - 5, grip.y - 5, grip.x + 5, grip.y + 5);
      Record(grip.key, grip.x, grip.y);
    }
    if (handleCount_ == 10) {
      canvas->Ellipse(mx - 5, my - 35, mx + 5, my - 25);
      int32_t circle[4] = {mx - 5, my - 35, mx + 5, my - 25};
      SetHandleRect(9, circle);
    }
    return;
  }
  TPoint p[10];
  // The corners must run round the outline from grip 0 through 2 and 4 to 6, because the midpoints
  // and the key table below rely on that order.
  for (int i = 0; i < 4; ++i) p[i] = {ViewX(quad[i].x), ViewY(quad[i].y)};
  auto mid = [](TPoint a, TPoint b) { return TPoint(Mid(a.x(), b.x()), Mid(a.y(), b.y())); };
  p[4] = mid(p[0], p[1]);
  p[5] = mid(p[2], p[3]);
  p[6] = mid(p[0], p[3]);
  p[7] = mid(p[1], p[2]);
  p[8] = mid(p[0], p[2]);
  // The tenth grip sits 30 pixels from the centre: above it at 0 degrees, and at 90 degrees (0,
  // -30) turns to (30, 0), to its right.
  p[9] = p[8] + Turn(0, -30, angle_);
  canvas->MoveTo(p[0].x(), p[0].y());
  for (int i : {1, 2, 3, 0}) canvas->LineTo(p[i].x(), p[i].y());
  TPoint square[4];
  const int32_t offsets[4][2] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
  for (int i = 0; i < 4; ++i) square[i] = Turn(offsets[i][0], offsets[i][1], angle_);
  const struct {
    int16_t key;
    int index;
  } grips[] = {{0, 0}, {2, 1}, {4, 2}, {6, 3}, {1, 4}, {5, 5}, {3, 6}, {7, 7}, {8, 8}};
  for (const auto& grip : grips) {
    const TPoint c = p[grip.index];
    canvas->MoveTo(c.x() + square[0].x(), c.y() + square[0].y());
    for (int i : {1, 2, 3, 0}) canvas->LineTo(c.x() + square[i].x(), c.y() + square[i].y());
    Record(grip.key, c.x(), c.y());
  }
  if (handleCount_ == 10) {
    canvas->Ellipse(p[9].x() - 5, p[9].y() - 5, p[9].x() + 5, p[9].y() + 5);
    Record(9, p[9].x(), p[9].y());
  }
}

void CHandleManager::DrawPoints(TCanvas* canvas, const cList<s_TavrixPoint*>* points, int32_t originX, int32_t originY,
                                float scaleX, float scaleY) {
  if (!canvas || !points || !points->GetHead()) return;
  originX_ = originX;
  originY_ = originY;
  scaleX_ = scaleX;
  scaleY_ = scaleY;
  canvas->Brush.Style = bsClear;
  for (auto* e = points->GetHead(); e; e = e->next) {
    if (!e->item) continue;
    // Origin and scale place the point in the image, then zoom and scroll in the view: origin 10,
    // x 20, scale 0.5, zoom 2 and scroll 5 give (10 + 10) * 2 - 5 = 35.
    const double x = (originX_ + e->item->x * static_cast<double>(scaleX_)) * *zoom_ - *scrollX_;
    const double y = (originY_ + e->item->y * static_cast<double>(scaleY_)) * *zoom_ - *scrollY_;
    canvas->Rectangle(Trunc(x - 5), Trunc(y - 5), Trunc(x + 5), Trunc(y + 5));
  }
}
