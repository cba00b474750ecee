#include "filters/white_balance.h"

// GCC 12 takes the deliberately undefined start value inside its own AVX-512 intrinsics for a fault.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#if defined(__x86_64__)
#include <immintrin.h>

#include "filters/colour_row_kernels.h"
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/os/workers.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"

s_Ycc RgbToYcc(float r, float g, float b) {
  const double R = r, G = g, B = b;
  s_Ycc c;
  c.Y = static_cast<float>(0.299 * R + 0.587 * G + 0.114 * B);
  c.Cb = static_cast<float>(-0.1687 * R - 0.3313 * G + 0.5 * B);
  c.Cr = static_cast<float>(0.5 * R - 0.4187 * G - 0.0813 * B);
  return c;
}

bool WhiteBalanceGains(const s_Ycc& reference, float& gainR, float& gainB) {
  const double Y = reference.Y, Cb = reference.Cb, Cr = reference.Cr;
  // The coefficients stay in double: rounded to float, a neutral reference gave gains a unit in
  // the last place below 1, which took one level off every red and blue.
  const double c1 = -0.1687 * Y - 0.2365 * Cr;
  const double c2 = 0.5 * Y + 0.866 * Cb;
  const double c3 = 0.5 * Y + 0.701 * Cr;
  const double c4 = -0.0813 * Y - 0.1441 * Cb;
  const double c5 = 0.3313 * Y - 0.114 * Cb - 0.2366 * Cr;
  const double c6 = 0.4187 * Y - 0.1441 * Cb - 0.299 * Cr;
  const double denominatorR = c1 * c4 - c2 * c3, denominatorB = c3 * c2 - c1 * c4;
  if (denominatorR == 0.0 || denominatorB == 0.0) return false;
  gainR = static_cast<float>((c4 * c5 - c2 * c6) / denominatorR);
  gainB = static_cast<float>((c3 * c5 - c1 * c6) / denominatorB);
  return true;
}

