// Playback of Windows metafile records with QPainter, in place of the system's graphics interface:
// the 16-bit WMF records and the enhanced (EMF) records that real files use: pens, brushes and fonts,
// lines, polylines, polygons, Bezier curves, paths, rectangles, ellipses, arcs, pies, chords, text,
// stretched device-independent bitmaps, the window/viewport mapping, the world transform and saved
// states. Unknown records are passed over.
#pragma once

#include <cstddef>
#include <cstdint>

class QPainter;

class CMetafilePlayer {
 public:
  // Screen resolution the fixed mapping modes are measured in.
  static constexpr double kScreenDpi = 96.0;

  // WMF records (those after the 18-byte standard header) drawn so that the logical rectangle `box`
  // (left, top, right, bottom) fills w x h pixels; a window the records set replaces the box.
  static void PlayWmf(QPainter& painter, const uint8_t* records, size_t size, const int box[4], int w, int h);
  // An enhanced metafile (header record first) drawn so that its picture frame fills w x h pixels.
  static void PlayEmf(QPainter& painter, const uint8_t* data, size_t size, int w, int h);
};
