// Placing the transform and frame overlays with the canvas's handles, and writing them into the photo.
#include "engine/transform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/surface.h"
#include "engine/tavrix_ozm.h"
#include "formats/file_format.h"
#include "formats/format_codes.h"
#include "surface/clist.h"
#include "surface/copy_rect.h"
#include "surface/surface_data.h"
#include "surface/surface_resize.h"
#include "surface/surface_rotate.h"
#include "surface/surface_undo_redo.h"

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
constexpr uint8_t kBicubic = 3;
constexpr uint8_t kQualityRotation = 1;
// Texture coordinates in the order of the quad's corners: top-left, top-right, bottom-right,
// bottom-left.
const float kUnitSquare[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// One drag at a time over both overlays: the last handle, keep-ratio and hold flags, and the centre of
// the rotation under way.
struct s_OverlayDrag {
  int32_t lastHandle = -1;
  int32_t lastKeep = 0;
  int32_t lastHold = 0;
  s_TavrixPoint rotationCentre;
};
// Shared by the transform and the frame, so a drag has to be ended with handle -1 before another
// starts; otherwise a second rotation would reuse the first one's centre.
s_OverlayDrag gDrag;

// The callers pass differences of integer products, so this in effect tests for exactly zero.
bool NearZero(float v) { return v > -0.0001f && v < 0.0001f; }

// A scaled side in 64 bits, truncated toward zero; 0 for what does not fit.
int64_t ScaledSide(int32_t side, double scale) {
  const double v = side * scale;
  // The comparisons are negated so that a NaN also gives 0. A side of 1000 at scale 0.3335 gives
  // 333.
  if (!(v < 2147483647.0) || !(v > -2147483648.0)) return 0;
  return static_cast<int64_t>(v);
}

bool SizeWritable(int64_t w, int64_t h) { return w >= 1 && h >= 1 && CSurfaceData::SizeAllowed(w, h); }

// Distance from m to the line through a and b, by the foot of the perpendicular.
int32_t DistanceToLine(s_TavrixPoint m, s_TavrixPoint a, s_TavrixPoint b) {
  const double bx = double(b.x) - a.x, by = double(b.y) - a.y;
  const double length = std::sqrt(bx * bx + by * by);
  double s = 0;
  // s is the foot's place along a to b and may lie outside 0 to 1, as the line has no ends. If a
  // and b coincide, s stays 0 and the distance is to a. For a (0, 0), b (10, 0) and m (5, 4), s is
  // 0.5, the foot is (5, 0) and the result 4.
  if (length > 0) s = ((double(m.x) - a.x) * bx + (double(m.y) - a.y) * by) / (length * length);
  const double fx = std::trunc(a.x + bx * s), fy = std::trunc(a.y + by * s);
  const double dx = fx - m.x, dy = fy - m.y;
  return static_cast<int32_t>(std::min(std::sqrt(dx * dx + dy * dy), 2147483647.0));
}

// The pointer's angle about the centre: 0 straight up, 90 right, clockwise, in [-90, 270).
double PointerAngle(s_TavrixPoint c, int32_t mx, int32_t my) {
  // dx is positive when the pointer is left of the centre, dy when it is below. The axes are
  // handled first, so q is never 0 in the division. A pointer 10 right and 10 above gives q =
  // -0.707, b = -45, a = 135 and a result of 45. A pointer exactly on the centre gives -90.
  const int64_t dx = int64_t(c.x) - mx, dy = int64_t(my) - c.y;
  double a;
  if (dy == 0) {
    a = dx < 0 ? 180 : 0;
  } else if (dx == 0) {
    a = dy < 0 ? 90 : 270;
  } else {
    const double q = double(dy) / std::sqrt(double(dx * dx + dy * dy));
    const double b = std::atan(std::sqrt(1 - q * q) / q) * kRadToDeg;
    if (dx > 0 && dy > 0) a = b + 270;
    else if (dx > 0) a = b + 90;
    else if (dy < 0) a = 90 - b;
    else a = 270 - b;
  }
  return a - 90;
}

// Blends `over` into `target` at (x, y) by its alpha, through the mask when one is given. The colours
// are the copier's blend; the target's alpha becomes the cover of both, so transparent parts of an
// overlay never make the photo under them transparent.
void BlendOver(CSurfaceData& target, int32_t x, int32_t y, const CSurfaceData& over, const CSurfaceData* mask) {
  const int32_t x0 = std::max(0, x), y0 = std::max(0, y);
  const int32_t x1 = static_cast<int32_t>(std::min<int64_t>(target.GetWidth(), int64_t(x) + over.GetWidth()));
  const int32_t y1 = static_cast<int32_t>(std::min<int64_t>(target.GetHeight(), int64_t(y) + over.GetHeight()));
  if (x0 >= x1 || y0 >= y1) return;
  const size_t w = static_cast<size_t>(x1 - x0);
  // The target's alpha from before the blend, kept because the final alpha is worked out from it
  // after CopyAlpha has run.
  std::vector<uint8_t> under(w * static_cast<size_t>(y1 - y0));
  for (int32_t row = y0; row < y1; ++row)
    for (size_t i = 0; i < w; ++i) under[(row - y0) * w + i] = target.GetPixelPtr(x0 + int32_t(i), row)[3];
  // Caps a side at 65535 so that it cannot wrap when narrowed to 16 bits.
  auto side = [](int v) { return static_cast<uint16_t>(std::min(v, 65535)); };
  target.GetCopyRect()->CopyAlpha(x, y, over, 0, 0, side(over.GetWidth()), side(over.GetHeight()), mask);
  for (int32_t row = y0; row < y1; ++row) {
    const uint8_t* m = mask && row < mask->GetHeight() ? mask->GetRowPtr(row) : nullptr;
    for (size_t i = 0; i < w; ++i) {
      const int32_t tx = x0 + int32_t(i);
      int a = over.GetPixelPtr(tx - x, row - y)[3];
      // The mask is read at target coordinates, and pixels beyond it count as 0. Mask 128 and
      // overlay alpha 200 give a = 100; over an old alpha of 200 the pixel ends at 100 + 200 * 155
      // / 255 = 221. An old alpha of 255 stays 255.
      if (mask) a = m && tx < mask->GetWidth() ? m[tx] * a / 255 : 0;
      const int b = under[(row - y0) * w + i];
      target.GetPixelPtr(tx, row)[3] = static_cast<uint8_t>(a + b * (255 - a) / 255);
    }
  }
}

}  // namespace

