#include "engine/filter_lab_composite.h"

#include <emmintrin.h>

#include <algorithm>

#include "platform/os/workers.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"

namespace {

// d + trunc((b - d) * a / 255) without signed division: with v = b * a + d * (255 - a) the value is
// floor(v / 255) when b >= d and ceil(v / 255) when b < d. v + 254 stays below 65,535, where
// (w + 1 + (w >> 8)) >> 8 is exactly w / 255, so every step fits 16-bit lanes.
inline uint8_t BlendChannel(uint32_t d, uint32_t b, uint32_t a) {
  const uint16_t w = uint16_t(b * a + d * (255 - a) + (b < d ? 254 : 0));
  return uint8_t((w + 1 + (w >> 8)) >> 8);
}

// The same step on eight 16-bit lanes (two pixels): w / 255 is (w * 0x8081) >> 23 for every 16-bit w.
inline __m128i BlendLanes(__m128i d, __m128i b, __m128i a) {
  const __m128i v = _mm_add_epi16(_mm_mullo_epi16(b, a), _mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a)));
  const __m128i w = _mm_add_epi16(v, _mm_and_si128(_mm_cmpgt_epi16(d, b), _mm_set1_epi16(254)));
  return _mm_srli_epi16(_mm_mulhi_epu16(w, _mm_set1_epi16(int16_t(0x8081))), 7);
}

// Each blend maps (d, s) of one channel to its blend value, once on plain integers and once on
// 16-bit lanes holding 0..255; the lane form gives the same value for every d and s.
struct s_BlendNone {
  static int32_t One(int32_t, int32_t s) { return s; }
  static __m128i Lanes(__m128i, __m128i s) { return s; }
};

struct s_BlendAverage {
  static int32_t One(int32_t d, int32_t s) { return (d + s) >> 1; }
  static __m128i Lanes(__m128i d, __m128i s) { return _mm_srli_epi16(_mm_add_epi16(d, s), 1); }
};

struct s_BlendMultipli {
  static int32_t One(int32_t d, int32_t s) { return (d * s) >> 8; }
  static __m128i Lanes(__m128i d, __m128i s) { return _mm_srli_epi16(_mm_mullo_epi16(d, s), 8); }
};

struct s_BlendOverlay {
  static int32_t One(int32_t d, int32_t s) { return s < 128 ? (s * d) >> 7 : 255 - (((255 - s) * (255 - d)) >> 7); }
  static __m128i Lanes(__m128i d, __m128i s) {
    const __m128i full = _mm_set1_epi16(255);
    const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(s, d), 7);
    const __m128i high =
        _mm_sub_epi16(full, _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(full, s), _mm_sub_epi16(full, d)), 7));
    const __m128i dark = _mm_cmplt_epi16(s, _mm_set1_epi16(128));
    return _mm_or_si128(_mm_and_si128(dark, low), _mm_andnot_si128(dark, high));
  }
};

// screen - m never drops below 0: the two products sum to at most 255 * 255.
struct s_BlendSoftLight {
  static int32_t One(int32_t d, int32_t s) {
    const int32_t m = (s * d) >> 8;
    const int32_t screen = 255 - (((255 - s) * (255 - d)) >> 8);
    return m + (((screen - m) * s) >> 8);
  }
  static __m128i Lanes(__m128i d, __m128i s) {
    const __m128i full = _mm_set1_epi16(255);
    const __m128i m = _mm_srli_epi16(_mm_mullo_epi16(s, d), 8);
    const __m128i screen =
        _mm_sub_epi16(full, _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(full, s), _mm_sub_epi16(full, d)), 8));
    return _mm_add_epi16(m, _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(screen, m), s), 8));
  }
};

struct s_BlendAdd {
  static int32_t One(int32_t d, int32_t s) { return std::min(d + s, 255); }
  static __m128i Lanes(__m128i d, __m128i s) { return _mm_min_epi16(_mm_add_epi16(d, s), _mm_set1_epi16(255)); }
};

struct s_BlendSub {
  static int32_t One(int32_t d, int32_t s) { return std::max(d + s - 256, 0); }
  static __m128i Lanes(__m128i d, __m128i s) { return _mm_subs_epu16(_mm_add_epi16(d, s), _mm_set1_epi16(256)); }
};

// Two pixels widened to 16-bit lanes: d and s channels, the source alpha copied into each lane of its pixel.
template <class Blend>
inline __m128i ComposeTwo(__m128i d, __m128i s) {
  const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
  return BlendLanes(d, Blend::Lanes(d, s), a);
}

