#include "filters/photo_repair.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include <immintrin.h>

#include "filters/pixel_loop.h"
#include "filters/stage_runner.h"
#include "surface/surface_data.h"
#include "surface/surface_math.h"

namespace {

// One pass's new value of each of the n plane bytes from c on: the curvature step at distance
// ds (across) and dsw (down), in doubles, each operation as written.
uint8_t DiffuseByte(const uint8_t* c, ptrdiff_t ds, ptrdiff_t dsw, float dt) {
  const int m = *c;
  const double dx = (c[ds] - c[-ds]) * 0.5;
  const double dy = (c[dsw] - c[-dsw]) * 0.5;
  const double dxx = c[ds] - 2 * m + c[-ds];
  const double dyy = c[dsw] - 2 * m + c[-dsw];
  const double dxy = (c[dsw + ds] + c[-dsw - ds] - c[dsw - ds] - c[-dsw + ds]) * 0.25;
  const double curvature = ((dy * dy + 1) * dxx - dx * dy * dxy + (dx * dx + 1) * dyy) / (dx * dx + 1 + dy * dy);
  return TruncClampByte(std::trunc(m + dt * curvature + 0.5));
}

void DiffuseRowPlain(const uint8_t* c, uint8_t* q, int n, ptrdiff_t ds, ptrdiff_t dsw, float dt) {
  for (int i = 0; i < n; ++i) q[i] = DiffuseByte(c + i, ds, dsw, dt);
}

// The same operations on four bytes a step in AVX2 doubles (no fused multiply-add: every product
// and sum is rounded as in DiffuseByte); the integer differences are exact in 32-bit lanes.
__attribute__((target("avx2"))) inline __m128i FourBytes(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return _mm_cvtepu8_epi32(_mm_cvtsi32_si128(v));
}

// TruncClampByte of four double lanes (never NaN here), packed into the four bytes of an int.
__attribute__((target("avx2"))) inline int32_t TruncClampBytes(__m256d v) {
  const __m256d t = _mm256_min_pd(_mm256_max_pd(_mm256_round_pd(v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC),
                                                _mm256_setzero_pd()),
                                  _mm256_set1_pd(255.0));
  const __m128i lanes = _mm256_cvttpd_epi32(t);
  return _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packus_epi32(lanes, lanes), lanes));
}

__attribute__((target("avx2"))) void DiffuseRowAvx2(const uint8_t* c, uint8_t* q, int n, ptrdiff_t ds, ptrdiff_t dsw,
                                                    float dt) {
  const __m256d half = _mm256_set1_pd(0.5), quarter = _mm256_set1_pd(0.25), one = _mm256_set1_pd(1.0);
  const __m256d step = _mm256_set1_pd(double(dt));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const uint8_t* p = c + i;
    const __m128i m = FourBytes(p), e = FourBytes(p + ds), w = FourBytes(p - ds);
    const __m128i s = FourBytes(p + dsw), north = FourBytes(p - dsw);
    const __m128i m2 = _mm_add_epi32(m, m);
    const __m256d dx = _mm256_mul_pd(_mm256_cvtepi32_pd(_mm_sub_epi32(e, w)), half);
    const __m256d dy = _mm256_mul_pd(_mm256_cvtepi32_pd(_mm_sub_epi32(s, north)), half);
    const __m256d dxx = _mm256_cvtepi32_pd(_mm_add_epi32(_mm_sub_epi32(e, m2), w));
    const __m256d dyy = _mm256_cvtepi32_pd(_mm_add_epi32(_mm_sub_epi32(s, m2), north));
    const __m128i cross = _mm_sub_epi32(
        _mm_sub_epi32(_mm_add_epi32(FourBytes(p + dsw + ds), FourBytes(p - dsw - ds)), FourBytes(p + dsw - ds)),
        FourBytes(p - dsw + ds));
    const __m256d dxy = _mm256_mul_pd(_mm256_cvtepi32_pd(cross), quarter);
    const __m256d dx2 = _mm256_mul_pd(dx, dx), dy2 = _mm256_mul_pd(dy, dy);
    const __m256d num = _mm256_add_pd(_mm256_sub_pd(_mm256_mul_pd(_mm256_add_pd(dy2, one), dxx),
                                                    _mm256_mul_pd(_mm256_mul_pd(dx, dy), dxy)),
                                      _mm256_mul_pd(_mm256_add_pd(dx2, one), dyy));
    const __m256d curvature = _mm256_div_pd(num, _mm256_add_pd(_mm256_add_pd(dx2, one), dy2));
    const __m256d v = _mm256_add_pd(_mm256_add_pd(_mm256_cvtepi32_pd(m), _mm256_mul_pd(step, curvature)), half);
    const int32_t packed = TruncClampBytes(v);  // the denominator is at least 1: never NaN
    std::memcpy(q + i, &packed, 4);
  }
  for (; i < n; ++i) q[i] = DiffuseByte(c + i, ds, dsw, dt);
}

