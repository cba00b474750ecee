// What the stroke sketches and the grey watercolour draw with: the canvas of one worker, the
// extended scan range, the Sobel and sqrt(2) edge measures, and the five drawing operations (soft
// round dab, threshold scan line, level stroke, pencil stroke, crayon stroke).
//
// Drawing operations write only B, G, R of a pixel; alpha stays. A blend with colour weight a and
// destination weight b sets each channel to trunc(colour x a + destination x b) (float weights,
// double arithmetic). Points along a direction theta use c = cos theta and s = sin theta as floats,
// once per call; step i is (trunc(x0 + i c), trunc(y0 + i s)). A step off the image or on the point
// of the previous step draws nothing. A point on the image but off the canvas counts as drawn for
// the stroke's own logic; only its pixels are not written.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "filters/colour_models.h"
#include "filters/edge_operators.h"
#include "filters/filter_progress.h"
#include "filters/filter_region.h"

class CSurfaceData;

// Where one worker draws. A worker writes only the destination pixels of its region; what its marks
// leave in a margin around the region, and what it reads back from there, lives in a private buffer
// of its own, so no worker reads or writes pixels that a neighbour is writing. A canvas whose margin
// adds nothing (one worker over the whole image) draws straight into the destination.
class CSketchCanvas {
 public:
  // Draws straight into `surface`, within `bounds` (clipped to the surface).
  CSketchCanvas(CSurfaceData& surface, const s_FilterRegion& bounds);
  // The region of `destination` grown by `margin` on every side (clipped to the image). When that
  // reaches past the region, the pixels live in `buffer` until Commit copies the region back.
  CSketchCanvas(CSurfaceData& destination, const s_FilterRegion& region, int margin, std::vector<uint8_t>& buffer);

  int ImageWidth() const { return width_; }
  int ImageHeight() const { return height_; }
  bool OnImage(int x, int y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }
  // The canvas pixels, in image coordinates.
  const s_FilterRegion& Bounds() const { return bounds_; }
  bool Holds(int x, int y) const {
    return x >= bounds_.Left && x < bounds_.Right && y >= bounds_.Top && y < bounds_.Bottom;
  }
  bool IsPrivate() const { return private_; }
  // The pixel (x, y), which the canvas holds.
  uint8_t* At(int x, int y) const { return rows_[y - bounds_.Top] + 4 * (x - xOrigin_); }

  // Sets every canvas pixel to `colour`.
  void Fill(s_Pixel32 colour);
  // How every sketch starts: white paper over the canvas. For an empty region there is nothing to
  // draw: the progress is finished and the answer is false.
  bool StartOnPaper(CFilterProgress& progress);
  // A private canvas copies the pixels of its region into the destination.
  void Commit();

 private:
  CSurfaceData* surface_;
  s_FilterRegion region_;
  s_FilterRegion bounds_;
  int width_, height_;
  int xOrigin_ = 0;
  bool private_ = false;
  std::vector<uint8_t*> rows_;
};

// Every stroke sketch starts on white paper.
constexpr s_Pixel32 kSketchPaper{255, 255, 255, 255};

// The pixels whose 3x3 neighbourhood the edge-seeking sketches measure: the region grown by one pixel,
// never reaching the first row and column nor the last two rows and columns of the image (Right and
// Bottom exclusive; empty when the image is too small).
s_FilterRegion ExtendedScanRange(const s_FilterRegion& region, int width, int height);

// The edge threshold 3 x LIVELLO of the sketches whose stroke length or dot size divides by the
// magnitude or by LIVELLO: below 1 it is taken as 1.
inline int64_t SketchEdgeThreshold(int32_t level) { return 3 * int64_t(level < 1 ? 1 : level); }

// The Sobel measure on the red channel at (x, y), which has its full 3x3 neighbourhood: gx and gy are
// the mask sums / 4 (integer division), m = trunc(sqrt(gx^2 + gy^2)).
struct s_SobelEdge {
  int Gx;
  float Gy;
  int Magnitude;
  // atan2(gx, gy), with a gy of 0 taken as 0.00001.
  double Direction() const;
};
s_SobelEdge SobelEdge(const s_Red3x3& p);
s_SobelEdge SobelEdge(const CSurfaceData& source, int x, int y);
// The India ink's measure: the Sobel masks with sqrt(2) for 2, each component x 0.25, gx truncated.
int InkEdge(const s_Red3x3& p);
int InkEdge(const CSurfaceData& source, int x, int y);

