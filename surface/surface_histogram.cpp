#include "surface/surface_histogram.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/os/workers.h"
#include "surface/surface_data.h"

int CSurfaceHistogram::Compute(CSurfaceData* const& surface, int workers) {
  for (auto& block : Blocks) std::fill(block, block + 256, 0);
  if (!surface) return 1;
  if (surface->GetBytesPerPixel() == 4) {
    surface->MapPixels();
    const int h = surface->GetHeight(), w = surface->GetWidth();
    // Each band counts into its own table; the sums do not depend on the split.
    const int bands = std::clamp(workers, 1, std::max(h, 1));
    std::vector<std::array<std::array<int32_t, 256>, 3>> counts(static_cast<size_t>(bands));
    tvx::os::RunOnWorkers(bands, [&](int band) {
      auto& c = counts[static_cast<size_t>(band)];
      for (auto& block : c) block.fill(0);
      const int first = static_cast<int>(int64_t(h) * band / bands);
      const int last = static_cast<int>(int64_t(h) * (band + 1) / bands);
      for (int y = first; y < last; ++y) {
        const uint8_t* p = surface->GetRowPtr(y);
        for (int x = 0; x < w; ++x, p += 4) {
          ++c[0][p[2]];
          ++c[1][p[1]];
          ++c[2][p[0]];
        }
      }
    });
    for (const auto& c : counts)
      for (int b = 0; b < 3; ++b)
        for (int v = 0; v < 256; ++v) Blocks[b][v] += c[static_cast<size_t>(b)][static_cast<size_t>(v)];
    surface->UnmapPixels();
  }
  return GetMaxCount();
}

int CSurfaceHistogram::GetMaxCount() const {
  int best = 0;
  for (int b = 0; b < 3; ++b) best = std::max(best, *std::max_element(Blocks[b], Blocks[b] + 256));
  return best;
}
