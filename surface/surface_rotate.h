// Turns a 4-byte pixel buffer by any angle in degrees (positive turns counter-clockwise on screen)
// into a new buffer that holds the whole turned image.
//   Fast engine: inverse mapping with nearest-neighbour rounding; uncovered pixels stay 0.
//   Quality engine: exact quarter turns by copying, then the remaining angle of at most 45 degrees
//   either way by three anti-aliased shears on an opaque white background, with progress and Esc.
//   The shears read the source through the quarter turn and make the result band by band, with
//   no whole intermediate buffer.
// Lines are independent in every pass, so each pass is split over the worker threads; the bytes
// do not depend on the number of workers.
#pragma once

#include <cstdint>

class CSurfaceData;
class CProgressBarFilter;

class CSurfaceRotateEngineFast {
 public:
  CSurfaceData* Rotate(CSurfaceData*& source, double angle);
};

class CSurfaceRotateEngine {
 public:
  CSurfaceRotateEngine();
  ~CSurfaceRotateEngine();
  CSurfaceRotateEngine(const CSurfaceRotateEngine&) = delete;
  CSurfaceRotateEngine& operator=(const CSurfaceRotateEngine&) = delete;

  // Every routine returns a new buffer (flagged cancelled after an Esc), or null when a buffer
  // could not be made; buffers made on the way are deleted.
  CSurfaceData* Rotate(CSurfaceData*& source, float angle);
  CSurfaceData* RotateAny(CSurfaceData*& source, double angle);
  CSurfaceData* Rotate90(CSurfaceData*& source);   // counter-clockwise: the top edge goes left
  CSurfaceData* Rotate180(CSurfaceData*& source);
  CSurfaceData* Rotate270(CSurfaceData*& source);  // clockwise: the top edge goes right
  // Three shears; angles above -45 and up to 45 degrees, or between 315 and 360.
  CSurfaceData* Rotate45(CSurfaceData*& source, double angle);

  // Shift one row right (one column down) by offset plus the fraction weight/256, blending each
  // pixel with its neighbour; everything of the line the source does not cover becomes background.
  void HorizontalSkew(CSurfaceData*& source, CSurfaceData*& dest, int row, int offset, uint8_t weight);
  void VerticalSkew(CSurfaceData*& source, CSurfaceData*& dest, int column, int offset, uint8_t weight);

  void SetWorkers(int workers) { workers_ = workers; }

 private:
  // Columns [first, last) at once, walking the rows, each column with its own offset and weight.
  void VerticalSkewColumns(const CSurfaceData& source, const CSurfaceData& dest, int first, int last,
                           const int* offsets, const uint8_t* weights);
  // The three shears of the source turned by `turn` quarter turns counter-clockwise, straight into
  // the result in bands of rows.
  CSurfaceData* Shear(CSurfaceData* source, int turn, double angle);
  CSurfaceData* QuarterTurn(CSurfaceData*& source, bool clockwise);
  CSurfaceData* NewWhite(int width, int height);
  CSurfaceData* CopyOf(CSurfaceData*& source);

  CProgressBarFilter* progress_;
  uint8_t background_[4];  // B, G, R, A
  int workers_;
};

class CSurfaceRotate {
 public:
  // engine 0 fast, 1 quality (other values: null). The result belongs to the caller, also when
  // cancelled; null when a buffer cannot be made.
  CSurfaceData* RotateSurface(uint8_t engine, CSurfaceData*& source, float angle);
};
