#include "filters/kernel_blurs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "filters/pixel_loop.h"
#include "filters/stage_runner.h"
#include "surface/surface_data.h"
#include "surface/surface_math.h"

namespace {

// Copies the source pixels of one row of the region that lie within `border` of the image's edge
// and returns the columns [x0, x1) left to filter (empty for a border row).
std::pair<int, int> CopyBorder(const CSurfaceData& src, CSurfaceData& dst, const s_FilterRegion& r, int y,
                               int border) {
  const int w = src.GetWidth(), h = src.GetHeight();
  const bool borderRow = y < border || y >= h - border;
  const int x0 = borderRow ? r.Right : std::clamp(border, r.Left, r.Right);
  const int x1 = borderRow ? r.Right : std::clamp(w - border, x0, r.Right);
  auto copy = [&](int a, int b) {
    if (b > a) std::memcpy(dst.GetPixelPtr(a, y), src.GetPixelPtr(a, y), static_cast<size_t>(b - a) * 4);
  };
  copy(r.Left, x0);
  copy(std::max(x1, r.Left), r.Right);
  return {x0, x1};
}

// The rows of the region: pixels within `Border` of the image's edge are copied, and fn(rows, x0, x1, d)
// filters the columns [x0, x1) left, rows[i] being source row y - Border + i and d the destination
// at x0.
template <int Border, class Fn>
void ForEachInnerRow(const CSurfaceData& src, CSurfaceData& dst, CFilterProgress& progress,
                     const s_FilterRegion& region, Fn&& fn) {
  ForEachRow(progress, region, [&](int y) {
    const auto [x0, x1] = CopyBorder(src, dst, region, y, Border);
    if (x0 >= x1) return;
    const uint8_t* rows[2 * Border + 1];
    for (int i = 0; i <= 2 * Border; ++i) rows[i] = src.GetRowPtr(y - Border + i);
    fn(rows, x0, x1, dst.GetPixelPtr(x0, y));
  });
}

// The integer kernels run over whole rows of bytes, alpha included, with 16-bit sums so that the
// loops vectorise; alpha is then put back from the centre pixel.
void KeepCentreAlpha(const uint8_t* centre, int x0, int x1, uint8_t* d) {
  for (int x = x0; x < x1; ++x) d[4 * (x - x0) + 3] = centre[4 * x + 3];
}

}  // namespace

CFilter_GaussianBlur32::CFilter_GaussianBlur32() { SetIdentity(603, "03.00.00"); }

void CFilter_GaussianBlur32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  std::vector<uint16_t> across[3];
  ForEachInnerRow<1>(**Source, **Destination, *progress, *region, [&](const uint8_t* const* rows, int x0, int x1,
                                                                      uint8_t* d) {
    // 1 2 1 across each row, then 1 2 1 down: the same integer sum as the 3x3 weights.
    const int n = 4 * (x1 - x0);
    for (int i = 0; i < 3; ++i) {
      across[i].resize(static_cast<size_t>(n));
      const uint8_t* p = rows[i] + 4 * x0;
      uint16_t* a = across[i].data();
      for (int b = 0; b < n; ++b) a[b] = static_cast<uint16_t>(p[b - 4] + 2 * p[b] + p[b + 4]);
    }
    const uint16_t *a = across[0].data(), *m = across[1].data(), *c = across[2].data();
    for (int b = 0; b < n; ++b) d[b] = static_cast<uint8_t>((a[b] + 2 * m[b] + c[b]) >> 4);
    KeepCentreAlpha(rows[1], x0, x1, d);
  });
}

namespace {

constexpr int kHiWeights[5][5] = {
    {0, 1, 2, 1, 0}, {1, 3, 4, 3, 1}, {2, 4, 8, 4, 2}, {1, 3, 4, 3, 1}, {0, 1, 2, 1, 0}};

}  // namespace

CFilter_GaussianBlurHi32::CFilter_GaussianBlurHi32() { SetIdentity(604, "03.00.00"); }

