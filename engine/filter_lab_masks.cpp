#include "engine/filter_lab_masks.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/os/workers.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"

namespace {

using ext = long double;

constexpr double kPi = 3.141592653589793;
constexpr double kEightPi = 25.132741228718345;
constexpr double kThreePi = 9.42477796076938;

// Truncation toward zero of an extended value, kept within int32 (shapes of sane images never leave it).
int32_t Trunc(ext v) {
  if (!(v == v)) return 0;
  return static_cast<int32_t>(std::clamp<ext>(v, INT32_MIN, INT32_MAX));
}

// A single-precision step: the quotient rounded to float.
float Step(ext numerator, ext denominator) { return static_cast<float>(numerator / denominator); }

// The ramp slope from s to e for full value a.
float Slope(int32_t a, int32_t s, int32_t e) { return e != s ? Step(a, ext(e) - s) : static_cast<float>(a); }

// Sine and cosine of the integer i times a single-precision step, the angle taken in extended
// precision and handed to the double-precision function.
ext SinAt(int i, float w) { return std::sin(static_cast<double>(ext(i) * w)); }
ext CosAt(int i, float w) { return std::cos(static_cast<double>(ext(i) * w)); }

// trunc(i * k): the product of an integer below 2^29 and a float is exact in double, so its
// truncation is the one of the extended product, at a fraction of the cost.
inline uint8_t RampValue(int64_t i, float k) { return static_cast<uint8_t>(static_cast<int64_t>(double(i) * double(k))); }

// Opacities whose ramps the four-lane steps below take: every ramp value i * k then stays below
// a + 1, so the 32-bit truncation of the lanes is the one of RampValue.
bool LaneOpacity(int32_t a) { return a >= 0 && a <= 255; }

// Four pixels with their alpha bytes replaced by the low bytes of the four 32-bit lanes of `alpha`.
inline __m128i WithAlpha(__m128i pixels, __m128i alpha) {
  return _mm_or_si128(_mm_and_si128(pixels, _mm_set1_epi32(0x00FFFFFF)), _mm_slli_epi32(alpha, 24));
}

// trunc(i * k) of four 32-bit lanes of i, in double as RampValue takes it.
inline __m128i RampLanes(__m128i i, __m128d k01, __m128d k23) {
  const __m128i low = _mm_cvttpd_epi32(_mm_mul_pd(_mm_cvtepi32_pd(i), k01));
  const __m128i upper = _mm_shuffle_epi32(i, 0xEE);
  const __m128i high = _mm_cvttpd_epi32(_mm_mul_pd(_mm_cvtepi32_pd(upper), k23));
  return _mm_unpacklo_epi64(low, high);
}

// Alpha of pixels [from, to) of a row := v; whole pixels are rewritten so the loop vectorises.
void SetAlphaRun(uint8_t* row, int64_t from, int64_t to, uint8_t v) {
  uint32_t* p = reinterpret_cast<uint32_t*>(row);
  const uint32_t alpha = uint32_t(v) << 24;
  for (int64_t x = from; x < to; ++x) p[x] = (p[x] & 0x00FFFFFFu) | alpha;
}

// One row: max(s, 0) zeros, the e - s ramp values, then L - e values a, written one after the other
// from the row's first pixel; writes at or past the width are dropped.
void WalkRow(uint8_t* row, int width, int32_t s, int32_t e, int32_t limit, int32_t a) {
  const float k = Slope(a, s, e);
  int64_t x = std::min<int64_t>(std::max(s, 0), width);
  SetAlphaRun(row, 0, x, 0);
  const int64_t ramp = std::clamp<int64_t>(int64_t(e) - s, 0, width - x);
  int64_t i = 0;
  if (LaneOpacity(a)) {
    uint32_t* p = reinterpret_cast<uint32_t*>(row) + x;
    const __m128d kk = _mm_set1_pd(double(k));
    __m128i lanes = _mm_setr_epi32(0, 1, 2, 3);
    for (; i + 4 <= ramp; i += 4) {
      __m128i* q = reinterpret_cast<__m128i*>(p + i);
      _mm_storeu_si128(q, WithAlpha(_mm_loadu_si128(q), RampLanes(lanes, kk, kk)));
      lanes = _mm_add_epi32(lanes, _mm_set1_epi32(4));
    }
  }
  for (; i < ramp; ++i) row[(x + i) * 4 + 3] = RampValue(i, k);
  x += ramp;
  const int64_t run = std::max<int64_t>(int64_t(limit) - e, 0);
  SetAlphaRun(row, x, std::min<int64_t>(x + run, width), static_cast<uint8_t>(a));
}

// The right part of the row takes the left part's values in reverse: x from W - 1 down to e + 1,
// each pixel from W - 1 - x as it stands when x's turn comes. Left of the middle that is the value x
// itself had (its partner already took it), so only the right half changes, and it reads the left
// half as it was: four pixels at a time, reversed in the register.
void MirrorRow(uint8_t* row, int width, int32_t e) {
  uint32_t* p = reinterpret_cast<uint32_t*>(row);
  int64_t x = std::max<int64_t>({int64_t(e) + 1, 0, int64_t(width - 1) / 2 + 1});
  for (; x + 4 <= width; x += 4) {
    const __m128i from = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + width - 4 - x)), 0x1B);
    __m128i* to = reinterpret_cast<__m128i*>(p + x);
    _mm_storeu_si128(to, WithAlpha(_mm_loadu_si128(to), _mm_srli_epi32(from, 24)));
  }
  for (; x < width; ++x) row[x * 4 + 3] = row[(width - 1 - x) * 4 + 3];
}

