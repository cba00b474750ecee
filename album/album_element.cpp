/*
 * Computes the new corners, centre, scale and angle of a container from the pointer position of a
 * handle drag. A container's base size times its scale is its size on the page, and its four
 * corners are stored already turned. TransformElement works on one container; TransformObject runs
 * it on the frame and then carries the mask and image by the same change. Two things live on
 * between calls: the captured scale ratio for proportional drags, and the last handle with its
 * rotation centre, which a call with handle -1 closes.
 */
#include "album/album_element.h"

#include <cmath>
#include <numbers>

#include "album/album_container_edits.h"

namespace {

// Coordinates are held in 64 bits so that sums and differences of 32-bit points cannot overflow.
struct Pt {
  int64_t x, y;
};

// Turns p about c, clockwise on a page whose y grows downwards: (10, 0) turned by 90 about the
// origin gives (0, 10). Each product is cut to a whole number on its own, so repeated turns would
// add up rounding errors.
Pt Turn(Pt p, Pt c, double degrees) {
  const double a = degrees * std::numbers::pi / 180.0;
  const double ca = std::cos(a), sa = std::sin(a);
  const double dx = double(p.x - c.x), dy = double(p.y - c.y);
  return {c.x + TruncToInt32(dx * ca) - TruncToInt32(dy * sa), c.y + TruncToInt32(dx * sa) + TruncToInt32(dy * ca)};
}

Pt Of(const s_Point& p) { return {p.x, p.y}; }

// Distance of m from the line through q and r; from q itself when the two points coincide.
int64_t LineDistance(Pt m, Pt q, Pt r) {
  const double ex = double(r.x - q.x), ey = double(r.y - q.y);
  const double len2 = ex * ex + ey * ey;
  Pt f = q;
  if (len2 > 0) {
    // t is not limited to 0..1, so the distance is to the endless line and not just to the edge
    // between q and r.
    const double t = ((double(m.x - q.x)) * ex + (double(m.y - q.y)) * ey) / len2;
    f = {TruncToInt32(double(q.x) + ex * t), TruncToInt32(double(q.y) + ey * t)};
  }
  const double dx = double(f.x - m.x), dy = double(f.y - m.y);
  return TruncToInt32(std::sqrt(dx * dx + dy * dy));
}

// Crossing of the diagonals P0-P2 and P1-P3; false when they do not cross.
bool DiagonalCrossing(const s_Point* p, Pt& out) {
  const double den = double(p[3].y - p[1].y) * (p[2].x - p[0].x) - double(p[3].x - p[1].x) * (p[2].y - p[0].y);
  const double na = double(p[3].x - p[1].x) * (p[0].y - p[1].y) - double(p[3].y - p[1].y) * (p[0].x - p[1].x);
  const double nb = double(p[2].x - p[0].x) * (p[0].y - p[1].y) - double(p[2].y - p[0].y) * (p[0].x - p[1].x);
  constexpr double kTolerance = 0.0001;
  auto same = [](const s_Point& a, const s_Point& b) { return a.x == b.x && a.y == b.y; };
  // A den near zero means parallel diagonals, as in a frame collapsed to a line. If na or nb is
  // not near zero as well, they lie on separate lines and cannot meet.
  if (std::fabs(den) < kTolerance) {
    if (std::fabs(na) >= kTolerance || std::fabs(nb) >= kTolerance) return false;
    if (same(p[0], p[1]) || same(p[0], p[3])) out = Of(p[0]);
    else if (same(p[2], p[3]) || same(p[2], p[1])) out = Of(p[2]);
    else out = {0, 0};
    return true;
  }
  const double ua = na / den, ub = nb / den;
  if (ua < 0 || ua > 1 || ub < 0 || ub > 1) return false;
  out = {TruncToInt32(p[0].x + ua * (p[2].x - p[0].x)), TruncToInt32(p[0].y + ua * (p[2].y - p[0].y))};
  return true;
}

// Angle that points from centre x to pointer m: 0 straight up, 90 right, 180 down, 225 at the
// lower left, and -90 straight left.
double PointerAngle(Pt x, Pt m) {
  const double dx = double(x.x - m.x), dy = double(m.y - x.y);
  if (dy == 0) return dx < 0 ? 90.0 : -90.0;
  if (dx == 0) return dy > 0 ? 180.0 : 0.0;
  const double a = std::atan(std::fabs(dx) / dy) * 180.0 / std::numbers::pi;
  if (dx > 0 && dy > 0) return a + 180.0;
  if (dx > 0) return a;
  if (dy < 0) return -a;
  return 180.0 - a;
}

}  // namespace