CTavrix_Transform::CTavrix_Transform(CTavrixOzm* engine)
    : engine(engine),
      pointList(std::make_unique<cList<s_TavrixPoint*>>()),
      resizer(std::make_unique<CSurfaceResize>(0)),
      rotator(std::make_unique<CSurfaceRotate>()) {
  // The list holds the addresses of the corners themselves, so it follows each move without being
  // rebuilt.
  for (s_TavrixPoint& p : points) pointList->Add(&p);
}

// Positive degrees turn clockwise on screen, since y grows downwards. Truncating each product
// separately can lose a pixel: (14, 14) turned 45 degrees about (0, 0) gives y = 9 + 9 = 18, where
// the exact value is 19.8.
s_TavrixPoint CTavrix_Transform::RotatePoint(int32_t x, int32_t y, int32_t cx, int32_t cy, double degrees) {
  const double r = degrees * kDegToRad;
  const double c = std::cos(r), s = std::sin(r);
  const double dx = double(x) - cx, dy = double(y) - cy;
  const int64_t nx = int64_t(dx * c) - int64_t(dy * s);
  const int64_t ny = int64_t(dx * s) + int64_t(dy * c);
  return {static_cast<int32_t>(nx + cx), static_cast<int32_t>(ny + cy)};
}

// Solves for where corner 0 to 2 crosses corner 1 to 3: u / t is the fraction along the first
// diagonal, v / t along the second. A square of side 10 at the origin gives t = 200, u = v = 100
// and the centre (5, 5). The products are formed in 64 bits so that large coordinates do not
// overflow.
s_TavrixPoint CTavrix_Transform::Centre(const s_TavrixPoint (&p)[4]) {
  const auto X = [&](int i) { return int64_t(p[i].x); };
  const auto Y = [&](int i) { return int64_t(p[i].y); };
  const float t = float((X(2) - X(0)) * (Y(3) - Y(1)) - (X(3) - X(1)) * (Y(2) - Y(0)));
  const float u = float((Y(0) - Y(1)) * (X(3) - X(1)) - (Y(3) - Y(1)) * (X(0) - X(1)));
  const float v = float((Y(0) - Y(1)) * (X(2) - X(0)) - (Y(2) - Y(0)) * (X(0) - X(1)));
  const auto same = [&](int a, int b) { return p[a].x == p[b].x && p[a].y == p[b].y; };
  // Parallel diagonals have no single crossing. If they lie on one line and neighbouring corners
  // coincide, a shared corner stands in for the centre; otherwise the default point is returned,
  // as it is when the crossing falls outside a diagonal.
  if (NearZero(t)) {
    if (NearZero(u) && NearZero(v)) {
      if (same(0, 1) || same(0, 3)) return p[0];
      if (same(2, 3) || same(2, 1)) return p[2];
    }
    return {};
  }
  const float a = u / t, b = v / t;
  if (a < 0 || a > 1 || b < 0 || b > 1) return {};
  return {static_cast<int32_t>(p[0].x + a * float(p[2].x - p[0].x)),
          static_cast<int32_t>(p[0].y + a * float(p[2].y - p[0].y))};
}

