#include "filters/artistic/cartoon_erode.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "filters/artistic/paint_support.h"
#include "filters/colour_models.h"
#include "filters/pixel_loop.h"
#include "surface/surface_data.h"

CFilter_Cartoon32::CFilter_Cartoon32() {
  SetIdentity(137, "03.00.00");
  option.AddSlider(0, 1, 128, 10, "__DETTAGLIO__", kSliderLength);
  option.AddSlider(1, 4, 32, 8, "__COLORE__");
  option.AddSlider(2, -64, 64, 0, "__DEFINIZIONEIMMAGINE__", kSliderLength);
  BuildGaborBank(1.0f, 5.0f, 2.0f, 0.3f);
}

void CFilter_Cartoon32::BuildGaborBank(float sigma, float wavelength, float phase, float aspect) {
  const float sigmaY = sigma / aspect;
  const int size = 2 * n + 1;
  for (int k = 0; k < 16; ++k) {
    const float theta = static_cast<float>(k * (M_PI / 8));
    const double c = std::cos(double(theta)), s = std::sin(double(theta));
    for (int u = -n; u <= n; ++u)
      for (int v = -n; v <= n; ++v) {
        const float up = static_cast<float>(u * c + v * s);
        const float vp = static_cast<float>(-u * s + v * c);
        const double g = std::exp(-0.5 * (double(up) * up / (double(sigma) * sigma) +
                                          double(vp) * vp / (double(sigmaY) * sigmaY))) *
                         std::cos((2 * M_PI / wavelength) * up + phase);
        Bank[u + n][v + n][k] = static_cast<float>(g);
      }
    float sum = 0.0f;
    for (int u = 0; u < size; ++u)
      for (int v = 0; v < size; ++v) sum += Bank[u][v][k];
    const float mean = sum / static_cast<float>(size * size);
    for (int u = 0; u < size; ++u)
      for (int v = 0; v < size; ++v) Bank[u][v][k] -= mean;
  }
}

namespace {

// One kernel's response over cnt pixels of one channel: acc[i] is the float sum, in tap order (u, then
// v, from -n), of plane(x - u, y - v) x bank for x = x0 + i; every step is rounded to a double and
// kept as a float. The loop runs across pixels, so each pixel keeps its own order of summing; wider
// vector units give the very same sums (no fused multiply-add: every product is exact in a double).
__attribute__((target_clones("avx2", "default"))) void KernelResponse(const float (&bank)[10][10][16], int n, int k, const std::vector<const double*>& rows, int x0,
                    int cnt, float* acc) {
  std::fill(acc, acc + cnt, 0.0f);
  for (int u = -n; u <= n; ++u)
    for (int v = -n; v <= n; ++v) {
      const double w = bank[u + n][v + n][k];
      const double* p = rows[n - v] + (x0 - u);
      for (int i = 0; i < cnt; ++i) acc[i] = static_cast<float>(double(acc[i]) + p[i] * w);
    }
}

#if defined(__x86_64__)
// GCC 12 takes the deliberately undefined start value inside its own AVX-512 intrinsics for a fault.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// The same response 64 pixels at a time with their sums kept in registers through all the taps: the
// same double product, double sum and float rounding per pixel and tap, in the same tap order.
// Returns the pixels done; the plain loop takes the rest.
__attribute__((target("avx512f,avx512dq"))) int KernelResponseAvx512(const float (&bank)[10][10][16], int n, int k,
                                                                     const std::vector<const double*>& rows, int cnt,
                                                                     float* acc) {
  int i = 0;
  for (; i + 64 <= cnt; i += 64) {
    __m256 a[8];
    for (auto& v : a) v = _mm256_setzero_ps();
    for (int u = -n; u <= n; ++u)
      for (int v = -n; v <= n; ++v) {
        const __m512d w = _mm512_set1_pd(bank[u + n][v + n][k]);
        const double* p = rows[n - v] + (i - u);
        for (int b = 0; b < 8; ++b)
          a[b] = _mm512_cvtpd_ps(_mm512_add_pd(_mm512_cvtps_pd(a[b]), _mm512_mul_pd(_mm512_loadu_pd(p + 8 * b), w)));
      }
    for (int b = 0; b < 8; ++b) _mm256_storeu_ps(acc + i + 8 * b, a[b]);
  }
  return i;
}

// The same, 32 pixels at a time with AVX2: eight float sums of four pixels in registers.
__attribute__((target("avx2"))) int KernelResponseAvx2(const float (&bank)[10][10][16], int n, int k,
                                                        const std::vector<const double*>& rows, int cnt, float* acc) {
  int i = 0;
  for (; i + 32 <= cnt; i += 32) {
    __m128 a[8];
    for (auto& v : a) v = _mm_setzero_ps();
    for (int u = -n; u <= n; ++u)
      for (int v = -n; v <= n; ++v) {
        const __m256d w = _mm256_set1_pd(bank[u + n][v + n][k]);
        const double* p = rows[n - v] + (i - u);
        for (int b = 0; b < 8; ++b)
          a[b] = _mm256_cvtpd_ps(_mm256_add_pd(_mm256_cvtps_pd(a[b]), _mm256_mul_pd(_mm256_loadu_pd(p + 4 * b), w)));
      }
    for (int b = 0; b < 8; ++b) _mm_storeu_ps(acc + i + 4 * b, a[b]);
  }
  return i;
}
#pragma GCC diagnostic pop
#endif

// KernelResponse over the whole row from column 0, the widest loop first.
void RowResponse(const float (&bank)[10][10][16], int n, int k, const std::vector<const double*>& rows, int cnt,
                 float* acc) {
  int done = 0;
#if defined(__x86_64__)
  const int level = CFilter_Cartoon32::VectorLevel();
  if (level >= 2) done = KernelResponseAvx512(bank, n, k, rows, cnt, acc);
  else if (level == 1) done = KernelResponseAvx2(bank, n, k, rows, cnt, acc);
#endif
  if (done < cnt) KernelResponse(bank, n, k, rows, done, cnt - done, acc + done);
}

}  // namespace