// Bands of rows on the workers.
void ForRows(const CSurfaceData& t, const std::function<void(int y)>& body) {
  tvx::os::ParallelRows(0, t.GetHeight(), GlobalParam.WorkerThreadCount, [&](int first, int last) {
    for (int y = first; y < last; ++y) body(y);
  });
}

struct s_RowBounds {
  int32_t s, e, limit;
};

// Each row walked with the s, e and limit that `bounds(y, s, e, limit)` gives, then mirrored if asked.
// The bounds are worked out first, row after row (one shape carries a value from row to row).
template <class Bounds>
void WalkRows(CSurfaceData& t, int32_t a, bool mirror, Bounds bounds) {
  const int w = t.GetWidth(), h = t.GetHeight();
  std::vector<s_RowBounds> rows(h);
  for (int y = 0; y < h; ++y) bounds(y, rows[y].s, rows[y].e, rows[y].limit);
  ForRows(t, [&](int y) {
    uint8_t* row = t.GetRowPtr(y);
    WalkRow(row, w, rows[y].s, rows[y].e, rows[y].limit, a);
    if (mirror) MirrorRow(row, w, rows[y].e);
  });
}

void Uniform(CSurfaceData& t, int32_t a) {
  const uint8_t full = static_cast<uint8_t>(a);
  const int w = t.GetWidth();
  ForRows(t, [&](int y) { SetAlphaRun(t.GetRowPtr(y), 0, w, full); });
}

