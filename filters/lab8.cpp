#include "filters/lab8.h"

#include <cmath>
#include <cstring>

namespace lab8 {

namespace {

// The cube roots are the cost of this conversion, so they come from a short series around a table
// entry instead of pow. The series is good to about 1e-13, far closer than the 1e-6 band kept
// around every step of the truncations that follow; a value inside that band, a few in a million,
// is done again with pow. So the bytes are those of pow throughout.
struct Tables {
  Tables() {
    for (int i = 0; i < 256; ++i) {
      const double c = i / 255.0;
      const double v = c > 0.04045 ? std::pow((c + 0.055) / 1.055, 2.4) : c / 12.92;
      // The products of the formula, each rounded as the formula rounds it.
      xr[i] = 0.4124 * v, xg[i] = 0.3576 * v, xb[i] = 0.1805 * v;
      yr[i] = 0.2126 * v, yg[i] = 0.7152 * v, yb[i] = 0.0722 * v;
      zr[i] = 0.0193 * v, zg[i] = 0.1192 * v, zb[i] = 0.9505 * v;
      lightness[i] = static_cast<uint8_t>(static_cast<int>(i * 2.55));
      opponent[i] = static_cast<uint8_t>(static_cast<int>(i * 1.0625));
    }
    for (int j = 0; j < kRootCount; ++j) {
      // Entry j covers the doubles whose top bits are kRootFirst + j: one 128th of a binade.
      const uint64_t bits[2] = {(kRootFirst + uint64_t(j)) << kRootShift, (kRootFirst + uint64_t(j) + 1) << kRootShift};
      double ends[2];
      std::memcpy(ends, bits, sizeof ends);
      const double mid = (ends[0] + ends[1]) * 0.5;
      root[j].c0 = std::cbrt(mid);
      root[j].t0 = static_cast<double>(static_cast<long double>(root[j].c0) * root[j].c0 * root[j].c0);
      root[j].inv = 1.0 / root[j].t0;
    }
  }

  // Cube root of t, kMinRoot <= t < 2 (anything else is not looked at: see RgbToLab8).
  double Cbrt(double t) const {
    uint64_t bits;
    std::memcpy(&bits, &t, sizeof bits);
    const Root& e = root[(bits >> kRootShift) - kRootFirst];
    const double d = (t - e.t0) * e.inv;  // |d| <= 1/256 or so
    return e.c0 * (1.0 + d * (1.0 / 3 + d * (-1.0 / 9 + d * (5.0 / 81 + d * (-10.0 / 243)))));
  }

  static constexpr double kMinRoot = 0.0078125;  // 2^-7
  static constexpr int kRootShift = 52 - 7;
  static constexpr uint64_t kRootFirst = uint64_t(1023 - 7) << 7;  // 2^-7, below epsilon
  static constexpr int kRootCount = 8 << 7;                        // up to 2
  struct Root {
    double c0, t0, inv;  // c0 = cbrt(t0), inv = 1 / t0
  };

  double xr[256], xg[256], xb[256], yr[256], yg[256], yb[256], zr[256], zg[256], zb[256];
  uint8_t lightness[256], opponent[256];
  Root root[kRootCount];
};

const Tables kTables;

constexpr double kBand = 1e-6;

// Whether v lies within kBand of a step of the truncation toward zero (the integers but 0).
bool NearStep(double v) {
  const int k = static_cast<int>(v);
  const double r = std::fabs(v - k);
  return r > 1.0 - kBand || (k != 0 && r < kBand);
}

}  // namespace

void RgbToLab8(const uint8_t* pixel, double epsilon, uint8_t& L, uint8_t& a, uint8_t& b) {
  const Tables& t = kTables;
  const int R = pixel[2], G = pixel[1], B = pixel[0];
  const double X = (t.xr[R] + t.xg[G] + t.xb[B]) * 1.0521110608435826;
  const double Y = t.yr[R] + t.yg[G] + t.yb[B];
  const double Z = (t.zr[R] + t.zg[G] + t.zb[B]) * 0.9184170164304805;
  auto linear = [](double v) { return 7.787 * v + 0.13793103448275862; };
  double fx = 0, fy = 0, fz = 0, vl = 0, va = 0, vb = 0;
  // X, Y and Z stay below 2 (about 1.0002 at most); the table starts at 2^-7, below the usual epsilon.
  bool done = epsilon >= Tables::kMinRoot;
  if (done) {
    auto nearRoot = [&](double v) { return v > epsilon ? t.Cbrt(v) : linear(v); };
    fx = nearRoot(X), fy = nearRoot(Y), fz = nearRoot(Z);
    vl = 116.0 * fy - 16.0, va = 500.0 * (fx - fy), vb = 200.0 * (fy - fz);
    done = !(NearStep(vl) || NearStep(va) || NearStep(vb));
  }
  if (!done) {
    auto exact = [&](double v) { return v > epsilon ? std::pow(v, 1.0 / 3.0) : linear(v); };
    fx = exact(X), fy = exact(Y), fz = exact(Z);
    vl = 116.0 * fy - 16.0, va = 500.0 * (fx - fy), vb = 200.0 * (fy - fz);
  }
  // Truncated to an int, then kept in a byte (modulo 256).
  L = t.lightness[static_cast<uint8_t>(static_cast<int>(vl))];
  a = t.opponent[static_cast<uint8_t>(static_cast<int>(va) + 120)];
  b = t.opponent[static_cast<uint8_t>(static_cast<int>(vb) + 120)];
}

}  // namespace lab8
