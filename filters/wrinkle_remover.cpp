#include "filters/wrinkle_remover.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "filters/box_blurs.h"
#include "filters/filter_region.h"
#include "filters/pixel_loop.h"
#include "filters/stage_runner.h"
#include "surface/surface_data.h"

namespace {

// The grey noise on the relief: +-10 on its red byte.
constexpr int kNoiseLevel = 10;

// The emboss relief (level Value[0]) and its grey noise in one pass on every worker, byte for byte
// what CFilter_Emboss32 followed by the noise stage on two workers gives. The noise's two parts are
// the two halves of the two-part grid, each drawing from its own stream pixel by pixel along its
// rows; a band of rows here starts each half's stream as many draws on as the half's rows above
// the band took.
class ReliefNoise : public CFilterTemplate32 {
 public:
  ReliefNoise() {
    SetIdentity(752, "03.00.00");
    PartitionMode = kPartitionRows;
  }

  void Apply(CFilterProgress* progress, s_FilterRegion* region, int) override {
    const CSurfaceData& src = **Source;
    CSurfaceData& dst = **Destination;
    const int w = src.GetWidth(), h = src.GetHeight();
    const int64_t e = int64_t(Work.Value[0]) + 100;
    const uint8_t grey = static_cast<uint8_t>(std::clamp<int64_t>(e, 0, 255));
    const s_FilterRegion whole{0, 0, w, h, w, h};
    s_FilterRegion halves[2];
    tvx::os::RandomStream streams[2];
    for (int i = 0; i < 2; ++i) {
      SplitRegionGrid(2, whole, i, halves[i]);
      streams[i] = RandomStreamOf(i);
      if (region->Top > halves[i].Top)
        streams[i].Skip(static_cast<size_t>(region->Top - halves[i].Top) * static_cast<size_t>(halves[i].Width()));
    }
    ForEachRow(*progress, *region, [&](int y) {
      const uint8_t* row = src.GetRowPtr(y);
      const uint8_t* next = y + 1 < h ? src.GetRowPtr(y + 1) : nullptr;
      uint8_t* out = dst.GetRowPtr(y);
      for (int i = 0; i < 2; ++i) {
        tvx::os::RandomStream& stream = streams[i];
        for (int x = halves[i].Left; x < halves[i].Right; ++x) {
          int red;
          uint8_t alpha;
          if (!next) {
            red = grey, alpha = grey;
          } else if (x == w - 1) {
            red = grey, alpha = 0;
          } else {
            const int64_t v = row[4 * x + 2] + e - next[4 * x + 6];
            red = static_cast<int>(std::min<int64_t>(v < 0 ? -v : v, 255));
            alpha = row[4 * x + 3];
          }
          const uint8_t g = ClampByte(stream.Next() % (2 * kNoiseLevel) + red - kNoiseLevel);
          uint8_t* d = out + 4 * static_cast<size_t>(x);
          d[0] = d[1] = d[2] = g, d[3] = alpha;
        }
      }
    });
  }
};

}  // namespace

CFilter_FotografiaAdWrinkelsRemover32::CFilter_FotografiaAdWrinkelsRemover32() {
  SetIdentity(752, "03.00.00");
  Multithread = 0;
  option.AddSlider(0, 1, 128, 27, "__LIVELLO__");
  option.AddSlider(1, 10, 500, 50, "__RAGGIO__", kSliderLength);
  option.AddSlider(2, 10, 500, 100, "__DETTAGLIO__");
}