void FromMaskLayer(CSurfaceData& t, int32_t a, const CSurfaceData* mask) {
  if (!mask || mask->GetBytesPerPixel() != 1) return;
  const int w = std::min(t.GetWidth(), mask->GetWidth());
  const int h = std::min(t.GetHeight(), mask->GetHeight());
  tvx::os::ParallelRows(0, h, GlobalParam.WorkerThreadCount, [&](int first, int last) {
    for (int y = first; y < last; ++y) {
      const uint8_t* m = mask->GetRowPtr(y);
      uint8_t* row = t.GetRowPtr(y);
      if (a >= 0 && a <= 255) {
        // m * a <= 255 * 255: the exact division without a divide, (v * 0x8081) >> 23 on the lanes.
        const __m128i zero = _mm_setzero_si128(), scale = _mm_set1_epi16(int16_t(a));
        const __m128i divisor = _mm_set1_epi16(int16_t(0x8081));
        uint32_t* p = reinterpret_cast<uint32_t*>(row);
        int x = 0;
        for (; x + 8 <= w; x += 8) {
          const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(m + x));
          const __m128i v = _mm_mullo_epi16(_mm_unpacklo_epi8(bytes, zero), scale);
          const __m128i q = _mm_srli_epi16(_mm_mulhi_epu16(v, divisor), 7);
          __m128i* to = reinterpret_cast<__m128i*>(p + x);
          _mm_storeu_si128(to, WithAlpha(_mm_loadu_si128(to), _mm_unpacklo_epi16(q, zero)));
          _mm_storeu_si128(to + 1, WithAlpha(_mm_loadu_si128(to + 1), _mm_unpackhi_epi16(q, zero)));
        }
        for (; x < w; ++x) {
          const uint32_t v = uint32_t(m[x]) * uint32_t(a);
          row[x * 4 + 3] = static_cast<uint8_t>((v + 1 + (v >> 8)) >> 8);
        }
      } else {
        for (int x = 0; x < w; ++x) row[x * 4 + 3] = static_cast<uint8_t>(m[x] * a / 255);
      }
    }
  });
}

// A soft horizontal edge that waves along the width: 0 above, the ramp, a below. Each column's edge
// is worked out first, then the rows are walked in memory order. Every column's ramp has the same
// length and so the same slope.
void HorizontalWave(CSurfaceData& t, int32_t a) {
  const int w = t.GetWidth(), h = t.GetHeight();
  const float step = Step(kEightPi, w);
  const int32_t span = h / 10 * 2;
  const float k = Slope(a, 0, span);
  std::vector<int32_t> start(w);
  for (int x = 0; x < w; ++x) start[x] = Trunc(ext(h / 2) + ext(h) * CosAt(x, step) * ext(0.04)) - h / 10;
  const uint8_t full = static_cast<uint8_t>(a);
  // Four columns at a time, i = y - start: 0 above the ramp, the full value below it. The ramp is
  // taken in single precision where that truncates like the double product for every step of it.
  const bool lanes = LaneOpacity(a) && h < (1 << 22);
  bool single = lanes;
  for (int32_t i = 0; single && i < span; ++i) single = int32_t(float(i) * k) == RampValue(i, k);
  // Rows above every column's ramp are all 0, rows below all of them take the full value.
  const int32_t top = w > 0 ? *std::min_element(start.begin(), start.end()) : 0;
  const int64_t bottom = w > 0 ? int64_t(*std::max_element(start.begin(), start.end())) + span : 0;
  ForRows(t, [&](int y) {
    uint8_t* row = t.GetRowPtr(y);
    if (y < top || y >= bottom) {
      SetAlphaRun(row, 0, w, y < top ? 0 : full);
      return;
    }
    int x = 0;
    if (lanes) {
      const __m128i yy = _mm_set1_epi32(y), zero = _mm_setzero_si128(), fullLanes = _mm_set1_epi32(full);
      const __m128i length = _mm_set1_epi32(span);
      const __m128 singleK = _mm_set1_ps(k);
      const __m128d doubleK = _mm_set1_pd(double(k));
      uint32_t* p = reinterpret_cast<uint32_t*>(row);
      for (; x + 4 <= w; x += 4) {
        const __m128i i = _mm_sub_epi32(yy, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&start[x])));
        const __m128i value = single ? _mm_cvttps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(i), singleK))
                                     : RampLanes(i, doubleK, doubleK);
        const __m128i ramp = _mm_andnot_si128(_mm_cmplt_epi32(i, zero), value);
        const __m128i inside = _mm_cmplt_epi32(i, length);
        const __m128i v = _mm_or_si128(_mm_and_si128(inside, ramp), _mm_andnot_si128(inside, fullLanes));
        __m128i* to = reinterpret_cast<__m128i*>(p + x);
        _mm_storeu_si128(to, WithAlpha(_mm_loadu_si128(to), v));
      }
    }
    for (; x < w; ++x) {
      const int64_t i = int64_t(y) - start[x];
      row[x * 4 + 3] = i < 0 ? 0 : i < span ? RampValue(i, k) : full;
    }
  });
}

