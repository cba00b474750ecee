#include <gtest/gtest.h>

#include <algorithm>

#include "filters/channel_looks.h"
#include "filters/neon.h"
#include "run_filter.h"

namespace {

using tvx::test::At;
using tvx::test::Bgra;
using tvx::test::DefaultsOf;
using tvx::test::Image;
using tvx::test::RunFilter;
using tvx::test::Uniform;

TEST(ChannelLooks, Pixels) {
  const struct {
    const char* what;
    FilterId id;
    int value;
    Bgra in, out;
  } cases[] = {
      // Acqua, k = 125: a grey gives e = 0, f = B^2 / k, g = f^2 / k, each limited to 255.
      {"acqua grey 100", 13, 15, {100, 100, 100, 9}, {0, 80, 51, 0}},
      {"acqua grey 200", 13, 15, {200, 200, 200, 9}, {0, 255, 255, 0}},
      {"acqua colour", 13, 15, {50, 200, 10, 9}, {180, 135, 16, 0}},  // e 180, f 135, g 16
      {"acqua k 0", 13, -110, {0, 255, 0, 9}, {255, 255, 255, 0}},  // divisor kept at 1: no fault
      // Africa.
      {"africa white", 14, 35, {255, 255, 255, 9}, {255, 255, 255, 0}},
      {"africa black", 14, 35, {0, 0, 0, 9}, {0, 0, 0, 0}},
      {"africa colour", 14, 25, {50, 100, 200, 9}, {81, 40, 20, 0}},  // k 245: R = 50 x 100 / k ...
      // Ice: factor 1.5; 1.05 in single precision is 1.0499999..., so 100 becomes 104.
      {"ice red", 12, 10, {0, 0, 255, 9}, {255, 255, 255, 0}},
      {"ice colour", 12, 10, {20, 30, 100, 9}, {165, 135, 75, 0}},
      {"ice 1.05", 12, 1, {0, 0, 100, 9}, {104, 104, 104, 0}},
      {"ice negative", 12, -40, {0, 0, 100, 9}, {0, 0, 0, 0}},  // factor -1 ends at 0
  };
  for (const auto& c : cases) {
    auto src = Image(1, 1, {c.in});
    auto dst = RunFilter(c.id, *src, DefaultsOf(c.id, {c.value}), 1, {1, 2, 3, 4});
    EXPECT_EQ(At(*dst, 0, 0), c.out) << c.what;
  }
}

// Every blue/green pair (and a spread of reds) against the plain formulas, for divisors from the
// sliders' range and from outside it.
TEST(ChannelLooks, AcquaAndAfricaMatchThePlainFormulasEverywhere) {
  auto src = Uniform(256, 256, {0, 0, 0, 1});
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      uint8_t* p = src->GetPixelPtr(x, y);
      p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x * 7 + y * 3);
    }
  auto limit = [](int64_t v) { return static_cast<uint8_t>(std::min<int64_t>(v, 255)); };
  for (int value : {1, 15, 30, 50, -109, -110, -500}) {
    auto acqua = RunFilter(13, *src, DefaultsOf(13, {value}), 3);
    auto africa = RunFilter(14, *src, DefaultsOf(14, {value}), 3);
    const int64_t ka = std::max(value + 110, 1), kf = std::max(value + 220, 1);
    int wrong = 0;
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        const int64_t B = x, G = y, R = uint8_t(x * 7 + y * 3);
        const int64_t e = (G - B) * (G - B) / ka, f = (e - B) * (e - B) / ka;
        const uint64_t ef = static_cast<uint64_t>(e > f ? e - f : f - e);
        const uint8_t g = ef >= (uint64_t(1) << 32) ? 255 : uint8_t(std::min<uint64_t>(ef * ef / uint64_t(ka), 255));
        wrong += !(At(*acqua, x, y) == Bgra{limit(e), limit(f), g, 0});
        wrong += !(At(*africa, x, y) == Bgra{limit(G * R / kf), limit(R * B / kf), limit(B * G / kf), 0});
      }
    EXPECT_EQ(wrong, 0) << value;
  }
}

// Red channel 10 13 40 / 14 0 50; green and blue 0.
TEST(Neon, DifferencesToTheRightAndBelow) {
  auto src = Image(3, 2, {{0, 0, 10, 1}, {0, 0, 13, 1}, {0, 0, 40, 1}, {0, 0, 14, 1}, {0, 0, 0, 1}, {0, 0, 50, 1}});
  const struct { int distance, gain; uint8_t red[6]; } cases[] = {
      // (0,0): (9 + 16) x 4 = 100; (2,0): right neighbour is itself; the last row looks only right.
      {1, 2, {10, 59, 20, 28, 100, 0}},
      {2, 2, {60, 59, 20, 72, 100, 0}},  // column 0 reaches column 2; column 1 only column 2
      {1, 5, {28, 169, 56, 79, 255, 0}},
      {-3, 2, {0, 0, 0, 0, 0, 0}},       // a negative distance is 0: every pixel against itself
  };
  for (const auto& c : cases) {
    auto dst = RunFilter(34, *src, DefaultsOf(34, {c.distance, c.gain}), 1, {7, 8, 9, 99});
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(At(*dst, i % 3, i / 3), (Bgra{0, 0, c.red[i], 99})) << c.distance << " " << c.gain << " " << i;
  }
  auto uniform = Uniform(4, 4, {30, 60, 90, 5});
  auto dst = RunFilter(34, *uniform, DefaultsOf(34), 4, {7, 8, 9, 99});
  EXPECT_EQ(tvx::test::Bytes(*dst), tvx::test::Bytes(*Uniform(4, 4, {0, 0, 0, 99})));
}

}  // namespace
