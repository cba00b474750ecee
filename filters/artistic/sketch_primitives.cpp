/*
 * Rasterises sketch marks into a worker's pixel canvas and measures edge strength and direction in
 * the source. The canvas reaches its pixels through a table of row addresses, which lead either
 * into the destination surface or into a caller's buffer, so the order is construct, fill with
 * paper, draw, commit. Strokes turn an angle into truncated points, ask the canvas whether each
 * lies on the image and is held, and blend in place, so later marks build on earlier ones. Choices
 * such as ending a stroke or changing its colour read the source, not the canvas, so workers with
 * different canvases trace the same stroke.
 */
#include "filters/artistic/sketch_primitives.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "filters/artistic/paint_support.h"
#include "filters/edge_operators.h"
#include "surface/surface_data.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A rectangle wholly outside the image collapses to an empty one instead of a negative size:
// columns 120 to 150 on a width of 100 become 120 to 120. The canvas sizes its row table from the
// result, so a negative height must not get through.
s_FilterRegion ClipTo(const s_FilterRegion& r, int width, int height) {
  s_FilterRegion out = r;
  out.Left = std::max(r.Left, 0);
  out.Top = std::max(r.Top, 0);
  out.Right = std::min(r.Right, width);
  out.Bottom = std::min(r.Bottom, height);
  if (out.Right < out.Left) out.Right = out.Left;
  if (out.Bottom < out.Top) out.Bottom = out.Top;
  return out;
}

// The points of a straight walk from (x0, y0): step i is (trunc(x0 + i c), trunc(y0 + i s)).
class StrokeWalk {
 public:
  StrokeWalk(int x0, int y0, float angle)
      : x0_(x0),
        y0_(y0),
        c_(static_cast<float>(std::cos(double(angle)))),
        s_(static_cast<float>(std::sin(double(angle)))) {}
  // Moves to step i; true when the point is on the image and is not the previous step's point.
  bool Step(int i, const CSketchCanvas& canvas) {
    // The cast truncates towards zero, so a coordinate between -1 and 0 lands on 0 and still
    // counts as on the image. At 45 degrees from (0, 0), step 1 gives 0.71 and repeats (0, 0),
    // while step 2 gives 1.41 and moves to (1, 1).
    const int x = static_cast<int>(x0_ + double(i) * c_);
    const int y = static_cast<int>(y0_ + double(i) * s_);
    // Without started_, a walk whose first point is (0, 0) would match the initial x_ and y_ and
    // lose that point.
    const bool repeat = started_ && x == x_ && y == y_;
    started_ = true;
    x_ = x, y_ = y;
    return !repeat && canvas.OnImage(x, y);
  }
  int X() const { return x_; }
  int Y() const { return y_; }

 private:
  double x0_, y0_;
  float c_, s_;
  bool started_ = false;
  int x_ = 0, y_ = 0;
};

int SumBgr(const uint8_t* p) { return p[0] + p[1] + p[2]; }

}  // namespace

CSketchCanvas::CSketchCanvas(CSurfaceData& surface, const s_FilterRegion& bounds)
    : surface_(&surface), width_(surface.GetWidth()), height_(surface.GetHeight()) {
  // Both rectangles are the same here, so a canvas that draws straight into the surface cannot
  // touch pixels outside its region.
  region_ = bounds_ = ClipTo(bounds, width_, height_);
  rows_.resize(static_cast<size_t>(bounds_.Height()));
  for (int y = bounds_.Top; y < bounds_.Bottom; ++y) rows_[y - bounds_.Top] = surface.GetRowPtr(y);
}