// The source rows y - 1, y and y + 1 (all on the image), looked up once for a pass over row y.
struct s_SourceRows {
  s_SourceRows(const CSurfaceData& source, int y);
  const uint8_t* Pixel(int x) const { return Row + 4 * x; }
  // The red 3x3 block around column x, which has both neighbours on the image.
  s_Red3x3 Red(int x) const {
    const uint8_t *t = Above + 4 * x + 2, *m = Row + 4 * x + 2, *b = Below + 4 * x + 2;
    return {t[-4], t[0], t[4], m[-4], m[0], m[4], b[-4], b[0], b[4]};
  }
  const uint8_t *Above, *Row, *Below;
};

// Blends B, G, R of `pixel` towards `colour`.
inline void SketchBlend(uint8_t* pixel, const uint8_t* colour, float a, float b) {
  for (int k = 0; k < 3; ++k)
    pixel[k] = static_cast<uint8_t>(static_cast<int>(double(colour[k]) * a + double(pixel[k]) * b));
}

// Soft round dab: opacity `opacity` at the centre falling linearly to 0 at distance `radius`; the
// colour is read through `colour` (B, G, R). A radius of 0 or less draws nothing.
void SketchDab(CSketchCanvas& canvas, int cx, int cy, int radius, const uint8_t* colour, float opacity);

// Threshold scan line: (right - left) steps of `region` from (x0, y0); a point whose source pixel has
// (B + G + R) / 48 below `threshold` takes `colour`, the first other point after such a run is
// blended 20 % towards it.
void SketchScanLine(CSketchCanvas& canvas, const CSurfaceData& source, int x0, int y0, const s_FilterRegion& region,
                    float angle, s_Pixel32 colour, int threshold);

// Level stroke: `steps` steps of `width` points across (an odd width one fewer, 1 none), colour weight
// rising from 0.6 by 0.36 / steps a step, ending once its centre point reaches a source pixel whose
// level (R + G + B) / (3 levelStep) differs from the start's.
void SketchLevelStroke(CSketchCanvas& canvas, const CSurfaceData& source, int x0, int y0, float angle, int steps,
                       int width, s_Pixel32 colour, unsigned levelStep);
// A level stroke's direction as the float cosines and sines along it and across it, for callers that
// draw many strokes of a few angles (the same stroke as from the angle).
struct s_LevelStrokeDirection {
  float C = 0, S = 0, Ca = 0, Sa = 0;
};
s_LevelStrokeDirection LevelStrokeDirection(float angle);
void SketchLevelStroke(CSketchCanvas& canvas, const CSurfaceData& source, int x0, int y0,
                       const s_LevelStrokeDirection& direction, int steps, int width, s_Pixel32 colour,
                       unsigned levelStep);

// Pencil stroke: `length` points centred on (x0, y0) (an odd length one fewer), colour weight rising
// from 0.09 to 0.21 along it.
void SketchPencilStroke(CSketchCanvas& canvas, int x0, int y0, float angle, int length, s_Pixel32 colour);

// Crayon stroke: dabs of `radius` along `steps` steps, the colour and level of the source where it
// starts and of every new level it enters, each start delayed by rand() mod trunc(steps / 4) steps.
// Fewer than 4 steps draw nothing and draw no random number.
void SketchCrayonStroke(const CSurfaceData& source, CSketchCanvas& canvas, int x0, int y0, float angle, int steps,
                        int radius, const std::function<int()>& rand);

// The drawing objects that the sketch filters' nested classes are made of: they hold nothing and draw
// through the operations above.
class CSketchDabPen {
 public:
  void DrawDot(CSketchCanvas& destination, int cx, int cy, int radius, s_Pixel32 colour, float opacity) const {
    SketchDab(destination, cx, cy, radius, &colour.B, opacity);
  }
};

class CSketchPencilPen {
 public:
  void DrawStroke(CSketchCanvas& destination, int x0, int y0, float angle, int length, s_Pixel32 colour) const {
    SketchPencilStroke(destination, x0, y0, angle, length, colour);
  }
};

// One pass of a filter over rows y0 .. y1 - 1: adds `step` to the progress before each row and stops
// early, returning false, once the run is asked to stop.
template <class RowFn>
bool SketchPass(CFilterProgress& progress, int y0, int y1, float step, RowFn&& row) {
  for (int y = y0; y < y1; ++y) {
    if (progress.Stopped()) return false;
    progress.Add(step);
    row(y);
  }
  return true;
}
