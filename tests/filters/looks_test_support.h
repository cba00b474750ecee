// Helpers for the tests of the photo looks: a fixed seed for a scope, a patterned picture and the
// stream that a run's marks or curves are drawn from.
#pragma once

#include <cstdint>
#include <vector>

#include "filters/colour_models.h"
#include "filters/filter_template.h"
#include "platform/os/random.h"

namespace tvx::test {

// Fixes the seed of every filter run until the scope ends.
class FixedSeed {
 public:
  explicit FixedSeed(int64_t seed) { SetFilterRunSeed(seed); }
  ~FixedSeed() { SetFilterRunSeed(-1); }
  FixedSeed(const FixedSeed&) = delete;
  FixedSeed& operator=(const FixedSeed&) = delete;
};

// The stream worker 0 of a run draws from under seed `seed`.
inline tvx::os::RandomStream StreamOf(uint32_t seed) { return tvx::os::RandomStream(seed); }

// w x h pixels, row by row, all different from their neighbours, alpha varying too.
inline std::vector<s_Pixel32> Pattern(int w, int h) {
  std::vector<s_Pixel32> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      out.push_back({static_cast<uint8_t>(x * 37 + y * 11), static_cast<uint8_t>(x * 13 + y * 29 + 7),
                     static_cast<uint8_t>(x * 5 + y * 53 + 90), static_cast<uint8_t>(x * 3 + y * 17 + 1)});
  return out;
}

}  // namespace tvx::test