int32_t CTavrix_Transform::Load(const char* path) {
  // The old image goes first, so a failed load leaves the overlay empty and disabled.
  delete image;
  image = nullptr;
  if (!path) {
    enabled = 0;
    return FMT_OK;
  }
  CSurfaceData* loaded = nullptr;
  const int32_t result = CFileFormat().Load(loaded, path);
  // Four bytes per pixel are needed because blending reads the overlay's alpha from byte 3.
  if (result == FMT_OK && loaded && loaded->GetBytesPerPixel() != 4) loaded->ConvertDepth(4);
  if (result != FMT_OK || !loaded || loaded->GetWidth() <= 0 || loaded->GetHeight() <= 0) {
    delete loaded;
    enabled = 0;
    // A load that reports success but yields no usable image is turned into a decode error.
    return result == FMT_OK ? FMT_ERR_DECODE : result;
  }
  image = loaded;
  enabled = 1;
  applied = 0;
  scaleX = scaleY = 1.0;
  positionX = positionY = 0;
  angle = 0;
  ratio = 0;
  composite = 0;
  GetPoints();
  return result;
}

// Needs an image. A 200 x 100 image at scale 0.5 and position (10, 20) gives right = 110 and
// bottom = 70. The angle is not applied.
void CTavrix_Transform::BuildCorners() {
  const int32_t right = static_cast<int32_t>(ScaledSide(image->GetWidth(), scaleX) + positionX);
  const int32_t bottom = static_cast<int32_t>(ScaledSide(image->GetHeight(), scaleY) + positionY);
  points[0] = {positionX, positionY};
  points[1] = {right, positionY};
  points[2] = {right, bottom};
  points[3] = {positionX, bottom};
  std::copy(&kUnitSquare[0][0], &kUnitSquare[0][0] + 8, &texCoords[0][0]);
}

s_TavrixPoint* CTavrix_Transform::GetPoints() {
  if (!HasImage()) return nullptr;
  // Four zero corners mean "not built yet"; any other quad is returned as it stands, even if scale
  // or position has changed since.
  if (std::all_of(points, points + 4, [](const s_TavrixPoint& p) { return p.x == 0 && p.y == 0; })) BuildCorners();
  return points;
}

const s_TavrixOverlayPoints* CTavrix_Transform::GetPointsAndUVs() {
  if (!GetPoints()) return nullptr;
  std::copy(points, points + 4, pointsAndUVs.corners);
  std::copy(&texCoords[0][0], &texCoords[0][0] + 8, &pointsAndUVs.texCoords[0][0]);
  return &pointsAndUVs;
}

const int32_t* CTavrix_Transform::GetRect() {
  if (!HasImage()) return nullptr;
  const int32_t w = static_cast<int32_t>(ScaledSide(image->GetWidth(), scaleX));
  const int32_t h = static_cast<int32_t>(ScaledSide(image->GetHeight(), scaleY));
  rect[0] = positionX;
  rect[1] = positionY;
  rect[2] = positionX + w;
  rect[3] = positionY + h;
  rect[4] = w;
  rect[5] = h;
  return rect;
}

bool CTavrix_Transform::Reset() {
  if (!HasImage()) return false;
  enabled = 1;
  scaleX = scaleY = 1.0;
  angle = 0;
  ratio = 0;
  composite = 0;
  // Clearing the corners makes GetPoints rebuild them, which has to come after the scales are back
  // at 1. The position is kept.
  for (s_TavrixPoint& p : points) p = {};
  GetPoints();
  return true;
}

