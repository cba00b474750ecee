// The arc tangent, sine and cosine that the remaps use in place of the C library's: their errors
// against the library over dense sets of inputs stay far inside the bounds the filters rely on, and
// the float arc tangent gives the library's float bits for every integer pair the remaps can meet
// on a picture up to 2 x 1200 pixels from the centre.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "filters/artistic/fast_trig.h"

namespace {

using namespace tvx::trig;

TEST(FastTrig, FloatArcTangentOfEveryIntegerPairIsTheLibrarys) {
  constexpr int kReach = 1200;
  double worst = 0.0;
  int64_t mismatches = 0;
  for (int y = -kReach; y <= kReach; ++y)
    for (int x = -kReach; x <= kReach; ++x) {
      if (x == 0 && y == 0) continue;
      const double want = std::atan2(double(y), double(x)), got = Atan2(double(y), double(x));
      worst = std::max(worst, std::fabs(got - want) / std::fabs(got));
      const float wantf = static_cast<float>(want), gotf = Atan2Float(double(y), double(x));
      mismatches += std::bit_cast<uint32_t>(wantf) != std::bit_cast<uint32_t>(gotf);
    }
  EXPECT_EQ(mismatches, 0);
  EXPECT_LT(worst, kAtan2Relative / 256) << worst;
}

TEST(FastTrig, ArcTangentOfFractionsAndSignedZeros) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-30, 30);
  double worst = 0.0;
  for (int i = 0; i < 2000000; ++i) {
    const double y = std::ldexp(mantissa(random), exponent(random)), x = std::ldexp(mantissa(random), exponent(random));
    if (x == 0.0 && y == 0.0) continue;
    worst = std::max(worst, std::fabs(Atan2(y, x) - std::atan2(y, x)) / std::fabs(Atan2(y, x)));
    ASSERT_EQ(std::bit_cast<uint32_t>(Atan2Float(y, x)), std::bit_cast<uint32_t>(static_cast<float>(std::atan2(y, x))))
        << y << " " << x;
  }
  EXPECT_LT(worst, kAtan2Relative / 256) << worst;
  // Exact answers on the axes, signs of zero included.
  for (double y : {0.0, -0.0})
    for (double x : {1.0, -1.0, 3e10, -2.5}) {
      EXPECT_EQ(std::bit_cast<uint64_t>(Atan2(y, x)), std::bit_cast<uint64_t>(std::atan2(y, x))) << y << " " << x;
      EXPECT_EQ(std::bit_cast<uint32_t>(Atan2Float(y, x)), std::bit_cast<uint32_t>(float(std::atan2(y, x))));
    }
}

// Every float in [-4, 4] (stride over the bit patterns, with the ends of each binade), the doubles
// next to multiples of pi/2 up to the range (the reduction's worst cancellation), and random values.
TEST(FastTrig, SineAndCosineAgainstTheLibrary) {
  double worst = 0.0;
  auto check = [&](double x) {
    double s, c;
    SinCos(x, s, c);
    worst = std::max({worst, std::fabs(s - std::sin(x)), std::fabs(c - std::cos(x))});
  };
  for (uint32_t bits = 0; bits <= std::bit_cast<uint32_t>(4.0f); bits += 61) {
    const double x = std::bit_cast<float>(bits);
    check(x), check(-x);
  }
  for (double k = 1; k <= kSinCosRange * 0.63; k = std::ceil(k * 1.001)) {
    double x = k * 1.5707963267948966;
    for (int i = 0; i < 3; ++i) x = std::nextafter(x, 0.0);
    for (int i = 0; i < 6; ++i, x = std::nextafter(x, 1e300)) check(x), check(-x);
  }
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> any(-kSinCosRange, kSinCosRange);
  for (int i = 0; i < 2000000; ++i) check(any(random));
  EXPECT_LT(worst, kSinCosAbsolute / 64) << worst;
  // The quadrants' exact points.
  double s, c;
  SinCos(0.0, s, c);
  EXPECT_EQ(s, 0.0);
  EXPECT_EQ(c, 1.0);
}

// The ends of the bound: the truncation of base + scale x (value -/+ error), rounded as written, the
// same or different as the interval straddles a step, for either sign of the scale; far positions
// stop at 2^30 and those left of the picture at -2.
TEST(FastTrig, TruncatedEndsOfTheBound) {
  const struct {
    double base, scale, value, error;
    int32_t lo, hi;
  } cases[] = {
      {10.0, 4.0, 0.5, 0.01, 11, 12},      // 11.96 .. 12.04
      {10.0, 4.0, 0.6, 0.01, 12, 12},      // 12.36 .. 12.44
      {500.0, -300.0, 0.5, 1e-3, 350, 349},  // 350.3 .. 349.7: falling
      {3.0, 1.0, -4.5, 0.1, -1, -1},       // -1.6 .. -1.4 truncate toward zero
      {0.0, 1.0, -0.5, 0.1, 0, 0},         // -0.6 .. -0.4
      {0.0, 1.0, -7.0, 0.5, -2, -2},       // left of the picture
      {0.0, 1e12, 1.0, 1e-3, 1 << 30, 1 << 30},
  };
  for (const auto& c : cases) {
    int32_t lo = 0, hi = 0;
    TruncatedEnds(&c.base, &c.scale, &c.value, c.error, &lo, &hi, 1);
    EXPECT_EQ(lo, c.lo) << c.base << " + " << c.scale << " x " << c.value;
    EXPECT_EQ(hi, c.hi) << c.base << " + " << c.scale << " x " << c.value;
  }
  // A long row gives, lane for lane, what the scalar formula gives.
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> any(-1.0, 1.0);
  std::vector<double> base(1003), scale(1003), value(1003);
  std::vector<int32_t> lo(1003), hi(1003);
  for (size_t k = 0; k < base.size(); ++k) base[k] = 600 * any(random) + 300, scale[k] = 900 * any(random), value[k] = any(random);
  TruncatedEnds(base.data(), scale.data(), value.data(), 1e-4, lo.data(), hi.data(), base.size());
  for (size_t k = 0; k < base.size(); ++k) {
    ASSERT_EQ(lo[k], TruncatedPosition(base[k] + scale[k] * (value[k] - 1e-4))) << k;
    ASSERT_EQ(hi[k], TruncatedPosition(base[k] + scale[k] * (value[k] + 1e-4))) << k;
  }
}

}  // namespace