void CFilter_GaussianBlurHi32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  std::vector<uint16_t> sums;
  ForEachInnerRow<2>(**Source, **Destination, *progress, *region, [&](const uint8_t* const* rows, int x0, int x1,
                                                                      uint8_t* d) {
    const int n = 4 * (x1 - x0);
    int b0 = 0;
#if defined(__SSE2__)
    // Sixteen bytes a step with the sums in registers: rows 0 and 4, and 1 and 3, carry the same
    // weights, so they are added first; x / 52 as ((x >> 2) * 5042) >> 16, exact up to 52 x 255.
    {
      const __m128i zero = _mm_setzero_si128(), magic = _mm_set1_epi16(5042);
      auto load = [&](int row, int dx, int b, __m128i& lo, __m128i& hi) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[row] + 4 * (x0 + dx) + b));
        lo = _mm_unpacklo_epi8(v, zero), hi = _mm_unpackhi_epi8(v, zero);
      };
      for (; b0 + 16 <= n; b0 += 16) {
        __m128i lo[2];  // the quotients of bytes b0 .. b0 + 7 and b0 + 8 .. b0 + 15
        // Rows 1 + 3 (pair) at columns -2 .. 2, rows 0 + 4 (outer) at -1 .. 1, row 2 (mid) at -2 .. 2.
        __m128i pair[5][2], outer[5][2], mid[5][2];
        for (int dx = -2; dx <= 2; ++dx) {
          __m128i a0, a1, b0v, b1v;
          load(1, dx, b0, a0, a1), load(3, dx, b0, b0v, b1v);
          pair[dx + 2][0] = _mm_add_epi16(a0, b0v), pair[dx + 2][1] = _mm_add_epi16(a1, b1v);
          load(2, dx, b0, mid[dx + 2][0], mid[dx + 2][1]);
          if (dx >= -1 && dx <= 1) {
            load(0, dx, b0, a0, a1), load(4, dx, b0, b0v, b1v);
            outer[dx + 2][0] = _mm_add_epi16(a0, b0v), outer[dx + 2][1] = _mm_add_epi16(a1, b1v);
          }
        }
        for (int h = 0; h < 2; ++h) {
          // rows 0 / 4: 0 1 2 1 0; rows 1 / 3: 1 3 4 3 1; row 2: 2 4 8 4 2.
          const __m128i o = _mm_add_epi16(_mm_add_epi16(outer[1][h], outer[3][h]), _mm_slli_epi16(outer[2][h], 1));
          const __m128i side = _mm_add_epi16(pair[1][h], pair[3][h]);
          const __m128i p = _mm_add_epi16(_mm_add_epi16(_mm_add_epi16(pair[0][h], pair[4][h]), _mm_slli_epi16(pair[2][h], 2)),
                                          _mm_add_epi16(side, _mm_slli_epi16(side, 1)));
          const __m128i m = _mm_add_epi16(
              _mm_add_epi16(_mm_slli_epi16(_mm_add_epi16(mid[0][h], mid[4][h]), 1), _mm_slli_epi16(_mm_add_epi16(mid[1][h], mid[3][h]), 2)),
              _mm_slli_epi16(mid[2][h], 3));
          lo[h] = _mm_mulhi_epu16(_mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(o, p), m), 2), magic);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + b0), _mm_packus_epi16(lo[0], lo[1]));
      }
    }
#endif
    sums.assign(static_cast<size_t>(n - b0), 0);
    uint16_t* sum = sums.data();
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 5; ++j) {
        const int k = kHiWeights[i][j];
        if (k == 0) continue;
        const uint8_t* p = rows[i] + 4 * (x0 + j - 2) + b0;
        for (int b = 0; b < n - b0; ++b) sum[b] = static_cast<uint16_t>(sum[b] + k * p[b]);  // at most 52 x 255
      }
    for (int b = 0; b < n - b0; ++b) d[b0 + b] = static_cast<uint8_t>(sum[b] / 52);
    KeepCentreAlpha(rows[2], x0, x1, d);
  });
}

