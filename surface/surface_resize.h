// Makes a resized copy of a pixel buffer by one of nine methods:
//   0 nearest neighbour (1- or 4-byte, keeps the depth), 1 average of a 2x2 block,
//   2 box, 3 bicubic, 4 bilinear, 5 cubic B-spline, 6 Catmull-Rom, 7 Lanczos3, 8 Blackman.
// Types 1..8 give a 4-byte buffer. The filtered methods (2..8) can show progress and be cancelled
// with Esc; a cancelled result is still returned, flagged, for the caller to delete.
#pragma once

#include <cstdint>

class CSurfaceData;

class CSurfaceResize {
 public:
  explicit CSurfaceResize(int32_t showProgress) : showProgress_(showProgress) {}

  // A new buffer of newWidth x newHeight owned by the caller; the source is not changed. Null for a
  // null source or a type above 8. Throws the integer 1 when a buffer cannot be made.
  CSurfaceData* ResizeSurface(uint8_t type, CSurfaceData*& source, int newWidth, int newHeight);

 private:
  int32_t showProgress_;
};
