#pragma once
// The super nova's light over one row, in vector registers: everything after the ray position.

#include <cstddef>
#include <cstdint>

#include "filters/artistic/fast_trig.h"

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

// The same with the ray position from the fast arc tangent: t = (atan2(u[k], v) * 0.5 pi + 0.51) R
// (0 where u[k] or v is 0), so uu[k] = u[k]^2. unsure[k] = 1 where the arc tangent's error bound
// leaves pixel k's bytes open (dst holds a near guess there: light it again with the library's t),
// else 0. Needs the filter's ray table: brightness in 0..1, colours in 0..255. `relative` is the arc
// tangent's error bound taken (a wider one only leaves more pixels open; the tests widen it to put
// the checks to work).
void SuperNovaAngleRow(const uint8_t* src, uint8_t* dst, const double* u, const double* uu, double v, double R,
                       const SuperNovaRays& rays, uint64_t* unsure, size_t n,
                       double relative = trig::kAtan2Relative);

}  // namespace tvx