namespace {

struct Offset {
  int dx, dy;
};

// The eight seven-pixel regions, in the order that breaks ties; the 3x3 centre block comes last.
constexpr Offset kNagaoRegions[8][7] = {
    {{-2, -1}, {-2, 0}, {-2, 1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 0}},  // left
    {{2, -1}, {2, 0}, {2, 1}, {1, -1}, {1, 0}, {1, 1}, {0, 0}},        // right
    {{-1, 2}, {0, 2}, {1, 2}, {-1, 1}, {0, 1}, {1, 1}, {0, 0}},        // bottom
    {{-1, -2}, {0, -2}, {1, -2}, {-1, -1}, {0, -1}, {1, -1}, {0, 0}},  // top
    {{-2, -2}, {-2, -1}, {-1, -2}, {-1, -1}, {-1, 0}, {0, -1}, {0, 0}},  // top-left
    {{-2, 1}, {-2, 2}, {-1, 2}, {-1, 1}, {-1, 0}, {0, 1}, {0, 0}},     // bottom-left
    {{2, -2}, {2, -1}, {1, -2}, {1, -1}, {1, 0}, {0, -1}, {0, 0}},     // top-right
    {{2, 2}, {2, 1}, {1, 2}, {1, 1}, {1, 0}, {0, 1}, {0, 0}},          // bottom-right
};

}  // namespace

CFilter_Nagao32::CFilter_Nagao32() { SetIdentity(605, "03.00.00"); }

void CFilter_Nagao32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  // A piece of a row at a time: the nine regions' means for every byte (the alpha bytes too, unused)
  // eight bytes per SSE2 step, then the distances to the centre and the winner eight pixels per
  // step: the first region strictly nearer than every earlier one (a stable sort's first entry).
  constexpr int kPiece = 64;  // pixels
  ForEachInnerRow<2>(**Source, **Destination, *progress, *region, [&](const uint8_t* const* rows, int x0, int x1,
                                                                      uint8_t* d) {
    uint16_t mean[9][4 * kPiece];
    for (int xs = x0; xs < x1; xs += kPiece, d += 4 * kPiece) {
      const int np = std::min(kPiece, x1 - xs), nb = 4 * np;
      // mean[r][b]: the sum of the region's bytes at b divided by its count; x / 7 and x / 9 as
      // (x * 9363) >> 16 and (x * 7282) >> 16, exact for every sum of 7 or 9 bytes.
      int shared = 0;  // bytes 0 .. shared - 1 are done from shared partial sums
#if defined(__SSE2__)
      {
        // The regions share their pieces: columns -2 .. 2 of rows -1 .. 1 (V), columns -1 .. 1 of
        // rows -2, -1, 1, 2 (H), the four 2x2 corner blocks (Q); each of the 25 neighbours is
        // loaded once per step and every sum is the same integer as byte by byte.
        const __m128i zero = _mm_setzero_si128(), by7 = _mm_set1_epi16(9363), by9 = _mm_set1_epi16(7282);
        auto add = [](__m128i a, __m128i b) { return _mm_add_epi16(a, b); };
        for (; shared + 8 <= nb; shared += 8) {
          __m128i p[5][5];  // p[dy + 2][dx + 2]: 8 bytes of the neighbour (dx, dy) as 16-bit lanes
          for (int dy = 0; dy < 5; ++dy)
            for (int dx = 0; dx < 5; ++dx)
              p[dy][dx] = _mm_unpacklo_epi8(
                  _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows[dy] + 4 * (xs + dx - 2) + shared)), zero);
          __m128i v[5], h[5], q[2][2];
          for (int dx = 0; dx < 5; ++dx) v[dx] = add(add(p[1][dx], p[2][dx]), p[3][dx]);
          for (int dy : {0, 1, 3, 4}) h[dy] = add(add(p[dy][1], p[dy][2]), p[dy][3]);
          for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) {
              const int dy = 3 * i, dx = 3 * j;  // rows 0-1 or 3-4, columns 0-1 or 3-4
              q[i][j] = add(add(p[dy][dx], p[dy][dx + 1]), add(p[dy + 1][dx], p[dy + 1][dx + 1]));
            }
          const __m128i c = p[2][2], west = p[2][1], east = p[2][3], north = p[1][2], south = p[3][2];
          const __m128i sums[9] = {
              add(add(v[0], v[1]), c),                // left
              add(add(v[4], v[3]), c),                // right
              add(add(h[4], h[3]), c),                // bottom
              add(add(h[0], h[1]), c),                // top
              add(add(q[0][0], add(west, north)), c),  // top-left
              add(add(q[1][0], add(west, south)), c),  // bottom-left
              add(add(q[0][1], add(east, north)), c),  // top-right
              add(add(q[1][1], add(east, south)), c),  // bottom-right
              add(add(v[1], v[2]), v[3]),             // centre 3x3
          };
          for (int r = 0; r < 9; ++r)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(mean[r] + shared), _mm_mulhi_epu16(sums[r], r < 8 ? by7 : by9));
        }
      }