int& CFilter_Cartoon32::VectorLevel() {
#if defined(__x86_64__)
  static int level = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") ? 2
                     : __builtin_cpu_supports("avx2")                                         ? 1
                                                                                              : 0;
#else
  static int level = 0;
#endif
  return level;
}

void CFilter_Cartoon32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const s_FilterRegion& r = *region;
  if (r.IsEmpty()) return progress->Finish();
  const int W = src.GetWidth(), H = src.GetHeight();
  const int q = std::max(Work.Value[1], 1);
  // Past +-255 the lightness is clamped the same way whatever the offset.
  const int offset = std::clamp(Work.Value[2], -1024, 1024);
  // Outline levels exist in the outline range, which keeps the 7x7 block on the image; only those of
  // the region's own pixels are computed, as only they are used.
  const int xs = std::max(r.Left, n), ys = std::max(r.Top, n);
  const int xe = std::min(r.Right, W - n - 1), ye = std::min(r.Bottom, H - n - 1);
  std::vector<uint8_t> level(static_cast<size_t>(r.Width()) * r.Height(), 0);
  const int cnt = std::max(xe - xs, 0);
  // The 2n + 1 source rows around y as planes of one channel, columns xs - n .. xe + n - 1.
  const int span = cnt + 2 * n;
  std::vector<double> planes(static_cast<size_t>(3) * (2 * n + 1) * span);
  std::vector<int> best(static_cast<size_t>(3) * cnt);
  std::vector<float> acc(static_cast<size_t>(cnt));
  std::vector<const double*> rows(static_cast<size_t>(2 * n + 1));
  bool running = ForRowsOf(*progress, r, r.Top, r.Bottom, [&](int y) {
    if (y < ys || y >= ye || cnt <= 0) return;
    std::fill(best.begin(), best.end(), 0);
    for (int ch = 0; ch < 3; ++ch) {
      for (int j = 0; j < 2 * n + 1; ++j) {
        double* plane = planes.data() + (static_cast<size_t>(ch) * (2 * n + 1) + j) * span;
        const uint8_t* s = src.GetPixelPtr(xs - n, y - n + j) + (2 - ch);  // R, G, B
        for (int i = 0; i < span; ++i) plane[i] = s[4 * i];
        rows[j] = plane + n;  // so that rows[j][x - xs] is column x
      }
      for (int k = 0; k < 16; ++k) {
        RowResponse(Bank, n, k, rows, cnt, acc.data());
        int* m = best.data() + static_cast<size_t>(ch) * cnt;
        for (int i = 0; i < cnt; ++i) m[i] = std::max(m[i], static_cast<int>(acc[i]));
      }
    }
    uint8_t* out = level.data() + static_cast<size_t>(y - r.Top) * r.Width() + (xs - r.Left);
    for (int i = 0; i < cnt; ++i) {
      const int e = 255 - (best[i] + best[cnt + i] + best[2 * cnt + i]) / 3;
      out[i] = ClampByte(e);
    }
  }, 50.0f);
  running = running && ForRowsOf(*progress, r, r.Top, r.Bottom, [&](int y) {
    const uint8_t* s = src.GetPixelPtr(r.Left, y);
    uint8_t* d = dst.GetPixelPtr(r.Left, y);
    const uint8_t* e = level.data() + static_cast<size_t>(y - r.Top) * r.Width();
    for (int x = 0; x < r.Width(); ++x, s += 4, d += 4) {
      const s_Pixel32 p = s_Pixel32::From(s);
      s_Hls8 hls = RgbToHls(p);
      hls.L = ClampByte((p.R / q) * q * e[x] / 255 + offset);
      hls.S = 220;
      HlsToRgb(hls).To(d);
    }
  }, 50.0f);
  progress->Finish();
}