CTavrix_PhotoAlbumElement::CTavrix_PhotoAlbumElement(CTavrixOzm* e, s_TavrixPhotoAlbumProject* p, double ratio)
    : keepRatio(ratio), engine(e), project(p) {}

s_TavrixPhotoAlbumContainer* CTavrix_PhotoAlbumElement::GetContainer(uint8_t type) const {
  s_TavrixPhotoAlbumObject* o = project->selectedObject;
  if (!o) return nullptr;
  return type == 2 ? o->mask : type == 3 ? o->image : o->frame;
}

void CTavrix_PhotoAlbumElement::TransformElement(uint8_t type, const int32_t* position, double* angle,
                                                 int32_t handle, int32_t keep, int32_t noMove) {
  // Forgetting the handle makes the next rotation capture a fresh centre.
  if (handle == -1) {
    lastHandle = -1;
    return;
  }
  s_TavrixPhotoAlbumContainer* c = GetContainer(type);
  // Without a container, a base size to scale, or a known handle there is nothing to transform.
  if (!c || !position || !angle || handle < 0 || handle > 9 || c->width < 1 || c->height < 1) return;
  const Pt m{position[0], position[1]};
  const double w = c->width, h0 = c->height;
  const s_Point* P = c->points;
  int64_t W = TruncToInt32(w * c->scaleX), H = TruncToInt32(h0 * c->scaleY);
  double A = *angle;
  const bool corner = handle <= 6 && handle % 2 == 0;
  if (corner) {
    // Corner handles 0, 2, 4 and 6 are points 0 to 3, and the corner that stays put is the one two
    // further on. Turning the diagonal back by the angle makes it upright, so its extents are the
    // size: at 90 degrees, pointer (0, 0) and fixed corner (100, 50) give W 50 and H 100.
    static constexpr int kFixed[4] = {2, 3, 0, 1};
    const Pt s0 = m, s1 = Of(P[kFixed[handle / 2]]);
    const Pt mid{s0.x + HalfOf(s1.x - s0.x), s0.y + HalfOf(s1.y - s0.y)};
    const Pt t0 = Turn(s0, mid, -A), t1 = Turn(s1, mid, -A);
    W = std::llabs(t1.x - t0.x);
    H = std::llabs(t1.y - t0.y);
  } else if (handle == 1) {
    H = LineDistance(m, Of(P[3]), Of(P[2]));
  } else if (handle == 3) {
    // Measured from the edge P1-P2, so handle 3 drags the side P0-P3, and handle 7 below is its
    // counterpart.
    W = LineDistance(m, Of(P[1]), Of(P[2]));
  } else if (handle == 5) {
    H = LineDistance(m, Of(P[0]), Of(P[1]));
  } else if (handle == 7) {
    W = LineDistance(m, Of(P[0]), Of(P[3]));
  } else if (handle == 9) {
    Pt x;
    if (!DiagonalCrossing(P, x)) x = m;
    A = PointerAngle(x, m);
    *angle = A;
  }
  // Proportional drags hold a captured ratio; without one (0 or below) they act as free drags.
  if (!corner || keep != 1 || keepRatio <= 0) keep = 0;
  W = std::max<int64_t>(W, 1);
  H = std::max<int64_t>(H, 1);
  // A drag that is not proportional drops the ratio, which lets SetTransformRatio capture a new
  // one.
  if (keep != 1) keepRatio = 0.0;
  if (keep == 1) {
    // The ratio relates the two scales, not the pixel sizes. With ratio 1 the smaller factor is
    // kept: base 200 x 100 and a drag to 300 x 125 give factors 1.5 and 1.25, so the result is 250
    // x 125.
    double fx = double(W) / w, fy = double(H) / h0;
    if (fx / fy != keepRatio) {
      if (fx >= fy) fx = fy * keepRatio;
      else fy = fx / keepRatio;
      W = TruncToInt32(w * fx);
      H = TruncToInt32(h0 * fy);
    }
  }
  W = std::max<int64_t>(W, 1);
  H = std::max<int64_t>(H, 1);
  const Pt origin{0, 0};
  Pt q[4];
  q[0] = {-HalfOf(W), -HalfOf(H)};
  q[1] = {q[0].x + W, q[0].y};
  q[2] = {q[0].x + W, q[0].y + H};
  q[3] = {q[0].x, q[0].y + H};
  for (Pt& p : q) p = Turn(p, origin, A);
  Pt offset{0, 0};
  // The rebuilt rectangle lies round the origin; for a resize the offset puts its fixed corner
  // back on the place that corner had before the drag.
  switch (handle) {
    case 0: case 1: offset = {P[2].x - q[2].x, P[2].y - q[2].y}; break;
    case 2: offset = {P[3].x - q[3].x, P[3].y - q[3].y}; break;
    case 3: case 6: offset = {P[1].x - q[1].x, P[1].y - q[1].y}; break;
    case 4: case 5: case 7: offset = {P[0].x - q[0].x, P[0].y - q[0].y}; break;
    case 8: {
      for (int i = 0; i < 4; ++i) q[i] = Of(P[i]);
      Pt x;
      if (noMove != 1) offset = DiagonalCrossing(P, x) ? Pt{m.x - x.x, m.y - x.y} : Pt{0, 0};
      W = TruncToInt32(w * c->scaleX);
      H = TruncToInt32(h0 * c->scaleY);
      break;
    }
    case 9: {
      // The centre is taken once per rotation, because recomputing it from rounded corners at each
      // step could let the frame drift.
      if (lastHandle != 9) {
        Pt x;
        if (!DiagonalCrossing(P, x)) x = m;
        rotationCentre = {SaturateInt32(x.x), SaturateInt32(x.y)};
      }
      const Pt ctr = Of(rotationCentre);
      W = TruncToInt32(w * c->scaleX);
      H = TruncToInt32(h0 * c->scaleY);
      q[0] = {ctr.x - HalfOf(W), ctr.y - HalfOf(H)};
      q[1] = {q[0].x + W, ctr.y - HalfOf(H)};
      q[2] = {q[0].x + W, q[0].y + H};
      q[3] = {ctr.x - HalfOf(W), q[0].y + H};
      for (Pt& p : q) p = Turn(p, ctr, A);
      break;
    }
  }
  int64_t sx = 0, sy = 0;
  for (int i = 0; i < 4; ++i) {
    c->points[i] = {SaturateInt32(q[i].x + offset.x), SaturateInt32(q[i].y + offset.y)};
    sx += c->points[i].x;
    sy += c->points[i].y;
  }
  c->center = {SaturateInt32(sx / 4), SaturateInt32(sy / 4)};
  c->scaleX = double(W) / w;
  c->scaleY = double(H) / h0;
  c->angle = A;
  lastHandle = handle;
}