#endif
      auto regionMean = [&](uint16_t* m, const Offset* offsets, int count, uint16_t magic) {
        const uint8_t* from[9];
        for (int i = 0; i < count; ++i) from[i] = rows[offsets[i].dy + 2] + 4 * (xs + offsets[i].dx);
        int b = shared;
        for (; b < nb; ++b) {
          unsigned sum = 0;
          for (int i = 0; i < count; ++i) sum += from[i][b];
          m[b] = static_cast<uint16_t>((sum * magic) >> 16);
        }
      };
      for (int r = 0; r < 8; ++r) regionMean(mean[r], kNagaoRegions[r], 7, 9363);
      static constexpr Offset kCentre[9] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
      regionMean(mean[8], kCentre, 9, 7282);

      const uint8_t* c = rows[2] + 4 * xs;
      int i = 0;
#if defined(__SSE2__)
      // Eight pixels a step: each region's distances as 16-bit lanes, keyed 16 x distance + region
      // (at most 16 x 765 + 8), so that the least key is the first region of the least distance.
      const __m128i zero = _mm_setzero_si128(), colour = _mm_setr_epi16(1, 1, 1, 0, 1, 1, 1, 0);
      const __m128i ones = _mm_set1_epi16(1);
      for (; i + 8 <= np; i += 8, c += 32) {
        const __m128i c0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
        const __m128i c1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + 16));
        const __m128i centre[4] = {_mm_unpacklo_epi8(c0, zero), _mm_unpackhi_epi8(c0, zero), _mm_unpacklo_epi8(c1, zero),
                                   _mm_unpackhi_epi8(c1, zero)};
        __m128i best = _mm_set1_epi16(0x7FFF);
        for (int r = 0; r < 9; ++r) {
          const uint16_t* m = mean[r] + 4 * i;
          __m128i pairs[4];  // per pixel: B + G and R
          for (int k = 0; k < 4; ++k) {
            const __m128i mv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + 8 * k));
            const __m128i diff = _mm_or_si128(_mm_subs_epu16(mv, centre[k]), _mm_subs_epu16(centre[k], mv));
            pairs[k] = _mm_madd_epi16(diff, colour);
          }
          const __m128i distance = _mm_packs_epi32(_mm_madd_epi16(_mm_packs_epi32(pairs[0], pairs[1]), ones),
                                                   _mm_madd_epi16(_mm_packs_epi32(pairs[2], pairs[3]), ones));
          best = _mm_min_epi16(best, _mm_or_si128(_mm_slli_epi16(distance, 4), _mm_set1_epi16(static_cast<int16_t>(r))));
        }
        alignas(16) uint16_t keys[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(keys), best);
        for (int k = 0; k < 8; ++k) {
          const int b = 4 * (i + k);
          const uint16_t* m = mean[keys[k] & 15] + b;
          d[b] = static_cast<uint8_t>(m[0]), d[b + 1] = static_cast<uint8_t>(m[1]), d[b + 2] = static_cast<uint8_t>(m[2]);
          d[b + 3] = c[4 * k + 3];
        }
      }
#endif
      for (; i < np; ++i, c += 4) {
        const int b = 4 * i;
        int best = 0, bestDistance = -1;
        for (int r = 0; r < 9; ++r) {
          const uint16_t* m = mean[r] + b;
          const int distance = std::abs(m[0] - c[0]) + std::abs(m[1] - c[1]) + std::abs(m[2] - c[2]);
          if (bestDistance < 0 || distance < bestDistance) bestDistance = distance, best = r;
        }
        const uint16_t* m = mean[best] + b;
        d[b] = static_cast<uint8_t>(m[0]), d[b + 1] = static_cast<uint8_t>(m[1]), d[b + 2] = static_cast<uint8_t>(m[2]);
        d[b + 3] = c[3];
      }
    }
  });
}

