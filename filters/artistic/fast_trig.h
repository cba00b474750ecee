#pragma once
// Arc tangent, sine and cosine without the C library's call, for the per-pixel remaps. Each
// approximation comes with an error bound against the library's own result; the filters only use
// it where no value inside that bound can change what they compute from it (a float rounding, a
// truncated source position), and ask the library otherwise. Their pixels therefore stay exactly
// those of std::atan2 / std::sin / std::cos.
//
// Bounds: the polynomials below are near-minimax fits (arc tangent 6e-17 on |b| <= tan(pi/8),
// sine 1e-17 and cosine 5e-19 on |r| <= pi/4); with the rounding of the reductions and of the
// library's result (under one unit in the last place) the errors stay far inside the margins used
// here (fast_trig_test measures them against the library).

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace tvx::trig {

// |Atan2(y, x) - std::atan2(y, x)| <= kAtan2Relative * |Atan2(y, x)|.
inline constexpr double kAtan2Relative = 0x1p-40;
// |SinCos(x) - std::sin/cos(x)| <= kSinCosAbsolute for |x| <= kSinCosRange.
inline constexpr double kSinCosAbsolute = 0x1p-44;
inline constexpr double kSinCosRange = 0x1p20;

// Both are free of branches, so that loops over a row keep many pixels in flight.

// atan2 of finite y and x, not both zero.
inline double Atan2(double y, double x) {
  const double ay = std::fabs(y), ax = std::fabs(x);
  const bool steep = ay > ax;
  const double lo = steep ? ax : ay, hi = steep ? ay : ax;
  // Past tan(pi/8), atan(lo / hi) = pi/4 + atan((lo - hi) / (lo + hi)).
  const bool folded = lo > 0.41421356237309503 * hi;
  const double a = (folded ? lo - hi : lo) / (folded ? lo + hi : hi);
  const double u = a * a;
  double p = 0.022748939747779046545;
  p = p * u - 0.044832186289953740877;
  p = p * u + 0.057362969593526144202;
  p = p * u - 0.066496079533997165983;
  p = p * u + 0.076910546148256476619;
  p = p * u - 0.090908525270882974973;
  p = p * u + 0.11111109635603796025;
  p = p * u - 0.1428571426608228938;
  p = p * u + 0.19999999999898323802;
  p = p * u - 0.33333333333333246169;
  double r = (folded ? 0.78539816339744830962 : 0.0) + (a + a * (u * p));
  r = steep ? 1.5707963267948966192 - r : r;
  r = x < 0 ? 3.1415926535897932385 - r : r;
  return std::copysign(r, y);
}

// Sine and cosine of x, |x| <= kSinCosRange.
inline void SinCos(double x, double& s, double& c) {
  // x - n pi/2 in three pieces; the first two hold 33 bits, so their products with n are exact.
  constexpr double kRound = 0x1.8p52;  // adding and taking it away rounds to an integer
  const double n = (x * 0.63661977236758134308 + kRound) - kRound;
  const double r = ((x - n * 1.57079632673412561417e+00) - n * 6.07710050630396597660e-11) -
                   n * 2.02226624879595063154e-21;
  const double u = r * r;
  double ps = 1.5918115263265975195e-10;
  ps = ps * u - 2.505113165023518147e-8;
  ps = ps * u + 2.7557316101617874437e-6;
  ps = ps * u - 0.00019841269836756772528;
  ps = ps * u + 0.0083333333333309472945;
  ps = ps * u - 0.16666666666666664622;
  double pc = -1.138262364747460463e-11;
  pc = pc * u + 2.0876146146558611582e-9;
  pc = pc * u - 2.7557317271145145962e-7;
  pc = pc * u + 0.000024801587298764560771;
  pc = pc * u - 0.0013888888888887396492;
  pc = pc * u + 0.041666666666666665388;
  const double sr = r + r * (u * ps);
  const double cr = (1.0 - 0.5 * u) + (u * u) * pc;
  const int q = static_cast<int>(n) & 3;
  const double s1 = q & 1 ? cr : sr, c1 = q & 1 ? sr : cr;
  s = q & 2 ? -s1 : s1;
  c = (q + 1) & 2 ? -c1 : c1;
}

// static_cast<float>(std::atan2(y, x)) for finite y and x, not both zero, given a = Atan2(y, x).
inline float Atan2Float(double a, double y, double x) {
  const double e = kAtan2Relative * std::fabs(a);
  const float lo = static_cast<float>(a - e), hi = static_cast<float>(a + e);
  return lo == hi ? lo : static_cast<float>(std::atan2(y, x));
}
inline float Atan2Float(double y, double x) { return Atan2Float(Atan2(y, x), y, x); }

// The same over arrays, theta[k] = Atan2(y, x[k]) and (s[k], c[k]) = SinCos(x[k]) for k < n, in
// vector registers (AVX2 where the processor has it).
void Atan2Row(double y, const double* x, double* theta, size_t n);
void SinCosRow(const double* x, double* s, double* c, size_t n);

// A source position's truncation for the remaps, limited to -2 .. 2^30 (past every picture side):
// trunc(max(-2, min(v, 2^30))), which never decreases as v grows.
inline int32_t TruncatedPosition(double v) {
  // A position that is not a number gives the processor's own answer for it (the vector rows give
  // the same), without converting a NaN.
  if (v != v) return INT32_MIN;
  return static_cast<int32_t>(v < -2.0 ? -2.0 : v > 0x1p30 ? 0x1p30 : v);
}

// For k < n, the positions base[k] + scale[k] x w (each operation rounded, in that order) truncated
// by TruncatedPosition at both ends w = value[k] -/+ error: lo[k] == hi[k] tells that every w in
// between gives that position.
void TruncatedEnds(const double* base, const double* scale, const double* value, double error, int32_t* lo,
                   int32_t* hi, size_t n);

}  // namespace tvx::trig