// The repaired pixel: where the smoothed colour moved far from the input (by the largest channel
// change), the blend of the two with the weights one way or the other, else the input.
inline void BlendPixel(const uint8_t* s, int b, int g, int r, uint8_t* d, float weight, float rest, int threshold,
                       int half) {
  const int smoothed[3] = {b, g, r};
  const int change = Max3Int(std::abs(s[2] - r), std::abs(s[1] - g), std::abs(s[0] - b));
  for (int c = 0; c < 3; ++c) {
    if (change >= threshold) d[c] = TruncClampByte(smoothed[c] * double(weight) + s[c] * double(rest));
    else if (change >= half) d[c] = TruncClampByte(smoothed[c] * double(rest) + s[c] * double(weight));
    else d[c] = s[c];
  }
  d[3] = s[3];
}

void BlendRowPlain(const uint8_t* s, const uint8_t* b, const uint8_t* g, const uint8_t* r, uint8_t* d, int n,
                   float weight, float rest, int threshold, int half) {
  for (int i = 0; i < n; ++i) BlendPixel(s + 4 * i, b[i], g[i], r[i], d + 4 * i, weight, rest, threshold, half);
}

// A pixel a step, its four bytes as four double lanes: the blend the change asks for (the same
// products and sums, rounded as in BlendPixel), or the input.
__attribute__((target("avx2"))) void BlendRowAvx2(const uint8_t* s, const uint8_t* b, const uint8_t* g,
                                                  const uint8_t* r, uint8_t* d, int n, float weight, float rest,
                                                  int threshold, int half) {
  const __m256d w = _mm256_set1_pd(double(weight)), rst = _mm256_set1_pd(double(rest));
  for (int i = 0; i < n; ++i) {
    const uint8_t* p = s + 4 * i;
    const int change = Max3Int(std::abs(p[2] - r[i]), std::abs(p[1] - g[i]), std::abs(p[0] - b[i]));
    uint8_t* q = d + 4 * i;
    if (change < threshold && change < half) {
      std::memcpy(q, p, 4);
      continue;
    }
    const __m256d in = _mm256_cvtepi32_pd(FourBytes(p));
    const __m256d sm = _mm256_cvtepi32_pd(_mm_setr_epi32(b[i], g[i], r[i], 0));
    const __m256d v = change >= threshold ? _mm256_add_pd(_mm256_mul_pd(sm, w), _mm256_mul_pd(in, rst))
                                          : _mm256_add_pd(_mm256_mul_pd(sm, rst), _mm256_mul_pd(in, w));
    const int32_t packed = TruncClampBytes(v);
    std::memcpy(q, &packed, 3);
    q[3] = p[3];
  }
}

void BlendRow(const uint8_t* s, const uint8_t* b, const uint8_t* g, const uint8_t* r, uint8_t* d, int n, float weight,
              float rest, int threshold, int half) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) BlendRowAvx2(s, b, g, r, d, n, weight, rest, threshold, half);
  else BlendRowPlain(s, b, g, r, d, n, weight, rest, threshold, half);
}