void CTavrix_PhotoAlbumElement::TransformObject(const int32_t* position, double* angle, int32_t handle, int32_t keep,
                                                int32_t noMove) {
  s_TavrixPhotoAlbumObject* o = project->selectedObject;
  if (!o) return;
  s_TavrixPhotoAlbumContainer* f = o->frame;
  const s_Point f0 = f->center;
  const double s0x = f->scaleX, s0y = f->scaleY;
  // Offsets must be taken before the frame is transformed, which overwrites its centre.
  const Pt off[2] = {{int64_t(f0.x) - o->mask->center.x, int64_t(f0.y) - o->mask->center.y},
                     {int64_t(f0.x) - o->image->center.x, int64_t(f0.y) - o->image->center.y}};
  TransformElement(1, position, angle, handle, keep, noMove);
  const s_Point f1 = f->center;
  // A frame without a scale gives no ratio: the others keep their size.
  const double rx = s0x != 0 ? f->scaleX / s0x : 1.0;
  const double ry = s0y != 0 ? f->scaleY / s0y : 1.0;
  const double B = f->angle;
  s_TavrixPhotoAlbumContainer* carried[2] = {o->mask, o->image};
  for (int i = 0; i < 2; ++i) {
    s_TavrixPhotoAlbumContainer* c = carried[i];
    c->scaleX *= rx;
    c->scaleY *= ry;
    // A plain shift copies the frame's movement exactly. After a resize the offset is scaled
    // instead: a mask 20 to the right of the frame's centre ends 30 to the right when rx is 1.5.
    if (rx == 1.0 && ry == 1.0)
      c->center = {SaturateInt32(int64_t(c->center.x) + f1.x - f0.x), SaturateInt32(int64_t(c->center.y) + f1.y - f0.y)};
    else
      c->center = {SaturateInt32(f1.x - int64_t(TruncToInt32(off[i].x * rx))),
                   SaturateInt32(f1.y - int64_t(TruncToInt32(off[i].y * ry)))};
    const int64_t W = TruncToInt32(c->width * c->scaleX), H = TruncToInt32(c->height * c->scaleY);
    const Pt q[4] = {{-HalfOf(W), -HalfOf(H)}, {HalfOf(W), -HalfOf(H)}, {HalfOf(W), HalfOf(H)}, {-HalfOf(W), HalfOf(H)}};
    for (int k = 0; k < 4; ++k) {
      const Pt t = Turn(q[k], {0, 0}, B);
      c->points[k] = {SaturateInt32(t.x + c->center.x), SaturateInt32(t.y + c->center.y)};
    }
  }
}

