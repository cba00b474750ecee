#include "filters/artistic/sparkles.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "filters/artistic/lens_stamps.h"
#include "filters/colour_models.h"
#include "platform/os/random.h"
#include "platform/os/workers.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"

namespace {

constexpr float kLo = 1.05f;
constexpr float kFactors[8] = {1.0f, 1.01f, 1.02f, 1.0f, 1.05f, 1.01f, 1.0f, 1.025f};

void CopyRegion(const CSurfaceData& src, CSurfaceData& dst, const s_FilterRegion& region) {
  for (int y = region.Top; y < region.Bottom; ++y)
    std::memcpy(dst.GetPixelPtr(region.Left, y), src.GetPixelPtr(region.Left, y), 4 * static_cast<size_t>(region.Width()));
}

// A star's short rows, a pixel word at a time: a library call per row costs more than the copy.
inline void CopyPixels(uint8_t* to, const uint8_t* from, int64_t count) {
  for (int64_t i = 0; i < count; ++i) {
    uint32_t w;
    std::memcpy(&w, from + 4 * i, 4);
    std::memcpy(to + 4 * i, &w, 4);
  }
}

// A star's rows of n <= 16 pixels from row addresses rows[0 .. n - 1] (column x) into its square and
// back, a row by one masked vector move each way (masked lanes are neither read nor written).
__attribute__((target("avx512f"))) void SquareIn(uint8_t* square, uint8_t* const* rows, int64_t x, int64_t n) {
  const __mmask16 m = static_cast<__mmask16>((1u << n) - 1);
  for (int64_t p = 0; p < n; ++p)
    _mm512_mask_storeu_epi32(square + 4 * n * p, m, _mm512_maskz_loadu_epi32(m, rows[p] + 4 * x));
}

__attribute__((target("avx512f"))) void SquareOut(const uint8_t* square, uint8_t* const* rows, int64_t x, int64_t n) {
  const __mmask16 m = static_cast<__mmask16>((1u << n) - 1);
  for (int64_t p = 0; p < n; ++p)
    _mm512_mask_storeu_epi32(rows[p] + 4 * x, m, _mm512_maskz_loadu_epi32(m, square + 4 * n * p));
}

inline uint8_t Raised(uint8_t v, float m) { return static_cast<uint8_t>(std::min(255, static_cast<int>(v * m))); }

// Features of one pass over the whole image: (W x H / 1000) x perThousand.
int64_t FeatureCount(int W, int H, int64_t perThousand) { return int64_t(W) * H / 1000 * perThousand; }

// N stars of size D over a W x H image: each draws its x then its y from `draw`, turns them into the
// top-left corner of its square, and is painted by paint(x, y, f) (f its brightness factor) when
// fits(x, y).
template <class Draw, class Fits, class Paint>
void ScatterStars(CFilterProgress& progress, int W, int H, int64_t N, int64_t D, Draw&& draw, Fits&& fits,
                  Paint&& paint) {
  for (int64_t i = 0; i < N; ++i) {
    if ((i & 63) == 0 && progress.Stopped()) break;
    progress.Set(static_cast<float>(100.0 * double(i + 1) / double(N)));
    const int64_t x = int64_t(W) * (draw() % 1000) / 1000 - (D + 1);
    const int64_t y = int64_t(H) * (draw() % 1000) / 1000 - (D + 1);
    if (fits(x, y)) paint(x, y, kFactors[i % 8]);
  }
}

}  // namespace

