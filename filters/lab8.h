// The byte Lab conversion of the filters' colour helper (CFilterTemplate32Color::RgbToLab8), kept
// apart for its tables. Stateless after load: callable from any worker thread.
//
// The cube roots are the cost of this conversion, so they come from a straight line through a table
// entry instead of pow: within 2^-11 of the entry it is good to 3e-8, which moves none of the three
// values truncated afterwards by more than 3e-5; a value within 1e-4 of a step of its truncation, a
// few in ten thousand, is done again with pow. So the bytes are those of pow throughout, as the
// exhaustive test shows for every colour.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lab8 {

namespace detail {

struct Tables {
  Tables();

  static constexpr double kMinRoot = 0.0078125;                    // 2^-7, below the usual epsilon
  static constexpr int kRootBits = 10;                             // entries per binade: 2^10
  static constexpr int kRootShift = 52 - kRootBits;
  static constexpr uint64_t kRootFirst = uint64_t(1023 - 7) << kRootBits;
  static constexpr int kRootCount = 8 << kRootBits;                // up to 2
  static constexpr double kBand = 1e-4;

  // Cube root of t, near enough, for kMinRoot <= t < 2.
  double Cbrt(double t) const {
    uint64_t bits;
    std::memcpy(&bits, &t, sizeof bits);
    const Root& e = root[(bits >> kRootShift) - kRootFirst];
    return e.at0 + t * e.slope;
  }

  struct Root {
    double at0, slope;  // the tangent at t0: cbrt(t0) - t0 x slope, and slope = cbrt(t0) / (3 t0)
  };

  // L alone depends on Y only, and rises with it: by the top bits of Y, the byte at the start of the
  // span and the Y where it steps up (the spans are far narrower than the steps).
  static constexpr double kEpsilon = 216.0 / 24389.0;              // the helper's own epsilon
  static constexpr double kMinY = 1.0 / 65536;                     // below the least Y but 0
  static constexpr int kStepBits = 7;
  static constexpr int kStepShift = 52 - kStepBits;
  static constexpr uint64_t kStepFirst = uint64_t(1023 - 16) << kStepBits;
  static constexpr int kStepCount = 17 << kStepBits;               // up to 2
  struct Step {
    double at;     // the least Y of the span with the next byte; +inf if none
    uint8_t base;  // the truncated 116 f(Y) - 16 at the start of the span
  };
  Step step[kStepCount];
  void BuildSteps();

  double linear[256];                      // the linear value of each channel byte
  double x[3][256], y[3][256], z[3][256];  // the formula's products of the linear R, G, B values
  uint8_t lightness[256], opponent[256];   // the last scalings, by byte
  Root root[kRootCount];
};

extern const Tables kTables;

// The weights of the linear R, G and B values in X, Y and Z.
inline constexpr double kWeights[3][3] = {{0.4124, 0.3576, 0.1805}, {0.2126, 0.7152, 0.0722}, {0.0193, 0.1192, 0.9505}};

// Whether v (|v| < 2^51) lies within kBand of a step of the truncation toward zero: an integer
// other than 0. Adding and taking away 1.5 x 2^52 rounds to the nearest integer without leaving
// the floating-point unit.
inline bool NearStep(double v) {
  const double n = (v + 6755399441055744.0) - 6755399441055744.0;
  return n != 0.0 && std::fabs(v - n) < Tables::kBand;
}

inline double Linear(double v) { return 7.787 * v + 0.13793103448275862; }

// RgbToLab8Row without its single-precision kernel: the double kernel where the processor has
// AVX-512, else the per-pixel conversion.
void RgbToLab8RowDouble(const uint8_t* pixels, uint32_t* lab, size_t n, double epsilon);

// The band around a truncation step within which the single-precision kernels hand a pixel to the
// per-pixel conversion. Their values lie near enough to the formula's that lab8_rows_test finds
// every byte exact with a tenth of the band, and wrong bytes with a hundredth.
inline constexpr float kFloatBand = 1e-3f;

// Whether the processor has AVX2 and FMA, which RgbToLab8RowAvx2 needs.
bool HasAvx2Fma();

// The single-precision kernel of RgbToLab8Row for processors with AVX2 and FMA, redoing the pixels
// with a value within `band` of a truncation step (RgbToLab8Row passes kFloatBand); the per-pixel
// conversion for an epsilon below Tables::kMinRoot.
void RgbToLab8RowAvx2(const uint8_t* pixels, uint32_t* lab, size_t n, double epsilon, float band);

// The exact path, with pow.
void RgbToLab8Exact(double X, double Y, double Z, double epsilon, uint8_t& L, uint8_t& a, uint8_t& b);

}  // namespace detail

// L in 0..255 and a, b centred near 127 of the B, G, R bytes at pixel; epsilon is where the cube
// root gives way to the linear part near black.
inline void RgbToLab8(const uint8_t* pixel, double epsilon, uint8_t& L, uint8_t& a, uint8_t& b) {
  const detail::Tables& t = detail::kTables;
  const int R = pixel[2], G = pixel[1], B = pixel[0];
  // The formula's sums, in its order.
  const double X = (t.x[0][R] + t.x[1][G] + t.x[2][B]) * 1.0521110608435826;
  const double Y = t.y[0][R] + t.y[1][G] + t.y[2][B];
  const double Z = (t.z[0][R] + t.z[1][G] + t.z[2][B]) * 0.9184170164304805;
  // X, Y and Z stay below 2 (about 1.0002 at most).
  if (epsilon >= detail::Tables::kMinRoot) {
    auto root = [&](double v) { return v > epsilon ? t.Cbrt(v) : detail::Linear(v); };
    const double fx = root(X), fy = root(Y), fz = root(Z);
    const double vl = 116.0 * fy - 16.0, va = 500.0 * (fx - fy), vb = 200.0 * (fy - fz);
    if (!(detail::NearStep(vl) | detail::NearStep(va) | detail::NearStep(vb))) {
      // Truncated to an int, then kept in a byte (modulo 256).
      L = t.lightness[static_cast<uint8_t>(static_cast<int>(vl))];
      a = t.opponent[static_cast<uint8_t>(static_cast<int>(va) + 120)];
      b = t.opponent[static_cast<uint8_t>(static_cast<int>(vb) + 120)];
      return;
    }
  }
  detail::RgbToLab8Exact(X, Y, Z, epsilon, L, a, b);
}

// RgbToLab8 of n pixels (B, G, R bytes and a fourth that is ignored) as words L | a << 8 | b << 16.
void RgbToLab8Row(const uint8_t* pixels, uint32_t* lab, size_t n, double epsilon);

// The L of RgbToLab8 alone.
inline uint8_t Lightness8(const uint8_t* pixel, double epsilon) {
  const detail::Tables& t = detail::kTables;
  const double Y = t.y[0][pixel[2]] + t.y[1][pixel[1]] + t.y[2][pixel[0]];
  if (epsilon == detail::Tables::kEpsilon && Y >= detail::Tables::kMinY) {
    uint64_t bits;
    std::memcpy(&bits, &Y, sizeof bits);
    const detail::Tables::Step& s = t.step[(bits >> detail::Tables::kStepShift) - detail::Tables::kStepFirst];
    return t.lightness[s.base + (Y >= s.at)];
  }
  uint8_t L, a, b;
  RgbToLab8(pixel, epsilon, L, a, b);
  return L;
}

}  // namespace lab8
