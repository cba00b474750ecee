/*
 * Turns a painted trimap into the alpha of the destination while copying the source's colours.
 * Apply first checks that the trimap fits the source, then classes each trimap byte as background,
 * undecided or foreground, writing the class back into the trimap and the resolved alpha into the
 * destination. Whole blocks of sixteen pixels take the vector path where SSE2 is present, and the
 * scalar loop finishes each row from the same pointers.
 */
#include "filters/cutout_simple.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "filters/pixel_loop.h"
#include "surface/surface_data.h"

CFilter_ScontornoSimple32::CFilter_ScontornoSimple32() {
  SetIdentity(950, "03.00.00");
  option.AddSlider(0, 1, 255, 40, "__LIVELLO__");
  option.AddSlider(1, 0, 100, 50, "__SMOOTH__");
  WritesWholeRegion = true;
}

void CFilter_ScontornoSimple32::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  ColorHelperFor(threadIndex);
  const CSurfaceData& src = **Source;
  CSurfaceData* trimap = Work.Mask;
  if (!trimap || trimap->GetBytesPerPixel() != 1 || trimap->GetWidth() != src.GetWidth() ||
      trimap->GetHeight() != src.GetHeight()) {
    // All four bytes are copied, so the source's alpha survives here.
    ForEachPixel(src, **Destination, *progress, *region, [](const uint8_t* s, uint8_t* d, int, int) {
      std::copy(s, s + 4, d);
    });
    return;
  }
  const uint8_t undecided = Work.Value[0] >= 2 ? 0 : 255;
  uint8_t quantised[256], alpha[256];
  for (int m = 0; m < 256; ++m) {
    // 7 gives 0, 8 and 190 give 128, 191 gives 255. The three results map to themselves, so
    // running again on a quantised trimap leaves it unchanged.
    quantised[m] = m < 8 ? 0 : m > 190 ? 255 : 128;
    alpha[m] = quantised[m] == 128 ? undecided : quantised[m];
  }
  const s_FilterRegion r = *region;
  CSurfaceData& dst = **Destination;
  ForEachRow(*progress, r, [&](int y) {
    const uint8_t* s = src.GetPixelPtr(r.Left, y);
    uint8_t* d = dst.GetPixelPtr(r.Left, y);
    uint8_t* m = trimap->GetPixelPtr8(r.Left, y);
    int x = r.Left;
#if defined(__SSE2__)
    // Sixteen pixels a step, the tables above as comparisons: a value at or above 191 is 255, one
    // at or above 8 is 128 (alpha: the undecided value), the rest 0. Each block is read whole
    // before it is written.
    const __m128i low = _mm_set1_epi8(8), high = _mm_set1_epi8(static_cast<char>(191));
    const __m128i half = _mm_set1_epi8(static_cast<char>(128)), open = _mm_set1_epi8(static_cast<char>(undecided));
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF), zero = _mm_setzero_si128();
    for (; x + 16 <= r.Right; x += 16, s += 64, d += 64, m += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m));
      // SSE2 has no unsigned byte comparison, so v >= 191 is tested as max(v, 191) == v.
      const __m128i known = _mm_cmpeq_epi8(_mm_max_epu8(v, high), v);
      const __m128i kept = _mm_cmpeq_epi8(_mm_max_epu8(v, low), v);
      // Foreground bytes also pass the lower test, but OR with 255 keeps them at 255.
      const __m128i a = _mm_or_si128(known, _mm_and_si128(kept, open));
      __m128i p[4];
      for (int k = 0; k < 4; ++k) p[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16 * k));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(m), _mm_or_si128(known, _mm_and_si128(kept, half)));
      // Interleaving with zeros below, twice, lifts each alpha byte to the top of its 32-bit
      // pixel: 255 becomes 0xFF000000.
      const __m128i a16lo = _mm_unpacklo_epi8(zero, a), a16hi = _mm_unpackhi_epi8(zero, a);
      const __m128i a32[4] = {_mm_unpacklo_epi16(zero, a16lo), _mm_unpackhi_epi16(zero, a16lo),
                              _mm_unpacklo_epi16(zero, a16hi), _mm_unpackhi_epi16(zero, a16hi)};
      for (int k = 0; k < 4; ++k)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16 * k), _mm_or_si128(_mm_and_si128(p[k], colour), a32[k]));
    }
#endif
    // Takes the last pixels, at most 15 after the vector loop, or the whole row without SSE2.
    for (; x < r.Right; ++x, s += 4, d += 4, ++m) {
      const uint8_t a = alpha[*m];
      *m = quantised[*m];
      d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = a;
    }
  });
}

TVX_DEFINE_FILTER(CFilter_ScontornoSimple32)