// The delegated constructor first sets up direct drawing, which stays in force when the grown
// rectangle equals the region. Otherwise the row table is redirected into the buffer, which must
// then outlive the canvas and not be resized meanwhile. The buffer may still hold pixels of an
// earlier use until Fill runs.
CSketchCanvas::CSketchCanvas(CSurfaceData& destination, const s_FilterRegion& region, int margin,
                             std::vector<uint8_t>& buffer)
    : CSketchCanvas(destination, region) {
  s_FilterRegion grown = region_;
  grown.Left -= margin, grown.Top -= margin, grown.Right += margin, grown.Bottom += margin;
  grown = ClipTo(grown, width_, height_);
  if (region_.IsEmpty() || (grown.Left == region_.Left && grown.Top == region_.Top && grown.Right == region_.Right &&
                            grown.Bottom == region_.Bottom))
    return;
  private_ = true;
  bounds_ = grown;
  // Buffer rows begin at the grown left edge, not at image column 0. With a region from column 100
  // and a margin of 16, the origin is 84 and column 100 sits at byte 64 of its row.
  xOrigin_ = bounds_.Left;
  const size_t rowBytes = static_cast<size_t>(bounds_.Width()) * 4;
  buffer.resize(rowBytes * static_cast<size_t>(bounds_.Height()));
  rows_.resize(static_cast<size_t>(bounds_.Height()));
  for (int y = 0; y < bounds_.Height(); ++y) rows_[y] = buffer.data() + rowBytes * y;
}

void CSketchCanvas::Fill(s_Pixel32 colour) {
  // Paper is one byte value throughout: its rows are set as bytes.
  if (colour.B == colour.G && colour.G == colour.R && colour.R == colour.A) {
    for (int y = bounds_.Top; y < bounds_.Bottom; ++y)
      std::memset(At(bounds_.Left, y), colour.B, 4 * static_cast<size_t>(bounds_.Width()));
    return;
  }
  for (int y = bounds_.Top; y < bounds_.Bottom; ++y) {
    uint8_t* p = At(bounds_.Left, y);
    for (int x = bounds_.Left; x < bounds_.Right; ++x, p += 4) colour.To(p);
  }
}

bool CSketchCanvas::StartOnPaper(CFilterProgress& progress) {
  if (region_.IsEmpty()) {
    progress.Finish();
    return false;
  }
  Fill(kSketchPaper);
  return true;
}

void CSketchCanvas::Commit() {
  if (!private_) return;
  const size_t bytes = static_cast<size_t>(region_.Width()) * 4;
  // Marks left in the margin are dropped here; copying them would overwrite pixels that belong to
  // a neighbouring region.
  for (int y = region_.Top; y < region_.Bottom; ++y)
    std::memcpy(surface_->GetPixelPtr(region_.Left, y), At(region_.Left, y), bytes);
}

s_FilterRegion ExtendedScanRange(const s_FilterRegion& region, int width, int height) {
  s_FilterRegion out = region;
  out.Left = std::max(region.Left - 1, 1);
  out.Top = std::max(region.Top - 1, 1);
  // The limit is applied before the 1 is added, so the exclusive end is at most width - 2. On a
  // width of 100 the whole image gives columns 1 to 97, and an inner region of 20 to 40
  // (exclusive) gives 19 to 40 inclusive.
  out.Right = std::min(region.Right, width - 3) + 1;
  out.Bottom = std::min(region.Bottom, height - 3) + 1;
  if (out.Right < out.Left) out.Right = out.Left;
  if (out.Bottom < out.Top) out.Bottom = out.Top;
  return out;
}

// With y pointing down, the gradient is (Gx, -Gy), and a walk at this angle moves along (Gy, Gx),
// at right angles to it. A stroke drawn with it therefore follows the edge instead of crossing it.
double s_SobelEdge::Direction() const {
  const float gy = Gy == 0.0f ? 0.00001f : Gy;
  return std::atan2(double(Gx), double(gy));
}

s_SourceRows::s_SourceRows(const CSurfaceData& source, int y)
    : Above(source.GetRowPtr(y - 1)), Row(source.GetRowPtr(y)), Below(source.GetRowPtr(y + 1)) {}