void CTavrix_Transform::Repeat() {
  if (!HasImage()) return;
  // Undoes the two flags Rasterise sets, so the same overlay can be placed and written again with
  // its geometry unchanged.
  applied = 0;
  enabled = 1;
}

void CTavrix_Transform::SetEnabled(int32_t value) {
  if (value == 1 && !HasImage()) return;
  enabled = value;
}

void CTavrix_Transform::SetRatio() {
  // A ratio of 0 means none is kept. Scales 1.0 and 0.5 give 2; a zero scaleY is skipped to avoid
  // dividing by it.
  if (ratio > 1e-6 || scaleY == 0) return;
  ratio = scaleX / scaleY;
}

s_TavrixOverlayGeometry CTavrix_Transform::GetGeometry() {
  s_TavrixOverlayGeometry g;
  if (const int32_t* r = GetRect()) std::copy(r, r + 6, g.rect);
  g.positionX = positionX;
  g.positionY = positionY;
  g.scaleX = scaleX;
  g.scaleY = scaleY;
  // Builds the corners if they are still unset, so that the copy below does not save an empty
  // quad.
  GetPoints();
  std::copy(points, points + 4, g.corners);
  std::copy(&texCoords[0][0], &texCoords[0][0] + 8, &g.texCoords[0][0]);
  g.angle = angle;
  return g;
}

void CTavrix_Transform::Begin() { saved = GetGeometry(); }

// Ratio, composite mode and the applied and enabled flags are not part of the geometry and stay as
// they are.
void CTavrix_Transform::RestoreGeometry(const s_TavrixOverlayGeometry& g) {
  std::copy(g.rect, g.rect + 6, rect);
  positionX = g.positionX;
  positionY = g.positionY;
  scaleX = g.scaleX;
  scaleY = g.scaleY;
  angle = g.angle;
  RestorePoints(g.corners, g.texCoords);
}

void CTavrix_Transform::RestorePoints(const s_TavrixPoint* corners, const float (*uvs)[2]) {
  if (corners) std::copy(corners, corners + 4, points);
  if (uvs) std::copy(&uvs[0][0], &uvs[0][0] + 8, &texCoords[0][0]);
}

