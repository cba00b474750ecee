// The view's nearest-neighbour step tables: entry k says how many source pixels to advance after
// drawing view column (row) k.
#pragma once

#include <cstdint>
#include <vector>

struct s_FusionAccumulator {
  static constexpr int kStartEntries = 8;  // the 32-byte tables made at start

  int32_t viewWidth = 0;
  int32_t viewHeight = 0;
  float columnStep = 0;
  float rowStep = 0;
  std::vector<int32_t> columnSteps = std::vector<int32_t>(kStartEntries);
  std::vector<int32_t> rowSteps = std::vector<int32_t>(kStartEntries);
};