s_SobelEdge SobelEdge(const CSurfaceData& source, int x, int y) { return SobelEdge(s_Red3x3::Read(source, x, y)); }

int InkEdge(const CSurfaceData& source, int x, int y) { return InkEdge(s_Red3x3::Read(source, x, y)); }

s_SobelEdge SobelEdge(const s_Red3x3& p) {
  // The weights 1, 2, 1 add up to the divisor, so a clean vertical step from 100 to 200 measures
  // exactly 100. Both components lose their fraction before the root is taken.
  const int gx = (p.TR + 2 * p.MR + p.BR - p.TL - 2 * p.ML - p.BL) / 4;
  const float gy = static_cast<float>((p.TL + 2 * p.TC + p.TR - p.BL - 2 * p.BC - p.BR) / 4);
  return {gx, gy, static_cast<int>(std::sqrt(double(gx) * gx + double(gy) * gy))};
}

int InkEdge(const s_Red3x3& p) {
  // This is the float root widened to double; a double root could move results that lie close to a
  // truncation boundary. A vertical step of 100 measures 85, since (2 + 1.414) x 0.25 is about
  // 0.854.
  const double s = std::sqrt(2.0f);
  const int gx = static_cast<int>((double(p.TR) - p.TL - s * p.ML + s * p.MR - p.BL + p.BR) * 0.25);
  const double gy = (s * p.TC + p.TL + p.TR - p.BL - s * p.BC - p.BR) * 0.25;
  return static_cast<int>(std::sqrt(double(gx) * gx + gy * gy));
}

void SketchDab(CSketchCanvas& canvas, int cx, int cy, int radius, const uint8_t* colour, float opacity) {
  if (radius <= 0) return;
  // sqrt of the small squared distances, looked up (the same correctly rounded values).
  static const std::vector<double> kRoot = [] {
    // Squared distances in a dab do not exceed the squared radius, so radii up to 90 (8100) are
    // served wholly from the table and larger ones fall back to sqrt.
    std::vector<double> t(8192);
    for (size_t n = 0; n < t.size(); ++n) t[n] = std::sqrt(double(n));
    return t;
  }();
  const s_FilterRegion& b = canvas.Bounds();
  // Wide enough that a centre far off the image cannot overflow.
  const int64_t r = radius, r2 = r * r;
  const int64_t y0 = std::max<int64_t>({cy - r, 0, b.Top});
  const int64_t y1 = std::min<int64_t>({cy + r, canvas.ImageHeight(), b.Bottom});
  const int64_t left = std::max<int64_t>({cx - r, 0, b.Left});
  const int64_t right = std::min<int64_t>({cx + r, canvas.ImageWidth(), b.Right});
  // Opacity lost per pixel of distance: 0.5 over a radius of 10 loses 0.05 a pixel, which leaves
  // 0.3 at distance 4. The early return for radius 0 or less protects this division.
  const double fall = double(opacity) / radius;
  for (int64_t y = y0; y < y1; ++y) {
    // Beyond the radius the weight is below 0 and the pixel keeps its value: only the disc is visited.
    const int64_t dy2 = (cy - y) * (cy - y), room = r2 - dy2;
    if (room < 0) continue;
    // Half the chord of the disc on this row. The two loops correct any rounding of the root,
    // giving the largest span whose square fits: radius 5 at 3 rows from the centre leaves room 16
    // and span 4.
    auto span = static_cast<int64_t>(std::sqrt(double(room)));
    while (span * span > room) --span;
    while ((span + 1) * (span + 1) <= room) ++span;
    const int64_t x0 = std::max(left, cx - span), x1 = std::min(right, cx + span + 1);
    if (x0 >= x1) continue;
    uint8_t* p = canvas.At(static_cast<int>(x0), static_cast<int>(y));
    for (int64_t x = x0; x < x1; ++x, p += 4) {
      const int64_t n = (cx - x) * (cx - x) + dy2;
      const double d = n < static_cast<int64_t>(kRoot.size()) ? kRoot[n] : std::sqrt(double(n));
      float a = static_cast<float>(opacity - fall * d);
      // At the rim the weight is 0 up to rounding, and a slightly negative value must not reach
      // the blend.
      if (a < 0.0f) a = 0.0f;
      SketchBlend(p, colour, a, 1.0f - a);
    }
  }
}