// Works out a new width and height from the pointer, builds a turned rectangle of that size,
// shifts it into place, then stores corners, position, scales and angle together. Handles 0, 2, 4
// and 6 are the corners clockwise from top-left; 1 is the top side, 3 the left, 5 the bottom and 7
// the right.
void DragOverlayHandle(CTavrix_Transform* overlay, int32_t x, int32_t y, double* anglePtr, int32_t handle,
                       int32_t keep, int32_t hold) {
  if (!overlay || !overlay->HasImage() || handle < -1 || handle > 9) return;
  if (handle == -1) {
    gDrag.lastHandle = -1;
    return;
  }
  overlay->GetPoints();
  s_TavrixPoint (&p)[4] = overlay->points;
  // Pointers and sizes far beyond any photo are held at a limit that keeps every sum in range.
  constexpr int32_t kFar = 1 << 24;
  const s_TavrixPoint m{std::clamp(x, -kFar, kFar), std::clamp(y, -kFar, kFar)};
  const auto far = [](const s_TavrixPoint& c) { return c.x < -kFar || c.x > kFar || c.y < -kFar || c.y > kFar; };
  if (std::any_of(p, p + 4, far)) return;  // a quad no drag can have made
  // The caller's angle takes precedence over the stored one and replaces it at the end.
  double angle = anglePtr ? *anglePtr : overlay->angle;
  const int32_t iw = overlay->image->GetWidth(), ih = overlay->image->GetHeight();
  const int64_t w0 = std::min<int64_t>(ScaledSide(iw, overlay->scaleX), kFar);
  const int64_t h0 = std::min<int64_t>(ScaledSide(ih, overlay->scaleY), kFar);
  int64_t w = w0, h = h0;

  // The corner each handle keeps in place.
  static constexpr int kFixed[8] = {2, 2, 3, 1, 0, 0, 1, 0};
  const bool corner = handle == 0 || handle == 2 || handle == 4 || handle == 6;
  if (corner) {
    const s_TavrixPoint f = p[kFixed[handle]];
    const int32_t cx = static_cast<int32_t>((int64_t(m.x) + f.x) / 2), cy = static_cast<int32_t>((int64_t(m.y) + f.y) / 2);
    // The pointer and the fixed corner are the ends of a diagonal. Turning both back by the angle
    // about their midpoint makes the sides parallel to the axes, so the differences are the size.
    // At 90 degrees, with f (0, 0) and m (-50, 100), they become (-75, 25) and (25, 75): w = 100,
    // h = 50.
    const s_TavrixPoint a = CTavrix_Transform::RotatePoint(m.x, m.y, cx, cy, -angle);
    const s_TavrixPoint b = CTavrix_Transform::RotatePoint(f.x, f.y, cx, cy, -angle);
    w = std::llabs(int64_t(a.x) - b.x);
    h = std::llabs(int64_t(a.y) - b.y);
  } else if (handle == 1) {
    // A side handle changes one dimension, measured from the pointer to the opposite edge's line,
    // so it also works on a turned quad.
    h = DistanceToLine(m, p[3], p[2]);
  } else if (handle == 3) {
    w = DistanceToLine(m, p[1], p[2]);
  } else if (handle == 5) {
    h = DistanceToLine(m, p[0], p[1]);
  } else if (handle == 7) {
    w = DistanceToLine(m, p[0], p[3]);
  } else if (handle == 9) {
    angle = PointerAngle(CTavrix_Transform::Centre(p), m.x, m.y);
    if (anglePtr) *anglePtr = angle;
  }
  // Keeping the ratio applies to corner handles alone. With any other handle the stored ratio is
  // dropped below, and SetRatio has to be called again.
  if (!corner) keep = 0;
  w = std::clamp<int64_t>(w, 1, kFar);
  h = std::clamp<int64_t>(h, 1, kFar);
  if (keep == 1) {
    // Without a kept ratio there is nothing to keep.
    const double r = overlay->ratio;
    // px and qy are the scales the pointer asks for; the larger is recomputed from the smaller. A
    // 100 x 100 image dragged to 200 x 150 with ratio 1 has px = 2 and qy = 1.5, and ends at 150 x
    // 150.
    double px = double(w) / iw, qy = double(h) / ih;
    if (r > 1e-6 && px / qy != r) {
      if (px >= qy) px = qy * r;
      else qy = px / r;
      w = ScaledSide(iw, px);
      h = ScaledSide(ih, qy);
    }
  } else {
    overlay->ratio = 0;
  }
  // Clamped again because ScaledSide can return 0 for a tiny or an oversized result.
  w = std::clamp<int64_t>(w, 1, kFar);
  h = std::clamp<int64_t>(h, 1, kFar);

  s_TavrixPoint q[4];
  s_TavrixPoint offset;
  auto rectangle = [&](int64_t left, int64_t top, int32_t cx, int32_t cy) {
    const int64_t xs[4] = {left, left + w, left + w, left}, ys[4] = {top, top, top + h, top + h};
    for (int i = 0; i < 4; ++i)
      q[i] = CTavrix_Transform::RotatePoint(static_cast<int32_t>(xs[i]), static_cast<int32_t>(ys[i]), cx, cy, angle);
  };
  if (handle <= 7) {
    // Built about the origin, then shifted so that the fixed corner lands exactly where it was,
    // whatever the rotation truncated. At angle 0 with size 100 x 50 and corner 2 fixed at (110,
    // 70), q[2] is (50, 25), the offset (60, 45), and corner 0 becomes (10, 20).
    rectangle(-w / 2, -h / 2, 0, 0);
    const int f = kFixed[handle];
    offset = {p[f].x - q[f].x, p[f].y - q[f].y};
  } else if (handle == 8) {
    std::copy(p, p + 4, q);
    w = w0;
    h = h0;
    // Moving puts the quad's centre under the pointer; with hold at 1 the quad stays in place.
    if (hold != 1) {
      const s_TavrixPoint c = CTavrix_Transform::Centre(p);
      offset = {m.x - c.x, m.y - c.y};
    }
  } else {
    // The centre is taken once, at the first step of a rotation, and reused, so that truncated
    // corners cannot make it wander. The rectangle is likewise rebuilt from its size instead of
    // turning the present corners further.
    if (gDrag.lastHandle != handle) gDrag.rotationCentre = CTavrix_Transform::Centre(p);
    const s_TavrixPoint c = gDrag.rotationCentre;
    w = std::max<int64_t>(w0, 1);
    h = std::max<int64_t>(h0, 1);
    rectangle(c.x - w / 2, c.y - h / 2, c.x, c.y);
  }
  for (int i = 0; i < 4; ++i) p[i] = {q[i].x + offset.x, q[i].y + offset.y};
  overlay->positionX = p[0].x;
  overlay->positionY = p[0].y;
  // Scales come from whole-pixel sizes: 333 pixels of a 1000-pixel image store 0.333.
  overlay->scaleX = double(w) / iw;
  overlay->scaleY = double(h) / ih;
  overlay->angle = angle;
  gDrag.lastHandle = handle;
  gDrag.lastKeep = keep;
  gDrag.lastHold = hold;
}

