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
    // Four pixels in a row count into four tables of their own, so that neighbours of the same
    // value (most of a photo) do not wait on each other's increment.
    using Tables = std::array<std::array<std::array<int32_t, 256>, 3>, 4>;
    std::vector<Tables> counts(static_cast<size_t>(bands));
    tvx::os::RunOnWorkers(bands, [&](int band) {
      Tables& c = counts[static_cast<size_t>(band)];
      for (auto& table : c)
        for (auto& block : table) block.fill(0);
      const int first = static_cast<int>(int64_t(h) * band / bands);
      const int last = static_cast<int>(int64_t(h) * (band + 1) / bands);
      for (int y = first; y < last; ++y) {
        const uint8_t* p = surface->GetRowPtr(y);
        int x = 0;
        for (; x + 4 <= w; x += 4, p += 16)
          for (size_t k = 0; k < 4; ++k) {
            ++c[k][0][p[4 * k + 2]];
            ++c[k][1][p[4 * k + 1]];
            ++c[k][2][p[4 * k]];
          }
        for (; x < w; ++x, p += 4) {
          ++c[0][0][p[2]];
          ++c[0][1][p[1]];
          ++c[0][2][p[0]];
        }
      }
    });
    for (const Tables& c : counts)
      for (const auto& table : c)
        for (int b = 0; b < 3; ++b)
          for (int v = 0; v < 256; ++v) Blocks[b][v] += table[static_cast<size_t>(b)][static_cast<size_t>(v)];
    surface->UnmapPixels();
  }
  return GetMaxCount();
}

int CSurfaceHistogram::GetMaxCount() const {
  int best = 0;
  for (int b = 0; b < 3; ++b) best = std::max(best, *std::max_element(Blocks[b], Blocks[b] + 256));
  return best;
}