std::vector<float> StarKernel(int d, float hi) {
  const int n = 2 * d + 1, c = d;
  std::vector<float> k(static_cast<size_t>(n) * n, 1.0f);
  const float step = (hi - kLo) / static_cast<float>(d);
  float v = kLo;
  for (int o = 0; o <= d; ++o, v += step) k[c * n + o] = k[c * n + (n - 1 - o)] = v;
  v = kLo;
  for (int o = 0; o <= d; ++o, v += step) k[o * n + c] = k[(n - 1 - o) * n + c] = v;
  const int q = n / 4 + 1;
  const float diagonal = (hi - kLo) / static_cast<float>(q);
  v = hi;
  for (int t = 1; t < q; ++t) {
    v -= diagonal;
    k[(c - t) * n + (c - t)] = k[(c - t) * n + (c + t)] = k[(c + t) * n + (c - t)] = k[(c + t) * n + (c + t)] = v;
  }
  return k;
}

CFilter_Brillantini32::CFilter_Brillantini32() {
  SetIdentity(900, "03.00.00");
  Multithread = 0;  // stars land anywhere: one worker draws each of them once
  option.AddSlider(0, 1, 100, 50, "__DENSITA__");
  option.AddSlider(1, 2, 100, 5, "__DIMENSIONE__", kSliderLength);
}

void CFilter_Brillantini32::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int W = src.GetWidth(), H = src.GetHeight();
  const int64_t D = std::max(Work.Value[1], 1);  // a star needs a centre and an arm
  const int64_t n = 2 * D + 1;
  const int64_t N = FeatureCount(W, H, Work.Value[0]);
  const s_FilterRegion g = *region;
  const int workers = std::clamp<int>(GlobalParam.WorkerThreadCount, 1, kMaxFilterWorkers);
  // A star wider than half the image is never drawn: no kernel then.
  if (!(N > 0 && 2 * n < std::min(W, H))) {
    tvx::os::ParallelRows(g.Top, g.Bottom, workers, [&](int first, int last) {
      CopyRegion(src, dst, {g.Left, first, g.Right, last});
    });
    progress->Finish();
    return;
  }
  // The stars' places come from one stream, drawn first; each changes every pixel of its square by
  // that pixel alone, in star order, so bands of rows can paint every star that crosses them
  // independently and give the same bytes as one pass.
  struct Star {
    int32_t x, y;  // inside the image
    float f;
  };
  std::vector<Star> stars;
  CFilterProgress drawing(progress->StopFlag());
  ScatterStars(
      drawing, W, H, N, D, [&] { return Rand(threadIndex); },
      [&](int64_t x, int64_t y) { return n < x && x < W - n && n < y && y < H - n; },
      [&](int64_t x, int64_t y, float f) { stars.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y), f}); });
  const std::vector<float> k = StarKernel(static_cast<int>(D), 1.75f);
  const int64_t first = std::max<int64_t>(0, g.Left), last = g.Right;
  const std::vector<uint8_t*> rows = RowPointers(dst);
  tvx::os::ParallelRows(g.Top, g.Bottom, workers, [&](int top, int bottom) {
    CopyRegion(src, dst, {g.Left, top, g.Right, bottom});
    const bool reports = top == g.Top;
    std::vector<uint8_t> square, hsv;
    for (size_t i = 0; i < stars.size(); ++i) {
      if ((i & 63) == 0) {
        if (progress->Stopped()) break;
        if (reports) progress->Set(static_cast<float>(100.0 * double(i + 1) / double(stars.size())));
      }
      // The rows of the star after next on their way to the cache meanwhile.
      if (i + 2 < stars.size()) {
        const Star& next = stars[i + 2];
        const int64_t q0 = std::max<int64_t>(top, next.y), q1 = std::min<int64_t>(bottom, next.y + n);
        const int64_t u0 = std::max<int64_t>(first, next.x), u1 = std::min<int64_t>(last, next.x + n);
        for (int64_t y = q0; u0 < u1 && y < q1; ++y) {
          __builtin_prefetch(rows[static_cast<size_t>(y)] + 4 * u0, 1);
          __builtin_prefetch(rows[static_cast<size_t>(y)] + 4 * u1 - 1, 1);
        }
      }
      const Star& star = stars[i];
      // The star's rows and columns inside this band of the region, in one row of their own.
      const int64_t p0 = std::max<int64_t>(0, top - star.y), p1 = std::min<int64_t>(n, bottom - star.y);
      const int64_t c0 = std::max<int64_t>(0, first - star.x), c1 = std::min<int64_t>(n, last - star.x);
      if (p0 >= p1 || c0 >= c1) continue;
      const int64_t w = c1 - c0, count = w * (p1 - p0);
      square.resize(4 * static_cast<size_t>(count));
      for (int64_t p = p0; p < p1; ++p)
        CopyPixels(&square[4 * w * (p - p0)], rows[static_cast<size_t>(star.y + p)] + 4 * (star.x + c0), w);
      hsv.resize(square.size());
      RgbToHsvRow(square.data(), hsv.data(), static_cast<size_t>(count));
      uint8_t* value = &hsv[2];
      for (int64_t p = p0; p < p1; ++p) {
        const float* kr = &k[p * n + c0];
        for (int64_t s = 0; s < w; ++s, value += 4) *value = Raised(*value, star.f * kr[s]);
      }
      HsvToRgbRow(hsv.data(), square.data(), static_cast<size_t>(count));
      for (int64_t p = p0; p < p1; ++p)
        CopyPixels(rows[static_cast<size_t>(star.y + p)] + 4 * (star.x + c0), &square[4 * w * (p - p0)], w);
    }
  });
  progress->Finish();
}

