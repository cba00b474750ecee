// RgbToLab8Row against the plain Lab formula (with pow) over every colour, at the helper's epsilon and
// at a larger one, so that both the cube-root and the linear lanes meet their blend. Rows of odd
// length reach the vector loop's tail; the fourth byte varies and must be ignored.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "filters/lab8.h"
#include "tests/filters/colour_reference.h"

namespace {

constexpr size_t kAll = size_t(1) << 24;

using RowFn = std::function<void(const uint8_t*, uint32_t*, size_t, double)>;

// How many colours `row` gives other words than the formula; the first few are reported when
// `report` is set.
size_t Mismatches(double epsilon, const RowFn& row, bool report = true) {
  std::vector<uint8_t> in(4 * kAll);
  for (size_t i = 0; i < kAll; ++i) {
    const uint32_t word = static_cast<uint32_t>(i) | static_cast<uint32_t>(i * 37 >> 5) << 24;
    std::memcpy(&in[4 * i], &word, 4);
  }
  std::vector<uint32_t> out(kAll);
  const size_t tail = 3;
  row(in.data(), out.data(), kAll - tail, epsilon);
  row(&in[4 * (kAll - tail)], &out[kAll - tail], tail, epsilon);
  reference::LabHelper plain;
  plain.Epsilon = epsilon;
  size_t wrong = 0;
  for (size_t i = 0; i < kAll; ++i) {
    uint8_t L, a, b;
    plain.RgbToLab8(&in[4 * i], L, a, b);
    const uint32_t want = L | uint32_t(a) << 8 | uint32_t(b) << 16;
    if (out[i] != want && ++wrong <= 3 && report) ADD_FAILURE() << "colour " << std::hex << (i & 0xffffff);
  }
  return wrong;
}

void CompareEveryColour(double epsilon, const RowFn& row = lab8::RgbToLab8Row) { EXPECT_EQ(Mismatches(epsilon, row), 0u); }

TEST(Lab8Rows, EveryColourGivesTheBytesOfTheFormula) { CompareEveryColour(216.0 / 24389.0); }

TEST(Lab8Rows, EveryColourAtALargerEpsilon) { CompareEveryColour(0.05); }

// Where the processor has AVX-512 VBMI, or AVX2 and FMA without AVX-512, the row above runs in
// single precision; this is the double path of the others.
TEST(Lab8Rows, EveryColourInDoublePrecision) {
  CompareEveryColour(216.0 / 24389.0, lab8::detail::RgbToLab8RowDouble);
  CompareEveryColour(0.05, lab8::detail::RgbToLab8RowDouble);
}

// Colours whose X, Y or Z is the epsilon itself, where the formula takes the linear part and single
// precision cannot tell it from the cube root: a row of each such colour gives the formula's bytes.
TEST(Lab8Rows, ColoursAtTheEpsilonTakeTheLinearPart) {
  reference::LabHelper plain;
  size_t wrong = 0;
  for (int level = 32; level < 256; level += 3) {
    const uint8_t colours[][4] = {{uint8_t(level), uint8_t(level), uint8_t(level), 0},
                                  {uint8_t(level), 0, uint8_t(level / 2), 0},
                                  {0, uint8_t(level), uint8_t(255 - level), 0}};
    for (const uint8_t* colour : colours) {
      // X, Y and Z as the formula sums them (the inputs here; the bytes are judged by the reference).
      const lab8::detail::Tables& t = lab8::detail::kTables;
      const int R = colour[2], G = colour[1], B = colour[0];
      const double sums[] = {(t.x[0][R] + t.x[1][G] + t.x[2][B]) * 1.0521110608435826,
                             t.y[0][R] + t.y[1][G] + t.y[2][B],
                             (t.z[0][R] + t.z[1][G] + t.z[2][B]) * 0.9184170164304805};
      for (const double epsilon : sums) {
        if (epsilon < lab8::detail::Tables::kMinRoot) continue;
        std::vector<uint8_t> row(4 * 16);
        for (size_t k = 0; k < 16; ++k) std::memcpy(&row[4 * k], colour, 4);
        std::vector<uint32_t> lab(16);
        lab8::RgbToLab8Row(row.data(), lab.data(), 16, epsilon);
        plain.Epsilon = epsilon;
        uint8_t L, a, b;
        plain.RgbToLab8(colour, L, a, b);
        const uint32_t want = L | uint32_t(a) << 8 | uint32_t(b) << 16;
        for (const uint32_t word : lab)
          if (word != want && ++wrong <= 3)
            ADD_FAILURE() << "colour " << int(colour[2]) << "," << int(colour[1]) << "," << int(colour[0])
                          << " at epsilon " << epsilon;
      }
    }
  }
  EXPECT_EQ(wrong, 0u);
}

// The AVX2 single-precision kernel by the band of its redos: exact with the band RgbToLab8Row gives
// it and with a tenth of it (the margin), wrong for some colour with a hundredth, too narrow for its
// single-precision values (the first wrong bytes come between a fourteenth and a twentieth).
TEST(Lab8Rows, Avx2KernelIsExactWithinItsBand) {
  if (!lab8::detail::HasAvx2Fma()) GTEST_SKIP() << "the processor has no AVX2 and FMA";
  struct Case {
    float band;
    double epsilon;
    bool exact;
  };
  const Case cases[] = {
      {lab8::detail::kFloatBand, 216.0 / 24389.0, true},
      {lab8::detail::kFloatBand, 0.05, true},
      {lab8::detail::kFloatBand / 10, 216.0 / 24389.0, true},
      {lab8::detail::kFloatBand / 10, 0.05, true},
      {lab8::detail::kFloatBand / 100, 216.0 / 24389.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "band " << c.band << ", epsilon " << c.epsilon);
    const RowFn row = [&](const uint8_t* pixels, uint32_t* lab, size_t n, double epsilon) {
      lab8::detail::RgbToLab8RowAvx2(pixels, lab, n, epsilon, c.band);
    };
    const size_t wrong = Mismatches(c.epsilon, row, c.exact);
    if (c.exact)
      EXPECT_EQ(wrong, 0u);
    else
      EXPECT_GT(wrong, 0u);
  }
}

}  // namespace
