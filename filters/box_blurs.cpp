#include "filters/box_blurs.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "filters/pixel_loop.h"
#include "surface/surface_data.h"

namespace {

// Sums of C byte channels over windows [x0, x1] x [y0, y1) whose row ends never move back as y
// grows: one running sum per column (columns c0 .. c1 - 1) over the current rows, and their prefix
// along the row. Every sum is the plain sum of the window's bytes.
template <int C>
class WindowSums {
 public:
  WindowSums(const CSurfaceData& src, int bpp, int c0, int c1)
      : src_(src), bpp_(bpp), c0_(c0), n_(std::max(c1 - c0, 0)),
        column_(static_cast<size_t>(n_) * C, 0), prefix_(static_cast<size_t>(n_ + 1) * C, 0) {}

  void MoveTo(int y0, int y1) {
    if (y0 >= y1_ || y1 <= y0_ || y0_ == y1_) {  // no overlap: start over
      std::fill(column_.begin(), column_.end(), 0u);
      for (int y = y0; y < y1; ++y) AddRow(y, 1);
    } else {
      for (int y = y0_; y < y0; ++y) AddRow(y, -1);
      for (int y = y1_; y < y1; ++y) AddRow(y, 1);
    }
    y0_ = y0, y1_ = y1;
    for (int c = 0; c < C; ++c) prefix_[c] = 0;
    for (int i = 0; i < n_; ++i)
      for (int c = 0; c < C; ++c) prefix_[(i + 1) * C + c] = prefix_[i * C + c] + column_[i * C + c];
  }

  // Sum of channel c over the columns x0 .. x1 (inclusive, inside c0 .. c1 - 1) of the current rows.
  uint64_t Sum(int x0, int x1, int c) const { return prefix_[(x1 + 1 - c0_) * C + c] - prefix_[(x0 - c0_) * C + c]; }

 private:
  void AddRow(int y, int sign) {
    const uint8_t* s = src_.GetRowPtr(y) + static_cast<size_t>(c0_) * bpp_;
    uint32_t* col = column_.data();
    if (sign > 0) {
      for (int i = 0; i < n_; ++i, s += bpp_, col += C)
        for (int c = 0; c < C; ++c) col[c] += s[c];
    } else {
      for (int i = 0; i < n_; ++i, s += bpp_, col += C)
        for (int c = 0; c < C; ++c) col[c] -= s[c];
    }
  }

  const CSurfaceData& src_;
  int bpp_, c0_, n_;
  int y0_ = 0, y1_ = 0;
  std::vector<uint32_t> column_;  // a column of at most 65,535 bytes fits 32 bits
  std::vector<uint64_t> prefix_;
};

// Truncated quotient by a fixed count through a reciprocal, corrected to the exact integer result.
struct Divider {
  explicit Divider(uint64_t d) : d(d), inv(1.0 / static_cast<double>(d)) {}
  uint64_t operator()(uint64_t n) const {
    uint64_t q = static_cast<uint64_t>(static_cast<double>(n) * inv);
    if (q * d > n) --q;
    else if ((q + 1) * d <= n) ++q;
    return q;
  }
  uint64_t d;
  double inv;
};

// The running window's radius: negatives are 0, and beyond the image's longer side every window is
// already the whole image (the same pixels as any larger radius).
int RunningRadius(int value, int w, int h) { return std::clamp(value, 0, std::max(w, h)); }

// The columns the running window of radius r >= 1 covers at x, started at column `left`: from
// x - r + 1 to x + r, never past `last` (W - 1, or W - 2 when the start already reached the edge).
struct RunningColumns {
  RunningColumns(int r, int left, int w) : r(r), last(left + r < w ? w - 1 : w - 2) {}
  int Lo(int x) const { return std::max(x - r + 1, 0); }
  int Hi(int x) const { return std::min(x + r, last); }
  int r, last;
};

// Pixels x0 .. x1 - 1 of row y, one at a time: each the window's means of the three colour bytes
// (alpha 0), or the pixel's own colour where the window holds no column. `rows` is the window's
// row count; `div` divides by the last count used and follows it.
template <class Sums>
void WindowMeans(const Sums& sums, const CSurfaceData& src, CSurfaceData& dst, const RunningColumns& cols,
                 uint64_t rows, int y, int x0, int x1, Divider& div) {
  const uint8_t* s = src.GetPixelPtr(x0, y);
  uint8_t* d = dst.GetPixelPtr(x0, y);
  for (int x = x0; x < x1; ++x, s += 4, d += 4) {
    const int lo = cols.Lo(x), hi = cols.Hi(x);
    if (hi < lo) {
      d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 0;
      continue;
    }
    const uint64_t count = rows * static_cast<uint64_t>(hi - lo + 1);
    if (count != div.d) div = Divider(count);
    d[0] = static_cast<uint8_t>(div(sums.Sum(lo, hi, 0)));
    d[1] = static_cast<uint8_t>(div(sums.Sum(lo, hi, 1)));
    d[2] = static_cast<uint8_t>(div(sums.Sum(lo, hi, 2)));
    d[3] = 0;
  }
}

#if defined(__SSE2__)
// The sums of WindowSums<3> for 4-byte pixels, kept as four 32-bit lanes per column (B, G, R and a
// fourth lane that the prefix holds at 0), so that a pixel's three window sums are one subtraction.
// The lanes wrap modulo 2^32: every window sum below 2^32 is exact.
class PixelWindowSums {
 public:
  PixelWindowSums(const CSurfaceData& src, int c0, int c1)
      : src_(src), c0_(c0), n_(std::max(c1 - c0, 0)), column_(static_cast<size_t>(n_) * 4, 0),
        prefix_(static_cast<size_t>(n_ + 1) * 4, 0) {}