void Shape(int combination, int32_t a, CSurfaceData& t, const CSurfaceData* maskImage);

}  // namespace

void ApplyFilterLabMaskShape(int combination, int32_t opacity, CSurfaceData* target, const CSurfaceData* maskImage) {
  if (!target || target->GetBytesPerPixel() != 4) return;
  CSurfaceData& t = *target;
  const int32_t a = static_cast<int32_t>(int64_t(opacity) * 255 / 100);
  const int32_t W = t.GetWidth(), H = t.GetHeight();
  if (W <= 0 || H <= 0) return;
  // Rows in mapped row files are mapped before the workers start.
  t.MapPixels();
  if (maskImage) maskImage->MapPixels();
  Shape(combination, a, t, maskImage);
  t.UnmapPixels();
  if (maskImage) maskImage->UnmapPixels();
}

namespace {

void Shape(int combination, int32_t a, CSurfaceData& t, const CSurfaceData* maskImage) {
  const int32_t W = t.GetWidth(), H = t.GetHeight();
  switch (combination) {
    case kMaskUniform: Uniform(t, a); break;
    case kMaskLayer: FromMaskLayer(t, a, maskImage); break;
    case kMaskVerticalWave: {
      const float step = Step(kEightPi, H);
      WalkRows(t, a, false, [&](int y, int32_t& s, int32_t& e, int32_t& limit) {
        const int32_t c = Trunc(ext(W / 2) + ext(W) * CosAt(y, step) * ext(0.04));
        s = c - W / 10;
        e = c + W / 10;
        limit = W;
      });
      break;
    }
    case kMaskHorizontalWave: HorizontalWave(t, a); break;
    case kMaskRightDiagonal:
    case kMaskLeftDiagonal: {
      const float r = Step(W, H);
      const bool left = combination == kMaskLeftDiagonal;
      WalkRows(t, a, false, [&](int y, int32_t& s, int32_t& e, int32_t& limit) {
        const int32_t c = left ? Trunc(ext(W) - ext(y) * r) : Trunc(ext(y) * r);
        s = std::clamp(c - W / 10, 0, W);
        e = c + W / 10;
        if (e >= W) e = W - 1;
        limit = W;
      });
      break;
    }
    case kMaskCenter:
    case kMaskCircle: {
      const float step = Step(kPi, H);
      const float half = static_cast<float>(std::min(W * 0.5, H * 0.5));
      const bool circle = combination == kMaskCircle;
      WalkRows(t, a, true, [&](int y, int32_t& s, int32_t& e, int32_t& limit) {
        const ext sine = SinAt(y, step);
        if (circle) {
          const int32_t p = Trunc(ext(W / 2) - sine * half);
          const int32_t q = Trunc(ext(W / 2) - sine * half * ext(0.5));
          s = std::min(p, q);
          e = std::max(p, q);
        } else {
          e = Trunc(ext(W / 2) - sine * half);
          s = e - Trunc(ext(half) * ext(0.5));
        }
        limit = (W + 1) / 2;
      });
      break;
    }
    case kMaskCentralLine:
      WalkRows(t, a, true, [&](int, int32_t& s, int32_t& e, int32_t& limit) {
        e = W / 3;
        s = std::max(e - e / 2, 5);
        limit = W / 2 + 2;
      });
      break;
    case kMaskCentralWave: {
      const float step = Step(kThreePi, H);
      int32_t previous = 0;
      WalkRows(t, a, true, [&](int y, int32_t& s, int32_t& e, int32_t& limit) {
        const int32_t amplitude = previous / 8;
        e = Trunc(ext(W / 3) - SinAt(y, step) * ext(amplitude));
        s = std::max(e - e / 4, 5);
        limit = W / 2 + 2;
        previous = e;
      });
      break;
    }
    default: break;
  }
}

}  // namespace
