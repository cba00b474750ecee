/*
 * Reduces colour pixels to grey in four ways, with the slider or curve arithmetic done once per
 * Apply call and kept in 256-entry tables. Two filters go through the Lab conversion of lab8,
 * either whole rows of records or one lightness byte per pixel. The other two build a table of
 * grey levels and hand it to ForEachGreyRow. The tables and row buffers are locals of Apply, so
 * concurrent calls do not share them.
 */
#include "filters/grey_conversions.h"

// GCC 12 reports its own AVX-512 intrinsics' undefined start values.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "filters/colour_row_kernels.h"
#include "filters/grey_rows.h"
#include "filters/lab8.h"
#include "filters/pixel_loop.h"
#include "surface/surface_math.h"

namespace {

// The grey pixel (alpha 0) of each Lab record L | a << 8 | b << 16: (6 sl[L] + sa[a] + sb[b]) / 8.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) size_t WeightedGreyRowVbmi(const uint32_t* lab, uint8_t* pixels,
                                                                                     size_t n, const uint8_t* sl,
                                                                                     const uint8_t* sa,
                                                                                     const uint8_t* sb) {
  // Each map is applied to the whole register, so the shifts and masks below pick out the one byte
  // per record that belongs to that map.
  const colour_rows::ByteMap l(sl), a(sa), b(sb);
  const __m512i byte = _mm512_set1_epi32(255);
  size_t k = 0;
  for (; k + 16 <= n; k += 16) {
    const __m512i r = _mm512_loadu_si512(lab + k);
    const __m512i lv = _mm512_and_si512(l(r), byte);
    const __m512i av = _mm512_and_si512(_mm512_srli_epi32(a(r), 8), byte);
    const __m512i bv = _mm512_and_si512(_mm512_srli_epi32(b(r), 16), byte);
    // Six times L is built as 4 L + 2 L. The largest sum is 6 x 255 + 255 + 255 = 2040, and 2040 /
    // 8 = 255, so the grey fits its byte and the copies below cannot overlap.
    const __m512i six = _mm512_add_epi32(_mm512_slli_epi32(lv, 2), _mm512_slli_epi32(lv, 1));
    const __m512i grey = _mm512_srli_epi32(_mm512_add_epi32(six, _mm512_add_epi32(av, bv)), 3);
    const __m512i out = _mm512_or_si512(grey, _mm512_or_si512(_mm512_slli_epi32(grey, 8), _mm512_slli_epi32(grey, 16)));
    _mm512_storeu_si512(pixels + 4 * k, out);
  }
  // The count done is a multiple of 16; the caller finishes the remaining 0 to 15 records.
  return k;
}

void WeightedGreyRow(const uint32_t* lab, uint8_t* pixels, size_t n, const uint8_t* sl, const uint8_t* sa,
                     const uint8_t* sb) {
  static const bool vbmi = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                           __builtin_cpu_supports("avx512vbmi");
  // The scalar loop resumes where the kernel stopped, or does the whole row without VBMI. Both
  // paths must use the same formula, or the last pixels of a row would differ from the rest.
  for (size_t k = vbmi ? WeightedGreyRowVbmi(lab, pixels, n, sl, sa, sb) : 0; k < n; ++k) {
    const uint32_t r = lab[k];
    // Mapped values 200, 100 and 60 give (1200 + 160) >> 3 = 170, written as 0x00AAAAAA. The b
    // index is not masked, so the top byte of a record must be 0.
    const uint32_t grey = static_cast<uint32_t>((6 * sl[r & 255] + sa[(r >> 8) & 255] + sb[r >> 16]) >> 3) * 0x010101u;
    std::memcpy(pixels + 4 * k, &grey, 4);
  }
}

}  // namespace

// The slider numbers are the Work.Value indices that Apply reads. At 0, 128, 120 and 120 every
// factor is one, and the grey is (6 L + a + b) / 8.
CFilter_GrayScalePercettive32::CFilter_GrayScalePercettive32() {
  SetIdentity(55, "03.00.00");
  option.AddSlider(0, -8, 8, 0, "__LIVELLO__");
  option.AddSlider(1, 0, 255, 128, "__LUMINOSITA__");
  option.AddSlider(2, 0, 240, 120, "__A__");
  option.AddSlider(3, 0, 240, 120, "__B__");
}