namespace {

// The products of the colour-space coefficients with every byte, so a pixel's Y, Cb and Cr are three
// additions in the same order (a - b equals a + (-b)), bit for bit RgbToYcc.
struct YccProducts {
  YccProducts() {
    for (int i = 0; i < 256; ++i) {
      const double v = i;
      y[0][i] = 0.299 * v, y[1][i] = 0.587 * v, y[2][i] = 0.114 * v;
      cb[0][i] = -0.1687 * v, cb[1][i] = -(0.3313 * v), cb[2][i] = 0.5 * v;
      cr[0][i] = 0.5 * v, cr[1][i] = -(0.4187 * v), cr[2][i] = -(0.0813 * v);
    }
  }
  double y[3][256], cb[3][256], cr[3][256];  // by R, G, B
};
const YccProducts kYcc;

s_Ycc PixelYcc(const uint8_t* p) {
  const int r = p[2], g = p[1], b = p[0];
  s_Ycc c;
  c.Y = static_cast<float>(kYcc.y[0][r] + kYcc.y[1][g] + kYcc.y[2][b]);
  c.Cb = static_cast<float>(kYcc.cb[0][r] + kYcc.cb[1][g] + kYcc.cb[2][b]);
  c.Cr = static_cast<float>(kYcc.cr[0][r] + kYcc.cr[1][g] + kYcc.cr[2][b]);
  return c;
}

// The bright, nearly neutral pixels of a row: their Y, Cb and Cr summed in pixel order.
struct RowSums {
  double y = 0, cb = 0, cr = 0;
  int64_t count = 0;
};

void AddPixel(RowSums& sums, const s_Ycc& c, int threshold) {
  if (static_cast<double>(c.Y) - std::fabs(c.Cb) - std::fabs(c.Cr) > threshold) {
    sums.y += c.Y, sums.cb += c.Cb, sums.cr += c.Cr;
    ++sums.count;
  }
}

RowSums SumRow(const uint8_t* p, int w, int threshold) {
  RowSums sums;
  for (int x = 0; x < w; ++x, p += 4) AddPixel(sums, PixelYcc(p), threshold);
  return sums;
}

#if defined(__x86_64__)
// Eight pixels a step: Y, Cb and Cr by the same double products and additions, in the same order,
// as the tables of PixelYcc (-(a x v) is (-a) x v), rounded to float, and the same test; the chosen
// pixels' values are then added to the sums one by one in pixel order, as the plain row does.
#define TVX_WB_AVX512 __attribute__((target("avx512f,avx512vl,avx512dq")))

TVX_WB_AVX512 inline __m512d Sum3(__m512d a, __m512d b, __m512d c) { return _mm512_add_pd(_mm512_add_pd(a, b), c); }

TVX_WB_AVX512 RowSums SumRowAvx512(const uint8_t* p, int w, int threshold) {
  RowSums sums;
  const __m512d y0 = _mm512_set1_pd(0.299), y1 = _mm512_set1_pd(0.587), y2 = _mm512_set1_pd(0.114);
  const __m512d b0 = _mm512_set1_pd(-0.1687), b1 = _mm512_set1_pd(-0.3313), b2 = _mm512_set1_pd(0.5);
  const __m512d r0 = _mm512_set1_pd(0.5), r1 = _mm512_set1_pd(-0.4187), r2 = _mm512_set1_pd(-0.0813);
  const __m512d limit = _mm512_set1_pd(threshold);
  const __m256i byte = _mm256_set1_epi32(0xFF);
  alignas(32) float ys[8], cbs[8], crs[8];
  int x = 0;
  for (; x + 8 <= w; x += 8, p += 32) {
    const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m512d B = _mm512_cvtepi32_pd(_mm256_and_si256(px, byte));
    const __m512d G = _mm512_cvtepi32_pd(_mm256_and_si256(_mm256_srli_epi32(px, 8), byte));
    const __m512d R = _mm512_cvtepi32_pd(_mm256_and_si256(_mm256_srli_epi32(px, 16), byte));
    const __m256 Y = _mm512_cvtpd_ps(Sum3(_mm512_mul_pd(y0, R), _mm512_mul_pd(y1, G), _mm512_mul_pd(y2, B)));
    const __m256 Cb = _mm512_cvtpd_ps(Sum3(_mm512_mul_pd(b0, R), _mm512_mul_pd(b1, G), _mm512_mul_pd(b2, B)));
    const __m256 Cr = _mm512_cvtpd_ps(Sum3(_mm512_mul_pd(r0, R), _mm512_mul_pd(r1, G), _mm512_mul_pd(r2, B)));
    const __m512d test = _mm512_sub_pd(_mm512_sub_pd(_mm512_cvtps_pd(Y), _mm512_abs_pd(_mm512_cvtps_pd(Cb))),
                                       _mm512_abs_pd(_mm512_cvtps_pd(Cr)));
    const unsigned chosen = _mm512_cmp_pd_mask(test, limit, _CMP_GT_OQ);
    if (!chosen) continue;
    // The chosen lanes packed to the front, in pixel order.
    _mm256_store_ps(ys, _mm256_maskz_compress_ps(static_cast<__mmask8>(chosen), Y));
    _mm256_store_ps(cbs, _mm256_maskz_compress_ps(static_cast<__mmask8>(chosen), Cb));
    _mm256_store_ps(crs, _mm256_maskz_compress_ps(static_cast<__mmask8>(chosen), Cr));
    const int n = __builtin_popcount(chosen);
    for (int i = 0; i < n; ++i) sums.y += ys[i], sums.cb += cbs[i], sums.cr += crs[i];
    sums.count += n;
  }
  for (; x < w; ++x, p += 4) AddPixel(sums, PixelYcc(p), threshold);
  return sums;
}

bool HasWhiteBalanceAvx512() {
  static const bool yes = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
                          __builtin_cpu_supports("avx512dq");
  return yes;
}

#define TVX_WB_AVX2 __attribute__((target("avx2")))

TVX_WB_AVX2 inline __m256d Sum3(__m256d a, __m256d b, __m256d c) { return _mm256_add_pd(_mm256_add_pd(a, b), c); }

// The same with AVX2, four pixels a step; the chosen values added in pixel order.
TVX_WB_AVX2 RowSums SumRowAvx2(const uint8_t* p, int w, int threshold) {
  RowSums sums;
  const __m256d y0 = _mm256_set1_pd(0.299), y1 = _mm256_set1_pd(0.587), y2 = _mm256_set1_pd(0.114);
  const __m256d b0 = _mm256_set1_pd(-0.1687), b1 = _mm256_set1_pd(-0.3313), b2 = _mm256_set1_pd(0.5);
  const __m256d r0 = _mm256_set1_pd(0.5), r1 = _mm256_set1_pd(-0.4187), r2 = _mm256_set1_pd(-0.0813);
  const __m256d limit = _mm256_set1_pd(threshold);
  const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
  const __m128i byte = _mm_set1_epi32(0xFF);
  alignas(16) float ys[4], cbs[4], crs[4];
  int x = 0;
  for (; x + 4 <= w; x += 4, p += 16) {
    const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m256d B = _mm256_cvtepi32_pd(_mm_and_si128(px, byte));
    const __m256d G = _mm256_cvtepi32_pd(_mm_and_si128(_mm_srli_epi32(px, 8), byte));
    const __m256d R = _mm256_cvtepi32_pd(_mm_and_si128(_mm_srli_epi32(px, 16), byte));
    const __m128 Y = _mm256_cvtpd_ps(Sum3(_mm256_mul_pd(y0, R), _mm256_mul_pd(y1, G), _mm256_mul_pd(y2, B)));
    const __m128 Cb = _mm256_cvtpd_ps(Sum3(_mm256_mul_pd(b0, R), _mm256_mul_pd(b1, G), _mm256_mul_pd(b2, B)));
    const __m128 Cr = _mm256_cvtpd_ps(Sum3(_mm256_mul_pd(r0, R), _mm256_mul_pd(r1, G), _mm256_mul_pd(r2, B)));
    const __m256d test =
        _mm256_sub_pd(_mm256_sub_pd(_mm256_cvtps_pd(Y), _mm256_and_pd(_mm256_cvtps_pd(Cb), magnitude)),
                      _mm256_and_pd(_mm256_cvtps_pd(Cr), magnitude));
    unsigned chosen = static_cast<unsigned>(_mm256_movemask_pd(_mm256_cmp_pd(test, limit, _CMP_GT_OQ)));
    if (!chosen) continue;
    _mm_store_ps(ys, Y);
    _mm_store_ps(cbs, Cb);
    _mm_store_ps(crs, Cr);
    for (; chosen; chosen &= chosen - 1) {
      const int i = __builtin_ctz(chosen);
      sums.y += ys[i], sums.cb += cbs[i], sums.cr += crs[i];
      ++sums.count;
    }
  }
  for (; x < w; ++x, p += 4) AddPixel(sums, PixelYcc(p), threshold);
  return sums;
}

// Eight pixels: the mapped blue and red, the source's green and the destination's alpha.
TVX_WB_AVX2 inline __m256i KeepGreenAndAlpha(__m256i mapped, __m256i source, const __m256i* old, __m256i green,
                                             __m256i alpha) {
  return _mm256_or_si256(_mm256_or_si256(mapped, _mm256_and_si256(source, green)),
                         _mm256_and_si256(_mm256_loadu_si256(old), alpha));
}

// Sixteen pixels a step with AVX2: blue and red through their tables by byte shuffles, green as it is,
// alpha as the destination holds it. Returns the pixels done.
TVX_WB_AVX2 int ApplyGainsAvx2(const uint8_t* s, uint8_t* d, int n, const uint8_t (&red)[256],
                               const uint8_t (&blue)[256]) {
  const colour_rows::ShuffleMaps maps(blue, red);
  const __m256i green = _mm256_set1_epi32(0x0000FF00), alpha = _mm256_set1_epi32(int(0xFF000000u));
  int x = 0;
  for (; x + 16 <= n; x += 16) {
    const auto* in = reinterpret_cast<const __m256i*>(s + 4 * x);
    auto* out = reinterpret_cast<__m256i*>(d + 4 * x);
    const __m256i a = _mm256_loadu_si256(in), b = _mm256_loadu_si256(in + 1);
    const colour_rows::MiddleBytes mapped = colour_rows::MapRecordBytes<0, 2>(maps, a, b);
    _mm256_storeu_si256(out, KeepGreenAndAlpha(mapped.first, a, out, green, alpha));
    _mm256_storeu_si256(out + 1, KeepGreenAndAlpha(mapped.second, b, out + 1, green, alpha));
  }
  return x;
}

#define TVX_WB_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// table[v] for each of the 64 bytes of v, the 256-byte table in four registers.
TVX_WB_VBMI inline __m512i LookUp(const __m512i (&table)[4], __m512i v) {
  const __m512i low = _mm512_permutex2var_epi8(table[0], v, table[1]);
  const __m512i high = _mm512_permutex2var_epi8(table[2], v, table[3]);
  return _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), low, high);
}