// ---- separable Gaussian ----

GaussianLensKernel::GaussianLensKernel(int radiusValue) {
  const float a = static_cast<float>(radiusValue * 0.1);
  const float sigma = static_cast<float>(std::fabs(a * 0.5) + 0.25);
  const float rho = 2.0f * sigma;
  n = std::max(2 * static_cast<int>(std::ceil(rho - 0.5)) + 1, 1);
  m = n / 2;
  k.assign(static_cast<size_t>(n), 0.0f);
  const double twoSigma2 = 2.0 * double(sigma) * double(sigma);
  for (int i = m + 1; i < n; ++i) {
    double sum = 0.0;
    for (int j = 1; j <= 50; ++j) {
      const double x = (i - m - 0.5) + 0.02 * j;
      if (x > rho) continue;
      sum += std::exp(-(x * x) / twoSigma2);
    }
    k[i] = static_cast<float>(0.02 * sum);
  }
  for (int i = 0; i < m; ++i) k[i] = k[n - 1 - i];
  double centre = 0.0;
  for (int j = 0; j <= 50; ++j) {
    const double x = 0.5 + 0.02 * j;
    centre += std::exp(-(x * x) / twoSigma2);
  }
  k[m] = static_cast<float>((1.0 / 51.0) * centre);
  double total = 0.0;
  for (float v : k) total += v;
  for (float& v : k) v = static_cast<float>(v / total);
}

void GaussianLensKernel::BuildTable() {
  if (!table.empty()) return;
  table.resize(static_cast<size_t>(n) * 256);
  for (int j = 0; j < n; ++j)
    for (int v = 0; v < 256; ++v) table[static_cast<size_t>(j) * 256 + v] = static_cast<float>(v * double(k[j]));
}

namespace {

inline uint8_t RoundByte(double v) { return TruncClampByte(v + 0.5); }

}  // namespace

void GaussianLensKernel::BlurEnds(const uint8_t* in, int inStep, int len, uint8_t* out, int outStep) const {
  // The weights that fall on the line, renormalised; value l lies at offset m + l - p of the kernel.
  auto partial = [&](int p, int l0, int l1) {
    double sum = 0.0, scale = 0.0;
    for (int l = l0; l <= l1; ++l) {
      const double w = k[m + l - p];
      scale += w;
      sum += w * in[static_cast<ptrdiff_t>(l) * inStep];
    }
    out[static_cast<ptrdiff_t>(p) * outStep] = RoundByte(sum / scale);
  };
  if (n > len) {
    for (int p = 0; p < len; ++p) partial(p, std::max(p - m, 0), std::min(p + m, len - 1));
    return;
  }
  for (int p = 0; p < m; ++p) partial(p, 0, p + m);
  for (int p = len - m; p < len; ++p) partial(p, p - m, len - 1);
}