void SketchScanLine(CSketchCanvas& canvas, const CSurfaceData& source, int x0, int y0, const s_FilterRegion& region,
                    float angle, s_Pixel32 colour, int threshold) {
  StrokeWalk walk(x0, y0, angle);
  bool dark = false;
  const int steps = region.Right - region.Left;
  for (int i = 0; i < steps; ++i) {
    // Skipped steps leave the dark flag alone, so a repeated point can neither end a run nor use
    // up its softened end.
    if (!walk.Step(i, canvas)) continue;
    const int x = walk.X(), y = walk.Y();
    // Null for a point on the image but off this canvas. The flag below is still updated there, so
    // a run that began outside the canvas ends correctly inside it.
    uint8_t* d = canvas.Holds(x, y) ? canvas.At(x, y) : nullptr;
    // The quotient runs from 0 to 15, so a threshold of 16 or more darkens all points and 0 none.
    // A threshold of 8 takes sums up to 383.
    if (SumBgr(source.GetPixelPtr(x, y)) / 48 < threshold) {
      if (d) d[0] = colour.B, d[1] = colour.G, d[2] = colour.R;
      dark = true;
    } else if (dark) {
      if (d) SketchBlend(d, &colour.B, 0.2f, 0.8f);
      dark = false;
    }
  }
}

s_LevelStrokeDirection LevelStrokeDirection(float angle) {
  // The perpendicular is an angle like the stroke's own, held as a float.
  const float across = static_cast<float>(double(angle) + kPi / 2);
  return {static_cast<float>(std::cos(double(angle))), static_cast<float>(std::sin(double(angle))),
          static_cast<float>(std::cos(double(across))), static_cast<float>(std::sin(double(across)))};
}

void SketchLevelStroke(CSketchCanvas& canvas, const CSurfaceData& source, int x0, int y0, float angle, int steps,
                       int width, s_Pixel32 colour, unsigned levelStep) {
  // Checked before the sines and cosines are worked out, so a stroke that draws nothing does not
  // pay for them. The overload below repeats the test for callers that bring their own direction.
  if (steps <= 0 || !canvas.OnImage(x0, y0)) return;
  SketchLevelStroke(canvas, source, x0, y0, LevelStrokeDirection(angle), steps, width, colour, levelStep);
}

void SketchLevelStroke(CSketchCanvas& canvas, const CSurfaceData& source, int x0, int y0,
                       const s_LevelStrokeDirection& direction, int steps, int width, s_Pixel32 colour,
                       unsigned levelStep) {
  if (steps <= 0 || !canvas.OnImage(x0, y0)) return;
  // Dividing the channel sum by three times the step gives the brightness level in one division: a
  // step of 32 divides by 96, so white (765) is level 7. A step of 0 counts as 1 to avoid dividing
  // by zero.
  const CDivisor divisor(3u * (levelStep == 0 ? 1u : levelStep));
  auto level = [&](int x, int y) { return divisor.Quotient(static_cast<unsigned>(SumBgr(source.GetPixelPtr(x, y)))); };
  const unsigned start = level(x0, y0);
  float a = 0.6f, b = 0.4f;
  const float step = static_cast<float>(0.36 / steps);
  const double c = direction.C, s = direction.S, ca = direction.Ca, sa = direction.Sa;
  const int half = width / 2;
  // No point on the image matches (-1, -1), so the first is never taken for a repeat. Just
  // consecutive repeats are dropped; a pixel reached again from a later step is blended again.
  int px = -1, py = -1;
  for (int i = 0; i < steps; ++i) {
    a += step;
    b -= step;
    // The point is x0 + i c + j ca, summed in that order: the step's part once per step.
    const double alongX = x0 + double(i) * c, alongY = y0 + double(i) * s;
    double across = -half;
    for (int j = -half; j < half; ++j, across += 1.0) {
      const int x = static_cast<int>(alongX + across * ca);
      const int y = static_cast<int>(alongY + across * sa);
      if (!canvas.OnImage(x, y) || (x == px && y == py)) continue;
      px = x, py = y;
      if (canvas.Holds(x, y)) SketchBlend(canvas.At(x, y), &colour.B, a, b);
      // Tested after the blend, so the centre point that enters a new level is still drawn, while
      // the rest of its row is not. A centre point skipped as a repeat is not tested.
      if (j == 0 && level(x, y) != start) return;
    }
  }
}