  void MoveTo(int y0, int y1) {
    if (y0 >= y1_ || y1 <= y0_ || y0_ == y1_) {  // no overlap: start over
      std::fill(column_.begin(), column_.end(), 0u);
      for (int y = y0; y < y1; ++y) AddRow(y, true);
    } else {
      for (int y = y0_; y < y0; ++y) AddRow(y, false);
      for (int y = y1_; y < y1; ++y) AddRow(y, true);
    }
    y0_ = y0, y1_ = y1;
    const __m128i colour = _mm_setr_epi32(-1, -1, -1, 0);
    __m128i run = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(prefix_.data()), run);
    for (int i = 0; i < n_; ++i) {
      run = _mm_add_epi32(run, _mm_and_si128(Load(&column_[static_cast<size_t>(i) * 4]), colour));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(&prefix_[static_cast<size_t>(i + 1) * 4]), run);
    }
  }

  // The sums of the columns x0 .. x1 (inclusive, inside c0 .. c1 - 1) of the current rows: B, G, R, 0.
  __m128i Sums(int x0, int x1) const {
    return _mm_sub_epi32(Load(&prefix_[static_cast<size_t>(x1 + 1 - c0_) * 4]), Load(&prefix_[static_cast<size_t>(x0 - c0_) * 4]));
  }
  uint32_t Sum(int x0, int x1, int c) const {
    return prefix_[static_cast<size_t>(x1 + 1 - c0_) * 4 + c] - prefix_[static_cast<size_t>(x0 - c0_) * 4 + c];
  }

 private:
  static __m128i Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

  void AddRow(int y, bool add) {
    const uint8_t* s = src_.GetRowPtr(y) + static_cast<size_t>(c0_) * 4;
    uint32_t* col = column_.data();
    const size_t n = static_cast<size_t>(n_) * 4;
    const __m128i zero = _mm_setzero_si128();
    size_t k = 0;
    for (; k + 16 <= n; k += 16) {
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k));
      const __m128i lo = _mm_unpacklo_epi8(b, zero), hi = _mm_unpackhi_epi8(b, zero);
      const __m128i v[4] = {_mm_unpacklo_epi16(lo, zero), _mm_unpackhi_epi16(lo, zero), _mm_unpacklo_epi16(hi, zero),
                            _mm_unpackhi_epi16(hi, zero)};
      for (int j = 0; j < 4; ++j) {
        __m128i* c = reinterpret_cast<__m128i*>(col + k + 4 * j);
        const __m128i old = _mm_loadu_si128(c);
        _mm_storeu_si128(c, add ? _mm_add_epi32(old, v[j]) : _mm_sub_epi32(old, v[j]));
      }
    }
    for (; k < n; ++k) col[k] = add ? col[k] + s[k] : col[k] - s[k];
  }

  const CSurfaceData& src_;
  int c0_, n_;
  int y0_ = 0, y1_ = 0;
  std::vector<uint32_t> column_;
  std::vector<uint32_t> prefix_;
};

