#include "filters/artistic/fast_trig.h"

// Built with -fno-trapping-math, so that the compiler may evaluate both sides of the kernels'
// selects and turn them into vector blends: the values are the same, only the floating-point
// exception flags (which nothing reads) may differ.

namespace tvx::trig {

__attribute__((target_clones("avx2", "default"))) void Atan2Row(double y, const double* __restrict x,
                                                                 double* __restrict theta, size_t n) {
  for (size_t k = 0; k < n; ++k) theta[k] = Atan2(y, x[k]);
}

__attribute__((target_clones("avx2", "default"))) void SinCosRow(const double* __restrict x, double* __restrict s,
                                                                  double* __restrict c, size_t n) {
  for (size_t k = 0; k < n; ++k) SinCos(x[k], s[k], c[k]);
}

__attribute__((target_clones("avx2", "default"))) void TruncatedEnds(
    const double* __restrict base, const double* __restrict scale, const double* __restrict value, double error,
    int32_t* __restrict lo, int32_t* __restrict hi, size_t n) {
  for (size_t k = 0; k < n; ++k) {
    lo[k] = TruncatedPosition(base[k] + scale[k] * (value[k] - error));
    hi[k] = TruncatedPosition(base[k] + scale[k] * (value[k] + error));
  }
}

}  // namespace tvx::trig