void CTavrix_PhotoAlbumElement::SetTransformRatio(uint8_t type) {
  if (keepRatio > 0.000001) return;
  s_TavrixPhotoAlbumContainer* c = GetContainer(type);
  if (c && c->scaleY != 0) keepRatio = c->scaleX / c->scaleY;
}

void CTavrix_PhotoAlbumElement::Clear(uint8_t type) {
  ClearContainer(GetContainer(type));
}

double* CTavrix_PhotoAlbumElement::GetAngle(uint8_t type) {
  s_TavrixPhotoAlbumContainer* c = GetContainer(type);
  return c ? &c->angle : nullptr;
}

cList<s_Point*>* CTavrix_PhotoAlbumElement::GetPointList(uint8_t type) {
  s_TavrixPhotoAlbumContainer* c = GetContainer(type);
  return c ? c->pointList : nullptr;
}

s_Point* CTavrix_PhotoAlbumElement::GetPoints(uint8_t type) {
  s_TavrixPhotoAlbumContainer* c = GetContainer(type);
  return c ? c->points : nullptr;
}

s_AlbumRect* CTavrix_PhotoAlbumElement::GetRect(uint8_t type) {
  s_TavrixPhotoAlbumContainer* c = GetContainer(type);
  // Without a container the result is whatever the last call left, at first all zeros.
  if (!c) return &rect;
  // The rectangle is upright and ignores the angle; one member holds it, so the next call
  // overwrites it.
  const int64_t w = TruncToInt32(c->width * c->scaleX), h = TruncToInt32(c->height * c->scaleY);
  const int64_t left = c->center.x - HalfOf(w), top = c->center.y - HalfOf(h);
  rect = {SaturateInt32(left), SaturateInt32(top), SaturateInt32(left + w), SaturateInt32(top + h),
          SaturateInt32(w), SaturateInt32(h)};
  return &rect;
}
