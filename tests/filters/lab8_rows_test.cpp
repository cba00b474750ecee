// RgbToLab8Row against the plain Lab formula (with pow) over every colour, at the helper's epsilon and
// at a larger one, so that both the cube-root and the linear lanes meet their blend. Rows of odd
// length reach the vector loop's tail; the fourth byte varies and must be ignored.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "filters/lab8.h"
#include "tests/filters/colour_reference.h"

namespace {

constexpr size_t kAll = size_t(1) << 24;

using RowFn = void (*)(const uint8_t*, uint32_t*, size_t, double);

void CompareEveryColour(double epsilon, RowFn row = lab8::RgbToLab8Row) {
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
    if (out[i] != want && ++wrong <= 3) ADD_FAILURE() << "colour " << std::hex << (i & 0xffffff);
  }
  EXPECT_EQ(wrong, 0u);
}

TEST(Lab8Rows, EveryColourGivesTheBytesOfTheFormula) { CompareEveryColour(216.0 / 24389.0); }

TEST(Lab8Rows, EveryColourAtALargerEpsilon) { CompareEveryColour(0.05); }

// Where the processor has AVX-512 VBMI, the row above runs in single precision; this is the double
// path of processors without VBMI.
TEST(Lab8Rows, EveryColourInDoublePrecision) {
  CompareEveryColour(216.0 / 24389.0, lab8::detail::RgbToLab8RowDouble);
  CompareEveryColour(0.05, lab8::detail::RgbToLab8RowDouble);
}

}  // namespace
