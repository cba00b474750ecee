#include "surface/surface_histogram.h"

#include <algorithm>
#include <cstring>

#include "surface/surface_data.h"

int CSurfaceHistogram::Compute(CSurfaceData* const& surface) {
  for (auto& block : Blocks) std::fill(block, block + 256, 0);
  if (!surface) return 1;
  if (surface->GetBytesPerPixel() == 4) {
    surface->MapPixels();
    for (int y = 0; y < surface->GetHeight(); ++y) {
      const uint8_t* p = surface->GetRowPtr(y);
      for (int x = 0; x < surface->GetWidth(); ++x, p += 4) {
        ++Blocks[0][p[2]];
        ++Blocks[1][p[1]];
        ++Blocks[2][p[0]];
      }
    }
    surface->UnmapPixels();
  }
  return GetMaxCount();
}

int CSurfaceHistogram::GetMaxCount() const {
  int best = 0;
  for (int b = 0; b < 3; ++b) best = std::max(best, *std::max_element(Blocks[b], Blocks[b] + 256));
  return best;
}
