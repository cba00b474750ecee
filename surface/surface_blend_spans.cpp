#include "surface/surface_blend_spans.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "surface/surface_data.h"

namespace {

// Cosine interpolation term k(x); the constant 3.14 is the mode's own, not pi.
const std::array<int, 256>& CosineTerms() {
  static const std::array<int, 256> table = [] {
    std::array<int, 256> t{};
    for (int x = 0; x < 256; ++x) t[x] = static_cast<int>(64.0 - 64.0 * std::cos(x * 3.14 / 255.0) + 0.5);
    return t;
  }();
  return table;
}

// Soft light: the multiply value moved toward the screen value by the source.
int SoftLight(int s, int d) {
  const int m = (s * d) >> 8;
  const int e = 255 - (((255 - s) * (255 - d)) >> 8);
  return m + ((s * (e - m)) >> 8);
}

// Soft dodge; soft burn is the same with source and target exchanged.
int SoftDodge(int s, int d) {
  if (d == 255) return 255;
  if (s + d < 256) return std::min(255, (s * 128) / (255 - d));
  return std::max(0, 255 - ((255 - d) * 128) / s);
}

// Blend value c of one channel from source byte s and target byte d; kAlpha says whether the
// alpha channel is mixed by the same formula or keeps the target's.
template <int M>
struct Blend;

#define TVX_BLEND(mode, alpha, expr)                      \
  template <>                                             \
  struct Blend<mode> {                                    \
    static constexpr bool kAlpha = alpha;                 \
    static int Value(int s, int d) { return (expr); }     \
  };

TVX_BLEND(0, true, ((void)d, s))
TVX_BLEND(1, true, (s + d) >> 1)
TVX_BLEND(2, true, (s * d) >> 8)
TVX_BLEND(3, true, 255 - (((255 - s) * (255 - d)) >> 8))
TVX_BLEND(4, false, std::min(s, d))
TVX_BLEND(5, false, std::max(s, d))
TVX_BLEND(6, false, std::abs(s - d))
TVX_BLEND(7, false, 255 - std::abs(s - d))
TVX_BLEND(8, false, s + d - ((s * d) >> 7))
TVX_BLEND(9, false, s < 128 ? (s * d) >> 7 : 255 - (((255 - s) * (255 - d)) >> 7))
TVX_BLEND(10, false, d < 128 ? (s * d) >> 7 : 255 - (((255 - s) * (255 - d)) >> 7))
TVX_BLEND(11, false, SoftLight(s, d))
TVX_BLEND(12, false, d == 255 ? 255 : std::min(255, (s * 256) / (255 - d)))
TVX_BLEND(13, false, d == 0 ? 0 : std::max(0, 255 - ((255 - s) * 256) / d))
TVX_BLEND(14, false, SoftDodge(s, d))
TVX_BLEND(15, false, SoftDodge(d, s))
TVX_BLEND(16, false, d == 255 ? 255 : std::min(255, (s * s) / (255 - d)))
TVX_BLEND(17, false, s == 255 ? 255 : std::min(255, (d * d) / (255 - s)))
TVX_BLEND(18, false, d == 0 ? 0 : std::max(0, 255 - ((255 - s) * (255 - s)) / d))
TVX_BLEND(19, false, s == 0 ? 0 : std::max(0, 255 - ((255 - d) * (255 - d)) / s))
TVX_BLEND(20, true, std::min(255, s + d))
TVX_BLEND(21, true, std::max(0, s + d - 256))
TVX_BLEND(22, false, std::min(255, CosineTerms()[s] + CosineTerms()[d]))
TVX_BLEND(23, false, std::clamp(2 * d + s - 256, 0, 255))
TVX_BLEND(24, false, s & d)
TVX_BLEND(25, false, s | d)
TVX_BLEND(26, false, ((void)d, 255 - s))
TVX_BLEND(27, false, s ^ d)
#undef TVX_BLEND

// Moves target byte d toward blend value c by weight w (0..255), truncating toward zero.
inline uint8_t Mix(int d, int c, int w) { return static_cast<uint8_t>(d + ((c - d) * w) / 255); }

// Walks one span: n + 1 target pixels from left x to right x, the source sampled with wrap-around.
template <class PixelStep>
void WalkSpan(const s_QuadSource& src, CSurfaceData& target, int row, s_QuadSpan& span, PixelStep step) {
  if (span.IsEmpty()) return;
  const int64_t n = span.rightX - span.leftX;
  if (n > 0) {
    const int64_t dU = ((span.rightU - span.leftU) * 65536) / n;
    const int64_t dV = ((span.rightV - span.leftV) * 65536) / n;
    int64_t U = span.leftU * 65536;
    int64_t V = span.leftV * 65536;
    uint8_t* d = target.GetRowPtr(row) + 4 * span.leftX;
    for (int64_t i = 0; i <= n; ++i, d += 4, U += dU, V += dV) {
      // Positions inside the source need no wrap; the ends are never negative, so the sign fix-up
      // only guards.
      int64_t su = U >> 16, sv = V >> 16;
      if (static_cast<uint64_t>(su) >= static_cast<uint64_t>(src.width)) {
        su %= src.width;
        if (su < 0) su += src.width;
      }
      if (static_cast<uint64_t>(sv) >= static_cast<uint64_t>(src.height)) {
        sv %= src.height;
        if (sv < 0) sv += src.height;
      }
      const uint8_t* s = src.rows[sv] + 4 * su;
      step(s, d, src.weight[s[3]]);
    }
  }
  span.MakeEmpty();
}

template <int M>
void SpanRoutine(const s_QuadSource& src, CSurfaceData& target, int row, s_QuadSpan& span) {
  WalkSpan(src, target, row, span, [](const uint8_t* s, uint8_t* d, int w) {
    if constexpr (M == 0) {
      // Plain mixing at full weight gives the source bytes and at none leaves the target's.
      if (w == 255) {
        std::memcpy(d, s, 4);
        return;
      }
      if (w == 0) return;
    }
    for (int c = 2; c >= 0; --c) d[c] = Mix(d[c], Blend<M>::Value(s[c], d[c]), w);
    if constexpr (Blend<M>::kAlpha) d[3] = Mix(d[3], Blend<M>::Value(s[3], d[3]), w);
  });
}

// Alpha only: the target alpha becomes the weight, colours stay.
void AlphaOnlySpan(const s_QuadSource& src, CSurfaceData& target, int row, s_QuadSpan& span) {
  WalkSpan(src, target, row, span, [](const uint8_t*, uint8_t* d, int w) { d[3] = static_cast<uint8_t>(w); });
}

template <int... M>
constexpr std::array<QuadSpanRoutine, kQuadBlendModes> MakeRoutines(std::integer_sequence<int, M...>) {
  return {&SpanRoutine<M>..., &AlphaOnlySpan};
}

constexpr std::array<QuadSpanRoutine, kQuadBlendModes> kRoutines =
    MakeRoutines(std::make_integer_sequence<int, kQuadBlendModes - 1>{});

}  // namespace

QuadSpanRoutine GetQuadSpanRoutine(int mode) {
  return mode >= 0 && mode < kQuadBlendModes ? kRoutines[mode] : kRoutines[0];
}