// The size comes from the held image and its scales, not from `source`, so a cut-out part is
// stretched over the whole overlay. The caller owns the result, and `source` is not freed.
CSurfaceData* CTavrix_Transform::TurnedImage(CSurfaceData* source, s_TavrixPoint& placement, bool softEdge) {
  const int64_t w = ScaledSide(image->GetWidth(), scaleX), h = ScaledSide(image->GetHeight(), scaleY);
  if (!SizeWritable(w, h) || !source) return nullptr;
  CSurfaceData* resized = nullptr;
  try {
    resized = resizer->ResizeSurface(kBicubic, source, static_cast<int>(w), static_cast<int>(h));
  } catch (...) {
    resized = nullptr;
  }
  if (!resized) return nullptr;
  if (softEdge && resized->GetBytesPerPixel() == 4) {
    // A soft edge: the outer rows and columns let the photo show through.
    const int32_t rw = resized->GetWidth(), rh = resized->GetHeight();
    auto rowAlpha = [&](int32_t row, uint8_t alpha) {
      if (row < 0 || row >= rh) return;
      uint8_t* px = resized->GetRowPtr(row);
      for (int32_t i = 0; i < rw; ++i) px[4 * i + 3] = alpha;
    };
    // Row rh - 2 does not exist in a one-row image, which is why rowAlpha checks its range. The
    // columns come afterwards, so the ends of that row get 10 and not 100.
    rowAlpha(0, 10);
    rowAlpha(rh - 2, 100);
    rowAlpha(rh - 1, 10);
    for (int32_t row = 0; row < rh; ++row) {
      uint8_t* px = resized->GetRowPtr(row);
      px[3] = 10;
      px[4 * (rw - 1) + 3] = 10;
    }
  }
  const s_TavrixPoint c = Centre(points);
  CSurfaceData* turned = rotator->RotateSurface(kQualityRotation, resized, static_cast<float>(-angle));
  delete resized;
  if (!turned) return nullptr;
  // A turned image can differ in size from the quad's sides, so it is placed by its centre: centre
  // (60, 45) and size 100 x 80 give (10, 5). Unturned, corner 0 is used directly and no halving is
  // rounded.
  if (angle != 0) placement = {c.x - turned->GetWidth() / 2, c.y - turned->GetHeight() / 2};
  else placement = points[0];
  return turned;
}

CSurface* CTavrix_Transform::PhotoSurface() const {
  s_TavrixPhotoOzmProject* project = engine ? &engine->GetProject() : nullptr;
  CSurface* surface = project && project->imageLayer ? project->imageLayer->imageSurface : nullptr;
  return surface && surface->GetData() ? surface : nullptr;
}

