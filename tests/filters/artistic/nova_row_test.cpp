// The super nova's row kernels against the plain per-pixel formula (the filter's own, with its
// 64-bit truncations, remainder and clamps and the library's arc tangent), over ray positions and
// distances where the branches and the truncations change, at every lane position of the vector
// loops and their tails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "filters/artistic/nova_row.h"

namespace {

struct Rays {
  double brightness[32];
  uint8_t colour[32][3];
};

uint32_t PlainPixel(uint32_t pixel, double t, double uu, double vv, const Rays& rays) {
  uint8_t d[4];
  std::memcpy(d, &pixel, 4);
  const double dist = std::sqrt(uu + vv);
  const int64_t i = static_cast<int64_t>(std::floor(t));
  const double f = t - double(i);
  const int j = static_cast<int>(std::abs(i % 32)), j2 = (j + 1) % 32;
  const double mix = (1.0 - f) * rays.brightness[j] + f * rays.brightness[j2];
  const double ray = mix * mix;
  const double g = 0.9 / (dist + 0.001);
  const double gc = std::clamp(g, 0.0, 1.0);
  const double light = std::min(1.0, std::max(0.0, ray * g)) * 255;
  for (int ch = 0; ch < 3; ++ch) {
    const double col = (1.0 - f) * rays.colour[j][ch] + f * rays.colour[j2][ch];
    const int64_t val = g > 1.0 ? std::clamp<int64_t>(static_cast<int64_t>(std::min(col * g, 1e6)), 0, 255)
                                : static_cast<int64_t>(d[ch] * (1.0 - gc) + col * gc);
    d[ch] = static_cast<uint8_t>(std::clamp<int64_t>(static_cast<int64_t>(light + double(val)), 0, 255));
  }
  uint32_t out;
  std::memcpy(&out, d, 4);
  return out;
}

tvx::SuperNovaRays KernelRays(const Rays& rays) {
  tvx::SuperNovaRays k;
  for (int r = 0; r <= 32; ++r) {
    k.brightness[r] = rays.brightness[r % 32];
    for (int ch = 0; ch < 3; ++ch) k.colour[ch][r] = rays.colour[r % 32][ch];
  }
  return k;
}

TEST(SuperNovaRow, SameBytesAsThePlainFormula) {
  std::mt19937_64 random(24);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  Rays rays;
  for (int r = 0; r < 32; ++r) {
    // Bell-shaped brightness like the filter's, with the extremes 0 and 1 and a few equal neighbours.
    rays.brightness[r] = r == 3 ? 0.0 : r == 4 ? 1.0 : r == 9 ? rays.brightness[8] : uniform(0.0, 1.0);
    for (int ch = 0; ch < 3; ++ch) rays.colour[r][ch] = static_cast<uint8_t>(r == 5 ? 255 * (ch & 1) : random());
  }
  const tvx::SuperNovaRays kernelRays = KernelRays(rays);
  // Ray positions: any sign and size a picture gives, whole numbers (the axes' 0, multiples of 32
  // and their neighbours) and the doubles next to them, where floor and the fraction turn.
  auto position = [&]() -> double {
    switch (random() % 6) {
      case 0: return static_cast<double>(static_cast<int64_t>(random() % 20001) - 10000);
      case 1: return std::nextafter(std::round(uniform(-5000, 5000)), random() & 1 ? 1e9 : -1e9);
      case 2: return random() & 1 ? 0.0 : -0.0;
      case 3: return 32.0 * static_cast<double>(static_cast<int64_t>(random() % 41) - 20) + (random() % 3) - 1.0;
      default: return uniform(-30000, 30000);
    }
  };
  // Squared distances: the centre, around the g = 1 turn (distance 0.899), inside and far out.
  auto squared = [&]() -> double {
    switch (random() % 5) {
      case 0: return 0.0;
      case 1: return 0.899 * 0.899 * (1.0 + uniform(-1e-12, 1e-12));
      case 2: return uniform(0.0, 1.0);
      case 3: return uniform(0.0, 1e-4);
      default: return uniform(0.0, 400.0);
    }
  };
  int64_t checked = 0;
  for (int round = 0; round < 4000; ++round) {
    // Every length up to three 8-lane vectors and a long row, each at every start within a vector.
    const size_t n = round % 100 == 99 ? 1013 : round % 26;
    const size_t offset = (round / 26) % 8;
    std::vector<uint8_t> src(4 * (n + offset)), dst(4 * (n + offset), 0xA5);
    std::vector<double> t(n + offset), uu(n + offset);
    for (auto& b : src) b = static_cast<uint8_t>(random() % 5 == 0 ? (random() & 1) * 255 : random());
    const double vv = round % 7 == 0 ? 0.0 : squared();
    for (size_t k = 0; k < n + offset; ++k) t[k] = position(), uu[k] = squared();
    tvx::SuperNovaRow(src.data() + 4 * offset, dst.data() + 4 * offset, t.data() + offset, uu.data() + offset, vv,
                      kernelRays, n);
    for (size_t k = 0; k < offset; ++k) ASSERT_EQ(dst[4 * k], 0xA5) << "wrote before the row";
    for (size_t k = offset; k < n + offset; ++k, ++checked) {
      uint32_t pixel, got;
      std::memcpy(&pixel, &src[4 * k], 4);
      std::memcpy(&got, &dst[4 * k], 4);
      ASSERT_EQ(got, PlainPixel(pixel, t[k], uu[k], vv, rays))
          << "t " << t[k] << " uu " << uu[k] << " vv " << vv << " lane " << k - offset << " of " << n;
    }
  }
  EXPECT_GT(checked, 50000);
}

// The fast arc tangent's row. Every pixel it calls sure is the plain formula's with the library's
// angle, and the same with any angle within half the error bound of it (the bound is widened here
// so that the checks decide many pixels: a check too weak for a wide bound is too weak for the
// real one too). Inputs where a ray colour meets the pixel's own channel put blends on whole
// numbers, and the rays' edges lie inside the wide bounds, so pixels are left open as well.
TEST(SuperNovaRow, FastAngleRowIsSureOnlyWhereEveryAngleInItsBoundGivesTheSameBytes) {
  std::mt19937_64 random(908);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  Rays rays;
  for (int r = 0; r < 32; ++r) {
    rays.brightness[r] = r == 3 ? 0.0 : r == 4 ? 1.0 : uniform(0.0, 1.0);
    for (int ch = 0; ch < 3; ++ch) rays.colour[r][ch] = static_cast<uint8_t>(r == 5 ? 255 * (ch & 1) : random());
  }
  const tvx::SuperNovaRays kernelRays = KernelRays(rays);
  auto position = [](double theta, double R) { return (theta * 0.5 * M_PI + 0.51) * R; };
  for (double relative : {tvx::trig::kAtan2Relative, 0x1p-24, 0x1p-14}) {
    int64_t sure = 0, open = 0;
    for (int round = 0; round < 3000; ++round) {
      const double R = std::vector<double>{1, 2, 10, 70, 141, 707, 3000}[round % 7];
      const size_t n = round % 50 == 49 ? 1013 : round % 23;
      const size_t offset = (round / 23) % 8;
      // Rows through and near the centre, columns at whole pixels like the filter's and anywhere.
      const double v = round % 11 == 0 ? 0.0 : double(static_cast<int64_t>(random() % 2001) - 1000) / R;
      std::vector<double> u(n + offset), uu(n + offset);
      const int64_t left = static_cast<int64_t>(random() % 3001) - 1500;
      for (size_t k = 0; k < n + offset; ++k) {
        u[k] = round % 3 == 0 ? uniform(-3.0, 3.0) : double(left + int64_t(k)) / R;
        uu[k] = u[k] * u[k];
      }
      std::vector<uint8_t> src(4 * (n + offset)), dst(4 * (n + offset));
      for (size_t k = 0; k < n + offset; ++k)
        for (int ch = 0; ch < 4; ++ch)
          src[4 * k + ch] =
              static_cast<uint8_t>(ch < 3 && random() % 3 == 0 ? rays.colour[random() % 32][ch] : random());
      std::vector<uint64_t> unsure(n + offset, 7);
      tvx::SuperNovaAngleRow(src.data() + 4 * offset, dst.data() + 4 * offset, u.data() + offset,
                             uu.data() + offset, v, R, kernelRays, unsure.data() + offset, n, relative);
      for (size_t k = 0; k < offset; ++k) ASSERT_EQ(unsure[k], 7u) << "wrote before the row";
      for (size_t k = offset; k < n + offset; ++k) {
        ASSERT_LE(unsure[k], 1u);
        if (unsure[k]) {
          ++open;
          continue;
        }
        ++sure;
        uint32_t pixel, got;
        std::memcpy(&pixel, &src[4 * k], 4);
        std::memcpy(&got, &dst[4 * k], 4);
        const bool axis = u[k] == 0.0 || v == 0.0;
        const double theta = std::atan2(u[k], v), e = 0.5 * relative * std::fabs(theta);
        for (double angle : {theta, theta - e, theta + e, uniform(theta - e, theta + e)})
          ASSERT_EQ(got, PlainPixel(pixel, axis ? 0.0 : position(angle, R), uu[k], v * v, rays))
              << "u " << u[k] << " v " << v << " R " << R << " angle " << angle - theta << " from the library's, lane "
              << k - offset << " of " << n << ", bound " << relative;
      }
    }
    EXPECT_GT(open, 0) << relative;
    EXPECT_GT(sure, relative == tvx::trig::kAtan2Relative ? 50 * open : 1000) << relative;
  }
}

}  // namespace
