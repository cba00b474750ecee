#include "filters/artistic/nova_row.h"

#include <cmath>
#include <cstring>

#include "filters/artistic/fast_trig.h"

// Built with -fno-math-errno (the square root sets no errno, so it stays an instruction) and
// -fno-trapping-math, so that the compiler may evaluate both sides of the selects and
// turn them into vector blends: the values are the same, only the floating-point exception flags
// (which nothing reads) may differ.

namespace tvx {

namespace {

// Rounding slack of the checks below: the values compared are at most a few hundred, each one a
// handful of roundings (under 1e-13 each) from its exact value, the colour blend's scaled by g
// (at most 900).
constexpr double kSlack = 1e-8;

struct Table {
  explicit Table(const SuperNovaRays& rays) {
    std::memcpy(brightness, rays.brightness, sizeof brightness);
    std::memcpy(blue, rays.colour[0], sizeof blue);
    std::memcpy(green, rays.colour[1], sizeof green);
    std::memcpy(red, rays.colour[2], sizeof red);
  }
  double brightness[33], blue[33], green[33], red[33];
};

// True when x and every value within `margin` of it truncate alike as far as a clamp to 0..255
// after the truncation can tell (x >= 0).
inline bool Settled(double x, double margin) {
  const double fraction = x - std::trunc(x);
  return (x - margin >= 256.0) | ((fraction > margin) & (1.0 - fraction > margin));
}

// Pixel `p` lit at ray position `t`, the filter's formula. With kCheck, `sure` is cleared unless
// every ray position of the same ray whose fraction is within `spread` of t's gives the same bytes:
// over such a step the colour blend moves by at most 255 spread, the brightness blend's square
// (brightness 0..1) by 2 spread, so every truncated value by at most 765 max(g, 1) spread.
template <bool kCheck>
inline uint32_t LitPixel(uint32_t p, double t, double spread, double squared, const Table& table, bool& sure) {
  const double* brightness = table.brightness;
  // floor(t) is the ray; its remainder by 32 (the sign of the dividend, as C's %) taken exactly
  // in doubles: the scaling by 1/32 and the subtraction are exact for any integer below 2^53.
  const double i = std::floor(t);
  const double f = t - i;
  const double rem = i - 32.0 * std::trunc(i * (1.0 / 32.0));
  const int j = static_cast<int>(std::fabs(rem));
  const double mix = (1.0 - f) * brightness[j] + f * brightness[j + 1];
  const double ray = mix * mix;
  const double dist = std::sqrt(squared);
  const double g = 0.9 / (dist + 0.001);
  const double gc = g < 1.0 ? g : 1.0;  // g > 0: the clamp to 0..1
  const double lit = ray * g;
  const double light = (lit < 1.0 ? (0.0 < lit ? lit : 0.0) : 1.0) * 255;
  const double margin = kCheck ? 765.0 * (g > 1.0 ? g : 1.0) * spread + kSlack : 0.0;
  uint32_t out = p & 0xFF000000u;
  auto channel = [&](const double* colour, int shift) {
    const double c = static_cast<double>((p >> shift) & 0xFFu);
    const double col = (1.0 - f) * colour[j] + f * colour[j + 1];
    // Both sides are at least 0, so the truncations and the clamps to 0..255 are the plain ones.
    const double bright = col * g < 1e6 ? col * g : 1e6;
    const double blend = c * (1.0 - gc) + col * gc;
    const double over = std::trunc(bright) < 255.0 ? std::trunc(bright) : 255.0;
    const double val = g > 1.0 ? over : std::trunc(blend);
    const double sum = std::trunc(light + val);
    out |= static_cast<uint32_t>(sum < 255.0 ? sum : 255.0) << shift;
    if (kCheck) sure = sure & Settled(g > 1.0 ? bright : blend, margin) & Settled(light + val, margin);
  };
  channel(table.blue, 0);
  channel(table.green, 8);
  channel(table.red, 16);
  return out;
}

}  // namespace

// Each set of clones stays inside this file and an ordinary function hands on to it: clang 14 names
// an exported set of clones so that no other file can link to it.
static __attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void SuperNovaRowClones(
    const uint8_t* __restrict src, uint8_t* __restrict dst, const double* __restrict t,
    const double* __restrict uu, double vv, const SuperNovaRays& rays, size_t n) {
  // A copy of the table on the stack: the vectoriser reads it lane by lane, knowing that no pixel store
  // can change it.
  Table table(rays);
  for (size_t k = 0; k < n; ++k) {
    uint32_t p;
    std::memcpy(&p, src + 4 * k, 4);
    bool sure = true;
    const uint32_t out = LitPixel<false>(p, t[k], 0.0, uu[k] + vv, table, sure);
    std::memcpy(dst + 4 * k, &out, 4);
  }
}

void SuperNovaRow(const uint8_t* __restrict src, uint8_t* __restrict dst, const double* __restrict t,
    const double* __restrict uu, double vv, const SuperNovaRays& rays, size_t n) {
  SuperNovaRowClones(src, dst, t, uu, vv, rays, n);
}

static __attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void SuperNovaAngleRowClones(
    const uint8_t* __restrict src, uint8_t* __restrict dst, const double* __restrict u,
    const double* __restrict uu, double v, double R, const SuperNovaRays& rays, uint64_t* __restrict unsure,
    size_t n, double relative) {
  // A copy of the table on the stack: the vectoriser reads it lane by lane, knowing that no pixel store
  // can change it.
  Table table(rays);
  const double vv = v * v;
  // In pieces of a row: the positions first, then the pixels, so that neither loop runs short of
  // vector registers.
  constexpr size_t kPiece = 256;
  double t[kPiece], spread[kPiece];
  for (size_t start = 0; start < n; start += kPiece) {
    const size_t m = n - start < kPiece ? n - start : kPiece;
    for (size_t k = 0; k < m; ++k) {
      // The library's angle lies within the kernel's bound, and the ray position never decreases
      // as the angle grows, so the library's position lies between the positions at the bound's
      // ends. A negative spread: those ends lie on different rays. The axes' 0 is exact (no spread).
      const double uk = u[start + k];
      const bool axis = uk == 0.0 || v == 0.0;
      const double theta = trig::Atan2(uk, v);
      const double e = relative * std::fabs(theta);
      const double lo = ((theta - e) * 0.5 * M_PI + 0.51) * R, hi = ((theta + e) * 0.5 * M_PI + 0.51) * R;
      t[k] = axis ? 0.0 : (theta * 0.5 * M_PI + 0.51) * R;
      spread[k] = axis ? 0.0 : std::floor(lo) == std::floor(hi) ? hi - lo : -1.0;
    }
    const uint8_t* s = src + 4 * start;
    uint8_t* d = dst + 4 * start;
    for (size_t k = 0; k < m; ++k) {
      uint32_t p;
      std::memcpy(&p, s + 4 * k, 4);
      bool settled = true;
      const uint32_t out = LitPixel<true>(p, t[k], spread[k], uu[start + k] + vv, table, settled);
      std::memcpy(d + 4 * k, &out, 4);
      // No spread: t is the library's position itself.
      unsure[start + k] = !((spread[k] == 0.0) | ((spread[k] > 0.0) & settled));
    }
  }
}

void SuperNovaAngleRow(const uint8_t* __restrict src, uint8_t* __restrict dst, const double* __restrict u,
    const double* __restrict uu, double v, double R, const SuperNovaRays& rays, uint64_t* __restrict unsure, size_t n,
    double relative) {
  SuperNovaAngleRowClones(src, dst, u, uu, v, R, rays, unsure, n, relative);
}

}  // namespace tvx