// Truncated quotients n / d of four lanes, for 0 <= n < 2^24 and 1 <= d <= 2^16 with n / d < 256:
// every value and product below is exact in float, so the estimate is off by at most one and the
// two comparisons put it right, as Divider does.
struct QuotientLanes {
  explicit QuotientLanes(uint32_t d) : d(_mm_set1_ps(static_cast<float>(d))), inv(_mm_set1_ps(1.0f / static_cast<float>(d))) {}
  __m128i operator()(__m128i n) const {
    const __m128 nf = _mm_cvtepi32_ps(n);
    const __m128i q = _mm_cvttps_epi32(_mm_mul_ps(nf, inv));
    const __m128 qf = _mm_cvtepi32_ps(q);
    const __m128i over = _mm_castps_si128(_mm_cmpgt_ps(_mm_mul_ps(qf, d), nf));
    const __m128i under = _mm_castps_si128(_mm_cmple_ps(_mm_mul_ps(_mm_add_ps(qf, _mm_set1_ps(1.0f)), d), nf));
    return _mm_sub_epi32(_mm_add_epi32(q, over), under);
  }
  __m128 d, inv;
};

// The largest radius whose fullest window (2r x 2r pixels) keeps every sum of bytes below 2^24.
constexpr int kLaneRadiusMax = 128;
#endif

}  // namespace

CFilter_GaussianSimple32::CFilter_GaussianSimple32() {
  SetIdentity(614, "03.00.00");
  PartitionMode = kPartitionRows;
  option.AddSlider(0, 2, 100, 10, "__RAGGIO__", kSliderLength);
}

void CFilter_GaussianSimple32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int w = src.GetWidth(), h = src.GetHeight();
  const s_FilterRegion reg = *region;
  const int r = RunningRadius(Work.Value[0], w, h);
  auto own = [&](int y, int x0, int x1) {
    const uint8_t* s = src.GetPixelPtr(x0, y);
    uint8_t* d = dst.GetPixelPtr(x0, y);
    for (int x = x0; x < x1; ++x, s += 4, d += 4) d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 0;
  };
  auto finish = [&](int y) {
    if (FinishRow) FinishRow(y, reg.Left, reg.Right);
  };
  if (r == 0 || w < 2 || h < 2 || reg.IsEmpty()) {
    ForEachRow(*progress, reg, [&](int y) {
      own(y, reg.Left, reg.Right);
      finish(y);
    });
    return;
  }
  const RunningColumns cols(r, reg.Left, w);
  const int c0 = cols.Lo(reg.Left), c1 = std::max(cols.Hi(reg.Right - 1) + 1, c0);
#if defined(__SSE2__)
  if (r <= kLaneRadiusMax) {
    // Columns xa .. xb - 1 have the full window of 2r columns: four pixels a step there, the
    // clipped windows at either end one pixel at a time.
    const int xa = std::clamp(r - 1, reg.Left, reg.Right), xb = std::clamp(cols.last - r + 1, xa, reg.Right);
    PixelWindowSums sums(src, c0, c1);
    ForEachRow(*progress, reg, [&](int y) {
      const int y0 = std::max(y - r, 0), y1 = std::min(y + r, h - 1);
      sums.MoveTo(y0, y1);
      const uint64_t rows = static_cast<uint64_t>(y1 - y0);
      Divider div(rows * static_cast<uint64_t>(2 * r));
      WindowMeans(sums, src, dst, cols, rows, y, reg.Left, xa, div);
      const QuotientLanes quotient(static_cast<uint32_t>(rows) * static_cast<uint32_t>(2 * r));
      uint8_t* d = dst.GetPixelPtr(xa, y);
      int x = xa;
      for (; x + 4 <= xb; x += 4, d += 16) {
        const __m128i q0 = quotient(sums.Sums(x - r + 1, x + r)), q1 = quotient(sums.Sums(x - r + 2, x + r + 1));
        const __m128i q2 = quotient(sums.Sums(x - r + 3, x + r + 2)), q3 = quotient(sums.Sums(x - r + 4, x + r + 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(_mm_packs_epi32(q0, q1), _mm_packs_epi32(q2, q3)));
      }
      for (; x < xb; ++x, d += 4) {
        const __m128i q = quotient(sums.Sums(x - r + 1, x + r));
        const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(q, q), q));
        std::memcpy(d, &bytes, 4);
      }
      WindowMeans(sums, src, dst, cols, rows, y, xb, reg.Right, div);
      finish(y);
    });
    return;
  }
