// What the tests of the painting filters share: pattern images, runs of a registered filter on any
// number of workers over a region, and byte comparison.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "filters/filter_test_support.h"
#include "filters/registry_run.h"

namespace tvx::test {

// A w x h image with busy colours and alpha: every pixel differs from its neighbours.
inline std::unique_ptr<CSurfaceData> Busy(int w, int h, int seed = 0) {
  auto s = std::make_unique<CSurfaceData>(w, h, 4, CMemManager::ModeRam);
  uint32_t state = 12345u + seed;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = s->GetPixelPtr(x, y);
      for (int c = 0; c < 4; ++c) {
        state = state * 1103515245u + 12345u;
        // Smooth areas with noise, so that edges of every strength occur.
        p[c] = static_cast<uint8_t>(((x / 5 + y / 4) * 37 * (c + 1)) + ((state >> 16) & 31));
      }
    }
  return s;
}

// A w x h image of one colour.
inline std::unique_ptr<CSurfaceData> Flat(int w, int h, Px colour) {
  return MakeSurface(w, h, std::vector<Px>(static_cast<size_t>(w) * h, colour));
}

// Values of filter `id` with the first slots replaced.
inline s_FiltriValues ValuesOf(FilterId id, std::initializer_list<int> values) {
  s_FiltriValues v = DefaultValues(id);
  int slot = 0;
  for (int value : values) v.Value[slot++] = value;
  return v;
}

// Runs `id` on `workers` workers (over `region` when given) into a destination filled with `fill`.
inline std::unique_ptr<CSurfaceData> RunPaint(FilterId id, CSurfaceData& src, s_FiltriValues values, int workers = 1,
                                         s_FilterRegion* region = nullptr, uint8_t fill = 0x5A) {
  return RunRegistered(id, &src, &values, workers, region, fill);
}

// Success when every pixel of `dst` outside `region` still holds the fill of RunPaint.
inline ::testing::AssertionResult OnlyRegionWritten(const CSurfaceData& dst, const s_FilterRegion& region) {
  for (int y = 0; y < dst.GetHeight(); ++y)
    for (int x = 0; x < dst.GetWidth(); ++x)
      if ((x < region.Left || x >= region.Right || y < region.Top || y >= region.Bottom) &&
          !(PixelAt(dst, x, y) == Px{0x5A, 0x5A, 0x5A, 0x5A}))
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " outside the region changed";
  return ::testing::AssertionSuccess();
}

}  // namespace tvx::test