void CFilter_GrayScalePercettive32::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  const CFilterTemplate32Color& lab = *ColorHelperFor(threadIndex);
  int divisor = 16 * Work.Value[0] + 128;
  // Slider 0 at -8 gives 16 x -8 + 128 = 0, which would divide by zero below; at 8 the divisor is
  // 256.
  if (divisor == 0) divisor = 1;
  const int lWeight = Work.Value[1], aWeight = Work.Value[2], bWeight = Work.Value[3];
  // The weighted channels by byte, looked up rather than divided per pixel.
  uint8_t sl[256], sa[256], sb[256];
  for (int i = 0; i < 256; ++i) {
    // The products can pass 255, so they are clamped: an a or b weight of 240 doubles the byte and
    // saturates from 128 up.
    sl[i] = ClampByte(i * lWeight / divisor);
    sa[i] = ClampByte(i * aWeight / 120);
    sb[i] = ClampByte(i * bWeight / 120);
  }
  // A row at a time through the row Lab conversion, then the grey pixel (alpha 0) of each record.
  const size_t n = static_cast<size_t>(std::max(region->Width(), 0));
  // One buffer serves every row of this call; a region of negative width gives an empty one.
  std::vector<uint32_t> records(n);
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  ForEachRow(*progress, *region, [&](int y) {
    lab8::RgbToLab8Row(src.GetPixelPtr(region->Left, y), records.data(), n, lab.Epsilon);
    WeightedGreyRow(records.data(), dst.GetPixelPtr(region->Left, y), n, sl, sa, sb);
  });
}

CFilter_GrayScalePercettiveBezier32::CFilter_GrayScalePercettiveBezier32() {
  SetIdentity(58, "03.00.00");
  option.AddSlider(0, 1, 255, 150, "__LIVELLO__");  // carried, not read
}

void CFilter_GrayScalePercettiveBezier32::Apply(CFilterProgress* progress, s_FilterRegion* region, int threadIndex) {
  const CFilterTemplate32Color& lab = *ColorHelperFor(threadIndex);
  // The grey pixel (alpha 0) of each lightness byte through the curve; a and b are not used.
  uint32_t grey[256];
  // Clamping comes before the multiplication, so a curve entry of 300 becomes 0x00FFFFFF and does
  // not carry into the alpha byte.
  for (int i = 0; i < 256; ++i) grey[i] = ClampByte(Work.Curve[i]) * 0x010101u;
  const double epsilon = lab.Epsilon;
  const CSurfaceData& src = **Source;
  CSurfaceData& dst = **Destination;
  ForEachRow(*progress, *region, [&](int y) {
    const uint8_t* s = src.GetPixelPtr(region->Left, y);
    uint8_t* d = dst.GetPixelPtr(region->Left, y);
    for (int x = region->Left; x < region->Right; ++x, s += 4, d += 4)
      std::memcpy(d, &grey[lab8::Lightness8(s, epsilon)], 4);
  });
}

CFilter_GrayScaleBezier32::CFilter_GrayScaleBezier32() {
  SetIdentity(52, "03.00.00");
  option.ShowChannels = 1;
}

void CFilter_GrayScaleBezier32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  // Curve entries are grey levels; one beyond 0..255 is clamped rather than wrapped.
  uint8_t table[256];
  uint32_t words[256];
  for (int i = 0; i < 256; ++i) table[i] = ClampByte(Work.Curve[i]);
  GreyWords(table, words);
  ForEachGreyRow(**Source, **Destination, *progress, *region, words, 0);
}

// With all three offsets at 0 the table maps each level to itself, leaving the plain pixel grey.
CFilter_GrayScaleLevel32::CFilter_GrayScaleLevel32() {
  SetIdentity(46, "03.00.00");
  option.AddSlider(0, -255, 255, 0, "__LIGHT__");
  option.AddSlider(1, -255, 255, 0, "__MEDI__");
  option.AddSlider(2, -255, 255, 0, "__OMBRA__");
}

void CFilter_GrayScaleLevel32::Apply(CFilterProgress* progress, s_FilterRegion* region, int) {
  const int v0 = Work.Value[0], v1 = Work.Value[1], v2 = Work.Value[2];
  uint8_t table[256];
  for (int i = 0; i < 256; ++i) {
    // Both halves run k from 0 to 127, so t goes from 0 to 1 in each. Level 127 ends at v1 + 127
    // and level 128 starts at v1 + 128, which joins the segments without a jump.
    const int k = i < 128 ? i : i - 128;
    const float q = static_cast<float>(k * (1.0 / 127.0));
    const float t = static_cast<float>(double(q) * q);
    // With v0 = 0 and v1 = 40, level 64 has t of about 0.254 and becomes 64 + 10.16, stored as 74.
    const double v = i < 128 ? (v0 + i) + double(v1 - v0) * t : (v1 + i) + double(v2 - v1) * t;
    table[i] = TruncClampByte(v);
  }
  uint32_t words[256];
  GreyWords(table, words);
  ForEachGreyRow(**Source, **Destination, *progress, *region, words, 0);
}

TVX_DEFINE_FILTER(CFilter_GrayScalePercettive32)
TVX_DEFINE_FILTER(CFilter_GrayScalePercettiveBezier32)
TVX_DEFINE_FILTER(CFilter_GrayScaleBezier32)
TVX_DEFINE_FILTER(CFilter_GrayScaleLevel32)