#endif
  WindowSums<3> sums(src, 4, c0, c1);
  ForEachRow(*progress, reg, [&](int y) {
    const int y0 = std::max(y - r, 0), y1 = std::min(y + r, h - 1);
    sums.MoveTo(y0, y1);
    const uint64_t rows = static_cast<uint64_t>(y1 - y0);
    Divider div(rows * static_cast<uint64_t>(2 * r));  // the count of a window clear of the edges
    WindowMeans(sums, src, dst, cols, rows, y, reg.Left, reg.Right, div);
    finish(y);
  });
}

CFilter_GaussianSimple8::CFilter_GaussianSimple8() {
  SetIdentity(614, "03.00.00");
  PartitionMode = kPartitionRows;
  option.AddSlider(0, 1, 100, 10, "__RAGGIO__");
}

void CFilter_GaussianSimple8::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int w = src.GetWidth(), h = src.GetHeight();
  const s_FilterRegion reg = *region;
  const int r = RunningRadius(Work.Value[0], w, h);
  if (r == 0 || w < 2 || h < 2 || reg.IsEmpty()) {
    ForEachRow(*progress, reg, [&](int y) {
      std::copy_n(src.GetPixelPtr8(reg.Left, y), reg.Width(), dst.GetPixelPtr8(reg.Left, y));
    });
    return;
  }
  const RunningColumns cols(r, reg.Left, w);
  const int c0 = cols.Lo(reg.Left), c1 = std::max(cols.Hi(reg.Right - 1) + 1, c0);
  WindowSums<1> sums(src, 1, c0, c1);
  // Position L + i of the row is buf[i]; two spare entries take the repeated last value.
  std::vector<uint8_t> buf(static_cast<size_t>(reg.Width()) + 3);
  ForEachRow(*progress, reg, [&](int y) {
    const int y0 = std::max(y - r, 0), y1 = std::min(y + r, h - 1);
    sums.MoveTo(y0, y1);
    const uint8_t* s = src.GetPixelPtr8(0, y);
    int i = 0;
    for (int x = reg.Left; x < reg.Right; x += 2, i += 2) {
      const int lo = cols.Lo(x), hi = cols.Hi(x);
      if (hi < lo) {
        buf[i] = s[x];
      } else {
        const uint64_t count = static_cast<uint64_t>(y1 - y0) * static_cast<uint64_t>(hi - lo + 1);
        buf[i] = static_cast<uint8_t>(std::min<uint64_t>(sums.Sum(lo, hi, 0) / count, 255));
      }
    }
    buf[i] = buf[i - 2];  // the last value once more at the next even position
    for (int j = 1; j <= reg.Width(); j += 2) buf[j] = static_cast<uint8_t>((buf[j - 1] + buf[j + 1]) >> 1);
    std::copy_n(buf.data(), reg.Width(), dst.GetPixelPtr8(reg.Left, y));
  });
}

CFilter_Median32::CFilter_Median32() {
  SetIdentity(600, "03.00.00");
  option.AddSlider(0, 2, 16, 4, "__DETTAGLIO__", kSliderLength);
}

void CFilter_Median32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int w = src.GetWidth(), h = src.GetHeight();
  const s_FilterRegion reg = *region;
  const int e = std::clamp(Work.Value[0] / 2, 0, std::max(w, h));
  if (e == 0 || reg.IsEmpty()) {  // the window is the pixel itself
    ForEachPixel(src, dst, *progress, reg, [](const uint8_t* s, uint8_t* d, int, int) {
      d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 0;
    });
    return;
  }
  const int c0 = std::max(reg.Left - e, 0), c1 = std::min(reg.Right - 1 + e, w);
  WindowSums<3> sums(src, 4, c0, c1);
  ForEachRow(*progress, reg, [&](int y) {
    const int y0 = std::max(y - e, 0), y1 = std::min(y + e, h);
    sums.MoveTo(y0, y1);
    const uint64_t rows = static_cast<uint64_t>(y1 - y0);
    Divider div(rows * static_cast<uint64_t>(2 * e));
    uint8_t* d = dst.GetPixelPtr(reg.Left, y);
    for (int x = reg.Left; x < reg.Right; ++x, d += 4) {
      const int lo = std::max(x - e, 0), hi = std::min(x + e, w) - 1;
      const uint64_t count = rows * static_cast<uint64_t>(hi - lo + 1);
      if (count != div.d) div = Divider(count);
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(div(sums.Sum(lo, hi, c)));
      d[3] = 0;
    }
  });
}

