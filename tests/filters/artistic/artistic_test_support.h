// Small fixtures for the tests of the artistic filters.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

#include "filters/registry_run.h"
#include "filters/run_filter.h"

namespace tvx::test {

// Grey `left` in the columns before `split`, grey `right` from it on; alpha 255.
inline std::unique_ptr<CSurfaceData> Halves(int w, int h, int split, uint8_t left, uint8_t right) {
  auto s = Uniform(w, h, {right, right, right, 255});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < std::min(split, w); ++x) std::fill_n(s->GetPixelPtr(x, y), 3, left);
  return s;
}

// Runs registered filter `id` over the whole of `src` with its defaults, the first slots replaced.
inline std::unique_ptr<CSurfaceData> RunWith(FilterId id, CSurfaceData& src, std::initializer_list<int> slots,
                                             int workers = 1) {
  s_FiltriValues v = DefaultValues(id);
  int slot = 0;
  for (int value : slots) v.Value[slot++] = value;
  return RunRegistered(id, &src, &v, workers);
}

// The red byte of every pixel of row y.
inline std::vector<int> RowR(const CSurfaceData& s, int y) {
  std::vector<int> out;
  for (int x = 0; x < s.GetWidth(); ++x) out.push_back(At(s, x, y).R);
  return out;
}

// Fixes the filters' seed for one test.
class SeededFilterTest : public ::testing::Test {
 protected:
  void SetUp() override { SetFilterRunSeed(20261217); }
  void TearDown() override { SetFilterRunSeed(-1); }
};

}  // namespace tvx::test