bool CTavrix_Transform::Rasterise() {
  CSurface* surface = PhotoSurface();
  if (!HasImage() || !surface) return false;
  CSurfaceData* photo = surface->GetData();
  // A non-null photo surface implies a non-null engine, so no separate check is needed.
  const s_TavrixPhotoOzmProject* project = &engine->GetProject();
  GetPoints();
  const float du = texCoords[1][0] - texCoords[0][0];
  const float dv = texCoords[2][1] - texCoords[0][1];
  CSurfaceData* source = image;
  CSurfaceData* cut = nullptr;
  // A texture span other than 1 means that part of the image is used. With u from 0.25 to 0.75 on
  // a 400-pixel width, the cut starts at 100 and is 200 wide.
  if (du != 1.0f || dv != 1.0f) {
    const int64_t cw = ScaledSide(image->GetWidth(), std::fabs(du)), ch = ScaledSide(image->GetHeight(), std::fabs(dv));
    if (!SizeWritable(cw, ch)) return false;
    image->ResizeCanvas(cut, static_cast<int>(ScaledSide(image->GetWidth(), texCoords[0][0])),
                        static_cast<int>(ScaledSide(image->GetHeight(), texCoords[0][1])), static_cast<int>(cw),
                        static_cast<int>(ch), 0xFFFFFF, 0);
    if (!cut) return false;
    source = cut;
  }
  s_TavrixPoint placement;
  CSurfaceData* turned = TurnedImage(source, placement, true);
  // Freed only now because `source` may point to it; without a cut it is null and the delete does
  // nothing.
  delete cut;
  if (!turned) return false;

  CSurfaceData* result = nullptr;
  try {
    result = new CSurfaceData(photo);
  } catch (...) {
    result = nullptr;
  }
  if (!result) {
    delete turned;
    return false;
  }
  // The blend goes into a separate surface, so the present photo's pixels are not changed and the
  // result can be pushed as a new state.
  result->CopyPixels(*photo);
  const CSurfaceData* mask = project->currentMask ? project->currentMask->image : nullptr;
  // BlendOver reads the mask as one byte per pixel at photo coordinates. A mask of another size or
  // depth is ignored, and the overlay is then blended unmasked.
  if (mask && (mask->GetWidth() != photo->GetWidth() || mask->GetHeight() != photo->GetHeight() ||
               mask->GetBytesPerPixel() != 1))
    mask = nullptr;
  BlendOver(*result, placement.x, placement.y, *turned, mask);
  delete turned;
  surface->GetHistory()->PushSurface(result);
  applied = 1;
  enabled = 0;
  return true;
}

bool CTavrix_Frame::FitToImage() {
  const CSurface* surface = PhotoSurface();
  if (!HasImage() || !surface) return false;
  const CSurfaceData* photo = surface->GetData();
  // A 1500 x 500 frame on a 3000 x 2000 photo gets scales 2 and 4. BuildCorners is called directly
  // because GetPoints would keep an existing quad.
  scaleX = double(photo->GetWidth()) / image->GetWidth();
  scaleY = double(photo->GetHeight()) / image->GetHeight();
  BuildCorners();
  return true;
}

bool CTavrix_Frame::Rasterise() {
  CSurface* surface = PhotoSurface();
  if (!HasImage() || !surface) return false;
  CSurfaceData* photo = surface->GetData();
  GetPoints();
  int64_t minX = 1000000, minY = 1000000, maxX = -1000000, maxY = -1000000;
  // Finds the upright box around the four corners; for a turned frame it is larger than the
  // frame's own sides.
  for (const s_TavrixPoint& p : points) {
    minX = std::min<int64_t>(minX, p.x);
    maxX = std::max<int64_t>(maxX, p.x);
    minY = std::min<int64_t>(minY, p.y);
    maxY = std::max<int64_t>(maxY, p.y);
  }
  const int64_t cw = maxX - minX, ch = maxY - minY;
  if (!SizeWritable(cw, ch)) return false;
  s_TavrixPoint placement;
  CSurfaceData* turned = TurnedImage(image, placement, false);  // a frame keeps its own edges
  if (!turned) return false;
  CSurfaceData* canvas = nullptr;
  try {
    canvas = new CSurfaceData(static_cast<int>(cw), static_cast<int>(ch), 4);
  } catch (...) {
    canvas = nullptr;
  }
  if (!canvas) {
    delete turned;
    return false;
  }
  canvas->Fill(255, 255, 255, 255);
  auto side = [](int v) { return static_cast<uint16_t>(std::min(v, 65535)); };
  // The canvas origin lies at `placement` in photo pixels, so the photo is shifted the opposite
  // way: placement (-50, -40) puts it at (50, 40). It is copied before the frame is blended on
  // top, and what neither covers stays white.
  canvas->GetCopyRect()->Copy(-placement.x, -placement.y, *photo, 0, 0, side(photo->GetWidth()),
                              side(photo->GetHeight()));
  BlendOver(*canvas, 0, 0, *turned, nullptr);
  delete turned;
  surface->GetHistory()->PushSurface(canvas);
  // The new photo can differ in size from the old one, so the project's size has to follow it.
  engine->GetProject().width = canvas->GetWidth();
  engine->GetProject().height = canvas->GetHeight();
  enabled = 0;
  return true;
}