namespace {

#if defined(__x86_64__)
// GCC 12 takes the deliberately undefined start value inside its own AVX-512 intrinsics for a fault.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#define TVX_LENS_AVX512 __attribute__((target("avx512f,avx512dq,avx512vl,avx512bw")))
#define TVX_LENS_AVX2 __attribute__((target("avx2")))

// Lanes [first, last) of the blur, lane i being the sum over j of k[j] x in[i + (j - m) x step],
// 64 lanes a step: each term is the float product of the byte and the weight (the table's value:
// the exact product of a byte and a float rounded once to float), widened to double and added to
// the lane's own sum in kernel order, so every lane gets the double the table loop gives. Returns
// where it stopped.
TVX_LENS_AVX512 size_t LensLanesAvx512(const uint8_t* in, size_t step, int m, int n, const float* k, size_t first,
                                       size_t last, uint8_t* out) {
  const __m512d half = _mm512_set1_pd(0.5);
  size_t i = first;
  for (; i + 64 <= last; i += 64) {
    __m512d a[8];
    for (auto& v : a) v = _mm512_setzero_pd();
    const uint8_t* q = in + i - static_cast<size_t>(m) * step;
    for (int j = 0; j < n; ++j, q += step) {
      const __m512 kj = _mm512_set1_ps(k[j]);
      for (int u = 0; u < 4; ++u) {
        const __m512 v = _mm512_cvtepi32_ps(_mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 16 * u))));
        const __m512 p = _mm512_mul_ps(v, kj);
        a[2 * u] = _mm512_add_pd(a[2 * u], _mm512_cvtps_pd(_mm512_castps512_ps256(p)));
        a[2 * u + 1] = _mm512_add_pd(a[2 * u + 1], _mm512_cvtps_pd(_mm512_extractf32x8_ps(p, 1)));
      }
    }
    // RoundByte: the sums are never negative, so truncation and unsigned saturation give its byte.
    for (int u = 0; u < 4; ++u) {
      const __m256i lo = _mm512_cvttpd_epi32(_mm512_add_pd(a[2 * u], half));
      const __m256i hi = _mm512_cvttpd_epi32(_mm512_add_pd(a[2 * u + 1], half));
      const __m512i both = _mm512_inserti64x4(_mm512_castsi256_si512(lo), hi, 1);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 16 * u), _mm512_cvtusepi32_epi8(both));
    }
  }
  return i;
}

// The same with AVX2, 32 lanes a step.
TVX_LENS_AVX2 size_t LensLanesAvx2(const uint8_t* in, size_t step, int m, int n, const float* k, size_t first,
                                   size_t last, uint8_t* out) {
  const __m256d half = _mm256_set1_pd(0.5);
  size_t i = first;
  for (; i + 32 <= last; i += 32) {
    __m256d a[8];
    for (auto& v : a) v = _mm256_setzero_pd();
    const uint8_t* q = in + i - static_cast<size_t>(m) * step;
    for (int j = 0; j < n; ++j, q += step) {
      const __m256 kj = _mm256_set1_ps(k[j]);
      for (int u = 0; u < 4; ++u) {
        const __m256 v = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q + 8 * u))));
        const __m256 p = _mm256_mul_ps(v, kj);
        a[2 * u] = _mm256_add_pd(a[2 * u], _mm256_cvtps_pd(_mm256_castps256_ps128(p)));
        a[2 * u + 1] = _mm256_add_pd(a[2 * u + 1], _mm256_cvtps_pd(_mm256_extractf128_ps(p, 1)));
      }
    }
    for (int u = 0; u < 4; ++u) {
      const __m128i lo = _mm256_cvttpd_epi32(_mm256_add_pd(a[2 * u], half));
      const __m128i hi = _mm256_cvttpd_epi32(_mm256_add_pd(a[2 * u + 1], half));
      const __m128i words = _mm_packus_epi32(lo, hi);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i + 8 * u), _mm_packus_epi16(words, words));
    }
  }
  return i;
}

#pragma GCC diagnostic pop
#endif

}  // namespace

int& GaussianLensVectorLevel() {
#if defined(__x86_64__)
  static int level = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                             __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw")
                         ? 2
                         : __builtin_cpu_supports("avx2") ? 1 : 0;
#else
  static int level = 0;
#endif
  return level;
}