CFilter_SoftBlur32::CFilter_SoftBlur32() { SetIdentity(607, "03.00.00"); }

void CFilter_SoftBlur32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int w = src.GetWidth(), h = src.GetHeight();
  const s_FilterRegion reg = *region;
  // Columns whose pixels the windows of the region's inner pixels read.
  const int c0 = std::max(reg.Left - 3, 0), c1 = std::min(reg.Right + 3, w), n = std::max(c1 - c0, 0);
  // Per column of a row, the sums of its 3 and its 7 pixels around the row (B, G, R): a pixel's 3x3 or
  // 7x7 window sum is then the sum of 3 or 7 of them, the same integers as adding the window's pixels.
  std::vector<uint16_t> sums(2 * 3 * static_cast<size_t>(n));
  uint16_t* three = sums.data();
  uint16_t* seven = three + 3 * static_cast<size_t>(n);
  ForEachRow(*progress, reg, [&](int y) {
    const uint8_t* s = src.GetPixelPtr(reg.Left, y);
    uint8_t* d = dst.GetPixelPtr(reg.Left, y);
    const bool innerRow = y >= 3 && y < h - 3;
    if (innerRow) {
      const uint8_t* rows[7];
      for (int k = 0; k < 7; ++k) rows[k] = src.GetPixelPtr(c0, y - 3 + k);
      for (int i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) {
          const int b = 4 * i + c;
          const int inner = rows[2][b] + rows[3][b] + rows[4][b];
          three[3 * i + c] = static_cast<uint16_t>(inner);
          seven[3 * i + c] = static_cast<uint16_t>(inner + rows[0][b] + rows[1][b] + rows[5][b] + rows[6][b]);
        }
    }
    for (int x = reg.Left; x < reg.Right; ++x, s += 4, d += 4) {
      if (!innerRow || x < 3 || x >= w - 3) {
        d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = s[3];
        continue;
      }
      const bool dark = s[0] + s[1] + s[2] <= 381;
      const int half = dark ? 1 : 3;
      const uint16_t* columns = dark ? three : seven;
      int sum[3] = {0, 0, 0};
      for (int i = x - half - c0; i <= x + half - c0; ++i)
        for (int c = 0; c < 3; ++c) sum[c] += columns[3 * i + c];
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(dark ? sum[c] / 9 : sum[c] / 49);
      d[3] = 0;
    }
  });
}

CFilter_GaussianBox32::CFilter_GaussianBox32() {
  SetIdentity(611, "03.00.00");
  option.OptionFlag = 1;
  option.AddSlider(0, 5, 500, 10, "__RAGGIO__", kSliderLength);
}