void SketchPencilStroke(CSketchCanvas& canvas, int x0, int y0, float angle, int length, s_Pixel32 colour) {
  if (length < 2) return;  // no point between -trunc(N / 2) and trunc(N / 2) - 1
  const float h = static_cast<float>(0.12 / length);
  // The products cancel the length, so the weights start at 0.09 and 0.85 + 0.06 = 0.91. An odd
  // length draws one point fewer and stops short of 0.21: length 5 ends at 0.09 + 4 x 0.024 =
  // 0.186.
  float a = static_cast<float>(0.15 - double(length) * h * 0.5);
  float b = static_cast<float>(0.85 + double(length) * h * 0.5);
  StrokeWalk walk(x0, y0, angle);
  const int half = length / 2;
  for (int i = -half; i < half; ++i) {
    // The weights advance before the point is tested, so skipped points still count and opacity
    // depends on the position along the stroke.
    a += h;
    b -= h;
    if (walk.Step(i, canvas) && canvas.Holds(walk.X(), walk.Y()))
      SketchBlend(canvas.At(walk.X(), walk.Y()), &colour.B, a, b);
  }
}

void SketchCrayonStroke(const CSurfaceData& source, CSketchCanvas& canvas, int x0, int y0, float angle, int steps,
                        int radius, const std::function<int()>& rand) {
  // Steps below 4 would make the modulo below divide by zero. Both tests come before rand() and
  // ignore the canvas bounds, so the random stream advances alike whichever canvas is drawn on.
  if (steps / 4 == 0 || !canvas.OnImage(x0, y0)) return;
  uint8_t colour[4];
  std::memcpy(colour, source.GetPixelPtr(x0, y0), 4);
  int level = SumBgr(colour) / 3;
  float opacity = 0.5f;
  // Takes the opacity from 0.5 to about 0.01 over the whole stroke: with 49 steps it drops 0.01 a
  // step.
  const float fade = static_cast<float>((0.5 - 0.01) / steps);
  const int delay = rand() % (steps / 4);
  int countdown = delay;
  StrokeWalk walk(x0, y0, angle);
  for (int i = 0; i < steps; ++i) {
    // Step comes first so that it runs even while waiting and the repeat test knows the true
    // previous point. The wait ends below 0, not at 0: a delay of 3 puts the first possible dab at
    // step 4.
    if (walk.Step(i, canvas) && countdown < 0) {
      SketchDab(canvas, walk.X(), walk.Y(), radius, colour, opacity);
      const uint8_t* s = source.GetPixelPtr(walk.X(), walk.Y());
      // The dab that meets a new level still has the old colour; the new one shows after the wait
      // is served again. Levels crossed during a wait go unnoticed until the next dab.
      if (SumBgr(s) / 3 != level) {
        level = SumBgr(s) / 3;
        std::memcpy(colour, s, 4);
        countdown = delay;
      }
    }
    // Counts skipped steps too, so the delay is measured in steps of the walk, not in points
    // drawn.
    --countdown;
    opacity -= fade;
  }
}