void DiffuseRow(const uint8_t* c, uint8_t* q, int n, ptrdiff_t ds, ptrdiff_t dsw, float dt) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) DiffuseRowAvx2(c, q, n, ds, dsw, dt);
  else DiffuseRowPlain(c, q, n, ds, dsw, dt);
}

}  // namespace

bool CFilter_FotografiaRepair32::CFilter_FotografiaRepair32_Repair::Diffuse(
    const CSurfaceData* source, uint8_t* plane, float dt, int k, const s_FilterRegion* region, int workers,
    CFilterProgress* progress) {
  const int w = source->GetWidth(), h = source->GetHeight();
  const size_t size = static_cast<size_t>(w) * h;
  const int top = region->Top, left = region->Left, right = region->Right, bottom = region->Bottom;
  // Over the whole plane the frame and the first pass write every byte of the pass's output, so it
  // needs no zeroing and the run's buffer serves every call; the passes then take turns between the
  // two buffers (below). A part of the plane keeps a zeroed buffer and the copy after each pass.
  const bool whole = top == 0 && left == 0 && right == w && bottom == h;
  std::vector<uint8_t> own;
  if (whole && out_.size() < size + 256) out_.resize(size + 256);
  if (!whole) own.assign(size + 256, 0);
  std::vector<uint8_t>& out = whole ? out_ : own;
  const int top2 = std::max(0, top - k), left2 = std::max(0, left - k);
  const int right2 = right + k >= w ? w - 1 : right + k;
  const int bottom2 = bottom + k >= h ? h - 1 : bottom + k;

  // The frame the passes do not compute, clipped to the plane (which may be narrower than 2k).
  auto copySpan = [&](int y, int x0, int x1) {
    x0 = std::max(x0, 0), x1 = std::min(x1, w);
    if (y < 0 || y >= h || x0 >= x1) return;
    std::memcpy(&out[static_cast<size_t>(y) * w + x0], &plane[static_cast<size_t>(y) * w + x0], static_cast<size_t>(x1 - x0));
  };
  for (int y = top + k; y < bottom - k; ++y) {
    copySpan(y, left, left + k);
    copySpan(y, right - k, right);
  }
  for (int y = top; y < std::min(top + k, bottom); ++y) copySpan(y, left, right);
  for (int y = std::max(bottom - k, top + k); y < bottom; ++y) copySpan(y, left, right);

  // Each pass reads `from` (the plane as it was before the pass) and writes its region of `to`.
  // Whole: the buffers then swap; `to` already holds the plane of two passes back, which differs
  // from the one before the pass only on the last pass's region, whose ring outside this pass's
  // region is copied over first. Otherwise the output is copied back over the plane.
  uint8_t* from = plane;
  uint8_t* to = out.data();
  s_FilterRegion last{};
  for (int s = 1; s < k; ++s) {
    const s_FilterRegion pass{left2 + s, top2 + s, right2 - s, bottom2 - s, w, h};
    if (pass.IsEmpty()) break;  // nothing left to compute: every later pass would copy the plane onto itself
    if (whole && s > 1)
      for (int y = last.Top; y < last.Bottom; ++y) {
        const size_t row = static_cast<size_t>(y) * w;
        const bool inner = y >= pass.Top && y < pass.Bottom;
        const int a = inner ? pass.Left : last.Right, b = inner ? pass.Right : last.Right;
        std::memcpy(to + row + last.Left, from + row + last.Left, static_cast<size_t>(a - last.Left));
        std::memcpy(to + row + b, from + row + b, static_cast<size_t>(last.Right - b));
      }
    // Small planes are not worth starting threads for; the split never changes a byte.
    const int64_t pixels = int64_t(pass.Width()) * pass.Height();
    const int count = static_cast<int>(std::clamp<int64_t>(pixels / 4096, 1, workers));
    const bool done = RunPartsThreaded(count, kPartitionRows, pass, progress,
        [&](const s_FilterRegion& part, CFilterProgress& p, int) {
          const ptrdiff_t ds = s, dsw = static_cast<ptrdiff_t>(s) * w;
          ForEachRow(p, part, [&](int y) {
            const size_t at = static_cast<size_t>(y) * w + part.Left;
            DiffuseRow(from + at, to + at, part.Width(), ds, dsw, dt);
          });
        });
    if (!done) return false;
    if (whole) {
      std::swap(from, to);
      last = pass;
    } else {
      std::memcpy(plane, out.data(), size);
    }
  }
  if (from != plane) {  // the last pass wrote the run's buffer: back into the plane on the workers
    const int count = static_cast<int>(std::clamp<int64_t>(int64_t(size) / 65536, 1, workers));
    return RunPartsThreaded(count, kPartitionRows, *region, progress,
        [&](const s_FilterRegion& part, CFilterProgress& p, int) {
          ForEachRow(p, part, [&](int y) {
            const size_t row = static_cast<size_t>(y) * w;
            std::memcpy(plane + row, from + row, static_cast<size_t>(w));
          });
        });
  }
  return true;
}