template <class Blend>
void ComposeRow(const uint32_t* __restrict s, uint32_t* __restrict d, int width) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
    const __m128i low = ComposeTwo<Blend>(_mm_unpacklo_epi8(dv, zero), _mm_unpacklo_epi8(sv, zero));
    const __m128i high = ComposeTwo<Blend>(_mm_unpackhi_epi8(dv, zero), _mm_unpackhi_epi8(sv, zero));
    // Colour from the blend, alpha from the destination.
    const __m128i out = _mm_or_si128(_mm_and_si128(colour, _mm_packus_epi16(low, high)), _mm_andnot_si128(colour, dv));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), out);
  }
  for (; x < width; ++x) {
    const uint32_t sp = s[x], dp = d[x];
    const uint32_t a = sp >> 24;
    uint32_t out = dp & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
      const int32_t dc = int32_t(dp >> shift & 0xFF), sc = int32_t(sp >> shift & 0xFF);
      out |= uint32_t(BlendChannel(uint32_t(dc), uint32_t(Blend::One(dc, sc)), a)) << shift;
    }
    d[x] = out;
  }
}

// The shared area, bands of rows on the workers.
template <class Blend>
void ComposeWith(CSurfaceData* source, CSurfaceData* destination) {
  if (!source || !destination || source->GetBytesPerPixel() != 4 || destination->GetBytesPerPixel() != 4) return;
  const int w = std::min(source->GetWidth(), destination->GetWidth());
  const int h = std::min(source->GetHeight(), destination->GetHeight());
  source->MapPixels();
  destination->MapPixels();
  tvx::os::ParallelRows(0, h, GlobalParam.WorkerThreadCount, [&](int first, int last) {
    for (int y = first; y < last; ++y)
      ComposeRow<Blend>(reinterpret_cast<const uint32_t*>(source->GetRowPtr(y)),
                        reinterpret_cast<uint32_t*>(destination->GetRowPtr(y)), w);
  });
  source->UnmapPixels();
  destination->UnmapPixels();
}

}  // namespace

void CTavrix_FilterLabCompositeEngine_None::Compose(CSurfaceData* source, CSurfaceData* destination) {
  ComposeWith<s_BlendNone>(source, destination);
}

void CTavrix_FilterLabCompositeEngine_Average::Compose(CSurfaceData* source, CSurfaceData* destination) {
  ComposeWith<s_BlendAverage>(source, destination);
}

void CTavrix_FilterLabCompositeEngine_Multipli::Compose(CSurfaceData* source, CSurfaceData* destination) {
  ComposeWith<s_BlendMultipli>(source, destination);
}

void CTavrix_FilterLabCompositeEngine_Overlay::Compose(CSurfaceData* source, CSurfaceData* destination) {
  ComposeWith<s_BlendOverlay>(source, destination);
}

void CTavrix_FilterLabCompositeEngine_SoftLight::Compose(CSurfaceData* source, CSurfaceData* destination) {
  ComposeWith<s_BlendSoftLight>(source, destination);
}

void CTavrix_FilterLabCompositeEngine_Add::Compose(CSurfaceData* source, CSurfaceData* destination) {
  ComposeWith<s_BlendAdd>(source, destination);
}

void CTavrix_FilterLabCompositeEngine_Sub::Compose(CSurfaceData* source, CSurfaceData* destination) {
  ComposeWith<s_BlendSub>(source, destination);
}

std::unique_ptr<CTavrix_FilterLabCompositeEngine> MakeFilterLabCompositeEngine(int mode) {
  switch (mode) {
    case kCompositeNothing: return nullptr;
    case kCompositeAverage: return std::make_unique<CTavrix_FilterLabCompositeEngine_Average>();
    case kCompositeMultipli: return std::make_unique<CTavrix_FilterLabCompositeEngine_Multipli>();
    case kCompositeOverlay: return std::make_unique<CTavrix_FilterLabCompositeEngine_Overlay>();
    case kCompositeSoftLight: return std::make_unique<CTavrix_FilterLabCompositeEngine_SoftLight>();
    case kCompositeAdd: return std::make_unique<CTavrix_FilterLabCompositeEngine_Add>();
    case kCompositeSub: return std::make_unique<CTavrix_FilterLabCompositeEngine_Sub>();
    default: return std::make_unique<CTavrix_FilterLabCompositeEngine_None>();
  }
}