CFilter_Erode32::CFilter_Erode32() {
  SetIdentity(105, "03.00.00");
  PartitionMode = kPartitionRows;
  option.AddSlider(0, 3, 32, 5, "__DETTAGLIO__", kSliderLength);
}

// Separable: the minimum over the window's columns of each source row, then over the window's rows.
// Rows are padded with 255 on both sides, so a window clipped at the image's edge is the same as the
// whole one over the padding. The column minima of the last e rows are kept in a ring.
void CFilter_Erode32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const s_FilterRegion& r = *region;
  if (r.IsEmpty()) return progress->Finish();
  const int W = src.GetWidth(), H = src.GetHeight();
  // From twice the image's larger side on, every window is the whole image; a larger e changes nothing.
  const int e = std::min(Work.Value[0], 2 * std::max(W, H) + 2);
  const int o = e / 2;
  const size_t rowBytes = 4 * static_cast<size_t>(r.Width());
  if (e < 1) {  // an empty window: every channel 255
    ForEachRow(*progress, r, [&](int y) {
      uint8_t* d = dst.GetPixelPtr(r.Left, y);
      for (int x = 0; x < r.Width(); ++x, d += 4) d[0] = d[1] = d[2] = 255, d[3] = 0;
    });
    return;
  }
  // A window never holds more rows than the image.
  const int slots = std::min(e, H);
  std::vector<uint8_t> ring(static_cast<size_t>(slots) * rowBytes);
  std::vector<uint8_t> padded(4 * (static_cast<size_t>(r.Width()) + e), 255);
  // Columns of the source under the padded row: r.Left - o .. r.Right - o + e - 2.
  const int c0 = r.Left - o;
  const int cs = std::max(c0, 0), ce = std::min(r.Right - o + e - 1, W);
  int ready = std::max(r.Top - o, 0);  // the next source row whose column minima are due
  auto across = [&](int v) { return ring.data() + size_t(v % slots) * rowBytes; };
  ForEachRow(*progress, r, [&](int y) {
    const int a = std::max(y - o, 0), b = std::min(y - o + e, H);
    for (; ready < b; ++ready) {
      if (ce > cs) std::memcpy(padded.data() + 4 * size_t(cs - c0), src.GetPixelPtr(cs, ready), 4 * size_t(ce - cs));
      uint8_t* h = across(ready);
      std::memcpy(h, padded.data(), rowBytes);
      for (int dx = 1; dx < e; ++dx) {
        const uint8_t* p = padded.data() + 4 * size_t(dx);
        for (size_t i = 0; i < rowBytes; ++i) h[i] = std::min(h[i], p[i]);
      }
    }
    uint8_t* d = dst.GetPixelPtr(r.Left, y);
    std::memcpy(d, across(a), rowBytes);
    for (int v = a + 1; v < b; ++v) {
      const uint8_t* h = across(v);
      for (size_t i = 0; i < rowBytes; ++i) d[i] = std::min(d[i], h[i]);
    }
    for (int x = 0; x < r.Width(); ++x) d[4 * x + 3] = 0;
  });
}

TVX_DEFINE_FILTER(CFilter_Cartoon32)
TVX_DEFINE_FILTER(CFilter_Erode32)
