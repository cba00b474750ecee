// Small fixtures for the filter tests: patterned buffers, byte comparison and a few test filters.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "filters/filter_template.h"
#include "surface/surface_data.h"

namespace tvx::test {

// Fixes the seed of the filters' random streams for one scope.
struct FixedSeed {
  explicit FixedSeed(int seed) { SetFilterRunSeed(seed); }
  ~FixedSeed() { SetFilterRunSeed(-1); }
};

// A w x h buffer whose bytes follow (x, y, channel) so that every pixel differs from its neighbours.
inline CSurfaceData* PatternSurface(int w, int h, int bpp) {
  auto* s = new CSurfaceData(w, h, bpp, CMemManager::ModeRam);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = s->GetRowPtr(y);
    for (int i = 0; i < w * bpp; ++i) row[i] = static_cast<uint8_t>(i * 7 + y * 13 + (i >> 2) * (y + 3));
  }
  return s;
}

// Sets every pixel to B, G, R, A (CSurfaceData::Fill blends by alpha instead).
inline void SetAll(CSurfaceData& s, uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
  for (int y = 0; y < s.GetHeight(); ++y)
    for (int x = 0; x < s.GetWidth(); ++x) {
      uint8_t* p = s.GetPixelPtr(x, y);
      p[0] = b, p[1] = g, p[2] = r, p[3] = a;
    }
}

// The visible bytes of every row (not the stride's spare columns).
inline std::vector<uint8_t> Bytes(const CSurfaceData& s) {
  std::vector<uint8_t> out;
  const size_t n = static_cast<size_t>(s.GetWidth()) * s.GetBytesPerPixel();
  for (int y = 0; y < s.GetHeight(); ++y) out.insert(out.end(), s.GetRowPtr(y), s.GetRowPtr(y) + n);
  return out;
}

// Counts how often each pixel of the destination is written and records what every worker saw.
class CoverageFilter : public CFilterTemplate32 {
 public:
  explicit CoverageFilter(uint8_t mode = kPartitionGrid) { PartitionMode = mode; }
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) override {
    regions[threadIndex] = *region;
    ForEachRow(*progress, *region, [&](int y) {
      uint8_t* d = (*Destination)->GetPixelPtr(region->Left, y);
      for (int x = region->Left; x < region->Right; ++x, d += 4) ++d[0];
    });
    finalProgress[threadIndex] = progress->Get();
    ++applies;
  }
  s_FilterRegion regions[kMaxFilterWorkers];
  float finalProgress[kMaxFilterWorkers] = {};
  std::atomic<int> applies{0};
};

// Spins on its rows until the run is stopped; tells how many workers entered and left.
class SpinFilter : public CFilterTemplate32 {
 public:
  void Apply(CFilterProgress* progress, s_FilterRegion* region, int) override {
    ++entered;
    while (!progress->Stopped()) std::atomic_signal_fence(std::memory_order_seq_cst);
    ForEachRow(*progress, *region, [](int) {});
    ++left;
  }
  void Cleanup() override {
    CFilterTemplate32::Cleanup();
    ++cleanups;
  }
  std::atomic<int> entered{0}, left{0};
  int cleanups = 0;
};

}  // namespace tvx::test