// Sixteen pixels a step: blue and red through their tables, green as it is, alpha not written.
// Returns the pixels done.
TVX_WB_VBMI int ApplyGainsVbmi(const uint8_t* s, uint8_t* d, int n, const uint8_t (&red)[256],
                               const uint8_t (&blue)[256]) {
  __m512i redTable[4], blueTable[4];
  for (int i = 0; i < 4; ++i) {
    redTable[i] = _mm512_loadu_si512(red + 64 * i);
    blueTable[i] = _mm512_loadu_si512(blue + 64 * i);
  }
  constexpr __mmask64 kBlue = 0x1111111111111111ull, kRed = 0x4444444444444444ull, kColour = 0x7777777777777777ull;
  int x = 0;
  for (; x + 16 <= n; x += 16) {
    const __m512i v = _mm512_loadu_si512(s + 4 * x);
    const __m512i out = _mm512_mask_blend_epi8(kRed, _mm512_mask_blend_epi8(kBlue, v, LookUp(blueTable, v)), LookUp(redTable, v));
    _mm512_mask_storeu_epi8(d + 4 * x, kColour, out);
  }
  return x;
}

bool HasWhiteBalanceVbmi() {
  static const bool yes = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512vbmi");
  return yes;
}
#endif

// A channel times its gain, truncated and clamped to a byte (no gain can wrap it).
uint8_t Scaled(uint8_t channel, float gain) {
  const double v = channel * static_cast<double>(gain);
  if (!(v > 0.0)) return 0;  // also NaN
  return v >= 255.0 ? 255 : static_cast<uint8_t>(v);
}