void CFilter_GaussianBox32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int w = src.GetWidth(), h = src.GetHeight();
  // A distance past the image's size samples only its edges, as does the size itself: each is held
  // there (after the halving) so that positions cannot overflow.
  const int limit = std::max(w, h), d1 = Work.Value[0];
  const int distances[3] = {std::clamp(d1, -limit, limit), std::clamp(d1 / 2, -limit, limit),
                            std::clamp(d1 / 4, -limit, limit)};
  // One sample: the 2x2 block ending at the clamped position, a missing neighbour replaced by the pixel.
  auto sample = [&](int64_t sx, int64_t sy, int out[4]) {
    const int x = static_cast<int>(std::clamp<int64_t>(sx, 0, w - 1));
    const int y = static_cast<int>(std::clamp<int64_t>(sy, 0, h - 1));
    const uint8_t* p = src.GetPixelPtr(x, y);
    const uint8_t* left = x > 0 ? p - 4 : p;
    const uint8_t* up = y > 0 ? src.GetPixelPtr(x, y - 1) : p;
    const uint8_t* upLeft = x > 0 && y > 0 ? up - 4 : p;
    for (int c = 0; c < 4; ++c) out[c] = (p[c] + left[c] + up[c] + upLeft[c]) >> 2;
  };
  auto pixel = [&](int x, int y, uint8_t* d) {
    int total[4] = {0, 0, 0, 0};
    for (int dist : distances) {
      int level[4] = {0, 0, 0, 0}, s[4];
      const int64_t corners[4][2] = {{x + int64_t(dist), y + int64_t(dist)}, {x - int64_t(dist), y - int64_t(dist)},
                                     {x - int64_t(dist), y + int64_t(dist)}, {x + int64_t(dist), y - int64_t(dist)}};
      for (const auto& c : corners) {
        sample(c[0], c[1], s);
        for (int k = 0; k < 4; ++k) level[k] += s[k];
      }
      for (int k = 0; k < 4; ++k) total[k] += level[k] >> 2;
    }
    for (int k = 0; k < 4; ++k) d[k] = static_cast<uint8_t>(total[k] / 3);
  };
  // Where every sample and its 2x2 block lie inside (x and y at least reach + 1 from the first column
  // and row, reach from the last), nothing is clamped: the same sums run a row at a time over the
  // bytes (all four channels alike), two pixels per step. The rest takes the pixel above.
  const int reach = std::max({std::abs(distances[0]), std::abs(distances[1]), std::abs(distances[2])});
  const s_FilterRegion r = *region;
  const int xa = std::clamp(reach + 1, r.Left, std::max(r.Left, r.Right)),
            xb = std::clamp(w - reach, xa, std::max(xa, r.Right));
  ForEachRow(*progress, r, [&](int y) {
    uint8_t* row = dst.GetPixelPtr(0, y);
    if (y - reach < 1 || y + reach > h - 1 || xa >= xb) {
      for (int x = r.Left; x < r.Right; ++x) pixel(x, y, row + 4 * x);
      return;
    }
    for (int x = r.Left; x < xa; ++x) pixel(x, y, row + 4 * x);
    // Sample k = 4 i + c: distance i, corner c, at column offset ox[k] and row y + oy[k].
    const uint8_t* at[12];
    const uint8_t* above[12];
    int ox[12];
    for (int i = 0; i < 3; ++i) {
      const int dist = distances[i];
      const int corners[4][2] = {{dist, dist}, {-dist, -dist}, {-dist, dist}, {dist, -dist}};
      for (int c = 0; c < 4; ++c) {
        const int k = 4 * i + c;
        ox[k] = 4 * corners[c][0];
        at[k] = src.GetPixelPtr(0, y + corners[c][1]);
        above[k] = src.GetPixelPtr(0, y + corners[c][1] - 1);
      }
    }
    const int j1 = 4 * xb;
    int j = 4 * xa;
#if defined(__SSE2__)
    // Eight bytes (two pixels) at a time in 16-bit lanes; total / 3 as (total x 0xAAAB) >> 17, which
    // is exact below 2^16 (totals stay under 766).
    const __m128i zero = _mm_setzero_si128(), third = _mm_set1_epi16(static_cast<int16_t>(0xAAAB));
    auto bytes = [zero](const uint8_t* q) {
      return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q)), zero);
    };
    for (; j + 8 <= j1; j += 8) {
      __m128i total = zero;
      for (int i = 0; i < 3; ++i) {
        __m128i level = zero;
        for (int c = 0; c < 4; ++c) {
          const int k = 4 * i + c;
          const uint8_t* p = at[k] + j + ox[k];
          const uint8_t* u = above[k] + j + ox[k];
          const __m128i block = _mm_add_epi16(_mm_add_epi16(bytes(p), bytes(p - 4)), _mm_add_epi16(bytes(u), bytes(u - 4)));
          level = _mm_add_epi16(level, _mm_srli_epi16(block, 2));
        }
        total = _mm_add_epi16(total, _mm_srli_epi16(level, 2));
      }
      const __m128i third_of = _mm_srli_epi16(_mm_mulhi_epu16(total, third), 1);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(row + j), _mm_packus_epi16(third_of, zero));
    }
#endif
    for (; j < j1; ++j) {
      int total = 0;
      for (int i = 0; i < 3; ++i) {
        int level = 0;
        for (int c = 0; c < 4; ++c) {
          const int k = 4 * i + c;
          const uint8_t* p = at[k] + j + ox[k];
          const uint8_t* u = above[k] + j + ox[k];
          level += (p[0] + p[-4] + u[0] + u[-4]) >> 2;
        }
        total += level >> 2;
      }
      row[j] = static_cast<uint8_t>(total / 3);
    }
    for (int x = xb; x < r.Right; ++x) pixel(x, y, row + 4 * x);
  });
}

TVX_DEFINE_FILTER(CFilter_GaussianSimple32)
TVX_DEFINE_FILTER(CFilter_GaussianSimple8)
TVX_DEFINE_FILTER(CFilter_Median32)
TVX_DEFINE_FILTER(CFilter_SoftBlur32)
TVX_DEFINE_FILTER(CFilter_GaussianBox32)
