/*
 * One 32-bit surface is blended into another, with the source alpha as weight and the destination
 * alpha kept. A Compose method picks a blend type, ComposeWith shares the rows out to workers, and
 * ComposeRow covers each row with 32-byte steps, 16-byte steps and single pixels. Which path a
 * pixel takes depends on the row width and the processor, so the plain and the lane form of a
 * blend must agree. A changed formula has to be changed in both.
 */
#include "engine/filter_lab_composite.h"

#include <immintrin.h>

#include <algorithm>

#include "platform/os/workers.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"

namespace {

// d + trunc((b - d) * a / 255) without signed division: with v = b * a + d * (255 - a) the value is
// floor(v / 255) when b >= d and ceil(v / 255) when b < d. v + 254 stays below 65,535, where
// (w + 1 + (w >> 8)) >> 8 is exactly w / 255, so every step fits 16-bit lanes.
inline uint8_t BlendChannel(uint32_t d, uint32_t b, uint32_t a) {
  // For d = 200, b = 100, a = 128 the sum is 12,800 + 25,400 = 38,200, and 254 is added because b
  // < d. From 38,454 the next line gets (38,454 + 1 + 150) >> 8 = 150, the same as 200 -
  // trunc(50.2). Alpha 0 returns d and alpha 255 returns b.
  const uint16_t w = uint16_t(b * a + d * (255 - a) + (b < d ? 254 : 0));
  return uint8_t((w + 1 + (w >> 8)) >> 8);
}

// 16-byte vectors: four pixels a step.
namespace narrow {
using V = __m128i;
constexpr int kPixels = 4;
#define TVX_LANES inline
TVX_LANES V Set(int16_t v) { return _mm_set1_epi16(v); }
TVX_LANES V Set32(int32_t v) { return _mm_set1_epi32(v); }
TVX_LANES V Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
TVX_LANES void Store(uint32_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
TVX_LANES V Add(V a, V b) { return _mm_add_epi16(a, b); }
TVX_LANES V Sub(V a, V b) { return _mm_sub_epi16(a, b); }
// Stops at 0 instead of wrapping: 3 - 5 gives 0, not 65,534.
TVX_LANES V SubSaturated(V a, V b) { return _mm_subs_epu16(a, b); }
// Keeps the low 16 bits; the product of two channel values is at most 65,025 and fits when read as
// unsigned.
TVX_LANES V Mul(V a, V b) { return _mm_mullo_epi16(a, b); }
// The upper half of the unsigned 32-bit product, that is a * b >> 16.
TVX_LANES V MulHigh(V a, V b) { return _mm_mulhi_epu16(a, b); }
TVX_LANES V Shr(V a, int n) { return _mm_srli_epi16(a, n); }
TVX_LANES V Min(V a, V b) { return _mm_min_epi16(a, b); }
// A true lane becomes all ones and a false one zero, ready as a mask for And and AndNot. Like Min,
// this compares signed values, so a lane of 32,768 or more would count as negative.
TVX_LANES V Greater(V a, V b) { return _mm_cmpgt_epi16(a, b); }
TVX_LANES V And(V a, V b) { return _mm_and_si128(a, b); }
// The first argument is the inverted one, so the mask must be passed first.
TVX_LANES V AndNot(V a, V b) { return _mm_andnot_si128(a, b); }
TVX_LANES V Or(V a, V b) { return _mm_or_si128(a, b); }
// Interleaving with zero turns bytes into 16-bit lanes; the low half holds pixels 0 and 1, the
// high half pixels 2 and 3.
TVX_LANES V WidenLow(V v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
TVX_LANES V WidenHigh(V v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
// Lanes are read as signed and clamped to a byte: 300 becomes 255 and -5 becomes 0.
TVX_LANES V Narrow(V low, V high) { return _mm_packus_epi16(low, high); }
// Alpha is the top byte of a pixel, so it widens to lane 3 of four; 0xFF selects lane 3 for all
// four places.
TVX_LANES V AlphaLanes(V v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF); }
#include "engine/filter_lab_composite_lanes.inc"
#undef TVX_LANES
}  // namespace narrow

// 32-byte vectors on processors that have them: eight pixels a step. The widening, narrowing and
// alpha copies work within each 16-byte half, so the pixels come back in their places.
namespace wide {
using V = __m256i;
constexpr int kPixels = 8;
// The attribute allows AVX2 instructions in these functions alone, so they may be called only
// after WideLanes has answered true.
#define TVX_LANES inline __attribute__((target("avx2")))
TVX_LANES V Set(int16_t v) { return _mm256_set1_epi16(v); }
TVX_LANES V Set32(int32_t v) { return _mm256_set1_epi32(v); }
TVX_LANES V Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
TVX_LANES void Store(uint32_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
TVX_LANES V Add(V a, V b) { return _mm256_add_epi16(a, b); }
TVX_LANES V Sub(V a, V b) { return _mm256_sub_epi16(a, b); }
TVX_LANES V SubSaturated(V a, V b) { return _mm256_subs_epu16(a, b); }
TVX_LANES V Mul(V a, V b) { return _mm256_mullo_epi16(a, b); }
TVX_LANES V MulHigh(V a, V b) { return _mm256_mulhi_epu16(a, b); }
TVX_LANES V Shr(V a, int n) { return _mm256_srli_epi16(a, n); }
TVX_LANES V Min(V a, V b) { return _mm256_min_epi16(a, b); }
TVX_LANES V Greater(V a, V b) { return _mm256_cmpgt_epi16(a, b); }
TVX_LANES V And(V a, V b) { return _mm256_and_si256(a, b); }
TVX_LANES V AndNot(V a, V b) { return _mm256_andnot_si256(a, b); }
TVX_LANES V Or(V a, V b) { return _mm256_or_si256(a, b); }
// Takes pixels 0, 1, 4 and 5, and WidenHigh takes 2, 3, 6 and 7; Narrow joins them per half, which
// restores the order 0 to 7.
TVX_LANES V WidenLow(V v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
TVX_LANES V WidenHigh(V v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }
TVX_LANES V Narrow(V low, V high) { return _mm256_packus_epi16(low, high); }
TVX_LANES V AlphaLanes(V v) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF); }
#include "engine/filter_lab_composite_lanes.inc"
#undef TVX_LANES
}  // namespace wide

// Whether this processor takes the 32-byte steps; asked once.
bool WideLanes() {
  // Several workers may arrive here at once; a local static is initialised by one of them while
  // the others wait.
  static const bool wide = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return wide;
}

// Each engine's blend value of one channel, on plain integers (row tails) and on lanes.
struct s_BlendNone {
  static int32_t One(int32_t, int32_t s) { return s; }
  // The lane functions are compile-time constants because ComposeLanes takes the blend as a
  // template argument.
  static constexpr auto Narrow = narrow::BlendNone;
  static constexpr auto Wide = wide::BlendNone;
};

struct s_BlendAverage {
  static int32_t One(int32_t d, int32_t s) { return (d + s) >> 1; }
  static constexpr auto Narrow = narrow::BlendAverage;
  static constexpr auto Wide = wide::BlendAverage;
};

struct s_BlendMultipli {
  // Dividing by 256 instead of 255 darkens slightly: a white source turns 200 into 199.
  static int32_t One(int32_t d, int32_t s) { return (d * s) >> 8; }
  static constexpr auto Narrow = narrow::BlendMultipli;
  static constexpr auto Wide = wide::BlendMultipli;
};

struct s_BlendOverlay {
  // The source value picks the branch. With d = 100, s = 64 gives 6,400 >> 7 = 50, and s = 192
  // gives 255 - (9,765 >> 7) = 179. Neither branch leaves 0 to 255, so no clamp is needed.
  static int32_t One(int32_t d, int32_t s) { return s < 128 ? (s * d) >> 7 : 255 - (((255 - s) * (255 - d)) >> 7); }
  static constexpr auto Narrow = narrow::BlendOverlay;
  static constexpr auto Wide = wide::BlendOverlay;
};

struct s_BlendSoftLight {
  static int32_t One(int32_t d, int32_t s) {
    const int32_t m = (s * d) >> 8;
    const int32_t screen = 255 - (((255 - s) * (255 - d)) >> 8);
    // Mixes the multiplied and the screened value by the source. For d = 100, s = 200, m is 78 and
    // screen 222, giving 78 + (144 * 200 >> 8) = 190. Screen is always above m, so the difference
    // never turns negative.
    return m + (((screen - m) * s) >> 8);
  }
  static constexpr auto Narrow = narrow::BlendSoftLight;
  static constexpr auto Wide = wide::BlendSoftLight;
};

struct s_BlendAdd {
  static int32_t One(int32_t d, int32_t s) { return std::min(d + s, 255); }
  static constexpr auto Narrow = narrow::BlendAdd;
  static constexpr auto Wide = wide::BlendAdd;
};

struct s_BlendSub {
  // Not a difference but the sum less 256, held at 0: 200 and 100 give 44, 100 and 100 give 0.
  static int32_t One(int32_t d, int32_t s) { return std::max(d + s - 256, 0); }
  static constexpr auto Narrow = narrow::BlendSub;
  static constexpr auto Wide = wide::BlendSub;
};

// A row: the widest vectors first, then 16-byte ones, the last pixels one at a time.
template <class Blend>
void ComposeRow(const uint32_t* __restrict s, uint32_t* __restrict d, int width) {
  int x = 0;
  if (WideLanes()) {
    // A row of 15 pixels splits into 8 wide, 4 narrow and 3 single ones; without wide lanes it is
    // 12 narrow and 3 single.
    x = width - width % wide::kPixels;
    wide::ComposeLanes<Blend::Wide>(s, d, x);
  }
  const int narrowEnd = x + (width - x) / narrow::kPixels * narrow::kPixels;
  narrow::ComposeLanes<Blend::Narrow>(s + x, d + x, narrowEnd - x);
  for (x = narrowEnd; x < width; ++x) {
    const uint32_t sp = s[x], dp = d[x];
    const uint32_t a = sp >> 24;
    // The destination's alpha is taken over first, and the loop fills only the three colour bytes
    // below it.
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
  // With any other pixel size the destination is left as it was, without a report.
  if (!source || !destination || source->GetBytesPerPixel() != 4 || destination->GetBytesPerPixel() != 4) return;
  // Surfaces of different size meet at their first row and column; destination pixels beyond the
  // smaller extent stay untouched.
  const int w = std::min(source->GetWidth(), destination->GetWidth());
  const int h = std::min(source->GetHeight(), destination->GetHeight());
  // Mapping brackets the whole parallel run, so the workers only fetch row pointers. The rows do
  // not depend on each other, so the division into bands cannot change the result.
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
    // Null tells the caller to leave the destination alone, unlike the None engine, which still
    // blends the source in by its alpha.
    case kCompositeNothing: return nullptr;
    case kCompositeAverage: return std::make_unique<CTavrix_FilterLabCompositeEngine_Average>();
    case kCompositeMultipli: return std::make_unique<CTavrix_FilterLabCompositeEngine_Multipli>();
    case kCompositeOverlay: return std::make_unique<CTavrix_FilterLabCompositeEngine_Overlay>();
    case kCompositeSoftLight: return std::make_unique<CTavrix_FilterLabCompositeEngine_SoftLight>();
    case kCompositeAdd: return std::make_unique<CTavrix_FilterLabCompositeEngine_Add>();
    case kCompositeSub: return std::make_unique<CTavrix_FilterLabCompositeEngine_Sub>();
    // A mode not listed above falls back to the plain alpha blend, so the step still renders.
    default: return std::make_unique<CTavrix_FilterLabCompositeEngine_None>();
  }
}