void ApplyGains(const CFilterTemplate32& f, CFilterProgress& progress, const s_FilterRegion& region, float gainR,
                float gainB) {
  const CSurfaceData* src = *f.Source;
  CSurfaceData* dst = *f.Destination;
  uint8_t red[256], blue[256];
  for (int i = 0; i < 256; ++i) {
    red[i] = Scaled(static_cast<uint8_t>(i), gainR);
    blue[i] = Scaled(static_cast<uint8_t>(i), gainB);
  }
  const int level = WhiteBalanceVectorLevel();
#if defined(__x86_64__)
  const bool vbmi = level >= 2 && HasWhiteBalanceVbmi();
#endif
  ForEachRow(progress, region, [&](int y) {
    const uint8_t* s = src->GetPixelPtr(region.Left, y);
    uint8_t* d = dst->GetPixelPtr(region.Left, y);
    int x = region.Left;
#if defined(__x86_64__)
    if (level >= 1) {
      const int n = region.Right - region.Left;
      const int done = vbmi ? ApplyGainsVbmi(s, d, n, red, blue) : ApplyGainsAvx2(s, d, n, red, blue);
      x += done, s += 4 * done, d += 4 * done;
    }
#else
    (void)level;
#endif
    for (; x < region.Right; ++x, s += 4, d += 4) {
      d[0] = blue[s[0]];
      d[1] = s[1];
      d[2] = red[s[2]];
    }
  });
}

}  // namespace