CFilter_BrillantiniStarDust32::CFilter_BrillantiniStarDust32() {
  SetIdentity(904, "03.00.00");
  option.AddSlider(0, 1, 100, 50, "__DENSITA__");
  option.AddSlider(1, 2, 50, 5, "__DIMENSIONE__", kSliderLength);
}

void CFilter_BrillantiniStarDust32::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int W = src.GetWidth(), H = src.GetHeight();
  const int64_t D = std::max(Work.Value[1], 1);
  const int64_t n = 2 * D + 1;
  constexpr float hi = 2.0f;
  CopyRegion(src, dst, *region);
  const int64_t N = FeatureCount(W, H, Work.Value[0]);
  if (N > 0 && 2 * n < std::min(region->Width(), region->Height())) {
    const std::vector<float> k = StarKernel(static_cast<int>(D), hi);
    // The arms (raised by the kernel) and the other pixels of a star's square, in scan order.
    std::vector<size_t> arms, plain;
    for (size_t i = 0; i < k.size(); ++i) (k[i] > 1.0f ? arms : plain).push_back(i);
    int counter = 0, threshold = 25;
    // The square's row is padded to whole vectors of the converters: the padding's records are
    // converted with the rest and never written back, and no row call ends in a short tail.
    const size_t cells = (k.size() + 15) / 16 * 16;
    std::vector<uint8_t> hsv(4 * cells), square(4 * cells);
    const s_FilterRegion& g = *region;
    // Stars lie inside the region: its row addresses, once.
    std::vector<uint8_t*> rows(static_cast<size_t>(g.Height()));
    for (int y = g.Top; y < g.Bottom; ++y) rows[static_cast<size_t>(y - g.Top)] = dst.GetRowPtr(y);
    auto pixel = [&](int64_t x, int64_t y) { return rows[static_cast<size_t>(y - g.Top)] + 4 * x; };
    static const bool avx512 = __builtin_cpu_supports("avx512f");
    const bool masked = avx512 && n <= 16;
    // A star drawn, with its other pixels raised by random gains (square index, gain).
    struct Star {
      int64_t x = 0, y = 0;
      float f = 1.0f;
      std::vector<std::pair<size_t, float>> raised;
    };
    Star stars[2];
    int pending = -1;  // the star drawn but not yet painted, if any
    auto paint = [&](const Star& star) {
      // The star's square in one row of its own, in scan order: one conversion each way.
      uint8_t* const* starRows = &rows[static_cast<size_t>(star.y - g.Top)];
      if (masked)
        SquareIn(square.data(), starRows, star.x, n);
      else
        for (int64_t p = 0; p < n; ++p) CopyPixels(&square[4 * n * p], pixel(star.x, star.y + p), n);
      RgbToHsvRow(square.data(), hsv.data(), cells);
      for (size_t i : arms) hsv[4 * i + 2] = Raised(hsv[4 * i + 2], star.f * k[i]);
      for (const auto& [i, gain] : star.raised) hsv[4 * i + 2] = Raised(hsv[4 * i + 2], gain);
      HsvToRgbRow(hsv.data(), square.data(), cells);
      if (masked)
        SquareOut(square.data(), starRows, star.x, n);
      else
        for (int64_t p = 0; p < n; ++p) CopyPixels(pixel(star.x, star.y + p), &square[4 * n * p], n);
    };
    ScatterStars(
        *progress, W, H, N, D, [&] { return Rand(threadIndex); },
        [&](int64_t x, int64_t y) { return g.Left < x && x < g.Right - n && g.Top < y && y < g.Bottom - n; },
        [&](int64_t x, int64_t y, float f) {
          // Each other pixel counts one; the one that takes the count past the threshold is raised by
          // a random gain, and the count starts again under a new threshold. Only those pixels are
          // visited. The draws follow the star's position, as they always did; they do not depend on
          // the pixels, so the star is painted one star later, once the next star's rows are on
          // their way to the cache.
          Star& star = stars[pending == 0 ? 1 : 0];
          star.x = x, star.y = y, star.f = f;
          star.raised.clear();
          size_t at = 0;
          while (at + static_cast<size_t>(threshold - counter) < plain.size()) {
            at += static_cast<size_t>(threshold - counter);
            const int d = Rand(threadIndex) % 10 + 1;
            star.raised.emplace_back(plain[at], kLo + (hi - kLo) / static_cast<float>(d));
            counter = 0;
            threshold = Rand(threadIndex) % 50 + 5;
            ++at;
          }
          counter += static_cast<int>(plain.size() - at);
          for (int64_t p = 0; p < n; ++p) {
            const uint8_t* row = pixel(x, y + p);
            __builtin_prefetch(row, 1);
            __builtin_prefetch(row + 4 * n - 1, 1);
          }
          if (pending >= 0) paint(stars[pending]);
          pending = pending == 0 ? 1 : 0;
        });
    if (pending >= 0) paint(stars[pending]);
  }
  progress->Finish();
}

