#include "filters/artistic/watercolour.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "filters/colour_models.h"
#include "filters/pixel_loop.h"
#include "surface/surface_data.h"

namespace {

// Sums of one bucket (or of the whole window): B, G, R and the pixel count. 64-bit: a window of a
// large radius holds more than 2^32 / 255 pixels.
struct WideSums {
  using Lanes = const uint8_t*;
  static Lanes Of(const uint8_t* p) { return p; }
  uint64_t B = 0, G = 0, R = 0;
  uint32_t N = 0;
  void Add(Lanes p) { B += p[0], G += p[1], R += p[2], ++N; }
  void Remove(Lanes p) { B -= p[0], G -= p[1], R -= p[2], --N; }
  s_Pixel32 Mean() const {
    s_Pixel32 m;
    m.B = static_cast<uint8_t>(B / N), m.G = static_cast<uint8_t>(G / N), m.R = static_cast<uint8_t>(R / N);
    return m;
  }
};

// The same in the 32-bit lanes of one SSE2 register, for windows whose sums fit in 32 bits.
struct PackedSums {
  using Lanes = __m128i;
  static Lanes Of(const uint8_t* p) {
    uint32_t word;
    std::memcpy(&word, p, 4);
    const __m128i zero = _mm_setzero_si128();
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(word & 0x00FFFFFF)), zero), zero);
  }
  __m128i v = _mm_setzero_si128();
  uint32_t N = 0;
  void Add(Lanes p) { v = _mm_add_epi32(v, p), ++N; }
  void Remove(Lanes p) { v = _mm_sub_epi32(v, p), --N; }
  s_Pixel32 Mean() const {
    alignas(16) uint32_t sum[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(sum), v);
    s_Pixel32 m;
    m.B = static_cast<uint8_t>(sum[0] / N), m.G = static_cast<uint8_t>(sum[1] / N), m.R = static_cast<uint8_t>(sum[2] / N);
    return m;
  }
};

inline int BucketOf(const uint8_t* p) { return (p[0] + p[1] + p[2]) >> 5; }

// The dominant-tone window over the region. step(bucketMean, windowMean, x, y, current) sets the
// current colour, which is written to every pixel and kept where the bucket is empty. The sum of a
// bucket over all window rows is kept whole: the per-row tables would only be summed again.
template <class Sums, class Step>
void RunDominantToneWith(const CSurfaceData& src, CSurfaceData& dst, CFilterProgress& progress,
                         const s_FilterRegion& region, int r, Step& step) {
  const int W = src.GetWidth(), H = src.GetHeight();
  std::vector<const uint8_t*> rows(static_cast<size_t>(H));
  for (int v = 0; v < H; ++v) rows[v] = src.GetRowPtr(v);
  Sums bucket[24], total;
  s_Pixel32 current;  // all 0: alpha is never taken from a pixel
  ForEachRow(progress, region, [&](int y) {
    const int h0 = std::max(y - r, 0);
    const int h1 = y + r >= H - 1 ? H - 1 : y + r;
    const int c0 = std::max(region.Left - r, 0);
    const int c1 = region.Left + r >= W - 1 ? W - 1 : region.Left + r;
    for (Sums& b : bucket) b = Sums();
    total = Sums();
    int m = 0;
    auto add = [&](const uint8_t* p) {
      const int k = BucketOf(p);
      const typename Sums::Lanes lanes = Sums::Of(p);
      bucket[k].Add(lanes);
      total.Add(lanes);
      if (bucket[k].N > bucket[m].N) m = k;  // a tie keeps the older mode
    };
    for (int v = h0; v < h1; ++v)
      for (int u = c0; u < c1; ++u) add(rows[v] + 4 * u);
    uint8_t* d = dst.GetPixelPtr(region.Left, y);
    for (int x = region.Left; x < region.Right; ++x, d += 4) {
      if (x >= r) {
        const int u = 4 * (x - r);
        for (int v = h0; v < h1; ++v) {
          const uint8_t* p = rows[v] + u;
          const typename Sums::Lanes lanes = Sums::Of(p);
          bucket[BucketOf(p)].Remove(lanes);
          total.Remove(lanes);
        }
      }
      if (x < W - r) {
        const int u = 4 * (x + r);
        for (int v = h0; v < h1; ++v) add(rows[v] + u);
      }
      if (bucket[m].N != 0) step(bucket[m].Mean(), total.Mean(), x, y, current);
      current.To(d);
    }
  });
}

template <class Step>
void RunDominantTone(const CSurfaceData& src, CSurfaceData& dst, CFilterProgress& progress,
                     const s_FilterRegion& region, int r, Step&& step) {
  // A window holds at most 2r rows and 2r columns of the image.
  const uint64_t most = uint64_t(std::min(2 * int64_t(r), int64_t(src.GetHeight()))) *
                        uint64_t(std::min(2 * int64_t(r), int64_t(src.GetWidth())));
  if (most * 255 < (uint64_t(1) << 32)) RunDominantToneWith<PackedSums>(src, dst, progress, region, r, step);
  else RunDominantToneWith<WideSums>(src, dst, progress, region, r, step);
}

// The low byte of a slider value: the radius of four of the five members.
inline int LowByte(int32_t v) { return static_cast<uint8_t>(v); }

inline uint8_t Scaled(int v, double factor) { return TruncClampByte(v * factor); }

