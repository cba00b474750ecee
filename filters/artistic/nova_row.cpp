#include "filters/artistic/nova_row.h"

#include <cmath>
#include <cstring>

// Built with -fno-math-errno (the square root sets no errno, so it stays an instruction) and
// -fno-trapping-math, so that the compiler may evaluate both sides of the selects and
// turn them into vector blends: the values are the same, only the floating-point exception flags
// (which nothing reads) may differ.

namespace tvx {

__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void SuperNovaRow(
    const uint8_t* __restrict src, uint8_t* __restrict dst, const double* __restrict t,
    const double* __restrict uu, double vv, const SuperNovaRays& rays, size_t n) {
  // Plain pointers: the vectoriser gathers from these, not from the struct's members.
  const double* __restrict brightness = rays.brightness;
  const double* __restrict colour[3] = {rays.colour[0], rays.colour[1], rays.colour[2]};
  for (size_t k = 0; k < n; ++k) {
    const double tk = t[k];
    // floor(t) is the ray; its remainder by 32 (the sign of the dividend, as C's %) taken exactly
    // in doubles: the scaling by 1/32 and the subtraction are exact for any integer below 2^53.
    const double i = std::floor(tk);
    const double f = tk - i;
    const double rem = i - 32.0 * std::trunc(i * (1.0 / 32.0));
    const int j = static_cast<int>(std::fabs(rem));
    const double mix = (1.0 - f) * brightness[j] + f * brightness[j + 1];
    const double ray = mix * mix;
    const double dist = std::sqrt(uu[k] + vv);
    const double g = 0.9 / (dist + 0.001);
    const double gc = g < 1.0 ? g : 1.0;  // g > 0: the clamp to 0..1
    const double lit = ray * g;
    const double light = (lit < 1.0 ? (0.0 < lit ? lit : 0.0) : 1.0) * 255;
    uint32_t p;
    std::memcpy(&p, src + 4 * k, 4);
    uint32_t out = p & 0xFF000000u;
    for (int ch = 0; ch < 3; ++ch) {
      const double c = static_cast<double>((p >> (8 * ch)) & 0xFFu);
      const double col = (1.0 - f) * colour[ch][j] + f * colour[ch][j + 1];
      // Both sides are at least 0, so the truncations and the clamps to 0..255 are the plain ones.
      const double bright = col * g < 1e6 ? col * g : 1e6;
      const double over = std::trunc(bright) < 255.0 ? std::trunc(bright) : 255.0;
      const double val = g > 1.0 ? over : std::trunc(c * (1.0 - gc) + col * gc);
      const double sum = std::trunc(light + val);
      out |= static_cast<uint32_t>(sum < 255.0 ? sum : 255.0) << (8 * ch);
    }
    std::memcpy(dst + 4 * k, &out, 4);
  }
}

}  // namespace tvx
