// Running a filter object over a busy picture with a fixed seed, for the tests that hold a filter's
// fast loop to its plain pixel loop (a subclass) byte for byte.
#pragma once

#include <cstdint>
#include <vector>

#include "filters/filter_runner.h"
#include "filters/filter_template.h"
#include "surface/surface_data.h"

namespace tvx::test {

// `filter` over a w x h picture of busy colours into a destination of varying alpha (or in place)
// on `workers` workers with seed 11; the destination's bytes.
inline std::vector<uint8_t> SeededRunBytes(CFilterTemplate32& filter, s_FiltriValues values, int w, int h, int workers,
                                           bool inPlace) {
  CSurfaceData source(w, h, 4, CMemManager::ModeRam), destination(w, h, 4, CMemManager::ModeRam);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) {
        source.GetPixelPtr(x, y)[c] = static_cast<uint8_t>((x * 37 + y * 11) * (c + 3) + c * 77);
        destination.GetPixelPtr(x, y)[c] = static_cast<uint8_t>(x * 5 + y + c);
      }
  CSurfaceData* s = &source;
  CSurfaceData* d = inPlace ? &source : &destination;
  SetFilterRunSeed(11);
  s_FilterRegion whole{0, 0, w, h, w, h};
  CFilterProgress progress;
  RunFilterThreaded(nullptr, workers, &filter, s, d, &whole, &values, &progress);
  SetFilterRunSeed(-1);
  std::vector<uint8_t> bytes;
  for (int y = 0; y < h; ++y) bytes.insert(bytes.end(), d->GetPixelPtr(0, y), d->GetPixelPtr(0, y) + 4 * w);
  return bytes;
}

// The cases of such a test: sizes with and without a vector step's tail, 1 and 8 workers, in place.
struct SeededCase {
  int w, h, level, workers;
  bool inPlace;
};
inline constexpr SeededCase kSeededCases[] = {
    {613, 89, 10, 1, false}, {613, 89, 255, 8, false}, {613, 89, 200, 8, true}, {7, 3, 255, 1, false},
    {1, 1000, 255, 8, false}};

}  // namespace tvx::test
