// The resize engines: nearest neighbour, the 2x2 average and the separable two-pass filter.
// Rows are independent, so every engine splits its lines over the worker threads; the results do
// not depend on the number of workers.
#pragma once

#include "surface/progress_bar.h"

class CSurfaceData;
class CSurfaceResizeFilters;

class CSurfaceResizeEngine {
 public:
  // `progress` (owned, may be null) is stepped and pumped on the calling thread only.
  CSurfaceResizeEngine(const CSurfaceResizeFilters* kernel, CProgressBarFilter* progress);
  ~CSurfaceResizeEngine();
  CSurfaceResizeEngine(const CSurfaceResizeEngine&) = delete;
  CSurfaceResizeEngine& operator=(const CSurfaceResizeEngine&) = delete;

  // Both passes, from `source` into the already made 4-byte `result`, band by band without a whole
  // intermediate buffer; the smaller intermediate picture decides which pass runs first. Progress
  // counts the result's rows. A cancel sets the result's cancelled flag.
  void Scale(CSurfaceData* source, int sourceWidth, int sourceHeight, CSurfaceData*& result, int newWidth,
             int newHeight);

  void SetWorkers(int workers) { workers_ = workers; }

 private:
  CProgressBarFilter* progress_;
  const CSurfaceResizeFilters* kernel_;
  int workers_;
};

class CSurfaceResizeEngineFast {
 public:
  // Nearest neighbour; 1- or 4-byte, the destination of the source's depth.
  static void Scale(const CSurfaceData* source, int sourceWidth, int sourceHeight, CSurfaceData* dest, int destWidth,
                    int destHeight, int workers);
};

class CSurfaceResizeEngineMipMap {
 public:
  // Average of a 2x2 block whose right and bottom neighbours wrap around; alpha becomes 0.
  static void Scale(const CSurfaceData* source, int sourceWidth, int sourceHeight, CSurfaceData* dest, int destWidth,
                    int destHeight, int workers);
};