CFilter_Goccia32::CFilter_Goccia32() {
  SetIdentity(901, "03.00.00");
  Multithread = 0;  // drops land anywhere and read their neighbourhood: one worker lays them all
  option.AddSlider(0, 1, 6, 1, "__DENSITA__");
  option.AddSlider(1, 4, 32, 8, "__DIMENSIONE__");
}

// Drops read the pixels around them as earlier drops left them. On a sub-region the pass runs over a
// private copy of the whole image, and the region is taken from it: the same pixels as on the whole.
void CFilter_Goccia32::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  const int W = src.GetWidth(), H = src.GetHeight();
  const int64_t r = std::max(Work.Value[1], 1);  // the tint's ramp divides by 2r
  const bool whole = region->Left == 0 && region->Top == 0 && region->Right == W && region->Bottom == H;
  std::vector<uint8_t>& buffer = ThreadBuffer[threadIndex];
  if (!whole) buffer.resize(4 * static_cast<size_t>(W) * H);
  auto row = [&](int64_t y) {
    return whole ? dst.GetPixelPtr(0, static_cast<int>(y)) : buffer.data() + 4 * y * W;
  };
  if (whole) CopyRegion(src, dst, *region);
  else
    for (int y = 0; y < H; ++y) std::memcpy(row(y), src.GetPixelPtr(0, y), 4 * static_cast<size_t>(W));
  // The same drops at every run: a stream of its own, seeded with 1.
  tvx::os::RandomStream random(1);
  const int64_t N = FeatureCount(W, H, 2 * int64_t(Work.Value[0]));
  // A drop needs r < W / 2 and r < H / 2; larger radii place none, so the divisor may take a bounded one.
  const int64_t rd = std::min<int64_t>(r, std::max(W, H));
  const uint64_t divisor = static_cast<uint64_t>(4 * rd * rd + 1);
  // Every drop has the same shape, so the distances of its square and their tints are worked out once:
  // for offset (dx, dy) from the centre, at (dy + r) * side + dx + r, the distance trunc(sqrt(dx^2 + dy^2))
  // when it is below r, else -1 (only the alpha is cleared there). Only a drop that fits needs it.
  const bool fits = 2 * r + 1 < W && 2 * r + 1 < H;
  const int64_t side = 2 * r;
  std::vector<int> shape, blueOf, tintOf;
  if (fits) {
    shape.resize(static_cast<size_t>(side * side));
    for (int64_t dy = -r; dy < r; ++dy)
      for (int64_t dx = -r; dx < r; ++dx) {
        const int64_t d = static_cast<int64_t>(std::sqrt(double(dx * dx + dy * dy)));
        shape[static_cast<size_t>((dy + r) * side + dx + r)] = d < r ? static_cast<int>(d) : -1;
      }
    for (int64_t d = 0; d < r; ++d) {
      blueOf.push_back(static_cast<int>(15 - 15 * d / (2 * r)));
      tintOf.push_back(static_cast<int>(8 - 8 * d / (2 * r)));
    }
  }
  for (int64_t i = 0; i < N; ++i) {
    if ((i & 63) == 0 && progress->Stopped()) break;
    progress->Set(static_cast<float>(100.0 * double(i + 1) / double(N)));
    const int64_t x = int64_t(W) * (random.Next() % 1000) / 1000;
    const int64_t y = int64_t(H) * (random.Next() % 1000) / 1000;
    if (!(r < x && x < W - r && r < y && y < H - r)) continue;
    uint64_t sum[3] = {0, 0, 0};
    for (int64_t py = y - r; py < y + r; ++py) {
      const uint8_t* p = row(py) + 4 * (x - r);
      for (int64_t k = 0; k < side; ++k, p += 4) sum[0] += p[0], sum[1] += p[1], sum[2] += p[2];
    }
    const int avgB = static_cast<int>(sum[0] / divisor), avgG = static_cast<int>(sum[1] / divisor);
    const int avgR = static_cast<int>(sum[2] / divisor);
    for (int64_t py = y - r; py < y + r; ++py) {
      uint8_t* p = row(py) + 4 * (x - r);
      const int* dist = &shape[static_cast<size_t>((py - y + r) * side)];
      for (int64_t k = 0; k < side; ++k, p += 4) {
        const int d = dist[k];
        if (d >= 0) {
          const int blue = blueOf[d], tint = tintOf[d];
          p[0] = static_cast<uint8_t>(std::clamp((p[0] + avgB + blue) / 2, 0, 255));
          p[1] = static_cast<uint8_t>(std::clamp((p[1] + avgG - tint) / 2, 0, 255));
          p[2] = static_cast<uint8_t>(std::clamp((p[2] + avgR - tint) / 2, 0, 255));
        }
        p[3] = 0;
      }
    }
  }
  if (!whole)
    for (int y = region->Top; y < region->Bottom; ++y)
      std::memcpy(dst.GetPixelPtr(region->Left, y), row(y) + 4 * region->Left, 4 * static_cast<size_t>(region->Width()));
  progress->Finish();
}

TVX_DEFINE_FILTER(CFilter_Brillantini32)
TVX_DEFINE_FILTER(CFilter_BrillantiniStarDust32)
TVX_DEFINE_FILTER(CFilter_Goccia32)
