// Red, green and blue histograms of a 4-byte buffer, drawn by the layer's histogram view.
#pragma once

#include <cstdint>

class CSurfaceData;

// Red, green and blue histograms of a 4-byte buffer.
class CSurfaceHistogram {
 public:
  static constexpr int kBlockSize = 264;
  int32_t Blocks[4][kBlockSize] = {};

  // Counts the buffer (null: clears and returns 1); returns the largest red, green or blue count.
  // Bands of rows are counted on `workers` threads.
  int Compute(CSurfaceData* const& surface, int workers = 1);
  int GetMaxCount() const;
};