CFilter_FotografiaRepair32::CFilter_FotografiaRepair32() {
  SetIdentity(705, "03.00.00");
  Multithread = 0;
  option.AddSlider(0, 1, 100, 45, "__RAGGIO__", kSliderLength);
  option.AddSlider(1, 1, 20, 5, "__DEFINIZIONEIMMAGINE__", kSliderLength);
  option.AddSlider(2, 1, 100, 75, "__LIVELLO__");
  option.AddSlider(3, 1, 100, 1, "__DETTAGLIO__", kSliderLength);
}

void CFilter_FotografiaRepair32::Apply(CFilterProgress* progress, s_FilterRegion*, int) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int w = src.GetWidth(), h = src.GetHeight();
  const s_FilterRegion whole{0, 0, w, h, w, h};
  const float dt = static_cast<float>(Work.Value[0] * 0.01);
  const int rounds = Work.Value[1];
  const float weight = static_cast<float>(Work.Value[2] * 0.01);
  const float rest = 1.0f - weight;
  const int threshold = static_cast<int>(std::trunc(Work.Value[3] * 255 * 0.01));
  const int half = threshold / 2;
  const int workers = GlobalWorkerCount();
  const size_t size = static_cast<size_t>(w) * h + 256;

  std::vector<uint8_t> planes[3];  // red, green, blue
  try {
    for (auto& p : planes) p.assign(size, 0);
  } catch (const std::bad_alloc&) {
    dst.SetCancelled();
    progress->Finish();
    return;
  }
  bool running = RunPartsThreaded(workers, kPartitionRows, whole, progress,
      [&](const s_FilterRegion& part, CFilterProgress& p, int) {
        ForEachRow(p, part, [&](int y) {
          const uint8_t* s = src.GetPixelPtr(part.Left, y);
          // Row addresses held in locals: stores through them cannot move the vectors' buffers.
          const size_t row = static_cast<size_t>(y) * w + part.Left;
          uint8_t* red = planes[0].data() + row;
          uint8_t* green = planes[1].data() + row;
          uint8_t* blue = planes[2].data() + row;
          for (int i = 0; i < part.Width(); ++i, s += 4) red[i] = s[2], green[i] = s[1], blue[i] = s[0];
        });
      });
  CFilter_FotografiaRepair32_Repair repair;
  for (int k = 1; running && k < rounds; ++k)
    for (auto& p : planes)
      if (running) running = repair.Diffuse(&src, p.data(), dt, k, &whole, workers, progress);
  if (running) {
    RunPartsThreaded(workers, kPartitionRows, whole, progress,
        [&](const s_FilterRegion& part, CFilterProgress& p, int) {
          ForEachRow(p, part, [&](int y) {
            const size_t row = static_cast<size_t>(y) * w + part.Left;
            BlendRow(src.GetPixelPtr(part.Left, y), planes[2].data() + row, planes[1].data() + row,
                     planes[0].data() + row, dst.GetPixelPtr(part.Left, y), part.Width(), weight, rest, threshold, half);
          });
        });
  }
  progress->Finish();
}

TVX_DEFINE_FILTER(CFilter_FotografiaRepair32)
