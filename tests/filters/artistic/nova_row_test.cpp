// The super nova's row kernel against the plain per-pixel formula (the filter's own, with its
// 64-bit truncations, remainder and clamps), over ray positions and distances where the branches
// and the truncations change, at every lane position of the vector loop and its tail.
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

}  // namespace
