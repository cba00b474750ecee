#pragma once
// The super nova's light over one row, in vector registers: everything after the ray position.

#include <cstddef>
#include <cstdint>

namespace tvx {

// The ray table as the row kernel reads it: entry 32 repeats entry 0, so that a ray's neighbour is
// always the next entry.
struct SuperNovaRays {
  double brightness[33];
  double colour[3][33];  // blue, green, red
};

// For k < n: pixel k of `src` (BGRA) lit by the nova into `dst`, given its ray position t[k] (the
// scaled angle, 0 on the axes) and its squared distance from the centre in radii, uu[k] + vv. Each
// value is the plain per-pixel formula's, operation for operation. `src` and `dst` do not overlap.
void SuperNovaRow(const uint8_t* src, uint8_t* dst, const double* t, const double* uu, double vv,
                  const SuperNovaRays& rays, size_t n);

}  // namespace tvx