// Watercolour: the two means mixed, lightness x 1.25 and saturation x 0.85.
s_Pixel32 WatercolourOf(const s_Pixel32& md, const s_Pixel32& mw, uint8_t alpha) {
  s_Pixel32 mix;
  mix.B = static_cast<uint8_t>((md.B + mw.B) >> 1);
  mix.G = static_cast<uint8_t>((md.G + mw.G) >> 1);
  mix.R = static_cast<uint8_t>((md.R + mw.R) >> 1);
  mix.A = alpha;
  s_Hls8 hls = RgbToHls(mix);
  hls.L = Scaled(hls.L, double(1.25f));
  hls.S = Scaled(hls.S, 0.85);
  return HlsToRgb(hls);
}

// Oil and glass: the bucket mean smoothed with the two previous ones, then lifted in HLS.
struct Smoothing {
  s_Pixel32 p1, p2;
  s_Pixel32 Next(const s_Pixel32& md) {
    s_Pixel32 s;
    s.B = static_cast<uint8_t>((p1.B + 2 * md.B + p2.B) >> 2);
    s.G = static_cast<uint8_t>((p1.G + 2 * md.G + p2.G) >> 2);
    s.R = static_cast<uint8_t>((p1.R + 2 * md.R + p2.R) >> 2);
    p2 = p1;
    p1 = s;
    return s;
  }
};

template <class Lift>
void RunOil(const CSurfaceData& src, CSurfaceData& dst, CFilterProgress& progress, const s_FilterRegion& region,
            int r, Lift&& lift) {
  Smoothing smooth;
  RunDominantTone(src, dst, progress, region, r, [&](const s_Pixel32& md, const s_Pixel32&, int, int, s_Pixel32& cur) {
    s_Pixel32 s = smooth.Next(md);
    s.A = cur.A;
    s_Hls8 hls = RgbToHls(s);
    lift(hls);
    cur = HlsToRgb(hls);
  });
}

}  // namespace

CFilter_Acquarello32::CFilter_Acquarello32() {
  SetIdentity(121, "03.00.00");
  PartitionMode = kPartitionRows;
  option.AddSlider(0, 2, 100, 10, "__PENNELLATA__", kSliderLength);
}

void CFilter_Acquarello32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  RunDominantTone(**Source, **Destination, *progress, *region, LowByte(Work.Value[0]),
                  [](const s_Pixel32& md, const s_Pixel32& mw, int, int, s_Pixel32& cur) {
                    cur = WatercolourOf(md, mw, cur.A);
                  });
}

CFilter_AcquarelloMatita32::CFilter_AcquarelloMatita32() {
  SetIdentity(109, "03.00.00");
  PartitionMode = kPartitionRows;
  option.AddSlider(0, 2, 100, 10, "__PENNELLATA__", kSliderLength);
  option.AddSlider(1, 0, 255, 30, "__SOGLIA__");
}

void CFilter_AcquarelloMatita32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  const int threshold = Work.Value[1];
  RunDominantTone(src, **Destination, *progress, *region, LowByte(Work.Value[0]),
                  [&](const s_Pixel32& md, const s_Pixel32& mw, int x, int y, s_Pixel32& cur) {
                    const uint8_t* p = src.GetPixelPtr(x, y);
                    const int f = (mw.R + mw.G + mw.B) - (p[2] + p[1] + p[0]);
                    s_Pixel32 pencil = mw;
                    if ((f < 0 ? -f : f) > threshold) pencil.B = pencil.G = mw.R;
                    cur = WatercolourOf(md, mw, cur.A);
                    cur.B = static_cast<uint8_t>((cur.B + pencil.B) >> 1);
                    cur.G = static_cast<uint8_t>((cur.G + pencil.G) >> 1);
                    cur.R = static_cast<uint8_t>((cur.R + pencil.R) >> 1);
                  });
}

CFilter_Tampone32::CFilter_Tampone32() {
  SetIdentity(110, "03.00.00");
  PartitionMode = kPartitionRows;
  option.AddSlider(0, 2, 100, 10, "__PENNELLATA__", kSliderLength);
}

void CFilter_Tampone32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  RunDominantTone(**Source, **Destination, *progress, *region, LowByte(Work.Value[0]),
                  [](const s_Pixel32& md, const s_Pixel32&, int, int, s_Pixel32& cur) {
                    cur.B = md.B, cur.G = md.G, cur.R = md.R;
                  });
}

CFilter_Olio32::CFilter_Olio32() {
  SetIdentity(102, "03.00.00");
  PartitionMode = kPartitionRows;
  option.AddSlider(0, 2, 100, 10, "__DETTAGLIO__", kSliderLength);
}

void CFilter_Olio32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  RunOil(**Source, **Destination, *progress, *region, LowByte(Work.Value[0]),
         [](s_Hls8& hls) { hls.S = Scaled(hls.S, 1.35); });
}

CFilter_DisegnoVetro32::CFilter_DisegnoVetro32() {
  SetIdentity(117, "03.00.00");
  PartitionMode = kPartitionRows;
  option.AddSlider(0, 2, 32, 4, "__DETTAGLIO__", kSliderLength);
}

void CFilter_DisegnoVetro32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const CSurfaceData& src = **Source;
  // A negative radius paints nothing but black, as 0 does; past the image's larger side every window
  // already holds the whole image, so a larger one gives the same pixels.
  const int r = std::clamp<int>(Work.Value[0], 0, std::max(src.GetWidth(), src.GetHeight()));
  RunOil(src, **Destination, *progress, *region, r, [](s_Hls8& hls) {
    hls.S = Scaled(hls.S, 1.4);
    hls.L = Scaled(hls.L, double(1.25f));
  });
}

TVX_DEFINE_FILTER(CFilter_Acquarello32)
TVX_DEFINE_FILTER(CFilter_AcquarelloMatita32)
TVX_DEFINE_FILTER(CFilter_Tampone32)
TVX_DEFINE_FILTER(CFilter_Olio32)
TVX_DEFINE_FILTER(CFilter_DisegnoVetro32)