void GaussianLensKernel::BlurInterleaved(const uint8_t* in, int lines, int len, uint8_t* out) const {
  if (n > len) return;
#if defined(__x86_64__)
  const int level = GaussianLensVectorLevel();
  if (level > 0) {
    // Lane i of the interleaved lines is value i / lines of line i % lines: one run over every lane.
    const size_t step = static_cast<size_t>(lines), first = static_cast<size_t>(m) * step;
    const size_t last = static_cast<size_t>(len - m) * step;
    size_t i = level == 2 ? LensLanesAvx512(in, step, m, n, k.data(), first, last, out)
                               : LensLanesAvx2(in, step, m, n, k.data(), first, last, out);
    for (; i < last; ++i) {
      double a = 0.0;
      const uint8_t* q = in + i - first;
      const double* t = table.data();
      for (int j = 0; j < n; ++j, q += step, t += 256) a += t[*q];
      out[i] = RoundByte(a);
    }
    return;
  }
#endif
  if (lines == 4) {  // the four channels of a row
    for (int p = m; p < len - m; ++p) {
      double a0 = 0.0, a1 = 0.0, a2 = 0.0, a3 = 0.0;
      const uint8_t* q = in + static_cast<size_t>(p - m) * 4;
      const double* t = table.data();
      for (int j = 0; j < n; ++j, q += 4, t += 256) a0 += t[q[0]], a1 += t[q[1]], a2 += t[q[2]], a3 += t[q[3]];
      uint8_t* o = out + static_cast<size_t>(p) * 4;
      o[0] = RoundByte(a0), o[1] = RoundByte(a1), o[2] = RoundByte(a2), o[3] = RoundByte(a3);
    }
    return;
  }
  // One output position of every line at a time: sums over j in kernel order per value, eight lines
  // at a time with their sums kept in registers, the lines left over through memory.
  const int grouped = lines / 8 * 8;
  std::vector<double> acc(static_cast<size_t>(lines - grouped));
  for (int p = m; p < len - m; ++p) {
    const uint8_t* first = in + static_cast<size_t>(p - m) * lines;
    uint8_t* o = out + static_cast<size_t>(p) * lines;
    for (int c0 = 0; c0 < grouped; c0 += 8) {
      double a[8] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
      const uint8_t* row = first + c0;
      const double* t = table.data();
      for (int j = 0; j < n; ++j, row += lines, t += 256)
        for (int c = 0; c < 8; ++c) a[c] += t[row[c]];
      for (int c = 0; c < 8; ++c) o[c0 + c] = RoundByte(a[c]);
    }
    if (grouped == lines) continue;
    std::fill(acc.begin(), acc.end(), 0.0);
    const uint8_t* row = first + grouped;
    for (int j = 0; j < n; ++j, row += lines) {
      const double* t = &table[static_cast<size_t>(j) * 256];
      for (int c = 0; c < lines - grouped; ++c) acc[c] += t[row[c]];
    }
    for (int c = 0; c < lines - grouped; ++c) o[grouped + c] = RoundByte(acc[c]);
  }
}

