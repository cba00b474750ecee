#include "filters/lab8.h"

#include <limits>

namespace lab8::detail {

Tables::Tables() {
  for (int i = 0; i < 256; ++i) {
    const double c = i / 255.0;
    const double v = c > 0.04045 ? std::pow((c + 0.055) / 1.055, 2.4) : c / 12.92;
    linear[i] = v;
    // Each product rounded as the formula rounds it.
    for (int k = 0; k < 3; ++k) {
      x[k][i] = kWeights[0][k] * v, y[k][i] = kWeights[1][k] * v, z[k][i] = kWeights[2][k] * v;
    }
    lightness[i] = static_cast<uint8_t>(static_cast<int>(i * 2.55));
    opponent[i] = static_cast<uint8_t>(static_cast<int>(i * 1.0625));
  }
  for (int j = 0; j < kRootCount; ++j) {
    // Entry j covers the doubles whose top bits are kRootFirst + j; its point is the middle.
    const uint64_t bits[2] = {(kRootFirst + uint64_t(j)) << kRootShift, (kRootFirst + uint64_t(j) + 1) << kRootShift};
    double ends[2];
    std::memcpy(ends, bits, sizeof ends);
    const double c0 = std::cbrt((ends[0] + ends[1]) * 0.5);
    const double t0 = static_cast<double>(static_cast<long double>(c0) * c0 * c0);
    root[j].slope = c0 / (3.0 * t0);
    root[j].at0 = c0 - t0 * root[j].slope;
  }
  BuildSteps();
}

namespace {

// The truncated 116 f(Y) - 16 of the exact path, as a byte.
int LightnessStep(double Y) {
  const double fy = Y > Tables::kEpsilon ? std::pow(Y, 1.0 / 3.0) : Linear(Y);
  return static_cast<uint8_t>(static_cast<int>(116.0 * fy - 16.0));
}

double DoubleOf(uint64_t bits) {
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

}  // namespace

void Tables::BuildSteps() {
  for (int j = 0; j < kStepCount; ++j) {
    // The span's doubles, first and last: positive doubles order like their bit patterns.
    const uint64_t first = (kStepFirst + uint64_t(j)) << kStepShift, last = ((kStepFirst + uint64_t(j) + 1) << kStepShift) - 1;
    const int base = LightnessStep(DoubleOf(first));
    step[j] = {std::numeric_limits<double>::infinity(), static_cast<uint8_t>(base)};
    if (LightnessStep(DoubleOf(last)) == base) continue;
    uint64_t lo = first, hi = last;  // LightnessStep(lo) == base < LightnessStep(hi)
    while (hi - lo > 1) {
      const uint64_t mid = lo + (hi - lo) / 2;
      (LightnessStep(DoubleOf(mid)) > base ? hi : lo) = mid;
    }
    step[j].at = DoubleOf(hi);
  }
}

const Tables kTables;

void RgbToLab8Exact(double X, double Y, double Z, double epsilon, uint8_t& L, uint8_t& a, uint8_t& b) {
  auto f = [&](double t) { return t > epsilon ? std::pow(t, 1.0 / 3.0) : Linear(t); };
  const double fx = f(X), fy = f(Y), fz = f(Z);
  // Truncated to an int, then kept in a byte (modulo 256).
  const auto l8 = static_cast<uint8_t>(static_cast<int>(116.0 * fy - 16.0));
  const auto a8 = static_cast<uint8_t>(static_cast<int>(500.0 * (fx - fy)) + 120);
  const auto b8 = static_cast<uint8_t>(static_cast<int>(200.0 * (fy - fz)) + 120);
  L = kTables.lightness[l8];
  a = kTables.opponent[a8];
  b = kTables.opponent[b8];
}

}  // namespace lab8::detail