void CFilter_FotografiaAdWrinkelsRemover32::Apply(CFilterProgress* progress, s_FilterRegion*, int) {
  CSurfaceData* src = *Source;
  CSurfaceData* dst = *Destination;
  // Both stage surfaces are written in full before they are read.
  auto blurred = TakeStageSurface(src);
  auto relief = blurred ? TakeStageSurface(src) : nullptr;
  if (!relief) {
    dst->SetCancelled();
    progress->Finish();
    return;
  }
  CFilter_GaussianSimple32 blur;
  ReliefNoise reliefNoise;
  const int threads = PipelineStageThreads(true);
  s_FiltriValues v = Work;
  auto stage = [&](CFilterTemplate32* f, int value, CSurfaceData* from, CSurfaceData* to, int count, bool last) {
    v.Value[0] = value;
    if (!RunStage(this, count, f, from, to, v, progress)) return false;
    if (!last) progress->Set(0);
    return true;
  };
  // The noise draws from two streams, one per half of the image; the relief and its noise are one
  // pass that spreads those draws over every worker. The overlay is per pixel: it finishes each row
  // of the last blur while the row is in the cache.
  CFilter_GaussianSimple32 lastBlur;
  const CSurfaceData* base = blurred.get();
  lastBlur.FinishRow = [base, dst](int y, int x0, int x1) {
    CFilter_FotografiaAdWrinkelsRemoverComposite32::OverlayRow(base->GetPixelPtr(x0, y), dst->GetPixelPtr(x0, y),
                                                               x1 - x0);
  };
  stage(&blur, Work.Value[1], src, blurred.get(), threads, false) &&
      stage(&reliefNoise, Work.Value[0], src, relief.get(), threads, false) &&
      stage(&lastBlur, Work.Value[1], relief.get(), dst, threads, true);
  progress->Finish();
}

CFilter_FotografiaAdWrinkelsRemoverNoise32::CFilter_FotografiaAdWrinkelsRemoverNoise32() {
  SetIdentity(752, "03.00.00");
  option.AddSlider(0, 1, 50, 5, "__LIVELLO__");
}

void CFilter_FotografiaAdWrinkelsRemoverNoise32::Apply(CFilterProgress* progress, s_FilterRegion* region,
                                                       int threadIndex) {
  CSurfaceData& surface = **Source;  // rewritten in place; the stage destination is not written
  const int a = std::max(Work.Value[0], 1);
  ForEachRow(*progress, *region, [&](int y) {
    uint8_t* p = surface.GetPixelPtr(region->Left, y);
    for (int x = region->Left; x < region->Right; ++x, p += 4) {
      const int v = Rand(threadIndex) % (2 * a) + p[2] - a;
      p[0] = p[1] = p[2] = ClampByte(v);
    }
  });
}

CFilter_FotografiaAdWrinkelsRemoverComposite32::CFilter_FotografiaAdWrinkelsRemoverComposite32() {
  SetIdentity(752, "03.00.00");
  option.AddSlider(0, 1, 50, 5, "__LIVELLO__");
}

void CFilter_FotografiaAdWrinkelsRemoverComposite32::Apply(CFilterProgress* progress, s_FilterRegion* region,
                                                           int) {
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  ForEachRow(*progress, *region, [&](int y) {
    OverlayRow(src.GetPixelPtr(region->Left, y), dst.GetPixelPtr(region->Left, y), region->Width());
  });
}

void CFilter_FotografiaAdWrinkelsRemoverComposite32::OverlayRow(const uint8_t* s, uint8_t* d, int n) {
  int i = 0;
#if defined(__SSE2__)
  // Four pixels a step in 16-bit lanes: every product of two bytes fits 16 bits unsigned.
  const __m128i zero = _mm_setzero_si128(), c128 = _mm_set1_epi16(128), c255 = _mm_set1_epi16(255);
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  auto overlay = [&](__m128i s16, __m128i d16) {
    const __m128i dark = _mm_srli_epi16(_mm_mullo_epi16(d16, s16), 7);
    const __m128i light = _mm_sub_epi16(
        c255, _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(c255, d16), _mm_sub_epi16(c255, s16)), 7));
    const __m128i isDark = _mm_cmplt_epi16(d16, c128);
    return _mm_or_si128(_mm_and_si128(isDark, dark), _mm_andnot_si128(isDark, light));
  };
  for (; i + 4 <= n; i += 4, s += 16, d += 16) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    const __m128i out = _mm_packus_epi16(overlay(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero)),
                                         overlay(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_or_si128(_mm_and_si128(alpha, dv), _mm_andnot_si128(alpha, out)));
  }
#endif
  for (; i < n; ++i, s += 4, d += 4)
    for (int c = 0; c < 3; ++c)
      d[c] = static_cast<uint8_t>(d[c] < 128 ? (d[c] * s[c]) >> 7 : 255 - (((255 - d[c]) * (255 - s[c])) >> 7));
}

TVX_DEFINE_FILTER(CFilter_FotografiaAdWrinkelsRemover32)