namespace {

// Changes the blurred pixels of row y from column x on, `count` of them, as they are written: the
// pixels and the source's pixels at the same places.
using LensFinish = std::function<void(const uint8_t* source, uint8_t* blurred, int count)>;

// Rows of the whole image into `target`, then the region's columns of `target` into the destination,
// each written piece passed through `finish` when there is one.
bool GaussianLensBlur(int radiusValue, const CSurfaceData& src, CSurfaceData& target, CSurfaceData& dst,
                      const s_FilterRegion& region, CFilterProgress* progress, const LensFinish* finish) {
  const int w = src.GetWidth(), h = src.GetHeight();
  GaussianLensKernel kernel(radiusValue);
  if (kernel.n <= std::max(w, h)) kernel.BuildTable();
  const int workers = GlobalWorkerCount();

  const bool rowsDone = RunPartsThreaded(workers, kPartitionRows, {0, 0, w, h, w, h}, progress,
      [&](const s_FilterRegion& part, CFilterProgress& p, int) {
        std::vector<uint8_t> line(static_cast<size_t>(w) * 4);
        ForEachRow(p, part, [&](int y) {
          std::memcpy(line.data(), src.GetRowPtr(y), line.size());
          uint8_t* out = target.GetRowPtr(y);
          for (int c = 0; c < 4; ++c) kernel.BlurEnds(line.data() + c, 4, w, out + c, 4);
          kernel.BlurInterleaved(line.data(), 4, w, out);
        });
      });
  if (!rowsDone) return false;

  // Columns in blocks: a block of the target is gathered whole (so the destination may be the target),
  // blurred column by column and written back over the region's rows.
  constexpr int kBlock = 64;
  return RunPartsThreaded(workers, kPartitionColumns, region, progress,
      [&](const s_FilterRegion& part, CFilterProgress& p, int) {
        const int stride = kBlock * 4;
        std::vector<uint8_t> block(static_cast<size_t>(h) * stride), blurred(block.size());
        // The progress runs over blocks, one "row" of the loop per block.
        const int blocks = (part.Width() + kBlock - 1) / kBlock;
        ForEachRow(p, {0, 0, 1, blocks, 1, blocks}, [&](int b) {
          const int x0 = part.Left + b * kBlock, nb = std::min(kBlock, part.Right - x0);
          for (int y = 0; y < h; ++y)
            std::memcpy(&block[static_cast<size_t>(y) * stride], target.GetPixelPtr(x0, y), static_cast<size_t>(nb) * 4);
          for (int i = 0; i < nb * 4; ++i) kernel.BlurEnds(&block[i], stride, h, &blurred[i], stride);
          kernel.BlurInterleaved(block.data(), stride, h, blurred.data());
          for (int y = part.Top; y < part.Bottom; ++y) {
            uint8_t* d = dst.GetPixelPtr(x0, y);
            std::memcpy(d, &blurred[static_cast<size_t>(y) * stride], static_cast<size_t>(nb) * 4);
            if (finish) (*finish)(src.GetPixelPtr(x0, y), d, nb);
          }
        });
      });
}

// The target of the row pass: the destination when the region is the whole image, else a work surface.
CSurfaceData* RowTarget(CFilterTemplate32& f, const s_FilterRegion& region) {
  CSurfaceData* src = *f.Source;
  if (region.Left == 0 && region.Top == 0 && region.Right == src->GetWidth() && region.Bottom == src->GetHeight())
    return *f.Destination;
  f.Temp = NewStageSurface(src).release();
  return f.Temp;
}

bool RunGaussianLens(CFilterTemplate32& f, CFilterProgress* progress, const s_FilterRegion& region,
                     const LensFinish* finish = nullptr) {
  if (region.IsEmpty()) return true;
  CSurfaceData* target = RowTarget(f, region);
  if (!target) {
    (*f.Destination)->SetCancelled();
    return false;
  }
  return GaussianLensBlur(f.Work.Value[0], **f.Source, *target, **f.Destination, region, progress, finish);
}

// A hand-made record's radius beyond the image only widens the kernel past every line: hold it there.
int HeldLensRadius(int value, const CSurfaceData& src) {
  const int limit = 10 * std::max(src.GetWidth(), src.GetHeight()) + 10;
  return std::clamp(value, -limit, limit);
}

}  // namespace

CFilter_GaussianLens32::CFilter_GaussianLens32() {
  SetIdentity(615, "03.00.00");
  Multithread = 0;
  option.AddSlider(0, 5, 500, 10, "__RAGGIO__", kSliderLength);
}

void CFilter_GaussianLens32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  Work.Value[0] = HeldLensRadius(Work.Value[0], **Source);
  RunGaussianLens(*this, progress, *region);
  progress->Finish();
}

CFilter_GaussianLensBezier32::CFilter_GaussianLensBezier32() {
  SetIdentity(616, "03.00.00");
  Multithread = 0;
  option.AddSlider(0, 5, 500, 10, "__RAGGIO__", kSliderLength);
}

void CFilter_GaussianLensBezier32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  Work.Value[0] = HeldLensRadius(Work.Value[0], **Source);
  // Back toward the source by the curve's weight of the source's grey value (w / 256 of the way), as
  // each piece of the column pass is written: every pixel needs only its own blurred value.
  const LensFinish back = [this](const uint8_t* s, uint8_t* d, int count) {
    for (int i = 0; i < count; ++i, s += 4, d += 4) {
      const int weight = Work.Curve[GreyOf(s[2], s[1], s[0])];
      for (int c = 0; c < 3; ++c) d[c] = ClampByte(d[c] + ((weight * (s[c] - d[c]) + 255) >> 8));
    }
  };
  RunGaussianLens(*this, progress, *region, &back);
  progress->Finish();
}

TVX_DEFINE_FILTER(CFilter_GaussianBlur32)
TVX_DEFINE_FILTER(CFilter_GaussianBlurHi32)
TVX_DEFINE_FILTER(CFilter_Nagao32)
TVX_DEFINE_FILTER(CFilter_GaussianLens32)
TVX_DEFINE_FILTER(CFilter_GaussianLensBezier32)
