#include "filters/artistic/fast_trig.h"

// Built with -fno-trapping-math, so that the compiler may evaluate both sides of the kernels'
// selects and turn them into vector blends: the values are the same, only the floating-point
// exception flags (which nothing reads) may differ.

namespace tvx::trig {

// Each set of clones stays inside this file and an ordinary function hands on to it: clang 14 names
// an exported set of clones so that no other file can link to it.
static __attribute__((target_clones("avx2", "default"))) void Atan2RowClones(double y, const double* __restrict x,
                                                                 double* __restrict theta, size_t n) {
  for (size_t k = 0; k < n; ++k) theta[k] = Atan2(y, x[k]);
}

void Atan2Row(double y, const double* __restrict x, double* __restrict theta, size_t n) {
  Atan2RowClones(y, x, theta, n);
}

static __attribute__((target_clones("avx2", "default")))
void SinCosRowClones(const double* __restrict x, double* __restrict s,
                                                                  double* __restrict c, size_t n) {
  for (size_t k = 0; k < n; ++k) SinCos(x[k], s[k], c[k]);
}

void SinCosRow(const double* __restrict x, double* __restrict s, double* __restrict c, size_t n) {
  SinCosRowClones(x, s, c, n);
}

static __attribute__((target_clones("avx2", "default"))) void TruncatedEndsClones(
    const double* __restrict base, const double* __restrict scale, const double* __restrict value, double error,
    int32_t* __restrict lo, int32_t* __restrict hi, size_t n) {
  for (size_t k = 0; k < n; ++k) {
    lo[k] = TruncatedPosition(base[k] + scale[k] * (value[k] - error));
    hi[k] = TruncatedPosition(base[k] + scale[k] * (value[k] + error));
  }
}

void TruncatedEnds(const double* __restrict base, const double* __restrict scale, const double* __restrict value,
    double error, int32_t* __restrict lo, int32_t* __restrict hi, size_t n) {
  TruncatedEndsClones(base, scale, value, error, lo, hi, n);
}

}  // namespace tvx::trig