int& WhiteBalanceVectorLevel() {
#if defined(__x86_64__)
  static int level = __builtin_cpu_supports("avx512f") ? 2 : __builtin_cpu_supports("avx2") ? 1 : 0;
#else
  static int level = 0;
#endif
  return level;
}

bool AutoWhiteBalanceReference(const CSurfaceData& src, int threshold, s_Ycc& reference) {
  const int w = src.GetWidth(), h = src.GetHeight();
  // Sums per row, added in row order afterwards, so any worker count gives the same reference. Double
  // sums: a float sum stops counting at 2^24 pixels and loses the small terms of a large image.
  std::vector<RowSums> rows(static_cast<size_t>(h));
  const int workers = std::clamp<int>(GlobalParam.WorkerThreadCount, 1, kMaxFilterWorkers);
  const int level = WhiteBalanceVectorLevel();
#if defined(__x86_64__)
  const auto sumRow = level >= 2 && HasWhiteBalanceAvx512() ? SumRowAvx512 : level >= 1 ? SumRowAvx2 : SumRow;
#else
  const auto sumRow = SumRow;
  (void)level;
#endif
  tvx::os::ParallelRows(0, h, workers, [&](int first, int last) {
    for (int y = first; y < last; ++y) rows[static_cast<size_t>(y)] = sumRow(src.GetPixelPtr(0, y), w, threshold);
  });
  RowSums total;
  for (const RowSums& r : rows) total.y += r.y, total.cb += r.cb, total.cr += r.cr, total.count += r.count;
  // No bright neutral pixel: no reference.
  if (total.count == 0) return false;
  const double n = static_cast<double>(total.count);
  reference.Y = static_cast<float>(total.y / n);
  reference.Cb = static_cast<float>(total.cb / n);
  reference.Cr = static_cast<float>(total.cr / n);
  return true;
}

CFilter_AutoWhiteBalance32::CFilter_AutoWhiteBalance32() {
  SetIdentity(37, "03.00.00");
  option.AddSlider(0, 1, 255, 150, "__LIVELLO__");
}

void CFilter_AutoWhiteBalance32::Setup(CSurfaceData** source, CSurfaceData** destination,
                                       const s_FiltriValues* values) {
  CFilterTemplate32::Setup(source, destination, values);
  gainR_ = gainB_ = 1.0f;
  const CSurfaceData* src = source ? *source : nullptr;
  if (!src || src->GetBytesPerPixel() != 4) return;
  src->MapPixels();
  const int threshold = static_cast<int16_t>(Work.Value[0]);

  s_Ycc reference;
  if (!AutoWhiteBalanceReference(*src, threshold, reference)) return;
  float r = 1.0f, b = 1.0f;
  if (WhiteBalanceGains(reference, r, b)) gainR_ = r, gainB_ = b;
}

void CFilter_AutoWhiteBalance32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  ApplyGains(*this, *progress, *region, gainR_, gainB_);
}

CFilter_WhiteBalanceSelective32::CFilter_WhiteBalanceSelective32() {
  SetIdentity(50, "03.00.00");
  option.ShowColor1 = 1;
  option.AddSlider(0, -100, 100, 0, "__LIVELLO__");
}

void CFilter_WhiteBalanceSelective32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const s_FilterColor& ref = Work.Color[0];
  float gainR = 1.0f, gainB = 1.0f;  // a black reference is neutral already
  WhiteBalanceGains(RgbToYcc(ref.R, ref.G, ref.B), gainR, gainB);
  const float k = static_cast<float>(Work.Value[0] * 0.01 + 1.0);
  gainR = k * gainR;
  gainB = k * gainB;
  ApplyGains(*this, *progress, *region, gainR, gainB);
}

TVX_DEFINE_FILTER(CFilter_AutoWhiteBalance32)
TVX_DEFINE_FILTER(CFilter_WhiteBalanceSelective32)
